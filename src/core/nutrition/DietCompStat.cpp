/*
 * Keeps diet-composition goal sets as dated records, finds the set in force on a day, and judges
 * and words single goals. It also backs the goal-setting dialog. DietGoalFormFor fills the fields
 * from the latest set in the user's units. CheckDietGoals validates the fields and converts them
 * back to stored units, and AdoptDietGoals writes the result under today's date. LbsPerKg and
 * KJPerKcal do the conversions in both directions, so stored quantities stay per kilogram and in
 * kilocalories.
 */
#include "DietCompStat.h"

#include "FoodData.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace korvane {

void TDietCompStat::CopyFromXML(const XMLNode &X)
{
    // The list is built aside and moved in only after every child is read, so a throw from a
    // getter leaves the previous goals in place.
    std::vector<TDietConstraint> goals;
    goals.reserve(X.Children.size());
    for (const auto &c : X.Children) {
        TDietConstraint goal;
        goal.Nutrient = c->GetAttrI(u"Nutrient");
        goal.Qualifier = c->GetAttrI(u"Qualifier");
        goal.Quantity = c->GetAttrF(u"Quantity");
        goal.Measurement = c->GetAttrI(u"Measurement");
        goal.ErrorAllowance = c->GetAttrF(u"ErrorAllowance");
        goals.push_back(goal);
    }
    DietCompList = std::move(goals);
}

std::unique_ptr<XMLNode> TDietCompStat::CopyToXML() const
{
    // Writes one Constraint element per goal with the same five attributes CopyFromXML reads, so a
    // round trip keeps the list.
    auto node = std::make_unique<XMLNode>(QStringLiteral("SDietComp"));
    for (const TDietConstraint &goal : DietCompList) {
        XMLNode *c = node->AddNode(QStringLiteral("Constraint"));
        c->AddAttrI(QStringLiteral("Nutrient"), goal.Nutrient);
        c->AddAttrI(QStringLiteral("Qualifier"), goal.Qualifier);
        c->AddAttrF(QStringLiteral("Quantity"), goal.Quantity);
        c->AddAttrI(QStringLiteral("Measurement"), goal.Measurement);
        c->AddAttrF(QStringLiteral("ErrorAllowance"), goal.ErrorAllowance);
    }
    return node;
}

void RegisterNutritionRecordKinds()
{
    RegisterDatedKind<TDietCompStat>(TDietCompStat::Kind);
}

TDietCompStat *GoalForDay(double D)
{
    // Fractions of a day are dropped on both sides, so a set adopted at any time of a day counts
    // for that whole day.
    const double day = std::floor(D);
    const auto &list = DatedRecords().List(TDietCompStat::Kind);
    // Returns the first record from the end whose day is not after @p D. For example, with sets on
    // days 10 and 20, day 15.7 gets the day-10 set and day 5 gets none.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (std::floor((*it)->IDDate) <= day)
            return TDatedRecords::As<TDietCompStat>(it->get());
    }
    return nullptr;
}

TDietCompStat *LatestGoal()
{
    const auto &list = DatedRecords().List(TDietCompStat::Kind);
    return list.empty() ? nullptr : TDatedRecords::As<TDietCompStat>(list.back().get());
}

TGoalJudgement JudgeDietGoal(const TDietConstraint &Goal, double Grams, double DayEnergy, double Bodyweight)
{
    // Zero energy is tested before any measurement, so no goal is judged on a day with nothing
    // eaten.
    if (DayEnergy == 0)
        return gjNotApplicable;
    // Fat is costed at FatKcalPerGram and every other nutrient at ProteinKcalPerGram.
    const double energy = Grams * (Goal.Nutrient == dnFat ? FatKcalPerGram : ProteinKcalPerGram);
    double u = 0;
    switch (Goal.Measurement) {
    case dmGrams: u = Grams; break;
    case dmEnergy: u = energy; break;
    // An unknown bodyweight makes a per-kg goal see 0, so an at-least goal fails and an at-most
    // goal passes.
    case dmPerKg: u = Bodyweight > 0 ? Grams / Bodyweight : 0; break;
    case dmPercent: u = energy != 0 ? energy / DayEnergy * 100 : 0; break;
    // An unrecognised measurement is reported as not met.
    default: return gjNotMet;
    }
    // For quantity 30 and allowance 5 the bounds are 28.5 and 31.5. An at-least goal is met from
    // 28.5, an at-most goal up to 31.5, and an exactly goal between the two, bounds included.
    const double low = Goal.Quantity * (1 - Goal.ErrorAllowance / 100);
    const double high = Goal.Quantity * (1 + Goal.ErrorAllowance / 100);
    bool met = false;
    switch (Goal.Qualifier) {
    case dqAtLeast: met = u >= low; break;
    case dqExactly: met = low <= u && u <= high; break;
    case dqAtMost: met = u <= high; break;
    // An unrecognised qualifier leaves met false.
    default: break;
    }
    return met ? gjMet : gjNotMet;
}

QString DietGoalText(const TDietConstraint &Goal)
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    const double q = Goal.Quantity;
    QString text = QStringLiteral("Eat ");
    // Exactly adds no word, giving "Eat 30 grams of protein".
    if (Goal.Qualifier == dqAtLeast)
        text += QStringLiteral("more than ");
    else if (Goal.Qualifier == dqAtMost)
        text += QStringLiteral("less than ");
    switch (Goal.Measurement) {
    case dmGrams: text += FormatUserNumber(q, 1) + QStringLiteral(" grams of "); break;
    case dmEnergy:
        // Stored kilocalories are multiplied by KJPerKcal when the user works in kilojoules.
        text += kj ? FormatUserNumber(q * KJPerKcal, 1) + QStringLiteral(" kj of ")
                   : FormatUserNumber(q, 1) + QStringLiteral(" calories of ");
        break;
    case dmPerKg:
        text += Configurator().MetricSystem() == msMetric
                    ? FormatUserNumber(q, 1) + QStringLiteral(" grams per kg of ")
                    : FormatUserNumber(q / LbsPerKg, 1) + QStringLiteral(" grams per lbs of ");
        break;
    case dmPercent:
        text += FormatUserNumber(q, 1) + (kj ? QStringLiteral("% kj as ") : QStringLiteral("% calories as "));
        break;
    default: break;
    }
    switch (Goal.Nutrient) {
    case dnProtein: text += QStringLiteral("protein"); break;
    case dnFat: text += QStringLiteral("fats"); break;
    case dnCarbs: text += QStringLiteral("carbs"); break;
    default: break;
    }
    return text;
}

// ---------------------------------------------------------------------------
// The goal-setting dialog

namespace {

// A number with exactly @p decimals decimals in the user's decimal character.
QString FixedUserNumber(double value, int decimals)
{
    // QString::number always writes '.', which is then swapped for the user's decimal character.
    QString text = QString::number(value, 'f', decimals);
    const QChar point = Configurator().FloatingChar();
    if (point != u'.')
        text.replace(u'.', point);
    return text;
}

// Indexed by TDietNutrient values 0 to 2 for the dialog's warnings.
const char *const NutrientWords[3] = {"protein", "fats", "carbs"};
const char *const NutrientTitles[3] = {"Protein", "Fats", "Carbs"};

} // namespace

QStringList DietGoalSwitchNames(int32_t Nutrient)
{
    static const char *const Titles[3] = {"Protein", "Fats", "Carb"};
    // The clamp keeps any nutrient value inside the table, so out-of-range values take the protein
    // or carb title.
    const QLatin1StringView title(Titles[std::clamp<int32_t>(Nutrient, dnProtein, dnCarbs)]);
    return {QStringLiteral("No %1 Goals Set").arg(title), QStringLiteral("Set %1 Goals to").arg(title)};
}

QStringList DietGoalQualifierNames()
{
    return {QStringLiteral("at least"), QStringLiteral("exactly"), QStringLiteral("at most")};
}

QStringList DietGoalMeasurementNames()
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    const bool imperial = Configurator().MetricSystem() != msMetric;
    return {QStringLiteral("grams"), kj ? QStringLiteral("kilojoules") : QStringLiteral("calories"),
            imperial ? QStringLiteral("grams per lbs") : QStringLiteral("grams per kg"),
            kj ? QStringLiteral("% of the kilojoules") : QStringLiteral("% of the calories")};
}

TDietGoalForm DietGoalFormFor(const TDietCompStat *Latest)
{
    TDietGoalForm form;
    // These defaults are set before Latest is looked at, so a first-time dialog opens with them.
    form.Rows[dnProtein].Measurement = dmPerKg;
    form.Rows[dnFat].Measurement = dmPercent;
    form.Rows[dnCarbs].Measurement = dmPercent;
    form.ToleranceText = QStringLiteral("5");
    if (!Latest)
        return form;
    const bool imperial = Configurator().MetricSystem() != msMetric;
    const bool kj = Configurator().EnergySystem() == eKJ;
    for (const TDietConstraint &goal : Latest->DietCompList) {
        // Goals for nutrients outside 0 to 2 are skipped so that indexing Rows stays in range.
        if (goal.Nutrient < dnProtein || goal.Nutrient > dnCarbs)
            continue;
        TDietGoalRow &row = form.Rows[size_t(goal.Nutrient)];
        row.On = true;
        row.Qualifier = goal.Qualifier;
        row.Measurement = goal.Measurement;
        double shown = goal.Quantity;
        // Undoes the conversions CheckDietGoals applies, so the fields show what the user typed in
        // their own units.
        if (goal.Measurement == dmPerKg && imperial)
            shown /= LbsPerKg;
        else if (goal.Measurement == dmEnergy && kj)
            shown *= KJPerKcal;
        row.QuantityText = FixedUserNumber(shown, 1);
        // All goals share one tolerance, so the last goal's allowance is what the field shows,
        // with two decimals.
        form.ToleranceText = FixedUserNumber(goal.ErrorAllowance, 2);
    }
    return form;
}

TDietGoalAdoption CheckDietGoals(const TDietGoalForm &Form)
{
    const bool imperial = Configurator().MetricSystem() != msMetric;
    const bool kj = Configurator().EnergySystem() == eKJ;
    const auto fail = [](const QString &warning) { return TDietGoalAdoption{warning, {}}; };
    // Text that fails to parse, or parses to infinity or NaN, counts as missing.
    const auto parse = [](const QString &text) -> std::optional<double> {
        try {
            const double value = ParseUserNumber(text);
            if (std::isfinite(value))
                return value;
        } catch (const EConvertError &) {
        }
        return std::nullopt;
    };

    std::vector<TDietConstraint> goals;
    double percentages = 0;
    for (int32_t nutrient = dnProtein; nutrient <= dnCarbs; ++nutrient) {
        const TDietGoalRow &row = Form.Rows[size_t(nutrient)];
        if (!row.On)
            continue;
        const std::optional<double> typed = parse(row.QuantityText);
        if (!typed || *typed < 0) {
            return fail(
                QStringLiteral("Please enter a valid %1 quantity").arg(QLatin1StringView(NutrientWords[nutrient])));
        }
        double quantity = *typed;
        // Conversion to stored units comes before the percentage checks, although percentages
        // themselves are never converted.
        if (row.Measurement == dmPerKg && imperial)
            quantity *= LbsPerKg;
        else if (row.Measurement == dmEnergy && kj)
            quantity /= KJPerKcal;
        // Percentages add up across rows in nutrient order, so the warning comes from the row that
        // pushes the total past 100. For example, fats 40 then carbs 65 fails at carbs with 105,
        // while a total of exactly 100 passes.
        if (row.Measurement == dmPercent) {
            if (quantity > 100) {
                return fail(QStringLiteral("%1 percentage must be less than 100")
                                .arg(QLatin1StringView(NutrientTitles[nutrient])));
            }
            percentages += quantity;
            if (percentages > 100)
                return fail(QStringLiteral("The total sum of the percentages must be less than 100"));
        }
        // The allowance stays 0 here and is filled in once the shared tolerance has passed its
        // check.
        goals.push_back({nutrient, row.Qualifier, quantity, row.Measurement, 0});
    }
    const std::optional<double> tolerance = parse(Form.ToleranceText);
    // The tolerance is checked only after all rows, so a row's warning wins. Both ends of 0 to 10
    // are accepted.
    if (!tolerance || *tolerance < 0 || *tolerance > 10)
        return fail(QStringLiteral("Please provide a goal deviation allowance between 0% and 10%"));
    for (TDietConstraint &goal : goals)
        goal.ErrorAllowance = *tolerance;
    // With no row switched on this gives an empty list, which adopted as a set ends the goals.
    return {QString(), std::move(goals)};
}

void AdoptDietGoals(const std::vector<TDietConstraint> &Goals)
{
    // The record for today is fetched and must cast to the registered kind; a failed cast is
    // treated as an internal error.
    TDBC *holder = GetDatedRecord(TDietCompStat::Kind, Today());
    TDietCompStat *record = TDatedRecords::As<TDietCompStat>(holder);
    if (!record)
        throw EInternalError(QStringLiteral("the diet-composition goals are not a registered record kind"));
    record->DietCompList = Goals;
    // Saved before it is committed.
    holder->Save();
    holder->Commit();
}

} // namespace korvane
