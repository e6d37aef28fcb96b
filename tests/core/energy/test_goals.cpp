/*
 * Tests weight goals from storage to screen: the XML form of a goal record, which stored goal is
 * current or active on a given day, the daily target balance derived from a goal and today's
 * projected weight, the Nutrition Plan panel texts, the plan arithmetic and descriptions of the
 * goal screen, and the screen model TWeightGoalsModel. The Goals fixture adds a weigh-in anchor 30
 * days back. Its helper Adopt stores a goal record on a chosen day, and Day80 fills today's energy
 * record. Each test builds records through these helpers and then checks the free functions or the
 * model against hand-worked numbers.
 */
#include "EnergyTestSupport.h"

#include "core/energy/DietGoalStat.h"
#include "core/energy/WeightGoalsModel.h"

#include "core/app/StringUtils.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class Goals : public EnergyTest
{
protected:
    // The base set-up runs first. After it, each Goals test starts with one weigh-in of 81 kg and
    // an energy record carrying the same weight on the anchor day.
    void SetUp() override
    {
        EnergyTest::SetUp();
        // An anchor well back, so that every day since lies in the projection range.
        AddWeighIn(Today() - 30, 81);
        // The anchor's energy record gets the weigh-in's weight as its projected weight, so the
        // projection has a starting point.
        Cal(Today() - 30).PW = 81;
    }

    // Gets or creates the goal record dated on day, writes the three goal fields and saves it. The
    // returned reference is the same in-memory record, so later edits such as the one in
    // ActiveGoalsAndTheirDays take effect without another save.
    TWeightGoalStat &Adopt(double day, TWeightGoalType type, double weight, double target)
    {
        TDBC *holder = GetDatedRecord(TWeightGoalStat::Kind, day);
        auto *goal = TDatedRecords::As<TWeightGoalStat>(holder);
        goal->WeightGoal = type;
        goal->TargetWeight = weight;
        goal->TargetDate = target;
        holder->Save();
        return *goal;
    }

    /** Today's energy record at 80 kg, AC 1.5 and 7000 kcal per kg. */
    TCalStat &Day80(double E)
    {
        TCalStat &r = Cal(Today());
        r.PW = 80;
        r.AC = 1.5f;
        // 7000 kcal per kg is the factor behind the hand-worked targets, e.g. -5 kg over 70 days x
        // 7000 = -500.
        r.CalsPerKg = 7000;
        r.E = E;
        return r;
    }
};

// A goal survives XML rendering and parsing with all three fields intact. Dropping the last
// attribute makes CopyFromXML throw, and a default goal has type wgNone.
TEST(WeightGoalStoredForm, RoundTripAndRequiredValues)
{
    TWeightGoalStat g;
    g.WeightGoal = wgGain;
    g.TargetWeight = 88.5;
    // A plain day number, compared later as a double just like Today() + n.
    g.TargetDate = 46000;
    const auto x = g.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SWeightGoal"));
    TWeightGoalStat back;
    back.CopyFromXML(*XMLNode::Parse(x->Render()));
    EXPECT_EQ(back.WeightGoal, wgGain);
    EXPECT_EQ(back.TargetWeight, 88.5);
    EXPECT_EQ(back.TargetDate, 46000);
    x->Attrs.removeLast();
    EXPECT_THROW(back.CopyFromXML(*x), EInvalidXMLFile);
    EXPECT_EQ(TWeightGoalStat().WeightGoal, wgNone);
}

// A goal is active from its own day through the whole target day: Today() + 0.9 is still active,
// and Today() + 1 is not.
TEST_F(Goals, ActiveGoalsAndTheirDays)
{
    EXPECT_EQ(CurrentWeightGoal(), nullptr);
    EXPECT_EQ(GoalHeading(CurrentWeightGoal()), QStringLiteral("(no weight goal set)"));

    TWeightGoalStat &lose = Adopt(Today() - 10, wgLose, 75, Today());
    EXPECT_EQ(CurrentWeightGoal(), &lose);
    EXPECT_TRUE(lose.GoalActive()); // still on the target day
    EXPECT_FALSE(lose.GoalActiveDate(Today() - 11));
    EXPECT_TRUE(lose.GoalActiveDate(Today() - 10));
    EXPECT_TRUE(lose.GoalActiveDate(Today() + 0.9));
    EXPECT_FALSE(lose.GoalActiveDate(Today() + 1));
    EXPECT_EQ(GoalHeading(&lose), QStringLiteral("(lose weight)"));

    // Moving the target to yesterday ends the goal. ActiveWeightGoal then returns null and the
    // heading falls back to the no-goal text.
    lose.TargetDate = Today() - 1; // the day after the target day
    EXPECT_FALSE(lose.GoalActive());
    EXPECT_EQ(ActiveWeightGoal(), nullptr);
    EXPECT_EQ(GoalHeading(&lose), QStringLiteral("(no weight goal set)"));

    // A maintain goal with TargetDate 0 has no end: it is active 400 days ahead, but not before
    // the day it was adopted.
    TWeightGoalStat &keep = Adopt(Today() - 5, wgMaintain, 80, 0);
    EXPECT_TRUE(keep.GoalActive());
    EXPECT_TRUE(keep.GoalActiveDate(Today() + 400));
    EXPECT_FALSE(keep.GoalActiveDate(Today() - 6));
    EXPECT_EQ(GoalHeading(&keep), QStringLiteral("(weight maintainance)"));
    // A goal dated tomorrow does not replace today's current goal, yet its heading still reflects
    // its type.
    Adopt(Today() + 1, wgGain, 90, Today() + 60); // not adopted yet
    EXPECT_EQ(CurrentWeightGoal(), &keep);
    EXPECT_EQ(GoalHeading(&Adopt(Today() + 2, wgGain, 90, Today() + 60)), QStringLiteral("(gain weight)"));
}

// Adopting twice on one day keeps a single stored record holding the second call's values. Reopen
// shows that this is what was persisted.
TEST_F(Goals, AdoptingTwiceOnADayReplaces)
{
    AdoptWeightGoal(wgLose, 75, Today() + 30);
    AdoptWeightGoal(wgMaintain, 80.5, 0);
    Reopen();
    ASSERT_EQ(DatedRecords().List(TWeightGoalStat::Kind).size(), 1u);
    const TWeightGoalStat *goal = CurrentWeightGoal();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->WeightGoal, wgMaintain);
    EXPECT_EQ(goal->TargetWeight, 80.5);
    EXPECT_EQ(goal->TargetDate, 0);
}

TEST_F(Goals, DailyTargetOfALoseGoal)
{
    // 75 kg from 80 kg, 69 days ahead: N = 70, T = -5 / 70 x 7000 = -500.
    Adopt(Today() - 1, wgLose, 75, Today() + 69);
    TCalStat &day = Day80(2000);
    auto target = DailyTargetBalance(Today());
    ASSERT_TRUE(target.has_value());
    EXPECT_NEAR(target->Target, -500, 1e-9);
    // The deviation is the day's balance minus the target: balance - (-500) = balance + 500.
    EXPECT_NEAR(target->Deviation, day.GetCalBalance() + 500, 1e-9);
    EXPECT_TRUE(target->FoodReported);

    // FoodReported follows the day's intake, so an intake of 0 clears it while the target stays.
    day.E = 0;
    EXPECT_FALSE(DailyTargetBalance(Today())->FoodReported);

    // Days without a target.
    EXPECT_FALSE(DailyTargetBalance(Today() - 1).has_value()); // no energy record
    // This record has a weight, but the goal only starts on Today() - 1.
    Cal(Today() - 2).PW = 80;
    EXPECT_FALSE(DailyTargetBalance(Today() - 2).has_value()); // before the goal
    Cal(Today() - 31).PW = 80;
    // Without today's projected weight no target can be derived.
    day.PW = 0;
    EXPECT_FALSE(DailyTargetBalance(Today()).has_value()); // no projected weight
}

TEST_F(Goals, MaintainGoalCorrectsOverAWeek)
{
    Adopt(Today() - 3, wgMaintain, 79, 0);
    Day80(2500);
    // Maintaining 79 kg from 80 kg spreads the 1 kg over 7 days: -1 / 7 x 7000 = -1000 kcal a day.
    EXPECT_NEAR(DailyTargetBalance(Today())->Target, -1.0 / 7 * 7000, 1e-9);
}

TEST_F(Goals, NoTargetWithoutAnActiveGoal)
{
    Day80(2000);
    // No goal gives no target, and neither does a goal whose target day was yesterday.
    EXPECT_FALSE(DailyTargetBalance(Today()).has_value());
    Adopt(Today() - 20, wgGain, 85, Today() - 1);
    EXPECT_FALSE(DailyTargetBalance(Today()).has_value());
}

// One panel case: the target and deviation in kcal, whether food was reported, and the energy unit
// to display in, followed by the three expected lines and flags.
struct PanelRow
{
    const char *name;
    double target;
    double deviation;
    bool food;
    TEnergySystem energy;
    const char *line1;
    const char *line2;
    const char *line3;
    bool negative;
    bool onTrack;
};

// gtest prints only the row name when a parameterised case fails.
void PrintTo(const PanelRow &row, std::ostream *os)
{
    *os << row.name;
}

class PlanPanel : public ::testing::TestWithParam<PanelRow>
{};

TEST_P(PlanPanel, Texts)
{
    const PanelRow &row = GetParam();
    // The units hold for this scope only, so every row picks its own energy unit.
    TUnitsScope units(msMetric, row.energy);
    // The date is fixed so that Line1 reads the same in every row.
    const TNutritionPlanText text = NutritionPlanText(Day(2025, 6, 15), {row.target, row.deviation, row.food});
    EXPECT_EQ(text.Line1, QString::fromUtf8(row.line1));
    EXPECT_EQ(text.Line2, QString::fromUtf8(row.line2));
    EXPECT_EQ(text.Line3, QString::fromUtf8(row.line3));
    EXPECT_EQ(text.TargetNegative, row.negative);
    EXPECT_EQ(text.OnTrack, row.onTrack);
}

// Line2 is the target rounded, with + only above zero. A negative deviation reads "Eat", a
// positive one "Burn", and |deviation| below 0.5 reads "right on target" (-0.49, while -0.5 rounds
// to 1). Kilojoule rows convert kcal x 4.184: -500 gives -2092, 250 gives 1046, and 200 gives 837.
// With no food reported the panel asks for food and OnTrack is false. A deviation of 60 kcal is on
// track, but 80 kcal is not.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlanPanel,
    ::testing::Values(
        PanelRow{"eat_more", -500, -372.4, true, eCalories, "Target calorie balance for 15 Jun 2025 is", "-500",
                 "calories. Eat 372 more calories.", true, false},
        PanelRow{"burn_more_near", 120.6, 60, true, eCalories, "Target calorie balance for 15 Jun 2025 is", "+121",
                 "calories. Burn 60 more calories.", false, true},
        PanelRow{"right_on_target", 0, -0.49, true, eCalories, "Target calorie balance for 15 Jun 2025 is", "0",
                 "calories. You are right on target!", false, true},
        PanelRow{"half_a_calorie_off", 0, -0.5, true, eCalories, "Target calorie balance for 15 Jun 2025 is", "0",
                 "calories. Eat 1 more calories.", false, true},
        PanelRow{"just_outside_80", -10, 80, true, eCalories, "Target calorie balance for 15 Jun 2025 is", "-10",
                 "calories. Burn 80 more calories.", true, false},
        PanelRow{"no_food", -500, 2000, false, eCalories, "Target calorie balance for 15 Jun 2025 is", "-500",
                 "calories. Please report food intake!", true, false},
        PanelRow{"kilojoules_eat", -500, -100, true, eKJ, "Target kj balance for 15 Jun 2025 is", "-2092",
                 "kj. Eat 418 more kj.", true, false},
        PanelRow{"kilojoules_burn", 250, 200, true, eKJ, "Target kj balance for 15 Jun 2025 is", "+1046",
                 "kj. Burn 837 more kj.", false, false},
        PanelRow{"kilojoules_on_target", 250, 0.2, true, eKJ, "Target kj balance for 15 Jun 2025 is", "+1046",
                 "kj. You are right on target!", false, true},
        PanelRow{"kilojoules_no_food", 250, 0.2, false, eKJ, "Target kj balance for 15 Jun 2025 is", "+1046",
                 "kj. Please report food intake!", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Goal screen

TEST_F(Goals, DietParameters)
{
    // GoalTypeFor(target, current): only a target above the current weight is a gain; an equal
    // target counts as lose.
    EXPECT_EQ(GoalTypeFor(85, 80), wgGain);
    EXPECT_EQ(GoalTypeFor(80, 80), wgLose);
    EXPECT_EQ(GoalTypeFor(75, 80), wgLose);

    // Days counts today through the target day: Today() + 69 gives 70. Balance is -5 kg / 70 x
    // 7000 = -500, and the weekly rate is 5 / 70 x 7 = 0.5 kg.
    const TDietPlan plan = PlanDiet(75, Today() + 69, 80, 7000);
    EXPECT_EQ(plan.Days, 70);
    EXPECT_NEAR(plan.Balance, -500, 1e-9);
    EXPECT_NEAR(plan.WeeklyRate, 0.5, 1e-12);
    // A target on today counts as one day, so 2 kg x 7000 = 14000.
    EXPECT_NEAR(PlanDiet(82, Today(), 80, 7000).Balance, 14000, 1e-9); // the target day itself: one day

    // K: today's learned value, after bringing the projection up to today.
    EXPECT_EQ(FindCal(Today()), nullptr);
    // With no energy record today, the energy per kg comes from the user's profile (30, male, 180
    // cm, no body fat). Once today's record holds 6500, that value is used instead.
    EXPECT_EQ(GoalEnergyPerKg(81), CalcCalsPerKg(30, sexMale, 81, 180, -1));
    Cal(Today()).CalsPerKg = 6500;
    EXPECT_EQ(GoalEnergyPerKg(81), 6500);

    // The AC set on the anchor reaches today's maintenance intake. Dividing by 0.9 matches the
    // tenth of intake that the projection tests count as spent.
    Cal(Today() - 30).AC = 1.7f;
    EXPECT_NEAR(MaintenanceIntake(80), double(1.7f) * 1781.6 / 0.9, 1e-9);
}

// The weight is shown to three decimals (80.12345 gives 80.123) and the intake as a whole number.
// In imperial kJ, 80 kg reads 176 lbs and 2500 kcal reads 10460 kJ.
TEST(GoalTexts, MaintainDescription)
{
    TUnitsScope units(msMetric, eCalories);
    EXPECT_EQ(MaintainDescription(QStringLiteral("Alex"), 80.12345, 2750.4),
              QStringLiteral(
                  "Alex,\nto maintain your current weight of 80.123 kg, your goal is an average daily calorie balance "
                  "of 0 calories (eat as much as you burn). At your current physical profile you need to eat 2750 "
                  "calories a day. If you under or overeat, or engage in more physical activities Korvane will "
                  "correct your target calorie balance and calorie budget daily.\nPlease, examine the \"Nutrition "
                  "Plan\" panel of the Main screen and Nutrition screen every day to see how your calorie budget "
                  "changes over time."));
    EXPECT_EQ(GoalChartTitle(wgMaintain, {}), QStringLiteral("Bodyweight"));

    TUnitsScope imperial(msUS_Imperial, eKJ);
    EXPECT_EQ(MaintainDescription(QStringLiteral("Sam"), 80, 2500),
              QStringLiteral(
                  "Sam,\nto maintain your current weight of 176 lbs, your goal is an average daily kilojoule balance "
                  "of 0 kilojoules (eat as much as you burn). At your current physical profile you need to eat 10460 "
                  "kilojoules a day. If you under or overeat, or engage in more physical activities Korvane will "
                  "correct your target kilojoule balance and kilojoule budget daily.\nPlease, examine the \"Nutrition "
                  "Plan\" panel of the Main screen and Nutrition screen every day to see how your kilojoule budget "
                  "changes over time."));
}

TEST(GoalTexts, LoseDescription)
{
    // The clock is pinned so the target date and the day count behind the plan stay fixed.
    TFixedClock clock(TestToday());
    TUnitsScope units(msMetric, eCalories);
    const double target = Day(2025, 8, 23); // 69 days ahead
    const TDietPlan plan = PlanDiet(75, target, 80, 7000);
    // The start intake is the given 2500 plus the -500 balance, which gives 2000.
    EXPECT_EQ(LoseGainDescription(QStringLiteral("Alex"), wgLose, 75, target, 80, plan, 2500),
              QStringLiteral(
                  "Alex,\nto reach your goal weight of 75 kg on 23 Aug 2025 you need to lose 5 kg(0.5 kg per week). "
                  "You need to aim for an average negative daily calorie balance of 500 calories (eat 500 calories "
                  "fewer than you burn each day). At your current physical profile you need to start eating 2000 "
                  "calories a day. As you lose weight your  calorie  expenditure goes down and Korvane will make "
                  "daily adjustments to your  calorie  budget (this means you will need to eat fewer and fewer "
                  "calories  as you lose weight to keep the same rate of weight loss). If you under or overeat, or "
                  "engage in more physical activities Korvane will adjust your target calorie balance and calorie "
                  "budget daily.\nPlease, examine the \"Nutrition Plan\" panel on the Main screen and Nutrition "
                  "screen every day to see how your calorie budget changes over time. Korvane will predict your "
                  "bodyweight changes every day(thus making the necessary changes to your budget daily) and ask you "
                  "periodically to report your bodyweight to further make corrections and safeguard the achievement "
                  "of your goals."));
    EXPECT_EQ(GoalChartTitle(wgLose, plan), QStringLiteral("Average loss 0.5 kg per week."));
}

// Gaining 2.5 kg over 30 days at 6000 per kg is +500 kcal, shown as 2092 kJ. The start intake is
// 2600 + 500 = 3100 kcal, or 12970 kJ. The pound figures are 2.2 times the kilograms: 82.5 gives
// 181.5, 2.5 gives 5.5, and the weekly 0.583 kg gives 1.28.
TEST(GoalTexts, GainDescriptionInPoundsAndKilojoules)
{
    TFixedClock clock(TestToday());
    TUnitsScope units(msUS_Imperial, eKJ);
    const double target = Day(2025, 7, 14); // 29 days ahead: N = 30
    const TDietPlan plan = PlanDiet(82.5, target, 80, 6000);
    EXPECT_NEAR(plan.Balance, 500, 1e-9);
    const QString text = LoseGainDescription(QStringLiteral("Kim"), wgGain, 82.5, target, 80, plan, 2600);
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Kim,\nto reach your goal weight of 181.5 lbs on 14 Jul 2025 you need to gain 5.5 lbs(1.28 lbs per week). "
        "You need to aim for an average positive daily kilojoule balance of 2092 kilojoules (eat 2092 kilojoules "
        "more than you burn each day). At your current physical profile you need to start eating 12970 kilojoules "
        "a day. As you gain weight your  kilojoule  expenditure goes up and Korvane will make daily adjustments to "
        "your  kilojoule  budget (this means you will need to eat more and more kilojoules  as you gain weight to "
        "keep the same rate of weight gain). If you under or overeat, or engage in more physical activities "
        "Korvane will adjust your target kilojoule balance and kilojoule budget daily.\n")))
        << text.toStdString();
    EXPECT_EQ(GoalChartTitle(wgGain, plan), QStringLiteral("Average gain 1.28 lbs per week."));
}

// ---------------------------------------------------------------------------
// The goal screen's model

TEST_F(Goals, ScreenOpensOnMaintainWithoutAGoal)
{
    TUnitsScope units(msMetric, eCalories);
    Day80(2000);
    Adopt(Today() - 20, wgLose, 78, Today() - 1); // over: no current active goal
    TWeightGoalsModel m(QStringLiteral("Alex"));
    EXPECT_EQ(m.Goal, wgMaintain);
    EXPECT_FALSE(m.TargetEnabled());
    EXPECT_EQ(m.TargetWeight, -1);
    EXPECT_EQ(m.TargetDate, Today() + 100);
    EXPECT_EQ(m.CurrentWeight(), 80);
    EXPECT_TRUE(m.Description().isEmpty());
    EXPECT_EQ(m.Chart().Title, QStringLiteral("Bodyweight"));
    EXPECT_EQ(m.Chart().Arrow.From, (TGraphPoint{Today(), 80, 0}));
    EXPECT_EQ(m.Chart().Arrow.To, (TGraphPoint{Day(2025, 7, 15), 80, 0})); // one calendar month
    EXPECT_EQ(m.Chart().UnitSuffix, QStringLiteral(" kg"));
    EXPECT_EQ(
        TWeightGoalsModel::GoalItems(),
        QStringList({QStringLiteral("Lose weight"), QStringLiteral("Maintain weight"), QStringLiteral("Gain weight")}));
}

// The model's description is LoseGainDescription fed with the maintenance intake at today's
// weight, so the start intake is that intake minus 500.
TEST_F(Goals, ScreenWorksOutALosePlan)
{
    TUnitsScope units(msMetric, eCalories);
    Day80(2000);
    TWeightGoalsModel m(QStringLiteral("Alex"));
    m.Goal = wgLose;
    m.TargetWeight = 75;
    m.TargetDate = Today() + 69;
    ASSERT_TRUE(m.CheckTargetDate().Ok());
    ASSERT_TRUE(m.CheckTargetWeight().Ok());
    m.Calculate();
    const TDietPlan plan = PlanDiet(75, Today() + 69, 80, 7000);
    EXPECT_EQ(m.Description(),
              LoseGainDescription(QStringLiteral("Alex"), wgLose, 75, Today() + 69, 80, plan, MaintenanceIntake(80)));
    EXPECT_TRUE(m.Description().contains(
        QStringLiteral("start eating %1 calories a day").arg(FormatUserNumber(MaintenanceIntake(80) - 500, 0))));
    EXPECT_EQ(m.Chart().Title, QStringLiteral("Average loss 0.5 kg per week."));
    EXPECT_EQ(m.Chart().Arrow.To, (TGraphPoint{Today() + 69, 75, 0}));

    // A target above today's weight turns the plan into a gain plan.
    m.TargetWeight = 84;
    // Calculate re-derives the goal type from the target weight: 84 above 80 turns lose into gain.
    m.Calculate();
    EXPECT_EQ(m.Goal, wgGain);
    EXPECT_TRUE(m.Description().contains(QStringLiteral("you need to gain 4 kg")));

    // Maintain: the arrow stays level for a month.
    m.Goal = wgMaintain;
    m.Calculate();
    EXPECT_EQ(m.Description(), MaintainDescription(QStringLiteral("Alex"), 80, MaintenanceIntake(80)));
    EXPECT_EQ(m.Chart().Title, QStringLiteral("Bodyweight"));
    EXPECT_EQ(m.Chart().Arrow.To, (TGraphPoint{Day(2025, 7, 15), 80, 0}));

    // In pounds the chart's weights are pounds.
    TUnitsScope imperial(msUS_Imperial, eCalories);
    // Recalculating under imperial units converts the chart: 80 kg reads 176 lbs.
    m.Calculate();
    EXPECT_EQ(m.Chart().Arrow.From.Value, 176);
    EXPECT_EQ(m.Chart().UnitSuffix, QStringLiteral(" lbs"));
}

// Only lose and gain goals check the target fields. A target date of today or in the past yields a
// message and a focus, and it is reset to tomorrow, so a second check passes.
TEST_F(Goals, ScreenChecksTheTargetAndFollowsTheWeight)
{
    Day80(2000);
    TWeightGoalsModel m(QStringLiteral("Alex"));
    // Maintain ignores the target fields.
    m.TargetDate = Today();
    EXPECT_TRUE(m.CheckTargetDate().Ok());
    EXPECT_TRUE(m.CheckTargetWeight().Ok());

    m.Goal = wgLose;
    for (double day : {Today(), Today() - 3 + 0.5}) {
        m.TargetDate = day;
        const TGoalCheck check = m.CheckTargetDate();
        EXPECT_EQ(check.Message, QStringLiteral("Please, select a target date in the future"));
        EXPECT_EQ(check.Focus, gfTargetDate);
        EXPECT_EQ(m.TargetDate, Today() + 1); // tomorrow
    }
    EXPECT_TRUE(m.CheckTargetDate().Ok());
    // The target weight is still the -1 the screen opened with, so its check fails with the weight
    // field in focus.
    EXPECT_EQ(m.CheckTargetWeight().Focus, gfTargetWeight);

    // Leaving the weight field picks gain or lose.
    for (const auto &[weight, goal] : {std::pair{85.0, wgGain}, {80.0, wgLose}, {70.0, wgLose}}) {
        m.TargetWeight = weight;
        m.TargetWeightLeft();
        EXPECT_EQ(m.Goal, goal) << weight;
    }
}

TEST_F(Goals, ScreenOpensOnTheActiveGoal)
{
    TUnitsScope units(msMetric, eCalories);
    Day80(2000);
    // The shown date moves to tomorrow. That gives a two-day plan, and 4 kg over 2 days x 7 makes
    // 14 kg a week.
    Adopt(Today() - 5, wgLose, 76, Today() + 0.4); // ends today: tomorrow is shown
    TWeightGoalsModel m(QStringLiteral("Alex"));
    EXPECT_EQ(m.Goal, wgLose);
    EXPECT_EQ(m.TargetWeight, 76);
    EXPECT_EQ(m.TargetDate, Today() + 1);
    EXPECT_TRUE(m.Description().contains(QStringLiteral("you need to lose 4 kg(14 kg per week)")))
        << m.Description().toStdString();
    EXPECT_EQ(m.Chart().Arrow.To, (TGraphPoint{Today() + 1, 76, 0}));

    // A maintain goal keeps its stored target weight in the field, but the description uses
    // today's projected 80 kg.
    Adopt(Today() - 1, wgMaintain, 79.5, 0);
    TWeightGoalsModel keep(QStringLiteral("Alex"));
    EXPECT_EQ(keep.Goal, wgMaintain);
    EXPECT_EQ(keep.TargetWeight, 79.5);
    EXPECT_EQ(keep.TargetDate, Today() + 100);
    EXPECT_TRUE(keep.Description().startsWith(QStringLiteral("Alex,\nto maintain your current weight of 80 kg")));
}

// Adopt stores today's goal. The second adopt replaces it, so only the earlier goal and today's
// goal remain. A maintain goal stores today's weight and TargetDate 0 whatever the fields hold.
TEST_F(Goals, ScreenAdoptsAsTodaysGoal)
{
    Day80(2000);
    Adopt(Today() - 7, wgGain, 90, Today() + 100);
    TWeightGoalsModel m(QStringLiteral("Alex"));
    m.Goal = wgLose;
    m.TargetWeight = 77;
    m.TargetDate = Today() + 30.75;
    m.Adopt();
    m.Goal = wgMaintain; // adopted again the same day: replaces
    m.TargetWeight = 70;
    m.Adopt();
    Reopen();
    ASSERT_EQ(DatedRecords().List(TWeightGoalStat::Kind).size(), 2u);
    const TWeightGoalStat *goal = CurrentWeightGoal();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GoalDay(), Today());
    EXPECT_EQ(goal->WeightGoal, wgMaintain);
    EXPECT_EQ(goal->TargetWeight, 80); // today's weight, not the field's
    EXPECT_EQ(goal->TargetDate, 0);

    // A lose goal above today's weight is stored as the gain goal it is, on a whole day.
    TWeightGoalsModel again(QStringLiteral("Alex"));
    again.Goal = wgLose;
    again.TargetWeight = 88;
    again.TargetDate = Today() + 30.75;
    again.Adopt();
    EXPECT_EQ(CurrentWeightGoal()->WeightGoal, wgGain);
    EXPECT_EQ(CurrentWeightGoal()->TargetDate, Today() + 30);
}

} // namespace
