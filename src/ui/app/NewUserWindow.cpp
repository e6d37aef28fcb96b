#include "NewUserWindow.h"

#include "HelpWindow.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/Session.h"
#include "core/app/UserChecks.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/UnitEditFields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvane::ui {

void FillBirthDateLists(QComboBox *day, QComboBox *month)
{
    for (int d = 1; d <= 31; ++d)
        day->addItem(QString::number(d));
    for (int m = 1; m <= 12; ++m)
        month->addItem(LongMonthName(m));
}

bool CheckFailed(QWidget *window, const TEntryCheck &check, const std::function<void(int)> &focus)
{
    if (check.Ok())
        return false;
    Prompts().Warning(window, check.Message);
    focus(check.Focus);
    return true;
}

bool BirthDateFailed(QWidget *window, QComboBox *day, QComboBox *month, QSpinBox *year, double &birthDate,
                     const std::function<void(int)> &focus)
{
    return CheckFailed(
        window, CheckBirthDate(day->currentIndex() + 1, month->currentIndex() + 1, year->text(), birthDate), focus);
}

namespace {

QButtonGroup *Radios(QWidget *owner, QLayout *layout, const QStringList &captions)
{
    auto *group = new QButtonGroup(owner);
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i], owner);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

} // namespace

NewUserWindow::NewUserWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Quick User Setup"));
    SetHelpTopic(this, 0);
    auto *layout = new QVBoxLayout(this);
    auto *headline =
        new QLabel(QStringLiteral("I am a new user. Set up basic information and start using Korvane."), this);
    QFont f = headline->font();
    f.setBold(true);
    headline->setFont(f);
    layout->addWidget(headline);

    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    form->addRow(QStringLiteral("My name is:"), m_name);

    auto *birth = new QHBoxLayout;
    m_day = new QComboBox(this);
    m_month = new QComboBox(this);
    FillBirthDateLists(m_day, m_month);
    m_year = new QSpinBox(this);
    m_year->setRange(1900, 2000);
    m_year->setValue(1980);
    birth->addWidget(m_day);
    birth->addWidget(m_month);
    birth->addWidget(m_year);
    birth->addStretch(1);
    form->addRow(QStringLiteral("I was born:"), birth);
    layout->addLayout(form);

    auto *units = new QGroupBox(QStringLiteral(" My preferred measurement system is: "), this);
    auto *unitsLayout = new QHBoxLayout(units);
    m_metric = Radios(units, unitsLayout, {QStringLiteral("US/Imperial (inch/lbs)"), QStringLiteral("Metric (cm/kg)")});
    layout->addWidget(units);

    auto *energyBox = new QGroupBox(QStringLiteral(" I want to measure energy in: "), this);
    auto *energyLayout = new QHBoxLayout(energyBox);
    m_energy = Radios(energyBox, energyLayout, {QStringLiteral("Calories (kcal)"), QStringLiteral("Kilojoules (kj)")});
    layout->addWidget(energyBox);

    auto *passBox = new QGroupBox(this);
    auto *passLayout = new QFormLayout(passBox);
    m_protect = new QCheckBox(QStringLiteral(" I want to protect my information with a password "), passBox);
    m_password = new QLineEdit(passBox);
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm = new QLineEdit(passBox);
    m_confirm->setEchoMode(QLineEdit::Password);
    passLayout->addRow(m_protect);
    passLayout->addRow(QStringLiteral("Password:"), m_password);
    passLayout->addRow(QStringLiteral("I confirm my password:"), m_confirm);
    layout->addWidget(passBox);
    m_password->setEnabled(false);
    m_confirm->setEnabled(false);
    connect(m_protect, &QCheckBox::toggled, m_password, &QWidget::setEnabled);
    connect(m_protect, &QCheckBox::toggled, m_confirm, &QWidget::setEnabled);

    auto *body = new QFormLayout;
    auto *sexRow = new QHBoxLayout;
    m_male = new QRadioButton(QStringLiteral("Male"), this);
    m_female = new QRadioButton(QStringLiteral("Female"), this);
    m_sex = new QButtonGroup(this);
    m_sex->addButton(m_male, 0);
    m_sex->addButton(m_female, 1);
    sexRow->addWidget(m_male);
    sexRow->addWidget(m_female);
    sexRow->addStretch(1);
    body->addRow(QStringLiteral("I am:"), sexRow);

    m_weight = new TWeightEdit(this);
    m_weight->Core().MaxWeight = 600;
    body->addRow(QStringLiteral("My weight is:"), m_weight);

    auto *height = new QHBoxLayout;
    m_metricHeight = new QWidget(this);
    auto *cmLayout = new QHBoxLayout(m_metricHeight);
    cmLayout->setContentsMargins(0, 0, 0, 0);
    m_cm = new QLineEdit(m_metricHeight);
    cmLayout->addWidget(m_cm);
    cmLayout->addWidget(new QLabel(QStringLiteral("cm"), m_metricHeight));
    m_imperialHeight = new QWidget(this);
    auto *ftLayout = new QHBoxLayout(m_imperialHeight);
    ftLayout->setContentsMargins(0, 0, 0, 0);
    m_feet = new QLineEdit(m_imperialHeight);
    m_inches = new QLineEdit(m_imperialHeight);
    ftLayout->addWidget(m_feet);
    ftLayout->addWidget(new QLabel(QStringLiteral("ft"), m_imperialHeight));
    ftLayout->addWidget(m_inches);
    ftLayout->addWidget(new QLabel(QStringLiteral("inches"), m_imperialHeight));
    height->addWidget(m_metricHeight);
    height->addWidget(m_imperialHeight);
    body->addRow(QStringLiteral("My height is:"), height);

    auto *activityRow = new QHBoxLayout;
    m_activity = Radios(
        this, activityRow,
        {QStringLiteral("Light Activity"), QStringLiteral("Moderate Activity"), QStringLiteral("Heavy Activity")});
    m_activity->button(0)->setChecked(true);
    body->addRow(QStringLiteral("My daily activity is:"), activityRow);
    layout->addLayout(body);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &NewUserWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The unit choices take effect at once, so the weight and height fields follow them.
    TConfigurator &config = Configurator();
    m_metric->button(int(config.MetricSystem()))->setChecked(true);
    m_energy->button(int(config.EnergySystem()))->setChecked(true);
    connect(m_metric, &QButtonGroup::idClicked, this, [this](int id) {
        Configurator().SetMetricSystem(TMetricSystem(id));
        ShowHeightFields();
    });
    connect(m_energy, &QButtonGroup::idClicked, this,
            [](int id) { Configurator().SetEnergySystem(TEnergySystem(id)); });
    ShowHeightFields();
}

void NewUserWindow::ShowHeightFields()
{
    const bool metric = Configurator().MetricSystem() == msMetric;
    m_metricHeight->setVisible(metric);
    m_imperialHeight->setVisible(!metric);
}

void NewUserWindow::Focus(int field)
{
    switch (TUserField(field)) {
    case ufName: m_name->setFocus(); break;
    case ufBirthDate: m_day->setFocus(); break;
    case ufHeight: (Configurator().MetricSystem() == msMetric ? m_cm : m_feet)->setFocus(); break;
    case ufHeightInches: m_inches->setFocus(); break;
    case ufPassword: m_password->setFocus(); break;
    case ufSex: m_male->setFocus(); break;
    default: break;
    }
}

void NewUserWindow::accept()
{
    const auto focus = [this](int field) { Focus(field); };
    const auto fail = [this, &focus](const TEntryCheck &check) { return CheckFailed(this, check, focus); };
    if (fail(CheckNewUserName(m_name->text())))
        return;
    double birth = 0;
    if (BirthDateFailed(this, m_day, m_month, m_year, birth, focus))
        return;
    if (!m_weight->CheckWeight())
        return;
    double height = 0;
    const TEntryCheck heightCheck = Configurator().MetricSystem() == msMetric
                                        ? CheckHeightMetric(m_cm->text(), height)
                                        : CheckHeightImperial(m_feet->text(), m_inches->text(), height);
    if (fail(heightCheck))
        return;
    if (fail(CheckNewPasswords(m_protect->isChecked(), m_password->text(), m_confirm->text())))
        return;
    if (fail(CheckSexChosen(m_male->isChecked(), m_female->isChecked())))
        return;

    TNewUserData data;
    data.Name = m_name->text();
    data.Password = m_protect->isChecked() ? m_password->text() : QString();
    data.BirthDate = birth;
    data.Height = height;
    data.Weight = m_weight->Weight();
    data.Sex = m_female->isChecked() ? sexFemale : sexMale;
    data.ActivityLevel = m_activity->checkedId();
    CreateNewUser(data);
    QDialog::accept();
}

} // namespace korvane::ui
