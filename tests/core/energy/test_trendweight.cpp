/*
 * Checks the trend weight. It starts at the first weigh-in. Each later weigh-in moves the trend a
 * tenth of the way towards itself, days without one carry the last value, and days before the
 * first have no trend (-1 when a single day is read). TrendSeries gives one point per whole day of
 * an inclusive range and TrendWeightOn gives one value. Either reads a given list or, through the
 * EnergyTest fixture, the stored weigh-ins.
 */
#include "EnergyTestSupport.h"

#include "core/energy/TrendWeight.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Builds a list from (day, weight) pairs. TWeightData takes the weight first, then -1 for no body
// fat, then the day and a cleared restart flag.
TWeightDataList Log(std::initializer_list<std::pair<double, double>> entries)
{
    TWeightDataList list;
    for (const auto &[day, weight] : entries)
        list.append({weight, -1, day, false});
    return list;
}

TEST(TrendWeight, MovesATenthTowardsEachWeighInAndCarriesOverGaps)
{
    const double d = Day(2025, 3, 1);
    // Weigh-ins on days 0, 1, 4 and 5; nothing on days 2 and 3.
    const TWeightDataList log = Log({{d, 80.0}, {d + 1, 81.0}, {d + 4, 78.0}, {d + 5.75, 79.9}});
    const double t1 = 80.0 + 0.1 * (81.0 - 80.0); // 80.1
    const double t4 = t1 + 0.1 * (78.0 - t1);     // 79.89
    const double t5 = t4 + 0.1 * (79.9 - t4);     // 79.891
    const std::vector<TTrendPoint> expected = {{d, 80.0},   {d + 1, t1}, {d + 2, t1},
                                               {d + 3, t1}, {d + 4, t4}, {d + 5, t5}};
    // The range opens three days before the first weigh-in and those days are left out, so six
    // points remain. The weigh-in at d + 5.75 lands on day d + 5.
    const std::vector<TTrendPoint> got = TrendSeries(log, d - 3, d + 5);
    ASSERT_EQ(got.size(), expected.size()); // the days before the first weigh-in have no trend
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Day, expected[i].Day) << i;
        EXPECT_NEAR(got[i].Weight, expected[i].Weight, 1e-12) << i;
    }
    // A period starting later still carries the earlier weigh-ins.
    const std::vector<TTrendPoint> tail = TrendSeries(log, d + 3, d + 7);
    // Days d + 3 to d + 7 make five points, and the two after the last weigh-in keep t5.
    ASSERT_EQ(tail.size(), 5u);
    EXPECT_NEAR(tail[0].Weight, t1, 1e-12);
    EXPECT_NEAR(tail[4].Weight, t5, 1e-12);
    EXPECT_NEAR(TrendWeightOn(log, d + 2.5), t1, 1e-12);
    // Before the first weigh-in and on an empty log the answer is -1, and a range that ends before
    // it starts is empty.
    EXPECT_EQ(TrendWeightOn(log, d - 1), -1);
    EXPECT_EQ(TrendWeightOn(TWeightDataList{}, d), -1);
    EXPECT_TRUE(TrendSeries(log, d + 5, d + 4).empty());
}

TEST(TrendWeight, RunsSmoothlyThroughNoise)
{
    // Sixty days of a steady 0.05 kg loss with +-1 kg of day-to-day noise.
    TWeightDataList log;
    const double d = Day(2025, 1, 1);
    for (int i = 0; i < 60; ++i)
        log.append({90.0 - 0.05 * i + ((i % 2) ? 1.0 : -1.0), -1, d + i, false});
    const std::vector<TTrendPoint> trend = TrendSeries(log, d, d + 59);
    ASSERT_EQ(trend.size(), 60u);
    for (size_t i = 1; i < trend.size(); ++i) {
        const double rawStep = std::abs(log[qsizetype(i)].Weight - log[qsizetype(i) - 1].Weight);
        // Each trend step must stay under a quarter of its raw step, about 0.5 kg.
        EXPECT_LT(std::abs(trend[i].Weight - trend[i - 1].Weight), 0.25 * rawStep) << i;
    }
    // It follows the loss with a lag of about ten days.
    EXPECT_NEAR(trend.back().Weight, 90 - 0.05 * 49, 0.3);
}

class TrendWeightUser : public EnergyTest
{};

TEST_F(TrendWeightUser, ReadsTheLoggedInUsersWeighIns)
{
    AddWeighIn(Today() - 2, 80);
    AddWeighIn(Today(), 90);
    // Today - 1 carries 80, and today moves 80 a tenth of the way to 90, giving 81.
    EXPECT_NEAR(TrendWeightOn(Today() - 1), 80, 1e-12);
    EXPECT_NEAR(TrendWeightOn(Today()), 81, 1e-12);
    EXPECT_EQ(TrendWeightOn(Today() - 3), -1);
}

} // namespace
