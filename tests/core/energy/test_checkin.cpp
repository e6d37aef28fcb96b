// The metabolism series, the observed expenditure and the weekly check-in:
// figures against hand computations, the sentences chosen for what the model
// learned, and weeks with gaps.
#include "EnergyTestSupport.h"

#include "core/energy/CheckInModel.h"
#include "core/energy/DayPanel.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/Metabolism.h"
#include "core/energy/TrendWeight.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

/** A reported day with the learned values and figures a check-in reads. */
TMetabolismDay Reported(double day, double intake, double ac = 1.5, int32_t cpk = 7000, double trend = 80,
                        double weighIn = -1)
{
    // The figures are kept consistent with one another. RMR is fixed at 1800, TEF is a tenth of
    // intake, PAL is RMR x (AC - 1) and TDEE is RMR x AC + TEF. For intake 2200 at AC 1.5 that
    // gives TEF 220, PAL 900 and TDEE 2920. A weighIn of -1 means no weigh-in that day.
    TMetabolismDay d;
    d.Day = day;
    d.Reported = true;
    d.Intake = intake;
    d.RMR = 1800;
    d.TEF = 0.1 * intake;
    d.PAL = 1800 * (ac - 1);
    d.TDEE = 1800 * ac + 0.1 * intake;
    d.AC = ac;
    d.CalsPerKg = cpk;
    d.ProjectedWeight = trend;
    d.TrendWeight = trend;
    d.WeighIn = weighIn;
    return d;
}

TEST(ObservedExpenditure, ConstructedMonthMatchesTheHandComputation)
{
    // Thirty days: 2400 kcal a day, 3100 on day 15, nothing logged on days
    // 10 and 20; the trend falls 0.05 kg a day from 82 kg; weigh-ins on
    // Mondays; 7000 kcal per kg at the end (6500 before the last week).
    const double d0 = Day(2025, 5, 1);
    std::vector<TMetabolismDay> days;
    for (int i = 0; i < 30; ++i) {
        // Days 10 and 20 log zero, and the test expects a zero intake to count as a day without
        // food (28 of 30 days).
        const double intake = i == 10 || i == 20 ? 0 : i == 15 ? 3100 : 2400;
        // CalsPerKg switches from 6500 to 7000 at day 23, so the 7000 expected for the whole month
        // is the value on the range's last day. Weigh-ins fall where i % 7 == 0.
        days.push_back(Reported(d0 + i, intake, 1.5, i < 23 ? 6500 : 7000, 82 - 0.05 * i, i % 7 == 0 ? 81 : -1));
    }
    // Both bounds are indices into days and both are included, so 0 to 29 covers 30 days.
    const TObservedExpenditure o = ObservedExpenditure(days, 0, 29);
    EXPECT_EQ(o.Days, 30);
    EXPECT_EQ(o.DaysWithFood, 28);
    EXPECT_EQ(o.DaysWithWeighIn, 5); // days 0, 7, 14, 21, 28
    // (27 x 2400 + 3100) / 28 = 67900 / 28 = 2425.
    EXPECT_DOUBLE_EQ(o.AvgIntake, 2425);
    EXPECT_DOUBLE_EQ(o.TrendStart, 82);
    EXPECT_DOUBLE_EQ(o.TrendEnd, 82 - 0.05 * 29);
    EXPECT_EQ(o.CalsPerKg, 7000);
    ASSERT_TRUE(o.TrendPerDay);
    // The trend change over the days elapsed between the first and last index: (80.55 - 82) / 29 =
    // -0.05 kg a day.
    EXPECT_NEAR(*o.TrendPerDay, -0.05, 1e-12);
    // 2425 - (-0.05 x 7000) = 2775 kcal a day.
    ASSERT_TRUE(o.Expenditure);
    EXPECT_NEAR(*o.Expenditure, 2775, 1e-9);

    // The second week alone (days 7 to 13): day 10 without food, one weigh-in.
    const TObservedExpenditure w = ObservedExpenditure(days, 7, 13);
    EXPECT_EQ(w.DaysWithFood, 6);
    EXPECT_EQ(w.DaysWithWeighIn, 1);
    ASSERT_TRUE(w.Expenditure);
    // Every day in this window is before day 23, so its last day carries 6500 kcal per kg: 2400 +
    // 0.05 x 6500 = 2725.
    EXPECT_NEAR(*w.Expenditure, 2400 + 0.05 * 6500, 1e-9);
}

TEST(ObservedExpenditure, NothingToDivideGivesNone)
{
    const double d0 = Day(2025, 5, 1);
    std::vector<TMetabolismDay> days;
    for (int i = 0; i < 7; ++i)
        days.push_back(Reported(d0 + i, 2000, 1.5, 7000, 80 - 0.1 * i, i == 3 ? 79.5 : -1));
    // Each copy takes away one thing the expenditure needs, and each row below must then report no
    // expenditure.
    std::vector<TMetabolismDay> noFood = days;
    for (TMetabolismDay &d : noFood)
        d.Intake = 0;
    std::vector<TMetabolismDay> noWeighIn = days;
    // Day 3 holds the only weigh-in of the week, so clearing it leaves the week without any.
    noWeighIn[3].WeighIn = -1;
    std::vector<TMetabolismDay> noTrend = days;
    // A trend of -1 on the first day leaves the period with no starting trend.
    noTrend[0].TrendWeight = -1;

    const struct
    {
        const char *what;
        const std::vector<TMetabolismDay> &days;
        size_t first, last;
    } rows[] = {{"no food", noFood, 0, 6},
                {"no weigh-in", noWeighIn, 0, 6},
                {"no trend at the start", noTrend, 0, 6},
                {"a single day", days, 3, 3}};
    for (const auto &r : rows) {
        const TObservedExpenditure o = ObservedExpenditure(r.days, r.first, r.last);
        EXPECT_FALSE(o.Expenditure) << r.what;
        // Even with nothing to divide, AvgIntake must stay a finite number rather than a NaN or an
        // infinity.
        EXPECT_TRUE(std::isfinite(o.AvgIntake)) << r.what;
    }
    // Without any food logged, AvgIntake takes the sentinel -1.
    EXPECT_EQ(ObservedExpenditure(noFood, 0, 6).AvgIntake, -1);
    EXPECT_TRUE(ObservedExpenditure(noWeighIn, 0, 6).TrendPerDay); // the trend still moved
}

// ---------------------------------------------------------------------------
// Sentences

/** Eight days (the day before the week and the week) at AC 1.5 and 7700 kcal per kg, trend from 82 kg. */
TCheckInInputs Week(double trendPerDay)
{
    // Today is the eighth day, d0 + 7. Index 0 is the day before the week, so the check-in's week
    // is indices 1 to 7.
    TCheckInInputs in;
    const double d0 = Day(2025, 6, 8);
    in.Today = d0 + 7;
    in.DefaultAC = 1.602;
    for (int i = 0; i <= 7; ++i)
        in.Days.push_back(Reported(d0 + i, 2200, 1.5, 7700, 82 + trendPerDay * i, i == 2 || i == 6 ? 81.5 : -1));
    return in;
}

/** From day 6 (a weigh-in) on, the model learned @p ac and @p cpk. */
void LearnOnDay6(TCheckInInputs &in, double ac, int32_t cpk)
{
    // Days before index 6 keep AC 1.5 and 7700, so the check-in sees the model's values change at
    // the day-6 weigh-in.
    for (size_t i = 6; i < in.Days.size(); ++i) {
        in.Days[i].AC = ac;
        in.Days[i].CalsPerKg = cpk;
    }
}

class CheckInText : public ::testing::Test
{
protected:
    // Each test in the fixture runs under metric units and calories, which fixes the wording and
    // the numbers the expected sentences hold.
    TUnitsScope units{msMetric, eCalories};
};

TEST_F(CheckInText, SentencesForRisingFallingAndUnchangedEstimates)
{
    // The expected expenditure sentence depends on both the trend's direction and the way AC
    // moved. The size of the move is (AC - 1.5) x 1800: AC 1.6 gives 180 and AC 1.55 gives 90.
    const struct
    {
        double trendPerDay;
        double ac;
        int32_t cpk;
        TLearnedChange move;
        const char *expenditure;
        const char *perKg;
    } rows[] = {
        // 0.1 x 1800 = 180 kcal a day more.
        {-0.1, 1.6, 6900, lcRose,
         "Your weigh-ins fell faster than your food log predicted, so the estimate of your expenditure rose by 180 "
         "calories a day.",
         "Each kilogram your weight changed took less energy than assumed, so the energy per kg of weight change fell "
         "from 7700 to 6900 calories."},
        {0.1, 1.6, 7700, lcRose,
         "Your weigh-ins rose more slowly than your food log predicted, so the estimate of your expenditure rose by "
         "180 calories a day.",
         "The energy per kg of weight change stayed at 7700 calories."},
        {0, 1.55, 7700, lcRose,
         "Your weigh-ins came in lower than your food log predicted, so the estimate of your expenditure rose by 90 "
         "calories a day.",
         "The energy per kg of weight change stayed at 7700 calories."},
        {-0.1, 1.45, 7700, lcFell,
         "Your weigh-ins fell more slowly than your food log predicted, so the estimate of your expenditure fell by "
         "90 calories a day.",
         "The energy per kg of weight change stayed at 7700 calories."},
        {0.1, 1.4, 5000, lcFell,
         "Your weigh-ins rose faster than your food log predicted, so the estimate of your expenditure fell by 180 "
         "calories a day.",
         "Each kilogram your weight changed took less energy than assumed, so the energy per kg of weight change fell "
         "from 7700 to 5000 calories."},
        // Learned, but the coefficient came out where it was.
        {-0.05, 1.5, 7100, lcUnchanged,
         "Your weigh-ins matched what your food log predicted, so the estimate of your expenditure stayed the same.",
         "Each kilogram your weight changed took less energy than assumed, so the energy per kg of weight change fell "
         "from 7700 to 7100 calories."},
    };
    for (const auto &r : rows) {
        TCheckInInputs in = Week(r.trendPerDay);
        LearnOnDay6(in, r.ac, r.cpk);
        const TCheckIn c = BuildCheckIn(in);
        // r.expenditure is streamed as the failure message, so a failing row names itself.
        EXPECT_EQ(c.ExpenditureMove, r.move) << r.expenditure;
        const TCheckInTexts t = CheckInTexts(c);
        EXPECT_EQ(t.ExpenditureSentence, QString::fromUtf8(r.expenditure));
        EXPECT_EQ(t.CalsPerKgSentence, QString::fromUtf8(r.perKg));
    }
}

TEST_F(CheckInText, NothingLearnedSaysWhy)
{
    // With no LearnOnDay6, AC never changes over the week, and the move is reported as nothing
    // learned. The explanation cites the six-day rule.
    TCheckInInputs in = Week(-0.05);
    TCheckIn c = BuildCheckIn(in);
    EXPECT_EQ(c.ExpenditureMove, lcNotLearned);
    EXPECT_TRUE(CheckInTexts(c).ExpenditureSentence.startsWith(
        QStringLiteral("Korvane learns at a weigh-in once at least six days of food logs have gathered")));

    // With every weigh-in cleared, the reason changes from nothing learned to no weigh-in.
    for (TMetabolismDay &d : in.Days)
        d.WeighIn = -1;
    c = BuildCheckIn(in);
    EXPECT_EQ(c.ExpenditureMove, lcNoWeighIn);
    EXPECT_EQ(CheckInTexts(c).ExpenditureSentence,
              QStringLiteral("You did not weigh in this week, so Korvane had nothing to learn from and the estimate of "
                             "your expenditure stayed the same."));

    // A weigh-in marked to restart sets the defaults back.
    in = Week(-0.05);
    // The restart mark sits on index 6, which is Sat 14 Jun because d0 is Sun 8 Jun.
    in.Days[6].Restart = true;
    // The learned AC is set to DefaultAC (1.602), and the sentence then reports the new energy per
    // kg (5400) as worked out again.
    LearnOnDay6(in, 1.602, 5400);
    c = BuildCheckIn(in);
    EXPECT_EQ(c.ExpenditureMove, lcRestarted);
    const TCheckInTexts t = CheckInTexts(c);
    EXPECT_EQ(t.ExpenditureSentence,
              QStringLiteral("Your weigh-in on Sat 14 Jun started the estimates again from the defaults for your "
                             "activity level, because you marked it to restart them."));
    EXPECT_EQ(t.CalsPerKgSentence, QStringLiteral("With the restart, the energy per kg of weight change was worked "
                                                  "out again from your weight: 5400 calories."));
}

TEST_F(CheckInText, KilojoulesAndPounds)
{
    // This local scope sets pounds and kilojoules for the rest of the test, in place of the
    // fixture's metric calories.
    TUnitsScope imperial(msUS_Imperial, eKJ);
    TCheckInInputs in = Week(-0.1);
    LearnOnDay6(in, 1.6, 6600);
    const TCheckInTexts t = CheckInTexts(BuildCheckIn(in));
    // 180 kcal = 753.12 kJ; 7700 / 2.2 = 3500 kcal per lb = 14644 kJ, 6600 / 2.2 = 3000 kcal = 12552 kJ.
    EXPECT_EQ(t.ExpenditureSentence,
              QStringLiteral("Your weigh-ins fell faster than your food log predicted, so the estimate of your "
                             "expenditure rose by 753 kilojoules a day."));
    EXPECT_EQ(t.CalsPerKgSentence,
              QStringLiteral("Each pound your weight changed took less energy than assumed, so the energy per lb of "
                             "weight change fell from 14644 to 12552 kilojoules."));
}

// ---------------------------------------------------------------------------
// Gaps

TEST_F(CheckInText, WeekWithGapsNamesTheDays)
{
    TCheckInInputs in = Week(-0.1);
    // Only intake is cleared here. TEF keeps its 220, and the day still counts as a day without
    // food.
    in.Days[3].Intake = 0; // Wed 11 Jun
    in.Days[5].Intake = 0; // Fri 13 Jun
    const TCheckIn c = BuildCheckIn(in);
    // DaysSoFar counts the week's 7 days (indices 1 to 7), not the day before it.
    EXPECT_EQ(c.DaysSoFar, 7);
    EXPECT_EQ(c.DaysWithFood, 5);
    // Both weigh-ins, on indices 2 and 6, fall within the week.
    EXPECT_EQ(c.DaysWithWeighIn, 2);
    // The average is taken over the 5 days with food only, so the gaps do not pull it down from
    // 2200.
    EXPECT_DOUBLE_EQ(c.AvgIntake, 2200);
    const TCheckInTexts t = CheckInTexts(c);
    ASSERT_EQ(t.GapSentences.size(), 2);
    EXPECT_EQ(t.GapSentences[0],
              QStringLiteral("No food was logged on Wed 11 Jun and Fri 13 Jun. The observed expenditure takes those "
                             "days to be like the 5 days you logged, and the model counts them as eating what you "
                             "burned, so both estimates rest on fewer days."));
    // The days named are the week's days other than Tue 10 Jun and Sat 14 Jun, the two weigh-in
    // days.
    EXPECT_TRUE(t.GapSentences[1].startsWith(
        QStringLiteral("No weigh-in on Mon 9 Jun, Wed 11 Jun, Thu 12 Jun, Fri 13 Jun and Sun 15 Jun. The trend")));
    // Still an observed expenditure: 2200 + 0.1 x 7700.
    ASSERT_TRUE(c.Observed.Expenditure);
    EXPECT_NEAR(*c.Observed.Expenditure, 2970, 1e-9);
    // The comparison sentence carries the same observed figure, rounded to whole calories.
    EXPECT_TRUE(t.ComparisonSentence.endsWith(QStringLiteral("put it at 2970 calories a day.")));
}

TEST_F(CheckInText, WeekWithoutWeighInsOrFoodSaysSo)
{
    // A flat trend with all weigh-ins cleared: the trend exists but is not backed by any weigh-in
    // this week.
    TCheckInInputs in = Week(0);
    for (TMetabolismDay &d : in.Days)
        d.WeighIn = -1;
    TCheckIn c = BuildCheckIn(in);
    EXPECT_FALSE(c.Observed.Expenditure);
    TCheckInTexts t = CheckInTexts(c);
    EXPECT_TRUE(t.ComparisonSentence.endsWith(QStringLiteral(
        "There is no observed expenditure this week: you did not weigh in, so the trend weight only carries an older "
        "weigh-in forward.")));
    EXPECT_EQ(t.GapSentences.last(), QStringLiteral("No weigh-ins this week: weigh in a few times a week so that "
                                                    "Korvane can check its estimates against the scale."));

    in = Week(-0.1);
    // Intake and TEF are cleared together, so no day in the week has food.
    for (TMetabolismDay &d : in.Days) {
        d.Intake = 0;
        d.TEF = 0;
    }
    c = BuildCheckIn(in);
    // The check-in uses the same -1 sentinel for "no intake" as ObservedExpenditure does.
    EXPECT_EQ(c.AvgIntake, -1);
    EXPECT_FALSE(c.Observed.Expenditure);
    t = CheckInTexts(c);
    EXPECT_EQ(t.GapSentences.first(),
              QStringLiteral("No food was logged this week: without intake neither estimate can learn from it."));
    EXPECT_TRUE(t.ComparisonSentence.endsWith(QStringLiteral("no food was logged, so there is no intake to set "
                                                             "against the weigh-ins.")));
    // Figures is a list of label and value pairs, found here by label. A missing average shows as
    // "N/A".
    const auto intake = std::find_if(t.Figures.begin(), t.Figures.end(),
                                     [](const auto &f) { return f.first == u"Average intake"; });
    ASSERT_NE(intake, t.Figures.end());
    EXPECT_EQ(intake->second, QStringLiteral("N/A"));
}

// ---------------------------------------------------------------------------
// Goal and target

TEST_F(CheckInText, TargetKeepsTheGoalsDate)
{
    TCheckInInputs in = Week(-0.1);
    // Lose to 75 kg by 69 days after the week: N = 69 days from the day after.
    in.Goal = TCheckInGoal{wgLose, 75, in.Days.back().Day + 69};
    TCheckIn c = BuildCheckIn(in);
    const double pw = in.Days.back().ProjectedWeight; // 81.3
    ASSERT_TRUE(c.TargetBalance);
    // TargetBalance is (goal - trend) / days left x kcal per kg: (75 - 81.3) / 69 x 7700 = -703.04
    // a day.
    EXPECT_NEAR(*c.TargetBalance, (75 - pw) / 69 * 7700, 1e-9);
    // TargetIntake is 1.5 x 1800 / 0.9 plus the balance: 3000 - 703.04 = 2296.96, which is shown
    // as 2297.
    EXPECT_NEAR(*c.TargetIntake, 1.5 * 1800 / 0.9 + *c.TargetBalance, 1e-9);
    TCheckInTexts t = CheckInTexts(c);
    EXPECT_EQ(t.TargetSentence, QStringLiteral("To keep the goal's date, eat about 2297 calories a day in the coming "
                                               "week (a daily balance of -703 calories), plus what your exercise "
                                               "burns."));
    // Here 23 Aug 2025 is 14 Jun + 70, the goal date. The weekly rate is 6.3 / 69 x 7 = 0.639,
    // shown as 0.64 kg.
    EXPECT_TRUE(t.GoalSentence.startsWith(QStringLiteral("Goal: 75 kg by 23 Aug 2025. From your trend weight of 81.3 "
                                                         "kg that is 6.3 kg to lose in 69 days, 0.64 kg a week.")));

    // A maintain goal has no date (0). The expected balance spreads the gap over one week: (80 -
    // 81.3) / 7 x 7700 = -1430.
    in.Goal = TCheckInGoal{wgMaintain, 80, 0};
    c = BuildCheckIn(in);
    EXPECT_NEAR(*c.TargetBalance, (80 - pw) / 7 * 7700, 1e-9);
    EXPECT_EQ(CheckInTexts(c).GoalSentence,
              QStringLiteral("Goal: keep your weight at 80 kg. Your trend weight is 1.3 kg above it."));

    // With the goal removed, TargetIntake is empty and the target sentence explains why.
    in.Goal.reset();
    c = BuildCheckIn(in);
    EXPECT_FALSE(c.TargetIntake);
    EXPECT_EQ(CheckInTexts(c).TargetSentence,
              QStringLiteral("Without a bodyweight goal there is no target for the coming week."));
}

// ---------------------------------------------------------------------------
// The offer at login

TEST(CheckInOffer, OnceAWeekWhenThereAreNewWeighIns)
{
    // Each row gives the prefs (on or off, and the day last shown, 0 on the first time), the
    // weigh-in days and whether the offer is due at t.
    const double t = Day(2025, 6, 15);
    const struct
    {
        const char *what;
        TCheckInPrefs prefs;
        QList<double> weighIns;
        bool due;
    } rows[] = {
        {"first time, a week of weigh-ins", {true, 0}, {t - 20, t - 2}, true},
        {"first time, a new user", {true, 0}, {t - 3, t}, false},
        {"first time, no weigh-in this week", {true, 0}, {t - 20, t - 9}, false},
        {"a week after, a new weigh-in", {true, t - 7}, {t - 20, t - 1}, true},
        {"a week after, the weigh-in was already seen", {true, t - 7}, {t - 20, t - 7}, false},
        {"six days after", {true, t - 6}, {t - 20, t - 1}, false},
        {"turned off", {false, t - 30}, {t - 20, t - 1}, false},
        {"a weigh-in after today", {true, t - 10}, {t - 20, t + 1}, false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(CheckInDue(r.prefs, r.weighIns, t), r.due) << r.what;
}

// ---------------------------------------------------------------------------
// Over the stored records

class CheckInRecords : public EnergyTest
{
protected:
    TUnitsScope units{msMetric, eCalories};

    /** Six weeks of food and weigh-ins ending today, the projection walked. */
    void LogSixWeeks()
    {
        // The 42 days run from Today() - 41 to Today(), inclusive.
        const double start = Today() - 41;
        for (int i = 0; i < 42; ++i) {
            const double day = start + i;
            // Weigh-ins fall every third day and on the last day. The weight drops 0.07 kg a day,
            // with +0.3 on odd days and -0.2 on even ones as noise.
            if (i % 3 == 0 || i == 41)
                AddWeighIn(day, 85 - 0.07 * i + (i % 2 ? 0.3 : -0.2));
            // Indices 38 and 39 are Today() - 3 and Today() - 2, the two days without food that
            // WeekOfTheStoredRecords expects.
            if (i != 38 && i != 39)
                SetFood(day, 2100 + 40 * (i % 5));
        }
        // The projection is walked before the stored values are read, and LastReportedWeight is
        // then set to match the last weigh-in.
        RecomputeProjection();
        LastReportedWeight = LastReportedWeighIn();
    }
};

TEST_F(CheckInRecords, SeriesAgreesWithTheDashboardDayByDay)
{
    LogSixWeeks();
    const double from = Today() - 41;
    // The series covers from to Today() + 1 with both ends included: 41 + 1 + 1 = 43 days. The
    // last of them is tomorrow.
    const std::vector<TMetabolismDay> days = MetabolismSeries(from, Today() + 1);
    ASSERT_EQ(days.size(), 43u);
    for (const TMetabolismDay &d : days) {
        const TDayPanel p = ComputeDayPanel(d.Day);
        EXPECT_EQ(d.Reported, p.Reported) << d.Day;
        EXPECT_EQ(d.Intake, p.Eaten) << d.Day;
        EXPECT_EQ(d.RMR, p.RMR) << d.Day;
        EXPECT_EQ(d.TEF, p.TEF) << d.Day;
        EXPECT_EQ(d.PAL, p.PAL) << d.Day;
        EXPECT_EQ(d.Exercise, p.Exercise) << d.Day;
        EXPECT_EQ(d.TDEE, p.TDEE) << d.Day;
        EXPECT_EQ(d.ProjectedWeight, p.ProjectedWeight) << d.Day;
        EXPECT_EQ(d.TrendWeight, p.TrendWeight) << d.Day;
    }
    EXPECT_FALSE(days.back().Reported); // tomorrow
    // The model learned at least once over the six weeks.
    bool moved = false;
    // The loop stops one short of the end, so tomorrow's unreported day never counts as a learned
    // change.
    for (size_t i = 1; i + 1 < days.size(); ++i)
        moved = moved || days[i].AC != days[i - 1].AC;
    EXPECT_TRUE(moved);
}

TEST_F(CheckInRecords, WeekOfTheStoredRecords)
{
    LogSixWeeks();
    AdoptWeightGoal(wgLose, 78, Today() + 60);
    const TCheckIn c = ComputeCheckIn(Today());
    EXPECT_EQ(c.From, Today() - 6);
    EXPECT_EQ(c.To, Today());
    // The week's 7 days, less the two days without food, leaves 5.
    EXPECT_EQ(c.DaysWithFood, 5);
    EXPECT_EQ(c.NoFoodDays, (QList<double>{Today() - 3, Today() - 2}));

    double tdee = 0;
    double intake = 0;
    for (int i = 0; i < 7; ++i) {
        const TDayPanel p = ComputeDayPanel(Today() - 6 + i);
        tdee += p.TDEE;
        intake += p.Eaten;
    }
    // The expenditure is averaged over all 7 days, while the intake is averaged over the 5 days
    // with food only.
    EXPECT_NEAR(c.AvgExpenditure, tdee / 7, 1e-9);
    EXPECT_NEAR(c.AvgIntake, intake / 5, 1e-9);
    EXPECT_EQ(c.Observed.TrendStart, TrendWeightOn(Today() - 6));
    EXPECT_EQ(c.Observed.TrendEnd, TrendWeightOn(Today()));
    const TCalStat &today = Cal(Today());
    EXPECT_EQ(c.CalsPerKgAfter, today.CalsPerKg);
    EXPECT_EQ(c.ACAfter, double(today.AC));
    ASSERT_TRUE(c.Observed.Expenditure);
    // The trend change is divided by 6, the days elapsed from Today() - 6 to Today(), and
    // converted with today's kcal per kg.
    EXPECT_NEAR(*c.Observed.Expenditure,
                intake / 5 - (TrendWeightOn(Today()) - TrendWeightOn(Today() - 6)) / 6 * today.CalsPerKg, 1e-9);
    // The plan's rule for tomorrow: 60 days to the target day.
    ASSERT_TRUE(c.TargetBalance);
    EXPECT_NEAR(*c.TargetBalance, (78 - today.PW) / 60 * today.CalsPerKg, 1e-9);
}

} // namespace
