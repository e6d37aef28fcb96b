/*
 * Edits the logged-in account's personal data through a TPersonalInfoModel made from the user and
 * the configured unit system. The constructor loads the model into the form, shows only the height
 * fields of that unit system and takes the password labels from the string table. The name is
 * checked as soon as its editing ends; everything else only on OK, where Collect copies the form
 * into the model and the model's Save both checks and stores. A failed check or a thrown
 * EKorvaneError shows a warning and keeps the window open.
 */
#include "PersonalInfoWindow.h"
#include "ui_PersonalInfoWindow.h"

#include "HelpWindow.h"
#include "NewUserWindow.h"
#include "core/app/ErrorText.h"
#include "core/app/StringTable.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {
// One topic serves both the window's context help and its Help button, so the two always open the
// same page.
constexpr int HelpTopic = 74;
}

PersonalInfoWindow::PersonalInfoWindow(TUser &user, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PersonalInfoWindow>()),
      m_model(user, Configurator().MetricSystem())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->currentLabel->setText(StringTableText(sidCurrentPasswordLabel));
    m_ui->newLabel->setText(StringTableText(sidNewPasswordLabel));
    m_ui->confirmLabel->setText(StringTableText(sidConfirmPasswordLabel));

    m_ui->name->setText(m_model.Name);
    FillBirthDateLists(m_ui->birthDay, m_ui->birthMonth);
    m_ui->birthYear->setRange(TPersonalInfoModel::FirstBirthYear(), TPersonalInfoModel::LastBirthYear());
    // The model's 1-based day and month become list indexes; a stored 0 gives index -1, which
    // leaves the list with no selection.
    m_ui->birthDay->setCurrentIndex(m_model.BirthDay - 1);
    m_ui->birthMonth->setCurrentIndex(m_model.BirthMonth - 1);
    m_ui->birthYear->setValue(m_model.BirthYear.toInt());

    const bool metric = m_model.Metric();
    // The casts give the initializer list one element type, since the fields and their unit labels
    // are different widget classes.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->heightMetric), static_cast<QWidget *>(m_ui->cmUnit)})
        w->setVisible(metric);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->heightFeet), static_cast<QWidget *>(m_ui->feetUnit),
                       static_cast<QWidget *>(m_ui->heightInches), static_cast<QWidget *>(m_ui->inchesUnit)})
        w->setVisible(!metric);
    m_ui->heightLabel->setBuddy(metric ? m_ui->heightMetric : m_ui->heightFeet);
    // All three height texts are filled, shown or not, and Collect copies all three back, so the
    // model gets back the hidden fields' values.
    m_ui->heightMetric->setText(m_model.HeightCm);
    m_ui->heightFeet->setText(m_model.HeightFeet);
    m_ui->heightInches->setText(m_model.HeightInches);

    // editingFinished comes on Enter or when the name field loses the focus; the name goes into
    // the model at once and only its own check runs here.
    connect(m_ui->name, &QLineEdit::editingFinished, this, [this] {
        m_model.Name = m_ui->name->text();
        const TEntryCheck check = m_model.CheckName();
        if (!check.Ok()) {
            Prompts().Warning(this, check.Message);
            Focus(check.Focus);
        }
    });
    // The three password fields are usable only while "change password" is checked; their first
    // state comes from the form.
    for (QLineEdit *field : {m_ui->currentPassword, m_ui->newPassword, m_ui->confirmation})
        connect(m_ui->changePassword, &QCheckBox::toggled, field, &QWidget::setEnabled);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &PersonalInfoWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

PersonalInfoWindow::~PersonalInfoWindow() = default;

QLineEdit *PersonalInfoWindow::name() const
{
    return m_ui->name;
}
QComboBox *PersonalInfoWindow::birthDay() const
{
    return m_ui->birthDay;
}
QComboBox *PersonalInfoWindow::birthMonth() const
{
    return m_ui->birthMonth;
}
QSpinBox *PersonalInfoWindow::birthYear() const
{
    return m_ui->birthYear;
}
QLineEdit *PersonalInfoWindow::heightMetric() const
{
    return m_ui->heightMetric;
}
QLineEdit *PersonalInfoWindow::heightFeet() const
{
    return m_ui->heightFeet;
}
QLineEdit *PersonalInfoWindow::heightInches() const
{
    return m_ui->heightInches;
}
QCheckBox *PersonalInfoWindow::changePassword() const
{
    return m_ui->changePassword;
}
QLineEdit *PersonalInfoWindow::currentPassword() const
{
    return m_ui->currentPassword;
}
QLineEdit *PersonalInfoWindow::newPassword() const
{
    return m_ui->newPassword;
}
QLineEdit *PersonalInfoWindow::confirmation() const
{
    return m_ui->confirmation;
}

void PersonalInfoWindow::Collect()
{
    m_model.Name = m_ui->name->text();
    m_model.BirthDay = m_ui->birthDay->currentIndex() + 1;
    m_model.BirthMonth = m_ui->birthMonth->currentIndex() + 1;
    m_model.BirthYear = m_ui->birthYear->text();
    m_model.HeightCm = m_ui->heightMetric->text();
    m_model.HeightFeet = m_ui->heightFeet->text();
    m_model.HeightInches = m_ui->heightInches->text();
    m_model.ChangePassword = m_ui->changePassword->isChecked();
    m_model.CurrentPassword = m_ui->currentPassword->text();
    m_model.NewPassword = m_ui->newPassword->text();
    m_model.Confirmation = m_ui->confirmation->text();
}

// Fields this switch does not name leave the focus where it is; a height failure picks the field
// of the current units.
void PersonalInfoWindow::Focus(TUserField field)
{
    switch (field) {
    case ufName: m_ui->name->setFocus(); break;
    case ufBirthDate: m_ui->birthDay->setFocus(); break;
    case ufHeight: (m_model.Metric() ? m_ui->heightMetric : m_ui->heightFeet)->setFocus(); break;
    case ufHeightInches: m_ui->heightInches->setFocus(); break;
    case ufCurrentPassword: m_ui->currentPassword->setFocus(); break;
    case ufNewPassword: m_ui->newPassword->setFocus(); break;
    default: break;
    }
}

// Save returns a failed check or throws EKorvaneError; either shows a warning and returns, so the
// window closes only after a save that passed. Other exception types are not caught here.
void PersonalInfoWindow::accept()
{
    Collect();
    try {
        const TEntryCheck check = m_model.Save();
        if (!check.Ok()) {
            Prompts().Warning(this, check.Message);
            Focus(check.Focus);
            return;
        }
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("Your personal information could not be saved."), error));
        return;
    }
    QDialog::accept();
}

} // namespace korvane::ui
