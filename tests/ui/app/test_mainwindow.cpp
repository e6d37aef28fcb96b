/*
 * Tests the main window's command table and the screen registry it uses. initTestCase points the
 * data folder at a temporary directory and registers all screens once; a test can then replace one
 * screen with RegisterScreen to see the day it was opened on. The window enables commands by
 * whether a user is set. It opens the registered screen for the calendar's selected day and emits
 * refreshRequested when the day changes and after a screen closes. Other tests cover the About
 * text taken from the string table, the table's agreement with its identifiers, and Exit.
 */
#include "ScriptedPrompter.h"

#include "core/app/DataFolder.h"
#include "core/app/StringTable.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "ui/app/MainActions.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Screens.h"
#include "ui/controls/MyBigCalendar.h"

#include <QAction>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace korvane::ui;

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        korvane::SetDataFolder(m_dir.path());
        RegisterAllScreens();
    }

    void everyCommandIsThereAndOnlyAvailableScreensAreEnabled()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Korvane"));
        for (const TMainAction &a : MainActions()) {
            QAction *action = window.action(a.Name);
            QVERIFY2(action, qPrintable(a.Name));
            QCOMPARE(action->text(), a.MenuText);
            // Each menu text is the caption with its mnemonic ampersands added.
            QCOMPARE(QString(a.MenuText).remove(u'&'), a.Caption);
        }
        // These counts pin the table sizes, so adding a command or a help question means updating
        // them.
        QCOMPARE(MainActions().size(), 35);
        QCOMPARE(HelpQuestions().size(), 12);
        for (const char *name : {"LogOffAction", "ExitAction", "AskQuest", "AboutAction"})
            QVERIFY(window.action(QString::fromLatin1(name)));

        // Nobody is logged in: only the sample report works.
        QVERIFY(window.action(TActionId::TestReportAction)->isEnabled());
        // With no user, commands that need one, such as FoodLog, stay disabled, while the sample
        // report stays enabled.
        QVERIFY(!window.action(TActionId::FoodLog)->isEnabled());
        // Every command of the table opens a screen of its own.
        for (const TMainAction &a : MainActions())
            QVERIFY2(!a.NeedsUser || ScreenFor(a.Id), qPrintable(a.Name));
        // LogOffAction is disabled while no user is set.
        QVERIFY(!window.action(QStringLiteral("LogOffAction"))->isEnabled());

        bool opened = false;
        double openedOn = 0;
        // The replacement records the day it is opened on instead of opening a window.
        RegisterScreen(TActionId::WeightLogAction, [&](QWidget *, double day) {
            opened = true;
            openedOn = day;
        });
        // Once a user name is set, every command of the table becomes enabled, and LogOffAction as
        // well.
        window.SetUserName(QStringLiteral("Ann"));
        QVERIFY(window.action(TActionId::WeightLogAction)->isEnabled());
        QVERIFY(window.action(TActionId::FoodLog)->isEnabled());
        for (const TMainAction &a : MainActions())
            QVERIFY2(window.action(a.Id)->isEnabled(), qPrintable(a.Name));
        QVERIFY(window.action(QStringLiteral("LogOffAction"))->isEnabled());
        QSignalSpy refreshed(&window, &MainWindow::refreshRequested);
        window.calendar()->setSelectedDate(QDate(2026, 3, 5));
        QCOMPARE(refreshed.count(), 1);
        window.action(TActionId::WeightLogAction)->trigger();
        QVERIFY(opened);
        // The screen gets the selected date as a day number from DateToDayNumber.
        QCOMPARE(openedOn, korvane::DateToDayNumber(QDate(2026, 3, 5)));
        QCOMPARE(refreshed.count(), 2); // "refresh" after the screen closed
        test::MaybeGrab(&window, QStringLiteral("main-window"));

        // NextMonth keeps the day of the month where it exists. From 31 January it falls to 28
        // February 2026, and PreviousMonth from there keeps the 28th.
        window.calendar()->NextMonth();
        QCOMPARE(window.selectedDay(), QDate(2026, 4, 5));
        window.calendar()->setSelectedDate(QDate(2026, 1, 31));
        window.calendar()->NextMonth();
        QCOMPARE(window.selectedDay(), QDate(2026, 2, 28));
        window.calendar()->PreviousMonth();
        QCOMPARE(window.selectedDay(), QDate(2026, 1, 28));
    }

    void aboutGoesThroughThePrompter()
    {
        test::ScopedPrompter prompts;
        MainWindow window;
        // The version shown is the string table's, as in the title label.
        korvane::WriteStringTable(korvane::DataFile(QStringLiteral("rs.dat")),
                                  {{korvane::sidVersion, QStringLiteral("7.1 <beta>")}});
        korvane::OpenStringTable();
        // The string table is open only while About runs. The first text shown is the title and
        // the second is the HTML body.
        window.action(QStringLiteral("AboutAction"))->trigger();
        korvane::CloseStringTable();
        QCOMPARE(prompts->shown.value(0), QStringLiteral("About Korvane"));
        QVERIFY(prompts->shown.value(1).contains(QStringLiteral("<h3>Korvane 7.1 &lt;beta&gt;</h3>")));
    }

    void theActionTableAndItsRegistryHoldTogether()
    {
        // Each command is found by its identifier and named after it.
        QSet<QString> names;
        for (const TMainAction &a : MainActions()) {
            // MainAction must return the table entry itself, which is checked by comparing
            // addresses.
            QCOMPARE(&MainAction(a.Id), &a);
            names.insert(a.Name);
        }
        // A set of names as large as MainActionCount means no two commands share a name.
        QCOMPARE(names.size(), korvane::ui::MainActionCount);
        QCOMPARE(MainAction(TActionId::PALogs).Name, QStringLiteral("PALogs"));
        QVERIFY(!MainAction(TActionId::TestReportAction).NeedsUser);
        QVERIFY(MainAction(TActionId::PIAction).NeedsUser);

        // A registration the table does not know fails at once.
        const auto outside = static_cast<TActionId>(korvane::ui::MainActionCount);
        // MainActionCount cast to TActionId is one past the identifiers the table holds, so it is
        // rejected with EInternalError.
        QVERIFY_THROWS_EXCEPTION(korvane::EInternalError, RegisterScreen(outside, [](QWidget *, double) {}));
        // An empty function is rejected as well, and so is asking for the screen of an unknown
        // identifier.
        QVERIFY_THROWS_EXCEPTION(korvane::EInternalError, RegisterScreen(TActionId::PALogs, {}));
        QVERIFY_THROWS_EXCEPTION(korvane::EInternalError, ScreenFor(outside));
    }

    void exitCloses()
    {
        MainWindow window;
        window.show();
        window.action(QStringLiteral("ExitAction"))->trigger();
        // QTRY_VERIFY polls until the window is hidden, since trigger() need not close it at once.
        QTRY_VERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
