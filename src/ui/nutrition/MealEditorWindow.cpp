/*
 * Edits the meal list in a table. Name cells are plain items whose edits reach the model through
 * itemChanged, and time cells are QTimeEdit widgets whose changes reach it through SetTime.
 * m_filling blocks both paths while FillTable rebuilds the rows, so the rebuild writes nothing
 * back. Cancel compares the inputs against the m_opened snapshot to decide whether to ask about
 * saving. OK requires a name on every meal before Apply writes them.
 */
#include "MealEditorWindow.h"

#include "ui_MealEditorWindow.h"

#include "NewMealDialog.h"
#include "core/app/Clock.h"
#include "core/app/ErrorText.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/CellEditing.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/TypedWork.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTimeEdit>

#include <algorithm>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 34;
enum { NameColumn, TimeColumn };

} // namespace

MealEditorWindow::MealEditorWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::MealEditorWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    QHeaderView *header = m_ui->mealTable->horizontalHeader();
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(TimeColumn, QHeaderView::Fixed);
    {
        // Wide enough for a time field of the user's clock and its arrows.
        QTimeEdit probe;
        UseUserClock(&probe);
        // 22:55 has two digits in every field, so its hint is as wide as any time. The 16 extra
        // pixels leave room for the arrows, and the header's own hint wins if it is wider.
        probe.setTime(QTime(22, 55));
        header->resizeSection(TimeColumn, std::max(probe.sizeHint().width() + 16, header->sectionSizeHint(TimeColumn)));
    }
    m_ui->mealTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);

    connect(m_ui->mealTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // setItem in FillTable also fires itemChanged, hence the m_filling guard. Time cells are
        // widgets, so only the name column arrives here.
        if (!m_filling && item->column() == NameColumn)
            m_model.SetName(item->row(), item->text());
    });
    connect(m_ui->newMealButton, &QPushButton::clicked, this, &MealEditorWindow::NewMeal);
    connect(m_ui->deleteMealButton, &QPushButton::clicked, this, &MealEditorWindow::DeleteMeal);
    connect(m_ui->sortButton, &QPushButton::clicked, this, [this] {
        m_model.SortByTime();
        // The time widgets capture their row index, so any reordering needs a full rebuild, or
        // edits would go to the wrong meal.
        FillTable(0);
    });
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &MealEditorWindow::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    FillTable(0);
    m_ui->mealTable->setFocus();
    // Taken after the first fill, so it holds the meals as they were on opening.
    m_opened = InputTexts(this);
}

void MealEditorWindow::reject()
{
    CommitTypedCells(this);
    switch (AskAboutTypedWork(this, m_opened, QStringLiteral("The meals dictionary"))) {
    case TSaveAnswer::Cancel: return;
    // accept can still refuse (a missing name or a failed save), and then the window stays open.
    case TSaveAnswer::Save: accept(); return;
    case TSaveAnswer::Discard: QDialog::reject(); return;
    }
}

MealEditorWindow::~MealEditorWindow() = default;

void MealEditorWindow::FillTable(int Select)
{
    m_filling = true;
    QTableWidget *table = m_ui->mealTable;
    // Clearing to zero first drops every old item and cell widget, so no widget keeps a stale row
    // capture.
    table->setRowCount(0);
    table->setRowCount(m_model.Count());
    for (int row = 0; row < m_model.Count(); ++row) {
        table->setItem(row, NameColumn, new QTableWidgetItem(m_model.Meals()[size_t(row)].Name));
        auto *time = new QTimeEdit(table);
        UseUserClock(time);
        time->setFrame(false);
        time->setAccessibleName(QStringLiteral("Meal time"));
        time->setTime(DayNumberToTime(m_model.Meals()[size_t(row)].TOD));
        connect(time, &QTimeEdit::timeChanged, this, [this, row](QTime value) {
            if (!m_filling)
                m_model.SetTime(row, DateToDayNumber(DayNumberEpoch(), value));
        });
        table->setCellWidget(row, TimeColumn, time);
    }
    if (m_model.Count() > 0)
        table->setCurrentCell(std::clamp(Select, 0, m_model.Count() - 1), NameColumn);
    m_filling = false;
}

int MealEditorWindow::SelectedRow() const
{
    return m_ui->mealTable->currentRow();
}

void MealEditorWindow::NewMeal()
{
    // The new meal starts at the current time; its name cell is then opened for typing.
    const int row = m_model.NewMeal(NowDayNumber());
    FillTable(row);
    m_ui->mealTable->setFocus();
    m_ui->mealTable->editItem(m_ui->mealTable->item(row, NameColumn));
}

void MealEditorWindow::DeleteMeal()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // CheckDelete takes no row, so its warning blocks deleting any meal.
    if (const std::optional<QString> warning = m_model.CheckDelete()) {
        Prompts().Warning(this, *warning);
        return;
    }
    if (!Prompts().Confirm(this, m_model.DeleteQuestion(row)))
        return;
    m_model.Delete(row);
    // Refilling with the same index selects the next meal, or the new last one.
    FillTable(row);
}

void MealEditorWindow::accept()
{
    CommitTypedCells(this);
    // A name still being typed counts.
    if (QWidget *editor = m_ui->mealTable->focusWidget(); editor && editor != m_ui->mealTable)
        m_ui->mealTable->setFocus();
    if (const std::optional<int> row = m_model.RowWithoutName()) {
        Prompts().Warning(this, TMealEditorModel::NameRequiredText());
        m_ui->mealTable->setCurrentCell(*row, NameColumn);
        m_ui->mealTable->setFocus();
        return;
    }
    try {
        m_model.Apply();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The meals could not be saved."), error));
        // On a failed Apply the dialog stays open with the edits intact.
        return;
    }
    QDialog::accept();
}

} // namespace korvane::ui
