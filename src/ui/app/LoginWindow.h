// The "Login..." window: choose an account and log in, create or delete an
// account, or leave the program.
#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvane::ui {

class LoginWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LoginWindow(QWidget *parent = nullptr);

    QComboBox *users() const { return m_users; }
    QLineEdit *password() const { return m_password; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *backupButton() const { return m_backup; }

    /** Opens the new-user window; tests replace it. */
    std::function<void(QWidget *)> OpenNewUser;
    /** Opens the backup and restore window; none while it is not available. */
    std::function<void(QWidget *)> OpenBackup;

    void LoginUser();
    void NewUser();
    void DeleteUser();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillUsers();

    QComboBox *m_users = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_backup = nullptr;
};

} // namespace korvane::ui
