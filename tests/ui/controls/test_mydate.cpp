/*
 * Tests the date field and its calendar as a user drives them. Each test first creates a
 * TFixedClock so that "today" is a known day before any widget is built. The field tests type
 * text, call ReadField or move the focus, and count UserOnDateChange with a QSignalSpy. The
 * calendar tests step between months, pick days and press keys, then check SelectedDate, the shown
 * month and how often OnSelectDate fired.
 */
#include "ScriptedPrompter.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/storage/DayNumber.h"
#include "ui/controls/MyCalendar.h"
#include "ui/controls/MyDate.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestMyDate : public QObject
{
    Q_OBJECT

private:
    // Converts a calendar date into the day number that SelectedDate and Date return, so
    // expectations can be written as year, month and day.
    static double Day(int y, int m, int d) { return DateToDayNumber(QDate(y, m, d)); }

private Q_SLOTS:
    void typedDateIsReadAndAnnounced()
    {
        TFixedClock clock(QDate(2026, 6, 15));
        TMyDate field;
        field.show();
        // A new field shows today in the long format, here the fixed clock's 15 June 2026.
        QCOMPARE(field.text(), QStringLiteral("15 June 2026"));
        QCOMPARE(test::UnnamedControls(&field), QStringList()); // the drop-down button is named
        QSignalSpy changed(&field, &TMyDate::UserOnDateChange);
        // The expected text comes from the same ParseUserDate and FormatDateLong pair, so the
        // check holds whichever order the parser reads day and month in.
        field.setText(QStringLiteral("5/3"));
        field.ReadField();
        QCOMPARE(field.text(), FormatDateLong(ParseUserDate(QStringLiteral("5/3"))));
        QCOMPARE(changed.count(), 1);
        // Before any calendar exists, every ReadField of valid text counts as a change, even for
        // the same date, so the count goes from 1 to 2.
        field.ReadField(); // no calendar yet: confirmed again, announced again
        QCOMPARE(changed.count(), 2);
    }

    void badTextBeepsAndDropsTheCalendar()
    {
        TFixedClock clock(QDate(2026, 6, 15));
        TMyDate field;
        field.show();
        field.setText(QStringLiteral("12 May 2026"));
        QSignalSpy changed(&field, &TMyDate::UserOnDateChange);
        field.setText(QStringLiteral("not a date"));
        // Unreadable text makes ReadField create the calendar, select today in it and put today's
        // text in the field, with no change announced.
        field.ReadField();
        QVERIFY(field.Calendar());
        QCOMPARE(field.Calendar()->SelectedDate(), Day(2026, 6, 15));
        QCOMPARE(field.text(), QStringLiteral("15 June 2026")); // today, whatever the field showed
        QCOMPARE(changed.count(), 0);
        test::MaybeGrab(field.Calendar(), QStringLiteral("date-calendar"));
        // The calendar is hidden but kept, so the ReadField calls below compare against its
        // selected date.
        field.Calendar()->hide();

        // With a calendar: an unchanged date announces nothing, a changed one exactly once.
        field.setText(QStringLiteral("15 June 2026"));
        // The selected date is already 15 June 2026, so this read announces nothing.
        field.ReadField();
        QCOMPARE(changed.count(), 0);
        field.setText(QStringLiteral("3 Jan 2026"));
        // A different day is announced once, rewritten in long form and becomes the calendar's
        // selection.
        field.ReadField();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field.text(), QStringLiteral("3 January 2026"));
        QCOMPARE(field.Calendar()->SelectedDate(), Day(2026, 1, 3));
    }

    void leavingTheFieldReadsItButClosingItsWindowDoesNot()
    {
        TFixedClock clock(QDate(2026, 6, 15));
        QDialog window;
        // The field and the line edit are children of the dialog, so they are deleted with it at
        // the end of the test.
        auto *field = new TMyDate(&window);
        auto *other = new QLineEdit(&window);
        other->setAccessibleName(QStringLiteral("other"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // Focus changes only take effect in an active window, so the test waits for activation
        // before moving the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy changed(field, &TMyDate::UserOnDateChange);

        field->setFocus();
        field->setText(QStringLiteral("3 Jan 2026"));
        other->setFocus(); // the field is left: read and announced
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field->text(), QStringLiteral("3 January 2026"));

        // Closing the window while the field holds the focus: the screen
        // behind it may be half destroyed, so nothing is announced.
        field->setFocus();
        field->setText(QStringLiteral("4 Jan 2026"));
        // The field loses the focus while still holding unread text, and the count stays at 1, so
        // hiding the window takes a path that does not announce.
        window.hide();
        QCOMPARE(changed.count(), 1);
    }

    void pickingADayInTheDropDown()
    {
        TFixedClock clock(QDate(2026, 6, 15));
        TMyDate field;
        field.show();
        QSignalSpy changed(&field, &TMyDate::UserOnDateChange);
        // DropDown creates and shows the calendar, so Calendar() is non-null from here on.
        field.DropDown();
        TMyCalendar *cal = field.Calendar();
        QVERIFY(cal->isVisible());
        // One month after June 2026 is July, so picking day 9 gives 9 July 2026, closes the
        // drop-down, fills the field and announces once.
        cal->ShowNextMonth();
        cal->PickDay(9);
        QVERIFY(!cal->isVisible());
        QCOMPARE(field.text(), QStringLiteral("9 July 2026"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field.Date(), Day(2026, 7, 9));
    }

    void calendarGridAndStepping()
    {
        TFixedClock clock(QDate(2015, 1, 20));
        TMyCalendar cal;
        QCOMPARE(cal.TitleText(), QStringLiteral("January, 2015"));
        // With Sunday first, 1 January 2015 falls in column 4 of the first row and the empty
        // column 3 reads 0; with Monday first the 1st moves to column 3.
        cal.SetFirstDOW(Sunday);
        QCOMPARE(cal.HeaderLetters().join(QString()), QStringLiteral("SMTWTFS"));
        QCOMPARE(cal.DayAt(0, 4), 1); // 1 January 2015 was a Thursday
        QCOMPARE(cal.DayAt(0, 3), 0);
        cal.SetFirstDOW(Monday);
        QCOMPARE(cal.HeaderLetters().join(QString()), QStringLiteral("MTWTFSS"));
        QCOMPARE(cal.DayAt(0, 3), 1);
        // Only the displayed month changes; the selection stays on the clock's day.
        cal.ShowPreviousMonth();
        QCOMPARE(cal.TitleText(), QStringLiteral("December, 2014"));
        QCOMPARE(cal.SelectedDate(), Day(2015, 1, 20)); // stepping does not select
        cal.show();
        cal.hide(); // hiding returns the display to the selected month
        QCOMPARE(cal.ShownMonth(), 1);
        QCOMPARE(cal.ShownYear(), 2015);

        QSignalSpy selected(&cal, &TMyCalendar::OnSelectDate);
        // Setting the date that is already selected emits no OnSelectDate.
        cal.SetSelectedDate(Day(2015, 1, 20));
        QCOMPARE(selected.count(), 0);
        // Making the calendar static also shows it, as the next line checks.
        cal.SetStaticCalendar(true);
        QVERIFY(cal.isVisible());
        cal.PickDay(31);
        QCOMPARE(selected.count(), 1);
        QVERIFY(cal.isVisible()); // a static calendar stays
    }

    void staticCalendarFromTheKeyboard()
    {
        TFixedClock clock(QDate(2015, 1, 20));
        TMyCalendar cal;
        cal.SetStaticCalendar(true);
        cal.setFocus();
        QSignalSpy selected(&cal, &TMyCalendar::OnSelectDate);
        // Each key moves from the previous step's day: Left and Right by one day, Up and Down by a
        // week (27 January plus 7 is 3 February), PageUp and PageDown by a month with the same day
        // number; the shown month follows, and each step emits OnSelectDate once.
        const struct
        {
            Qt::Key key;
            QDate day;
        } steps[] = {
            {Qt::Key_Left, QDate(2015, 1, 19)},   {Qt::Key_Right, QDate(2015, 1, 20)},
            {Qt::Key_Down, QDate(2015, 1, 27)},   {Qt::Key_Down, QDate(2015, 2, 3)},
            {Qt::Key_Up, QDate(2015, 1, 27)},     {Qt::Key_PageDown, QDate(2015, 2, 27)},
            {Qt::Key_PageUp, QDate(2015, 1, 27)}, {Qt::Key_PageUp, QDate(2014, 12, 27)},
        };
        for (const auto &step : steps) {
            QTest::keyClick(&cal, step.key);
            QCOMPARE(cal.SelectedDate(), DateToDayNumber(step.day));
            QCOMPARE(cal.ShownMonth(), step.day.month());
        }
        QCOMPARE(selected.count(), int(std::size(steps)));

        // A double click on a day chooses and confirms it.
        QSignalSpy activated(&cal, &TMyCalendar::dayActivated);
        int row = 0, column = 0;
        // Scans the grid row by row, columns 0 to 6, for the cell showing 10; after the last
        // PageUp the calendar shows December 2014.
        while (cal.DayAt(row, column) != 10)
            (column == 6) ? (++row, column = 0) : ++column;
        // The click point is the centre of that cell, taken from a 4 px margin, a 26 px title, a
        // 20 px header and 30 by 22 px cells; for row 1, column 2 it is (79, 83). These numbers
        // must match the calendar's drawing, or the click lands on another day.
        const QPoint cell(4 + column * 30 + 15, 4 + 26 + 20 + row * 22 + 11);
        QTest::mouseDClick(&cal, Qt::LeftButton, Qt::NoModifier, cell);
        QCOMPARE(cal.SelectedDate(), Day(2014, 12, 10));
        QCOMPARE(activated.count(), 1);

        // A drop-down calendar leaves the arrows alone.
        TMyCalendar dropDown;
        // A calendar that is not static ignores Left, so the selection stays on 20 January 2015.
        QTest::keyClick(&dropDown, Qt::Key_Left);
        QCOMPARE(dropDown.SelectedDate(), Day(2015, 1, 20));
    }
};

QTEST_MAIN(TestMyDate)
#include "test_mydate.moc"
