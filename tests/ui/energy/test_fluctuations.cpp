/*
 * Checks the daily energy-balance window against one synthetic day whose meal log comes from a
 * loader lambda, so no stored food diary is needed. The window lists meals that have foods in a
 * grid of start times and digestion minutes. Calculate validates those and the wake-up time, then
 * exposes the per-minute balance and its highest and lowest texts. Leaving the day through the
 * date field stores the wake-up time and reloads. A day with no log disables the grid.
 */
#include "BodyFixture.h"
#include "ScriptedPrompter.h"

#include "core/app/Configurator.h"
#include "core/nutrition/FoodData.h"
#include "ui/controls/MyDate.h"
#include "ui/energy/FluctuationsWindow.h"

#include <QChart>
#include <QChartView>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

// Builds a food whose energy is per 100 g and whose weight modifier is the grams eaten, so 200 and
// 500 give the 1000 kcal supper used below.
std::unique_ptr<TWFoodItem> Grams(double kcalPer100g, double grams)
{
    auto food = std::make_unique<TWFoodItem>();
    food->Name = QStringLiteral("Food");
    food->Energy = kcalPer100g;
    food->WModifier = grams;
    return food;
}

} // namespace

class TestFluctuations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A 24-hour clock and a dot as decimal separator let the grid, the time edit and the texts be
    // compared with fixed strings.
    void initTestCase()
    {
        Configurator().SetTimeFormat(hr24);
        Configurator().SetFloatingChar(u'.');
        Configurator().SetEnergySystem(eCalories);
    }

    void explainsADay()
    {
        test::BodyFixture records;
        test::ScopedPrompter prompts;
        const double day = records.today - 1;
        // Breakfast and supper with food, an empty lunch; no log on other days.
        const auto load = [day](double d) -> std::unique_ptr<TDaysMeals> {
            if (!SameDay(d, day))
                return nullptr;
            auto log = std::make_unique<TDaysMeals>(day, std::vector<TMealSlot>{{QStringLiteral("Breakfast"), 7.5 / 24},
                                                                                {QStringLiteral("Lunch"), 0.5},
                                                                                {QStringLiteral("Supper"), 19.0 / 24}});
            log->Meals[0]->WFL.push_back(Grams(150, 400));
            log->Meals[2]->WFL.push_back(Grams(200, 500));
            return log;
        };
        FluctuationsWindow w(day, load);
        QCOMPARE(w.windowTitle(), QStringLiteral("Analyze Daily Energy Balance Fluctuations"));
        auto *grid = w.findChild<QTableWidget *>();
        QCOMPARE(grid->rowCount(), 2); // only meals with foods
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("07:30 Breakfast"));
        // Row 1 is supper because the empty lunch is skipped. Column 1 holds its digestion time in
        // minutes.
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("240"));
        QCOMPARE(w.findChild<QTimeEdit *>()->time(), QTime(6, 30));

        grid->item(1, 1)->setText(QStringLiteral("2000"));
        // A digestion time of 2000 minutes is refused, and the offending row becomes current.
        QVERIFY(!w.Calculate());
        QCOMPARE(prompts->shown.last(), QStringLiteral("Invalid Digestion Time!"));
        QCOMPARE(grid->currentRow(), 1);
        // The spin box sets the digestion time in hours and writes it into the current row as
        // minutes, so 2 gives 120.
        w.findChild<QSpinBox *>()->setValue(2);
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("120"));

        w.findChild<QTimeEdit *>()->setTime(QTime(16, 1));
        // 16:00 is the latest wake-up time accepted; one minute later is refused.
        QVERIFY(!w.Calculate());
        QVERIFY(prompts->shown.last().startsWith(QStringLiteral("Wake up time is too late")));
        w.findChild<QTimeEdit *>()->setTime(QTime(16, 0));
        QVERIFY(w.Calculate());
        w.findChild<QTimeEdit *>()->setTime(QTime(7, 0));
        QVERIFY(w.Calculate());

        // Supper (1000 kcal over 2 hours from 19:00) adds 90 % of its energy.
        const TMinuteBalance &bal = w.Balance();
        // Over the 120 digestion minutes the balance gains 0.9 × 1000 = 900 kcal, less 120 minutes
        // of burn. The per-minute burn is taken as the drop between minutes 720 and 721.
        QVERIFY(qAbs(bal[19 * 60 + 119] - bal[19 * 60 - 1] - (0.9 * 1000 - 120 * (bal[720] - bal[721]))) < 1e-6);
        QVERIFY(w.HighestText().startsWith(QStringLiteral("Highest Energy Balance = ")));
        // The day started in deficit and ate less than it burned: the high is
        // the first minute, the low the minute before supper.
        QVERIFY(w.HighestText().endsWith(QStringLiteral(" cal  at 00:01")));
        QVERIFY(w.LowestText().startsWith(QStringLiteral("Lowest Energy Balance = -")));
        QVERIFY(w.LowestText().endsWith(QStringLiteral(" cal  at 19:00")));
        auto *chart = w.findChild<QChartView *>()->chart();
        QCOMPARE(chart->title(), QStringLiteral("Daily Energy Balance Fluctuations 14 Jun 2025"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(20);
        test::MaybeGrab(&w, QStringLiteral("fluctuations"));
        w.resize(1280, 800);
        QTest::qWait(20);
        test::MaybeGrab(&w, QStringLiteral("fluctuations-1280"));

        // The wake-up time is kept in the day's recovery record on leaving the day.
        auto *date = w.findChild<TMyDate *>();
        date->setText(QStringLiteral("1 June 2025"));
        date->ReadField();
        // Committing another date stores the wake-up time of the day being left as a day fraction,
        // so 07:00 gives 7 / 24.
        QCOMPARE(WakeUpTimeOn(day), 7.0 / 24);
        QVERIFY(prompts->shown.last().startsWith(QStringLiteral("You have logged no food for 1 June 2025!")));
        // With no log for the new day, the grid is disabled and Calculate fails.
        QVERIFY(!w.findChild<QTableWidget *>()->isEnabled());
        QVERIFY(!w.Calculate());
    }
};

QTEST_MAIN(TestFluctuations)
#include "test_fluctuations.moc"
