/*
 * Edits a TRoundWeightsModel through a dialog: the constructor fills the combos and radios from
 * the model's defaults, and accept copies the choices back into the model and calls Apply on the
 * workout. When Apply returns a message, the dialog warns, focuses the field it names and stays
 * open. RoundWeights runs the dialog modally and returns true only when the rounding was applied.
 */
#include "RoundWeightsWindow.h"
#include "ui_RoundWeightsWindow.h"

#include "GridDialogs.h"

#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 102;
}

RoundWeightsWindow::RoundWeightsWindow(TWorkout &W, int SelectedLine, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::RoundWeightsWindow>()),
      m_workout(W),
      m_selectedLine(SelectedLine)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->minWeight->addItems(TRoundWeightsModel::MinWeightChoices());
    m_ui->increment->addItems(TRoundWeightsModel::IncrementChoices());
    m_ui->minWeight->setCurrentText(m_model.MinWeightText);
    m_ui->increment->setCurrentText(m_model.IncrementText);
    (m_model.Unit == tdtKG ? m_ui->kilograms : m_ui->pounds)->setChecked(true);
    m_ui->allRows->setChecked(true);
    // Enabled only when SelectedLine indexes an existing line; otherwise "all rows", already
    // checked, is the only choice.
    m_ui->selectedRow->setEnabled(SelectedLine >= 0 && SelectedLine < W.LineCount());

    m_round = m_ui->buttons->addButton(QStringLiteral("Round"), QDialogButtonBox::AcceptRole);
    m_round->setDefault(true);
    // Goes to the overridden accept, so the model validates before the dialog closes.
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &RoundWeightsWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
}

RoundWeightsWindow::~RoundWeightsWindow() = default;

void RoundWeightsWindow::accept()
{
    m_model.MinWeightText = m_ui->minWeight->currentText();
    m_model.IncrementText = m_ui->increment->currentText();
    m_model.Unit = m_ui->kilograms->isChecked() ? tdtKG : tdtLBS;
    m_model.AllRows = m_ui->allRows->isChecked();
    TRoundWeightsModel::TField focus = TRoundWeightsModel::rfNone;
    const QString message = m_model.Apply(m_workout, m_selectedLine, focus);
    if (!message.isEmpty()) {
        Prompts().Warning(this, message);
        (focus == TRoundWeightsModel::rfIncrement ? m_ui->increment : m_ui->minWeight)->setFocus();
        return;
    }
    QDialog::accept();
}

bool RoundWeights(QWidget *parent, TWorkout &W, int SelectedLine)
{
    RoundWeightsWindow window(W, SelectedLine, parent);
    // The window is on the stack, so the workout has been changed in place before this returns.
    return window.exec() == QDialog::Accepted;
}

} // namespace korvane::ui
