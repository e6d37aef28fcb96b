/*
 * Builds the smoothed trend weight day by day from weigh-ins sorted oldest first, and reads single
 * days off that series.
 */
#include "TrendWeight.h"

#include "core/storage/DayNumber.h"

#include <algorithm>

namespace korvane {

std::vector<TTrendPoint> TrendSeries(const TWeightDataList &WeighIns, double From, double To)
{
    std::vector<TTrendPoint> points;
    From = DayOf(From);
    To = DayOf(To);
    if (WeighIns.isEmpty() || To < From)
        return points;
    qsizetype next = 0;
    bool started = false;
    double trend = 0;
    // Weigh-ins before the period only shape the trend it starts with.
    const double first = DayOf(WeighIns.front().WeighInDate);
    // The walk starts at the earlier of the first weigh-in and From, so the trend has already
    // taken in the older weigh-ins by the time it reaches From.
    for (double day = std::min(first, From); day <= To; ++day) {
        while (next < WeighIns.size() && DayOf(WeighIns[next].WeighInDate) <= day) {
            const double w = WeighIns[next].Weight;
            // The first weigh-in seeds the trend; after that, a trend of 80 and a weigh-in of 82
            // give 80 + 0.1 × 2 = 80.2.
            trend = started ? trend + TrendSmoothing * (w - trend) : w;
            started = true;
            ++next;
        }
        // Days before the first weigh-in or before From are walked but not output.
        if (started && day >= From)
            points.push_back({day, trend});
    }
    return points;
}

double TrendWeightOn(const TWeightDataList &WeighIns, double Day)
{
    // Even a one-day series replays every weigh-in up to Day.
    const std::vector<TTrendPoint> points = TrendSeries(WeighIns, Day, Day);
    return points.empty() ? -1 : points.front().Weight;
}

double TrendWeightOn(double Day)
{
    return TrendWeightOn(CopyWeighIns(), Day);
}

} // namespace korvane
