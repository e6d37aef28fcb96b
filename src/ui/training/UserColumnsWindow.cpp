/*
 * Lists the user's columns in an editable list backed by TUserColumnsModel. A rename goes to the
 * model as soon as an item's text changes, Add and Delete change the model and rebuild the list,
 * and accept saves the model. The list is always rebuilt from the model with its signals blocked,
 * so the model stays the one source of the names.
 */
#include "UserColumnsWindow.h"
#include "ui_UserColumnsWindow.h"

#include "GridDialogs.h"

#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/CellEditing.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 107;
}

UserColumnsWindow::UserColumnsWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::UserColumnsWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // Renaming starts only with the edit key or a double-click, not on any typed key.
    m_ui->columns->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    FillList(0);

    connect(m_ui->columns, &QListWidget::itemSelectionChanged, this, &UserColumnsWindow::UpdateButtons);
    // A rename the model refuses puts the stored name back; the blocker keeps that setText from
    // firing itemChanged again.
    connect(m_ui->columns, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int row = m_ui->columns->row(item);
        if (!m_model.Rename(row, item->text())) {
            const QSignalBlocker block(m_ui->columns);
            item->setText(m_model.Name(row));
        }
    });
    connect(m_ui->addButton, &QPushButton::clicked, this, &UserColumnsWindow::AddColumn);
    connect(m_ui->editButton, &QPushButton::clicked, this, &UserColumnsWindow::EditColumn);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &UserColumnsWindow::DeleteColumn);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &UserColumnsWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

UserColumnsWindow::~UserColumnsWindow() = default;

void UserColumnsWindow::FillList(int current)
{
    {
        // Blocked signals keep the rebuild from sending each new item through Rename.
        const QSignalBlocker block(m_ui->columns);
        m_ui->columns->clear();
        for (int i = 0; i < m_model.Count(); ++i) {
            auto *item = new QListWidgetItem(m_model.Name(i), m_ui->columns);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        // An out-of-range row, such as -1 after the last column is deleted, leaves nothing
        // current.
        if (current >= 0 && current < m_model.Count())
            m_ui->columns->setCurrentRow(current);
    }
    UpdateButtons();
}

void UserColumnsWindow::UpdateButtons()
{
    const bool one = m_ui->columns->selectedItems().size() == 1;
    // Add depends only on whether the model can take another column; Edit and Delete need exactly
    // one selected item.
    m_ui->addButton->setEnabled(m_model.CanAdd());
    m_ui->editButton->setEnabled(one);
    m_ui->deleteButton->setEnabled(one);
}

void UserColumnsWindow::AddColumn()
{
    const int row = m_model.Add();
    // A negative row means no column was added.
    if (row < 0)
        return;
    FillList(row);
    m_ui->columns->setFocus();
    // The new column opens straight into its name editor.
    m_ui->columns->editItem(m_ui->columns->item(row));
}

void UserColumnsWindow::EditColumn()
{
    const QList<QListWidgetItem *> items = m_ui->columns->selectedItems();
    if (items.size() != 1)
        return;
    m_ui->columns->setFocus();
    m_ui->columns->editItem(items.front());
}

void UserColumnsWindow::DeleteColumn()
{
    const QList<QListWidgetItem *> items = m_ui->columns->selectedItems();
    if (items.size() != 1)
        return;
    const int row = m_ui->columns->row(items.front());
    if (!Prompts().Confirm(this, m_model.DeleteQuestion(row)))
        return;
    m_model.Delete(row);
    // The same row stays current, or the new last one: deleting row 2 of 3 leaves 2 columns and
    // selects row 1.
    FillList(std::min(row, m_model.Count() - 1));
}

void UserColumnsWindow::accept()
{
    CommitTypedCells(this);
    try {
        // A failed save shows why and keeps the dialog open with the edits.
        m_model.Save();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The columns could not be saved."), error));
        return;
    }
    QDialog::accept();
}

bool EditUserColumns(QWidget *parent)
{
    UserColumnsWindow window(parent);
    return window.exec() == QDialog::Accepted;
}

} // namespace korvane::ui
