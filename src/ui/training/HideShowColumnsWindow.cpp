/*
 * Moves columns between a visible and a hidden list, working on THideShowModel, a copy of the
 * caller's layout. Hide and Show pass the selected rows of one list to the model, then rebuild
 * both lists from it. HideShowColumns copies the working layout back to the caller only when the
 * user confirms.
 */
#include "HideShowColumnsWindow.h"
#include "ui_HideShowColumnsWindow.h"

#include "GridDialogs.h"

#include "ui/app/HelpWindow.h"

#include <QPushButton>

#include <algorithm>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 106;
}

HideShowColumnsWindow::HideShowColumnsWindow(const TColMap &Layout, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::HideShowColumnsWindow>()),
      m_model(Layout)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->visibleList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ui->hiddenList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FillLists();

    connect(m_ui->hideButton, &QPushButton::clicked, this, [this] {
        m_model.Hide(SelectedRows(m_ui->visibleList));
        FillLists();
    });
    connect(m_ui->showButton, &QPushButton::clicked, this, [this] {
        m_model.Show(SelectedRows(m_ui->hiddenList));
        FillLists();
    });
    connect(m_ui->visibleList, &QListWidget::itemSelectionChanged, this, &HideShowColumnsWindow::UpdateButtons);
    connect(m_ui->hiddenList, &QListWidget::itemSelectionChanged, this, &HideShowColumnsWindow::UpdateButtons);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

HideShowColumnsWindow::~HideShowColumnsWindow() = default;

// selectedItems follows selection order, so the rows are sorted. For example, selecting row 4 and
// then row 1 gives [1, 4].
QList<int> HideShowColumnsWindow::SelectedRows(const QListWidget *List)
{
    QList<int> rows;
    for (const QListWidgetItem *item : List->selectedItems())
        rows << List->row(item);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void HideShowColumnsWindow::FillLists()
{
    // Signals are blocked while a list is refilled, so itemSelectionChanged does not fire for each
    // item. UpdateButtons runs once, after both lists are filled.
    const auto fill = [this](QListWidget *list, const QList<int> &positions) {
        const QSignalBlocker block(list);
        list->clear();
        for (const int p : positions)
            list->addItem(m_model.Caption(p));
        // The first row becomes current without being selected. Clearing left nothing selected, so
        // both buttons are disabled after every move.
        if (!positions.isEmpty())
            list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    };
    fill(m_ui->visibleList, m_model.VisibleColumns());
    fill(m_ui->hiddenList, m_model.HiddenColumns());
    UpdateButtons();
}

void HideShowColumnsWindow::UpdateButtons()
{
    m_ui->hideButton->setEnabled(!m_ui->visibleList->selectedItems().isEmpty());
    m_ui->showButton->setEnabled(!m_ui->hiddenList->selectedItems().isEmpty());
}

// Layout is overwritten only on OK. A cancelled dialog returns false and leaves the caller's
// layout unchanged.
bool HideShowColumns(QWidget *parent, TColMap &Layout)
{
    HideShowColumnsWindow window(Layout, parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    Layout = window.Layout();
    return true;
}

} // namespace korvane::ui
