// The "Login..." window: choose an account and log in, create or delete an
// account, or leave the program. Its form is LoginWindow.ui; its rules are
// TLoginModel.
#pragma once

#include "core/app/LoginModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class LoginWindow;
}

namespace korvane::ui {

class LoginWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LoginWindow(QWidget *parent = nullptr);
    ~LoginWindow() override;

    QComboBox *users() const;
    QLineEdit *password() const;
    QPushButton *loginButton() const;
    QPushButton *deleteButton() const;
    QPushButton *backupButton() const;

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
    /** Shows a failed check's warning and brings the focus to the password; false when it passed. */
    bool Failed(const TEntryCheck &check);

    std::unique_ptr<Ui::LoginWindow> m_ui;
    TLoginModel m_model;
};

} // namespace korvane::ui
