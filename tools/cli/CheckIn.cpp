/*
 * Turns a computed check-in into a flat JSON object of kcal and kg figures, with null for each
 * figure the check-in marks as missing: -1 for most fields, an empty optional for observed
 * expenditure and the target, and any value not above zero for calories per kg.
 */
#include "CheckIn.h"

#include "CliDates.h"

#include <QJsonValue>

namespace korvane::cli {

namespace {

QJsonValue Known(double value, bool known)
{
    return known ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonValue Maybe(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject CheckInJson(const TCheckIn &c)
{
    QJsonObject o;
    o.insert(QStringLiteral("from"), IsoDate(c.From));
    o.insert(QStringLiteral("to"), IsoDate(c.To));
    o.insert(QStringLiteral("days_with_food"), c.DaysWithFood);
    o.insert(QStringLiteral("days_with_weigh_in"), c.DaysWithWeighIn);
    o.insert(QStringLiteral("avg_intake_kcal"), Known(c.AvgIntake, c.AvgIntake != -1));
    o.insert(QStringLiteral("avg_expenditure_kcal"), Known(c.AvgExpenditure, c.AvgExpenditure != -1));
    o.insert(QStringLiteral("observed_expenditure_kcal"), Maybe(c.Observed.Expenditure));
    o.insert(QStringLiteral("trend_start_kg"), Known(c.Observed.TrendStart, c.Observed.TrendStart != -1));
    o.insert(QStringLiteral("trend_end_kg"), Known(c.Observed.TrendEnd, c.Observed.TrendEnd != -1));
    // Unlike the other fields, zero or a negative value also counts as unknown here, so 0 prints
    // as null.
    o.insert(QStringLiteral("cals_per_kg"), Known(c.CalsPerKgAfter, c.CalsPerKgAfter > 0));
    o.insert(QStringLiteral("activity_coefficient"), Known(c.ACAfter, c.ACAfter != -1));
    o.insert(QStringLiteral("target_kcal"), Maybe(c.TargetIntake));
    return o;
}

} // namespace korvane::cli
