/*
 * Presents a TUnitRows as an editable three-column table and keeps the two in step: the rows
 * object holds the data and decides whether a row may move or be deleted, while the table only
 * displays it. Show rebuilds every cell from the rows and reselects a row, CellChanged writes a
 * typed cell back, and the New, Delete, Up and Down buttons change the rows and then call Show.
 * m_filling marks the stretches where this code writes cells itself, so the table's own signals
 * are ignored then. Show and a change of the current row emit changed; typing in a cell does not.
 */
#include "UnitRowsTable.h"

#include "core/nutrition/FoodEditorModel.h"
#include "ui/controls/Prompter.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace korvane::ui {

void SetUpUnitTable(QTableWidget *Table)
{
    // Column c of the table is read and written as TUnitColumn(c) elsewhere, so the table's
    // columns follow the same order as the captions.
    Table->setColumnCount(UnitColumnCount);
    Table->setHorizontalHeaderLabels(UnitColumnCaptions());
    // The grams stay next to the unit names; the room left over goes to the last column.
    QHeaderView *header = Table->horizontalHeader();
    header->setSectionResizeMode(ucAmount, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ucUnit, QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

UnitRowsTable::UnitRowsTable(QTableWidget *Table, TUnitRows &Rows, QWidget *Window, QPushButton *NewButton,
                             QPushButton *DeleteButton, QPushButton *UpButton, QPushButton *DownButton)
    : QObject(Window),
      m_table(Table),
      m_rows(Rows),
      m_window(Window),
      m_delete(DeleteButton),
      m_up(UpButton),
      m_down(DownButton)
{
    SetUpUnitTable(m_table);
    connect(m_table, &QTableWidget::cellChanged, this, &UnitRowsTable::CellChanged);
    // While Show refills the table, setRowCount can move the current cell; m_filling keeps those
    // moves from reaching the rows.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int Row, int, int PreviousRow, int) {
        if (m_filling)
            return;
        // Moving to another column of the same row does not enter the row again.
        if (Row != PreviousRow)
            m_rows.EnterRow(Row);
        UpdateButtons();
        Q_EMIT changed();
    });
    connect(NewButton, &QPushButton::clicked, this, &UnitRowsTable::NewRow);
    connect(m_delete, &QPushButton::clicked, this, &UnitRowsTable::DeleteRow);
    connect(m_up, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveRow(1); });
    // Starts on the first row, or with no current row when there are none.
    Show(m_rows.Count() > 0 ? 0 : -1);
}

void UnitRowsTable::Show(int Row, int Column)
{
    m_filling = true;
    // Rows beyond the new count are dropped; existing items are reused and only their text
    // replaced, and missing ones are created.
    m_table->setRowCount(m_rows.Count());
    for (int r = 0; r < m_rows.Count(); ++r) {
        for (int c = 0; c < UnitColumnCount; ++c) {
            const QString text = m_rows.Cell(r, TUnitColumn(c));
            if (QTableWidgetItem *item = m_table->item(r, c))
                item->setText(text);
            else
                m_table->setItem(r, c, new QTableWidgetItem(text));
        }
    }
    m_filling = false;
    // An out-of-range Row such as -1 leaves the table's current cell as it is; the rows are still
    // told the table's current row, so both agree.
    if (Row >= 0 && Row < m_rows.Count())
        m_table->setCurrentCell(Row, Column);
    m_rows.EnterRow(m_table->currentRow());
    UpdateButtons();
    Q_EMIT changed();
}

void UnitRowsTable::FocusCell(int Row, int Column)
{
    m_table->setCurrentCell(Row, Column);
    m_table->setFocus();
}

void UnitRowsTable::CellChanged(int Row, int Column)
{
    if (m_filling || Row < 0 || Row >= m_rows.Count())
        return;
    // When SetCell returns false the table is left as typed.
    if (!m_rows.SetCell(Row, TUnitColumn(Column), m_table->item(Row, Column)->text()))
        return;
    m_filling = true;
    // The grams text is read back from the rows, so whatever the rows now keep there is shown;
    // m_filling stops this write from re-entering CellChanged.
    m_table->item(Row, ucGrams)->setText(m_rows.Cell(Row, ucGrams));
    m_filling = false;
}

void UnitRowsTable::NewRow()
{
    // Append returns the new row's index, which becomes the current row.
    Show(m_rows.Append(m_rows.NewRow()));
    m_table->setFocus();
}

void UnitRowsTable::DeleteRow()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_rows.Count())
        return;
    // A refusal text leaves the row in place and only warns.
    if (const std::optional<QString> refused = m_rows.CheckDelete(row)) {
        Prompts().Warning(m_window, *refused);
        return;
    }
    if (!Prompts().Confirm(m_window, m_rows.DeleteQuestion(row)))
        return;
    m_rows.Remove(row);
    // The current row stays at the same index, or at the new last row: with 3 rows, deleting row 2
    // leaves 2 rows and min(2, 1) selects row 1.
    Show(std::min(row, m_rows.Count() - 1));
}

void UnitRowsTable::MoveRow(int By)
{
    const int row = m_table->currentRow();
    if (By < 0 ? !m_rows.CanMoveUp(row) : !m_rows.CanMoveDown(row))
        return;
    // Move returns the row's new index; the current column is kept, or column 0 when none is
    // current.
    Show(m_rows.Move(row, By), std::max(m_table->currentColumn(), 0));
}

void UnitRowsTable::UpdateButtons()
{
    const int row = m_table->currentRow();
    m_delete->setEnabled(row >= 0 && row < m_rows.Count());
    m_up->setEnabled(m_rows.CanMoveUp(row));
    m_down->setEnabled(m_rows.CanMoveDown(row));
}

} // namespace korvane::ui
