// The workout grid of the training log: a table over one workout's lines in
// the visible columns of its layout. Cells show and read back what the
// core's grid rules say (core/training/TrainGrid.h); the exercise cell
// completes names as they are typed, the time and rest cells open a time
// picker. Enter edits a cell and, after typing, moves on to the next
// editable cell, so a workout is typed with the keyboard alone.
#pragma once

#include "core/training/ColMap.h"

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <utility>

class QToolButton;

namespace korvane {
class TWorkout;
class TDrillSet;
} // namespace korvane

namespace korvane::ui {

/** The lines of a workout as table rows: one row per line and one empty row after them. */
class WorkoutGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit WorkoutGridModel(QObject *parent = nullptr);

    /** Shows @p W (not owned; none shows an empty grid). */
    void SetWorkout(TWorkout *W);
    TWorkout *Workout() const { return m_workout; }
    /** Everything is shown anew (layout or lines changed). */
    void Reload();
    /** The cell the grid cursor is on, for the colours of the current row. */
    void SetCursor(const QModelIndex &Index);
    /** The layout entry of visible column @p Column. */
    const TColRec *Column(int Column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /** Text (Qt::EditRole) or seconds (SecondsRole) read back into the line. */
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    /** The role under which time cells take their seconds. */
    static constexpr int SecondsRole = Qt::UserRole + 1;

    /**
     * Puts an exercise into the line of @p Row at once (the exercise cell's
     * type-ahead), on side @p Limb; -1 for a picked exercise (left for a
     * unilateral one).
     */
    void PutExerciseAt(int Row, int32_t DrillID, int Limb);
    void ClearExerciseAt(int Row);

Q_SIGNALS:
    /** A cell was committed: the workout changed. */
    void Edited();

private:
    /** Creates lines up to @p Row, telling the view about the new rows. */
    void AssertRow(int Row);
    void Refresh();

    TWorkout *m_workout = nullptr;
    QModelIndex m_cursor;
};

/** The exercise cell's editor: the name with type-ahead and a ".." button for Select Exercise. */
class ExerciseCellEditor : public QWidget
{
    Q_OBJECT

public:
    ExerciseCellEditor(WorkoutGridModel *Model, int Row, QWidget *parent);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *selectButton() const { return m_select; }
    /** Runs the type-ahead for the text before the caret. */
    void Complete();
    /** Opens Select Exercise; the chosen exercise goes into the line at once. */
    void ChooseExercise();
    /** Tests replace the chooser (the Select Exercise window). */
    static std::function<int32_t(QWidget *)> &Chooser();

Q_SIGNALS:
    /**
     * Close the editor and move the grid cursor by @p Rows and @p Columns,
     * or (@p Next) on to the next editable cell.
     */
    void Leave(int Rows, int Columns, bool Next);
    /** The focus went elsewhere in the window: close the editor where it is. */
    void Abandoned();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WorkoutGridModel *m_model;
    int m_row;
    QLineEdit *m_edit;
    QToolButton *m_select;
    bool m_deleting = false;
};

class WorkoutGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    /** True once after Enter committed an editor. */
    bool TakeEnter() const { return std::exchange(m_enter, false); }

Q_SIGNALS:
    /** An exercise editor asked to close and move the cursor. */
    void LeaveCell(QWidget *editor, int Rows, int Columns, bool Next) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    mutable bool m_enter = false;
};

/** The grid: cursor colours, Enter to edit and to move on, column dragging into the layout. */
class WorkoutGridView : public QTableView
{
    Q_OBJECT

public:
    explicit WorkoutGridView(QWidget *parent = nullptr);

    WorkoutGridModel *gridModel() const { return m_model; }
    /** Shows @p W with its layout's widths. */
    void ShowWorkout(TWorkout *W);
    /** Shows the lines and layout of the same workout anew, keeping the cursor. */
    void Redraw();
    /** Writes the column widths into the layout. */
    void StoreWidths();
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    /** The current row (a line position), 0 when there is none. */
    int CurrentLine() const;
    void SetCurrentLine(int Line);

Q_SIGNALS:
    /** The layout changed (a column was dragged). */
    void LayoutChanged();
    /** The cursor moved to another row. */
    void RowChanged(int Line);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void ApplyWidths();
    void ColumnDragged(int logical, int oldVisual, int newVisual);
    /** Moves to the next editable cell of the row, or the first of the next row. */
    void MoveToNextCell();
    void LeaveCell(QWidget *editor, int Rows, int Columns, bool Next);

    WorkoutGridModel *m_model;
    WorkoutGridDelegate *m_delegate;
    bool m_moving = false;
};

} // namespace korvane::ui
