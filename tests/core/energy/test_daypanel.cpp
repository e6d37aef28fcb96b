// The main window's panels of a day: values and texts against hand-worked
// numbers for a man of 30, 180 cm, 80 kg without body fat (RMR 1781.6 kcal).
#include "EnergyTestSupport.h"

#include "core/energy/DayMarks.h"
#include "core/energy/DayPanel.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/MeasureStat.h"
#include "core/nutrition/DietCompStat.h"
#include "core/training/TrainDB.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class DayPanel : public EnergyTest
{
protected:
    void SetUp() override
    {
        EnergyTest::SetUp();
        RegisterNutritionRecordKinds();
        // A weigh-in of 80 kg 30 days back gives every later day a trend. Days before it have
        // none.
        AddWeighIn(Today() - 30, 80);
        // Today's projection is in place, so the drift check recomputes nothing.
        TCalStat &today = Cal(Today());
        today.PW = 80;
        today.AC = 1.5f;
        GetDatedRecord(TCalStat::Kind, Today())->Save();
        // LastReportedWeight matches the 80 kg projection, so no drift is reported unless a test
        // changes it.
        LastReportedWeight = 80;
    }

    /** A day at 80 kg, AC 1.5: RMR 1781.6, PAL 890.8. */
    void Eat(double day, double E, double P, double F, double C, double A = 0, double Fi = 0)
    {
        // The day's record is filled and saved with PW 80 and AC 1.5. That fixes RMR at 1781.6 and
        // PAL at 1781.6 x 0.5 = 890.8.
        TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
        TCalStat &r = CalStatOf(holder);
        r.E = E;
        r.P = P;
        r.F = F;
        r.C = C;
        r.A = A;
        r.Fi = Fi;
        r.PW = 80;
        r.AC = 1.5f;
        holder->Save();
    }
};

TEST(ZoneMarker, HeldAtTheScaleEnds)
{
    const struct
    {
        double ratio;
        int position;
    } rows[] = {{0.4, 16}, {0.999, 16}, {1.0, 16}, {1.5, 85}, {1.75, 120}, {2.5, 224}, {2.51, 224}, {9, 224}};
    for (const auto &r : rows)
        EXPECT_EQ(ZoneMarkerPosition(r.ratio), r.position) << r.ratio;
}

// The rows imply a zone ratio of (TDEE - TEF) x 1.1 / RMR, with the Active Zone starting at 1.75.
TEST(ZoneMarker, ActiveZoneStartsAtExactly175)
{
    // TDEE - TEF = 1.75 x RMR / 1.1 is in the Active Zone, whatever the rounding of the division.
    for (const double rmr : {1100.0, 1781.6, 1433.3, 2017.9}) {
        const double tef = 250;
        const double tdee = tef + 1.75 * rmr / 1.1;
        EXPECT_TRUE(InActiveZone(ZoneRatio(rmr, tef, tdee))) << rmr;
        EXPECT_NEAR(BurnToActiveZone(rmr, tef, tdee), 0, 1e-9) << rmr;
        // One kcal less of TDEE must fall back into the Inactive Zone, so the boundary is exact.
        EXPECT_FALSE(InActiveZone(ZoneRatio(rmr, tef, tdee - 1))) << rmr;
    }
    // The needed burn is (1.75 - ratio) x RMR. Here (1850 - 200) x 1.1 / 1100 = 1.65, so 0.1 x
    // 1100 = 110.
    EXPECT_NEAR(BurnToActiveZone(1100, 200, 1850), 110, 1e-9);
}

TEST_F(DayPanel, DayWithFood)
{
    TUnitsScope units(msMetric, eCalories);
    // Intake 2500 gives TEF 250, so TDEE is 2672.4 + 250 = 2922.4 and the balance is -422.4.
    Eat(Today(), 2500, 100, 80, 300, 10, 25);
    const TDayPanel p = ComputeDayPanel(Today());
    ASSERT_TRUE(p.Reported);
    EXPECT_NEAR(p.RMR, 1781.6, 1e-9);
    EXPECT_NEAR(p.PAL, 890.8, 1e-9);
    EXPECT_NEAR(p.TDEE, 2922.4, 1e-9);
    ASSERT_TRUE(p.ZoneRatio);
    EXPECT_NEAR(*p.ZoneRatio, 1.65, 1e-12);
    EXPECT_FALSE(p.ActiveZone);
    EXPECT_NEAR(p.BurnToActive, 178.16, 1e-9);
    EXPECT_FALSE(p.WeightDrift);

    const TDayPanelTexts t = DayPanelTexts(p);
    EXPECT_EQ(t.BalanceTitle, u"Calorie Balance");
    EXPECT_EQ(t.CompositionTitle, u"Calorie Composition");
    EXPECT_EQ(t.DayCaption, u"15 June, 2025");
    EXPECT_EQ(t.ActivityCaption, u"15 Jun 2025");
    EXPECT_EQ(t.EatenLabel, u"Calories Eaten");
    EXPECT_EQ(t.BalanceLabel, u"Net Calorie Balance");
    EXPECT_EQ(t.EnergyUnit, u"cal");
    EXPECT_EQ(t.Eaten, u"2500");
    EXPECT_EQ(t.RMR, u"1782");
    EXPECT_EQ(t.TEF, u"250");
    EXPECT_EQ(t.PAL, u"891");
    EXPECT_EQ(t.Exercise, u"0");
    EXPECT_EQ(t.TDEE, u"2922");
    EXPECT_EQ(t.Balance, u"-422");
    EXPECT_TRUE(t.BalanceUnitShown);
    // Energy sources: 400 + 720 + 1200 + 70 = 2390 kcal.
    const QString grams[4] = {QStringLiteral("100 gr"), QStringLiteral("80 gr"), QStringLiteral("300 gr"),
                              QStringLiteral("25 gr")};
    const QString percent[4] = {QStringLiteral("17%"), QStringLiteral("30%"), QStringLiteral("50%"),
                                QStringLiteral("N/A")};
    const QString perKg[4] = {QStringLiteral("1.3 gr per kg"), QStringLiteral("1 gr per kg"),
                              QStringLiteral("3.8 gr per kg"), QStringLiteral("0.3 gr per kg")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.Grams[i], grams[i]) << i;
        EXPECT_EQ(t.Percent[i], percent[i]) << i;
        EXPECT_EQ(t.PerBodyweight[i], perKg[i]) << i;
    }
    EXPECT_EQ(t.Zone, u"You are in the Inactive Zone!");
    EXPECT_TRUE(t.ZoneHintsShown);
    EXPECT_EQ(t.ZoneHint, u"To enter the Active Zone...");
    EXPECT_EQ(t.ZoneBurn, u"burn 178 additional calories");
    EXPECT_TRUE(t.ZoneMarkerShown);
    // Ratio 1.65 maps to 16 + 0.65 / 1.5 x 208 = 106.1, so the marker sits at 106.
    EXPECT_EQ(t.ZoneMarker, 106);
    EXPECT_EQ(t.LastWeighIn, u"80 kg");
    EXPECT_EQ(t.ProjectedWeight, u"80 kg");
    EXPECT_EQ(t.GoalHeading, u"(no weight goal set)");
    EXPECT_EQ(t.TargetWeight, u"Not Set");
    EXPECT_EQ(t.TargetDate, u"Not Set");
    EXPECT_EQ(t.Remaining, u"Not Set");
    EXPECT_FALSE(t.PlanShown);
}

TEST_F(DayPanel, KilojoulesAndPounds)
{
    TUnitsScope units(msUS_Imperial, eKJ);
    Eat(Today(), 2500, 100, 80, 300);
    AdoptWeightGoal(wgLose, 75, Today() + 69);
    const TDayPanelTexts t = DayPanelTexts(ComputeDayPanel(Today()));
    EXPECT_EQ(t.BalanceTitle, u"Energy Balance");
    EXPECT_EQ(t.CompositionTitle, u"Energy Composition");
    EXPECT_EQ(t.EatenLabel, u"Kilojoules Eaten");
    EXPECT_EQ(t.BalanceLabel, u"Net Balance");
    EXPECT_EQ(t.EnergyUnit, u"kj");
    // 2500 x 4.184 = 10460 kJ. The burn of 178.16 kcal is 745.4 kJ, shown as 745.
    EXPECT_EQ(t.Eaten, u"10460");
    EXPECT_EQ(t.RMR, u"7454");      // 1781.6 x 4.184 = 7454.21
    EXPECT_EQ(t.TDEE, u"12227");    // 2922.4 x 4.184 = 12227.32
    EXPECT_EQ(t.Balance, u"-1767"); // -422.4 x 4.184 = -1767.32
    EXPECT_EQ(t.ZoneBurn, u"burn 745 additional kj");
    EXPECT_EQ(t.PerBodyweight[0], u"0.6 gr per lb"); // 100 / 80 / 2.2
    // Weights are shown as kg x 2.2: 80 kg is 176 lbs and 75 kg is 165 lbs.
    EXPECT_EQ(t.LastWeighIn, u"176 lbs");
    EXPECT_EQ(t.ProjectedWeight, u"176 lbs");
    EXPECT_EQ(t.GoalHeading, u"(lose weight)");
    EXPECT_EQ(t.TargetWeight, u"165 lbs");
    EXPECT_EQ(t.TargetDate, u"23 Aug 2025");
    EXPECT_EQ(t.Remaining, u"69 days");
    EXPECT_TRUE(t.PlanShown);
}

TEST_F(DayPanel, FutureDayIsNotReported)
{
    TUnitsScope units(msMetric, eCalories);
    // A future day is not reported even when food is stored for it.
    Eat(Today() + 1, 2500, 100, 80, 300);
    const TDayPanel p = ComputeDayPanel(Today() + 1);
    EXPECT_FALSE(p.Reported);
    const TDayPanelTexts t = DayPanelTexts(p);
    EXPECT_EQ(t.Eaten, u"Not reported");
    for (const QString &v : {t.RMR, t.TEF, t.PAL, t.Exercise, t.TDEE, t.Balance})
        EXPECT_EQ(v, u"N/R");
    EXPECT_FALSE(t.BalanceUnitShown);
    EXPECT_EQ(t.Zone, u"No Information Available");
    EXPECT_FALSE(t.ZoneHintsShown);
    EXPECT_FALSE(t.ZoneMarkerShown);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(t.Grams[i].isEmpty() && t.Percent[i].isEmpty() && t.PerBodyweight[i].isEmpty());
}

TEST_F(DayPanel, DayWithoutFood)
{
    TUnitsScope units(msMetric, eCalories);
    // Zero intake shows as not reported, but RMR, PAL and TDEE are still worked out. The balance
    // is then taken as 0 and labelled as assumed.
    Eat(Today() - 1, 0, 0, 0, 0);
    const TDayPanelTexts t = DayPanelTexts(ComputeDayPanel(Today() - 1));
    EXPECT_EQ(t.Eaten, u"Not reported");
    EXPECT_EQ(t.TEF, u"0");
    EXPECT_EQ(t.RMR, u"1782");
    EXPECT_EQ(t.PAL, u"891");
    EXPECT_EQ(t.TDEE, u"2672");
    EXPECT_EQ(t.Balance, u"(assumed) 0");
    EXPECT_TRUE(t.BalanceUnitShown);
    EXPECT_TRUE(t.Grams[0].isEmpty());
    // (2672.4 x 1.1) / 1781.6 = 1.65: the same zone as with food, TEF left out.
    EXPECT_EQ(t.ZoneMarker, 106);
}

TEST_F(DayPanel, DayWithoutProjectedWeight)
{
    TUnitsScope units(msMetric, eCalories);
    Eat(Today() - 2, 2000, 100, 50, 250);
    // With PW set to -1, everything that rests on the projected weight shows N/A. The
    // per-bodyweight amounts show N/R.
    TDBC *holder = GetDatedRecord(TCalStat::Kind, Today() - 2);
    CalStatOf(holder).PW = -1;
    holder->Save();
    const TDayPanelTexts t = DayPanelTexts(ComputeDayPanel(Today() - 2));
    EXPECT_EQ(t.Eaten, u"2000");
    EXPECT_EQ(t.RMR, u"N/A");
    EXPECT_EQ(t.PAL, u"N/A");
    EXPECT_EQ(t.TDEE, u"N/A");
    EXPECT_EQ(t.Balance, u"N/A");
    EXPECT_FALSE(t.BalanceUnitShown);
    EXPECT_EQ(t.Zone, u"No Information Available");
    EXPECT_FALSE(t.ZoneMarkerShown);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.PerBodyweight[i], u"N/R") << i;
    EXPECT_EQ(t.ProjectedWeight, u"N/A");
}

TEST_F(DayPanel, BalanceOfExactlyZeroIsSigned)
{
    TUnitsScope units(msMetric, eCalories);
    // E = 2922.4 balances RMR x AC + TEF with AC 1.5 only when TEF is counted: solve E = 2672.4 + 0.1 E.
    Eat(Today(), 2969.3333333333335, 0, 0, 0);
    const TDayPanelTexts t = DayPanelTexts(ComputeDayPanel(Today()));
    EXPECT_EQ(t.Balance, u"+0");
}

TEST_F(DayPanel, DietTasksJudgeTheDay)
{
    TUnitsScope units(msMetric, eCalories);
    Eat(Today(), 2500, 100, 80, 300);
    Eat(Today() - 1, 0, 0, 0, 0);
    auto goals = std::make_unique<TDietCompStat>();
    goals->DietCompList = {{dnProtein, dqAtLeast, 120, dmGrams, 0}, {dnFat, dqAtMost, 35, dmPercent, 0}};
    // Goals dated Today() - 5 apply to every later day. Today() - 6 comes before the record and
    // has no tasks.
    AddDatedRecord(std::move(goals), TDietCompStat::Kind, Today() - 5)->Save();

    const TDayPanel p = ComputeDayPanel(Today());
    ASSERT_EQ(p.DietTasks.size(), 2);
    EXPECT_EQ(p.DietTasks[0].Status, gjNotMet); // 100 g of 120
    EXPECT_EQ(p.DietTasks[1].Status, gjMet);    // 720 kcal of 2500: 28.8 %
    EXPECT_EQ(DayPanelTexts(p).DietTaskLines, QStringList({QStringLiteral("1. Eat more than 120 grams of protein"),
                                                           QStringLiteral("2. Eat less than 35% calories as fats")}));

    const TDayPanel noFood = ComputeDayPanel(Today() - 1);
    ASSERT_EQ(noFood.DietTasks.size(), 2);
    // A day without food cannot be judged, so each task on it is not applicable rather than not
    // met.
    EXPECT_EQ(noFood.DietTasks[0].Status, gjNotApplicable);
    EXPECT_TRUE(ComputeDayPanel(Today() - 6).DietTasks.isEmpty());

    // A set of four (an imported record) shows its first three.
    auto four = std::make_unique<TDietCompStat>();
    four->DietCompList = {{dnProtein, dqAtLeast, 120, dmGrams, 0},
                          {dnFat, dqAtMost, 35, dmPercent, 0},
                          {dnCarbs, dqAtMost, 400, dmGrams, 0},
                          {dnProtein, dqAtMost, 200, dmGrams, 0}};
    // This record, dated Today() - 2, is newer than the one at Today() - 5, so it governs today.
    // Only MaxDietTaskLines of its four goals are kept, in their order.
    AddDatedRecord(std::move(four), TDietCompStat::Kind, Today() - 2)->Save();
    const TDayPanel capped = ComputeDayPanel(Today());
    ASSERT_EQ(capped.DietTasks.size(), MaxDietTaskLines);
    EXPECT_EQ(capped.DietTasks[2].Goal.Nutrient, dnCarbs);
    EXPECT_EQ(DayPanelTexts(capped).DietTaskLines.size(), MaxDietTaskLines);
}

TEST_F(DayPanel, TrendWeightFollowsTheWeighInsTenPercentADay)
{
    // 80 kg thirty days ago, then 90 kg today: the trend moves a tenth of the way.
    AddWeighIn(Today(), 90);
    EXPECT_EQ(DayPanelTexts(ComputeDayPanel(Today() - 1)).TrendWeight, u"80 kg");
    // 80 + (90 - 80) x 0.1 = 81 kg. The day before still shows the plain 80.
    EXPECT_EQ(DayPanelTexts(ComputeDayPanel(Today())).TrendWeight, u"81 kg");
    // Today() - 31 comes before the first weigh-in, so there is no trend to show.
    EXPECT_EQ(DayPanelTexts(ComputeDayPanel(Today() - 31)).TrendWeight, u"N/A");
    TUnitsScope units(msUS_Imperial, eCalories);
    // 81 x 2.2 = 178.2 lbs. Unlike the whole-pound weights, the trend keeps one decimal.
    EXPECT_EQ(DayPanelTexts(ComputeDayPanel(Today())).TrendWeight, u"178.2 lbs");
}

TEST_F(DayPanel, DriftIsReported)
{
    LastReportedWeight = 90; // today's projection of 80 kg lies 11 % below
    EXPECT_TRUE(ComputeDayPanel(Today()).WeightDrift);
}

} // namespace

namespace {

class CalendarMarks : public EnergyTest
{
protected:
    void SetUp() override
    {
        EnergyTest::SetUp();
        RegisterTrainingRecordKinds();
    }

    // The start and end days are both included, as the d-to-d phase in
    // PhaseFlagsAtMostFourWithoutNone shows.
    static TPhaseStat Phase(double from, double to, int32_t colour)
    {
        TPhaseStat p;
        p.StartDate = from;
        p.EndDate = to;
        p.PhaseColor = colour;
        return p;
    }

    void AddExercise(double day, float met, int32_t minutes, int32_t type)
    {
        TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
        auto e = std::make_unique<TSECERec>();
        e->secMET = met;
        e->secDUR = minutes;
        e->secType = type;
        CalStatOf(holder).SECE.push_back(std::move(e));
        holder->Save();
    }
};

TEST_F(CalendarMarks, PhaseFlagsAtMostFourWithoutNone)
{
    const double d = Today() - 3;
    // Day d is covered by six phases. The one with PhaseColorNone is left out, and of the other
    // five only the first four, in list order, keep their colour.
    const QList<TPhaseStat> phases = {Phase(d - 5, d, 0x0000FF),     Phase(d - 1, d + 1, PhaseColorNone),
                                      Phase(d, d, 0x00FF00),         Phase(d + 1, d + 9, 0x111111),
                                      Phase(d - 9, d + 9, 0x222222), Phase(d, d + 2, 0x333333),
                                      Phase(d, d + 2, 0x444444)};
    EXPECT_EQ(DayMarksOf(d, phases).PhaseColors, QList<int32_t>({0x0000FF, 0x00FF00, 0x222222, 0x333333}));
    // At d + 5 only the phase from d + 1 to d + 9 and the one from d - 9 to d + 9 cover the day.
    EXPECT_EQ(DayMarksOf(d + 5, phases).PhaseColors, QList<int32_t>({0x111111, 0x222222}));
}

TEST_F(CalendarMarks, IconsInTheirOrder)
{
    const double d = Today() - 2;
    AddWeighIn(d, 80);
    AddExercise(d, 8, 30, 0);
    auto measure = std::make_unique<TMeasureStat>();
    measure->Waist = 85;
    AddDatedRecord(std::move(measure), TMeasureStat::Kind, d)->Save();
    // The exercise is added before the measurement, yet activity comes last: the icons keep a
    // fixed order, not the order records were made.
    EXPECT_EQ(DayMarksOf(d, {}).Icons, QList<TDayIcon>({diWeighIn, diMeasurements, diActivity}));

    // A workout's entry marks no activity; a resting MET or no minutes neither.
    AddExercise(d - 1, 8, 30, 1);
    AddExercise(d - 1, 1.2f, 60, 0);
    AddExercise(d - 1, 6, 0, 0);
    EXPECT_TRUE(DayMarksOf(d - 1, {}).Icons.isEmpty());
    EXPECT_TRUE(DayMarksOf(d - 10, {}).Icons.isEmpty());
}

} // namespace
