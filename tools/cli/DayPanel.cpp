/*
 * Prints a computed day panel either as aligned text rows built from the core's formatted panel
 * texts, or as a JSON object of raw kcal and kg figures. Both read the same TDayPanel. The text
 * follows the panel texts' own rules for units and hints. The JSON writes null for each figure the
 * panel marks unknown, usually -1 or a day without reported food.
 */
#include "DayPanel.h"

#include "CliDates.h"

#include "core/storage/DayNumber.h"

#include <QJsonValue>

namespace korvane::cli {

namespace {

QJsonValue Known(double value, bool known)
{
    return known ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// Any goal type other than lose, maintain and gain is written as "none".
QString GoalName(TWeightGoalType goal)
{
    switch (goal) {
    case wgLose: return QStringLiteral("lose");
    case wgMaintain: return QStringLiteral("maintain");
    case wgGain: return QStringLiteral("gain");
    default: return QStringLiteral("none");
    }
}

} // namespace

QString DayPanelText(const TDayPanel &p)
{
    const TDayPanelTexts t = DayPanelTexts(p);
    const auto withUnit = [&t](const QString &value) {
        // N/A and N/R are printed bare; any other value gets a space and the energy unit.
        return value == u"N/A" || value == u"N/R" ? value : value + u' ' + t.EnergyUnit;
    };
    // Eaten gets a unit only on a reported day with a non-zero amount; otherwise the text is shown
    // as the panel texts give it.
    const QString eaten = p.Reported && p.Eaten != 0 ? withUnit(t.Eaten) : t.Eaten;
    const QString balance = t.BalanceUnitShown ? t.Balance + u' ' + t.EnergyUnit : t.Balance;
    QString zone = t.Zone;
    if (t.ZoneHintsShown)
        zone += u' ' + t.ZoneHint + u' ' + t.ZoneBurn;

    QStringList rows;
    const auto row = [&rows](const QString &label, const QString &value) {
        // The label and colon are padded to 26 characters so the values line up; a longer label is
        // kept whole, with no space before its value.
        rows << (label + u':').leftJustified(26) + value;
    };
    QString out = t.BalanceTitle + QStringLiteral(", ") + t.DayCaption + QStringLiteral(" (") + p.UserName
                  + QStringLiteral(")\n");
    row(t.EatenLabel, eaten);
    row(QStringLiteral("Resting Metabolic Rate"), withUnit(t.RMR));
    row(QStringLiteral("Thermic Effect of Food"), withUnit(t.TEF));
    row(QStringLiteral("Daily Physical Activity"), withUnit(t.PAL));
    row(QStringLiteral("Exercise"), withUnit(t.Exercise));
    row(QStringLiteral("Total Daily Expenditure"), withUnit(t.TDEE));
    row(t.BalanceLabel, balance);
    row(QStringLiteral("Last Weigh In"), t.LastWeighIn);
    row(QStringLiteral("Projected Weight"), t.ProjectedWeight);
    row(QStringLiteral("Trend Weight"), t.TrendWeight);
    row(QStringLiteral("Target Weight"), t.TargetWeight);
    row(QStringLiteral("Target Date"), t.TargetDate);
    row(QStringLiteral("Remaining"), t.Remaining);
    row(QStringLiteral("Activity Profile"), zone);
    row(QStringLiteral("Nutrition Plan"), t.GoalHeading);
    out += rows.join(u'\n') + u'\n';
    // Diet task lines and the plan sentence are indented two spaces under the Nutrition Plan row.
    for (const QString &line : t.DietTaskLines)
        out += QStringLiteral("  ") + line + u'\n';
    if (t.PlanShown)
        out += QStringLiteral("  ") + p.PlanText.Line1 + u' ' + p.PlanText.Line2 + u' ' + p.PlanText.Line3 + u'\n';
    if (p.WeightDrift) {
        out += QStringLiteral("Based on your food reports, Korvane has detected that your weight has changed "
                              "significantly since your last \"Weigh In\". Please, weigh in your bodyweight today.\n");
    }
    return out;
}

QJsonObject DayPanelJson(const TDayPanel &p)
{
    QJsonObject o;
    o.insert(QStringLiteral("date"), IsoDate(p.Day));
    o.insert(QStringLiteral("user"), p.UserName);
    o.insert(QStringLiteral("reported"), p.Reported);
    // Zero eaten counts as unknown, so a reported day with nothing eaten gives null.
    o.insert(QStringLiteral("eaten_kcal"), Known(p.Eaten, p.Reported && p.Eaten != 0));
    o.insert(QStringLiteral("rmr_kcal"), Known(p.RMR, p.Reported && p.RMR != -1));
    // TEF and exercise have no -1 case: they are known on every reported day.
    o.insert(QStringLiteral("tef_kcal"), Known(p.TEF, p.Reported));
    o.insert(QStringLiteral("daily_activity_kcal"), Known(p.PAL, p.Reported && p.PAL != -1));
    o.insert(QStringLiteral("exercise_kcal"), Known(p.Exercise, p.Reported));
    o.insert(QStringLiteral("tdee_kcal"), Known(p.TDEE, p.Reported && p.TDEE != -1));
    const bool balanceKnown = p.Reported && p.BalanceKind != TDayPanel::blUnknown;
    // An assumed-zero balance is written as 0 with balance_assumed true; an unknown kind or an
    // unreported day gives null.
    o.insert(QStringLiteral("balance_kcal"), Known(p.BalanceKind == TDayPanel::blValue ? p.Balance : 0, balanceKnown));
    o.insert(QStringLiteral("balance_assumed"), p.Reported && p.BalanceKind == TDayPanel::blAssumedZero);
    o.insert(QStringLiteral("last_weigh_in_kg"), Known(p.LastWeighIn, p.LastWeighIn != -1));
    o.insert(QStringLiteral("projected_weight_kg"), Known(p.ProjectedWeight, p.ProjectedWeight != -1));
    o.insert(QStringLiteral("trend_weight_kg"), Known(p.TrendWeight, p.TrendWeight != -1));

    QJsonValue zone(QJsonValue::Null);
    // Without a ratio, the zone, its ratio and the burn figure are all null.
    if (p.ZoneRatio)
        zone = p.ActiveZone ? QStringLiteral("active") : QStringLiteral("inactive");
    o.insert(QStringLiteral("zone"), zone);
    o.insert(QStringLiteral("zone_ratio"), Known(p.ZoneRatio.value_or(0), bool(p.ZoneRatio)));
    // The kcal still to burn is given only when the day is in the inactive zone.
    o.insert(QStringLiteral("burn_to_active_kcal"), Known(p.BurnToActive, p.ZoneRatio && !p.ActiveZone));

    QJsonObject goal;
    goal.insert(QStringLiteral("heading"), p.GoalHeading);
    // A goal not in force on the day is written as type none with a null target weight.
    goal.insert(QStringLiteral("type"), GoalName(p.GoalOnDay ? p.GoalType : wgNone));
    goal.insert(QStringLiteral("target_weight_kg"), Known(p.TargetWeight, p.GoalOnDay));
    // A maintain goal has no target date, so the date and days remaining are null for it.
    const bool dated = p.GoalOnDay && p.GoalType != wgMaintain;
    goal.insert(QStringLiteral("target_date"), dated ? QJsonValue(IsoDate(p.TargetDate)) : QJsonValue());
    // This is the target's day minus the panel's day: a target on day 45830 seen from day 45800
    // gives 30.
    goal.insert(QStringLiteral("days_remaining"), Known(DayOf(p.TargetDate) - p.Day, dated));
    o.insert(QStringLiteral("goal"), goal);

    // The plan object exists only when the panel has a target; otherwise plan is null, since
    // QJsonValue() is a JSON null.
    if (p.Target) {
        QJsonObject plan;
        plan.insert(QStringLiteral("target_balance_kcal"), p.Target->Target);
        plan.insert(QStringLiteral("deviation_kcal"), p.Target->Deviation);
        plan.insert(QStringLiteral("food_reported"), p.Target->FoodReported);
        plan.insert(QStringLiteral("on_track"), p.PlanText.OnTrack);
        plan.insert(QStringLiteral("text"), p.PlanText.Line1 + u' ' + p.PlanText.Line2 + u' ' + p.PlanText.Line3);
        o.insert(QStringLiteral("plan"), plan);
    } else {
        o.insert(QStringLiteral("plan"), QJsonValue());
    }
    o.insert(QStringLiteral("weight_drift"), p.WeightDrift);
    return o;
}

} // namespace korvane::cli
