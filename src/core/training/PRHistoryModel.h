// The state and rules of the personal-record screens: the rows and filter
// of "Personal Records History", the fields and checks of "Add/Edit a
// Personal Record", the strength profile of the maximal-strength calculator
// and the rows of Prilepin's table.
#pragma once

#include "DrillDB.h"
#include "DrillPR.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvane {

/** Where a listed record is stored: its day and its position in that day's list. */
struct TPRIndex
{
    double __date = -1;
    int __index = -1;
};

/** One row of the record list. */
struct TPRRow
{
    TPRIndex Place;
    TDrillPR Record;
    QString Exercise; ///< "Exercise (Limb)"
    QString Date;     ///< "Record Date"
    QString Text;     ///< "Record"
    QString Notes;    ///< "Notes"
};

/** "Personal Records History": every valid record, days oldest first. */
class TPRHistoryModel
{
public:
    TPRHistoryModel() { Reload(); }

    /** Reads the records again and applies the filter. */
    void Reload();
    /** The rows that pass the filter "Filter by Exercise: ". */
    const std::vector<TPRRow> &Rows() const { return m_shown; }
    void SetFilter(const QString &Filter);
    QString Filter() const { return m_filter; }

    /** The question "Delete" asks for row @p Row. */
    QString DeleteQuestion(int Row) const;
    void Delete(int Row);
    /** "New...": stores the record; the filter is cleared. */
    void Add(const TDrillPR &PR);
    /** "Edit...": removes the record of row @p Row and stores @p PR; the filter is cleared. */
    void Replace(int Row, const TDrillPR &PR);
    /** Writes the dated files (the screen closes). */
    static void Close();

private:
    void ApplyFilter();

    QString m_filter;
    std::vector<TPRRow> m_all;
    std::vector<TPRRow> m_shown;
};

/** A field of the record editor a warning sends the focus to. */
enum TPRField { pfNone, pfWeight, pfReps, pfTime, pfDistance };

struct TPRCheck
{
    QString Message;
    TPRField Focus = pfNone;
    bool Ok() const { return Message.isEmpty(); }
};

/** "Add/Edit a Personal Record": the record's fields as typed. */
class TPREditModel
{
public:
    /** Loads the fields of @p PR (a new record: no exercise yet, dated today). */
    explicit TPREditModel(const TDrillPR &PR = TDrillPR());

    /** The chosen exercise (none until one is chosen). */
    const TDrill *Drill() const;
    bool HasDrill() const { return Drill() != nullptr; }
    TDM Kind() const;
    bool Unilateral() const;
    /** Chooses the exercise; a different one resets side, weight, repetitions, time and distance. */
    void SetDrill(int32_t DID);

    /** The checks of OK in order for the exercise's kind; on success @p Result receives the record. */
    TPRCheck Check(TDrillPR &Result) const;

    int32_t DrillID = -1;
    double Date = -1;
    QString Weight;
    TWeightType WeightUnit = tdtKG;
    QString Reps;
    /** Minutes and seconds, 0 to 3599. */
    int Seconds = 0;
    QString Distance;
    TDistType DistUnit = tdtMeters;
    /** 0 "Left", 1 "Right". */
    int Side = 0;
    QString Notes;

private:
    void ResetValues();
};

/** The weight units of the record editor ("lbs", "kg") and the distance units ("miles" ... "centimeters"). */
QStringList PRWeightUnits();
QStringList PRDistUnits();

/** The maximal-strength calculator: the rows of "Strength profile of that exercise". */
struct TStrengthCalc
{
    /** The warning to show; empty when none. */
    QString Warning;
    /** Rows 1 to 20; the weight texts are empty when no weight could be computed. */
    std::vector<TStrengthRow> Rows;
};
/** "Calculate": @p WeightKg < 0 means no valid weight, @p Reps 0 no repetitions chosen. */
TStrengthCalc CalculateStrength(double WeightKg, int Reps);

/** Prilepin's table: the header and four rows of four texts. */
QStringList PrilepinHeader();
QList<QStringList> PrilepinRows();

} // namespace korvane
