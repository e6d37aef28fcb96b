// The main window's panels after a login: for a scripted fortnight they show
// what the core works out, for three scripted weeks what korvane-cli prints,
// and the weigh-in question comes once.
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/DayPanel.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/PhasesModel.h"
#include "core/energy/PhasesStat.h"
#include "core/energy/WeightStat.h"
#include "core/nutrition/DietCompStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "ui/app/DayPanels.h"
#include "ui/app/MainActions.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Screens.h"
#include "ui/controls/MyBigCalendar.h"

#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace korvane;
using namespace korvane::ui;

// A Qt Test case that writes a user's food, weigh-ins, exercise, goals and phases into the data
// folder, opens MainWindow and checks what its day panels and calendar show. Each test builds its
// own user through m_user and the core's dated-record calls; init re-registers every screen before
// it and cleanup tears the user down after it. One path compares panel texts with
// DayPanelTexts(ComputeDayPanel(day)). Another flattens both the window (WindowDay) and
// korvane-cli's `day` output (CliDay) into lists of row values in the same order and compares
// them. The rest cover phase colours on the calendar, committing on close and a single weigh-in
// prompt.
class TestDashboard : public QObject
{
    Q_OBJECT

private:
    test::UserFixture m_user;
    // A fixed date keeps the scripted days independent of the real calendar; only the command-line
    // test uses TodayDate, because korvane-cli works on the real date.
    const QDate m_today = QDate(2025, 6, 15);

    // The day number of a day counted from m_today, so Day(-7) is the number for 2025-06-08 and
    // Day(0) the number for m_today.
    double Day(int offset) const { return DateToDayNumber(m_today.addDays(offset)); }

    /** The day's food totals (and an exercise, when given), saved through the core. */
    static void LogFood(double day, double protein, double fats, double carbs, double fiber,
                        std::optional<TSECERec> exercise = std::nullopt)
    {
        TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
        TCalStat &r = CalStatOf(holder);
        r.P = protein;
        r.F = fats;
        r.C = carbs;
        r.Fi = fiber;
        // Energy by 4 per gram of protein and carbs and 9 per gram of fat, with fiber left out:
        // 120 g protein, 70 g fat and 260 g carbs give (120 + 260) * 4 + 70 * 9 = 2150.
        r.E = (r.P + r.C) * 4 + r.F * 9;
        if (exercise)
            r.SECE.push_back(std::make_unique<TSECERec>(std::move(*exercise)));
        holder->Save();
    }

    /** A weigh-in saved through the core (body fat -1: not given). */
    static void WeighIn(double day, double kg, float bodyFat = -1)
    {
        auto w = std::make_unique<TWeightStat>();
        w->Weight = kg;
        w->BodyFatPerc = bodyFat;
        AddDatedRecord(std::move(w), TWeightStat::Kind, day)->Save();
    }

    /** A man of 30 who set up two weeks ago, weighed in twice since and logged food most days. */
    void ScriptFortnight()
    {
        m_user.SetUp(m_today.addDays(-14), m_today, 82, 1);
        // Thirteen days of food from Day(-13) to today; protein rises one gram a day, from 107 g
        // on Day(-13) to 120 g today.
        for (int i = -13; i <= 0; ++i) {
            if (i == -4)
                continue; // a day without food
            LogFood(Day(i), 120 + i, 70, 260, 30);
        }
        WeighIn(Day(-7), 81.4, 18);
        WeighIn(Day(-1), 80.9, 18);
        // The projection is recomputed before the goal is adopted. LastReportedWeight is set to
        // the latest weigh-in and the drift is cleared so that the window's first activation has
        // nothing to ask, which the tests check through an empty prompts->shown.
        RecomputeProjection();
        AdoptWeightGoal(wgLose, 78, Day(40));
        LastReportedWeight = LastReportedWeighIn();
        ClearWeightDrift();
    }

    static void ExpectPanels(const DayPanels &panels, const TDayPanelTexts &t)
    {
        // The rows refer to the QString members of t rather than copying them, which is fine
        // because t outlives the loop.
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
        // A failed QCOMPARE returns only from this helper; QtTest still records the failure and
        // the calling test keeps running.
        for (const auto &r : rows)
            QCOMPARE(panels.Text(QString::fromLatin1(r.name)), r.text);
        QCOMPARE(panels.Shown(QStringLiteral("ZoneBurn")), t.ZoneHintsShown);
        // The burn text is compared only when the hints are shown, so a hidden label's leftover
        // text is never part of the expectation.
        if (t.ZoneHintsShown)
            QCOMPARE(panels.Text(QStringLiteral("ZoneBurn")), t.ZoneBurn);
        // The marker's value is compared even when the marker is hidden.
        QCOMPARE(panels.zoneScale()->MarkerShown(), t.ZoneMarkerShown);
        QCOMPARE(panels.zoneScale()->Marker(), t.ZoneMarker);
        QCOMPARE(panels.Shown(QStringLiteral("Plan1")), t.PlanShown);
    }

    /** korvane-cli run as "Alex" on the test's data folder; its output, or a failure. */
    static QString RunCli(QStringList args)
    {
        // Every call gets the test's data folder and the user "Alex" appended, so the process
        // reads and writes the same files the test scripted.
        args << QStringLiteral("--data-folder") << DataFolder() << QStringLiteral("--user") << QStringLiteral("Alex");
        QProcess p;
        p.start(QStringLiteral(KORVANE_CLI), args);
        // A run that takes over 60 s, crashes or exits non-zero logs its stderr and returns a null
        // QString. Callers use isNull to tell that apart from a successful run with empty output.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("korvane-cli %s: %s", qPrintable(args.join(u' ')), p.readAllStandardError().constData());
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    /** A balance term as the window shows it: the value and, where shown, its unit. */
    static QString ShownTerm(const DayPanels &panels, const char *name)
    {
        const QString value = panels.Text(QString::fromLatin1(name));
        const auto *unit = panels.findChild<QLabel *>(QString::fromLatin1(name) + QStringLiteral("Unit"));
        // The unit is appended after one space only when its label exists, is not hidden and has
        // text; otherwise the bare value is returned.
        return unit && !unit->isHidden() && !unit->text().isEmpty() ? value + u' ' + unit->text() : value;
    }

    /** The panels read as korvane-cli writes a day: its rows by label, then the plan lines. */
    static QStringList WindowDay(const DayPanels &panels)
    {
        QStringList rows;
        // The order here must match the order of korvane-cli's lines exactly, because the two
        // lists are compared whole.
        for (const char *term : {"Eaten", "RMR", "TEF", "PAL", "Exercise", "TDEE", "Balance"})
            rows << ShownTerm(panels, term);
        // TrendWeight is part of this comparison even though ExpectPanels never checks it.
        for (const char *weight : {"LastWeighIn", "ProjectedWeight", "TrendWeight", "TargetWeight", "TargetDate",
                                   "Remaining"})
            rows << panels.Text(QString::fromLatin1(weight));
        QString zone = panels.Text(QStringLiteral("Zone"));
        // Hint and burn are joined onto the zone row only when the hint is shown, so that they
        // form a single row.
        if (panels.Shown(QStringLiteral("ZoneHint")))
            zone += u' ' + panels.Text(QStringLiteral("ZoneHint")) + u' ' + panels.Text(QStringLiteral("ZoneBurn"));
        rows << zone << panels.Text(QStringLiteral("GoalHeading"));
        // Only the task rows that are shown are added. With four diet constraints and room for
        // three, Task0 to Task2 give three rows.
        for (int i = 0; i < 3; ++i) {
            const QString task = QStringLiteral("Task") + QString::number(i);
            if (panels.Shown(task))
                rows << panels.Text(task);
        }
        // The three plan labels are joined with single spaces into one row.
        if (panels.Shown(QStringLiteral("Plan1"))) {
            rows << panels.Text(QStringLiteral("Plan1")) + u' ' + panels.Text(QStringLiteral("Plan2")) + u' '
                        + panels.Text(QStringLiteral("Plan3"));
        }
        return rows;
    }

    /** `korvane-cli day` in the same order: the value of each labelled row, then the indented plan lines. */
    static QStringList CliDay(const QString &out)
    {
        QStringList rows;
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        // The first line of the output is skipped. A line indented by two spaces gives its text
        // without the indent. A longer line whose first 26 columns end in ':' gives what follows
        // column 26. Any other line is dropped.
        for (int i = 1; i < lines.size(); ++i) {
            const QString &line = lines[i];
            if (line.startsWith(QStringLiteral("  ")))
                rows << line.mid(2);
            else if (line.size() > 26 && line.left(26).trimmed().endsWith(u':'))
                rows << line.mid(26);
            else if (line.size() <= 26 && line.trimmed().endsWith(u':'))
                rows << QString(); // a row without a value (an empty remaining text)
        }
        return rows;
    }

private Q_SLOTS:
    // Screens are registered again before every test because driftQuestionIsAskedOnce swaps in its
    // own weight-log screen.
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
        // Offsets from -15 to 2 cover the day before setup, setup day, the foodless day -4, today
        // and two days ahead.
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
        // Day -4 has no food, so its balance is shown as assumed.
        QCOMPARE(window.panels()->Text(QStringLiteral("Balance")), QStringLiteral("(assumed) 0"));
        window.calendar()->setSelectedDate(m_today.addDays(1));
        // Tomorrow has no records at all, so every term reads as not reported.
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
            std::optional<TSECERec> run;
            // Runs fall on offsets divisible by 4: -24, -20, -16, -12, -8, -4 and 0, seven in all.
            if (i % 4 == 0)
                run = TSECERec{0.75, QStringLiteral("Running"), 8.0f, 40, 0};
            // For a negative i the remainders are zero or negative, so protein ranges from 106 g
            // to 130 g (for example i = -1 gives 130 - 6 = 124), fats from 55 g to 65 g and carbs
            // from 185 g to 230 g.
            LogFood(Day(i), 130 + i % 5 * 6, 65 + i % 3 * 5, 230 + i % 4 * 15, 28, run);
            // Nine weigh-ins, from -27 to -3 in steps of 3. Odd offsets have i % 2 = -1, so i =
            // -27 gives 84 - 1.62 - 0.3 = 82.08 kg and i = -24 gives 82.56 kg.
            if (i % 3 == 0 && i < 0)
                WeighIn(Day(i), 84 + 0.06 * i + (i % 2) * 0.3);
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
        // The window must have no unnamed controls; an empty list is expected.
        QCOMPARE(test::UnnamedControls(&window), QStringList());
        QCOMPARE(window.panels()->Text(QStringLiteral("GoalHeading")), QStringLiteral("(lose weight)"));
        QVERIFY(window.panels()->Shown(QStringLiteral("Plan1")));
        ExpectPanels(*window.panels(), DayPanelTexts(ComputeDayPanel(Day(0))));
        QTest::qWait(20); // the panels lay their new texts out from the event loop
        test::MaybeGrab(&window, QStringLiteral("dashboard-4weeks-1280x800"));
        window.calendar()->setSelectedDate(m_today.addDays(-3));
        ExpectPanels(*window.panels(), DayPanelTexts(ComputeDayPanel(Day(-3))));
    }

    void panelsShowWhatTheCommandLinePrintsForThreeWeeks()
    {
        // korvane-cli works on the real calendar: the weeks end today.
        const QDate today = TodayDate();
        // Both lambdas capture today by reference and turn offsets into day numbers and into ISO
        // dates for the command line.
        const auto day = [&today](int offset) { return DateToDayNumber(today.addDays(offset)); };
        const auto iso = [&today](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
        m_user.SetUp(today.addDays(-21), today, 86, 1);

        // Through the core: food most days (none on two), two weigh-ins, a ride twice, diet goals, a lose goal.
        for (int i = -20; i <= 0; ++i) {
            if (i == -16 || i == -6)
                continue;
            std::optional<TSECERec> ride;
            if (i == -15 || i == -2)
                ride = TSECERec{0.5, QStringLiteral("Cycling"), 7.5f, 45, 0};
            // The same negative-remainder arithmetic applies: protein goes from 104 g to 125 g and
            // carbs from 130 g to 210 g.
            LogFood(day(i), 125 + i % 4 * 7, 60 + i % 3 * 6, 210 + i % 5 * 20, 25, ride);
        }
        WeighIn(day(-20), 86.0, 22);
        WeighIn(day(-13), 85.3, 22);
        // Diet-composition goals from ten days ago: four constraints, of which the panel has room for three.
        auto goals = std::make_unique<TDietCompStat>();
        goals->DietCompList = {{dnProtein, dqAtLeast, 120, dmGrams, 0},
                               {dnFat, dqAtMost, 30, dmPercent, 0},
                               {dnCarbs, dqAtMost, 250, dmGrams, 0},
                               {dnProtein, dqAtMost, 200, dmGrams, 0}};
        AddDatedRecord(std::move(goals), TDietCompStat::Kind, day(-10))->Save();
        RecomputeProjection();
        AdoptWeightGoal(wgLose, 80, day(50));
        // The session ends before korvane-cli writes. Reloading the user list and logging in again
        // then reads back what the process stored.
        Logoff();

        // Through korvane-cli: two more weigh-ins and a few activities.
        QVERIFY(!RunCli({QStringLiteral("weigh-in"), iso(-8), QStringLiteral("84.9")}).isNull());
        QVERIFY(!RunCli({QStringLiteral("weigh-in"), iso(-3), QStringLiteral("84.2"), QStringLiteral("--body-fat"),
                         QStringLiteral("21")})
                     .isNull());
        // Four brisk walks, each 50 at MET 4.3 at 07:30, on days -11, -4, -1 and today.
        for (int offset : {-11, -4, -1, 0}) {
            QVERIFY(!RunCli({QStringLiteral("activity"), QStringLiteral("log"), iso(offset),
                             QStringLiteral("Brisk walk"), QStringLiteral("50"), QStringLiteral("--met"),
                             QStringLiteral("4.3"), QStringLiteral("--time"), QStringLiteral("07:30")})
                         .isNull());
        }

        FreeUserList();
        LoadUserList();
        // Exactly one user must come back from disk, so front() is that user.
        QCOMPARE(UserList().size(), size_t(1));
        LoginStart(*UserList().front());
        // This now includes the weigh-ins written by korvane-cli, so the latest one is 84.2 kg on
        // day -3.
        LastReportedWeight = LastReportedWeighIn();
        ClearWeightDrift();
        test::ScopedPrompter prompts;
        MainWindow window;
        window.show();
        window.Activate();
        // Offsets from -22 to 1 span the day before setup through tomorrow, running korvane-cli
        // once for each day.
        for (int i = -22; i <= 1; ++i) {
            window.calendar()->setSelectedDate(today.addDays(i));
            const QString out = RunCli({QStringLiteral("day"), iso(i)});
            QVERIFY2(!out.isEmpty(), qPrintable(iso(i)));
            QCOMPARE(WindowDay(*window.panels()), CliDay(out));
        }
        // The script reached every panel: food, an unknown day, activities, weights and the plan.
        window.calendar()->setSelectedDate(today.addDays(-2));
        QVERIFY(window.panels()->Text(QStringLiteral("Balance")) != QStringLiteral("N/R"));
        QVERIFY(window.panels()->Text(QStringLiteral("Exercise")).toDouble() > 0);
        // On day -2 the latest weigh-in is the one korvane-cli logged on day -3.
        QVERIFY(window.panels()->Text(QStringLiteral("LastWeighIn")).startsWith(QStringLiteral("84.2")));
        QVERIFY(window.panels()->Shown(QStringLiteral("Task2")));
        window.calendar()->setSelectedDate(today);
        QVERIFY(window.panels()->Shown(QStringLiteral("Plan1")));
        QVERIFY(prompts->shown.isEmpty());
    }

    void calendarFlagsAPhaseInItsOwnColour()
    {
        test::ScopedPrompter prompts;
        m_user.SetUp(m_today.addDays(-14), m_today, 82);
        // A system colour, far from the palette's highlight.
        int32_t infoBackground = PhaseColorNone;
        for (const TNamedColor &c : PhaseColors()) {
            if (c.Name == QStringLiteral("Info Background"))
                infoBackground = c.Value;
        }
        QVERIFY(infoBackground != PhaseColorNone);
        TPhaseStat phase;
        // The phase covers tomorrow and the day after.
        phase.StartDate = Day(1);
        phase.EndDate = Day(2);
        phase.PhaseColor = infoBackground;
        phase.PhaseName = QStringLiteral("Cut");
        ReplacePhases({phase});

        MainWindow window;
        window.resize(1280, 800);
        window.show();
        window.Activate();
        auto *view = window.calendar()->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(view);
        const QString tomorrow = QString::number(m_today.addDays(1).day());
        QModelIndex cell;
        // The cell whose text is tomorrow's day of the month is kept; if several match, the last
        // one found wins.
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (view->model()->index(r, c).data().toString() == tomorrow)
                    cell = view->model()->index(r, c);
            }
        }
        QVERIFY(cell.isValid());
        // Pending events are processed so the view has painted before its viewport is grabbed.
        QCoreApplication::processEvents();
        test::MaybeGrab(&window, QStringLiteral("dashboard-phase-flags"));
        const QRect box = view->visualRect(cell);
        const QImage shot = view->viewport()->grab().toImage();
        // The pixel 6 px inside the cell's top-left corner is compared on RGB only, with alpha
        // masked off by 0xFFFFFF.
        QCOMPARE(shot.pixelColor(box.left() + 6, box.top() + 6).rgb() & 0xFFFFFFu,
                 QRgb(*PhaseColorRgb(infoBackground)) & 0xFFFFFFu);
        QVERIFY(prompts->shown.isEmpty());
    }

    void closingTheWindowCommitsWhatAScreenSaved()
    {
        test::ScopedPrompter prompts;
        m_user.SetUp(m_today.addDays(-14), m_today, 82);
        auto window = std::make_unique<MainWindow>();
        window->show();
        window->Activate();
        // A screen saved a weigh-in into its period file but did not commit it.
        auto weighIn = std::make_unique<TWeightStat>();
        weighIn->Weight = 81.5;
        TDBC *holder = AddDatedRecord(std::move(weighIn), TWeightStat::Kind, Day(0));
        // Save writes into the period file's database but leaves the change pending, which the
        // next check confirms.
        holder->Save();
        const QString file = holder->Database().FileName();
        QVERIFY(holder->Database().HasPendingChanges());

        // The window's own close button, not "Exit...".
        QVERIFY(window->close());
        QVERIFY(!holder->Database().HasPendingChanges());
        // A separate XMLDB opened on the same file finds the record by its ID and IDDate, so the
        // change reached the file.
        QVERIFY(XMLDB(file, PeriodFileSubSign).Exists(holder->ID, holder->IDDate));
        // The window is destroyed before StopProgram so that the end of the program runs with no
        // window left.
        window.reset();

        // The end of the program then closes the session: nothing is left
        // for the files' destructors to find.
        StopProgram();
        QVERIFY(!LoggedIn());
        QVERIFY(!DatedRecordsOpen());
        QVERIFY(prompts->shown.isEmpty());
    }

    void driftQuestionIsAskedOnce()
    {
        test::ScopedPrompter prompts;
        ScriptFortnight();
        // A lambda without captures cannot write a local, so the day the screen was opened with is
        // recorded in a static.
        static double opened = -1;
        RegisterScreen(TActionId::WeightLogAction, [](QWidget *, double day) { opened = day; });
        MainWindow window;
        window.show();
        window.Activate();
        QVERIFY(prompts->shown.isEmpty());

        LastReportedWeight = 95; // the projection now lies far below the last weigh-in
        // A single Yes is scripted; answering it opens the weight-log screen on the selected day,
        // checked by opened == Day(-2).
        prompts->answers = {test::ScriptedPrompter::Answer::Yes};
        window.calendar()->setSelectedDate(m_today.addDays(-2));
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY(prompts->shown[0].startsWith(QStringLiteral("Based on your food reports, Korvane has detected")));
        QVERIFY(prompts->shown[0].endsWith(QStringLiteral("Do you want to \"Weigh In\" now?")));
        QCOMPARE(opened, Day(-2));
        // Selecting another day and refreshing must not ask again, so the count stays at 1.
        window.calendar()->setSelectedDate(m_today);
        window.Refresh();
        QCOMPARE(prompts->shown.size(), 1);
        // The normal screens are put back so that the swapped-in weight-log screen does not
        // outlive this test.
        RegisterAllScreens();
    }
};

QTEST_MAIN(TestDashboard)
#include "test_dashboard.moc"
