/*
 * Builds the quick new-account dialog on top of a TNewUserModel. The constructor fills the
 * birth-date lists, gives both label columns one width, maps each radio group's buttons to the
 * model's stored values and checks the buttons the model starts with. Unit choices reach the model
 * at once, and ShowHeightFields swaps the centimetre field and the feet/inches fields to match. On
 * OK, accept copies the form into the model, runs the model's checks in two stages around the
 * weight field's own check, and only then creates the account and closes; the accessors hand out
 * the form's widgets.
 */
#include "NewUserWindow.h"
#include "ui_NewUserWindow.h"

#include "HelpWindow.h"
#include "core/app/DateTimeText.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/UnitEditFields.h"

#include <QPushButton>

#include <algorithm>

namespace korvane::ui {

// Day items are 1 to 31 for every month and month items are 1 to 12, so a list index plus one is
// the day or month number; Collect here and in PersonalInfoWindow rely on that. These lists accept
// a day 31 with February.
void FillBirthDateLists(QComboBox *day, QComboBox *month)
{
    for (int d = 1; d <= 31; ++d)
        day->addItem(QString::number(d));
    for (int m = 1; m <= 12; ++m)
        month->addItem(LongMonthName(m));
}

NewUserWindow::NewUserWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::NewUserWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, 0);
    FillBirthDateLists(m_ui->birthDay, m_ui->birthMonth);
    m_ui->birthYear->setRange(TNewUserModel::FirstBirthYear, TNewUserModel::LastBirthYear);
    // The spin box keeps the value inside the range set just above, so a year text outside it, or
    // one that is not a number (toInt gives 0), shows as the nearest limit.
    m_ui->birthYear->setValue(m_model.BirthYear.toInt());
    // The two forms above and below the choice boxes share one label column.
    const QList<QLabel *> labels{m_ui->nameLabel,   m_ui->birthLabel,  m_ui->sexLabel,
                                 m_ui->weightLabel, m_ui->heightLabel, m_ui->activityLabel};
    // The widest size hint becomes every label's minimum width: labels 40 and 70 pixels wide both
    // get 70, so the two forms line up.
    int labelWidth = 0;
    for (const QLabel *label : labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel *label : labels)
        label->setMinimumWidth(labelWidth);
    m_ui->weight->Core().MaxWeight = 600;
    m_ui->weight->lineEdit()->setAccessibleName(m_ui->weightLabel->text());

    // The groups answer with the stored values: 0 US/Imperial, 1 metric; 0 kcal, 1 kJ; 0-2 activity.
    m_ui->measurementGroup->setId(m_ui->imperial, msUS_Imperial);
    m_ui->measurementGroup->setId(m_ui->metric, msMetric);
    m_ui->energyGroup->setId(m_ui->calories, eCalories);
    m_ui->energyGroup->setId(m_ui->kilojoules, eKJ);
    m_ui->sexGroup->setId(m_ui->male, sexMale);
    m_ui->sexGroup->setId(m_ui->female, sexFemale);
    // An activity button's id is its position: 0 light, 1 moderate, 2 heavy; the model's
    // ActivityLevel picks the checked one, so it must be 0 to 2.
    const QList<QRadioButton *> levels{m_ui->light, m_ui->moderate, m_ui->heavy};
    for (int i = 0; i < levels.size(); ++i)
        m_ui->activityGroup->setId(levels[i], i);
    m_ui->activityGroup->button(m_model.ActivityLevel)->setChecked(true);

    // The password and confirmation fields follow the protect box; their first state comes from
    // the form until the box is toggled.
    for (QLineEdit *field : {m_ui->password, m_ui->confirmation})
        connect(m_ui->protect, &QCheckBox::toggled, field, &QWidget::setEnabled);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &NewUserWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    // The unit choices take effect at once, so the weight and height fields follow them.
    m_ui->measurementGroup->button(m_model.MetricSystem())->setChecked(true);
    m_ui->energyGroup->button(m_model.EnergySystem())->setChecked(true);
    // idClicked comes only from the user's clicks, not from the setChecked calls above, so the
    // height fields are set once by hand at the end.
    connect(m_ui->measurementGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.SetMetricSystem(TMetricSystem(id));
        ShowHeightFields();
    });
    connect(m_ui->energyGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_model.SetEnergySystem(TEnergySystem(id)); });
    ShowHeightFields();
}

NewUserWindow::~NewUserWindow() = default;

QLineEdit *NewUserWindow::name() const
{
    return m_ui->name;
}
QComboBox *NewUserWindow::birthDay() const
{
    return m_ui->birthDay;
}
QComboBox *NewUserWindow::birthMonth() const
{
    return m_ui->birthMonth;
}
QSpinBox *NewUserWindow::birthYear() const
{
    return m_ui->birthYear;
}
QButtonGroup *NewUserWindow::measurement() const
{
    return m_ui->measurementGroup;
}
QButtonGroup *NewUserWindow::energy() const
{
    return m_ui->energyGroup;
}
QCheckBox *NewUserWindow::protect() const
{
    return m_ui->protect;
}
QLineEdit *NewUserWindow::password() const
{
    return m_ui->password;
}
QLineEdit *NewUserWindow::confirmation() const
{
    return m_ui->confirmation;
}
QRadioButton *NewUserWindow::male() const
{
    return m_ui->male;
}
QRadioButton *NewUserWindow::female() const
{
    return m_ui->female;
}
TWeightEdit *NewUserWindow::weight() const
{
    return m_ui->weight;
}
QLineEdit *NewUserWindow::heightMetric() const
{
    return m_ui->heightMetric;
}
QLineEdit *NewUserWindow::heightFeet() const
{
    return m_ui->heightFeet;
}
QLineEdit *NewUserWindow::heightInches() const
{
    return m_ui->heightInches;
}
QButtonGroup *NewUserWindow::activity() const
{
    return m_ui->activityGroup;
}

// The height label's buddy moves to a visible field, the feet field under imperial units, so its
// shortcut never sends the focus to a hidden one.
void NewUserWindow::ShowHeightFields()
{
    const bool metric = m_model.Metric();
    m_ui->metricHeight->setVisible(metric);
    m_ui->imperialHeight->setVisible(!metric);
    m_ui->heightLabel->setBuddy(metric ? m_ui->heightMetric : m_ui->heightFeet);
}

// Both sex flags are copied so the model can tell when neither button is checked. The weight is
// read here and again in accept once the field's own check passed.
void NewUserWindow::Collect()
{
    m_model.Name = m_ui->name->text();
    m_model.BirthDay = m_ui->birthDay->currentIndex() + 1;
    m_model.BirthMonth = m_ui->birthMonth->currentIndex() + 1;
    m_model.BirthYear = m_ui->birthYear->text();
    m_model.Protect = m_ui->protect->isChecked();
    m_model.Password = m_ui->password->text();
    m_model.Confirmation = m_ui->confirmation->text();
    m_model.Male = m_ui->male->isChecked();
    m_model.Female = m_ui->female->isChecked();
    m_model.Weight = m_ui->weight->Weight();
    m_model.HeightCm = m_ui->heightMetric->text();
    m_model.HeightFeet = m_ui->heightFeet->text();
    m_model.HeightInches = m_ui->heightInches->text();
    m_model.ActivityLevel = m_ui->activityGroup->checkedId();
}

// A height failure focuses the field of the current units; any field this switch does not name
// leaves the focus where it is.
bool NewUserWindow::Failed(const TEntryCheck &check)
{
    if (check.Ok())
        return false;
    Prompts().Warning(this, check.Message);
    switch (check.Focus) {
    case ufName: m_ui->name->setFocus(); break;
    case ufBirthDate: m_ui->birthDay->setFocus(); break;
    case ufHeight: (m_model.Metric() ? m_ui->heightMetric : m_ui->heightFeet)->setFocus(); break;
    case ufHeightInches: m_ui->heightInches->setFocus(); break;
    case ufPassword: m_ui->password->setFocus(); break;
    case ufSex: m_ui->male->setFocus(); break;
    default: break;
    }
    return true;
}

// The model's checks run before and after the weight field's check, and the account is created
// only after all three pass; any failure returns with the dialog still open.
void NewUserWindow::accept()
{
    Collect();
    if (Failed(m_model.CheckBeforeWeight()) || !m_ui->weight->CheckWeight())
        return;
    m_model.Weight = m_ui->weight->Weight();
    if (Failed(m_model.CheckAfterWeight()))
        return;
    m_model.Create();
    QDialog::accept();
}

} // namespace korvane::ui
