/*
 * Drives the weekly check-in window over a shared body-records fixture and a scripted prompter
 * that records the messages shown. Each window is built with a starting day, the saved offer
 * preferences and a save callback. The tests compare its labels with the core's CheckInTexts, move
 * it with typed dates and keys, and read back what the callback received. A failing callback must
 * surface as one prompt. The main window must offer the check-in once per login and close it at
 * logoff, leaving the turned-off offer in the user's settings file.
 */
#include "BodyFixture.h"
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "core/app/Configurator.h"
#include "core/app/ConfData.h"
#include "core/app/UsersData.h"
#include "core/energy/CheckInModel.h"
#include "core/storage/XMLUtil.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Screens.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/MyDate.h"
#include "ui/energy/CheckInWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestCheckIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Units are set once for every test, so the core's texts and the window's labels are formatted
    // alike.
    void initTestCase()
    {
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
    }

    void showsTheModelsWeekAndKeepsTheOffer()
    {
        test::BodyFixture records;
        test::ScopedPrompter prompts;
        QList<TCheckInPrefs> saved;
        // The day passed is three days after the fixture's today. The lambda collects each
        // preferences value the window hands back, so its count shows how many saves happened.
        CheckInWindow w(records.today + 3, {true, 0}, [&](const TCheckInPrefs &p) { saved << p; });
        QCOMPARE(w.windowTitle(), QStringLiteral("Weekly Check-in"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Keyboard users start on the date field. The helper on the next line must list nothing,
        // which the findChild lookups by object name below rely on.
        QCOMPARE(QApplication::focusWidget(), w.findChild<TMyDate *>(QStringLiteral("dateField")));
        QCOMPARE(test::UnnamedControls(&w), QStringList());

        // A day after today shows the week ending today, with the core's texts.
        QCOMPARE(w.Shown().To, records.today);
        const TCheckInTexts t = CheckInTexts(ComputeCheckIn(records.today));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("headingLabel"))->text(), t.Heading);
        // Figure rows are named by index, so label i and value i must match pair i of the core's
        // figures, with a colon appended to the label.
        for (int i = 0; i < t.Figures.size(); ++i) {
            const auto *label = w.findChild<QLabel *>(QStringLiteral("figureLabel%1").arg(i));
            const auto *value = w.findChild<QLabel *>(QStringLiteral("figureValue%1").arg(i));
            QCOMPARE(label->text(), t.Figures[i].first + u':');
            QCOMPARE(value->text(), t.Figures[i].second);
        }
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("expenditureText"))->text(), t.ExpenditureSentence);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("targetText"))->text(), t.TargetSentence);
        // The fixture's goal (82 kg in 40 days) gives a target, and a day in nine has no food.
        QVERIFY(w.Shown().TargetIntake);
        QVERIFY(t.TargetSentence.startsWith(QStringLiteral("To keep the goal's date, eat about ")));
        test::MaybeGrab(&w, QStringLiteral("checkin"));
        w.resize(1280, 800);
        test::MaybeGrab(&w, QStringLiteral("checkin-1280x800"));

        // Another week, from the keyboard: the date typed, Enter shows it.
        auto *date = w.findChild<TMyDate *>(QStringLiteral("dateField"));
        date->setFocus();
        date->selectAll();
        // Typing replaces the selected text and Return commits it. The shown week spans seven days
        // ending on the typed day, so 1 June gives 26 May as its first day.
        QTest::keyClicks(date, QStringLiteral("1 June 2025"));
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(w.Shown().To, DateToDayNumber(QDate(2025, 6, 1)));
        QCOMPARE(w.Shown().From, DateToDayNumber(QDate(2025, 5, 26)));
        QVERIFY(w.isVisible());

        // The offer turned off, Escape closes and keeps it.
        w.findChild<QCheckBox *>(QStringLiteral("offerBox"))->setChecked(false);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // Exactly one save happens on closing, and LastShown holds the fixture's today, not the
        // end of the week that was browsed to.
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].Offer, false);
        QCOMPARE(saved[0].LastShown, records.today);
        QVERIFY(prompts->shown.isEmpty());
    }

    void aSettingsFileThatCannotBeWrittenIsSaid()
    {
        test::BodyFixture records;
        test::ScopedPrompter prompts;
        // The save callback throws the storage error. The window must catch it during reject,
        // still hide, and report it through exactly one prompt.
        CheckInWindow w(records.today, {true, 0}, [](const TCheckInPrefs &) {
            throw EXMLIOError(QStringLiteral("CI.DAT cannot be written"));
        });
        w.show();
        w.reject();
        QVERIFY(!w.isVisible());
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY(prompts->shown[0].startsWith(QStringLiteral("The check-in's settings could not be saved.")));
    }

    void offeredAtLoginBesideTheMainWindow()
    {
        test::BodyFixture records;
        test::ScopedPrompter prompts;
        QWidget main;
        // Two months of weigh-ins and none shown yet: due.
        QVERIFY(CheckInDueToday());
        // The offered window becomes a child of the given widget, which is how findChild locates
        // it, and it is not modal.
        CheckInWindow::OfferAtLogin(&main);
        auto *offered = main.findChild<CheckInWindow *>();
        QVERIFY(offered);
        QVERIFY(offered->isVisible());
        QVERIFY(!offered->isModal());
        QCOMPARE(offered->Shown().To, records.today);
        offered->close();
        QVERIFY(prompts->shown.isEmpty());
    }

    void offeredOnceAtLoginAndClosedAtLogoff()
    {
        // Set up two weeks ago, weighed in three days ago: due at this login.
        test::UserFixture user;
        user.SetUp(QDate(2025, 6, 1), QDate(2025, 6, 15), 82, 1);
        auto w = std::make_unique<TWeightStat>();
        w->Weight = 81.5;
        // The weigh-in is saved before the projection is recomputed, so the recomputation sees it.
        AddDatedRecord(std::move(w), TWeightStat::Kind, DateToDayNumber(QDate(2025, 6, 12)))->Save();
        RecomputeProjection();
        RegisterAllScreens();
        test::ScopedPrompter prompts;
        // The settings path is taken while the user is logged in, so the check after logoff reads
        // that user's file.
        const QString settingsFile = CurrentSettingsFile();
        {
            MainWindow window;
            // A no-op replaces the login-window hook, so nothing the main window asks it to open
            // appears during the test.
            window.OpenLoginWindow = [](QWidget *) {};
            window.show();
            window.Activate();
            auto *offered = window.findChild<CheckInWindow *>();
            QVERIFY(offered);
            QVERIFY(offered->isVisible());
            QVERIFY(!offered->isModal());
            QCOMPARE(offered->Shown().To, Today());
            // Showing the offer records today as LastShown, which is why the second activation
            // below offers nothing.
            QCOMPARE(CurrentCheckInPrefs().LastShown, Today());
            // Activated again (a screen closed): nothing more is offered.
            window.Activate();
            QCOMPARE(window.findChildren<CheckInWindow *>().size(), 1);
            QVERIFY(!CheckInDueToday());

            // The offer turned off; the logoff closes the window and keeps it.
            offered->findChild<QCheckBox *>(QStringLiteral("offerBox"))->setChecked(false);
            window.LogOff();
            // The check-in window may go away only after events are processed, so the check polls
            // until no check-in child remains.
            QTRY_VERIFY(window.findChildren<CheckInWindow *>().isEmpty());
        }
        const auto node = LoadNodeFromFile(settingsFile, DataPassString());
        QVERIFY(node);
        QVERIFY(node->FindAttr(u"WeeklyCheckIn"));
        // The turned-off offer reaches the settings file as the attribute value 0.
        QCOMPARE(node->FindAttr(u"WeeklyCheckIn")->Value, QStringLiteral("0"));
        QVERIFY(prompts->shown.isEmpty());
        user.TearDown();
    }
};

QTEST_MAIN(TestCheckIn)
#include "test_checkin.moc"
