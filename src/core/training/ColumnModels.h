// The state and rules of the small screens of the training grid: the
// training options, the user-defined columns editor, hiding and showing
// columns of a layout, and the choices of the weight-rounding command.
#pragma once

#include "ColMap.h"
#include "TrainOpt.h"
#include "Workout.h"

#include <QList>
#include <QString>

#include <vector>

namespace korvane {

/** Training Options: a copy of the current options, saved on OK. */
class TTrainOptionsModel
{
public:
    /** Starts from TrainOptions(). */
    TTrainOptionsModel();

    /** Stores the choices as the current options and saves them. */
    void Save();

    bool UseShortNames = false;
    bool PrintDrills = false;
    /** The rest timer's default rest (seconds) and whether it writes the rest taken into the line. */
    int32_t RestSeconds = 90;
    bool KeepRestTaken = false;

private:
    TTrainOpt m_options;
};

/** User Defined Columns Editor: the column definitions being edited. */
class TUserColumnsModel
{
public:
    /** Starts from the stored definitions. */
    TUserColumnsModel();

    int Count() const { return int(Columns.size()); }
    QString Name(int Index) const;
    /** "Add" is possible while fewer than ten columns exist. */
    bool CanAdd() const { return Count() < MaxUserColumns; }
    /** Appends "A new column"; its position, or -1 when ten columns exist. */
    int Add();
    /** A name edited to blank (after trimming) keeps the old one (false). */
    bool Rename(int Index, const QString &Text);
    /** "Do you really want to delete " + name + "?" */
    QString DeleteQuestion(int Index) const;
    void Delete(int Index);
    /** Replaces every stored definition by the list (saved columns keep their IDs) and commits. */
    void Save();

    std::vector<TUDC> Columns;
};

/** Hide/Show Columns: a working copy of a layout. */
class THideShowModel
{
public:
    explicit THideShowModel(const TColMap &Layout) : Layout(Layout) {}

    /** Layout positions of the visible (or hidden) columns, in layout order. */
    QList<int> VisibleColumns() const { return ColumnsWhere(false); }
    QList<int> HiddenColumns() const { return ColumnsWhere(true); }
    /** The caption a list shows for layout position @p Position. */
    QString Caption(int Position) const;
    /** "Show": the hidden columns at these rows of the hidden list become visible. */
    void Show(const QList<int> &HiddenRows);
    /** "Hide": the visible columns at these rows of the visible list are hidden. */
    void Hide(const QList<int> &VisibleRows);

    TColMap Layout;

private:
    QList<int> ColumnsWhere(bool Hidden) const;
    void SetHidden(const QList<int> &Positions, const QList<int> &Rows, bool Hidden);
};

/** "Round Weights...": the choices as typed and the rounding they ask for. */
class TRoundWeightsModel
{
public:
    /** The field a warning puts the focus on. */
    enum TField { rfNone, rfMinWeight, rfIncrement };

    /** The defaults of the user's measurement system, "All rows". */
    TRoundWeightsModel();

    /** The choices offered for the minimal weight and the increment. */
    static QStringList MinWeightChoices();
    static QStringList IncrementChoices();

    /**
     * "Round": checks the typed values (the warning and its field when one
     * fails; nothing changes then) and rounds the lines of @p W, every line
     * or only line @p SelectedLine. Lines changed are counted in @p Changed.
     */
    QString Apply(TWorkout &W, int SelectedLine, TField &Focus, int *Changed = nullptr) const;

    QString MinWeightText;
    QString IncrementText;
    TWeightType Unit = tdtKG;
    bool AllRows = true;
};

} // namespace korvane
