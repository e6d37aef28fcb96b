#include "DayPanel.h"

#include "CliDates.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"

#include <QJsonValue>

namespace korvane::cli {

namespace {

constexpr double ActiveZoneRatio = 1.75;

QJsonValue Known(double value, bool known)
{
    return known ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QString GoalName(TWeightGoalType goal)
{
    switch (goal) {
    case wgLose: return QStringLiteral("lose");
    case wgMaintain: return QStringLiteral("maintain");
    case wgGain: return QStringLiteral("gain");
    default: return QStringLiteral("none");
    }
}

/** "15 June, 2025", the caption of the balance panel. */
QString PanelCaption(double D)
{
    const QDate date = DayNumberToDate(D);
    return QStringLiteral("%1 %2, %3").arg(date.day()).arg(LongMonthName(date.month())).arg(date.year());
}

} // namespace

TDayPanel ComputeDayPanel(double D)
{
    TDayPanel p;
    p.Day = DayOf(D);
    if (const TUser *user = CurrentUser())
        p.UserName = user->UName;

    CheckWeightDrift();
    p.WeightDrift = WeightDriftDetected;

    TWeightGoalStat *goal = ActiveWeightGoal();
    p.GoalHeading = GoalHeading(goal);

    TDBC *holder = FindDatedRecord(TCalStat::Kind, p.Day);
    if (holder && p.Day <= Today()) {
        TCalStat &r = CalStatOf(holder);
        p.Reported = true;
        p.Eaten = r.GetCalsIn();
        p.TEF = r.GetTEF();
        p.RMR = r.GetRMR();
        p.PAL = r.GetPAL();
        p.Exercise = r.GetSECE();
        p.TDEE = r.GetTDEE();
        if (r.E == 0) {
            p.BalanceKind = TDayPanel::blAssumedZero;
        } else if (p.TDEE != -1) {
            p.BalanceKind = TDayPanel::blValue;
            p.Balance = r.GetCalBalance();
        }
        if (p.RMR != -1 && p.TDEE != -1) {
            const double active = (p.TDEE - p.TEF) * 1.1;
            p.ZoneRatio = active / p.RMR;
            p.ActiveZone = *p.ZoneRatio >= ActiveZoneRatio;
            if (!p.ActiveZone)
                p.BurnToActive = p.RMR * ActiveZoneRatio - active;
        }
    }

    p.Target = DailyTargetBalance(p.Day);
    if (p.Target)
        p.PlanText = NutritionPlanText(p.Day, *p.Target);

    p.LastWeighIn = LastReportedWeighIn();
    if (holder)
        p.ProjectedWeight = CalStatOf(holder).PW;
    if (goal && goal->GoalActiveDate(p.Day)) {
        p.GoalOnDay = true;
        p.GoalType = TWeightGoalType(goal->WeightGoal);
        p.TargetWeight = goal->TargetWeight;
        p.TargetDate = goal->TargetDate;
    }
    return p;
}

QString DayPanelText(const TDayPanel &p)
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    const double f = kj ? KJPerKcal : 1.0;
    const bool imperial = Configurator().MetricSystem() == msUS_Imperial;
    const double g = imperial ? LbsPerKg : 1.0;
    const QString energyUnit = kj ? QStringLiteral("kj") : QStringLiteral("cal");
    const QString weightUnit = imperial ? QStringLiteral("lbs") : QStringLiteral("kg");

    const auto energy = [&](double kcal) { return FormatUserNumber(kcal * f, 0) + u' ' + energyUnit; };
    const auto known = [&](double kcal) {
        if (!p.Reported)
            return QStringLiteral("N/R");
        return kcal == -1 ? QStringLiteral("N/A") : energy(kcal);
    };
    const auto weight = [&](double kg) { return FormatUserNumber(kg * g, 2) + u' ' + weightUnit; };

    QString eaten = QStringLiteral("Not reported");
    if (p.Reported && p.Eaten != 0)
        eaten = energy(p.Eaten);

    QString balance = QStringLiteral("N/R");
    if (p.Reported) {
        switch (p.BalanceKind) {
        case TDayPanel::blAssumedZero: balance = QStringLiteral("(assumed) 0 ") + energyUnit; break;
        case TDayPanel::blValue: {
            const QString number = FormatUserNumber(p.Balance * f, 0);
            balance = (p.Balance >= 0 ? QStringLiteral("+") : QString()) + number + u' ' + energyUnit;
            break;
        }
        case TDayPanel::blUnknown: balance = QStringLiteral("N/A"); break;
        }
    }

    QString zone = QStringLiteral("No Information Available");
    if (p.ZoneRatio) {
        zone = p.ActiveZone ? QStringLiteral("You are in the Active Zone!")
                            : QStringLiteral("You are in the Inactive Zone! To enter the Active Zone... burn ")
                                  + FormatUserNumber(p.BurnToActive * f, 0)
                                  + (kj ? QStringLiteral(" additional kj") : QStringLiteral(" additional calories"));
    }

    QString targetWeight = QStringLiteral("Not Set");
    QString targetDate = QStringLiteral("Not Set");
    QString remaining = QStringLiteral("Not Set");
    if (p.GoalOnDay) {
        targetWeight = weight(p.TargetWeight);
        if (p.GoalType == wgMaintain) {
            targetDate.clear();
            remaining.clear();
        } else {
            targetDate = FormatDateShort(p.TargetDate);
            remaining = QString::number(qint64(DayOf(p.TargetDate) - p.Day)) + QStringLiteral(" days");
        }
    }

    QStringList rows;
    const auto row = [&rows](const QString &label, const QString &value) {
        rows << (label + u':').leftJustified(26) + value;
    };
    QString out = (kj ? QStringLiteral("Energy Balance, ") : QStringLiteral("Calorie Balance, ")) + PanelCaption(p.Day)
                  + QStringLiteral(" (") + p.UserName + QStringLiteral(")\n");
    row(kj ? QStringLiteral("Kilojoules Eaten") : QStringLiteral("Calories Eaten"), eaten);
    row(QStringLiteral("Resting Metabolic Rate"), known(p.RMR));
    row(QStringLiteral("Thermic Effect of Food"), known(p.TEF));
    row(QStringLiteral("Daily Physical Activity"), known(p.PAL));
    row(QStringLiteral("Exercise"), known(p.Exercise));
    row(QStringLiteral("Total Daily Expenditure"), known(p.TDEE));
    row(kj ? QStringLiteral("Net Balance") : QStringLiteral("Net Calorie Balance"), balance);
    row(QStringLiteral("Last Weigh In"), p.LastWeighIn == -1 ? QStringLiteral("N/A") : weight(p.LastWeighIn));
    row(QStringLiteral("Projected Weight"),
        p.ProjectedWeight == -1 ? QStringLiteral("N/A") : weight(p.ProjectedWeight));
    row(QStringLiteral("Target Weight"), targetWeight);
    row(QStringLiteral("Target Date"), targetDate);
    row(QStringLiteral("Remaining"), remaining);
    row(QStringLiteral("Activity Profile"), zone);
    row(QStringLiteral("Nutrition Plan"), p.GoalHeading);
    out += rows.join(u'\n') + u'\n';
    if (p.Target) {
        out += QStringLiteral("  ") + p.PlanText.Line1 + u' ' + p.PlanText.Line2 + u' ' + p.PlanText.Line3 + u'\n';
    }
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
    o.insert(QStringLiteral("eaten_kcal"), Known(p.Eaten, p.Reported && p.Eaten != 0));
    o.insert(QStringLiteral("rmr_kcal"), Known(p.RMR, p.Reported && p.RMR != -1));
    o.insert(QStringLiteral("tef_kcal"), Known(p.TEF, p.Reported));
    o.insert(QStringLiteral("daily_activity_kcal"), Known(p.PAL, p.Reported && p.PAL != -1));
    o.insert(QStringLiteral("exercise_kcal"), Known(p.Exercise, p.Reported));
    o.insert(QStringLiteral("tdee_kcal"), Known(p.TDEE, p.Reported && p.TDEE != -1));
    const bool balanceKnown = p.Reported && p.BalanceKind != TDayPanel::blUnknown;
    o.insert(QStringLiteral("balance_kcal"), Known(p.BalanceKind == TDayPanel::blValue ? p.Balance : 0, balanceKnown));
    o.insert(QStringLiteral("balance_assumed"), p.Reported && p.BalanceKind == TDayPanel::blAssumedZero);
    o.insert(QStringLiteral("last_weigh_in_kg"), Known(p.LastWeighIn, p.LastWeighIn != -1));
    o.insert(QStringLiteral("projected_weight_kg"), Known(p.ProjectedWeight, p.ProjectedWeight != -1));

    QJsonValue zone(QJsonValue::Null);
    if (p.ZoneRatio)
        zone = p.ActiveZone ? QStringLiteral("active") : QStringLiteral("inactive");
    o.insert(QStringLiteral("zone"), zone);
    o.insert(QStringLiteral("zone_ratio"), Known(p.ZoneRatio.value_or(0), bool(p.ZoneRatio)));
    o.insert(QStringLiteral("burn_to_active_kcal"), Known(p.BurnToActive, p.ZoneRatio && !p.ActiveZone));

    QJsonObject goal;
    goal.insert(QStringLiteral("heading"), p.GoalHeading);
    goal.insert(QStringLiteral("type"), GoalName(p.GoalOnDay ? p.GoalType : wgNone));
    goal.insert(QStringLiteral("target_weight_kg"), Known(p.TargetWeight, p.GoalOnDay));
    const bool dated = p.GoalOnDay && p.GoalType != wgMaintain;
    goal.insert(QStringLiteral("target_date"), dated ? QJsonValue(IsoDate(p.TargetDate)) : QJsonValue());
    goal.insert(QStringLiteral("days_remaining"), Known(DayOf(p.TargetDate) - p.Day, dated));
    o.insert(QStringLiteral("goal"), goal);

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
