/*
 * Edits a list of dated body measurements. A list shows the past dates, and two grids hold the
 * selected entry's thirteen values, each beside its change from the entry before. The model owns
 * the entries and the selection, and ShowList and ShowEntry redraw from it. Typed grid text
 * reaches the model only through CheckGrids, which runs before switching entry, before adding one
 * and on OK. GridOf maps a field number to its cell. m_filling marks the window's own refills so
 * that the list and cell signals they raise are ignored.
 */
#include "MeasurementsWindow.h"

#include "ui/controls/CellEditing.h"
#include "ui/controls/TabOrder.h"

#include "ui_MeasurementsWindow.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/storage/DayNumber.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 73;

/** Shows the change of a value while it is typed. */
class TypingDelegate : public QStyledItemDelegate
{
public:
    // The callback gets the edited cell's index and the editor's current text on every keystroke,
    // before the text is committed to the cell's item.
    TypingDelegate(QObject *parent, std::function<void(const QModelIndex &, const QString &)> typed)
        : QStyledItemDelegate(parent),
          m_typed(std::move(typed))
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line-edit editors report typing; any other editor is returned as the base class
        // made it.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // The connection is made on each new editor, so every edit session reports the cell it
            // was opened on.
            connect(line, &QLineEdit::textEdited, line, [this, index](const QString &text) { m_typed(index, text); });
        }
        return editor;
    }

private:
    std::function<void(const QModelIndex &, const QString &)> m_typed;
};

// Builds a right-aligned cell; a read-only cell only loses its editable flag, so it can still be
// selected.
QTableWidgetItem *Cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

MeasurementsWindow::MeasurementsWindow(QList<TMeasureStat> Entries, double Day, TSave Save, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::MeasurementsWindow>()),
      m_model(std::move(Entries), Day),
      m_save(std::move(Save))
{
    // The grids are set up before ShowList and ShowEntry because ShowEntry writes into their
    // cells.
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    SetupGrids();
    connect(m_ui->newButton, &QPushButton::clicked, this, &MeasurementsWindow::NewMeasurements);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &MeasurementsWindow::DeleteMeasurements);
    connect(m_ui->pastList, &QListWidget::currentRowChanged, this, &MeasurementsWindow::OnListRow);
    connect(m_ui->dateField, &TMyDate::UserOnDateChange, this, &MeasurementsWindow::OnDateChanged);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &MeasurementsWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &MeasurementsWindow::reject);
    PutButtonsLast(m_ui->buttons);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    ShowList();
    ShowEntry();
}

MeasurementsWindow::~MeasurementsWindow() = default;

bool MeasurementsWindow::Imperial() const
{
    return Configurator().MetricSystem() == msUS_Imperial;
}

void MeasurementsWindow::SetupGrids()
{
    // The unit in the headers follows the configured measuring system as it is when the window
    // opens.
    const QString unit = Imperial() ? QStringLiteral("inch") : QStringLiteral("cm");
    QTableWidget *uni = m_ui->uniGrid;
    uni->setRowCount(5);
    uni->setColumnCount(2);
    uni->setVerticalHeaderLabels({QStringLiteral("Neck"), QStringLiteral("Chest"), QStringLiteral("Shoulders"),
                                  QStringLiteral("Waist"), QStringLiteral("Hips")});
    uni->setHorizontalHeaderLabels({QStringLiteral("Measurement (%1)").arg(unit), QStringLiteral("(+/-)")});
    QTableWidget *bi = m_ui->biGrid;
    bi->setRowCount(4);
    bi->setColumnCount(4);
    bi->setVerticalHeaderLabels(
        {QStringLiteral("Biceps"), QStringLiteral("Forearms"), QStringLiteral("Thighs"), QStringLiteral("Calves")});
    bi->setHorizontalHeaderLabels({QStringLiteral("Left (%1)").arg(unit), QStringLiteral("L (+/-)"),
                                   QStringLiteral("Right (%1)").arg(unit), QStringLiteral("R (+/-)")});
    for (QTableWidget *grid : {uni, bi}) {
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
        // The corner button selects the whole table; it is named with it.
        for (QAbstractButton *corner : grid->findChildren<QAbstractButton *>())
            corner->setAccessibleName(grid->accessibleName() + QStringLiteral(": select all"));
        // Maps the typed cell back to its field by checking all 13 fields through GridOf, so the
        // change column updates while typing. A change cell matches no field.
        grid->setItemDelegate(new TypingDelegate(grid, [this, grid](const QModelIndex &index, const QString &text) {
            for (int f = 0; f < 13; ++f) {
                int row = 0, column = 0;
                if (GridOf(f, row, column) == grid && row == index.row() && column == index.column())
                    ShowChange(f, text);
            }
        }));
        // Tall enough for every row without scrolling.
        int height = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth();
        for (int r = 0; r < grid->rowCount(); ++r)
            height += grid->verticalHeader()->sectionSizeHint(r);
        grid->setFixedHeight(height);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Catches committed edits and any other change of item text; it is ignored during refills,
        // where ShowEntry computes the changes itself.
        connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem *item) {
            if (m_filling)
                return;
            for (int f = 0; f < 13; ++f) {
                int row = 0, column = 0;
                if (GridOf(f, row, column) == grid && row == item->row() && column == item->column())
                    ShowChange(f, item->text());
            }
        });
    }
}

// Fields 0 to 4 are the rows of uniGrid in column 0; the rest come in left/right pairs on biGrid.
// For example, field 12 gives (12 - 5) / 2 = 3 and 7 % 2 = 1, so it is row 3, column 2. The change
// cell is always at column + 1.
QTableWidget *MeasurementsWindow::GridOf(int Field, int &Row, int &Column) const
{
    if (Field < 5) {
        Row = Field;
        Column = 0;
        return m_ui->uniGrid;
    }
    Row = (Field - 5) / 2;
    Column = (Field - 5) % 2 == 0 ? 0 : 2;
    return m_ui->biGrid;
}

void MeasurementsWindow::ShowList()
{
    // The flag keeps the clear and the setCurrentRow below from reaching OnListRow as a user's
    // choice.
    m_filling = true;
    m_ui->pastList->clear();
    for (const TMeasureStat &m : m_model.Entries())
        m_ui->pastList->addItem(FormatDateShort(m.MDate));
    m_ui->pastList->setCurrentRow(m_model.Current());
    m_filling = false;
}

void MeasurementsWindow::ShowEntry()
{
    m_filling = true;
    const TMeasureStat *entry = m_model.CurrentEntry();
    const bool any = entry != nullptr;
    // Without a current entry every editing control is disabled, the list included, and each value
    // cell shows MeasureText's text for -1.
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->uniGrid, m_ui->biGrid, m_ui->dateField, m_ui->pastList,
                                                       m_ui->deleteButton})
        w->setEnabled(any);
    if (!any)
        m_ui->dateField->clear();
    else
        m_ui->dateField->SetDate(entry->MDate);
    for (int f = 0; f < 13; ++f) {
        int row = 0, column = 0;
        QTableWidget *grid = GridOf(f, row, column);
        // Each MeasureFields entry holds a pointer to the TMeasureStat member with that field's
        // value, in field order.
        const double value = any ? entry->*MeasureFields()[size_t(f)].Field : -1;
        // Fresh items replace the old ones on each call, and the change cell next to each value is
        // made read-only.
        grid->setItem(row, column, Cell(MeasureText(value, Imperial()), true));
        grid->setItem(row, column + 1, Cell(QString(), false));
        // The change is computed from the shown text, the same form ShowChange gets from typing.
        ShowChange(f, any ? MeasureText(value, Imperial()) : QString());
    }
    m_filling = false;
}

void MeasurementsWindow::ShowChange(int Field, const QString &Typed)
{
    int row = 0, column = 0;
    QTableWidget *grid = GridOf(Field, row, column);
    // With no earlier entry the change cells are left empty.
    const TMeasureStat *previous = m_model.PreviousEntry();
    const QString text =
        previous ? TypedChangeText(Typed, previous->*MeasureFields()[size_t(Field)].Field, Imperial()) : QString();
    // The flag is saved and restored rather than cleared, since ShowChange runs both inside
    // refills and from typing; it silences the itemChanged handler for this write.
    const bool was = m_filling;
    m_filling = true;
    if (QTableWidgetItem *item = grid->item(row, column + 1))
        item->setText(text);
    m_filling = was;
}

bool MeasurementsWindow::CheckGrids()
{
    // With no entry there is nothing to store, so the caller may go on.
    if (m_model.Current() < 0)
        return true;
    std::array<QString, 13> texts;
    for (int f = 0; f < 13; ++f) {
        int row = 0, column = 0;
        QTableWidget *grid = GridOf(f, row, column);
        grid->setCurrentCell(-1, -1); // commits an open editor
        const QTableWidgetItem *item = grid->item(row, column);
        texts[size_t(f)] = item ? item->text() : QString();
    }
    // StoreTyped gets all 13 texts at once and returns the number of a field it refuses, or a
    // negative number when all were taken.
    const int field = m_model.StoreTyped(texts, Imperial());
    if (field < 0)
        return true;
    Prompts().Warning(this, QStringLiteral("Please, enter a valid %1 measurement!")
                                .arg(QString::fromUtf16(MeasureFields()[size_t(field)].Name)));
    int row = 0, column = 0;
    QTableWidget *grid = GridOf(field, row, column);
    grid->setFocus();
    // The refused value's cell becomes current, so the user lands on the value to correct.
    grid->setCurrentCell(row, column);
    return false;
}

void MeasurementsWindow::SelectEntry(int Index)
{
    if (Index == m_model.Current())
        return;
    // The list has already moved to the clicked row; after a refusal ShowList moves it back to the
    // model's current entry.
    if (!CheckGrids()) {
        ShowList(); // the selection stays
        return;
    }
    m_model.Select(Index);
    ShowList();
    ShowEntry();
}

void MeasurementsWindow::OnListRow(int Row)
{
    // Refills and an emptied list (row -1) are not user choices.
    if (!m_filling && Row >= 0)
        SelectEntry(Row);
}

void MeasurementsWindow::NewMeasurements()
{
    // The leaving entry's values are stored first; an invalid one blocks the new entry.
    if (!CheckGrids())
        return;
    // The new entry is dated today. Focus then goes to the date field with its text selected, so
    // another day can be typed at once.
    m_model.AddNew(Today());
    ShowList();
    ShowEntry();
    m_ui->dateField->setFocus();
    m_ui->dateField->selectAll();
}

void MeasurementsWindow::DeleteMeasurements()
{
    // No grid check here: the values typed for the deleted entry go with it.
    m_model.DeleteCurrent();
    ShowList();
    ShowEntry();
}

void MeasurementsWindow::OnDateChanged()
{
    if (m_model.Current() < 0)
        return;
    const double day = m_ui->dateField->Date();
    // Current() was checked as non-negative above, so this index is valid.
    const double was = m_model.Entries()[m_model.Current()].MDate;
    if (SameDay(day, was))
        return;
    // SetCurrentDate refuses a day that another entry already has; the field is then set back to
    // the old date.
    if (!m_model.SetCurrentDate(day)) {
        Prompts().Warning(this,
                          QStringLiteral("You have already taken measurements on %1!\nPlease select another date!")
                              .arg(m_ui->dateField->text()));
        m_ui->dateField->SetDate(was);
        return;
    }
    // The list is redrawn because the entry's date text changed.
    ShowList();
    // The entry before may have changed: the changes follow.
    for (int f = 0; f < 13; ++f) {
        int row = 0, column = 0;
        QTableWidget *grid = GridOf(f, row, column);
        ShowChange(f, grid->item(row, column) ? grid->item(row, column)->text() : QString());
    }
}

void MeasurementsWindow::accept()
{
    // Open editors in the dialog are committed first so that CheckGrids reads the final text.
    CommitTypedCells(this);
    if (!CheckGrids())
        return;
    // Save gets the model's whole list, and only once every value has been accepted.
    m_save(m_model.Entries());
    QDialog::accept();
}

} // namespace korvane::ui
