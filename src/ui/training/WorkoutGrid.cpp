/*
 * Shows one TWorkout as an editable table. WorkoutGridModel maps visible columns through the
 * workout's column layout and reads and writes cells through the training grid functions,
 * WorkoutGridDelegate picks an editor for each cell, and WorkoutGridView drives keyboard moves,
 * column widths and column dragging. The model shows one row more than the workout has lines;
 * editing that row or beyond first turns rows into lines through AssertRow. The cursor is painted
 * by the model's colour roles, since the view selects nothing, and ExerciseCellEditor's Leave and
 * Abandoned signals reach the view through the delegate.
 */
#include "WorkoutGrid.h"

#include "SelectDrillWindow.h"

#include "core/training/TrainGrid.h"
#include "core/training/Workout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace korvane::ui {

namespace {

/** A BGR colour value as a colour. */
QColor BGR(int32_t V)
{
    // Red comes from the low byte, green from the next and blue from the third: 0x00336699 gives
    // red 0x99, green 0x66, blue 0x33.
    return QColor(V & 0xFF, (V >> 8) & 0xFF, (V >> 16) & 0xFF);
}

bool IsTimeColumn(const TColRec *Col)
{
    // Duration and rest cells are edited as times, through a QTimeEdit and SecondsRole, instead of
    // as text.
    return Col && (Col->ColID == col_duration || Col->ColID == col_rest);
}

bool LeftAligned(const TColRec *Col)
{
    // These columns align left for TextAlignmentRole; every other column is centred.
    return Col->ColID == col_section_drill || Col->ColID == col_notes || Col->ColID == col_user_def;
}

/** Standard columns start at their standard widths, user columns at their names' widths. */
int DefaultWidth(const TColRec &Col)
{
    // IDs outside the standard range get 80 here; ApplyWidths then widens any column to fit its
    // caption.
    if (Col.ColID >= 0 && Col.ColID < StandardColumnCount)
        return DefaultColumnWidths[size_t(Col.ColID)];
    return 80;
}

} // namespace

// ---------------------------------------------------------------------------
// Model

WorkoutGridModel::WorkoutGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void WorkoutGridModel::SetWorkout(TWorkout *W)
{
    // The reset tells the view that all rows and columns changed; the cursor is dropped because
    // its index belonged to the previous workout.
    beginResetModel();
    m_workout = W;
    m_cursor = {};
    endResetModel();
}

void WorkoutGridModel::Reload()
{
    // An empty reset makes the view query counts and cells again after the workout changed outside
    // the model, such as after a column move.
    beginResetModel();
    endResetModel();
}

void WorkoutGridModel::SetCursor(const QModelIndex &Index)
{
    // Both the old and the new cursor rows are repainted, since data() colours a whole row by
    // whether it holds the cursor. An old row now past the end is skipped.
    const int old = m_cursor.isValid() ? m_cursor.row() : -1;
    m_cursor = Index;
    const int last = columnCount() - 1;
    if (last < 0)
        return;
    if (old >= 0 && old < rowCount())
        Q_EMIT dataChanged(index(old, 0), index(old, last));
    if (Index.isValid())
        Q_EMIT dataChanged(index(Index.row(), 0), index(Index.row(), last));
}

const TColRec *WorkoutGridModel::Column(int Column) const
{
    if (!m_workout)
        return nullptr;
    // Visible column numbers go through the layout's mapping. The result is nullptr when no
    // workout is shown or the number maps to no column, which data, flags and setData treat as an
    // empty, inert cell.
    const int position = m_workout->WCols.VisibleToLayout(Column);
    return position < 0 ? nullptr : &m_workout->WCols.ColMap[size_t(position)];
}

int WorkoutGridModel::rowCount(const QModelIndex &parent) const
{
    // The extra last row is the empty line where a new one is typed.
    return parent.isValid() || !m_workout ? 0 : m_workout->LineCount() + 1;
}

int WorkoutGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_workout ? 0 : m_workout->WCols.VisibleCount();
}

QVariant WorkoutGridModel::data(const QModelIndex &index, int role) const
{
    const TColRec *col = Column(index.column());
    if (!col)
        return {};
    const int line = index.row();
    const bool cursorRow = m_cursor.isValid() && m_cursor.row() == line;
    const bool cursorCell = cursorRow && m_cursor.column() == index.column();
    // Cursor cell is white on black; the rest of the cursor row uses CurrentRowColor; other rows
    // are shaded by RowShade, with white text on section rows.
    switch (role) {
    case Qt::DisplayRole: return CellText(*m_workout, line, *col);
    case Qt::EditRole: return EditText(*m_workout, line, *col);
    case Qt::ToolTipRole: {
        const QString text = CellText(*m_workout, line, *col);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (LeftAligned(col) ? Qt::AlignLeft : Qt::AlignHCenter));
    case Qt::BackgroundRole:
        if (cursorCell)
            return QBrush(Qt::black);
        if (cursorRow)
            return QBrush(BGR(CurrentRowColor));
        switch (RowShade(*m_workout, line)) {
        case rsSection: return QBrush(BGR(SectionRowColor));
        case rsUnresolvedWeight: return QBrush(BGR(UnresolvedWeightColor));
        case rsNormal: break;
        }
        return {};
    case Qt::ForegroundRole:
        if (cursorCell || (!cursorRow && RowShade(*m_workout, line) == rsSection))
            return QBrush(Qt::white);
        return {};
    case Qt::FontRole:
        if (m_workout->SectionAt(line)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default: return {};
    }
}

QVariant WorkoutGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Row headers number the rows from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const TColRec *col = Column(section);
    return col ? ColumnCaption(*col) : QString();
}

Qt::ItemFlags WorkoutGridModel::flags(const QModelIndex &index) const
{
    const TColRec *col = Column(index.column());
    if (!col)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editability is decided per cell by CanEditCell, so Enter, Delete and MoveToNextCell in the
    // view all skip cells it refuses.
    if (CanEditCell(*m_workout, index.row(), *col))
        f |= Qt::ItemIsEditable;
    return f;
}

void WorkoutGridModel::AssertRow(int Row)
{
    const int lines = m_workout->LineCount();
    // A row that is already a line needs nothing.
    if (Row < lines)
        return;
    // Rows lines..Row become lines; the empty row after them is new.
    beginInsertRows({}, lines + 1, Row + 1);
    m_workout->AssertRows(Row + 1);
    endInsertRows();
}

void WorkoutGridModel::Refresh()
{
    // Repaints every cell rather than only the edited one.
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows > 0 && cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, cols - 1));
}

bool WorkoutGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const TColRec *col = Column(index.column());
    if (!col || !CanEditCell(*m_workout, index.row(), *col))
        return false;
    const int row = index.row();
    AssertRow(row);
    bool done = false;
    // Time editors send whole seconds in SecondsRole, and every other editor sends text in
    // EditRole. Any other role, or a commit the workout refuses, returns false and emits nothing.
    if (role == SecondsRole && IsTimeColumn(col))
        done = CommitCellSeconds(*m_workout, row, col->ColID, value.toInt());
    else if (role == Qt::EditRole)
        done = CommitCellText(*m_workout, row, *col, value.toString());
    if (done) {
        // Edited lets the view widen columns to fit the new text.
        Refresh();
        Q_EMIT Edited();
    }
    return done;
}

void WorkoutGridModel::PutExerciseAt(int Row, int32_t DrillID, int Limb)
{
    if (!m_workout)
        return;
    AssertRow(Row);
    if (TDrillSet *line = m_workout->SetAt(Row)) {
        // A negative Limb means the exercise is put without a limb; ChooseExercise passes -1.
        if (Limb < 0)
            PutExercise(*line, DrillID);
        else
            PutExercise(*line, DrillID, TLimb(Limb));
        Refresh();
        Q_EMIT Edited();
    }
}

void WorkoutGridModel::ClearExerciseAt(int Row)
{
    if (!m_workout)
        return;
    // Only a line that holds an exercise is cleared, so clearing an empty line emits no Edited.
    if (TDrillSet *line = m_workout->SetAt(Row); line && line->WDrillID != -1) {
        ClearExercise(*line);
        Refresh();
        Q_EMIT Edited();
    }
}

// ---------------------------------------------------------------------------
// Exercise cell

std::function<int32_t(QWidget *)> &ExerciseCellEditor::Chooser()
{
    // Defaults to SelectDrillWindow::Choose; assigning through the returned reference replaces the
    // chooser for every editor. A result of -1 means nothing was chosen.
    static std::function<int32_t(QWidget *)> chooser = &SelectDrillWindow::Choose;
    return chooser;
}

ExerciseCellEditor::ExerciseCellEditor(WorkoutGridModel *Model, int Row, QWidget *parent)
    : QWidget(parent),
      m_model(Model),
      m_row(Row),
      m_edit(new QLineEdit(this)),
      m_select(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_select);
    m_edit->setFrame(false);
    m_edit->setAccessibleName(QStringLiteral("Exercise"));
    m_select->setText(QStringLiteral(".."));
    m_select->setToolTip(QStringLiteral("Select Exercise"));
    // The button takes no focus, so clicking it does not pull focus out of the line edit and close
    // the editor.
    m_select->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    setAutoFillBackground(true);

    // Text and read-only state come from the line if it exists; the empty row past the last line
    // starts blank and editable.
    const TDrillSet *line = Model->Workout() ? Model->Workout()->SetAt(Row) : nullptr;
    if (line) {
        m_edit->setText(ExerciseEditText(*line));
        m_edit->setReadOnly(ExerciseEditReadOnly(*line));
        m_select->setEnabled(!m_edit->isReadOnly());
    }
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, &ExerciseCellEditor::Complete);
    connect(m_select, &QToolButton::clicked, this, &ExerciseCellEditor::ChooseExercise);
}

// Runs on each user edit of the text (textEdited), not on the editor's own setText calls.
void ExerciseCellEditor::Complete()
{
    const QString text = m_edit->text();
    if (text.isEmpty()) {
        m_model->ClearExerciseAt(m_row);
        return;
    }
    if (m_deleting) {
        // Deleting keeps what is left; completing again would undo the key.
        m_deleting = false;
        return;
    }
    // Only the text before the cursor is matched, and an unmatched prefix empties the field.
    const TExerciseMatch match = CompleteExercise(text.left(m_edit->cursorPosition()));
    if (!match.Found) {
        m_edit->clear();
        return;
    }
    m_edit->setText(match.Text);
    // The completed part stays selected, so the next letter replaces it.
    m_edit->setSelection(int(match.Text.size()), match.PrefixLength - int(match.Text.size()));
    // The exercise goes into the line at once, not when the editor closes; setModelData then finds
    // the text unchanged and does nothing.
    m_model->PutExerciseAt(m_row, match.DrillID, match.Limb);
}

void ExerciseCellEditor::ChooseExercise()
{
    // The chooser runs modally with this editor as parent. The chosen exercise is written with no
    // limb, and the field is refilled from the line.
    const int32_t id = Chooser()(this);
    if (id == -1 || !m_model->Workout())
        return;
    m_model->PutExerciseAt(m_row, id, -1);
    if (const TDrillSet *line = m_model->Workout()->SetAt(m_row))
        m_edit->setText(ExerciseEditText(*line));
    m_edit->setFocus();
}

bool ExerciseCellEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        // Clicking another field closes the editor; a dialog or menu opening does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The check waits for the event loop so the focus has settled. If the focus went to
        // another widget, Abandoned makes the delegate commit and close the editor.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                // A closed editor is hidden (the keys that close it move the focus too).
                if (isVisible() && !m_edit->hasFocus())
                    Q_EMIT Abandoned();
            });
    }
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Left and Right leave the cell only without Ctrl or Alt, and only when the cursor sits at the
    // text's edge with nothing selected; otherwise they move within the text.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool atStart = m_edit->cursorPosition() == 0 && !m_edit->hasSelectedText();
    const bool atEnd = m_edit->cursorPosition() == m_edit->text().size() && !m_edit->hasSelectedText();
    switch (key->key()) {
    case Qt::Key_Backspace:
    // Marks the edit as a deletion so Complete does not complete the shortened text again; the key
    // itself still reaches the line edit.
    case Qt::Key_Delete: m_deleting = true; break;
    case Qt::Key_Return:
    // Leave carries a row and a column offset, and Enter instead asks for the next editable cell.
    // Escape stays in place but still commits, because the view's LeaveCell commits before
    // closing.
    case Qt::Key_Enter: Q_EMIT Leave(0, 0, true); return true;
    case Qt::Key_Escape: Q_EMIT Leave(0, 0, false); return true;
    case Qt::Key_Tab: Q_EMIT Leave(0, 1, false); return true;
    case Qt::Key_Backtab: Q_EMIT Leave(0, -1, false); return true;
    case Qt::Key_Up: Q_EMIT Leave(-1, 0, false); return true;
    case Qt::Key_Down: Q_EMIT Leave(1, 0, false); return true;
    case Qt::Key_Left:
        if (plain && atStart) {
            Q_EMIT Leave(0, -1, false);
            return true;
        }
        break;
    case Qt::Key_Right:
        if (plain && atEnd) {
            Q_EMIT Leave(0, 1, false);
            return true;
        }
        break;
    // F4 opens the exercise chooser, as the ".." button does.
    case Qt::Key_F4: ChooseExercise(); return true;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Delegate

QWidget *WorkoutGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    // The editor depends on the column: the exercise editor for non-section rows of the exercise
    // column, a time editor for times, and the default editor for the rest.
    auto *model = qobject_cast<const WorkoutGridModel *>(index.model());
    const TColRec *col = model ? model->Column(index.column()) : nullptr;
    if (!col)
        return nullptr;
    const TWorkout *w = model->Workout();
    if (col->ColID == col_section_drill && !w->SectionAt(index.row())) {
        // createEditor is const, but the editor writes into the model and the delegate must emit
        // signals, hence the const_casts.
        auto *editor = new ExerciseCellEditor(const_cast<WorkoutGridModel *>(model), index.row(), parent);
        connect(editor, &ExerciseCellEditor::Leave, this,
                [this, editor](int rows, int columns, bool next) { Q_EMIT LeaveCell(editor, rows, columns, next); });
        auto *self = const_cast<WorkoutGridDelegate *>(this);
        connect(editor, &ExerciseCellEditor::Abandoned, self, [self, editor] {
            Q_EMIT self->commitData(editor);
            Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::NoHint);
        });
        return editor;
    }
    if (IsTimeColumn(col)) {
        auto *editor = new QTimeEdit(parent);
        // Duration shows hours; rest shows only minutes and seconds.
        editor->setDisplayFormat(col->ColID == col_duration ? QStringLiteral("H:mm:ss") : QStringLiteral("mm:ss"));
        editor->setAccessibleName(ColumnCaption(*col));
        editor->setFrame(false);
        return editor;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setAccessibleName(ColumnCaption(*col));
    return editor;
}

void WorkoutGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *model = qobject_cast<const WorkoutGridModel *>(index.model());
    const TColRec *col = model ? model->Column(index.column()) : nullptr;
    // The exercise editor filled itself from the line in its constructor.
    if (qobject_cast<ExerciseCellEditor *>(editor))
        return;
    if (auto *time = qobject_cast<QTimeEdit *>(editor); time && col) {
        // Seconds become a time after midnight, so 90 shows as 0:01:30 in a duration cell.
        time->setTime(QTime(0, 0).addSecs(EditSeconds(*model->Workout(), index.row(), col->ColID)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void WorkoutGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *exercise = qobject_cast<ExerciseCellEditor *>(editor)) {
        // The type-ahead put the exercise into the line already; a text typed
        // some other way (pasted) is completed now.
        auto *grid = qobject_cast<WorkoutGridModel *>(model);
        const TDrillSet *line = grid->Workout()->SetAt(index.row());
        const QString text = exercise->edit()->text();
        // Unchanged text means the type-ahead already did the work, and an empty text on a row
        // without a line changes nothing.
        if (line && text == ExerciseEditText(*line))
            return;
        if (!line && text.isEmpty())
            return;
        model->setData(index, text, Qt::EditRole);
        return;
    }
    if (auto *time = qobject_cast<QTimeEdit *>(editor)) {
        // secsTo turns the time back into whole seconds: 0:01:30 commits 90.
        model->setData(index, QTime(0, 0).secsTo(time->time()), WorkoutGridModel::SecondsRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool WorkoutGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Records whether the last key pressed in an editor was Return or Enter; the view reads
        // this through TakeEnter when the editor closes.
        m_enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void WorkoutGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    QRect r = option.rect;
    // The exercise editor keeps room for its ".." button even in a narrow column.
    if (qobject_cast<ExerciseCellEditor *>(editor))
        r.setWidth(std::max(r.width(), 140));
    editor->setGeometry(r);
    Q_UNUSED(index);
}

// ---------------------------------------------------------------------------
// View

WorkoutGridView::WorkoutGridView(QWidget *parent)
    : QTableView(parent),
      m_model(new WorkoutGridModel(this)),
      m_delegate(new WorkoutGridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Nothing is selected; the cursor is shown by the model's colours, which SetCursor repaints.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Any key press starts editing, so typing over a cell replaces its value.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    setWordWrap(false);
    // Columns can be dragged, but ColumnDragged undoes the header move and reorders the workout's
    // layout instead.
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    // The last column stretches to fill the grid, which is why the Edited handler below never
    // widens it.
    horizontalHeader()->setStretchLastSection(true);
    // Rows have a fixed height of one text line plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setCornerButtonEnabled(false);
    // Names the table's corner button for screen readers.
    for (QAbstractButton *corner : findChildren<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("Workout lines"));
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &WorkoutGridView::ColumnDragged);
    connect(m_delegate, &WorkoutGridDelegate::LeaveCell, this, &WorkoutGridView::LeaveCell);
    // A typed value wider than its column widens it.
    connect(m_model, &WorkoutGridModel::Edited, this, [this] {
        for (int n = 0; n + 1 < m_model->columnCount(); ++n) {
            // Content width is capped at 260 pixels, and this handler only ever widens a column,
            // never narrows it.
            const int texts = std::min(sizeHintForColumn(n), 260);
            if (texts > columnWidth(n))
                setColumnWidth(n, texts);
        }
    });
}

void WorkoutGridView::ShowWorkout(TWorkout *W)
{
    m_model->SetWorkout(W);
    // Widths are applied after the reset because the column count and captions come from the new
    // workout.
    ApplyWidths();
}

void WorkoutGridView::Redraw()
{
    // The current cell is kept across the reload, clamped into the new size: from row 7 with 5
    // rows left, the cursor goes to row 4.
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : 0;
    m_model->Reload();
    ApplyWidths();
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    if (rows > 0 && columns > 0)
        setCurrentIndex(m_model->index(std::min(row, rows - 1), std::min(column, columns - 1)));
}

void WorkoutGridView::ApplyWidths()
{
    for (int n = 0; n < m_model->columnCount(); ++n) {
        const TColRec *col = m_model->Column(n);
        // Takes the stored width or the default, raised to the caption plus 12 pixels and to the
        // content up to 260. With a default of 60, a caption of 70 and content of 50, the column
        // gets 82.
        int width = col->CurWidth > 0 ? col->CurWidth : DefaultWidth(*col);
        // A column is never narrower than its caption or (up to a limit) its texts.
        const int caption = horizontalHeader()->fontMetrics().horizontalAdvance(ColumnCaption(*col)) + 12;
        const int texts = std::min(sizeHintForColumn(n), 260);
        setColumnWidth(n, std::max({width, caption, texts}));
    }
}

void WorkoutGridView::StoreWidths()
{
    TWorkout *w = m_model->Workout();
    if (!w)
        return;
    // Writes the shown widths back through the visible-to-layout mapping, so hidden columns keep
    // their stored widths.
    for (int n = 0; n < m_model->columnCount(); ++n)
        w->WCols.ColMap[size_t(w->WCols.VisibleToLayout(n))].CurWidth = columnWidth(n);
}

int WorkoutGridView::CurrentLine() const
{
    // Row 0 when nothing is current.
    return currentIndex().isValid() ? currentIndex().row() : 0;
}

void WorkoutGridView::SetCurrentLine(int Line)
{
    const int rows = m_model->rowCount();
    if (rows == 0 || m_model->columnCount() == 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // The line is clamped into the rows and the current column is kept, or column 0 when none is
    // current.
    setCurrentIndex(m_model->index(std::clamp(Line, 0, rows - 1), column));
}

void WorkoutGridView::ColumnDragged(int, int oldVisual, int newVisual)
{
    // m_moving stops the moveSection below from re-entering through sectionMoved.
    if (m_moving || !m_model->Workout())
        return;
    // The header goes back to its order; the layout moves instead.
    m_moving = true;
    horizontalHeader()->moveSection(newVisual, oldVisual);
    m_moving = false;
    // Widths are stored before the move, so each width travels with its column.
    StoreWidths();
    m_model->Workout()->WCols.MoveColumn(oldVisual, newVisual);
    const int row = CurrentLine();
    m_model->Reload();
    ApplyWidths();
    // The cursor follows the moved column to its new place on the same row.
    setCurrentIndex(m_model->index(row, newVisual));
    Q_EMIT LayoutChanged();
}

void WorkoutGridView::keyPressEvent(QKeyEvent *event)
{
    // Enter outside an editor opens the current cell if it is editable; otherwise it moves to the
    // next editable cell.
    if (!IsEditing() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        if (m_model->flags(currentIndex()) & Qt::ItemIsEditable)
            edit(currentIndex());
        else
            MoveToNextCell();
        return;
    }
    if (!IsEditing() && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier
        && currentIndex().isValid() && (m_model->flags(currentIndex()) & Qt::ItemIsEditable)) {
        // Delete empties a text cell.
        const TColRec *col = m_model->Column(currentIndex().column());
        // Time and exercise cells are not emptied this way; for them the key falls through to the
        // table's own handling.
        if (!IsTimeColumn(col) && col->ColID != col_section_drill) {
            m_model->setData(currentIndex(), QString(), Qt::EditRole);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void WorkoutGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_model->SetCursor(current);
    // RowChanged fires only when the row changes, with 0 when no cell is current.
    if (current.row() != previous.row())
        Q_EMIT RowChanged(current.isValid() ? current.row() : 0);
}

void WorkoutGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter in a text or time cell commits it and moves on to the next cell.
    if (m_delegate->TakeEnter() && hint == QAbstractItemDelegate::SubmitModelCache)
        MoveToNextCell();
}

void WorkoutGridView::LeaveCell(QWidget *editor, int Rows, int Columns, bool Next)
{
    const QModelIndex at = currentIndex();
    // Commits even after Escape, then closes through the base class with NoHint, so the Enter
    // handling in closeEditor does not move a second time.
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus();
    if (!at.isValid())
        return;
    if (Next) {
        MoveToNextCell();
        return;
    }
    // Offsets are clamped at the grid's edges: Up on row 0 stays on row 0.
    const int row = std::clamp(at.row() + Rows, 0, m_model->rowCount() - 1);
    const int column = std::clamp(at.column() + Columns, 0, m_model->columnCount() - 1);
    setCurrentIndex(m_model->index(row, column));
}

void WorkoutGridView::MoveToNextCell()
{
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return;
    const int columns = m_model->columnCount();
    // Searches right along the row for an editable cell, then the first editable cell of the next
    // row. On the last row, with nothing editable to the right, the cursor stays put.
    for (int c = at.column() + 1; c < columns; ++c) {
        if (m_model->flags(m_model->index(at.row(), c)) & Qt::ItemIsEditable) {
            setCurrentIndex(m_model->index(at.row(), c));
            return;
        }
    }
    if (at.row() + 1 >= m_model->rowCount())
        return;
    for (int c = 0; c < columns; ++c) {
        if (m_model->flags(m_model->index(at.row() + 1, c)) & Qt::ItemIsEditable) {
            setCurrentIndex(m_model->index(at.row() + 1, c));
            return;
        }
    }
}

} // namespace korvane::ui
