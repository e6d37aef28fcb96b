// The series of the built-in nutrition, bodyweight and recovery graphs,
// computed day by day from the stored records over a period, in the display
// units; and the preset periods the graph screen offers.
#pragma once

#include "core/app/Configurator.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace korvane {

/** The graphs, in the order of their tabs and lists. */
enum class TBodyGraph {
    Calories,        ///< "Protein/Fats/Carbs/Total Calories"
    Grams,           ///< "Protein/Fats/Carbs grams"
    TDEEBurnedEaten, ///< "TDEE/Calories Burned by Exercise/Calories Eaten"
    RMRTDEE,         ///< "Resting Metabolic Rate/TDEE"
    GramsPerWeight,  ///< "Protein/Fats/Carbs grams per bodyweight"
    BodyComposition, ///< "Body Composition"
    Bodyweight,      ///< "Reported vs Projected vs Goal Weight"
    Recovery,        ///< "Recovery"
    // What the energy model learned
    Expenditure,       ///< "Model and Observed Expenditure against Intake"
    ExpenditureParts,  ///< "Parts of the Model's Expenditure"
    LearnedAC,         ///< "Learned Activity Coefficient"
    LearnedCalsPerKg,  ///< "Learned Energy per kg" (per lb)
    TrendAndProjected, ///< "Trend and Projected Weight"
};

/** The tabs: "Nutrition", "Bodyweight", "Recovery", "Metabolism". */
const QStringList &BodyGraphTabs();
/** The graphs of a tab, in list order. */
std::vector<TBodyGraph> BodyGraphsOfTab(int Tab);
/** A graph's list entry in the energy unit (and the weight unit, for the energy per kg). */
QString BodyGraphName(TBodyGraph Graph, TEnergySystem Energy, TMetricSystem Metric = msMetric);

struct TGraphPoint
{
    double Day = 0;
    double Value = 0;
    /** Bars of the recovery graph: 0xRRGGBB; 0 otherwise. */
    uint32_t Rgb = 0;

    bool operator==(const TGraphPoint &) const = default;
};

/** A line from one point to another ("Goal Weight"). */
struct TGraphArrow
{
    TGraphPoint From;
    TGraphPoint To;
};

struct TGraphSeries
{
    QString Title;
    std::vector<TGraphPoint> Points;
};

/** One drawn graph. */
struct TGraphData
{
    /** The list entry + " Graph". */
    QString Title;
    /** The value axis. */
    QString AxisTitle;
    std::vector<TGraphSeries> Lines;
    /** The recovery graph's bars. */
    std::vector<TGraphPoint> Bars;
    /** The goal arrows of the bodyweight graph. */
    std::vector<TGraphArrow> Arrows;
    /** The values lie far from 0: the value axis starts just below the lowest one. */
    bool AxisFromData = false;
};

/**
 * The series of @p Graph for every day from @p From to @p To, skipping days
 * without the record a series needs; energy in the energy unit, weights in
 * kg or lbs. The bodyweight graph also carries the "Trend Weight". The
 * observed expenditure of a day is that of the CheckInDays days ending on it.
 */
TGraphData BuildBodyGraph(TBodyGraph Graph, double From, double To, TMetricSystem Metric, TEnergySystem Energy);

/** The colour of a recovery score's bar: red, orange, yellow or lime. */
uint32_t RecoveryScoreRgb(double Score);

/** The preset periods, in list order: "This week" ... "Last 6 months". */
const QStringList &PresetPeriods();

struct TPeriod
{
    double From = 0;
    double To = 0;

    bool operator==(const TPeriod &) const = default;
};

/** The preset period at position @p Preset for @p Today with weeks starting on @p FirstDay. */
TPeriod PresetPeriod(int Preset, double Today, TWeekDays FirstDay);

} // namespace korvane
