/*
 * Runs the exercise dictionary as a modal dialog. The constructor opens the drill database only
 * when it is not already open and records that in m_openedFile, then sorts the exercises and wires
 * the list panel and the command buttons. New, Edit and Copy each hand a drill to m_runEditor,
 * which returns the saved exercise or nothing. A saved result goes into m_model, the list is
 * refreshed, and the exercise is selected again by its DID. Delete asks first, turns a failed
 * delete into a warning and refreshes either way.
 */
#include "DrillDictWindow.h"
#include "ui_DrillDictWindow.h"

#include "ClassValuesWindow.h"
#include "DrillEditor.h"
#include "DrillListPanel.h"
#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 83;

// Default editor run. Any result other than Accepted gives nullopt, so the calling command leaves
// the model and the list untouched.
std::optional<TDrill> RunEditor(const TDrill &drill, QWidget *parent)
{
    DrillEditor editor(drill, parent);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.Saved();
}
} // namespace

DrillDictWindow::DrillDictWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::DrillDictWindow>()),
      m_runEditor(RunEditor)
{
    // The destructor closes the database only when this flag is set. A database that was already
    // open when the window was created therefore stays open after it closes.
    if (!DrillDBOpen()) {
        OpenDrillDB();
        m_openedFile = true;
    }
    // SetModel below fills the list straight away through Refresh, so the exercises are sorted
    // before the form and the model are connected.
    SortDrills();
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->list->SetModel(&m_model);

    connect(m_ui->list, &DrillListPanel::selectionChanged, this, &DrillDictWindow::UpdateButtons);
    connect(m_ui->list, &DrillListPanel::activated, this, &DrillDictWindow::EditDrill);
    // Captions are refreshed whether or not a value came back. Only a chosen value is put into the
    // list's filter for classification cid, and that filter change refilters the list.
    connect(m_ui->list, &DrillListPanel::pickRequested, this, [this](int32_t cid) {
        const std::optional<QString> value = ClassValuesWindow::Pick(cid, this);
        m_ui->list->RefreshCaptions();
        if (value)
            m_ui->list->SetClassFilter(cid, *value);
    });
    connect(m_ui->newButton, &QPushButton::clicked, this, &DrillDictWindow::NewDrill);
    connect(m_ui->editButton, &QPushButton::clicked, this, &DrillDictWindow::EditDrill);
    connect(m_ui->copyButton, &QPushButton::clicked, this, &DrillDictWindow::CopyDrill);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &DrillDictWindow::DeleteDrill);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // SetModel left nothing selected, so Edit, Copy and Delete start disabled.
    UpdateButtons();
}

DrillDictWindow::~DrillDictWindow()
{
    if (m_openedFile)
        CloseDrillDB();
}

DrillListPanel *DrillDictWindow::list() const
{
    return m_ui->list;
}
QPushButton *DrillDictWindow::newButton() const
{
    return m_ui->newButton;
}
QPushButton *DrillDictWindow::editButton() const
{
    return m_ui->editButton;
}
QPushButton *DrillDictWindow::copyButton() const
{
    return m_ui->copyButton;
}
QPushButton *DrillDictWindow::deleteButton() const
{
    return m_ui->deleteButton;
}

void DrillDictWindow::UpdateButtons()
{
    const bool one = m_ui->list->SelectedDrill() != nullptr;
    m_ui->editButton->setEnabled(one);
    m_ui->copyButton->setEnabled(one);
    m_ui->deleteButton->setEnabled(one);
}

void DrillDictWindow::NewDrill()
{
    // The exercise is selected by the DID of the saved copy the editor returns, not by the
    // template that was passed in.
    if (const std::optional<TDrill> saved = m_runEditor(TDrillDictModel::NewDrill(), this)) {
        m_model.AddSaved(*saved);
        m_ui->list->Refresh();
        m_ui->list->SelectDrill(saved->DID);
    }
}

void DrillDictWindow::EditDrill()
{
    const TDrill *drill = m_ui->list->SelectedDrill();
    if (!drill)
        return;
    // The editor works on its own copy of *drill, so the model changes only through ReplaceSaved
    // after OK. The selection is restored from saved->DID because Refresh rebuilds the list.
    if (const std::optional<TDrill> saved = m_runEditor(*drill, this)) {
        m_model.ReplaceSaved(*saved);
        m_ui->list->Refresh();
        m_ui->list->SelectDrill(saved->DID);
    }
}

void DrillDictWindow::CopyDrill()
{
    const TDrill *drill = m_ui->list->SelectedDrill();
    if (!drill)
        return;
    // Copy edits the exercise CopyOf builds from the selection and, like New, adds it rather than
    // replacing the original.
    if (const std::optional<TDrill> saved = m_runEditor(TDrillDictModel::CopyOf(*drill), this)) {
        m_model.AddSaved(*saved);
        m_ui->list->Refresh();
        m_ui->list->SelectDrill(saved->DID);
    }
}

void DrillDictWindow::DeleteDrill()
{
    const TDrill *drill = m_ui->list->SelectedDrill();
    // No question is asked when nothing is selected. A declined confirmation returns with the
    // model unchanged.
    if (!drill || !Prompts().Confirm(this, TDrillDictModel::DeleteQuestion(*drill)))
        return;
    try {
        m_model.Delete(drill->DID);
    } catch (const EKorvaneError &error) {
        // A storage failure only shows a warning. The refresh below still runs.
        Prompts().Warning(this, FailureText(QStringLiteral("The exercise could not be deleted."), error));
    }
    // Refresh runs after a failed delete too. It keeps the selection by DID, and it selects a line
    // only when the model still has a row for that DID.
    m_ui->list->Refresh();
}

} // namespace korvane::ui
