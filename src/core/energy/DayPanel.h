// A day as the main window shows it: the balance terms, the composition of
// the food eaten, the activity zone, the nutrition plan and the weight
// profile, worked out once from the day's records and then written as the
// window's texts in the user's units.
#pragma once

#include "core/energy/DietGoalStat.h"
#include "core/nutrition/DietCompStat.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

/** The diet-composition task lines a day panel shows at most. */
constexpr qsizetype MaxDietTaskLines = 3;

/** From this ratio of activity to resting metabolism on, a day lies in the Active Zone. */
constexpr double ActiveZoneRatio = 1.75;
/** The activity profile's scale runs from this ratio ... */
constexpr double ZoneScaleMin = 1.0;
/** ... to this one. */
constexpr double ZoneScaleMax = 2.5;
/** The marker's pixel positions at the two ends of the scale. */
constexpr int ZoneMarkerLeft = 16;
constexpr int ZoneMarkerRight = 16 + 208;

/** (TDEE - TEF) x 1.1 / RMR: the day's activity against its resting metabolism. */
double ZoneRatio(double RMR, double TEF, double TDEE);
/** The ratio reaches the Active Zone (a ratio a rounding step below 1.75 counts as 1.75). */
bool InActiveZone(double Ratio);
/** kcal more the day needs burned to reach the Active Zone; 0 when it is there. */
double BurnToActiveZone(double RMR, double TEF, double TDEE);
/** The marker's pixel position for @p Ratio, held at the scale's ends. */
int ZoneMarkerPosition(double Ratio);

/** One diet-composition goal of the day and how the day fares against it. */
struct TDietTask
{
    TDietConstraint Goal;
    TGoalJudgement Status = gjNotApplicable;
};

struct TDayPanel
{
    double Day = 0;
    QString UserName;

    /** The day has an energy record and is not after today; otherwise every energy value is "N/R". */
    bool Reported = false;
    /** kcal; 0 is "Not reported". */
    double Eaten = 0;
    /** Grams of the day's food. */
    double Protein = 0;
    double Fats = 0;
    double Carbs = 0;
    double Alcohol = 0;
    double Fiber = 0;
    /** kcal; -1 where the window shows "N/A". */
    double RMR = -1;
    double TEF = 0;
    double PAL = -1;
    double Exercise = 0;
    double TDEE = -1;

    enum TBalance { blAssumedZero, blValue, blUnknown };
    TBalance BalanceKind = blUnknown;
    double Balance = 0;

    /** The activity ratio, when RMR and TDEE are known. */
    std::optional<double> ZoneRatio;
    bool ActiveZone = false;
    /** kcal more to burn to reach the Active Zone (Inactive Zone only). */
    double BurnToActive = 0;

    /** The goals in force on the day, in their list order: the first MaxDietTaskLines. */
    QList<TDietTask> DietTasks;

    /** kg. */
    double LastWeighIn = -1;
    /** kg; -1 is "N/A" (also when the day has no energy record). */
    double ProjectedWeight = -1;
    /** kg: the weigh-ins smoothed up to the day; -1 ("N/A") before the first weigh-in. */
    double TrendWeight = -1;

    QString GoalHeading;
    /** The current goal applies to the day (weight profile). */
    bool GoalOnDay = false;
    TWeightGoalType GoalType = wgNone;
    double TargetWeight = 0;
    double TargetDate = 0;

    /** The bodyweight plan lines, when the day has a target balance. */
    std::optional<TDailyTarget> Target;
    TNutritionPlanText PlanText;

    /** The projection strayed from the last weigh-in: the window asks for one. */
    bool WeightDrift = false;
};

/** Works out the panels of day @p D for the logged-in user (checking the weight drift first). */
TDayPanel ComputeDayPanel(double D);

/** The panels as the window writes them, in the current energy and weight units. */
struct TDayPanelTexts
{
    /** "Calorie Balance" or "Energy Balance". */
    QString BalanceTitle;
    /** "Calorie Composition" or "Energy Composition". */
    QString CompositionTitle;
    /** "15 January, 2008", the caption of the balance and composition panels. */
    QString DayCaption;
    /** "15 Jan 2008", the caption of the activity panel. */
    QString ActivityCaption;
    /** "cal" or "kj". */
    QString EnergyUnit;

    QString EatenLabel;
    QString BalanceLabel;
    /** "Not reported" or the energy, no unit. */
    QString Eaten;
    /** The five terms: a number, "N/A" or "N/R"; no unit. */
    QString RMR, TEF, PAL, Exercise, TDEE;
    /** A number signed "+" when not negative, "(assumed) 0", "N/A" or "N/R". */
    QString Balance;
    /** The unit shows beside the balance (not beside "N/A" or "N/R"). */
    bool BalanceUnitShown = false;

    /** Protein, fats, carbs, fiber; blank when nothing was eaten. */
    QString Grams[4];
    QString Percent[4];
    QString PerBodyweight[4];

    QString Zone;
    /** "To enter the Active Zone..." and "burn N additional calories"; shown in the Inactive Zone only. */
    bool ZoneHintsShown = false;
    QString ZoneHint;
    QString ZoneBurn;
    bool ZoneMarkerShown = false;
    int ZoneMarker = ZoneMarkerLeft;

    QString GoalHeading;
    /** The diet-composition task lines, at most three, numbered from 1. */
    QStringList DietTaskLines;
    bool PlanShown = false;

    QString LastWeighIn;
    QString ProjectedWeight;
    QString TrendWeight;
    QString TargetWeight;
    QString TargetDate;
    QString Remaining;
};

TDayPanelTexts DayPanelTexts(const TDayPanel &Panel);

} // namespace korvane
