// The energy balance of one day minute by minute, from midnight to
// midnight: resting and daily-activity expenditure drain it (less while
// asleep), each meal adds its energy gradually over its digestion time and
// each exercise entry drains its extra energy gradually over its duration.
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace korvane {

class TDaysMeals;

constexpr int MinutesPerDay = 1440;
/** The latest wake-up minute the simulation accepts (16:00). */
constexpr int LatestWakeUpMinute = 960;

/** bal[k]: the balance at the end of minute k after midnight, kcal. */
using TMinuteBalance = std::array<double, MinutesPerDay>;

/** A meal as the simulation sees it. */
struct TFluctuationMeal
{
    /** Time of day, a blank and the meal name. */
    QString Caption;
    /** Minute of the day the meal starts. */
    int StartMinute = 0;
    /** kcal. */
    double Energy = 0;
    /** Minutes; 0 is taken as 1. */
    int DigestionMinutes = 240;
};

/** An exercise entry as the simulation sees it. */
struct TFluctuationExercise
{
    int StartMinute = 0;
    double MET = 0;
    int Minutes = 0;
};

struct TFluctuationInput
{
    /** Resting metabolic rate of the day, kcal. */
    double RMR = 0;
    /** Activity coefficient. */
    double AC = 1;
    /** Minute of waking up, 0 to LatestWakeUpMinute. */
    int WakeUpMinute = 390;
    /** The balance at midnight. */
    double MidnightBalance = 0;
    std::vector<TFluctuationMeal> Meals;
    std::vector<TFluctuationExercise> Exercise;
};

/** The 1440 balances of a day. */
TMinuteBalance SimulateBalance(const TFluctuationInput &Input);

/** The first minute of the largest and the first of the smallest balance. */
struct TBalanceExtremes
{
    int HighMinute = 0;
    int LowMinute = 0;
};
TBalanceExtremes FindExtremes(const TMinuteBalance &Balance);

/** "Starting Midnight Balance?": half the previous day's, the previous day's, or 0. */
enum class TMidnightStart { HalfPrevious, Previous, Zero };

// The following read the logged-in user's records.

/** The meals of a log that hold foods, in the log's order, each with @p DigestionMinutes. */
std::vector<TFluctuationMeal> FluctuationMeals(const TDaysMeals &Log, int DigestionMinutes);
/** The exercise entries of a day's energy record. */
std::vector<TFluctuationExercise> FluctuationExercise(double Day);
/**
 * RMR and activity coefficient of a day: its own record's, the coefficient
 * falling back to the current one; without a record, today's RMR.
 */
void FluctuationRates(double Day, double &RMR, double &AC);
/** The midnight balance by @p Start from the previous day's balance (0 without a record). */
double MidnightBalance(double Day, TMidnightStart Start);
/** The wake-up time of a day's recovery record, or 06:30. */
double WakeUpTimeOn(double Day);
/** Stores a wake-up time (time of day only) in a day's recovery record, created when missing, and commits. */
void StoreWakeUpTime(double Day, double Time);

} // namespace korvane
