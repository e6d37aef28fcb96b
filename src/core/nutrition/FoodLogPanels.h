// The three side panels of the food log screen for the log or menu being
// logged to: its energy balance, its energy composition and the nutrition
// plan (diet-composition goals and the bodyweight target), recomputed from
// the stored records after every change. Nothing is saved.
#pragma once

#include "FoodData.h"

#include <QString>

#include <vector>

namespace korvane {

/** How a value or line is drawn. */
enum TPanelTone { ptNormal, ptRed, ptBlue };
/** The mark beside a plan line. */
enum TPanelMark { pmNone, pmSuccess, pmFailure, pmNotApplicable };

struct TEnergyBalancePanel
{
    QString Title;        ///< "Calorie Balance" or "Energy Balance"
    QString DateText;     ///< the log's date, or the menu's name
    QString EatenLabel;   ///< "Calories Eaten" or "Kilojoules Eaten"
    QString BurnedLabel;  ///< "Calories Burned" or "Kilojoules Burned"
    QString BalanceLabel; ///< "Net Balance"
    QString Eaten;
    QString Burned;
    QString Balance;
    TPanelTone BalanceTone = ptNormal;
};

struct TCompositionPanel
{
    QString Title;   ///< "Calorie Composition" or "Energy Composition"
    QString Heading; ///< "Food " + date, or the menu's name
    /** Protein, fat, carbohydrate and fiber grams ("12 gr"); empty when nothing is eaten. */
    QString Grams[4];
    /** Shares of energy of protein, fat and carbohydrate ("25%"). */
    QString Shares[3];
    /** Protein, fat, carbohydrate grams per bodyweight unit ("1.2 gr per kg"). */
    QString PerBodyweight[3];
};

struct TPlanLine
{
    QString Text;
    TPanelMark Mark = pmNone;
    TPanelTone Tone = ptNormal;
};

struct TNutritionPlanPanel
{
    /** One line per diet-composition goal in force. */
    std::vector<TPlanLine> GoalLines;
    /** "(no weight goal set)", "(lose weight)", ... */
    QString WeightGoalHeading;
    /** The target balance line: text before the value, the value, the text after it. */
    bool HasTarget = false;
    QString TargetLead;
    QString TargetValue;
    QString TargetTail;
    TPanelTone TargetTone = ptNormal;
    TPanelMark TargetMark = pmNone;
};

struct TFoodLogPanels
{
    TEnergyBalancePanel Balance;
    TCompositionPanel Composition;
    TNutritionPlanPanel Plan;
};

/**
 * The panels for @p Target (a log, or a menu judged against today's energy
 * record), from the logged-in user's records and the current settings.
 */
TFoodLogPanels ComputeFoodLogPanels(const TDaysMeals &Target);

} // namespace korvane
