/*
 * Builds a day's minute-by-minute energy balance and gathers its inputs from the logged-in user's
 * records. SimulateBalance first lays a falling baseline from the midnight balance, then adds each
 * meal and subtracts each exercise entry as ramps that level off; FindExtremes scans the result.
 * The other functions read the meals, exercise entries, rates, previous day's balance and wake-up
 * time that a caller puts into a TFluctuationInput.
 */
#include "BalanceFluctuations.h"

#include "CalorieStat.h"
#include "EnergyModel.h"
#include "RecoveryStat.h"

#include "core/app/Clock.h"
#include "core/app/DateTimeText.h"
#include "core/nutrition/FoodData.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

int MinuteOf(double TimeOfDay)
{
    // Seconds are dropped: only hour and minute count.
    const QTime t = DayNumberToTime(TimeOfDay);
    return t.hour() * 60 + t.minute();
}

} // namespace

TMinuteBalance SimulateBalance(const TFluctuationInput &In)
{
    TMinuteBalance bal{};
    const double R = In.RMR;
    // Clamped to the day's minutes, 0 to 1439, not to LatestWakeUpMinute.
    const int W = std::clamp(In.WakeUpMinute, 0, MinutesPerDay - 1);
    // Over a day the sleeping and waking minutes burn exactly R plus the
    // daily activity R x (AC - 1); sleep burns 10 % less than the base rate.
    const double base = R / (MinutesPerDay - 0.1 * W);
    const double sleep = 0.9 * base;
    const double awake = base + R * (In.AC - 1) / (MinutesPerDay - W);
    double previous = In.MidnightBalance;
    for (int k = 0; k < MinutesPerDay; ++k) {
        // Sleeping minutes are computed from midnight directly; waking minutes continue from the
        // previous minute's value.
        bal[size_t(k)] = k < W ? In.MidnightBalance - sleep * (k + 1) : previous - awake;
        previous = bal[size_t(k)];
    }
    for (const TFluctuationMeal &m : In.Meals) {
        // A digestion time of 0 or less becomes 1, so the division never uses zero.
        const int T = std::max(1, m.DigestionMinutes);
        // A tenth of the energy goes to the thermic effect of food.
        const double rate = 0.9 * m.Energy / T;
        // Minute j adds (j + 1) × rate, so the meal's share rises to 0.9 × Energy at the last
        // digestion minute and stays there; with 1000 kcal over 240 minutes, rate is 3.75 and the
        // plateau 900. Minutes past midnight are dropped.
        for (int j = 0; j < T && m.StartMinute + j < MinutesPerDay; ++j)
            bal[size_t(m.StartMinute + j)] += (j + 1) * rate;
        for (int k = std::max(0, m.StartMinute + T); k < MinutesPerDay; ++k)
            bal[size_t(k)] += 0.9 * m.Energy;
    }
    for (const TFluctuationExercise &e : In.Exercise) {
        // Entries at or below resting MET cost nothing extra.
        if (e.MET <= RestingMET)
            continue;
        // Per minute, each MET above rest costs R / 1440; with R 1440, 1 kcal per minute per MET.
        const double q = R / MinutesPerDay * (e.MET - RestingMET);
        for (int j = 0; j < e.Minutes && e.StartMinute + j < MinutesPerDay; ++j)
            bal[size_t(e.StartMinute + j)] -= (j + 1) * q;
        for (int k = std::max(0, e.StartMinute + e.Minutes); k < MinutesPerDay; ++k)
            bal[size_t(k)] -= q * e.Minutes;
    }
    return bal;
}

TBalanceExtremes FindExtremes(const TMinuteBalance &Balance)
{
    TBalanceExtremes x;
    // Strict comparisons from minute 0 keep the first minute of each extreme when values tie.
    for (int k = 1; k < MinutesPerDay; ++k) {
        if (Balance[size_t(k)] > Balance[size_t(x.HighMinute)])
            x.HighMinute = k;
        if (Balance[size_t(k)] < Balance[size_t(x.LowMinute)])
            x.LowMinute = k;
    }
    return x;
}

std::vector<TFluctuationMeal> FluctuationMeals(const TDaysMeals &Log, int DigestionMinutes)
{
    std::vector<TFluctuationMeal> meals;
    for (const auto &meal : Log.Meals) {
        // Meals holding no foods are skipped.
        if (meal->WFL.empty())
            continue;
        meals.push_back({FormatTimeOfDay(meal->TOD) + u' ' + meal->MealName, MinuteOf(meal->TOD),
                         meal->GetDietComp().Calories, DigestionMinutes});
    }
    return meals;
}

std::vector<TFluctuationExercise> FluctuationExercise(double Day)
{
    std::vector<TFluctuationExercise> list;
    if (TDBC *holder = FindDatedRecord(TCalStat::Kind, Day)) {
        for (const auto &e : CalStatOf(holder).SECE)
            list.push_back({MinuteOf(e->secTime), e->secMET, e->secDUR});
    }
    return list;
}

void FluctuationRates(double Day, double &RMR, double &AC)
{
    RMR = RMROn(Day);
    // -1 means the day has no RMR; then today's RMR and the current coefficient are used together.
    if (RMR != -1) {
        AC = ACOn(Day);
        if (AC == -1)
            AC = CurrentAC();
    } else {
        RMR = RMROn(Today());
        AC = CurrentAC();
    }
}

double MidnightBalance(double Day, TMidnightStart Start)
{
    if (Start == TMidnightStart::Zero)
        return 0;
    // The record of the calendar day before is read; without one the start is 0.
    TDBC *holder = FindDatedRecord(TCalStat::Kind, DayOf(Day) - 1);
    const double previous = holder ? CalStatOf(holder).GetCalBalance() : 0;
    return Start == TMidnightStart::HalfPrevious ? previous / 2 : previous;
}

double WakeUpTimeOn(double Day)
{
    if (TDBC *holder = FindDatedRecord(TRecoveryStat::Kind, Day)) {
        // -1 marks a record without a stored wake-up time.
        if (const TRecoveryStat *r = TDatedRecords::As<TRecoveryStat>(holder); r && r->RWakeUpTime != -1)
            return r->RWakeUpTime;
    }
    return DefaultWakeUpTime;
}

void StoreWakeUpTime(double Day, double Time)
{
    // The record is created when missing, so the cast below is expected to succeed.
    TDBC *holder = GetDatedRecord(TRecoveryStat::Kind, Day);
    if (TRecoveryStat *r = TDatedRecords::As<TRecoveryStat>(holder)) {
        // Keeps only the fraction, the time of day, dropping any date part.
        r->RWakeUpTime = Time - std::floor(Time);
        holder->Save();
        CommitAll();
    }
}

} // namespace korvane
