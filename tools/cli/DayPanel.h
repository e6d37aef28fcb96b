// A day's energy balance as the main window shows it: the balance terms,
// the activity zone, the weight profile and the nutrition plan, worked out
// once and then written as text in the user's units or as JSON in kg and
// kcal.
#pragma once

#include "core/energy/DietGoalStat.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane::cli {

struct TDayPanel
{
    double Day = 0;
    QString UserName;

    /** The day has an energy record and is not after today; otherwise every energy value is "N/R". */
    bool Reported = false;
    /** kcal; 0 is "Not reported". */
    double Eaten = 0;
    /** kcal; -1 where the main window shows "N/A". */
    double RMR = -1;
    double TEF = 0;
    double PAL = -1;
    double Exercise = 0;
    double TDEE = -1;

    enum TBalance { blAssumedZero, blValue, blUnknown };
    TBalance BalanceKind = blUnknown;
    double Balance = 0;

    /** (TDEE - TEF) x 1.1 / RMR, when RMR and TDEE are known. */
    std::optional<double> ZoneRatio;
    bool ActiveZone = false;
    /** kcal more to burn to reach the Active Zone (Inactive Zone only). */
    double BurnToActive = 0;

    /** kg. */
    double LastWeighIn = -1;
    /** kg; -1 is "N/A". */
    double ProjectedWeight = -1;

    QString GoalHeading;
    /** The goal in force on the day, for the weight profile. */
    bool GoalOnDay = false;
    TWeightGoalType GoalType = wgNone;
    double TargetWeight = 0;
    double TargetDate = 0;

    /** The nutrition plan, when the day has a target balance. */
    std::optional<TDailyTarget> Target;
    TNutritionPlanText PlanText;

    /** Korvane asks for a weigh-in: the projection strayed from the last one. */
    bool WeightDrift = false;
};

/** Works out the panel of day @p D for the logged-in user, as the main window's refresh does. */
TDayPanel ComputeDayPanel(double D);

/** The panel as text, in the user's units and number format. */
QString DayPanelText(const TDayPanel &Panel);

/** The panel as JSON: kcal and kg, null where the window shows "N/R" or "N/A". */
QJsonObject DayPanelJson(const TDayPanel &Panel);

} // namespace korvane::cli
