// The table of unit rows that the food editor and the food weights library
// share: three editable cells per row ("Amount", "Unit of measurement",
// "= grams") over a TUnitRows, with the "New", "Delete", "Up" and "Down"
// buttons beside it.
#pragma once

#include <QObject>

class QPushButton;
class QTableWidget;
class QWidget;

namespace korvane {
class TUnitRows;
}

namespace korvane::ui {

class UnitRowsTable : public QObject
{
    Q_OBJECT

public:
    /**
     * Shows @p Rows in @p Table and wires the buttons; @p Window asks the
     * questions and shows the warnings.
     */
    UnitRowsTable(QTableWidget *Table, TUnitRows &Rows, QWidget *Window, QPushButton *NewButton,
                  QPushButton *DeleteButton, QPushButton *UpButton, QPushButton *DownButton);

    /** Shows the rows again; the cell @p Row, @p Column becomes the current one. */
    void Show(int Row, int Column = 0);
    /** Makes a cell current and gives the table the focus (after a warning about it). */
    void FocusCell(int Row, int Column);

    void NewRow();
    /** "Delete": refuses the only row, otherwise asks and removes the current row. */
    void DeleteRow();
    void MoveRow(int By);

Q_SIGNALS:
    /** Rows were added, removed or moved, or the current row changed. */
    void changed();

private:
    void CellChanged(int Row, int Column);
    void UpdateButtons();

    QTableWidget *m_table;
    TUnitRows &m_rows;
    QWidget *m_window;
    QPushButton *m_delete;
    QPushButton *m_up;
    QPushButton *m_down;
    bool m_filling = false;
};

/** Sets up a table of unit rows: the column headers and how the columns share the width. */
void SetUpUnitTable(QTableWidget *Table);

} // namespace korvane::ui
