// The trend weight: an exponentially smoothed line through the daily
// weigh-ins. Water, salt and the time of day make single weigh-ins noisy;
// the trend moves a tenth of the way towards each new weigh-in, so it shows
// where the bodyweight is heading. It is derived, never stored.
#pragma once

#include "WeightStat.h"

#include <vector>

namespace korvane {

/** How far the trend moves towards a day's weigh-in. */
constexpr double TrendSmoothing = 0.1;

/** The trend weight of one day. */
struct TTrendPoint
{
    double Day = 0;
    double Weight = 0;

    bool operator==(const TTrendPoint &) const = default;
};

/**
 * The trend of every day from @p From to @p To (calendar days) over the
 * weigh-ins @p WeighIns (oldest first, at most one a day). The trend starts
 * at the first weigh-in; each weigh-in day moves it TrendSmoothing of the
 * way to that day's weight and days without one carry it over. Days before
 * the first weigh-in have no trend and are left out.
 */
std::vector<TTrendPoint> TrendSeries(const TWeightDataList &WeighIns, double From, double To);

/** The trend of one day over @p WeighIns, or -1 before the first weigh-in. */
double TrendWeightOn(const TWeightDataList &WeighIns, double Day);
/** The logged-in user's trend weight on a day, or -1 before the first weigh-in. */
double TrendWeightOn(double Day);

} // namespace korvane
