/*
 * Holds the bodyweight goal form. It opens on the stored active goal or on a maintain default,
 * re-derives lose or gain from the target weight against today's projected weight, and builds a
 * description and a chart arrow for the plan. The projected weight is read first because goal
 * derivation, maintenance intake and the arrow's start all measure against it. The two checks are
 * meant to run before Calculate or Adopt, and CheckTargetDate may move the date itself.
 */
#include "WeightGoalsModel.h"

#include "EnergyModel.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/Units.h"
#include "core/app/WeightEdit.h"
#include "core/storage/DayNumber.h"

namespace korvane {

namespace {

/** Where a maintain goal's arrow ends: one calendar month from today. */
double OneMonthFromToday()
{
    // QDate::addMonths keeps the calendar month, clamping to its last day: 31 January gives the
    // last day of February.
    return DateToDayNumber(DayNumberToDate(Today()).addMonths(1));
}

} // namespace

TWeightGoalsModel::TWeightGoalsModel(const QString &UserName) : m_userName(UserName)
{
    m_wc = CurrentProjectedWeight();
    const double today = Today();
    const TWeightGoalStat *goal = ActiveWeightGoal();
    // A missing goal or one of any other type opens on maintain with a date 100 days ahead and no
    // Calculate call, so the description stays empty.
    if (!goal || (goal->WeightGoal != wgLose && goal->WeightGoal != wgMaintain && goal->WeightGoal != wgGain)) {
        Goal = wgMaintain;
        TargetDate = today + 100;
        m_chart.Title = GoalChartTitle(wgMaintain, {});
        SetArrow(OneMonthFromToday(), m_wc);
        return;
    }
    Goal = TWeightGoalType(goal->WeightGoal);
    TargetWeight = goal->TargetWeight;
    // A stored target dated today becomes tomorrow, so the date check passes at once.
    if (goal->TargetDate != 0)
        TargetDate = DayOf(goal->TargetDate) == today ? today + 1 : DayOf(goal->TargetDate);
    else
        TargetDate = today + 100;
    SetArrow(goal->TargetDate, goal->TargetWeight);
    Calculate();
}

const QStringList &TWeightGoalsModel::GoalItems()
{
    static const QStringList items{QStringLiteral("Lose weight"), QStringLiteral("Maintain weight"),
                                   QStringLiteral("Gain weight")};
    return items;
}

void TWeightGoalsModel::ReDeriveGoal()
{
    // An empty or refused weight (-1) keeps the goal as chosen.
    if (TargetWeight > 0)
        Goal = GoalTypeFor(TargetWeight, m_wc);
}

void TWeightGoalsModel::TargetWeightLeft()
{
    ReDeriveGoal();
}

TGoalCheck TWeightGoalsModel::CheckTargetDate()
{
    if (!TargetEnabled() || DayOf(TargetDate) > Today())
        return {};
    // Moving the date to tomorrow here means the form shows a valid date alongside the warning.
    TargetDate = Today() + 1;
    return {QStringLiteral("Please, select a target date in the future"), gfTargetDate};
}

TGoalCheck TWeightGoalsModel::CheckTargetWeight() const
{
    if (!TargetEnabled() || TargetWeight > 0)
        return {};
    return {QStringLiteral("Please enter a weight"), gfTargetWeight};
}

void TWeightGoalsModel::SetArrow(double Day, double Weight)
{
    const bool imperial = Configurator().MetricSystem() == msUS_Imperial;
    const auto shown = [imperial](double kg) { return imperial ? KgToLbs(kg) : kg; };
    // Both ends are in the display unit; the arrow starts today at the projected weight.
    m_chart.Arrow = {{Today(), shown(m_wc), 0}, {Day, shown(Weight), 0}};
    m_chart.UnitSuffix = u' ' + WeightUnitLabel(Configurator().MetricSystem());
}

void TWeightGoalsModel::Calculate()
{
    const double M = MaintenanceIntake(m_wc);
    if (Goal == wgMaintain) {
        m_description = MaintainDescription(m_userName, m_wc, M);
        m_chart.Title = GoalChartTitle(wgMaintain, {});
        SetArrow(OneMonthFromToday(), m_wc);
        return;
    }
    // Re-derived before planning, so a target on the other side of today's weight plans the
    // matching direction.
    ReDeriveGoal();
    const double K = GoalEnergyPerKg(m_wc);
    const TDietPlan plan = PlanDiet(TargetWeight, TargetDate, m_wc, K);
    m_description = LoseGainDescription(m_userName, Goal, TargetWeight, TargetDate, m_wc, plan, M);
    m_chart.Title = GoalChartTitle(Goal, plan);
    SetArrow(TargetDate, TargetWeight);
}

void TWeightGoalsModel::Adopt()
{
    if (Goal == wgMaintain) {
        // A maintain goal stores today's projected weight as its target and 0 as its date, the
        // value the constructor reads as no target date.
        AdoptWeightGoal(wgMaintain, m_wc, 0);
        return;
    }
    // A lose goal above today's weight (or a gain goal below it) is stored as what it is.
    ReDeriveGoal();
    AdoptWeightGoal(Goal, TargetWeight, DayOf(TargetDate));
}

} // namespace korvane
