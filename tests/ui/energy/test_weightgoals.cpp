// "Setting Weight Goals" driven from the keyboard: a lose plan worked out
// and adopted, then replaced on the same day by a maintain goal.
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "core/app/Clock.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/EnergyModel.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "ui/app/HelpWindow.h"
#include "ui/app/MainActions.h"
#include "ui/controls/MyDate.h"
#include "ui/controls/UnitEditFields.h"
#include "ui/energy/EnergyScreens.h"
#include "ui/energy/WeightGoalsWindow.h"

#include <QChart>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValueAxis>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

// Each slot starts from a user set up by init and removed by cleanup. The goal windows work on
// stored data through free functions such as CurrentProjectedWeight and CurrentWeightGoal, so the
// checks made after a window's scope closes show what that window stored.
class TestWeightGoals : public QObject
{
    Q_OBJECT

private:
    // init hands the fixture the day 14 days before m_today, m_today and 82. The expected current
    // weight of 82 kg below rests on that last value.
    test::UserFixture m_user;
    // The fixed today is 15 Jun 2025, and every expected date in the texts follows from it. For
    // example, Day(69) is 15 Jun plus 15 days to 30 Jun, plus 31 days to 31 Jul, plus 23 days,
    // which gives 23 Aug 2025.
    const QDate m_today = QDate(2025, 6, 15);

    // Turns an offset from m_today into the day number that the date controls and the stored goal
    // are compared with. Day(0) is today and Day(1) is tomorrow.
    double Day(int offset) const { return DateToDayNumber(m_today.addDays(offset)); }

    // Looks up the six controls by object name once. A lookup that fails leaves a null pointer,
    // and found() catches that before any control is used.
    struct Form
    {
        explicit Form(QWidget &w)
            : goal(w.findChild<QComboBox *>(QStringLiteral("goal"))),
              weight(w.findChild<TWeightEdit *>(QStringLiteral("targetWeight"))),
              date(w.findChild<TMyDate *>(QStringLiteral("targetDate"))),
              calculate(w.findChild<QPushButton *>(QStringLiteral("calculateButton"))),
              adopt(w.findChild<QPushButton *>(QStringLiteral("adoptButton"))),
              description(w.findChild<QPlainTextEdit *>(QStringLiteral("description")))
        {}
        // True only when all six lookups succeeded.
        bool found() const { return goal && weight && date && calculate && adopt && description; }
        QComboBox *goal;
        TWeightEdit *weight;
        TMyDate *date;
        QPushButton *calculate;
        QPushButton *adopt;
        QPlainTextEdit *description;
    };

private Q_SLOTS:
    void init() { m_user.SetUp(m_today.addDays(-14), m_today, 82); }
    // Tears the user down after every slot, so a goal adopted in one slot never reaches the next.
    void cleanup() { m_user.TearDown(); }

    void adoptionReplacesTheDaysGoal()
    {
        // Screens must be registered before ScreenFor can find the goals action.
        RegisterEnergyScreens();
        QVERIFY(ScreenFor(TActionId::BWGoalsAction));
        // The projected weight before any goal. The maintain goal adopted at the end must store
        // this same value as its target.
        const double wc = CurrentProjectedWeight();
        QCOMPARE(wc, 82.0);

        // Collects every message text in shown and takes answers from answers. It stays alive
        // across both windows, so the final count covers the whole test.
        test::ScopedPrompter prompts;
        {
            // The window lives in its own scope, so it is destroyed before the stored goal is read
            // after it.
            WeightGoalsWindow w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            Form f(w);
            QVERIFY(f.found());
            QCOMPARE(w.windowTitle(), QStringLiteral("Setting Weight Goals"));
            QCOMPARE(HelpTopicOf(&w), 77);
            QCOMPARE(test::UnnamedControls(&w), QStringList());
            QVERIFY(f.calculate->isDefault());
            // No goal yet: maintain, the target fields off, nothing explained, a level arrow for a month.
            QCOMPARE(f.goal->currentText(), QStringLiteral("Maintain weight"));
            QVERIFY(!f.weight->isEnabled() && !f.date->isEnabled());
            // With no goal, the date control already holds a default target 100 days ahead, even
            // though it is disabled.
            QCOMPARE(f.date->Date(), Day(100));
            QVERIFY(f.description->toPlainText().isEmpty());
            QCOMPARE(w.chart()->title(), QStringLiteral("Bodyweight"));
            QVERIFY(qobject_cast<QDateTimeAxis *>(w.chart()->axes(Qt::Horizontal).value(0)));
            const auto *y = qobject_cast<QValueAxis *>(w.chart()->axes(Qt::Vertical).value(0));
            QVERIFY(y && y->labelFormat().endsWith(QStringLiteral(" kg")));
            // The chart lays itself out from the event loop, so the grab waits first.
            QTest::qWait(20);
            test::MaybeGrab(&w, QStringLiteral("weight-goals-empty"));

            // From the keyboard: "Lose weight" is one up, then the weight.
            f.goal->setFocus();
            // Up from "Maintain weight" gives "Lose weight", and Down from "Lose weight" gives
            // maintain again later on. So the list runs lose, maintain, gain.
            QTest::keyClick(f.goal, Qt::Key_Up);
            QCOMPARE(f.goal->currentText(), QStringLiteral("Lose weight"));
            QVERIFY(f.weight->isEnabled() && f.date->isEnabled());
            f.weight->lineEdit()->setFocus();
            QTest::keyClicks(f.weight->lineEdit(), QStringLiteral("85"));
            // Only leaving the field settles the goal. Typing 85 alone leaves the combo on lose.
            QTest::keyClick(f.weight->lineEdit(), Qt::Key_Tab); // leaving picks gain: 85 is above 82
            QCOMPARE(f.goal->currentText(), QStringLiteral("Gain weight"));
            f.weight->lineEdit()->setFocus();
            // selectAll makes the typed 78 replace 85 instead of being appended to it.
            f.weight->lineEdit()->selectAll();
            QTest::keyClicks(f.weight->lineEdit(), QStringLiteral("78"));
            // Leaving with 78, which is below 82, switches the goal back to lose.
            QTest::keyClick(f.weight->lineEdit(), Qt::Key_Tab);
            QCOMPARE(f.goal->currentText(), QStringLiteral("Lose weight"));
            f.weight->lineEdit()->setFocus();

            // A target of today is refused: tomorrow with the focus.
            f.date->SetDate(Day(0));
            // Return in the weight field reaches the calculate button, which is the dialog's
            // default button (checked at the top).
            QTest::keyClick(f.weight->lineEdit(), Qt::Key_Return); // Enter calculates
            QCOMPARE(prompts->shown, QStringList({QStringLiteral("Please, select a target date in the future")}));
            // After the refusal the date is moved to tomorrow, and nothing is explained.
            QCOMPARE(f.date->Date(), Day(1));
            QVERIFY(f.description->toPlainText().isEmpty());

            // Worked through: 82 − 78 = 4 kg over 70 days, which is 10 weeks, so 0.4 kg per week
            // in both the description and the chart title.
            f.date->SetDate(Day(69)); // N = 70: 4 kg in ten weeks
            f.calculate->click();
            // A future date brings no new message, so the count stays at the one refusal.
            QCOMPARE(prompts->shown.size(), 1);
            QVERIFY(f.description->toPlainText().startsWith(
                QStringLiteral("Alex,\nto reach your goal weight of 78 kg on 23 Aug 2025 you need to lose 4 kg(0.4 kg "
                               "per week).")));
            QCOMPARE(w.chart()->title(), QStringLiteral("Average loss 0.4 kg per week."));
            const auto *line = qobject_cast<QLineSeries *>(w.chart()->series().value(0));
            // The plan line has exactly two points, and the second one ends at the 78 kg target.
            QVERIFY(line && line->count() == 2);
            QCOMPARE(line->at(1).y(), 78.0);
            QTest::qWait(20); // the chart lays itself out from the event loop
            test::MaybeGrab(&w, QStringLiteral("weight-goals"));
            w.resize(1280, 800);
            QTest::qWait(20);
            test::MaybeGrab(&w, QStringLiteral("weight-goals-1280x800"));

            // Adopt stores the plan and accepts the dialog.
            f.adopt->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        const TWeightGoalStat *goal = CurrentWeightGoal();
        QVERIFY(goal);
        QCOMPARE(goal->WeightGoal, int32_t(wgLose));
        QCOMPARE(goal->TargetWeight, 78.0);
        QCOMPARE(goal->TargetDate, Day(69));
        // The goal is dated the day it was adopted. Because it is today, the maintain goal adopted
        // later the same day must replace it, which is checked after the second window.
        QCOMPARE(goal->GoalDay(), Day(0));

        // Opened again on the adopted goal: its plan shows at once; maintain replaces it.
        {
            // This window is not waited on, because the checks that follow only read control
            // state.
            WeightGoalsWindow w;
            w.show();
            Form f(w);
            QVERIFY(f.found());
            QCOMPARE(f.goal->currentText(), QStringLiteral("Lose weight"));
            QCOMPARE(f.weight->Weight(), 78.0);
            QCOMPARE(f.date->Date(), Day(69));
            QVERIFY(f.description->toPlainText().contains(QStringLiteral("you need to lose 4 kg")));
            f.goal->setFocus();
            QTest::keyClick(f.goal, Qt::Key_Down);
            QCOMPARE(f.goal->currentText(), QStringLiteral("Maintain weight"));
            // With maintain chosen, calculate explains the current weight of 82 kg, and the chart
            // goes back to the plain "Bodyweight" title.
            f.calculate->click();
            QVERIFY(f.description->toPlainText().startsWith(
                QStringLiteral("Alex,\nto maintain your current weight of 82 kg")));
            QCOMPARE(w.chart()->title(), QStringLiteral("Bodyweight"));
            f.adopt->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        // Two adoptions on the same day leave a single goal record, so maintain replaced lose
        // instead of being added.
        QCOMPARE(DatedRecords().List(TWeightGoalStat::Kind).size(), size_t(1));
        goal = CurrentWeightGoal();
        QCOMPARE(goal->WeightGoal, int32_t(wgMaintain));
        // A maintain goal stores the projected weight as its target and 0 as its date.
        QCOMPARE(goal->TargetWeight, wc);
        QCOMPARE(goal->TargetDate, 0.0);
        // Still only the date refusal from the first window: the second window showed no message.
        QCOMPARE(prompts->shown.size(), 1);
    }

    // A refused adopt keeps the window open, and Escape then closes it without storing any goal.
    void cancelStoresNothing()
    {
        test::ScopedPrompter prompts;
        WeightGoalsWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Form f(w);
        QVERIFY(f.found());
        f.goal->setFocus();
        // Down from the default maintain selects gain.
        QTest::keyClick(f.goal, Qt::Key_Down); // gain
        f.weight->lineEdit()->setFocus();
        QTest::keyClicks(f.weight->lineEdit(), QStringLiteral("700"));
        f.adopt->click(); // out of range: the field's own warning
        // The 700 kg refusal is the only message, and the window stays open after it.
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY(w.isVisible());
        // Escape closes the dialog. With nothing adopted, CurrentWeightGoal returns null.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(CurrentWeightGoal(), nullptr);
    }
};

QTEST_MAIN(TestWeightGoals)
#include "test_weightgoals.moc"
