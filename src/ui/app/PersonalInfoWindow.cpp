#include "PersonalInfoWindow.h"

#include "HelpWindow.h"
#include "NewUserWindow.h"
#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/Session.h"
#include "core/app/StringTable.h"
#include "core/app/StringUtils.h"
#include "core/app/UserChecks.h"
#include "core/app/UsersData.h"
#include "core/storage/DayNumber.h"
#include "ui/controls/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace korvane::ui {

PersonalInfoWindow::PersonalInfoWindow(TUser &user, QWidget *parent) : QDialog(parent), m_user(user)
{
    setWindowTitle(QStringLiteral("View/Change Personal Information"));
    SetHelpTopic(this, 74);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    m_name = new QLineEdit(user.UName, this);
    form->addRow(QStringLiteral("My name is:"), m_name);
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        const TEntryCheck check = CheckUserNameLeft(m_name->text());
        if (!check.Ok()) {
            Prompts().Warning(this, check.Message);
            m_name->setFocus();
        }
    });

    auto *birth = new QHBoxLayout;
    m_day = new QComboBox(this);
    m_month = new QComboBox(this);
    FillBirthDateLists(m_day, m_month);
    m_year = new QSpinBox(this);
    m_year->setRange(1900, TodayDate().year() - 10);
    const QDate born = DayNumberToDate(user.UBirthDate);
    m_day->setCurrentIndex(born.day() - 1);
    m_month->setCurrentIndex(born.month() - 1);
    m_year->setValue(born.year());
    birth->addWidget(m_day);
    birth->addWidget(m_month);
    birth->addWidget(m_year);
    birth->addStretch(1);
    form->addRow(QStringLiteral("I was born:"), birth);

    auto *height = new QHBoxLayout;
    const bool metric = Configurator().MetricSystem() == msMetric;
    m_cm = new QLineEdit(this);
    m_feet = new QLineEdit(this);
    m_inches = new QLineEdit(this);
    if (metric) {
        m_cm->setText(FormatUserNumber(std::round(user.UHeight), 0));
        height->addWidget(m_cm);
        height->addWidget(new QLabel(QStringLiteral("cm"), this));
        m_feet->hide();
        m_inches->hide();
    } else {
        const int feet = int(user.UHeight / (12 * 2.54));
        m_feet->setText(QString::number(feet));
        m_inches->setText(FormatUserNumber((user.UHeight - feet * 12 * 2.54) / 2.54, 2));
        height->addWidget(m_feet);
        height->addWidget(new QLabel(QStringLiteral("ft"), this));
        height->addWidget(m_inches);
        height->addWidget(new QLabel(QStringLiteral("inches"), this));
        m_cm->hide();
    }
    form->addRow(QStringLiteral("My height is:"), height);
    layout->addLayout(form);
    m_shownCm = m_cm->text();
    m_shownFeet = m_feet->text();
    m_shownInches = m_inches->text();

    m_change = new QCheckBox(QStringLiteral("I want to change my password"), this);
    layout->addWidget(m_change);
    auto *passwords = new QFormLayout;
    m_current = new QLineEdit(this);
    m_new = new QLineEdit(this);
    m_confirm = new QLineEdit(this);
    for (QLineEdit *e : {m_current, m_new, m_confirm}) {
        e->setEchoMode(QLineEdit::Password);
        e->setEnabled(false);
        connect(m_change, &QCheckBox::toggled, e, &QWidget::setEnabled);
    }
    passwords->addRow(StringTableText(sidCurrentPasswordLabel), m_current);
    passwords->addRow(StringTableText(sidNewPasswordLabel), m_new);
    passwords->addRow(StringTableText(sidConfirmPasswordLabel), m_confirm);
    layout->addLayout(passwords);

    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PersonalInfoWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(74); });
}

void PersonalInfoWindow::Focus(int field)
{
    switch (TUserField(field)) {
    case ufName: m_name->setFocus(); break;
    case ufBirthDate: m_day->setFocus(); break;
    case ufHeight: (m_cm->isHidden() ? m_feet : m_cm)->setFocus(); break;
    case ufHeightInches: m_inches->setFocus(); break;
    case ufCurrentPassword: m_current->setFocus(); break;
    case ufNewPassword: m_new->setFocus(); break;
    default: break;
    }
}

void PersonalInfoWindow::accept()
{
    const auto focus = [this](int field) { Focus(field); };
    const auto fail = [this, &focus](const TEntryCheck &check) { return CheckFailed(this, check, focus); };
    if (fail(CheckUserNameLeft(m_name->text())))
        return;
    double birth = 0;
    if (BirthDateFailed(this, m_day, m_month, m_year, birth, focus))
        return;
    double height = 0;
    if (fail(m_cm->isHidden() ? CheckHeightImperial(m_feet->text(), m_inches->text(), height)
                              : CheckHeightMetric(m_cm->text(), height)))
        return;
    // The height is shown rounded; an untouched field keeps the exact stored value.
    if (m_cm->text() == m_shownCm && m_feet->text() == m_shownFeet && m_inches->text() == m_shownInches)
        height = m_user.UHeight;
    if (m_change->isChecked() && fail(ChangePassword(m_user, m_current->text(), m_new->text(), m_confirm->text())))
        return;
    m_user.UName = m_name->text();
    m_user.UHeight = height;
    m_user.UBirthDate = birth;
    m_user.SaveLogFile();
    ProfileChanged();
    QDialog::accept();
}

} // namespace korvane::ui
