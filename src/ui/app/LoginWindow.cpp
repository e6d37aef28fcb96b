#include "LoginWindow.h"

#include "BackupWindow.h"
#include "HelpWindow.h"
#include "NewUserWindow.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "ui/controls/Prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane::ui {

LoginWindow::LoginWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Login..."));
    SetHelpTopic(this, 200);

    m_users = new QComboBox(this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("User:"), m_users);
    form->addRow(QStringLiteral("Password:"), m_password);

    m_login = new QPushButton(QStringLiteral("Login User"), this);
    m_login->setDefault(true);
    auto *newUser = new QPushButton(QStringLiteral("New User"), this);
    m_delete = new QPushButton(QStringLiteral("Delete User"), this);
    m_backup = new QPushButton(QStringLiteral("Backup / Restore"), this);
    auto *exit = new QPushButton(QStringLiteral("Exit"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_login);
    buttons->addWidget(newUser);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_backup);
    buttons->addStretch(1);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Who is using Korvane?"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);

    OpenBackup = &BackupWindow::Open;
    OpenNewUser = [](QWidget *parent) {
        NewUserWindow window(parent);
        window.exec();
    };

    connect(m_login, &QPushButton::clicked, this, &LoginWindow::LoginUser);
    connect(newUser, &QPushButton::clicked, this, &LoginWindow::NewUser);
    connect(m_delete, &QPushButton::clicked, this, &LoginWindow::DeleteUser);
    connect(m_backup, &QPushButton::clicked, this, [this] {
        if (OpenBackup)
            OpenBackup(this);
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    FillUsers();
}

void LoginWindow::FillUsers()
{
    m_users->clear();
    for (const auto &user : UserList())
        m_users->addItem(user->UName);
    const bool any = !UserList().empty();
    m_users->setEnabled(any);
    m_login->setEnabled(any);
    m_delete->setEnabled(any);
    m_backup->setEnabled(bool(OpenBackup));
    if (any)
        m_users->setCurrentIndex(0);
}

void LoginWindow::showEvent(QShowEvent *event)
{
    m_backup->setEnabled(bool(OpenBackup));
    QDialog::showEvent(event);
}

void LoginWindow::LoginUser()
{
    const int index = m_users->currentIndex();
    if (index < 0 || index >= int(UserList().size()))
        return;
    TUser &user = *UserList()[size_t(index)];
    if (!user.CheckPassword(m_password->text())) {
        Prompts().Warning(this, QStringLiteral("Invalid password"));
        m_password->setFocus();
        m_password->selectAll();
        return;
    }
    LoginStart(user);
    accept();
}

void LoginWindow::NewUser()
{
    if (OpenNewUser)
        OpenNewUser(this);
    if (LoggedIn()) {
        accept();
        return;
    }
    FillUsers();
}

void LoginWindow::DeleteUser()
{
    const int index = m_users->currentIndex();
    if (index < 0 || index >= int(UserList().size()))
        return;
    TUser &user = *UserList()[size_t(index)];
    // An account protected by a password is deleted only by whoever knows it.
    if (user.HasPassword() && !user.CheckPassword(m_password->text())) {
        Prompts().Warning(this, QStringLiteral("Invalid password"));
        m_password->setFocus();
        m_password->selectAll();
        return;
    }
    if (!Prompts().Confirm(this, QStringLiteral("Do you really want to delete ") + user.UName + u'?'))
        return;
    korvane::DeleteUser(user);
    FillUsers();
}

} // namespace korvane::ui
