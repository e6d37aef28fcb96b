/*
 * Lets the user pick one exercise from a DrillListPanel showing the dialog's own TDrillListModel.
 * Ok is enabled only while SelectedDID is not -1. Choose runs the dialog modally and returns the
 * picked ID, or -1 when cancelled.
 */
#include "SelectDrillWindow.h"
#include "ui_SelectDrillWindow.h"

#include "DrillListPanel.h"
#include "ui/app/HelpWindow.h"

#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 104;
}

SelectDrillWindow::SelectDrillWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::SelectDrillWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->list->SetPickButtonsVisible(false);
    m_ui->list->SetModel(&m_model);
    // Run on every selection change and once at the end of construction, so Ok starts disabled
    // when nothing is selected.
    const auto update = [this] { okButton()->setEnabled(SelectedDID() != -1); };
    connect(m_ui->list, &DrillListPanel::selectionChanged, this, update);
    // Activating an item accepts directly, without the -1 check that Ok makes.
    connect(m_ui->list, &DrillListPanel::activated, this, &QDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, [this] {
        // Checked again because Enter reaches this through the default button even while it is
        // disabled-looking to the user.
        if (SelectedDID() != -1)
            accept();
    });
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    okButton()->setDefault(true);
    update();
}

SelectDrillWindow::~SelectDrillWindow() = default;

int32_t SelectDrillWindow::Choose(QWidget *parent)
{
    SelectDrillWindow window(parent);
    // SelectedDID is read after exec returns, while the window and its list still exist.
    return window.exec() == QDialog::Accepted ? window.SelectedDID() : -1;
}

DrillListPanel *SelectDrillWindow::list() const
{
    return m_ui->list;
}

QPushButton *SelectDrillWindow::okButton() const
{
    return m_ui->buttons->button(QDialogButtonBox::Ok);
}

int32_t SelectDrillWindow::SelectedDID() const
{
    const TDrill *drill = m_ui->list->SelectedDrill();
    return drill ? drill->DID : -1;
}

} // namespace korvane::ui
