/*
 * Lets the user pick a log's day on a calendar, with four radio shortcuts for days relative to
 * today. Choosing a shortcut moves the calendar. Any calendar selection goes back through
 * DateChosen, which marks the matching shortcut, so the two stay in step. Activating a day or
 * pressing Open accepts the dialog, and chosenDay then gives the day number.
 */
#include "OpenLogDialog.h"

#include "ui_OpenLogDialog.h"

#include "core/app/Clock.h"
#include "core/storage/DayNumber.h"
#include "ui/app/HelpWindow.h"

#include <QPushButton>

#include <cmath>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 38;

} // namespace

OpenLogDialog::OpenLogDialog(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::OpenLogDialog>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->calendar->SetStaticCalendar(true);
    m_ui->calendar->SetSelectedDate(Today());
    const std::pair<QRadioButton *, int> shortcuts[] = {{m_ui->todayButton, 0},
                                                       {m_ui->yesterdayButton, -1},
                                                       {m_ui->beforeYesterdayButton, -2},
                                                       {m_ui->tomorrowButton, 1}};
    // Each shortcut's offset is copied into its lambda. Only the toggle that turns a button on
    // moves the calendar, so the button being switched off does nothing.
    for (const auto &[button, offset] : shortcuts)
        connect(button, &QRadioButton::toggled, this, [this, offset = offset](bool on) {
            if (on)
                m_ui->calendar->SetSelectedDate(DateToDayNumber(TodayDate().addDays(offset)));
        });
    connect(m_ui->calendar, &TMyCalendar::OnSelectDate, this, &OpenLogDialog::DateChosen);
    connect(m_ui->calendar, &TMyCalendar::dayActivated, this, &OpenLogDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &OpenLogDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttonBox->button(QDialogButtonBox::Open)->setDefault(true);
    m_ui->calendar->setFocus();
}

OpenLogDialog::~OpenLogDialog() = default;

double OpenLogDialog::chosenDay() const
{
    // Any fraction of the selected day number is dropped, so 45000.75 yields 45000.
    return std::floor(m_ui->calendar->SelectedDate());
}

void OpenLogDialog::setChosenDate(const QDate &Date)
{
    m_ui->calendar->SetSelectedDate(DateToDayNumber(Date));
}

void OpenLogDialog::DateChosen()
{
    // The shortcut of the chosen day is marked, or none.
    const qint64 offset = TodayDate().daysTo(DayNumberToDate(m_ui->calendar->SelectedDate()));
    QRadioButton *match = offset == 0    ? m_ui->todayButton
                          : offset == -1 ? m_ui->yesterdayButton
                          : offset == -2 ? m_ui->beforeYesterdayButton
                          : offset == 1  ? m_ui->tomorrowButton
                                         : nullptr;
    for (QRadioButton *button :
         {m_ui->todayButton, m_ui->yesterdayButton, m_ui->beforeYesterdayButton, m_ui->tomorrowButton}) {
        // Auto-exclusive buttons refuse to uncheck the checked one, so exclusivity is lifted while
        // each is set. This lets all four end unchecked for a date such as three days ahead.
        button->setAutoExclusive(false);
        button->setChecked(button == match);
        button->setAutoExclusive(true);
    }
}

} // namespace korvane::ui
