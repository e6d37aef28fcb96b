/*
 * Builds the three side panels for a log or menu from its diet composition and the energy record
 * of its day, or today's record for a menu. ComputeFoodLogPanels sums the target once and finds
 * the record, then fills the balance panel, whose net balance is handed to the plan panel. The
 * composition panel reads only the record's bodyweight. Energy follows the configured unit, and
 * the record's intake fields are replaced only briefly while burned energy and balance are
 * evaluated.
 */
#include "FoodLogPanels.h"

#include "DietCompStat.h"
#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/DietGoalStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <cmath>

namespace korvane {

namespace {

bool InKJ()
{
    return Configurator().EnergySystem() == eKJ;
}

/** Kilocalories in the user's energy unit, without decimals. */
QString EnergyText(double Kcal)
{
    return FormatUserNumber(InKJ() ? KcalToKJ(Kcal) : Kcal, 0);
}

/** The energy record the panels judge @p Target by: its day's, or today's for a menu. */
TCalStat *RecordFor(const TDaysMeals &Target)
{
    // With no dated records open there is no record, so balance figures stay N/A and no
    // bodyweight-based lines appear.
    if (!DatedRecordsOpen())
        return nullptr;
    TDBC *holder = FindDatedRecord(TCalStat::Kind, Target.ForDate != 0 ? Target.ForDate : Today());
    return holder ? &CalStatOf(holder) : nullptr;
}

/** Burned and balance as if @p Comp were the record's intake; the record is left as it was. */
std::pair<double, double> EvaluateWith(TCalStat &Record, const TDietComp &Comp)
{
    // The record's intake is saved first and restored afterwards, so the stored record keeps its
    // own values while TDEE and balance are worked out from this log's composition.
    const double E = Record.E, P = Record.P, F = Record.F, C = Record.C, A = Record.A;
    Record.E = Comp.Calories;
    Record.P = Comp.P;
    Record.F = Comp.F;
    Record.C = Comp.C;
    Record.A = Comp.A;
    const double burned = Record.GetTDEE();
    const double balance = Record.GetCalBalance();
    Record.E = E;
    Record.P = P;
    Record.F = F;
    Record.C = C;
    Record.A = A;
    return {burned, balance};
}

TEnergyBalancePanel BalancePanel(const TDaysMeals &Target, const TDietComp &Comp, TCalStat *Record, double &Balance)
{
    TEnergyBalancePanel panel;
    const bool kj = InKJ();
    panel.Title = kj ? QStringLiteral("Energy Balance") : QStringLiteral("Calorie Balance");
    panel.EatenLabel = kj ? QStringLiteral("Kilojoules Eaten") : QStringLiteral("Calories Eaten");
    panel.BurnedLabel = kj ? QStringLiteral("Kilojoules Burned") : QStringLiteral("Calories Burned");
    panel.BalanceLabel = QStringLiteral("Net Balance");
    const QString na = QStringLiteral("N/A");
    const bool isLog = Target.ForDate != 0;
    // Only a record with positive PW and AC is evaluated.
    const bool modelled = Record && Record->PW > 0 && Record->AC > 0;
    panel.DateText = isLog ? FormatDateShort(Target.ForDate) : Ellipsize(Target.MenuName, 16);
    panel.Eaten = Comp.Calories != 0 ? EnergyText(Comp.Calories) : QStringLiteral("N/R");
    panel.Burned = panel.Balance = na;
    // A menu without such a record shows N/A even for the energy eaten; a log keeps its eaten
    // text.
    if (!isLog && !modelled) {
        panel.Eaten = na;
        return panel;
    }
    // A log of a future day, or one without a usable record, keeps burned and balance at N/A and
    // leaves Balance at 0 for the plan panel.
    if (!modelled || DayOf(Target.ForDate) > Today())
        return panel;
    const auto [burned, balance] = EvaluateWith(*Record, Comp);
    Balance = balance;
    panel.Burned = EnergyText(burned);
    // With nothing reported the computed balance is not shown. Otherwise a balance of -350 reads
    // "(350)" in red, and 120 reads "+120" in blue.
    if (Comp.Calories == 0) {
        panel.Balance = QStringLiteral("(assumed) 0");
        panel.BalanceTone = ptRed;
    } else if (balance < 0) {
        panel.Balance = u'(' + EnergyText(std::fabs(balance)) + u')';
        panel.BalanceTone = ptRed;
    } else {
        panel.Balance = u'+' + EnergyText(balance);
        panel.BalanceTone = ptBlue;
    }
    return panel;
}

TCompositionPanel CompositionPanel(const TDaysMeals &Target, const TDietComp &Comp, const TCalStat *Record)
{
    TCompositionPanel panel;
    panel.Title = InKJ() ? QStringLiteral("Energy Composition") : QStringLiteral("Calorie Composition");
    panel.Heading = Target.ForDate != 0 ? QStringLiteral("Food ") + FormatDateShort(Target.ForDate)
                                        : Ellipsize(Target.MenuName, 22);
    if (Comp.Calories == 0)
        return panel;
    const double grams[4] = {Comp.P, Comp.F, Comp.C, Comp.Fi};
    for (int i = 0; i < 4; ++i)
        panel.Grams[i] = FormatUserNumber(grams[i], 0) + QStringLiteral(" gr");
    const double energy[3] = {Comp.P * ProteinKcalPerGram, Comp.F * FatKcalPerGram, Comp.C * CarbsKcalPerGram};
    const double macroEnergy = EnergyFromMacros(Comp.P, Comp.F, Comp.C, Comp.A);
    // Each share is that macro's energy times 100 over the energy from EnergyFromMacros, or 0 when
    // that energy is not positive.
    for (int i = 0; i < 3; ++i)
        panel.Shares[i] = FormatUserNumber(macroEnergy > 0 ? energy[i] * 100 / macroEnergy : 0, 0) + u'%';
    if (Record && Record->PW > 0) {
        const bool metric = Configurator().MetricSystem() == msMetric;
        // PW is multiplied by LbsPerKg for non-metric users. For example, PW 80 with 96 g of
        // protein, metric, gives "1.2 gr per kg".
        const double bodyweight = metric ? Record->PW : Record->PW * LbsPerKg;
        for (int i = 0; i < 3; ++i)
            panel.PerBodyweight[i] = FormatUserNumber(grams[i] / bodyweight, 1) + QStringLiteral(" gr per ")
                                     + (metric ? QStringLiteral("kg") : QStringLiteral("lbs"));
    }
    return panel;
}

TPanelMark MarkOf(TGoalJudgement Judgement)
{
    switch (Judgement) {
    case gjNotApplicable: return pmNotApplicable;
    case gjMet: return pmSuccess;
    case gjNotMet: return pmFailure;
    }
    // A judgement outside the three listed cases gets no mark.
    return pmNone;
}

TNutritionPlanPanel PlanPanel(const TDaysMeals &Target, const TDietComp &Comp, TCalStat *Record, double Balance)
{
    TNutritionPlanPanel panel;
    const bool isLog = Target.ForDate != 0;
    const double day = isLog ? DayOf(Target.ForDate) : Today();
    const double bodyweight = Record && Record->PW > 0 ? Record->PW : 0;
    // A log uses the goal of its day, a menu the latest goal. Protein and fat goals read their own
    // grams; any other nutrient reads carbohydrate.
    if (const TDietCompStat *goals = DatedRecordsOpen() ? (isLog ? GoalForDay(day) : LatestGoal()) : nullptr) {
        for (const TDietConstraint &goal : goals->DietCompList) {
            const double grams = goal.Nutrient == dnProtein ? Comp.P : goal.Nutrient == dnFat ? Comp.F : Comp.C;
            panel.GoalLines.push_back(
                {DietGoalText(goal), MarkOf(JudgeDietGoal(goal, grams, Comp.Calories, bodyweight)), ptNormal});
        }
    }
    TWeightGoalStat *weightGoal = DatedRecordsOpen() ? ActiveWeightGoal() : nullptr;
    panel.WeightGoalHeading = GoalHeading(weightGoal);
    // The target line needs an active weight goal on that day, a positive bodyweight and a day
    // inside the projection range.
    if (!weightGoal || !Record || !(Record->PW > 0) || !weightGoal->GoalActiveDate(day) || !InProjectionRange(day))
        return panel;

    // The day's target as the main window's plan gives it, judged by this log's balance.
    const double days = weightGoal->WeightGoal == wgMaintain ? 7 : DayOf(weightGoal->TargetDate) - day + 1;
    TDailyTarget target;
    target.Target = (weightGoal->TargetWeight - Record->PW) / days * Record->CalsPerKg;
    target.Deviation = Balance - target.Target;
    target.FoodReported = Comp.Calories != 0;
    const TNutritionPlanText text = NutritionPlanText(day, target);
    panel.HasTarget = true;
    panel.TargetLead = text.Line1;
    panel.TargetValue = text.Line2;
    panel.TargetTail = text.Line3;
    panel.TargetTone = text.TargetNegative ? ptRed : ptBlue;
    panel.TargetMark = text.OnTrack ? pmSuccess : pmFailure;
    return panel;
}

} // namespace

TFoodLogPanels ComputeFoodLogPanels(const TDaysMeals &Target)
{
    TFoodLogPanels panels;
    const TDietComp comp = Target.GetDietComp();
    TCalStat *record = RecordFor(Target);
    double balance = 0;
    panels.Balance = BalancePanel(Target, comp, record, balance);
    panels.Composition = CompositionPanel(Target, comp, record);
    panels.Plan = PlanPanel(Target, comp, record, balance);
    return panels;
}

} // namespace korvane
