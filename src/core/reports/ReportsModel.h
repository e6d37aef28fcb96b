// The state and rules of the "Reports" screen: the period, the chosen report
// and its tick boxes, and the building of the Nutrition, Bodyweight,
// Recovery and Measurements reports from the logged-in user's dated records.
#pragma once

#include "core/app/Configurator.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainUtils.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace korvane {

class TMyReport;

/** The pages of the screen, in tab order. */
enum TReportKind { rkNutrition = 0, rkBodyweight, rkTraining, rkRecovery, rkMeasurements };
constexpr int ReportKindCount = 5;

/** The periods of the period list, in list order. */
enum TReportPeriod {
    rpThisWeek = 0,
    rpLastWeek,
    rpLast2Weeks,
    rpThisMonth,
    rpLastMonth,
    rpLast3Months,
    rpLast6Months,
};

/** "This week" ... "Last 6 months". */
QStringList ReportPeriodNames();

/** First and last day of a period. */
struct TReportRange
{
    QDate From;
    QDate To;
};

/** The days of @p Period seen from @p Today; weeks start on Monday or, for any other setting, on Sunday. */
TReportRange PeriodRange(TReportPeriod Period, const QDate &Today, TWeekDays FirstDOW);

/** One tick box: its caption and the column headers it adds. */
struct TReportColumn
{
    QString Caption;
    QStringList Headers;
};

/** The tick boxes of a page in column order; the Training page has its own. */
QList<TReportColumn> ReportColumns(TReportKind Kind, TMetricSystem Metric, TEnergySystem Energy);

/** "Nutrition Report" ... "Measurements Report". */
QString ReportTitle(TReportKind Kind);

/** The units of the Training page's "Distance In:" list, in list order. */
constexpr TDistType TrainingDistUnits[] = {tdtMiles, tdtFeet, tdtYards, tdtMeters, tdtKM};
/** "miles", "feet", "yards", "meters", "kilometers". */
QStringList TrainingDistUnitNames();
/** The name a distance of the Training report carries: "miles", "feet", "yards", "meters", "km". */
QString TrainingDistSuffix(TDistType Unit);

class TReportsModel
{
public:
    /** "This week", every box ticked, the Nutrition page. */
    TReportsModel(TMetricSystem Metric, TEnergySystem Energy);

    /** Sets the period and its dates (today from the clock). */
    void SelectPeriod(TReportPeriod Period);
    /** True when the user has phases to choose the dates from. */
    static bool HasPhases();

    /** The warning for a period that ends before it starts, else empty. */
    QString CheckPeriod() const;
    /**
     * Builds the chosen report (finished) for the period. The period must
     * pass CheckPeriod.
     */
    void Build(TMyReport &Report) const;

    const QList<TReportColumn> &Columns(TReportKind Kind) const { return m_columns[size_t(Kind)]; }
    bool Ticked(TReportKind Kind, int Index) const;
    void SetTicked(TReportKind Kind, int Index, bool On);

    TMetricSystem Metric() const { return m_metric; }
    TEnergySystem Energy() const { return m_energy; }

    /** The header of the Training page's exercise list: "Exercises", or the period it lists. */
    QString ExerciseListHeader() const;

    TReportKind Kind = rkNutrition;
    /** Day numbers of the period's first and last day. */
    double FromDate = 0;
    double ToDate = 0;

    /** Training: every exercise of the period, or only SelectedExercises. */
    bool AllExercises = true;
    QList<int32_t> SelectedExercises;
    /** Training: the unit of the "Distance" column, pace and speed. */
    TDistType DistUnit = tdtKM;

private:
    /** The headers of the ticked boxes of a page, in column order. */
    QStringList TickedHeaders(TReportKind Kind) const;
    void BuildNutrition(TMyReport &R) const;
    void BuildBodyweight(TMyReport &R) const;
    void BuildTraining(TMyReport &R) const;
    void BuildRecovery(TMyReport &R) const;
    void BuildMeasurements(TMyReport &R) const;
    /** The "For The Whole Period" row and the first cell of the averages row. */
    void StartAverages(TMyReport &R, TReportKind Kind) const;

    TMetricSystem m_metric;
    TEnergySystem m_energy;
    std::array<QList<TReportColumn>, ReportKindCount> m_columns;
    std::array<QList<bool>, ReportKindCount> m_ticks;
};

} // namespace korvane
