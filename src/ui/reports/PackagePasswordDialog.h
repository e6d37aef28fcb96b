// The two small password windows of the import/export screen: "Please,
// enter password" (one masked "Password" field) and "Set New Password..."
// (one masked "New Password" field), each with OK and Cancel.
#pragma once

#include <QDialog>

#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class PackagePasswordDialog;
}

namespace korvane::ui {

class PackagePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    /** A window titled @p title whose one field is labelled @p label. */
    PackagePasswordDialog(const QString &title, const QString &label, QWidget *parent = nullptr);
    ~PackagePasswordDialog() override;

    QLineEdit *password() const;

    /** "Please, enter password": the typed password, or none when cancelled. */
    static std::optional<QString> AskPassword(QWidget *parent);
    /** "Set New Password...": the typed password (blank removes it), or none when cancelled. */
    static std::optional<QString> AskNewPassword(QWidget *parent);

private:
    std::unique_ptr<Ui::PackagePasswordDialog> m_ui;
};

} // namespace korvane::ui
