/*
 * Builds a day-by-day table of the energy model for a date range and measures the expenditure that
 * intake and trend weight imply over part of it. ObservedExpenditure takes positions into a table
 * made by MetabolismSeries, so the series is built first.
 */
#include "Metabolism.h"

#include "CalorieStat.h"
#include "TrendWeight.h"
#include "WeightStat.h"

#include "core/app/Clock.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <cmath>

namespace korvane {

std::vector<TMetabolismDay> MetabolismSeries(double From, double To)
{
    From = DayOf(From);
    To = DayOf(To);
    std::vector<TMetabolismDay> days;
    if (To < From)
        return days;
    days.reserve(size_t(To - From + 1));
    const double today = Today();
    // The trend is computed once for the whole range; the single iterator below advances only on a
    // matching day, so it relies on the points coming in ascending day order.
    const std::vector<TTrendPoint> trend = TrendSeries(CopyWeighIns(), From, To);
    auto nextTrend = trend.begin();
    for (double day = From; day <= To; ++day) {
        TMetabolismDay d;
        d.Day = day;
        if (TDBC *holder = FindDatedRecord(TCalStat::Kind, day)) {
            TCalStat &r = CalStatOf(holder);
            d.ProjectedWeight = r.PW;
            // Records of future days give only their projected weight; the other figures keep
            // their defaults and Reported stays false.
            if (day <= today) {
                // In the dashboard's order: the expenditure may fill in a
                // missing coefficient, after the activity was read.
                d.Reported = true;
                d.Intake = r.GetCalsIn();
                d.TEF = r.GetTEF();
                d.RMR = r.GetRMR();
                d.PAL = r.GetPAL();
                d.Exercise = r.GetSECE();
                d.TDEE = r.GetTDEE();
                d.AC = r.AC;
                d.CalsPerKg = r.CalsPerKg;
            }
        }
        if (TDBC *weighIn = FindDatedRecord(TWeightStat::Kind, day)) {
            const TWeightStat &w = WeighInOf(weighIn);
            d.WeighIn = w.Weight;
            d.Restart = w.RestartCalorieEstimations;
        }
        if (nextTrend != trend.end() && nextTrend->Day == day) {
            d.TrendWeight = nextTrend->Weight;
            ++nextTrend;
        }
        days.push_back(d);
    }
    return days;
}

TObservedExpenditure ObservedExpenditure(const std::vector<TMetabolismDay> &Days, size_t First, size_t Last)
{
    TObservedExpenditure o;
    if (Days.empty() || First > Last || Last >= Days.size())
        return o;
    o.From = Days[First].Day;
    o.To = Days[Last].Day;
    o.Days = int(Last - First + 1);
    double intake = 0;
    for (size_t i = First; i <= Last; ++i) {
        const TMetabolismDay &d = Days[i];
        if (d.HasFood()) {
            ++o.DaysWithFood;
            intake += d.Intake;
        }
        if (d.WeighIn != -1)
            ++o.DaysWithWeighIn;
        // Later days overwrite earlier ones, so the newest reported day with a positive figure
        // wins.
        if (d.Reported && d.CalsPerKg > 0)
            o.CalsPerKg = d.CalsPerKg;
    }
    if (o.DaysWithFood > 0)
        o.AvgIntake = intake / o.DaysWithFood;
    o.TrendStart = Days[First].TrendWeight;
    o.TrendEnd = Days[Last].TrendWeight;
    // The span counts days between the first and last date, not entries: days 100 to 106 give 6. A
    // single day gives 0 and leaves both optionals empty.
    const double span = o.To - o.From;
    if (o.TrendStart == -1 || o.TrendEnd == -1 || span <= 0)
        return o;
    o.TrendPerDay = (o.TrendEnd - o.TrendStart) / span;
    // Without food there is no intake to set against the weight, and without
    // a weigh-in the trend only carries an older one forward.
    if (o.DaysWithFood == 0 || o.DaysWithWeighIn == 0 || o.CalsPerKg <= 0)
        return o;
    // Example: mean intake 2000 and a trend of 80.0 to 79.4 over 6 days give -0.1 kg a day; with
    // 7700 kcal/kg the result is 2000 + 770 = 2770 kcal a day.
    o.Expenditure = o.AvgIntake - *o.TrendPerDay * o.CalsPerKg;
    return o;
}

} // namespace korvane
