// What the energy model learned, day by day: intake, the model's expenditure
// with its parts, the learned activity coefficient and energy per kilogram,
// the projected and the trend weight; and the expenditure the food log and
// the trend weight show by themselves (the observed expenditure), to set
// beside the model's. Everything here is derived from the stored records
// when asked for, never stored.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

/** The days a check-in looks back over, and the window of the observed expenditure. */
constexpr int CheckInDays = 7;

/** One day of the energy model as the dashboard shows it. */
struct TMetabolismDay
{
    double Day = 0;
    /** The day has an energy record and is not after today; otherwise only the weights below are known. */
    bool Reported = false;
    /** kcal; 0 means no food was logged. */
    double Intake = 0;
    /** The model's expenditure and its parts, kcal; -1 where the dashboard shows "N/A". */
    double RMR = -1;
    double TEF = 0;
    double PAL = -1;
    double Exercise = 0;
    double TDEE = -1;
    /** The learned activity coefficient in force on the day; -1 without a record. */
    double AC = -1;
    /** The learned energy per kilogram of weight change, kcal; 0 without a record. */
    int32_t CalsPerKg = 0;
    /** kg; -1 where unknown. */
    double ProjectedWeight = -1;
    double TrendWeight = -1;
    /** The day's weigh-in, kg; -1 without one. */
    double WeighIn = -1;
    /** The weigh-in asked for the estimates to start again. */
    bool Restart = false;

    bool HasFood() const { return Reported && Intake != 0; }
};

/**
 * The logged-in user's days from @p From to @p To (calendar days, both
 * included), one entry a day, with the figures ComputeDayPanel shows for
 * each; like the dashboard, it fills in a missing activity coefficient of a
 * day in the projection range.
 */
std::vector<TMetabolismDay> MetabolismSeries(double From, double To);

/** What the food log and the trend weight say about expenditure over a run of days. */
struct TObservedExpenditure
{
    double From = 0;
    double To = 0;
    int Days = 0;
    int DaysWithFood = 0;
    int DaysWithWeighIn = 0;
    /** Mean intake of the days with food, kcal; -1 without any. */
    double AvgIntake = -1;
    /** Trend weight on the first and the last day, kg; -1 when unknown. */
    double TrendStart = -1;
    double TrendEnd = -1;
    /** The learned energy per kilogram at the end of the run (its newest day with a record); 0 without. */
    int32_t CalsPerKg = 0;
    /**
     * Intake minus the trend's change per day times the energy per kilogram,
     * kcal a day; none when the run has no food, no weigh-in, no trend at
     * either end, no energy per kilogram or a single day.
     */
    std::optional<double> Expenditure;
    /** kg a day the trend moved; none when either end has no trend. */
    std::optional<double> TrendPerDay;
};

/**
 * The observed expenditure over @p Days[First] to @p Days[Last] (positions,
 * both included): the mean intake of the days with food (the days without
 * are taken to be like them) minus (trend on the last day - trend on the
 * first day) / (days between them) x the learned energy per kilogram.
 */
TObservedExpenditure ObservedExpenditure(const std::vector<TMetabolismDay> &Days, size_t First, size_t Last);

} // namespace korvane
