/*
 * Lets the user pick an account from TLoginModel and log in, create or delete an account, or open
 * the backup window. Each action asks the model first. A failed TEntryCheck shows its message and
 * reselects the password. The dialog accepts as soon as the session reports a logged-in user. The
 * two opener functions are set in the constructor, and each is checked before it is called.
 * FillUsers and showEvent both read OpenBackup to enable the backup button.
 */
#include "LoginWindow.h"
#include "ui_LoginWindow.h"

#include "BackupWindow.h"
#include "HelpWindow.h"
#include "NewUserWindow.h"
#include "core/app/Session.h"
#include "ui/controls/Prompter.h"

namespace korvane::ui {

LoginWindow::LoginWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::LoginWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, 200);
    QFont f = m_ui->title->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_ui->title->setFont(f);

    // This must be set before FillUsers runs at the end of the constructor, because FillUsers
    // enables the backup button only when OpenBackup is set.
    OpenBackup = &BackupWindow::Open;
    OpenNewUser = [](QWidget *parent) {
        NewUserWindow window(parent);
        window.exec();
    };

    connect(m_ui->loginButton, &QPushButton::clicked, this, &LoginWindow::LoginUser);
    connect(m_ui->newUserButton, &QPushButton::clicked, this, &LoginWindow::NewUser);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &LoginWindow::DeleteUser);
    connect(m_ui->backupButton, &QPushButton::clicked, this, [this] {
        if (OpenBackup)
            OpenBackup(this);
    });
    connect(m_ui->exitButton, &QPushButton::clicked, this, &QDialog::reject);
    FillUsers();
}

LoginWindow::~LoginWindow() = default;

QComboBox *LoginWindow::users() const
{
    return m_ui->users;
}
QLineEdit *LoginWindow::password() const
{
    return m_ui->password;
}
QPushButton *LoginWindow::loginButton() const
{
    return m_ui->loginButton;
}
QPushButton *LoginWindow::deleteButton() const
{
    return m_ui->deleteButton;
}
QPushButton *LoginWindow::backupButton() const
{
    return m_ui->backupButton;
}

void LoginWindow::FillUsers()
{
    m_ui->users->clear();
    m_ui->users->addItems(m_model.Names());
    // With no accounts the list, login and delete stay disabled, leaving new user and exit as the
    // ways on.
    const bool any = m_model.HasAccounts();
    m_ui->users->setEnabled(any);
    m_ui->loginButton->setEnabled(any);
    m_ui->deleteButton->setEnabled(any);
    m_ui->backupButton->setEnabled(bool(OpenBackup));
    if (any)
        m_ui->users->setCurrentIndex(0);
}

void LoginWindow::showEvent(QShowEvent *event)
{
    // OpenBackup is read again at each show, so a change made after construction shows on the
    // button.
    m_ui->backupButton->setEnabled(bool(OpenBackup));
    QDialog::showEvent(event);
}

bool LoginWindow::Failed(const TEntryCheck &check)
{
    if (check.Ok())
        return false;
    Prompts().Warning(this, check.Message);
    m_ui->password->setFocus();
    m_ui->password->selectAll();
    return true;
}

void LoginWindow::LoginUser()
{
    if (Failed(m_model.Login(m_ui->users->currentIndex(), m_ui->password->text())))
        return;
    // A passing check alone does not close the dialog: it closes only when the session reports
    // someone logged in.
    if (LoggedIn())
        accept();
}

void LoginWindow::NewUser()
{
    if (OpenNewUser)
        OpenNewUser(this);
    // Creating an account can leave its user logged in, which ends the login window. Otherwise the
    // list is refilled so that a new account appears.
    if (LoggedIn()) {
        accept();
        return;
    }
    FillUsers();
}

void LoginWindow::DeleteUser()
{
    const int index = m_ui->users->currentIndex();
    const QString question = m_model.DeleteQuestion(index);
    // An empty question from the model stops silently. The password check comes before the
    // confirmation, so the user only confirms a deletion the model allows.
    if (question.isEmpty() || Failed(m_model.CheckDelete(index, m_ui->password->text())))
        return;
    if (!Prompts().Confirm(this, question))
        return;
    m_model.Delete(index);
    FillUsers();
}

} // namespace korvane::ui
