// The lifter's tools: the plate calculator window, the rest timer of the
// training log over a clock the test moves, and the next workout from a
// template accepted line by line.
#include "ScriptedPrompter.h"
#include "TrainingWindowSupport.h"
#include "UserFixture.h"

#include "core/app/StringUtils.h"
#include "core/storage/DayNumber.h"
#include "core/training/ColumnModels.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/LifterData.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainLogModel.h"
#include "core/training/TrainOpt.h"
#include "ui/training/ExerciseHabitsDialog.h"
#include "ui/training/LifterTools.h"
#include "ui/training/NextWorkoutDialog.h"
#include "ui/training/PlateCalcWindow.h"
#include "ui/training/RestTimerPanel.h"
#include "ui/training/TrainLogWindow.h"
#include "ui/training/WorkoutGrid.h"
#include "ui_TrainLogWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

// Drill id of the fixture's Bench Press and of every line made by Line.
constexpr int32_t Bench = 31;

// Day number of a date in May 2015, used for the window, the logged workout and the header the
// save prompt names.
double May(int day)
{
    return DateToDayNumber(QDate(2015, 5, day));
}

// Opens the training log on day. The callback given as the third argument ignores its day and
// returns 1440.0.
std::unique_ptr<TrainLogWindow> Window(double day)
{
    return std::make_unique<TrainLogWindow>(day, nullptr, [](double) { return 1440.0; });
}

// One Bench line. Sets are parsed with toInt, reps kept as text, and weight kept as kilogram text,
// which may be empty as in the template plan.
std::unique_ptr<TDrillSet> Line(const char *sets, const char *reps, const char *weight)
{
    auto line = std::make_unique<TDrillSet>();
    line->WDrillID = Bench;
    line->WSets = QString::fromLatin1(sets).toInt();
    line->WReps = QString::fromLatin1(reps);
    line->WWeight = TWeightWrap(QString::fromLatin1(weight), tdtKG);
    return line;
}

// Finds a menu-bar action by its exact caption, or nullptr if none matches.
QAction *Action(TrainLogWindow &w, const QString &caption)
{
    for (QAction *a : w.menuBar()->findChildren<QAction *>()) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

} // namespace

// m_now is the clock the rest timer service reads, in milliseconds. Pass moves it and ticks the
// service, and the service's notifier appends to m_notified. Both are rebound in init, because the
// service outlives each window and each test.
class TestLifterTools : public QObject
{
    Q_OBJECT

private:
    test::UserFixture m_user;
    // Milliseconds. Reset in init because earlier tests advance it.
    int64_t m_now = 1'000'000;
    // Each notification as "title: text".
    QStringList m_notified;

    // Unlike the other files' Grab, this one restores the size after the 1280x800 capture. Later
    // assertions and grabs see the window as it was.
    static void Grab(QWidget *w, const QString &name)
    {
        w->show();
        test::MaybeGrab(w, name);
        const QSize size = w->size();
        w->resize(1280, 800);
        test::MaybeGrab(w, name + QStringLiteral("-1280"));
        w->resize(size);
    }

    // Waits until the window is active and focuses the grid, so that key clicks such as F6 to F8
    // reach the grid.
    static void Show(TrainLogWindow &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grid()->setFocus();
    }

    // The service changes only on Tick, so moving the clock alone shows nothing. From 2:00,
    // Pass(30) shows 1:30.
    void Pass(int seconds)
    {
        m_now += int64_t(seconds) * 1000;
        RestTimerService::Instance().Tick();
    }

    /** Commits @p text into the cell of @p row and @p column as typing it would. */
    static void Commit(TrainLogWindow &w, int row, int column, const QString &text)
    {
        // Making the cell current first ties the commit to that line. setData with EditRole is
        // what an editor's commit does, and QVERIFY fails if the model refuses the text.
        WorkoutGridModel *m = w.grid()->gridModel();
        w.grid()->setCurrentIndex(m->index(row, column));
        QVERIFY(m->setData(m->index(row, column), text, Qt::EditRole));
    }

private Q_SLOTS:
    void init()
    {
        // The clock goes back to 1,000,000 ms and the notifier is replaced, so no state carries
        // over between tests.
        m_user.SetUp(QDate(2015, 4, 1), QDate(2015, 5, 10), 80);
        TrainOptions() = TTrainOpt();
        test::AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        m_now = 1'000'000;
        m_notified.clear();
        RestTimerService::Instance().UseClock([this] { return m_now; });
        RestTimerService::Notifier() = [this](const QString &title, const QString &text) {
            m_notified << title + QStringLiteral(": ") + text;
        };
    }

    void cleanup()
    {
        // Skip stops any rest still running, since the service outlives the windows and this test.
        RestTimerService::Instance().Skip();
        FreeDrillDB();
        FreeTemplates();
        TrainOptions() = TTrainOpt();
        m_user.TearDown();
    }

    // With a 20 kg bar, 142.5 kg needs (142.5 - 20) / 2 = 61.25 per side, shown as 25+25+10+1.25.
    void plateCalculatorShowsThePlatesAndKeepsTheUsersOwn()
    {
        test::ScopedPrompter prompts;
        PlateCalcWindow w;
        w.show();
        // Focus is checked only when the window actually became active.
        QCOMPARE(QApplication::focusWidget() == w.target() || !w.isActiveWindow(), true);
        QCOMPARE(w.bar()->text(), QStringLiteral("20"));
        w.target()->setText(QStringLiteral("142.5"));
        QTest::keyClick(w.target(), Qt::Key_Return);
        QCOMPARE(w.perSide()->text(), QStringLiteral("25+25+10+1.25"));
        QCOMPARE(w.made()->text(), QStringLiteral("Bar and plates weigh 142.5 kg."));
        QCOMPARE(test::UnnamedControls(&w).join(u','), QString());
        Grab(&w, QStringLiteral("platecalc"));

        // Not exact with two pairs of 20 only: the nearest below, none above.
        w.plates()->setText(QStringLiteral("20x2"));
        // 110 kg needs 45 per side, but two pairs of 20 give at most 40, which is 20 + 2*40 = 100
        // kg below. The successful calculation stores the list {20, 2}.
        w.target()->setText(QStringLiteral("110"));
        QVERIFY(w.Calculate());
        QCOMPARE(w.perSide()->text(), QStringLiteral("110 kg cannot be made exactly"));
        QCOMPARE(w.below()->text(), QStringLiteral("Below: 20+20 per side (100 kg)"));
        QCOMPARE(w.above()->text(), QStringLiteral("Above: none, the plates do not reach higher"));
        Grab(&w, QStringLiteral("platecalc-nearest"));
        QCOMPARE(LoadPlateSet().Plates, (QList<TPlate>{{20, 2}}));

        // Bad input: a clear message, focus on the field, nothing kept.
        w.target()->setText(QStringLiteral("15"));
        // 15 kg is under the 20 kg bar. Each of the three failures adds one message, and the
        // stored list stays {20, 2}.
        QVERIFY(!w.Calculate());
        w.plates()->setText(QStringLiteral("20x2 0"));
        w.target()->setText(QStringLiteral("60"));
        QVERIFY(!w.Calculate());
        w.plates()->setText(QStringLiteral("20x"));
        QVERIFY(!w.Calculate());
        QCOMPARE(prompts->shown, (QStringList{QStringLiteral("The target weight (15 kg) is less than the bar (20 kg)."),
                                              QStringLiteral("Every plate must weigh more than 0 (not 0)."),
                                              QStringLiteral("\"20x\": the count of pairs after \"x\" is missing.")}));
        QCOMPARE(LoadPlateSet().Plates, (QList<TPlate>{{20, 2}}));

        // Closing with a list that cannot be kept asks; No keeps the window.
        prompts->answers = {Prompter::Answer::No};
        // "20x" is still in the field: the close asks, and No keeps the window open.
        w.reject();
        QVERIFY(w.isVisible());
        w.plates()->setText(QStringLiteral("25 20x3"));
        // A valid list closes the window and is stored. A plate with no "x" count is stored with a
        // count of -1.
        w.reject();
        QVERIFY(!w.isVisible());
        QCOMPARE(LoadPlateSet().Plates, (QList<TPlate>{{25, -1}, {20, 3}}));

        // The pounds' usual plates when the unit changes on the usual list.
        PlateCalcWindow lbs(nullptr, 225, tdtLBS);
        // The window is opened for 225 lb. With a 45 lb bar, 225 needs 90 per side, which is
        // 45+45.
        lbs.unit()->setCurrentIndex(0);
        lbs.bar()->setText(QStringLiteral("45"));
        lbs.plates()->setText(QStringLiteral("45 35 25 10 5 2.5"));
        lbs.target()->setText(QStringLiteral("225"));
        QVERIFY(lbs.Calculate());
        QCOMPARE(lbs.perSide()->text(), QStringLiteral("45+45"));
    }

    // Rest options are saved first through the options model: 120 s general rest and writing the
    // rest taken into lines.
    void restTimerCountsFromAnEnteredSetAndOutlivesTheWindow()
    {
        test::ScopedPrompter prompts;
        // The options as the Training Options window keeps them.
        TTrainOptionsModel options;
        options.RestSeconds = 120;
        options.KeepRestTaken = true;
        options.Save();
        auto w = Window(May(10));
        Show(*w);
        RestTimerPanel *panel = w->lifterTools()->panel();
        QCOMPARE(panel->countdown()->accessibleName(), QStringLiteral("Rest timer"));
        QCOMPARE(panel->countdown()->text(), QStringLiteral("-:--"));
        QVERIFY(!panel->skipButton()->isEnabled());

        // A bench press set entered: the general rest of the options counts down.
        WorkoutGridModel *m = w->grid()->gridModel();
        m->PutExerciseAt(0, Bench, lBiLateral);
        Commit(*w, 0, 2, QStringLiteral("5"));
        QCOMPARE(RestTimerService::Instance().Timer().State(), TRestTimer::rsRunning);
        QCOMPARE(panel->countdown()->text(), QStringLiteral("2:00"));
        QCOMPARE(panel->caption()->text(), QStringLiteral("Resting after Bench Press"));
        Pass(30);
        QCOMPARE(panel->countdown()->text(), QStringLiteral("1:30"));
        // A weight entered on the line already resting does not restart it: still 1:30 after 30 s.
        Commit(*w, 0, 3, QStringLiteral("100"));
        // The same line keeps its rest.
        QCOMPARE(panel->countdown()->text(), QStringLiteral("1:30"));
        QCOMPARE(test::UnnamedControls(w.get()).join(u','), QString());
        Grab(w.get(), QStringLiteral("trainlog-resttimer"));

        // The exercise's own rest comes before the general one.
        bool habitsShown = false;
        // Runs inside the modal habits dialog. An increment of 0 is refused and keeps the dialog
        // open with one message. A 150 s rest with a 5 kg increment is then accepted and stored as
        // {5, kg, 150}.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<ExerciseHabitsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            habitsShown = true;
            QCOMPARE(test::UnnamedControls(dialog).join(u','), QString());
            Grab(dialog, QStringLiteral("exercisehabits"));
            dialog->increment()->setText(QStringLiteral("0"));
            dialog->accept();
            QVERIFY(dialog->isVisible());
            dialog->rest()->setValue(150);
            dialog->increment()->setText(QStringLiteral("5"));
            dialog->accept();
        });
        Action(*w, QStringLiteral("Rest and Increment of This Exercise..."))->trigger();
        QVERIFY(habitsShown);
        QCOMPARE(prompts->shown.takeLast(),
                 QStringLiteral("Please, enter a load increment above 0 and at most 100, or leave it empty for the general one."));
        QCOMPARE(LoadLifterData().Drills.value(Bench), (TDrillHabits{5, tdtKG, 150}));
        // The modal dialog took activation, so the window is shown and the grid focused again
        // before the keys.
        Show(*w);

        // F6 pauses, F7 adds 15 s, F8 skips: from the keyboard.
        QTest::keyClick(w->grid(), Qt::Key_F6);
        QCOMPARE(RestTimerService::Instance().Timer().State(), TRestTimer::rsPaused);
        // While paused, 100 s pass without changing 1:30. F6 resumes, and F7 makes it 105 s, shown
        // as 1:45.
        Pass(100);
        QCOMPARE(panel->countdown()->text(), QStringLiteral("1:30"));
        QTest::keyClick(w->grid(), Qt::Key_F6);
        QTest::keyClick(w->grid(), Qt::Key_F7);
        QCOMPARE(panel->countdown()->text(), QStringLiteral("1:45"));

        // The window closes (its unsaved workout let go); the rest goes on and its end is announced once.
        prompts->answers.push_back(Prompter::Answer::No);
        // The window is rejected with an unsaved workout. No discards it, and the save question is
        // the last message shown.
        w->reject();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Workout Log 10 May 2015 is not saved. Do you want to save it now?"));
        w.reset();
        // 104 of the 105 s leave one second, so nothing is announced yet. The next second ends the
        // rest with exactly one notification, and 10 more seconds add none.
        Pass(104);
        QVERIFY(m_notified.isEmpty());
        Pass(1);
        QCOMPARE(m_notified, QStringList{QStringLiteral("Rest is over: Time for the next set of Bench Press.")});
        Pass(10);
        QCOMPARE(m_notified.size(), 1);
        w = Window(May(10));
        Show(*w);
        // A reopened window picks up the service's rest, 10 s past its end, shown as -0:10.
        QCOMPARE(w->lifterTools()->panel()->countdown()->text(), QStringLiteral("-0:10"));
        QCOMPARE(w->lifterTools()->panel()->caption()->text(), QStringLiteral("Rest is over: next set!"));
        Grab(w.get(), QStringLiteral("trainlog-restover"));
        QTest::keyClick(w->grid(), Qt::Key_F8);
        QCOMPARE(RestTimerService::Instance().Timer().State(), TRestTimer::rsIdle);

        // With the option on, the next set writes the rest taken into the line before it.
        w->grid()->gridModel()->PutExerciseAt(0, Bench, lBiLateral);
        Commit(*w, 0, 2, QStringLiteral("5"));
        Pass(75);
        w->grid()->gridModel()->PutExerciseAt(1, Bench, lBiLateral);
        Commit(*w, 1, 2, QStringLiteral("5"));
        QCOMPARE(w->Model().Cur().W.SetAt(0)->WRest, 75);
        QCOMPARE(w->Model().Cur().W.SetAt(1)->WRest, -1);
        // Marked unchanged so the window is not left with an unsaved workout when it is destroyed.
        w->Model().Cur().Changed = false;
    }

    void nextWorkoutFromATemplateRaisesWhereAllRepsWereMade()
    {
        // Last workout: Bench 5x5 at 100 kg on 8 May. The template has 5x5 with no weight. The
        // proposal raises the load to 102.5 kg.
        test::ScopedPrompter prompts;
        TWorkout last;
        last.Name = QStringLiteral("Push day");
        last.WDate = May(8);
        last.WSets.push_back(Line("5", "5", "100"));
        SaveLoggedWorkout(last, -1, -1);
        TWorkout plan;
        plan.Name = QStringLiteral("Bench 5x5");
        plan.WSets.push_back(Line("5", "5", ""));
        OpenTemplateDB();
        SaveTemplate(plan);

        auto w = Window(May(10));
        w->show();
        // From the logged workout the template command refuses with a reason.
        Action(*w, QStringLiteral("Next Workout from This Template..."))->trigger();
        QCOMPARE(prompts->shown.value(0),
                 QStringLiteral("Open the workout template to start from, then choose this command again."));
        // An empty string from OpenTemplate means it opened; the grid is then pointed at the
        // opened template.
        QCOMPARE(w->Model().OpenTemplate(0), QString());
        w->grid()->ShowWorkout(&w->Model().Cur().W);

        bool seen = false;
        // Runs inside the modal proposal dialog. It checks one line going from 100 kg to 102.5 kg
        // and checked by default. Space on column 3 unchecks the line, and a second Space checks
        // it again before OK.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<NextWorkoutDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            QTableWidget *table = dialog->proposals();
            QCOMPARE(table->rowCount(), 1);
            QCOMPARE(table->item(0, 1)->text(), QStringLiteral("100 kg"));
            QCOMPARE(table->item(0, 2)->text(), QStringLiteral("102.5 kg (Raise)"));
            QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
            QCOMPARE(test::UnnamedControls(dialog).join(u','), QString());
            Grab(dialog, QStringLiteral("nextworkout"));
            // Space refuses and accepts the line again from any of its cells.
            table->setCurrentCell(0, 3);
            QTest::keyClick(table, Qt::Key_Space);
            QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
            QTest::keyClick(table, Qt::Key_Space);
            dialog->accept();
        });
        const int before = w->Model().Count();
        Action(*w, QStringLiteral("Next Workout from This Template..."))->trigger();
        QVERIFY(seen);
        // Accepting adds one tab: a workout, not a template, at 102.5 kg for 5 reps, and the
        // grid's weight column shows it.
        QCOMPARE(w->Model().Count(), before + 1);
        const TWorkout &next = w->Model().Cur().W;
        QVERIFY(!next.IsTemplate());
        QCOMPARE(next.SetAt(0)->WWeight.Quant, QStringLiteral("102.5"));
        QCOMPARE(next.SetAt(0)->WReps, QStringLiteral("5"));
        QCOMPARE(w->grid()->gridModel()->index(0, 3).data().toString(), QStringLiteral("102.5 kg"));
        // Every tab is marked unchanged before the window is destroyed, and the template store is
        // closed for the next test.
        for (int i = 0; i < w->Model().Count(); ++i)
            w->Model().Tab(i).Changed = false;
        CloseTemplateDB();
    }
};

QTEST_MAIN(TestLifterTools)
#include "test_liftertools.moc"
