/*
 * Lets the caller pick a MET value from the stored dictionary. Typing in the filter box narrows
 * the list and selects its best match, and every change of the current item refreshes the MET and
 * activity labels and whether OK is enabled. Select() runs the dialog modally and copies out the
 * chosen values before the dialog is destroyed.
 */
#include "SelectMETDialog.h"

#include "ui_SelectMETDialog.h"

#include "ActivityList.h"

#include "core/activity/SportsDB.h"
#include "core/app/StringUtils.h"
#include "ui/app/HelpWindow.h"

#include <QHeaderView>
#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 105;

} // namespace

SelectMETDialog::SelectMETDialog(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::SelectMETDialog>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    SetUpActivityList(m_ui->list);
    // textChanged reacts to every change of the filter text, whether typed or set from code.
    connect(m_ui->filterEdit, &QLineEdit::textChanged, this, &SelectMETDialog::Filter);
    connect(m_ui->list, &QTreeWidget::currentItemChanged, this, &SelectMETDialog::ShowSelection);
    // A double-click closes the dialog only when it lands on a selected activity.
    connect(m_ui->list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (Selected())
            accept();
    });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    Fill();
    ShowSelection();
}

SelectMETDialog::~SelectMETDialog() = default;

std::optional<SelectMETDialog::TChoice> SelectMETDialog::Select(QWidget *parent)
{
    SelectMETDialog dialog(parent);
    // Both Cancel and an OK with nothing selected give no choice.
    if (dialog.exec() != QDialog::Accepted || !dialog.Selected())
        return std::nullopt;
    // MET and name are copied into TChoice because the TSport pointer belongs to this dialog's
    // chooser, which is destroyed when Select returns.
    return TChoice{dialog.Selected()->METValue, dialog.Selected()->Activity};
}

const TSport *SelectMETDialog::Selected() const
{
    QTreeWidgetItem *item = m_ui->list->currentItem();
    // A current item that is not selected counts as no choice; the tree row index is also the
    // chooser's index.
    return item && item->isSelected() ? m_chooser.At(m_ui->list->indexOfTopLevelItem(item)) : nullptr;
}

void SelectMETDialog::Fill()
{
    FillActivityList(m_ui->list, m_chooser, false);
}

void SelectMETDialog::Filter(const QString &Text)
{
    const int best = m_chooser.Filter(Text);
    Fill();
    // Even when no row matches, ShowSelection runs so the labels and OK follow the new list.
    SelectActivityRow(m_ui->list, best);
    ShowSelection();
}

void SelectMETDialog::ShowSelection()
{
    const TSport *s = Selected();
    m_ui->metValue->setText(s ? FormatUserNumber(s->METValue, 2) : QString());
    m_ui->activityValue->setText(s ? s->Activity : QString());
    // OK stays disabled with no selection, so accepted() cannot fire without an activity.
    m_ui->buttons->button(QDialogButtonBox::Ok)->setEnabled(s != nullptr);
}

} // namespace korvane::ui
