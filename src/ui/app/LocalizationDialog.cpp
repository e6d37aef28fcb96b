#include "LocalizationDialog.h"

#include "HelpWindow.h"
#include "core/app/Configurator.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/Prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvane::ui {

namespace {

QButtonGroup *Choice(QWidget *owner, QVBoxLayout *layout, const QString &title, const QStringList &options)
{
    auto *box = new QGroupBox(title, owner);
    auto *inner = new QVBoxLayout(box);
    auto *group = new QButtonGroup(owner);
    for (int i = 0; i < options.size(); ++i) {
        auto *radio = new QRadioButton(options[i], box);
        group->addButton(radio, i);
        inner->addWidget(radio);
    }
    layout->addWidget(box);
    return group;
}

} // namespace

LocalizationDialog::LocalizationDialog(TConfigurator &config, std::function<void()> save, QWidget *parent)
    : QDialog(parent),
      m_config(config),
      m_save(std::move(save))
{
    setWindowTitle(QStringLiteral("Localization options"));
    SetHelpTopic(this, 75);
    auto *layout = new QVBoxLayout(this);
    auto *headline = new QLabel(QStringLiteral("Localization Options"), this);
    QFont f = headline->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    headline->setFont(f);
    layout->addWidget(headline);

    m_metric = Choice(this, layout, QStringLiteral("  Measurement system  "),
                      {QStringLiteral("US/Imperial (inch/lbs)"), QStringLiteral("Metric (cm/kg)")});

    auto *dayBox = new QGroupBox(QStringLiteral("    First Day of Week    "), this);
    auto *dayLayout = new QVBoxLayout(dayBox);
    m_firstDay = new QComboBox(dayBox);
    m_firstDay->addItems({QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                          QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
                          QStringLiteral("Sunday")});
    dayLayout->addWidget(m_firstDay);
    layout->addWidget(dayBox);

    m_clock = Choice(
        this, layout, QStringLiteral("  Time format  "),
        {QStringLiteral("12 hour format  (example: 08:34 PM)"), QStringLiteral("24 hour format  (example: 20:34)")});
    m_decimal = Choice(this, layout, QStringLiteral("  Floating point character  "),
                       {QStringLiteral(". (example: 3.14)"), QStringLiteral(", (example: 3,14)")});
    m_energy = Choice(this, layout, QStringLiteral(" I want to measure energy in: "),
                      {QStringLiteral("Calories (kcal)"), QStringLiteral("Kilojoules (kj)")});

    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(75); });

    m_metric->button(int(m_config.MetricSystem()))->setChecked(true);
    m_firstDay->setCurrentIndex(int(m_config.FirstDOW()));
    m_clock->button(int(m_config.TimeFormat()))->setChecked(true);
    m_decimal->button(m_config.FloatingChar() == u',' ? 1 : 0)->setChecked(true);
    m_energy->button(int(m_config.EnergySystem()))->setChecked(true);
}

void LocalizationDialog::accept()
{
    m_config.SetFloatingChar(m_decimal->checkedId() == 1 ? u',' : u'.');
    m_config.SetMetricSystem(TMetricSystem(m_metric->checkedId()));
    m_config.SetTimeFormat(TTimeFormat(m_clock->checkedId()));
    m_config.SetEnergySystem(TEnergySystem(m_energy->checkedId()));
    m_config.SetFirstDOW(TWeekDays(m_firstDay->currentIndex()));
    if (m_save) {
        try {
            m_save();
        } catch (const EKorvaneError &) {
            Prompts().Warning(this, QStringLiteral("Your settings are in use now, but they could not be saved."));
        }
    }
    QDialog::accept();
}

} // namespace korvane::ui
