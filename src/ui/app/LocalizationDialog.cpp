/*
 * Shows the localization choices from a TLocalizationModel built over the configurator, and writes
 * them back on OK. The constructor gives each radio button the stored value as its id, so button()
 * and checkedId() translate directly between the form and the model in both directions. accept
 * copies the selections into the model, applies them, then runs the save callback. A failed save
 * only warns, and the dialog still closes.
 */
#include "LocalizationDialog.h"
#include "ui_LocalizationDialog.h"

#include "HelpWindow.h"
#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 75;
}

LocalizationDialog::LocalizationDialog(TConfigurator &config, std::function<void()> save, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::LocalizationDialog>()),
      m_model(config),
      m_save(std::move(save))
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    QFont f = m_ui->headline->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    m_ui->headline->setFont(f);
    // The combo index and the TWeekDays value are used interchangeably (setCurrentIndex from
    // FirstDOW, TWeekDays from currentIndex), so this list must keep the enum's order.
    m_ui->firstDay->addItems({QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                              QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
                              QStringLiteral("Sunday")});

    // The groups answer with the stored values.
    m_ui->measurementGroup->setId(m_ui->imperial, msUS_Imperial);
    m_ui->measurementGroup->setId(m_ui->metric, msMetric);
    m_ui->clockGroup->setId(m_ui->hours12, hr12);
    m_ui->clockGroup->setId(m_ui->hours24, hr24);
    // The decimal character has no enum: id 1 stands for comma and 0 for point, matching the tests
    // below and in accept.
    m_ui->decimalGroup->setId(m_ui->point, 0);
    m_ui->decimalGroup->setId(m_ui->comma, 1);
    m_ui->energyGroup->setId(m_ui->calories, eCalories);
    m_ui->energyGroup->setId(m_ui->kilojoules, eKJ);

    m_ui->measurementGroup->button(m_model.MetricSystem)->setChecked(true);
    m_ui->firstDay->setCurrentIndex(m_model.FirstDOW);
    m_ui->clockGroup->button(m_model.TimeFormat)->setChecked(true);
    // Any stored FloatingChar other than ',' is shown as the point.
    m_ui->decimalGroup->button(m_model.FloatingChar == u',' ? 1 : 0)->setChecked(true);
    m_ui->energyGroup->button(m_model.EnergySystem)->setChecked(true);

    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &LocalizationDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The help button opens the same topic number that SetHelpTopic gave this dialog for F1.
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

LocalizationDialog::~LocalizationDialog() = default;

QButtonGroup *LocalizationDialog::measurement() const
{
    return m_ui->measurementGroup;
}
QComboBox *LocalizationDialog::firstDay() const
{
    return m_ui->firstDay;
}
QButtonGroup *LocalizationDialog::clock() const
{
    return m_ui->clockGroup;
}
QButtonGroup *LocalizationDialog::decimal() const
{
    return m_ui->decimalGroup;
}
QButtonGroup *LocalizationDialog::energy() const
{
    return m_ui->energyGroup;
}

void LocalizationDialog::accept()
{
    m_model.MetricSystem = TMetricSystem(m_ui->measurementGroup->checkedId());
    m_model.FirstDOW = TWeekDays(m_ui->firstDay->currentIndex());
    m_model.TimeFormat = TTimeFormat(m_ui->clockGroup->checkedId());
    m_model.FloatingChar = m_ui->decimalGroup->checkedId() == 1 ? u',' : u'.';
    m_model.EnergySystem = TEnergySystem(m_ui->energyGroup->checkedId());
    // Apply runs before the save, so the new settings are in use even when writing the file fails,
    // which is what the warning tells the user.
    m_model.Apply();
    if (m_save) {
        try {
            m_save();
        } catch (const EKorvaneError &error) {
            Prompts().Warning(
                this, FailureText(QStringLiteral("Your settings are in use now, but they could not be saved."), error));
        }
    }
    // The dialog closes as accepted after a warned EKorvaneError as well. Other exception types
    // are not caught here and leave accept before the dialog closes.
    QDialog::accept();
}

} // namespace korvane::ui
