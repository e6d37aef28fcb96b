#include "EnergyTestSupport.h"

#include <cmath>
#include <limits>

using namespace korvane;
using namespace korvane::test;

namespace {

// ---------------------------------------------------------------------------
// The learning step on its own

struct LearnRow
{
    const char *name;
    TProjectionWindow window;
    double Wref, Wnew, Wsim, ACcur;
    int32_t CPK;
    bool learns;
    double AC;
    int32_t CalsPerKg;
};

void PrintTo(const LearnRow &row, std::ostream *os)
{
    *os << row.name;
}

class LearningStep : public ::testing::TestWithParam<LearnRow>
{};

TEST_P(LearningStep, Result)
{
    const LearnRow &row = GetParam();
    const auto learned = LearnEnergyModel(row.window, row.Wref, row.Wnew, row.Wsim, row.ACcur, row.CPK);
    ASSERT_EQ(learned.has_value(), row.learns);
    if (!row.learns)
        return;
    EXPECT_NEAR(learned->AC, row.AC, 1e-12);
    EXPECT_EQ(learned->CalsPerKg, row.CalsPerKg);
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Ravg is 2000 kcal in every learning row; with Wnew = Wsim = Wref - 1 and
// no days without food, X = -CPK and dAC = (sumIn + CPK - sumTDEE) / (nRep x 2000).
INSTANTIATE_TEST_SUITE_P(
    Rows, LearningStep,
    ::testing::Values(
        // Wmid = ((80 - 78) x 2 / 8 + 78 + 79) / 2 = 78.75; X = -6250; dAC = 1200 / 12000.
        LearnRow{"unclamped_with_unreported_days", {6, 2, 13550, 18600, 600}, 80, 78, 79, 1.5, 5000, true, 1.6, 4040},
        LearnRow{"plus_0_5_applies_0_2", {10, 0, 35000, 30000, 0}, 80, 79, 79, 1.5, 5000, true, 1.7, 5000},
        LearnRow{
            "from_1_3_minus_0_4_applies_minus_0_1", {10, 0, 13000, 26000, 0}, 80, 79, 79, 1.3, 5000, true, 1.2, 7700},
        LearnRow{"at_most_3_0", {10, 0, 56000, 58000, 0}, 80, 79, 79, 2.9, 5000, true, 3.0, 4000},
        LearnRow{"per_kg_3000_becomes_4000", {10, 0, 33000, 30000, 0}, 80, 79, 79, 1.5, 5000, true, 1.7, 4000},
        LearnRow{"per_kg_9000_becomes_7700", {10, 0, 21000, 30000, 0}, 80, 79, 79, 1.5, 5000, true, 1.3, 7700},
        // Nothing to learn from: the weigh-in keeps the model as it was.
        LearnRow{"no_weight_change", {8, 0, 24000, 24000, 0}, 80, 80, 80, 1.5, 5000, false, 0, 0},
        LearnRow{"no_weight_change_per_kg_undefined", {8, 0, 24000, 23000, 0}, 80, 80, 80, 1.5, 5000, false, 0, 0},
        LearnRow{"no_expenditure", {8, 0, 24000, 500, 500}, 80, 79, 79, 1.5, 5000, false, 0, 0},
        LearnRow{"infinite_intake", {8, 0, Inf, 24000, 0}, 80, 79, 79, 1.5, 5000, false, 0, 0},
        LearnRow{"simulation_not_a_number", {8, 0, 24000, 24000, 0}, 80, 79, NaN, 1.5, 5000, false, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The walk over the stored records

class Projection : public EnergyTest
{
protected:
    /** The balance of a day as the walk sees it, for a man of 30, 180 cm, without body fat. */
    static double Balance(double E, double pw, double ac)
    {
        if (E == 0)
            return 0;
        return E - (CalcRMR(30, sexMale, -1, 180, pw) * ac + 0.1 * E);
    }

    /** Every stored energy value is finite and plausible. */
    void ExpectSaneRecords()
    {
        for (const auto &holder : DatedRecords().List(TCalStat::Kind)) {
            const TCalStat &r = CalStatOf(holder.get());
            EXPECT_TRUE(std::isfinite(r.PW) && std::isfinite(r.AC))
                << DayNumberToDate(holder->IDDate).toString().toStdString();
            EXPECT_GE(r.CalsPerKg, 4000);
            EXPECT_LE(r.CalsPerKg, 7700);
        }
    }

    /** The three model values of every energy record, by day. */
    QMap<double, std::tuple<double, float, int32_t>> ModelValues()
    {
        QMap<double, std::tuple<double, float, int32_t>> values;
        for (const auto &holder : DatedRecords().List(TCalStat::Kind)) {
            const TCalStat &r = CalStatOf(holder.get());
            values.insert(holder->IDDate, {r.PW, r.AC, r.CalsPerKg});
        }
        return values;
    }

    const float defaultAC = 1.602f;
};

TEST_F(Projection, SingleWeighInCarriesTheWeightByEachDaysBalance)
{
    const double first = Today() - 10;
    AddWeighIn(first, 80);
    for (int i = 0; i <= 10; ++i)
        SetFood(first + i, 2000 + 100 * i);
    RecomputeProjection();

    const int32_t cpk = CalcCalsPerKg(30, sexMale, 80, 180, -1);
    ASSERT_EQ(cpk, 5051);
    double pw = 80;
    for (int i = 0; i <= 10; ++i) {
        const TCalStat &r = Cal(first + i);
        EXPECT_NEAR(r.PW, pw, 1e-9) << "day " << i;
        EXPECT_EQ(r.AC, defaultAC);
        EXPECT_EQ(r.CalsPerKg, cpk);
        pw += Balance(2000 + 100 * i, pw, double(defaultAC)) / cpk;
    }

    // Stored, and a second walk has nothing to write.
    Reopen();
    EXPECT_NEAR(Cal(Today()).PW, Cal(Today() - 1).PW + Balance(2900, Cal(Today() - 1).PW, double(defaultAC)) / cpk,
                1e-9);
    const auto files = PeriodFiles();
    RecomputeProjection();
    EXPECT_EQ(PeriodFiles(), files);
}

TEST_F(Projection, DaysWithoutFoodKeepTheWeightAndMayRestartTheModel)
{
    // Weigh-in A with body fat, food on its day and the next (and in the
    // second case one more), then nothing until weigh-in B 15 days later.
    for (const int reported : {2, 3}) {
        SCOPED_TRACE(reported);
        ReplaceWeighIns({});
        DeleteAllDatedRecords(TCalStat::Kind);
        CommitAll();
        const double a = Today() - 40;
        const double b = Today() - 25;
        AddWeighIn(a, 82, 20);
        AddWeighIn(b, 81);
        for (int i = 0; i < reported; ++i)
            SetFood(a + i, 3000);
        RecomputeProjection();

        const int32_t cpkA = CalcCalsPerKg(30, sexMale, 82, 180, 20);
        const double flat = Cal(a + reported).PW;
        EXPECT_LT(flat, 82);
        for (double d = a + reported; d < b; ++d) {
            EXPECT_EQ(Cal(d).PW, flat);
            EXPECT_EQ(Cal(d).CalsPerKg, cpkA);
        }
        EXPECT_EQ(Cal(b).PW, 81);
        EXPECT_EQ(Cal(b).AC, defaultAC);
        // More than six unreported days and at most two reported ones restart
        // with a fresh energy per kilogram at B's weight and body fat.
        const int32_t expected = reported == 2 ? CalcCalsPerKg(30, sexMale, 81, 180, -1) : cpkA;
        EXPECT_NE(CalcCalsPerKg(30, sexMale, 81, 180, -1), cpkA);
        for (double d = b; d <= Today(); ++d) {
            EXPECT_EQ(Cal(d).CalsPerKg, expected);
            EXPECT_EQ(Cal(d).PW, 81);
        }
    }
}

struct LearnScenario
{
    const char *name;
    int32_t level;
    double weightB;
    float AC;
    int32_t CalsPerKg;
};

void PrintTo(const LearnScenario &row, std::ostream *os)
{
    *os << row.name;
}

class ProjectionLearning : public Projection, public ::testing::WithParamInterface<LearnScenario>
{};

// Ten days of 2000 kcal after a weigh-in of 80 kg simulate about 77.9 kg;
// the scale at B says otherwise.
TEST_P(ProjectionLearning, WeighInAfterAWeekOfReportsLearns)
{
    const LearnScenario &row = GetParam();
    m_user->UActivityLevel = row.level;
    const double a = Today() - 30;
    const double b = Today() - 20;
    AddWeighIn(a, 80);
    AddWeighIn(b, row.weightB);
    for (double d = a; d <= b; ++d)
        SetFood(d, 2000);
    RecomputeProjection();

    EXPECT_EQ(Cal(b - 1).AC, DefaultAC(sexMale, row.level));
    EXPECT_EQ(Cal(b).PW, row.weightB);
    EXPECT_NEAR(Cal(b).AC, row.AC, 1e-6);
    EXPECT_EQ(Cal(b).CalsPerKg, row.CalsPerKg);
    // The following days carry what was learned.
    double pw = row.weightB;
    for (double d = b + 1; d <= Today(); ++d) {
        pw += Balance(d - 1 <= b ? 2000 : 0, pw, double(Cal(b).AC)) / row.CalsPerKg;
        EXPECT_NEAR(Cal(d).PW, pw, 1e-9);
        EXPECT_EQ(Cal(d).AC, Cal(b).AC);
        EXPECT_EQ(Cal(d).CalsPerKg, row.CalsPerKg);
    }
    ExpectSaneRecords();

    // Walking again from A gives the same values and writes nothing.
    Reopen();
    const auto values = ModelValues();
    const auto files = PeriodFiles();
    RecomputeProjection();
    EXPECT_EQ(ModelValues(), values);
    EXPECT_EQ(PeriodFiles(), files);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProjectionLearning,
                         ::testing::Values(
                             // Far below the simulation: AC up by at most 0.2, per kg raised to 4000.
                             LearnScenario{"lost_more", 1, 74, 1.802f, 4000},
                             // Above it: AC down by at most 0.2, per kg lowered to 7700.
                             LearnScenario{"lost_less", 1, 82, 1.402f, 7700},
                             // From 1.395 the floor of 1.2 comes first.
                             LearnScenario{"lost_less_light_activity", 0, 82, 1.2f, 7700}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Projection, RestartFlagResetsTheLearnedCoefficient)
{
    const double a = Today() - 50;
    const double b = Today() - 40;
    const double c = Today() - 25;
    AddWeighIn(a, 80);
    AddWeighIn(b, 75);
    AddWeighIn(c, 76, 18, true);
    for (double d = a; d <= Today(); ++d)
        SetFood(d, 2000);
    RecomputeProjection();

    const float learned = Cal(b).AC;
    EXPECT_NE(learned, defaultAC);
    EXPECT_EQ(Cal(c - 1).AC, learned);
    // Enough reports to learn at C, but the flag wins.
    EXPECT_EQ(Cal(c).AC, defaultAC);
    EXPECT_EQ(Cal(c).PW, 76);
    EXPECT_EQ(Cal(c).CalsPerKg, CalcCalsPerKg(30, sexMale, 76, 180, 18));
    EXPECT_EQ(Cal(Today()).AC, defaultAC);
    EXPECT_EQ(Cal(Today()).CalsPerKg, Cal(c).CalsPerKg);

    // C anchors the next walk (its AC differs from the day before), and the
    // results do not move.
    Reopen();
    const auto files = PeriodFiles();
    RecomputeProjection();
    EXPECT_EQ(PeriodFiles(), files);
    EXPECT_FALSE(InProjectionRange(c - 1));
    EXPECT_TRUE(InProjectionRange(c));
}

TEST_F(Projection, WeighInWithoutAnyChangeLearnsNothing)
{
    // Eating exactly the expenditure at 80 kg and weighing 80 kg again: the
    // window shows neither a weight change nor a difference to learn from.
    const double a = Today() - 30;
    const double b = Today() - 20;
    AddWeighIn(a, 80);
    AddWeighIn(b, 80);
    const double maintenance = CalcRMR(30, sexMale, -1, 180, 80) * double(defaultAC) / 0.9;
    for (double d = a; d <= Today(); ++d)
        SetFood(d, maintenance);
    RecomputeProjection();

    const int32_t cpk = CalcCalsPerKg(30, sexMale, 80, 180, -1);
    for (double d = a; d <= Today(); ++d) {
        EXPECT_NEAR(Cal(d).PW, 80, 1e-9);
        EXPECT_EQ(Cal(d).AC, defaultAC);
        EXPECT_EQ(Cal(d).CalsPerKg, cpk);
    }
    ExpectSaneRecords();
}

TEST_F(Projection, AnchorAfterTodayWalksNothing)
{
    AddWeighIn(Today() + 3, 80);
    RecomputeProjection();
    EXPECT_EQ(FindCal(Today()), nullptr);
    EXPECT_EQ(CurrentProjectedWeight(), 80); // falls back to the weigh-in
}

TEST_F(Projection, CurrentWeightOnTheFirstDayOfUse)
{
    // As user set-up leaves it.
    AddWeighIn(Today(), 72.5);
    Cal(Today()).PW = 72.5;
    Cal(Today()).AC = DefaultAC(sexMale, 1);
    GetDatedRecord(TCalStat::Kind, Today())->Save();
    CommitAll();
    RefreshEnergyModel();
    EXPECT_EQ(CurrentProjectedWeight(), 72.5);
    EXPECT_EQ(LastReportedWeight, 72.5);
    EXPECT_NEAR(RMROn(Today()), CalcRMR(30, sexMale, -1, 180, 72.5), 1e-9);
    EXPECT_EQ(ACOn(Today()), double(DefaultAC(sexMale, 1)));
    EXPECT_EQ(RMROn(Today() - 1), -1);
    EXPECT_EQ(ACOn(Today() - 1), -1);

    // Without today's record the walk makes it.
    AddWeighIn(Today() - 5, 73);
    DeleteDatedRecord(TCalStat::Kind, Today());
    EXPECT_EQ(CurrentProjectedWeight(), 72.5);
    ASSERT_NE(FindCal(Today()), nullptr);
    EXPECT_EQ(FindCal(Today())->PW, 72.5);
}

TEST_F(Projection, RefreshLoadsTheLastTwoMonthsAndWalksFromTheAnchor)
{
    AddWeighIn(Today() - 100, 85);
    AddWeighIn(Today() - 30, 82);
    for (double d = Today() - 100; d <= Today(); ++d)
        SetFood(d, 2500);
    RecomputeProjection();
    // Make the second weigh-in a day of re-learned coefficient.
    Cal(Today() - 30).AC = 1.7f;
    GetDatedRecord(TCalStat::Kind, Today() - 30)->Save();
    CommitAll();
    Reopen();

    RefreshEnergyModel();
    EXPECT_EQ(LastReportedWeight, 82);
    const auto loaded = [](double day) { return FindDatedRecord(TCalStat::Kind, day)->DBData != nullptr; };
    EXPECT_FALSE(loaded(Today() - 100)); // before the anchor and the two months
    EXPECT_TRUE(loaded(Today() - 50));   // preloaded
    EXPECT_TRUE(loaded(Today()));
    EXPECT_EQ(Cal(Today()).AC, 1.7f);
}

TEST_F(Projection, WeightDrift)
{
    Cal(Today()).PW = 80;
    LastReportedWeight = 84.2;
    CheckWeightDrift();
    EXPECT_FALSE(WeightDriftDetected); // 4.2 < 4.21
    LastReportedWeight = 84.3;
    CheckWeightDrift();
    EXPECT_TRUE(WeightDriftDetected); // 4.3 >= 4.215
    WeightDriftAnnounced = true;
    ClearWeightDrift();
    EXPECT_FALSE(WeightDriftDetected);
    EXPECT_FALSE(WeightDriftAnnounced);

    // Without a projected weight today the projection is brought up to date instead.
    AddWeighIn(Today() - 3, 70);
    Cal(Today()).PW = -1;
    CheckWeightDrift();
    EXPECT_FALSE(WeightDriftDetected);
    EXPECT_EQ(Cal(Today()).PW, 70);
}

} // namespace
