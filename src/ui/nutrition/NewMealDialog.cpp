/*
 * Collects a meal's name and time of day for adding a meal. The time field follows the user's
 * clock setting and starts at the current minute. OK passes only after CheckNewMealName returns no
 * warning, and callers then read mealName and mealTime.
 */
#include "NewMealDialog.h"

#include "ui_NewMealDialog.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/nutrition/PortionModel.h"
#include "core/storage/DayNumber.h"
#include "ui/controls/Prompter.h"

#include <QTimeEdit>

namespace korvane::ui {

void UseUserClock(QTimeEdit *Edit)
{
    // The 12-hour setting shows unpadded hours with an AM/PM marker; any other setting shows
    // two-digit 24-hour hours.
    Edit->setDisplayFormat(Configurator().TimeFormat() == hr12 ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm"));
}

NewMealDialog::NewMealDialog(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::NewMealDialog>())
{
    m_ui->setupUi(this);
    UseUserClock(m_ui->timeEdit);
    const QTime now = Now().time();
    // Seconds are dropped: at 14:37:52 the field starts at 14:37:00.
    m_ui->timeEdit->setTime(QTime(now.hour(), now.minute()));
    m_ui->nameEdit->selectAll();
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &NewMealDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

NewMealDialog::~NewMealDialog() = default;

QString NewMealDialog::mealName() const
{
    return m_ui->nameEdit->text().trimmed();
}

double NewMealDialog::mealTime() const
{
    return DateToDayNumber(DayNumberEpoch(), m_ui->timeEdit->time());
}

void NewMealDialog::accept()
{
    // A warning keeps the dialog open with the focus back on the name.
    if (const std::optional<QString> warning = CheckNewMealName(m_ui->nameEdit->text())) {
        Prompts().Warning(this, *warning);
        m_ui->nameEdit->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace korvane::ui
