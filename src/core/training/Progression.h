// The next workout from a template or from the last time: for each exercise
// the load of its last session, raised by the exercise's increment when every
// working set reached its target repetitions, kept after a miss, and 10 %
// lighter after two misses in a row. The lifter accepts it line by line.
#pragma once

#include "LifterData.h"
#include "Workout.h"

#include <QMap>
#include <QString>

#include <vector>

namespace korvane {

enum TProgressStep {
    psRaise,  ///< every working set was made: the load goes up
    psKeep,   ///< a miss: the same load again
    psDeload, ///< two misses in a row: 10 % lighter
    psNone,   ///< nothing to go by (no earlier session, or no target repetitions)
};

/** What the proposal goes by besides the workouts. */
struct TProgressionRules
{
    /** The lifter's own increments, by exercise. */
    QMap<int32_t, TDrillHabits> Drills;
    /** The unit of the general increment: 2.5 kg, or 5 lbs. */
    TWeightType Unit = tdtKG;
    /** New loads are rounded to multiples of this increment (in its unit). */
    TRoundOptions Rounding;
};

/** The rules of the logged-in user: the lifter's increments, the user's unit and weight rounding. */
TProgressionRules UserProgressionRules();

/** The increment of an exercise in @p Unit: its own, else 2.5 kg or 5 lbs by the rules' unit. */
double IncrementFor(int32_t DrillID, TWeightType Unit, const TProgressionRules &Rules);

/** How one exercise went in one workout. */
struct TSessionResult
{
    bool Found = false;
    /** The working load: the heaviest absolute weight of the exercise's lines. */
    double Load = 0;
    TWeightType Unit = tdtKG;
    /** The most repetitions a set at the working load was planned or done for. */
    int TopReps = -1;
    /** Every set at the working load reached the target. */
    bool Made = false;
};

/** The exercise's weight lines in @p W judged against @p TargetReps (-1: the session's own top repetitions). */
TSessionResult JudgeSession(const TWorkout &W, int32_t DrillID, int TargetReps);

/** One line of the proposal: a line of the new workout and the load proposed for it. */
struct TProposalLine
{
    int Line = -1;
    int32_t DrillID = -1;
    TProgressStep Step = psNone;
    /** Why, in the program's words. */
    QString Reason;
    /** The load it had ("100 kg"), or empty. */
    QString Before;
    /** The proposed load in Unit; -1 when none is proposed. */
    double NewWeight = -1;
    TWeightType Unit = tdtKG;
    /** The target repetitions the line gets with the load; -1 when they stay. */
    int Reps = -1;
    bool Accepted = true;
};

struct TProposal
{
    /** Empty when there is nothing to start from. */
    QString Error;
    /** The lines to start from: the template's, or the last workout's. */
    TWorkout Base;
    std::vector<TProposalLine> Lines;
};

/**
 * The next workout from @p Template: its lines, each weight exercise with the
 * load of its last session in @p History (logged workouts, newest first)
 * moved on by the rules; the template's repetitions are the targets.
 */
TProposal ProposeFromTemplate(const TWorkout &Template, const std::vector<TWorkout> &History,
                              const TProgressionRules &Rules);
/**
 * The next workout from the newest workout of @p History: its working sets
 * moved on, with the most repetitions planned for a working set as the
 * target of every one.
 */
TProposal ProposeFromLastTime(const std::vector<TWorkout> &History, const TProgressionRules &Rules);

/** The base's lines with the accepted loads (and their target repetitions) put in. */
TWLineList AcceptedLines(const TProposal &Proposal);

/** "Raise", "Keep", "Deload" or "No proposal". */
QString StepText(TProgressStep Step);

/** The logged workouts of @p Day and the days before it, newest first, at most @p Max. */
std::vector<TWorkout> RecentWorkouts(double Day, int Max = 60);

} // namespace korvane
