// The state and rules of the exercise dictionary screens: the filtered list
// of the "Dictionary of Exercises" and "Select Exercise" windows, the
// commands that add, replace and delete exercises, the fields and checks of
// the "Exercise Editor..." and the exercise information page it previews.
#pragma once

#include "DrillDB.h"

#include <QList>
#include <QString>

namespace korvane {

class TMyReport;

/** A field of the exercise editor a warning sends the focus to. */
enum TDrillField { dfNone, dfName, dfMeasurement };

/** A warning of the exercise editor and the field it concerns; fine when the message is empty. */
struct TDrillCheck
{
    QString Message;
    TDrillField Focus = dfNone;
    bool Ok() const { return Message.isEmpty(); }
};

/** The filtered list of active exercises, shared by the dictionary and the selection window. */
class TDrillListModel
{
public:
    TDrillListModel() { Refilter(); }

    /** Runs the filters again over the active exercises. */
    void Refilter();
    /** The exercise shown on row @p Row (none outside the list). */
    TDrill *DrillAt(int Row) const;
    int RowCount() const { return int(m_rows.size()); }
    /** The row showing the exercise @p DID; -1 when it is filtered out or absent. */
    int RowOf(int32_t DID) const;
    /** The texts of the four columns "Exercise", "Target Muscles", "Equipment", "Movement Type". */
    static QStringList ColumnTexts(const TDrill &Drill);

    TDrillFilters Filters;

private:
    QList<int> m_rows;
};

/** The "Dictionary of Exercises" commands on the active list. */
class TDrillDictModel : public TDrillListModel
{
public:
    /** "New Exercise": a fresh exercise for the editor. */
    static TDrill NewDrill();
    /** "Edit a Copy of Exercise...": a new exercise named "A Copy of " + the name. */
    static TDrill CopyOf(const TDrill &Drill);
    /** The question "Delete Exercise" asks. */
    static QString DeleteQuestion(const TDrill &Drill);

    /** A saved new exercise joins the end of the active list (and of the shown rows). */
    void AddSaved(const TDrill &Drill);
    /** A saved edit replaces the exercise of the same ID in place. */
    void ReplaceSaved(const TDrill &Drill);
    /** Marks the exercise deleted, saves it and moves it to the deleted list. */
    void Delete(int32_t DID);
};

/** The "Exercise Editor...": the exercise's fields as typed and the OK command. */
class TDrillEditModel
{
public:
    /** Loads the fields from @p Drill; a new exercise (ID -1, not classified) is named "A new exercise". */
    explicit TDrillEditModel(const TDrill &Drill);

    /** The measurement choices in order; choice n stands for TDM n + 1. */
    static QStringList MeasurementChoices();
    /** The caption of a classification field: the classification's current name. */
    static QString ClassCaption(int32_t CID);

    /** The check run when the name field is left: not only blanks. */
    TDrillCheck CheckName() const;
    /** The checks of OK, in order: measurement chosen, a name, no clash with another exercise. */
    TDrillCheck Check() const;
    /** The exercise the fields describe (names, muscles and equipment trimmed). */
    TDrill Result() const;
    /**
     * The OK command: checks, then writes the exercise (a new one gets its
     * ID). On success @p Saved receives the stored exercise. A failed write
     * raises and leaves the lists as they were.
     */
    TDrillCheck Save(TDrill &Saved) const;

    int32_t DID = -1;
    QString Name;
    QString ShorterName;
    QString Muscles;
    QString Equipment;
    QString TOM;
    QString UD1, UD2, UD3, UD4;
    /** -1 while no measurement is chosen, else 0 to 4. */
    int Measurement = -1;
    bool Unilateral = false;
    QString Instructions;
    QString URLImage;
    bool Deleted = false;
};

/**
 * The address an image path is shown from, or empty when it is no local
 * file or http/https address (such a path shows "N/A").
 */
QString DrillImageSource(const QString &Path);
/**
 * The exercise information page: one table "Exercise", "Information",
 * "Image" with one row. Every field of the exercise is escaped; only the
 * line breaks and the table are markup.
 */
void BuildDrillInfoReport(TMyReport &Report, const TDrill &Drill);
/** The table of exercise information pages: its header row "Exercise", "Information", "Image". */
void StartDrillInfoTable(TMyReport &Report);
/** One exercise's row of that table; @p EmptyAsSpace writes "&nbsp;" for no information. */
void AddDrillInfoRow(TMyReport &Report, const TDrill &Drill, bool EmptyAsSpace = false);

} // namespace korvane
