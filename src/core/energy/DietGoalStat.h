// Bodyweight goals (dated kind 114, keyed by the day the goal was adopted)
// and the nutrition plan they give: the daily target balance, the advice of
// the main window's plan panel and the goal screen's description of a diet.
#pragma once

#include "core/app/Configurator.h"
#include "core/storage/PData.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace korvane {

enum TWeightGoalType : int32_t {
    wgNone = -1,
    wgLose = 0,
    wgMaintain = 1,
    wgGain = 2,
};

class TWeightGoalStat : public TDBD
{
public:
    static constexpr int32_t Kind = 114;

    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** Maintain goals always; the others until their target day has passed. */
    bool GoalActive() const;
    /** True when the goal applies to day @p D (from its own day on; up to the target day unless maintain). */
    bool GoalActiveDate(double D) const;
    /** The day the goal was adopted (its record's day). */
    double GoalDay() const;

    int32_t WeightGoal = wgNone;
    /** kg; for maintain the projected weight on the day of adoption. */
    double TargetWeight = 0;
    /** 0 for maintain. */
    double TargetDate = 0;
};

/** The newest goal adopted today or earlier, loaded; none without one. */
TWeightGoalStat *CurrentWeightGoal();
/** The current goal when it is active, else none (screens treat the two alike). */
TWeightGoalStat *ActiveWeightGoal();

/** Stores a goal as adopted today (replacing one adopted earlier today) and commits. */
void AdoptWeightGoal(int32_t WeightGoal, double TargetWeight, double TargetDate);

// ---------------------------------------------------------------------------
// The main window's nutrition plan

/** A day's target balance under the active goal. */
struct TDailyTarget
{
    /** Target balance, kcal. */
    double Target = 0;
    /** Actual balance minus target, kcal. */
    double Deviation = 0;
    /** False when no food was reported for the day. */
    bool FoodReported = false;
};

/**
 * The target of day @p D: needs an active current goal that applies to the
 * day, an energy record of the day with a projected weight, and the day in
 * the projection range.
 */
std::optional<TDailyTarget> DailyTargetBalance(double D);

/** The three lines and the status of the nutrition plan panel. */
struct TNutritionPlanText
{
    QString Line1;
    QString Line2;
    QString Line3;
    /** Line 2 is shown red (a negative target), else blue. */
    bool TargetNegative = false;
    /** The positive status picture (within 80 kcal of the target), else the negative one. */
    bool OnTrack = false;
};

/** The panel's texts for day @p D, in the current energy unit. */
TNutritionPlanText NutritionPlanText(double D, const TDailyTarget &Target);
/** "(no weight goal set)", "(lose weight)", "(weight maintainance)" or "(gain weight)". */
QString GoalHeading(const TWeightGoalStat *Goal);

// ---------------------------------------------------------------------------
// The goal screen's diet parameters

/** "Gain weight" when the target lies above the current weight, else "Lose weight". */
TWeightGoalType GoalTypeFor(double TargetWeight, double CurrentWeight);

/**
 * Energy per kilogram for planning: today's learned value (recomputing the
 * projection once when today has no record yet), else the formula at @p Wc.
 */
double GoalEnergyPerKg(double Wc);
/** Intake that keeps weight @p Wc: CurrentAC x RMR / 0.9 (the food's thermic effect included). */
double MaintenanceIntake(double Wc);

/** The plan of a lose or gain goal. */
struct TDietPlan
{
    /** Days from today through the target day. */
    int Days = 0;
    /** Daily balance, kcal (negative to lose). */
    double Balance = 0;
    /** kg per week (positive). */
    double WeeklyRate = 0;
};

TDietPlan PlanDiet(double TargetWeight, double TargetDate, double Wc, double K);

/** The description of a maintain goal, in the current units. */
QString MaintainDescription(const QString &UserName, double Wc, double M);
/** The description of a lose or gain goal, in the current units. */
QString LoseGainDescription(const QString &UserName, TWeightGoalType Goal, double TargetWeight, double TargetDate,
                            double Wc, const TDietPlan &Plan, double M);
/** "Bodyweight" for maintain, else the average weekly rate. */
QString GoalChartTitle(TWeightGoalType Goal, const TDietPlan &Plan);

} // namespace korvane
