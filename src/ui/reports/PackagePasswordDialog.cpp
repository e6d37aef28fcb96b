/*
 * Builds both password windows from one form: the constructor sets the title and the field's
 * label, and the two static helpers differ only in the texts they pass to Ask. Ask runs the window
 * modally and turns Cancel into no value and OK into the field's text.
 */
#include "PackagePasswordDialog.h"
#include "ui_PackagePasswordDialog.h"

#include <QPushButton>

namespace korvane::ui {

namespace {

std::optional<QString> Ask(QWidget *parent, const QString &title, const QString &label)
{
    PackagePasswordDialog dialog(title, label, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted window with an empty field gives an empty string, not no value, so callers can
    // tell a blank password from Cancel.
    return dialog.password()->text();
}

} // namespace

PackagePasswordDialog::PackagePasswordDialog(const QString &title, const QString &label, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PackagePasswordDialog>())
{
    m_ui->setupUi(this);
    setWindowTitle(title);
    // The '&' prefix makes the label's first letter its keyboard mnemonic.
    m_ui->passwordLabel->setText(u'&' + label);
    m_ui->password->setAccessibleName(label);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PackagePasswordDialog::~PackagePasswordDialog() = default;

QLineEdit *PackagePasswordDialog::password() const
{
    return m_ui->password;
}

std::optional<QString> PackagePasswordDialog::AskPassword(QWidget *parent)
{
    return Ask(parent, QStringLiteral("Please, enter password"), QStringLiteral("Password"));
}

std::optional<QString> PackagePasswordDialog::AskNewPassword(QWidget *parent)
{
    return Ask(parent, QStringLiteral("Set New Password..."), QStringLiteral("New Password"));
}

} // namespace korvane::ui
