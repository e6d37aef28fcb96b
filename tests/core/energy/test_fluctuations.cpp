// The minute-by-minute energy balance of a day.
#include "EnergyTestSupport.h"

#include "core/energy/BalanceFluctuations.h"
#include "core/energy/RecoveryStat.h"
#include "core/nutrition/FoodData.h"

using namespace korvane;
using namespace korvane::test;

namespace {

TEST(BalanceFluctuations, TwoMealsAndAnActivity)
{
    TFluctuationInput in;
    in.RMR = 1440;
    in.AC = 1.5;
    in.WakeUpMinute = 420; // 07:00
    in.MidnightBalance = 100;
    in.Meals = {{QStringLiteral("08:00 Breakfast"), 480, 500, 60}, {QStringLiteral("12:00 Lunch"), 720, 800, 0}};
    in.Exercise = {{1080, 8.2, 30}, {600, 1.2, 60}}; // 18:00 a run; a MET of 1.2 drains nothing
    const TMinuteBalance bal = SimulateBalance(in);

    const double base = 1440 / (1440 - 0.1 * 420);
    const double sleep = 0.9 * base;
    const double awake = base + 1440 * 0.5 / (1440 - 420);
    const auto drain = [&](int k) { return k < 420 ? 100 - sleep * (k + 1) : 100 - sleep * 420 - awake * (k - 419); };
    const double q = 8.2 - double(RestingMET); // R / 1440 = 1 kcal a minute
    const struct
    {
        int minute;
        double extra;
    } cases[] = {
        {0, 0},
        {419, 0},
        {479, 0},
        {480, 7.5}, // 0.9 x 500 / 60 in the first minute
        {539, 450}, // all of it after 60 minutes
        {719, 450},
        {720, 450 + 720},      // a digestion time of 0 counts as 1 minute
        {1080, 450 + 720 - q}, // the run drains gradually
        {1109, 450 + 720 - 30 * q},
        {1439, 450 + 720 - 30 * q},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(bal[size_t(c.minute)], drain(c.minute) + c.extra, 1e-9) << c.minute;
    // Over the whole day the drain is exactly RMR plus the daily activity.
    EXPECT_NEAR(drain(1439), 100 - 1440 * 1.5, 1e-9);

    const TBalanceExtremes x = FindExtremes(bal);
    EXPECT_EQ(x.HighMinute, 720);
    EXPECT_EQ(x.LowMinute, 1439);
}

TEST(BalanceFluctuations, WakingAtMidnightDrainsAtTheAwakeRate)
{
    TFluctuationInput in;
    in.RMR = 1500;
    in.AC = 1.4;
    in.WakeUpMinute = 0;
    in.MidnightBalance = -50;
    const TMinuteBalance bal = SimulateBalance(in);
    const double awake = 1500.0 / 1440 + 1500 * 0.4 / 1440;
    EXPECT_NEAR(bal[0], -50 - awake, 1e-9);
    EXPECT_NEAR(bal[1439], -50 - 1500 * 1.4, 1e-9);
    // A meal running past midnight adds only what was digested by then.
    in.Meals = {{QString(), 1430, 600, 60}};
    EXPECT_NEAR(SimulateBalance(in)[1439] - bal[1439], 10 * 0.9 * 600 / 60, 1e-9);
}

class Fluctuations : public EnergyTest
{};

TEST_F(Fluctuations, RecordsGiveMealsExerciseMidnightAndWakeUp)
{
    TDaysMeals log(Today(), {{QStringLiteral("Breakfast"), 7.5 / 24},
                             {QStringLiteral("Lunch"), 0.5},
                             {QStringLiteral("Supper"), 19.0 / 24}});
    auto egg = std::make_unique<TWFoodItem>();
    egg->Name = QStringLiteral("Egg");
    egg->Energy = 150;
    egg->WModifier = 200; // grams: a food without units
    log.Meals[2]->WFL.push_back(std::move(egg));
    const std::vector<TFluctuationMeal> meals = FluctuationMeals(log, 240);
    ASSERT_EQ(meals.size(), 1u); // only meals with foods
    EXPECT_EQ(meals[0].StartMinute, 19 * 60);
    EXPECT_TRUE(meals[0].Caption.endsWith(u" Supper"));
    EXPECT_EQ(meals[0].DigestionMinutes, 240);
    EXPECT_NEAR(meals[0].Energy, log.Meals[2]->GetDietComp().Calories, 1e-9);
    EXPECT_GT(meals[0].Energy, 0);

    // No record the day before: every midnight choice starts at 0.
    for (const TMidnightStart s : {TMidnightStart::HalfPrevious, TMidnightStart::Previous, TMidnightStart::Zero})
        EXPECT_EQ(MidnightBalance(Today(), s), 0);
    AddWeighIn(Today() - 1, 80);
    TCalStat &y = Cal(Today() - 1);
    y.PW = 80;
    y.AC = 1.5f;
    y.E = 4000;
    y.SECE.push_back(std::make_unique<TSECERec>(TSECERec{17.5 / 24, QStringLiteral("Run"), 8, 45, 0}));
    FindDatedRecord(TCalStat::Kind, Today() - 1)->Save();
    const double previous = y.GetCalBalance();
    ASSERT_NE(previous, 0);
    EXPECT_DOUBLE_EQ(MidnightBalance(Today(), TMidnightStart::Previous), previous);
    EXPECT_DOUBLE_EQ(MidnightBalance(Today(), TMidnightStart::HalfPrevious), previous / 2);
    const std::vector<TFluctuationExercise> ex = FluctuationExercise(Today() - 1);
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].StartMinute, 17 * 60 + 30);
    EXPECT_EQ(ex[0].Minutes, 45);

    double R = 0, AC = 0;
    FluctuationRates(Today() - 1, R, AC);
    EXPECT_DOUBLE_EQ(R, y.GetRMR());
    EXPECT_DOUBLE_EQ(AC, 1.5);

    EXPECT_DOUBLE_EQ(WakeUpTimeOn(Today()), DefaultWakeUpTime);
    StoreWakeUpTime(Today(), Today() + 0.25);
    EXPECT_DOUBLE_EQ(WakeUpTimeOn(Today()), 0.25);
    Reopen();
    EXPECT_DOUBLE_EQ(WakeUpTimeOn(Today()), 0.25);
}

} // namespace
