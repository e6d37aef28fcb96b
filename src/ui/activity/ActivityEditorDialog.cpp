/*
 * Shows the title and starting name, duration and MET that the TActivityEditor model gives, and
 * recomputes the burned and added energy labels whenever the duration or MET text changes. A
 * separate calculation area turns a typed energy and a number of minutes into a MET value, shown
 * in its result label along with any warning. OK runs the model's check, which names the field at
 * fault, and otherwise keeps the model's result for Edit to return. Escape or the close button
 * compares the fields with the texts captured at opening and asks whether to save, discard or
 * stay.
 */
#include "ActivityEditorDialog.h"

#include "ui_ActivityEditorDialog.h"

#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/TypedWork.h"

#include <QPushButton>
#include <QRegularExpressionValidator>

namespace korvane::ui {

namespace {

// One topic serves both the dialog's help key and the Help button of the button box.
constexpr int HelpTopic = 82;

} // namespace

ActivityEditorDialog::ActivityEditorDialog(const TSport *Editing, double RestingRate, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ActivityEditorDialog>()),
      m_model(Editing, RestingRate)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->titleLabel->setText(m_model.Title());
    m_ui->nameEdit->setText(m_model.InitialName());
    m_ui->durationEdit->setText(m_model.InitialDuration());
    m_ui->metEdit->setText(m_model.InitialMET());
    // Whole minutes only: no sign or decimal point can be typed, empty text passes, and at most
    // four digits fit, so 9999 is the largest duration.
    const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this);
    m_ui->durationEdit->setValidator(digits);
    // Calculation minutes allow one digit more than the logged duration, up to 99999.
    m_ui->calcMinutesEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this));
    for (QLabel *unit : {m_ui->burnedUnit, m_ui->addedUnit, m_ui->calcBurnedUnit})
        unit->setText(EnergyUnitWord());
    m_ui->nameEdit->selectAll();

    connect(m_ui->durationEdit, &QLineEdit::textChanged, this, &ActivityEditorDialog::UpdateFigures);
    connect(m_ui->metEdit, &QLineEdit::textChanged, this, &ActivityEditorDialog::UpdateFigures);
    connect(m_ui->calculateButton, &QPushButton::clicked, this, &ActivityEditorDialog::Calculate);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &ActivityEditorDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // Enter in the calculation fields calculates rather than closing the editor.
    connect(m_ui->calcBurnedEdit, &QLineEdit::returnPressed, this, &ActivityEditorDialog::Calculate);
    connect(m_ui->calcMinutesEdit, &QLineEdit::returnPressed, this, &ActivityEditorDialog::Calculate);
    // The starting texts were set before the textChanged connections existed, so the figures are
    // filled once by hand.
    UpdateFigures();
    // Taken last, after every field holds its starting text, so reject counts only what the user
    // typed since as work to save.
    m_opened = InputTexts(this);
}

void ActivityEditorDialog::reject()
{
    const QString name = m_ui->nameEdit->text().trimmed();
    // The question names the work by its typed name; a blank name falls back to the window title.
    switch (AskAboutTypedWork(this, m_opened, name.isEmpty() ? windowTitle() : name)) {
    case TSaveAnswer::Cancel: return;
    // Save goes through accept, so a failing check warns, focuses the field and leaves the editor
    // open instead of closing it.
    case TSaveAnswer::Save: accept(); return;
    // Cancel returns without closing; only Discard really rejects.
    case TSaveAnswer::Discard: QDialog::reject(); return;
    }
}

ActivityEditorDialog::~ActivityEditorDialog() = default;

std::optional<TSport> ActivityEditorDialog::Edit(const TSport *Editing, double RestingRate, QWidget *parent)
{
    ActivityEditorDialog dialog(Editing, RestingRate, parent);
    // Cancel, or a rejection after Discard, gives no activity; Result is read only after OK has
    // filled it.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

void ActivityEditorDialog::UpdateFigures()
{
    // With duration or MET text that does not read as a number, the model gives no figures and
    // both labels go blank.
    const std::optional<TActivityFigures> figures = m_model.Figures(m_ui->durationEdit->text(), m_ui->metEdit->text());
    m_ui->burnedValue->setText(figures ? figures->Burned : QString());
    m_ui->addedValue->setText(figures ? figures->Added : QString());
}

void ActivityEditorDialog::Calculate()
{
    // The MET calculation is static: it uses only the two calculation fields, not the activity
    // being edited.
    const TActivityEditor::TMETCalculation result =
        TActivityEditor::CalculateMET(m_ui->calcBurnedEdit->text(), m_ui->calcMinutesEdit->text());
    m_ui->resultValue->setText(result.Result);
    if (!result.Message.isEmpty())
        Prompts().Warning(this, result.Message);
}

void ActivityEditorDialog::accept()
{
    const QString name = m_ui->nameEdit->text();
    const QString duration = m_ui->durationEdit->text();
    const QString met = m_ui->metEdit->text();
    // A field other than the name or the duration falls to the MET field, which gets the focus
    // with its text selected for retyping.
    if (const auto problem = TActivityEditor::Check(name, duration, met)) {
        Prompts().Warning(this, problem->Message);
        QLineEdit *field = problem->Field == TActivityEditor::efName       ? m_ui->nameEdit
                           : problem->Field == TActivityEditor::efDuration ? m_ui->durationEdit
                                                                           : m_ui->metEdit;
        field->setFocus();
        field->selectAll();
        return;
    }
    // The result is built from the same three texts that just passed the check.
    m_result = m_model.Result(name, duration, met);
    QDialog::accept();
}

} // namespace korvane::ui
