/*
 * Edits the list of training and nutrition phases: a table of all phases, with the fields of the
 * selected one beside it. Each field writes straight into the model's current phase, and UpdateRow
 * repaints just that table row. ShowGrid rebuilds the whole table and then calls ShowPhase to
 * refill the fields after a sort, an addition or a deletion. m_filling is set while the window
 * writes its own widgets, so the change signals this raises do not write back into the model.
 */
#include "PhasesWindow.h"

#include "ui/controls/TabOrder.h"

#include "PhaseSelector.h"
#include "ui_PhasesWindow.h"

#include "core/app/Clock.h"
#include "core/app/DateTimeText.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 78;
} // namespace

PhasesWindow::PhasesWindow(QList<TPhaseStat> Phases, TSave Save, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PhasesWindow>()),
      m_model(std::move(Phases)),
      m_save(std::move(Save))
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // The colour box keeps each colour's value as item data, which the colour handler reads and
    // ShowPhase searches with findData.
    m_ui->nameBox->addItems(PhaseNameSuggestions());
    for (const TNamedColor &c : PhaseColors())
        m_ui->colorBox->addItem(PhaseSwatch(c.Value), c.Name, c.Value);

    connect(m_ui->newButton, &QPushButton::clicked, this, &PhasesWindow::NewPhase);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &PhasesWindow::DeletePhase);
    connect(m_ui->sortUpButton, &QPushButton::clicked, this, [this] {
        m_model.SortNewestFirst(true);
        ShowGrid();
    });
    connect(m_ui->sortDownButton, &QPushButton::clicked, this, [this] {
        m_model.SortNewestFirst(false);
        ShowGrid();
    });
    connect(m_ui->phaseGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Row -1 arrives when the table is emptied or rebuilt and is ignored.
        if (m_filling || row < 0)
            return;
        m_model.Select(row);
        ShowPhase();
    });
    connect(m_ui->nameBox, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (TPhaseStat *p = m_model.CurrentPhase(); p && !m_filling) {
            p->PhaseName = text;
            UpdateRow();
        }
    });
    connect(m_ui->colorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 occurs when ShowPhase finds no item for the phase's colour; it is not stored.
        if (TPhaseStat *p = m_model.CurrentPhase(); p && !m_filling && index >= 0) {
            p->PhaseColor = m_ui->colorBox->itemData(index).toInt();
            UpdateRow();
        }
    });
    connect(m_ui->notesField, &QPlainTextEdit::textChanged, this, [this] {
        if (TPhaseStat *p = m_model.CurrentPhase(); p && !m_filling)
            p->PhaseNotes = m_ui->notesField->toPlainText();
    });
    // Both date fields share one handler, told which end of the phase it edits.
    connect(m_ui->startField, &TMyDate::UserOnDateChange, this, [this] { OnDateChanged(true); });
    connect(m_ui->endField, &TMyDate::UserOnDateChange, this, [this] { OnDateChanged(false); });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &PhasesWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &PhasesWindow::reject);
    PutButtonsLast(m_ui->buttons);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    ShowGrid();
}

PhasesWindow::~PhasesWindow() = default;

void PhasesWindow::ShowGrid()
{
    // The flag stops the row changes during the rebuild from selecting phases in the model.
    m_filling = true;
    ShowPhaseRows(m_ui->phaseGrid, m_model.Phases(), true);
    m_ui->phaseGrid->setCurrentCell(m_model.Current(), 0);
    m_filling = false;
    ShowPhase();
}

void PhasesWindow::ShowPhase()
{
    m_filling = true;
    const TPhaseStat *p = m_model.CurrentPhase();
    const bool any = p != nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->nameBox, m_ui->colorBox, m_ui->startField, m_ui->endField,
                                                       m_ui->notesField, m_ui->deleteButton, m_ui->sortUpButton,
                                                       m_ui->sortDownButton})
        w->setEnabled(any);
    m_ui->nameBox->setEditText(any ? p->PhaseName : QString());
    // With no phase the box looks for the "none" colour.
    const int color = m_ui->colorBox->findData(any ? p->PhaseColor : PhaseColorNone);
    m_ui->colorBox->setCurrentIndex(color);
    // A colour missing from the box leaves no item selected, so its name is written as the box
    // text instead.
    if (color < 0 && any)
        m_ui->colorBox->setEditText(PhaseColorName(p->PhaseColor));
    // Without a phase the date fields show today.
    m_ui->startField->SetDate(any ? p->StartDate : Today());
    m_ui->endField->SetDate(any ? p->EndDate : Today());
    m_ui->notesField->setPlainText(any ? p->PhaseNotes : QString());
    m_filling = false;
}

void PhasesWindow::UpdateRow()
{
    const int row = m_model.Current();
    const TPhaseStat *p = m_model.CurrentPhase();
    // Only the current row is repainted; the bound check covers a selection beyond the table.
    // Column 3 exists because ShowGrid always fills the grid with colours.
    if (!p || row >= m_ui->phaseGrid->rowCount())
        return;
    m_ui->phaseGrid->item(row, 0)->setText(p->PhaseName);
    m_ui->phaseGrid->item(row, 1)->setText(FormatDateShort(p->StartDate));
    m_ui->phaseGrid->item(row, 2)->setText(FormatDateShort(p->EndDate));
    m_ui->phaseGrid->item(row, 3)->setIcon(PhaseSwatch(p->PhaseColor));
    m_ui->phaseGrid->item(row, 3)->setToolTip(PhaseColorName(p->PhaseColor));
}

void PhasesWindow::OnDateChanged(bool Start)
{
    const TPhaseStat *p = m_model.CurrentPhase();
    if (!p || m_filling)
        return;
    TMyDate *field = Start ? m_ui->startField : m_ui->endField;
    // The model takes or refuses the date; the warnings show the start must come before the end.
    const bool taken = Start ? m_model.SetStart(field->Date()) : m_model.SetEnd(field->Date());
    if (!taken) {
        Prompts().Warning(this, Start
                                    ? QStringLiteral("Please, select a starting date that is before the ending date")
                                    : QStringLiteral("Please, select an ending date that is after the starting date"));
        // On refusal the field gets back the phase's date as the model holds it.
        field->SetDate(Start ? p->StartDate : p->EndDate);
        return;
    }
    UpdateRow();
}

void PhasesWindow::NewPhase()
{
    // The new phase is dated today. The grid is rebuilt, and the name text is selected so it can
    // be typed over.
    m_model.AddNew(Today());
    ShowGrid();
    m_ui->nameBox->setFocus();
    m_ui->nameBox->lineEdit()->selectAll();
}

void PhasesWindow::DeletePhase()
{
    const TPhaseStat *p = m_model.CurrentPhase();
    if (!p)
        return;
    // The question names the phase; a "no" leaves everything as it was.
    if (!Prompts().Confirm(this, QStringLiteral("Do you really want to delete phase: %1 ?").arg(p->PhaseName)))
        return;
    m_model.DeleteCurrent();
    ShowGrid();
}

void PhasesWindow::accept()
{
    // The list is saved without a further check; each date was checked as it was typed.
    m_save(m_model.Phases());
    QDialog::accept();
}

} // namespace korvane::ui
