/*
 * Lists the menus in MenuList order, so a row number is also the menu's position there, and shows
 * the notes of the current row. Open is enabled only while a row is current, and accept refuses
 * without one.
 */
#include "OpenMenuDialog.h"

#include "ui_OpenMenuDialog.h"

#include "core/nutrition/MenuDB.h"
#include "ui/app/HelpWindow.h"

#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 39;

} // namespace

OpenMenuDialog::OpenMenuDialog(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::OpenMenuDialog>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    for (const auto &menu : MenuList())
        m_ui->menuList->addItem(menu->MenuName);
    connect(m_ui->menuList, &QListWidget::currentRowChanged, this, &OpenMenuDialog::ShowNotes);
    connect(m_ui->menuList, &QListWidget::itemActivated, this, &OpenMenuDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &OpenMenuDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttonBox->button(QDialogButtonBox::Open)->setDefault(true);
    // Selecting row 0 reaches ShowNotes through currentRowChanged. The direct call after it covers
    // an empty list, where no signal fires and Open must be disabled.
    if (m_ui->menuList->count() > 0)
        m_ui->menuList->setCurrentRow(0);
    ShowNotes();
    m_ui->menuList->setFocus();
}

OpenMenuDialog::~OpenMenuDialog() = default;

int OpenMenuDialog::chosenMenu() const
{
    return m_ui->menuList->currentRow();
}

void OpenMenuDialog::setChosenMenu(int Index)
{
    m_ui->menuList->setCurrentRow(Index);
}

void OpenMenuDialog::ShowNotes()
{
    const int row = chosenMenu();
    const auto &menus = MenuList();
    // The bounds check yields empty notes for row -1 or for a row past the end of the menu list.
    m_ui->notesView->setPlainText(row >= 0 && size_t(row) < menus.size() ? menus[size_t(row)]->MenuNotes : QString());
    m_ui->buttonBox->button(QDialogButtonBox::Open)->setEnabled(row >= 0);
}

void OpenMenuDialog::accept()
{
    if (chosenMenu() >= 0)
        QDialog::accept();
}

} // namespace korvane::ui
