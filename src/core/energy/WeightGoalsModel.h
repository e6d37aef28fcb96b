// The bodyweight goal screen's state and rules: the goal as the form shows
// it, the diet description and chart of a plan, the checks of the target
// date, and adopting the goal as today's.
#pragma once

#include "core/energy/BodyGraphs.h"
#include "core/energy/DietGoalStat.h"

#include <QString>
#include <QStringList>

namespace korvane {

/** The field a refused goal sends the focus to. */
enum TGoalField {
    gfNone,
    gfTargetWeight,
    gfTargetDate,
};

/** The outcome of a goal check: an empty message when the goal may be used. */
struct TGoalCheck
{
    QString Message;
    TGoalField Focus = gfNone;
    bool Ok() const { return Message.isEmpty(); }
};

/** The chart of a plan: one arrow from today's weight to the planned end, weights in the display unit. */
struct TGoalChart
{
    QString Title;
    TGraphArrow Arrow;
    /** " kg" or " lbs", written after the weight axis' values. */
    QString UnitSuffix;
};

class TWeightGoalsModel
{
public:
    /**
     * Opens on the current active goal (its plan worked out at once) or, when
     * there is none, on "Maintain weight" with an empty description.
     * @p UserName starts the description.
     */
    explicit TWeightGoalsModel(const QString &UserName);

    /** "Lose weight", "Maintain weight", "Gain weight": the item index is the goal type. */
    static const QStringList &GoalItems();

    /** The chosen goal: wgLose, wgMaintain or wgGain. */
    TWeightGoalType Goal = wgMaintain;
    /** kg; -1 when the field is empty or its text was refused. */
    double TargetWeight = -1;
    /** The day the target date field shows. */
    double TargetDate = 0;

    /** Today's projected weight, kg. */
    double CurrentWeight() const { return m_wc; }
    /** The target weight and date apply (not for a maintain goal). */
    bool TargetEnabled() const { return Goal != wgMaintain; }

    /** The target weight field was left with a valid weight: the goal becomes gain or lose by it. */
    void TargetWeightLeft();

    /**
     * "Calculate Diet Parameters" and "Adopt Weight Goals", first step: for a
     * lose or gain goal the target day must lie after today; otherwise the
     * warning, the date moved to tomorrow and the focus on the date.
     */
    TGoalCheck CheckTargetDate();
    /** The target weight a lose or gain goal needs (the field checks its range itself). */
    TGoalCheck CheckTargetWeight() const;

    /** "Calculate Diet Parameters" once both checks passed: the description and the chart. */
    void Calculate();
    /**
     * "Adopt Weight Goals" once both checks passed: stores the goal as today's,
     * replacing one adopted earlier today, and commits.
     */
    void Adopt();

    const QString &Description() const { return m_description; }
    const TGoalChart &Chart() const { return m_chart; }

private:
    /** The arrow from today's weight to @p Day at @p Weight (kg). */
    void SetArrow(double Day, double Weight);
    void ReDeriveGoal();

    QString m_userName;
    double m_wc = 0;
    QString m_description;
    TGoalChart m_chart;
};

} // namespace korvane
