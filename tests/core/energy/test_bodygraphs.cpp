// The series of the built-in graphs over a small fixture, and the preset periods.
#include "EnergyTestSupport.h"

#include "core/energy/BodyGraphs.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/RecoveryStat.h"

using namespace korvane;
using namespace korvane::test;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// Flattens a series into plain (day, value) pairs so whole series can be compared against a
// literal list.
TPoints Values(const TGraphSeries &s)
{
    TPoints v;
    for (const TGraphPoint &p : s.Points)
        v.push_back({p.Day, p.Value});
    return v;
}

// Checks the count with ASSERT first so the loop never indexes past either list. Days must match
// exactly, while values may differ by 1e-9 to absorb unit conversions. Each failure names the
// series title and the point index.
void ExpectPoints(const TGraphSeries &s, const TPoints &expected)
{
    const TPoints got = Values(s);
    ASSERT_EQ(got.size(), expected.size()) << s.Title.toStdString();
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first) << s.Title.toStdString() << " " << i;
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-9) << s.Title.toStdString() << " " << i;
    }
}

class BodyGraphs : public EnergyTest
{
protected:
    void SetUp() override
    {
        EnergyTest::SetUp();
        // The fixture spans d to d+3, ten days before the fixed today. Day d+1 never gets a
        // record, which lets the tests check which graphs skip a day and which draw 0.
        d = Today() - 10;
        // Day 0: food and a weigh-in with body fat; day 1: no records; day 2:
        // food without a projected weight; day 3: a weigh-in without body fat.
        Food(d, 100, 50, 200, 80);
        AddWeighIn(d, 80, 20);
        Food(d + 2, 90, 60, 150, -1);
        AddWeighIn(d + 3, 81);
        // Cal creates the energy record of the weigh-in day, which has no food. That is why the
        // Grams graph shows 0 carbs on d+3. Cal returns the stat, not its holder, so the save goes
        // through FindDatedRecord.
        Cal(d + 3).PW = 81;
        Cal(d + 3).AC = 1.5f;
        FindDatedRecord(TCalStat::Kind, d + 3)->Save();
    }

    void Food(double day, double P, double F, double C, double PW)
    {
        TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
        TCalStat &c = CalStatOf(holder);
        c.P = P;
        c.F = F;
        c.C = C;
        // The 10 extra calories make the total differ from the sum of the macro lines. The test
        // expects 1660 on day d: 400 from 100 g protein, 450 from 50 g fat, 800 from 200 g carbs,
        // plus 10.
        c.E = MacroEnergy(P, F, C, 0) + 10;
        c.PW = PW;
        c.AC = 1.5f;
        // Gives every food day one exercise entry, so the exercise line has a point on d and on
        // d+2.
        c.SECE.push_back(std::make_unique<TSECERec>(TSECERec{0.5, QStringLiteral("Run"), 8.2f, 30, 0}));
        holder->Save();
    }

    double d = 0;
};

TEST_F(BodyGraphs, NutritionSeriesSkipDaysWithoutRecordsAndConvertToKilojoules)
{
    TGraphData g = BuildBodyGraph(TBodyGraph::Calories, d, d + 2, msMetric, eKJ);
    EXPECT_EQ(g.Title, u"Protein/Fats/Carbs/Total KJ Graph");
    EXPECT_EQ(g.AxisTitle, u"Kilojoules");
    ASSERT_EQ(g.Lines.size(), 4u);
    EXPECT_EQ(g.Lines[1].Title, u"Fat Calories");
    // kcal to kJ factor. Each expected calorie value is multiplied by it, e.g. 400 kcal of protein
    // becomes 1673.6 kJ.
    const double k = 4.184;
    ExpectPoints(g.Lines[0], {{d, 400 * k}, {d + 2, 360 * k}});
    ExpectPoints(g.Lines[1], {{d, 450 * k}, {d + 2, 540 * k}});
    ExpectPoints(g.Lines[3], {{d, 1660 * k}, {d + 2, 1510 * k}});

    g = BuildBodyGraph(TBodyGraph::Grams, d, d + 3, msMetric, eCalories);
    EXPECT_EQ(g.AxisTitle, u"Grams of Ingredient");
    ExpectPoints(g.Lines[2], {{d, 200}, {d + 2, 150}, {d + 3, 0}});

    // TDEE that cannot be computed (no projected weight) is drawn as 0, not left out.
    g = BuildBodyGraph(TBodyGraph::TDEEBurnedEaten, d, d + 2, msMetric, eCalories);
    EXPECT_EQ(g.Title, u"TDEE/Calories Burned by Exercise/Calories Eaten Graph");
    // Takes the expected TDEE from the record's own method, so the graph is checked for drawing
    // that value, not for how TDEE is computed.
    const double tdee0 = Cal(d).GetTDEE();
    ASSERT_GT(tdee0, 0);
    ExpectPoints(g.Lines[0], {{d, tdee0}, {d + 2, 0}});
    ExpectPoints(g.Lines[1], {{d, Cal(d).GetSECE()}, {d + 2, Cal(d + 2).GetSECE()}});
    EXPECT_NEAR(g.Lines[1].Points[1].Value, 7 * 30, 1e-3); // 1 kcal per MET-minute without RMR
    // A single-day period on d+2, where the missing projected weight leaves the second line at 0.
    g = BuildBodyGraph(TBodyGraph::RMRTDEE, d + 2, d + 2, msMetric, eCalories);
    ExpectPoints(g.Lines[1], {{d + 2, 0}});

    // Per bodyweight: only days with a projected weight, in lbs.
    g = BuildBodyGraph(TBodyGraph::GramsPerWeight, d, d + 3, msUS_Imperial, eCalories);
    EXPECT_EQ(g.AxisTitle, u"Nutrient grams per lbs");
    EXPECT_EQ(g.Lines[0].Title, u"Protein grams per lbs");
    // Day d+2 is absent because its projected weight is -1. Day d+3 has a projected weight of 81
    // but no protein, so it draws 0. On day d, 100 g over 80 kg × 2.2 gives about 0.568 g per lb.
    ExpectPoints(g.Lines[0], {{d, 100 / (80 * 2.2)}, {d + 3, 0}});
}

TEST_F(BodyGraphs, BodyweightSeriesWithTrendAndGoalArrows)
{
    TGraphData g = BuildBodyGraph(TBodyGraph::BodyComposition, d - 5, d + 5, msUS_Imperial, eCalories);
    EXPECT_EQ(g.AxisTitle, u"Weight in LBS");
    // The weight line converts 80 kg to 176 lbs. The next two lines split the first weigh-in by
    // its 20% body fat: 64 kg lean and 16 kg fat, each times 2.2. The d+3 weigh-in has no body
    // fat, so it appears only on the weight line.
    ExpectPoints(g.Lines[0], {{d, 176}, {d + 3, 81 * 2.2}});
    ExpectPoints(g.Lines[1], {{d, 64 * 2.2}}); // body fat only on the first weigh-in
    ExpectPoints(g.Lines[2], {{d, 16 * 2.2}});

    // A lose goal adopted on day 0 for day 20, a maintain goal on day 3.
    auto lose = std::make_unique<TWeightGoalStat>();
    lose->WeightGoal = wgLose;
    lose->TargetWeight = 75;
    lose->TargetDate = d + 20;
    AddDatedRecord(std::move(lose), TWeightGoalStat::Kind, d)->Save();
    auto keep = std::make_unique<TWeightGoalStat>();
    keep->WeightGoal = wgMaintain;
    keep->TargetWeight = 81;
    AddDatedRecord(std::move(keep), TWeightGoalStat::Kind, d + 3)->Save();

    g = BuildBodyGraph(TBodyGraph::Bodyweight, d, d + 5, msMetric, eCalories);
    EXPECT_EQ(g.Title, u"Reported vs Projected vs Goal Weight Graph");
    ExpectPoints(g.Lines[0], {{d, 80}, {d + 3, 81}});
    ExpectPoints(g.Lines[1], {{d, 80}, {d + 2, 0}, {d + 3, 81}}); // a missing PW draws 0
    EXPECT_EQ(g.Lines[2].Title, u"Trend Weight");
    // The trend stays at 80 until the d+3 weigh-in, then moves a tenth of the way: 80 + (81 − 80)
    // × 0.1 = 80.1. It carries that value over the later days without a weigh-in.
    ExpectPoints(g.Lines[2], {{d, 80}, {d + 1, 80}, {d + 2, 80}, {d + 3, 80.1}, {d + 4, 80.1}, {d + 5, 80.1}});
    ASSERT_EQ(g.Arrows.size(), 2u);
    EXPECT_EQ(g.Arrows[0].From, (TGraphPoint{d, 80, 0}));
    // The lose arrow starts at the weight reported on the goal day. It ends at the target date and
    // weight even though d+20 lies past the period end d+5.
    EXPECT_EQ(g.Arrows[0].To, (TGraphPoint{d + 20, 75, 0}));
    EXPECT_EQ(g.Arrows[1].From, (TGraphPoint{d + 3, 81, 0}));
    EXPECT_EQ(g.Arrows[1].To, (TGraphPoint{d + 5, 81, 0})); // maintain: to the end of the period

    // Only the target day within the period still draws the arrow; neither does not.
    EXPECT_EQ(BuildBodyGraph(TBodyGraph::Bodyweight, d + 19, d + 21, msMetric, eCalories).Arrows.size(), 1u);
    EXPECT_TRUE(BuildBodyGraph(TBodyGraph::Bodyweight, d + 21, d + 22, msMetric, eCalories).Arrows.empty());
}

TEST_F(BodyGraphs, RecoveryBarsAreColouredByScore)
{
    // Gives the five plain ratings the value r and the pulse r+1. A pulse of 1 and ratings of 0
    // score best, so r = 0 yields the top score of 5.
    const auto rate = [this](double day, double hours, int32_t r) {
        auto rec = std::make_unique<TRecoveryStat>();
        rec->HoursSlept = hours;
        rec->RSleep = rec->RApetite = rec->REnergy = rec->RPerformance = rec->RDesire = r;
        rec->RPulse = r + 1;
        AddDatedRecord(std::move(rec), TRecoveryStat::Kind, day)->Save();
    };
    rate(d, 9.5, 0);     // 5
    rate(d + 1, 8, 1);   // 4.06
    rate(d + 2, 6.5, 2); // 3.13
    rate(d + 3, 2, 4);   // 1.11
    rate(d + 4, -1, 1);  // no score: no bar
    const TGraphData g = BuildBodyGraph(TBodyGraph::Recovery, d, d + 4, msMetric, eCalories);
    EXPECT_EQ(g.AxisTitle, u"Score (0-5)");
    ASSERT_EQ(g.Bars.size(), 4u);
    EXPECT_EQ(g.Bars[0].Value, 5);
    // Bar colours ordered from the best score band to the worst. The RecoveryScoreRgb checks show
    // the first band starting at exactly 4 and the third one covering a score of 2.
    const uint32_t colours[] = {0x00FF00, 0xFFFF00, 0xFFA500, 0xFF0000};
    EXPECT_EQ(g.Bars[0].Rgb, colours[0]);
    EXPECT_EQ(g.Bars[1].Rgb, colours[0]);
    EXPECT_EQ(g.Bars[2].Rgb, colours[1]);
    EXPECT_EQ(g.Bars[2].Day, d + 2);
    EXPECT_EQ(RecoveryScoreRgb(4), colours[0]);
    EXPECT_EQ(RecoveryScoreRgb(3.99), colours[1]);
    EXPECT_EQ(RecoveryScoreRgb(2), colours[2]);
    EXPECT_EQ(g.Bars[3].Rgb, colours[3]);
    // An empty period still gets its title.
    const TGraphData none = BuildBodyGraph(TBodyGraph::Recovery, d + 30, d + 31, msMetric, eCalories);
    EXPECT_EQ(none.Title, u"Recovery Graph");
    EXPECT_TRUE(none.Bars.empty());
}

TEST(PresetPeriods, WeeksAndMonths)
{
    // Expected cases: preset 0 is the week holding t, 1 the week before, and 2 the two weeks
    // before. Preset 3 is the month of t, and 4, 5 and 6 are the one, three and six whole months
    // before it. A Wednesday first day gives the same week as Sunday.
    const double t = Day(2025, 3, 15); // a Saturday
    const struct
    {
        int preset;
        TWeekDays first;
        TPeriod period;
    } cases[] = {
        {0, Monday, {Day(2025, 3, 10), Day(2025, 3, 16)}},   {0, Sunday, {Day(2025, 3, 9), Day(2025, 3, 15)}},
        {0, Wednesday, {Day(2025, 3, 9), Day(2025, 3, 15)}}, {1, Monday, {Day(2025, 3, 3), Day(2025, 3, 9)}},
        {2, Sunday, {Day(2025, 2, 23), Day(2025, 3, 8)}},    {3, Monday, {Day(2025, 3, 1), Day(2025, 3, 31)}},
        {4, Monday, {Day(2025, 2, 1), Day(2025, 2, 28)}},    {5, Monday, {Day(2024, 12, 1), Day(2025, 2, 28)}},
        {6, Monday, {Day(2024, 9, 1), Day(2025, 2, 28)}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PresetPeriod(c.preset, t, c.first), c.period) << c.preset << " " << int(c.first);
    // A Sunday: the Monday week ends on it, the Sunday week starts on it.
    EXPECT_EQ(PresetPeriod(0, Day(2025, 3, 16), Monday), (TPeriod{Day(2025, 3, 10), Day(2025, 3, 16)}));
    EXPECT_EQ(PresetPeriod(0, Day(2025, 3, 16), Sunday), (TPeriod{Day(2025, 3, 16), Day(2025, 3, 22)}));
    // From 31 March 2024 the previous month is a leap February, ending on the 29th.
    EXPECT_EQ(PresetPeriod(4, Day(2024, 3, 31), Monday), (TPeriod{Day(2024, 2, 1), Day(2024, 2, 29)}));
    EXPECT_EQ(PresetPeriods().size(), 7);
}

} // namespace
