// Diet-composition goals (dated kind 113, keyed by the day they were
// adopted): for protein, fat and carbohydrate each, an amount the day's
// intake should be at least, about or at most, in grams, in energy, in grams
// per kilogram of bodyweight or as a share of the day's energy. A set of
// goals stays in force until a later set is adopted; an empty set ends them.
#pragma once

#include "core/storage/PData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

enum TDietNutrient : int32_t { dnProtein = 0, dnFat = 1, dnCarbs = 2 };
enum TDietQualifier : int32_t { dqAtLeast = 0, dqExactly = 1, dqAtMost = 2 };
enum TDietMeasurement : int32_t {
    dmGrams = 0,   ///< grams
    dmEnergy = 1,  ///< kilocalories
    dmPerKg = 2,   ///< grams per kilogram of bodyweight
    dmPercent = 3, ///< percent of the day's energy
};

/** One goal; quantities are always stored in the units above. */
struct TDietConstraint
{
    int32_t Nutrient = dnProtein;
    int32_t Qualifier = dqAtLeast;
    double Quantity = 0;
    int32_t Measurement = dmGrams;
    /** Tolerance in percent of the quantity, 0 to 10. */
    double ErrorAllowance = 0;

    bool operator==(const TDietConstraint &) const = default;
};

class TDietCompStat : public TDBD
{
public:
    static constexpr int32_t Kind = 113;

    TDietCompStat() = default;
    TDietCompStat(const TDietCompStat &) = delete;
    TDietCompStat &operator=(const TDietCompStat &) = delete;

    /** Reads one goal per child element; EInvalidXMLFile when one lacks a value. */
    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** At most one goal per nutrient, in the order protein, fat, carbohydrate. */
    std::vector<TDietConstraint> DietCompList;
};

/** Lets the diet-composition goals (113) join the dated index. Run once before the first login. */
void RegisterNutritionRecordKinds();

/** The goal set in force on day @p D: the latest adopted on or before it; none before the first. */
TDietCompStat *GoalForDay(double D);
/** The most recently dated goal set, or none. */
TDietCompStat *LatestGoal();

/** How a goal fares on a day. */
enum TGoalJudgement {
    gjNotApplicable, ///< nothing was eaten
    gjMet,
    gjNotMet,
};

/**
 * Judges a goal against a day: @p Grams of its nutrient, @p DayEnergy in
 * kilocalories (0: not applicable), @p Bodyweight in kg (0 or less: unknown,
 * so a per-kg goal sees 0). The tolerance widens the target both ways,
 * bounds included.
 */
TGoalJudgement JudgeDietGoal(const TDietConstraint &Goal, double Grams, double DayEnergy, double Bodyweight);

/** The goal as an instruction in the user's units ("Eat less than 30% calories as fats"). */
QString DietGoalText(const TDietConstraint &Goal);

// --- The goal-setting dialog ------------------------------------------------

/** One nutrient row of the goal-setting dialog, as shown. */
struct TDietGoalRow
{
    bool On = false;
    int32_t Qualifier = dqAtLeast;
    /** The measurement choice; its position is the stored `Measurement`. */
    int32_t Measurement = dmGrams;
    QString QuantityText;

    bool operator==(const TDietGoalRow &) const = default;
};

/** The goal-setting dialog's fields: a row per nutrient and the common tolerance. */
struct TDietGoalForm
{
    std::array<TDietGoalRow, 3> Rows;
    QString ToleranceText;

    bool operator==(const TDietGoalForm &) const = default;
};

/** The switch of a row: "No Protein Goals Set" / "Set Protein Goals to" and so on. */
QStringList DietGoalSwitchNames(int32_t Nutrient);
/** The qualifiers in stored order: "at least", "exactly", "at most". */
QStringList DietGoalQualifierNames();
/** The measurements in stored order, worded in the user's energy and weight units. */
QStringList DietGoalMeasurementNames();

/**
 * The dialog as it opens: no goals, "at least", protein per kg (or lbs),
 * fat and carbohydrate as a share of energy, tolerance 5; the rows of
 * @p Latest (when given) switched on with its values in the user's units.
 */
TDietGoalForm DietGoalFormFor(const TDietCompStat *Latest);

/** The goals "Adopt Dietary Goals" would store, or the warning that stops it. */
struct TDietGoalAdoption
{
    /** Empty when the goals can be adopted. */
    QString Warning;
    std::vector<TDietConstraint> Goals;
};

/**
 * The checks of "Adopt Dietary Goals", row by row in nutrient order, then the
 * tolerance; the first failure gives its warning. Quantities are converted
 * to stored units (per lbs to per kg, kilojoules to kilocalories).
 */
TDietGoalAdoption CheckDietGoals(const TDietGoalForm &Form);

/** Stores @p Goals as today's goal set (replacing one adopted earlier today) and commits. */
void AdoptDietGoals(const std::vector<TDietConstraint> &Goals);

} // namespace korvane
