/*
 * Works out a day's panel figures from its energy record, the diet goals, the active weight goal
 * and the weigh-ins, then turns them into the window's strings in the configured energy and weight
 * units. ComputeDayPanel keeps the figures in kcal and kg, with -1 for unknown. DayPanelTexts
 * works from that struct and the unit settings, showing -1 as "N/A" and an unreported day's energy
 * terms as "N/R". The zone helpers are plain arithmetic used by both.
 */
#include "DayPanel.h"

#include "TrendWeight.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/UsersData.h"
#include "core/app/WeightEdit.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"

#include <cmath>

namespace korvane {

double ZoneRatio(double RMR, double TEF, double TDEE)
{
    // Example: RMR 1600, TEF 200 and TDEE 2700 give 2500 x 1.1 / 1600 = 1.71875, just short of
    // 1.75.
    return (TDEE - TEF) * 1.1 / RMR;
}

bool InActiveZone(double Ratio)
{
    return Ratio >= ActiveZoneRatio - 1e-9;
}

double BurnToActiveZone(double RMR, double TEF, double TDEE)
{
    // Same figures: 1600 x 1.75 - 2500 x 1.1 = 2800 - 2750 = 50 kcal; a day already in the zone
    // clamps to 0.
    return std::max(0.0, RMR * ActiveZoneRatio - (TDEE - TEF) * 1.1);
}

int ZoneMarkerPosition(double Ratio)
{
    // The negated test also sends a NaN ratio to the left end.
    if (!(Ratio >= ZoneScaleMin))
        return ZoneMarkerLeft;
    if (Ratio > ZoneScaleMax)
        return ZoneMarkerRight;
    // Linear between the ends: ratio 1.75 lands at 16 + 0.75 x 208 / 1.5 = 120.
    return int(ZoneMarkerLeft
               + (Ratio - ZoneScaleMin) * (ZoneMarkerRight - ZoneMarkerLeft) / (ZoneScaleMax - ZoneScaleMin));
}

TDayPanel ComputeDayPanel(double D)
{
    TDayPanel p;
    p.Day = DayOf(D);
    if (const TUser *user = CurrentUser())
        p.UserName = user->UName;

    // The drift flag is read only after CheckWeightDrift has run.
    CheckWeightDrift();
    p.WeightDrift = WeightDriftDetected;

    TWeightGoalStat *goal = ActiveWeightGoal();
    p.GoalHeading = GoalHeading(goal);

    TDBC *holder = FindDatedRecord(TCalStat::Kind, p.Day);
    // A record dated after today is not shown as reported, though its projected weight is still
    // used further down.
    if (holder && p.Day <= Today()) {
        TCalStat &r = CalStatOf(holder);
        p.Reported = true;
        p.Eaten = r.GetCalsIn();
        p.Protein = r.P;
        p.Fats = r.F;
        p.Carbs = r.C;
        p.Alcohol = r.A;
        p.Fiber = r.Fi;
        p.TEF = r.GetTEF();
        p.RMR = r.GetRMR();
        p.PAL = r.GetPAL();
        p.Exercise = r.GetSECE();
        p.TDEE = r.GetTDEE();
        // With no food logged the balance shows as an assumed 0 even when TDEE is known; with food
        // but no TDEE it stays unknown.
        if (r.E == 0) {
            p.BalanceKind = TDayPanel::blAssumedZero;
        } else if (p.TDEE != -1) {
            p.BalanceKind = TDayPanel::blValue;
            p.Balance = r.GetCalBalance();
        }
        // The zone needs both RMR and TDEE; otherwise ZoneRatio stays empty and the text keeps "No
        // Information Available".
        if (p.RMR != -1 && p.TDEE != -1) {
            p.ZoneRatio = ZoneRatio(p.RMR, p.TEF, p.TDEE);
            p.ActiveZone = InActiveZone(*p.ZoneRatio);
            if (!p.ActiveZone)
                p.BurnToActive = BurnToActiveZone(p.RMR, p.TEF, p.TDEE);
        }
    }

    if (const TDietCompStat *diet = GoalForDay(p.Day)) {
        const TCalStat *r = holder ? &CalStatOf(holder) : nullptr;
        for (const TDietConstraint &c : diet->DietCompList) {
            // The panel has three task lines; a record holding more (from an
            // imported file) shows its first three, here and in korvane-cli alike.
            if (p.DietTasks.size() == MaxDietTaskLines)
                break;
            TDietTask task{c, gjNotApplicable};
            // Goals are judged only on a day with food logged; the others stay not applicable.
            if (r && r->E != 0) {
                // Any nutrient other than protein or fat is measured against the carbohydrate
                // grams.
                const double grams = c.Nutrient == dnProtein ? r->P : c.Nutrient == dnFat ? r->F : r->C;
                task.Status = JudgeDietGoal(c, grams, r->E, r->PW);
            }
            p.DietTasks.append(task);
        }
    }

    p.Target = DailyTargetBalance(p.Day);
    if (p.Target)
        p.PlanText = NutritionPlanText(p.Day, *p.Target);

    p.LastWeighIn = LastReportedWeighIn();
    if (holder)
        p.ProjectedWeight = CalStatOf(holder).PW;
    p.TrendWeight = TrendWeightOn(p.Day);
    // The weight profile shows the goal only when it is active and its span covers this day.
    if (goal && goal->GoalActiveDate(p.Day)) {
        p.GoalOnDay = true;
        p.GoalType = TWeightGoalType(goal->WeightGoal);
        p.TargetWeight = goal->TargetWeight;
        p.TargetDate = goal->TargetDate;
    }
    return p;
}

TDayPanelTexts DayPanelTexts(const TDayPanel &p)
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    const double f = kj ? KJPerKcal : 1.0;
    const TMetricSystem system = Configurator().MetricSystem();
    const bool imperial = system == msUS_Imperial;
    const double g = imperial ? LbsPerKg : 1.0;
    const QString weightUnit = WeightUnitLabel(system);
    const auto energy = [f](double kcal) { return FormatUserNumber(kcal * f, 0); };
    const auto weight = [&](double kg) { return FormatUserNumber(kg * g, 2) + u' ' + weightUnit; };
    const QString nr = QStringLiteral("N/R");
    const QString na = QStringLiteral("N/A");

    TDayPanelTexts t;
    t.BalanceTitle = kj ? QStringLiteral("Energy Balance") : QStringLiteral("Calorie Balance");
    t.CompositionTitle = kj ? QStringLiteral("Energy Composition") : QStringLiteral("Calorie Composition");
    const QDate date = DayNumberToDate(p.Day);
    t.DayCaption = QStringLiteral("%1 %2, %3").arg(date.day()).arg(LongMonthName(date.month())).arg(date.year());
    t.ActivityCaption = FormatDateShort(p.Day);
    t.EnergyUnit = kj ? QStringLiteral("kj") : QStringLiteral("cal");
    t.EatenLabel = kj ? QStringLiteral("Kilojoules Eaten") : QStringLiteral("Calories Eaten");
    t.BalanceLabel = kj ? QStringLiteral("Net Balance") : QStringLiteral("Net Calorie Balance");

    t.Eaten = QStringLiteral("Not reported");
    // Every energy field starts as "N/R" and is overwritten only for a reported day.
    t.RMR = t.TEF = t.PAL = t.Exercise = t.TDEE = t.Balance = nr;
    t.Zone = QStringLiteral("No Information Available");
    if (p.Reported) {
        // -1 marks a term the record could not work out, shown as "N/A" instead of a number.
        const auto known = [&](double kcal) { return kcal == -1 ? na : energy(kcal); };
        if (p.Eaten != 0)
            t.Eaten = energy(p.Eaten);
        t.TEF = energy(p.TEF);
        t.RMR = known(p.RMR);
        t.PAL = known(p.PAL);
        t.Exercise = energy(p.Exercise);
        t.TDEE = known(p.TDEE);
        switch (p.BalanceKind) {
        case TDayPanel::blAssumedZero:
            t.Balance = QStringLiteral("(assumed) 0");
            t.BalanceUnitShown = true;
            break;
        case TDayPanel::blValue:
            // Zero gets the "+" too, so a balanced day reads "+0".
            t.Balance = (p.Balance >= 0 ? QStringLiteral("+") : QString()) + energy(p.Balance);
            t.BalanceUnitShown = true;
            break;
        case TDayPanel::blUnknown: t.Balance = na; break;
        }

        if (p.Eaten != 0) {
            const double grams[4] = {p.Protein, p.Fats, p.Carbs, p.Fiber};
            // Alcohol's energy is in the divisor but has no share of its own, so the three shares
            // add to less than 100% on a day with alcohol. Example: 100 g protein, 50 g fat, 200 g
            // carbs and no alcohol give 1650 kcal, so 24%, 27% and 48% after rounding.
            const double divisor = (p.Protein + p.Carbs) * 4 + p.Fats * 9 + p.Alcohol * 7;
            const double energyOf[3] = {p.Protein * 4, p.Fats * 9, p.Carbs * 4};
            const QString perUnit = imperial ? QStringLiteral(" gr per lb") : QStringLiteral(" gr per kg");
            // Fiber, the fourth column, gets grams and a per-bodyweight figure, but its share is
            // always "N/A".
            for (int i = 0; i < 4; ++i) {
                t.Grams[i] = FormatUserNumber(grams[i], 0) + QStringLiteral(" gr");
                // Food without any of the four energy sources has no shares to show.
                t.Percent[i] = i < 3 && divisor > 0 ? FormatUserNumber(energyOf[i] / divisor * 100, 0) + u'%' : na;
                // Dividing by g turns per kilogram into per pound for imperial; 120 g at 80 kg
                // shows 1.5 gr per kg.
                t.PerBodyweight[i] =
                    p.ProjectedWeight > 0 ? FormatUserNumber(grams[i] / p.ProjectedWeight / g, 1) + perUnit : nr;
            }
        }

        if (p.ZoneRatio) {
            t.ZoneMarkerShown = true;
            t.ZoneMarker = ZoneMarkerPosition(*p.ZoneRatio);
            if (p.ActiveZone) {
                t.Zone = QStringLiteral("You are in the Active Zone!");
            } else {
                t.Zone = QStringLiteral("You are in the Inactive Zone!");
                t.ZoneHintsShown = true;
                t.ZoneHint = QStringLiteral("To enter the Active Zone...");
                t.ZoneBurn = QStringLiteral("burn ") + energy(p.BurnToActive)
                             + (kj ? QStringLiteral(" additional kj") : QStringLiteral(" additional calories"));
            }
        }
    }

    t.GoalHeading = p.GoalHeading;
    for (int i = 0; i < p.DietTasks.size(); ++i)
        t.DietTaskLines << QString::number(i + 1) + QStringLiteral(". ") + DietGoalText(p.DietTasks[i].Goal);
    t.PlanShown = bool(p.Target);

    t.LastWeighIn = p.LastWeighIn == -1 ? na : weight(p.LastWeighIn);
    t.ProjectedWeight = p.ProjectedWeight == -1 ? na : weight(p.ProjectedWeight);
    t.TrendWeight = p.TrendWeight == -1 ? na : weight(p.TrendWeight);
    t.TargetWeight = t.TargetDate = t.Remaining = QStringLiteral("Not Set");
    if (p.GoalOnDay) {
        t.TargetWeight = weight(p.TargetWeight);
        // A maintain goal has no end, so its date and remaining-days fields are blank instead of
        // "Not Set".
        if (p.GoalType == wgMaintain) {
            t.TargetDate.clear();
            t.Remaining.clear();
        } else {
            t.TargetDate = FormatDateShort(p.TargetDate);
            // Remaining counts whole days from the shown day to the target day; a target on the
            // shown day gives 0.
            t.Remaining = QString::number(qint64(DayOf(p.TargetDate) - p.Day)) + QStringLiteral(" days");
        }
    }
    return t;
}

} // namespace korvane
