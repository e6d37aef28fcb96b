/*
 * Runs the personal-record list and its editor. PREditor works on a copy of the record held in
 * TPREditModel. Load pushes the model into the widgets, ShowFields shows only the fields the
 * exercise's kind uses, and Collect reads the widgets back. accept lets the model check the result
 * before storing it in m_record. PRHistoryWindow shows the rows of TPRHistoryModel and opens the
 * editor through m_runEditor, which can be replaced. It hands each change to the model, refills
 * the tree, and asks the model to close when the window closes.
 */
#include "PRWindows.h"
#include "ui_PREditor.h"
#include "ui_PRHistoryWindow.h"

#include "SelectDrillWindow.h"
#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/MyDate.h"
#include "ui/controls/Prompter.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPushButton>
#include <QTime>

namespace korvane::ui {

namespace {
constexpr int HistoryHelpTopic = 85;
constexpr int EditorHelpTopic = 86;

// The default editor runner: none when the editor is cancelled or closed without an exercise,
// otherwise the checked record.
std::optional<TDrillPR> RunEditor(const TDrillPR &record, QWidget *parent)
{
    PREditor editor(record, parent);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.Record();
}
} // namespace

// ---------------------------------------------------------------------------
// The record editor

PREditor::PREditor(const TDrillPR &record, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PREditor>()),
      m_model(record),
      m_chooser(&SelectDrillWindow::Choose)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, EditorHelpTopic);
    m_ui->side->addItems({QStringLiteral("Left"), QStringLiteral("Right")});
    m_ui->weightUnit->addItems(PRWeightUnits());
    m_ui->distUnit->addItems(PRDistUnits());
    // Names each button inside the date control for assistive tools.
    for (QAbstractButton *button : m_ui->date->findChildren<QAbstractButton *>())
        button->setAccessibleName(QStringLiteral("Show calendar"));
    Load();

    connect(m_ui->selectButton, &QPushButton::clicked, this, &PREditor::ChooseExercise);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &PREditor::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(EditorHelpTopic); });
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // The dialog would give the focus to OK (its first field is a button):
    // a new record starts at Step 1, a record being edited at its date.
    if (m_model.HasDrill())
        m_ui->date->setFocus(Qt::TabFocusReason);
    else
        m_ui->selectButton->setFocus(Qt::TabFocusReason);
}

PREditor::~PREditor() = default;

QPushButton *PREditor::selectButton() const
{
    return m_ui->selectButton;
}
TMyDate *PREditor::date() const
{
    return m_ui->date;
}
QComboBox *PREditor::side() const
{
    return m_ui->side;
}
QLineEdit *PREditor::weight() const
{
    return m_ui->weight;
}
QComboBox *PREditor::weightUnit() const
{
    return m_ui->weightUnit;
}
QLineEdit *PREditor::reps() const
{
    return m_ui->reps;
}
QTimeEdit *PREditor::time() const
{
    return m_ui->time;
}
QLineEdit *PREditor::distance() const
{
    return m_ui->distance;
}
QComboBox *PREditor::distUnit() const
{
    return m_ui->distUnit;
}
QLineEdit *PREditor::notes() const
{
    return m_ui->notes;
}

// Writes every field from the model, overwriting anything typed. The combo indexes are the enum
// values, so the lists from PRWeightUnits and PRDistUnits line up with the enums only in enum
// order.
void PREditor::Load()
{
    m_ui->date->SetDate(m_model.Date);
    m_ui->side->setCurrentIndex(m_model.Side);
    m_ui->weight->setText(m_model.Weight);
    m_ui->weightUnit->setCurrentIndex(int(m_model.WeightUnit));
    m_ui->reps->setText(m_model.Reps);
    // Seconds become a time from midnight, so 95 shows as 00:01:35.
    m_ui->time->setTime(QTime(0, 0).addSecs(m_model.Seconds));
    m_ui->distance->setText(m_model.Distance);
    m_ui->distUnit->setCurrentIndex(int(m_model.DistUnit));
    m_ui->notes->setText(m_model.Notes);
    ShowFields();
}

void PREditor::Collect()
{
    m_model.Date = m_ui->date->Date();
    m_model.Side = m_ui->side->currentIndex();
    m_model.Weight = m_ui->weight->text();
    m_model.WeightUnit = TWeightType(m_ui->weightUnit->currentIndex());
    m_model.Reps = m_ui->reps->text();
    const QTime t = m_ui->time->time();
    // Turns minutes and seconds back into seconds, so 00:01:35 gives 95 and matches what Load
    // showed.
    m_model.Seconds = t.minute() * 60 + t.second();
    m_model.Distance = m_ui->distance->text();
    m_model.DistUnit = TDistType(m_ui->distUnit->currentIndex());
    m_model.Notes = m_ui->notes->text();
}

void PREditor::ShowFields()
{
    const TDrill *drill = m_model.Drill();
    m_ui->drillName->setText(drill ? drill->Name : QStringLiteral("No exercise selected"));
    // The kind picks the fields. A weight exercise shows weight and reps, a reps one reps only, a
    // distance-time one time and distance, and a time or a distance one just that field.
    const TDM kind = m_model.Kind();
    const bool chosen = drill != nullptr;
    const bool weight = kind == tdmWeight;
    const bool reps = kind == tdmWeight || kind == tdmReps;
    const bool time = kind == tdmTime || kind == tdmDistanceTime;
    const bool distance = kind == tdmDistanceTime || kind == tdmDistance;
    // Without an exercise the date and the record fields stay hidden, leaving only the exercise
    // step.
    m_ui->dateLabel->setVisible(chosen);
    m_ui->date->setVisible(chosen);
    m_ui->recordBox->setVisible(chosen);
    m_ui->sideLabel->setVisible(m_model.Unilateral());
    m_ui->side->setVisible(m_model.Unilateral());
    for (QWidget *w : {static_cast<QWidget *>(m_ui->weightLabel), static_cast<QWidget *>(m_ui->weight),
                       static_cast<QWidget *>(m_ui->weightUnit)})
        w->setVisible(weight);
    m_ui->repsLabel->setVisible(reps);
    m_ui->reps->setVisible(reps);
    m_ui->timeLabel->setVisible(time);
    m_ui->time->setVisible(time);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->distanceLabel), static_cast<QWidget *>(m_ui->distance),
                       static_cast<QWidget *>(m_ui->distUnit)})
        w->setVisible(distance);
}

void PREditor::ChooseExercise()
{
    const int32_t did = m_chooser(this);
    // -1 means the chooser gave no pick, and the editor then stays as it is.
    if (did == -1)
        return;
    // Collect runs first so that values already typed survive the Load after the exercise changes.
    Collect();
    m_model.SetDrill(did);
    Load();
    // Step 2 follows.
    m_ui->date->setFocus(Qt::TabFocusReason);
}

void PREditor::accept()
{
    // OK without an exercise closes as Cancel, so Record stays empty.
    if (!m_model.HasDrill()) {
        reject();
        return;
    }
    Collect();
    TDrillPR result;
    const TPRCheck check = m_model.Check(result);
    // A failed check warns with the model's message and moves the focus to the field it points at.
    // The dialog stays open and m_record is left unchanged.
    if (!check.Ok()) {
        Prompts().Warning(this, check.Message);
        switch (check.Focus) {
        case pfWeight: m_ui->weight->setFocus(); break;
        case pfReps: m_ui->reps->setFocus(); break;
        case pfTime: m_ui->time->setFocus(); break;
        case pfDistance: m_ui->distance->setFocus(); break;
        default: break;
        }
        return;
    }
    // Set before closing, so Record() holds the value once exec returns.
    m_record = result;
    QDialog::accept();
}

// ---------------------------------------------------------------------------
// The record list

PRHistoryWindow::PRHistoryWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PRHistoryWindow>()),
      m_runEditor(RunEditor)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HistoryHelpTopic);
    m_ui->records->setHeaderLabels({QStringLiteral("Exercise (Limb)"), QStringLiteral("Record Date"),
                                    QStringLiteral("Record"), QStringLiteral("Notes")});
    // With single selection, SelectedRow gives the selected row or -1 when nothing is selected.
    m_ui->records->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->records->setColumnWidth(0, 230);
    m_ui->records->setColumnWidth(1, 110);
    m_ui->records->setColumnWidth(2, 160);
    m_ui->records->setMinimumSize(680, 300);
    Fill();

    // Every change of the text refilters the model and rebuilds the tree, which also clears the
    // selection.
    connect(m_ui->filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model.SetFilter(text);
        Fill();
    });
    connect(m_ui->records, &QTreeWidget::itemSelectionChanged, this, &PRHistoryWindow::UpdateButtons);
    connect(m_ui->records, &QTreeWidget::itemActivated, this, &PRHistoryWindow::EditRecord);
    connect(m_ui->newButton, &QPushButton::clicked, this, &PRHistoryWindow::NewRecord);
    connect(m_ui->editButton, &QPushButton::clicked, this, &PRHistoryWindow::EditRecord);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &PRHistoryWindow::DeleteRecord);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HistoryHelpTopic); });
}

PRHistoryWindow::~PRHistoryWindow() = default;

QLineEdit *PRHistoryWindow::filter() const
{
    return m_ui->filter;
}
QTreeWidget *PRHistoryWindow::records() const
{
    return m_ui->records;
}
QPushButton *PRHistoryWindow::newButton() const
{
    return m_ui->newButton;
}
QPushButton *PRHistoryWindow::editButton() const
{
    return m_ui->editButton;
}
QPushButton *PRHistoryWindow::deleteButton() const
{
    return m_ui->deleteButton;
}

int PRHistoryWindow::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_ui->records->selectedItems();
    // Gives -1 unless exactly one row is selected; the index matches m_model.Rows() because Fill
    // adds the rows in that order.
    return selected.size() == 1 ? m_ui->records->indexOfTopLevelItem(selected.front()) : -1;
}

void PRHistoryWindow::Fill()
{
    // Blocks the tree's signals while it is cleared and refilled, and calls UpdateButtons at the
    // end instead. With no row selected after the refill, Edit and Delete are disabled.
    const QSignalBlocker block(m_ui->records);
    m_ui->records->clear();
    QList<QTreeWidgetItem *> items;
    for (const TPRRow &row : m_model.Rows())
        items << new QTreeWidgetItem(QStringList{row.Exercise, row.Date, row.Text, row.Notes});
    m_ui->records->addTopLevelItems(items);
    // Copies the model's filter into the box when they differ, with the box's signals blocked so
    // textChanged does not call Fill again.
    if (m_ui->filter->text() != m_model.Filter()) {
        const QSignalBlocker blockFilter(m_ui->filter);
        m_ui->filter->setText(m_model.Filter());
    }
    UpdateButtons();
}

void PRHistoryWindow::UpdateButtons()
{
    const bool one = SelectedRow() >= 0;
    m_ui->editButton->setEnabled(one);
    m_ui->deleteButton->setEnabled(one);
}

void PRHistoryWindow::NewRecord()
{
    const std::optional<TDrillPR> record = m_runEditor(TDrillPR(), this);
    if (!record)
        return;
    // A failed save only warns; the tree is refilled either way, so it shows what the model now
    // holds.
    try {
        m_model.Add(*record);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The record could not be saved."), error));
    }
    Fill();
}

void PRHistoryWindow::EditRecord()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The row taken from the tree indexes the model's current rows, the ones Fill last displayed.
    const std::optional<TDrillPR> record = m_runEditor(m_model.Rows().at(size_t(row)).Record, this);
    if (!record)
        return;
    try {
        m_model.Replace(row, *record);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The record could not be saved."), error));
    }
    Fill();
}

void PRHistoryWindow::DeleteRecord()
{
    const int row = SelectedRow();
    // Nothing happens when no row is selected or when the user does not confirm.
    if (row < 0 || !Prompts().Confirm(this, m_model.DeleteQuestion(row)))
        return;
    try {
        m_model.Delete(row);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The record could not be deleted."), error));
    }
    Fill();
}

void PRHistoryWindow::done(int result)
{
    // done runs for accept, reject and closing the window alike, so the model's Close runs on each
    // closing. A failure only warns, and the dialog still closes.
    try {
        TPRHistoryModel::Close();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The records could not be written."), error));
    }
    QDialog::done(result);
}

} // namespace korvane::ui
