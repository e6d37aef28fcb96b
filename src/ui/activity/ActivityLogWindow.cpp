/*
 * A window for logging the activities of one day: the calendar picks the day, a filterable
 * activity list fills the entry fields, and a second list shows the day's logged entries with
 * energy burned and added at that day's resting rate. Logging, unlogging and saving go through the
 * activity log model, which holds pending days until Save writes them. m_shown keeps the entries
 * in the order of the logged list, so the current row indexes it directly. OK saves any pending
 * work before closing; Escape or the close button asks first.
 */
#include "ActivityLogWindow.h"

#include "ui_ActivityLogWindow.h"

#include "ActivityList.h"

#include "core/activity/ActivityRules.h"
#include "core/activity/ActivityScreens.h"
#include "core/activity/SportsDB.h"
#include "core/app/Configurator.h"
#include "core/app/ErrorText.h"
#include "core/app/StringUtils.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "core/storage/VarConsts.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QToolButton>

#include <cmath>

namespace korvane::ui {

namespace {

// One topic serves both the window's help key and the Help button.
constexpr int HelpTopic = 80;

// Keeps only the fractional part of a date-time number: 0.75 gives 64800 seconds, that is 18:00.
// The modulo turns a fraction that rounds up to a whole day into 00:00.
QTime TimeOfDay(double T)
{
    const double fraction = T - std::floor(T);
    return QTime(0, 0).addSecs(int(std::lround(fraction * 86400)) % 86400);
}

// The inverse of TimeOfDay: 18:00 gives 64800 / 86400 = 0.75, with no day part.
double DayFraction(const QTime &T)
{
    return QTime(0, 0).secsTo(T) / 86400.0;
}

bool IsEnter(const QKeyEvent *Event)
{
    // The main Return key and the keypad Enter count alike.
    return Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
}

/** Adds a command with a shortcut to the window and binds @p button to it. */
void Command(QDialog *window, QPushButton *button, const QKeySequence &key, const std::function<void()> &run)
{
    // The action carries the button's text; its shortcut runs the command only while the button is
    // enabled, the same condition under which a click can happen.
    auto *action = new QAction(button->text(), window);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    QObject::connect(action, &QAction::triggered, window, [button, run] {
        if (button->isEnabled())
            run();
    });
    QObject::connect(button, &QPushButton::clicked, window, run);
}

} // namespace

ActivityLogWindow::ActivityLogWindow(double Day, TRateOn RateOn, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ActivityLogWindow>()),
      m_log(Day),
      m_rateOn(RateOn ? std::move(RateOn) : TRateOn(&RestingRateOn))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    SetHelpTopic(this, HelpTopic);

    SetUpActivityList(m_ui->activityList);
    SetUpActivityList(m_ui->loggedList);
    m_ui->calendar->SetStaticCalendar(true);
    m_ui->calendar->SetSelectedDate(m_log.Day());
    m_ui->durationEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    // The time field follows the configured clock: 24-hour, or 12-hour with AM/PM.
    m_ui->timeEdit->setDisplayFormat(Configurator().TimeFormat() == hr24 ? QStringLiteral("HH:mm")
                                                                         : QStringLiteral("hh:mm AP"));
    // New entries default to the current time of day.
    m_ui->timeEdit->setTime(QTime::currentTime());
    // Unlog waits until a logged entry is shown, and Save until something has been logged.
    m_ui->unlogButton->setEnabled(false);
    m_ui->saveButton->setEnabled(false);
    // With no auto-default button, Return in a field never presses OK; the event filter decides
    // what Return does instead.
    for (QAbstractButton *b : m_ui->buttons->buttons()) {
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setAutoDefault(false);
    }

    Command(this, m_ui->logButton, QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { LogActivity(); });
    Command(this, m_ui->unlogButton, QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { Unlog(); });
    Command(this, m_ui->saveButton, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveChanges(); });
    connect(m_ui->calendar, &TMyCalendar::OnSelectDate, this, [this] { SelectDay(m_ui->calendar->SelectedDate()); });
    connect(m_ui->filterEdit, &QLineEdit::textEdited, this, &ActivityLogWindow::FilterActivities);
    connect(m_ui->activityList, &QTreeWidget::itemClicked, this, &ActivityLogWindow::ChooseActivity);
    connect(m_ui->activityList, &QTreeWidget::itemActivated, this, &ActivityLogWindow::ChooseActivity);
    connect(m_ui->loggedList, &QTreeWidget::itemClicked, this, &ActivityLogWindow::ShowLoggedEntry);
    connect(m_ui->loggedList, &QTreeWidget::itemActivated, this, &ActivityLogWindow::ShowLoggedEntry);
    // Each of the three fields can change the figures and whether logging is possible.
    for (QLineEdit *field : {m_ui->activityEdit, m_ui->metEdit, m_ui->durationEdit})
        connect(field, &QLineEdit::textChanged, this, &ActivityLogWindow::UpdateFigures);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &ActivityLogWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &ActivityLogWindow::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    // The filter and the list take Return and Down for themselves; the text
    // fields leave the window's Ctrl+Insert, Ctrl+Delete and Ctrl+S to it.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->filterEdit), static_cast<QWidget *>(m_ui->activityList),
                       static_cast<QWidget *>(m_ui->activityEdit), static_cast<QWidget *>(m_ui->metEdit),
                       static_cast<QWidget *>(m_ui->durationEdit), static_cast<QWidget *>(m_ui->loggedList)})
        w->installEventFilter(this);
    // The ampersand gives OK an Alt+O mnemonic.
    m_ui->buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    // The line edit's clear button is a QToolButton child; giving it a name lets screen readers
    // announce it.
    for (QToolButton *clear : m_ui->filterEdit->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Clear the filter"));
    m_ui->activityList->setAccessibleName(QStringLiteral("Activities"));
    m_ui->loggedList->setAccessibleName(QStringLiteral("Logged Activities"));

    // The activity list is filled first; SelectDay then reads the rate, which the logged list and
    // the figures both use.
    FillActivities();
    SelectDay(m_log.Day());
    resize(1100, 660);
    m_ui->filterEdit->setFocus();
}

bool ActivityLogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // A line edit would take Ctrl+Insert (copy) and Ctrl+Delete (delete a word) as its own.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        const QKeySequence commands[] = {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                         QKeySequence(Qt::CTRL | Qt::Key_S)};
        // Ignored and filtered out, the override lets the window's QAction shortcuts take these
        // keys instead of the focused field.
        for (const QKeySequence &command : commands)
            if (pressed == command) {
                event->ignore();
                return true;
            }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Down in the filter moves into the list, making the first row current when there is none;
    // with an empty list the key stays with the filter.
    if (watched == m_ui->filterEdit && key->key() == Qt::Key_Down && m_ui->activityList->topLevelItemCount() > 0) {
        if (!m_ui->activityList->currentItem())
            m_ui->activityList->setCurrentItem(m_ui->activityList->topLevelItem(0));
        m_ui->activityList->setFocus();
        return true;
    }
    if ((watched == m_ui->filterEdit || watched == m_ui->activityList) && IsEnter(key)) {
        TakeActivity(); // never the dialog's OK
        return true;
    }
    // Return on a logged entry loads it into the fields, as a click does.
    if (watched == m_ui->loggedList && IsEnter(key)) {
        ShowLoggedEntry();
        return true;
    }
    if ((watched == m_ui->activityEdit || watched == m_ui->metEdit || watched == m_ui->durationEdit) && IsEnter(key)) {
        // Return in an entry field logs the activity, as the "Log Activity" command does.
        if (m_ui->logButton->isEnabled())
            LogActivity();
        // The key is consumed even when logging is disabled, so Return cannot reach the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ActivityLogWindow::TakeActivity()
{
    // With no current activity, Return does nothing.
    if (!m_ui->activityList->currentItem())
        return;
    ChooseActivity();
    // The duration comes next, with its default selected so typing replaces it.
    m_ui->durationEdit->setFocus();
    m_ui->durationEdit->selectAll();
}

ActivityLogWindow::~ActivityLogWindow() = default;

void ActivityLogWindow::SelectDay(double Day)
{
    // The model's day is used from here on rather than Day itself, and the calendar is set again
    // only when the two differ.
    m_log.SelectDay(Day);
    // The rate is read before the logged list and the figures, which both use it.
    m_rate = m_rateOn(m_log.Day());
    if (m_ui->calendar->SelectedDate() != m_log.Day())
        m_ui->calendar->SetSelectedDate(m_log.Day());
    FillLogged();
    UpdateFigures();
}

void ActivityLogWindow::FillLogged()
{
    m_ui->loggedLabel->setText(QStringLiteral("Logged Activities ") + FormatDateShort(m_log.Day()));
    m_ui->loggedList->clear();
    // A copy of the model's entries that stays in step with the list rows until the next refill.
    m_shown = m_log.Shown();
    const QString unit = u' ' + EnergyUnitShort();
    QList<QTreeWidgetItem *> items;
    for (const TSECERec &e : m_shown) {
        auto *item = new QTreeWidgetItem({FormatTimeOfDay(e.secTime) + u' ' + e.secName,
                                          QString::number(e.secDUR) + QStringLiteral(" min"),
                                          ActivityEnergyNumber(ActivityBurned(e.secMET, e.secDUR, m_rate)) + unit,
                                          ActivityEnergyNumber(ActivityAdded(e.secMET, e.secDUR, m_rate)) + unit});
        // The duration and both energy columns are right-aligned.
        for (int c = 1; c < 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    m_ui->loggedList->addTopLevelItems(items);
    // A refill leaves no current entry, so Unlog waits for another entry to be shown.
    m_ui->unlogButton->setEnabled(false);
}

void ActivityLogWindow::FillActivities()
{
    FillActivityList(m_ui->activityList, m_chooser, true);
}

void ActivityLogWindow::FilterActivities(const QString &Text)
{
    // The filter returns the row to select, which SelectActivityRow ignores when it is not in the
    // refilled list.
    const int best = m_chooser.Filter(Text);
    FillActivities();
    // Clearing MET and duration reruns UpdateFigures through textChanged; the activity name stays.
    m_ui->metEdit->clear();
    m_ui->durationEdit->clear();
    SelectActivityRow(m_ui->activityList, best);
}

void ActivityLogWindow::ChooseActivity()
{
    // The current row's position in the list is its position in the chooser's shown activities;
    // with no activity there, the fields keep their texts.
    const TSport *s = m_chooser.At(m_ui->activityList->indexOfTopLevelItem(m_ui->activityList->currentItem()));
    if (!s)
        return;
    m_ui->activityEdit->setText(TActivityChooser::ShownName(*s));
    m_ui->metEdit->setText(FormatUserNumber(s->METValue, 2));
    // The duration starts at the activity's default period.
    m_ui->durationEdit->setText(QString::number(s->DefaultPeriod));
}

void ActivityLogWindow::ShowLoggedEntry()
{
    const int row = m_ui->loggedList->indexOfTopLevelItem(m_ui->loggedList->currentItem());
    // With no current entry the index is -1, and nothing is shown.
    if (row < 0 || row >= int(m_shown.size()))
        return;
    const TSECERec &e = m_shown[size_t(row)];
    m_ui->activityEdit->setText(e.secName);
    m_ui->metEdit->setText(FormatUserNumber(e.secMET, 2));
    m_ui->durationEdit->setText(QString::number(e.secDUR));
    m_ui->timeEdit->setTime(TimeOfDay(e.secTime));
    m_ui->unlogButton->setEnabled(true);
}

void ActivityLogWindow::UpdateFigures()
{
    const std::optional<TActivityFigures> figures =
        ActivityFigures(m_ui->metEdit->text(), m_ui->durationEdit->text(), m_rate);
    m_ui->burnedEdit->setText(figures ? figures->Burned : QString());
    m_ui->addedEdit->setText(figures ? figures->Added : QString());
    // Logging needs readable figures and a name that is not blank.
    m_ui->logButton->setEnabled(figures && !m_ui->activityEdit->text().trimmed().isEmpty());
}

void ActivityLogWindow::LogActivity()
{
    // The texts are read again here, so a call that slips past a disabled button still logs
    // nothing unreadable.
    const std::optional<double> met = ReadActivityMET(m_ui->metEdit->text());
    const std::optional<int> minutes = ReadActivityMinutes(m_ui->durationEdit->text());
    const QString name = m_ui->activityEdit->text().trimmed();
    if (!met || !minutes || name.isEmpty())
        return;
    TSECERec entry;
    // The entry stores only the time of day; the day is the one the model has selected.
    entry.secTime = DayFraction(m_ui->timeEdit->time());
    entry.secName = name;
    entry.secMET = float(*met);
    entry.secDUR = *minutes;
    m_log.Log(entry);
    FillLogged();
    // Whether Save is enabled is left to the model after each log.
    m_ui->saveButton->setEnabled(m_log.SaveEnabled());
}

void ActivityLogWindow::Unlog()
{
    const int row = m_ui->loggedList->indexOfTopLevelItem(m_ui->loggedList->currentItem());
    if (row < 0 || row >= int(m_shown.size()))
        return;
    if (!Prompts().Confirm(this, QStringLiteral("Do you really want to delete(unlog)  ") + m_shown[size_t(row)].secName
                                     + QStringLiteral(" ?")))
        return;
    // The same row indexes m_shown and the model's entries, since both come from one call to
    // Shown.
    m_log.Unlog(row);
    FillLogged();
}

bool ActivityLogWindow::SaveChanges()
{
    try {
        // A failed save raises EKorvaneError, caught below; on success the rate is read again and
        // the list refilled.
        m_log.Save();
    } catch (const EKorvaneError &error) {
        // The pending days stay as they are: nothing is lost, the user can try again.
        Prompts().Warning(this, FailureText(QStringLiteral("The logged activities could not be saved."), error));
        return false;
    }
    m_rate = m_rateOn(m_log.Day());
    FillLogged();
    m_ui->saveButton->setEnabled(false);
    return true;
}

void ActivityLogWindow::accept()
{
    // OK saves only when something is pending, and a failed save keeps the window open.
    if (m_log.HasPending() && !SaveChanges())
        return;
    QDialog::accept();
}

void ActivityLogWindow::reject()
{
    // Every pending day is work, an unlogged activity included: leaving asks first.
    if (m_log.HasPending()) {
        switch (AskToSave(this, QStringLiteral("Would you like to save the logged activities?"))) {
        case TSaveAnswer::Cancel: return;
        case TSaveAnswer::Save:
            if (!SaveChanges())
                return;
            // After a successful save the window closes as accepted, not rejected.
            QDialog::accept();
            return;
        case TSaveAnswer::Discard: break;
        }
    }
    // Reached on Discard or when nothing is pending.
    QDialog::reject();
}

} // namespace korvane::ui
