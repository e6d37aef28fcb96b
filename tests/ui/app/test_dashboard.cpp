// The main window's panels after a login: for a scripted fortnight they show
// what the core works out, and the weigh-in question comes once.
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/DayPanel.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "ui/app/DayPanels.h"
#include "ui/app/MainActions.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Screens.h"
#include "ui/controls/MyBigCalendar.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestDashboard : public QObject
{
    Q_OBJECT

private:
    test::UserFixture m_user;
    const QDate m_today = QDate(2025, 6, 15);

    double Day(int offset) const { return DateToDayNumber(m_today.addDays(offset)); }

    /** A man of 30 who set up two weeks ago, weighed in twice since and logged food most days. */
    void ScriptFortnight()
    {
        m_user.SetUp(m_today.addDays(-14), m_today, 82, 1);
        for (int i = -13; i <= 0; ++i) {
            if (i == -4)
                continue; // a day without food
            TDBC *holder = GetDatedRecord(TCalStat::Kind, Day(i));
            TCalStat &r = CalStatOf(holder);
            r.P = 120 + i;
            r.F = 70;
            r.C = 260;
            r.Fi = 30;
            r.E = (r.P + r.C) * 4 + r.F * 9;
            holder->Save();
        }
        for (const auto &[offset, kg] : {std::pair{-7, 81.4}, std::pair{-1, 80.9}}) {
            auto w = std::make_unique<TWeightStat>();
            w->Weight = kg;
            w->BodyFatPerc = 18;
            AddDatedRecord(std::move(w), TWeightStat::Kind, Day(offset))->Save();
        }
        RecomputeProjection();
        AdoptWeightGoal(wgLose, 78, Day(40));
        LastReportedWeight = LastReportedWeighIn();
        ClearWeightDrift();
    }

    static void ExpectPanels(const DayPanels &panels, const TDayPanelTexts &t)
    {
        const struct
        {
            const char *name;
            const QString &text;
        } rows[] = {{"Eaten", t.Eaten},
                    {"RMR", t.RMR},
                    {"TEF", t.TEF},
                    {"PAL", t.PAL},
                    {"Exercise", t.Exercise},
                    {"TDEE", t.TDEE},
                    {"Balance", t.Balance},
                    {"Zone", t.Zone},
                    {"GoalHeading", t.GoalHeading},
                    {"LastWeighIn", t.LastWeighIn},
                    {"ProjectedWeight", t.ProjectedWeight},
                    {"TargetWeight", t.TargetWeight},
                    {"TargetDate", t.TargetDate},
                    {"Remaining", t.Remaining},
                    {"Grams0", t.Grams[0]},
                    {"Percent1", t.Percent[1]},
                    {"PerBodyweight2", t.PerBodyweight[2]}};
        for (const auto &r : rows)
            QCOMPARE(panels.Text(QString::fromLatin1(r.name)), r.text);
        QCOMPARE(panels.Shown(QStringLiteral("ZoneBurn")), t.ZoneHintsShown);
        if (t.ZoneHintsShown)
            QCOMPARE(panels.Text(QStringLiteral("ZoneBurn")), t.ZoneBurn);
        QCOMPARE(panels.zoneScale()->MarkerShown(), t.ZoneMarkerShown);
        QCOMPARE(panels.zoneScale()->Marker(), t.ZoneMarker);
        QCOMPARE(panels.Shown(QStringLiteral("Plan1")), t.PlanShown);
    }

private Q_SLOTS:
    void init() { RegisterAllScreens(); }
    void cleanup() { m_user.TearDown(); }

    void panelsShowTheCoreDayForAFortnight()
    {
        test::ScopedPrompter prompts;
        ScriptFortnight();
        MainWindow window;
        window.show();
        window.Activate();
        QVERIFY(window.panels()->isVisible());
        QCOMPARE(window.selectedDay(), m_today);
        for (int i = -15; i <= 2; ++i) {
            window.calendar()->setSelectedDate(m_today.addDays(i));
            const TDayPanel panel = ComputeDayPanel(Day(i));
            ExpectPanels(*window.panels(), DayPanelTexts(panel));
        }
        // What the numbers say, for a day with food and for the others.
        window.calendar()->setSelectedDate(m_today);
        QVERIFY(window.panels()->Text(QStringLiteral("RMR")).toDouble() > 1500);
        QCOMPARE(window.panels()->Text(QStringLiteral("GoalHeading")), QStringLiteral("(lose weight)"));
        QVERIFY(window.panels()->Shown(QStringLiteral("Plan1")));
        QVERIFY(window.panels()->Text(QStringLiteral("Plan3")).startsWith(QStringLiteral("calories. ")));
        window.calendar()->setSelectedDate(m_today.addDays(-4));
        QCOMPARE(window.panels()->Text(QStringLiteral("Balance")), QStringLiteral("(assumed) 0"));
        window.calendar()->setSelectedDate(m_today.addDays(1));
        QCOMPARE(window.panels()->Text(QStringLiteral("Eaten")), QStringLiteral("Not reported"));
        QCOMPARE(window.panels()->Text(QStringLiteral("RMR")), QStringLiteral("N/R"));
        QCOMPARE(window.panels()->Text(QStringLiteral("Zone")), QStringLiteral("No Information Available"));
        QVERIFY(prompts->shown.isEmpty());

        window.calendar()->setSelectedDate(m_today);
        test::MaybeGrab(&window, QStringLiteral("dashboard-1280x800"));
        window.resize(1600, 1000);
        test::MaybeGrab(&window, QStringLiteral("dashboard-1600x1000"));

        // Kilojoules and pounds change the captions and units.
        Configurator().SetEnergySystem(eKJ);
        Configurator().SetMetricSystem(msUS_Imperial);
        window.Refresh();
        ExpectPanels(*window.panels(), DayPanelTexts(ComputeDayPanel(Day(0))));
        QVERIFY(window.panels()->Text(QStringLiteral("LastWeighIn")).endsWith(QStringLiteral(" lbs")));
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetMetricSystem(msMetric);
    }

    void fourWeeksReadAtAGlance()
    {
        // Four weeks: a weigh-in every third day, food most days, a run now and then, a lose goal.
        test::ScopedPrompter prompts;
        m_user.SetUp(m_today.addDays(-28), m_today, 84, 1);
        for (int i = -27; i <= 0; ++i) {
            if (i % 9 == 4)
                continue;
            TDBC *holder = GetDatedRecord(TCalStat::Kind, Day(i));
            TCalStat &r = CalStatOf(holder);
            r.P = 130 + i % 5 * 6;
            r.F = 65 + i % 3 * 5;
            r.C = 230 + i % 4 * 15;
            r.Fi = 28;
            r.E = (r.P + r.C) * 4 + r.F * 9;
            if (i % 4 == 0)
                r.SECE.push_back(std::make_unique<TSECERec>(TSECERec{0.75, QStringLiteral("Running"), 8.0f, 40, 0}));
            holder->Save();
            if (i % 3 == 0 && i < 0) {
                auto w = std::make_unique<TWeightStat>();
                w->Weight = 84 + 0.06 * i + (i % 2) * 0.3;
                AddDatedRecord(std::move(w), TWeightStat::Kind, Day(i))->Save();
            }
        }
        RecomputeProjection();
        AdoptWeightGoal(wgLose, 79, Day(60));
        LastReportedWeight = LastReportedWeighIn();
        ClearWeightDrift();

        MainWindow window;
        window.resize(1280, 800);
        window.show();
        window.Activate();
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(test::UnnamedControls(&window), QStringList());
        QCOMPARE(window.panels()->Text(QStringLiteral("GoalHeading")), QStringLiteral("(lose weight)"));
        QVERIFY(window.panels()->Shown(QStringLiteral("Plan1")));
        ExpectPanels(*window.panels(), DayPanelTexts(ComputeDayPanel(Day(0))));
        QTest::qWait(20); // the panels lay their new texts out from the event loop
        test::MaybeGrab(&window, QStringLiteral("dashboard-4weeks-1280x800"));
        window.calendar()->setSelectedDate(m_today.addDays(-3));
        ExpectPanels(*window.panels(), DayPanelTexts(ComputeDayPanel(Day(-3))));
    }

    void driftQuestionIsAskedOnce()
    {
        test::ScopedPrompter prompts;
        ScriptFortnight();
        static double opened = -1;
        RegisterScreen(TActionId::WeightLogAction, [](QWidget *, double day) { opened = day; });
        MainWindow window;
        window.show();
        window.Activate();
        QVERIFY(prompts->shown.isEmpty());

        LastReportedWeight = 95; // the projection now lies far below the last weigh-in
        prompts->answers = {test::ScriptedPrompter::Answer::Yes};
        window.calendar()->setSelectedDate(m_today.addDays(-2));
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY(prompts->shown[0].startsWith(QStringLiteral("Based on your food reports, Korvane has detected")));
        QVERIFY(prompts->shown[0].endsWith(QStringLiteral("Do you want to \"Weigh In\" now?")));
        QCOMPARE(opened, Day(-2));
        window.calendar()->setSelectedDate(m_today);
        window.Refresh();
        QCOMPARE(prompts->shown.size(), 1);
        RegisterAllScreens();
    }
};

QTEST_MAIN(TestDashboard)
#include "test_dashboard.moc"
