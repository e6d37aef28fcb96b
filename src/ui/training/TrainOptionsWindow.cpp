/*
 * Shows the training options in a modal form and writes them back. The constructor copies
 * TTrainOptionsModel's values into the controls, and accept copies them back and saves. When the
 * save fails, the form stays open.
 */
#include "TrainOptionsWindow.h"
#include "ui_TrainOptionsWindow.h"

#include "GridDialogs.h"

#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 101;
}

TrainOptionsWindow::TrainOptionsWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TrainOptionsWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    (m_model.UseShortNames ? m_ui->shortNames : m_ui->fullNames)->setChecked(true);
    // Each control starts from the model's current value, so opening and confirming without
    // changes writes the same options back.
    m_ui->printDrills->setChecked(m_model.PrintDrills);
    m_ui->restSeconds->setValue(m_model.RestSeconds);
    m_ui->keepRest->setChecked(m_model.KeepRestTaken);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &TrainOptionsWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

TrainOptionsWindow::~TrainOptionsWindow() = default;

void TrainOptionsWindow::accept()
{
    // Values go into the model before the save, so a failed save leaves them in the model
    // unwritten and the dialog still open.
    m_model.UseShortNames = m_ui->shortNames->isChecked();
    m_model.PrintDrills = m_ui->printDrills->isChecked();
    m_model.RestSeconds = m_ui->restSeconds->value();
    m_model.KeepRestTaken = m_ui->keepRest->isChecked();
    try {
        m_model.Save();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The training options could not be saved."), error));
        return;
    }
    QDialog::accept();
}

bool EditTrainingOptions(QWidget *parent)
{
    TrainOptionsWindow window(parent);
    // True only when OK led to a successful save.
    return window.exec() == QDialog::Accepted;
}

} // namespace korvane::ui
