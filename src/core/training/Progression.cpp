/*
 * Proposes the loads of the next workout from logged history. For each weight exercise, SessionsOf
 * picks up to two of the earliest listed workouts using it; the history is expected newest first.
 * JudgeSession finds a session's top load and whether every set at that load reached the target.
 * MoveFor turns the last one or two results into a raise by the increment, a repeat, or a 10 %
 * deload. ProposeFromTemplate and ProposeFromLastTime build per-line moves, and AcceptedLines
 * applies the accepted ones to copies of the base lines.
 */
#include "Progression.h"

#include "DrillPR.h"
#include "TrainDB.h"

#include "core/app/StringUtils.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <cmath>

namespace korvane {

namespace {

/** Loads closer than this (kg) are the same load. */
constexpr double SameLoad = 0.001;
// Deload scale after two missed sessions: 100 kg becomes 90 kg before rounding.
constexpr double DeloadFactor = 0.9;

struct TWeighedLine
{
    // Position of the line in its workout, kept so a proposal can point back at it.
    int Index;
    const TDrillSet *Line;
    double Weight; ///< in the line's unit
    // The same weight in kilograms, so lines logged in different units compare on one scale.
    double Kg;
    int Reps;
};

/** The exercise's lines of @p W with an absolute weight above 0. */
std::vector<TWeighedLine> WeighedLines(const TWorkout &W, int32_t DrillID)
{
    std::vector<TWeighedLine> lines;
    for (int i = 0; i < W.LineCount(); ++i) {
        const TDrillSet *line = W.SetAt(i);
        // Only lines of this exercise whose drill is a weight exercise count, and a computed
        // weight of 0 or less drops the line.
        if (!line || line->WDrillID != DrillID || !line->Drill() || line->Drill()->DrillTDM != tdmWeight)
            continue;
        const std::optional<TDrillPR> pr = W.LinePR(*line);
        const double weight = line->CalculateWeight(pr ? &*pr : nullptr);
        if (weight <= 0)
            continue;
        lines.push_back({i, line, weight, ConvertWeight(weight, line->WWeight.WMetric, tdtKG),
                         line->CalculateReps(pr ? &*pr : nullptr)});
    }
    return lines;
}

double Rounded(double W, TWeightType Unit, const TProgressionRules &Rules)
{
    const double step = ConvertWeight(Rules.Rounding.Increment, Rules.Rounding.Unit, Unit);
    // The rounding step is converted into the line's unit first, so a pound line rounds on the
    // same step as a kilogram one. A step of 0 or less leaves W unrounded.
    return step > 0 ? RoundWeight(W, 0, step) : W;
}

QString LoadText(double W, TWeightType Unit)
{
    return FormatUserNumber(W, 3) + u' ' + WeightUnitText(Unit);
}

/** The exercises of @p W that are weight exercises, in order of first use. */
QList<int32_t> WeightExercises(const TWorkout &W)
{
    QList<int32_t> drills;
    for (int i = 0; i < W.LineCount(); ++i) {
        const TDrillSet *line = W.SetAt(i);
        // Each exercise is listed once, in the order of its first line.
        if (line && line->Drill() && line->Drill()->DrillTDM == tdmWeight && !drills.contains(line->WDrillID))
            drills.append(line->WDrillID);
    }
    return drills;
}

/** The move for one exercise from its sessions (newest first), judged against @p Target. */
struct TMove
{
    TProgressStep Step = psNone;
    QString Reason;
    TSessionResult Last;
    double NewWeight = -1;
};

TMove MoveFor(int32_t DrillID, int Target, const std::vector<const TWorkout *> &Sessions,
              const TProgressionRules &Rules)
{
    TMove move;
    if (Sessions.empty()) {
        move.Reason = QStringLiteral("No earlier session with a weight to go by.");
        return move;
    }
    if (Target <= 0) {
        move.Reason = QStringLiteral("No target repetitions to judge the last session by.");
        return move;
    }
    // The newest session alone decides a raise; the one before matters only after a miss.
    move.Last = JudgeSession(*Sessions[0], DrillID, Target);
    const TSessionResult &last = move.Last;
    if (last.Made) {
        move.Step = psRaise;
        // A made session raises the top load by the increment and rounds it, e.g. 100 kg plus the
        // default 2.5 kg gives 102.5 kg before rounding.
        const double increment = IncrementFor(DrillID, last.Unit, Rules);
        move.NewWeight = Rounded(last.Load + increment, last.Unit, Rules);
        move.Reason = QStringLiteral("Every set at %1 made %2 reps: %3 more.")
                          .arg(LoadText(last.Load, last.Unit))
                          .arg(Target)
                          .arg(LoadText(increment, last.Unit));
        return move;
    }
    // A miss in the newest session and in the one before leads to a deload. A single miss, or a
    // miss with no earlier session, keeps the load.
    if (Sessions.size() > 1 && !JudgeSession(*Sessions[1], DrillID, Target).Made) {
        move.Step = psDeload;
        move.NewWeight = Rounded(last.Load * DeloadFactor, last.Unit, Rules);
        move.Reason = QStringLiteral("%1 reps were missed two sessions in a row: 10 % lighter.").arg(Target);
        return move;
    }
    move.Step = psKeep;
    move.NewWeight = last.Load;
    move.Reason = QStringLiteral("A set at %1 missed %2 reps: the same load again.").arg(LoadText(last.Load, last.Unit)).arg(Target);
    return move;
}

/** The workouts of @p History that hold a weighed line of the exercise, newest first. */
std::vector<const TWorkout *> SessionsOf(int32_t DrillID, const std::vector<TWorkout> &History, size_t From = 0)
{
    std::vector<const TWorkout *> sessions;
    // Stops after two matches, since MoveFor never looks beyond Sessions[1]. From lets a caller
    // skip workouts it has already counted.
    for (size_t i = From; i < History.size() && sessions.size() < 2; ++i) {
        if (!WeighedLines(History[i], DrillID).empty())
            sessions.push_back(&History[i]);
    }
    return sessions;
}

TProposalLine LineOf(int Index, int32_t DrillID, const TMove &Move, int Reps)
{
    TProposalLine p;
    p.Line = Index;
    p.DrillID = DrillID;
    p.Step = Move.Step;
    p.Reason = Move.Reason;
    if (Move.Last.Found)
        p.Before = LoadText(Move.Last.Load, Move.Last.Unit);
    p.NewWeight = Move.NewWeight;
    p.Unit = Move.Last.Unit;
    // Without a proposal the line keeps its repetitions (-1) and starts unaccepted, so
    // AcceptedLines leaves it unchanged.
    p.Reps = Move.Step == psNone ? -1 : Reps;
    p.Accepted = Move.Step != psNone;
    return p;
}

} // namespace

TProgressionRules UserProgressionRules()
{
    TProgressionRules rules;
    rules.Drills = LoadLifterData().Drills;
    rules.Unit = CurrentWeightUnit();
    rules.Rounding = DefaultRoundOptions();
    return rules;
}

double IncrementFor(int32_t DrillID, TWeightType Unit, const TProgressionRules &Rules)
{
    const auto own = Rules.Drills.constFind(DrillID);
    // The exercise's own increment, when above 0, is converted from its stored unit. Otherwise the
    // default follows the user's unit: 2.5 kg or 5 lb, converted into Unit.
    if (own != Rules.Drills.cend() && own->Increment > 0)
        return ConvertWeight(own->Increment, own->IncrementUnit, Unit);
    return Rules.Unit == tdtKG ? ConvertWeight(2.5, tdtKG, Unit) : ConvertWeight(5, tdtLBS, Unit);
}

TSessionResult JudgeSession(const TWorkout &W, int32_t DrillID, int TargetReps)
{
    TSessionResult result;
    const std::vector<TWeighedLine> lines = WeighedLines(W, DrillID);
    if (lines.empty())
        return result;
    const TWeighedLine *top = &lines.front();
    for (const TWeighedLine &l : lines) {
        // Top stays on the first of the heaviest lines; a later line replaces it only when heavier
        // by more than SameLoad.
        if (l.Kg > top->Kg + SameLoad)
            top = &l;
    }
    result.Found = true;
    result.Load = top->Weight;
    result.Unit = top->Line->WWeight.WMetric;
    for (const TWeighedLine &l : lines) {
        if (std::fabs(l.Kg - top->Kg) <= SameLoad)
            result.TopReps = std::max(result.TopReps, l.Reps);
    }
    // Without a target, the session's own best at the top load is the target. Example: 60x5, 100x5
    // and 100x4 with target 5 give top 100, TopReps 5 and Made false, because one set at 100 made
    // only 4.
    const int target = TargetReps > 0 ? TargetReps : result.TopReps;
    // A target of 0 or less is never made.
    result.Made = target > 0;
    for (const TWeighedLine &l : lines) {
        if (std::fabs(l.Kg - top->Kg) <= SameLoad && l.Reps < target)
            result.Made = false;
    }
    return result;
}

TProposal ProposeFromTemplate(const TWorkout &Template, const std::vector<TWorkout> &History,
                              const TProgressionRules &Rules)
{
    TProposal proposal;
    proposal.Base = Template;
    for (const int32_t drill : WeightExercises(Template)) {
        // The template's most repetitions for the exercise are its target.
        int target = -1;
        for (int i = 0; i < Template.LineCount(); ++i) {
            const TDrillSet *line = Template.SetAt(i);
            if (line && line->WDrillID == drill)
                target = std::max(target, EvaluateReps(line->WReps, -1));
        }
        const TMove move = MoveFor(drill, target, SessionsOf(drill, History), Rules);
        for (int i = 0; i < Template.LineCount(); ++i) {
            const TDrillSet *line = Template.SetAt(i);
            if (line && line->WDrillID == drill)
                proposal.Lines.push_back(LineOf(i, drill, move, -1));
        }
    }
    if (proposal.Lines.empty())
        proposal.Error = QStringLiteral("The template has no weight exercise to move on.");
    return proposal;
}

TProposal ProposeFromLastTime(const std::vector<TWorkout> &History, const TProgressionRules &Rules)
{
    TProposal proposal;
    if (History.empty()) {
        proposal.Error = QStringLiteral("There is no logged workout to start from.");
        return proposal;
    }
    proposal.Base = History.front();
    const TWorkout &last = proposal.Base;
    for (const int32_t drill : WeightExercises(last)) {
        const TSessionResult session = JudgeSession(last, drill, -1);
        if (!session.Found)
            continue;
        // The last workout is always the first session, and SessionsOf from index 1 adds up to two
        // earlier ones behind it.
        std::vector<const TWorkout *> sessions{&History.front()};
        for (const TWorkout *earlier : SessionsOf(drill, History, 1))
            sessions.push_back(earlier);
        // The target is the last session's own best, so a raise means every working set matched
        // that best.
        const TMove move = MoveFor(drill, session.TopReps, sessions, Rules);
        // The working sets move on; lighter sets (warm-ups) stay as they were.
        const double topKg = ConvertWeight(session.Load, session.Unit, tdtKG);
        for (const TWeighedLine &l : WeighedLines(last, drill)) {
            if (std::fabs(l.Kg - topKg) <= SameLoad)
                proposal.Lines.push_back(LineOf(l.Index, drill, move, session.TopReps));
        }
    }
    if (proposal.Lines.empty())
        proposal.Error = QStringLiteral("The last workout has no weight exercise with a load to move on.");
    return proposal;
}

TWLineList AcceptedLines(const TProposal &Proposal)
{
    TWLineList lines;
    for (const auto &line : Proposal.Base.WSets)
        lines.push_back(line->Clone());
    for (const TProposalLine &p : Proposal.Lines) {
        // Skips unaccepted lines, lines without a new weight, indexes outside the copied list and
        // sections, so only drill sets are cast.
        if (!p.Accepted || p.NewWeight < 0 || p.Line < 0 || size_t(p.Line) >= lines.size() || lines[size_t(p.Line)]->IsSection())
            continue;
        auto *set = static_cast<TDrillSet *>(lines[size_t(p.Line)].get());
        // The new weight is written as text in the proposal's unit. Repetitions change only where
        // the proposal carries Reps above 0, as last-time proposals do.
        set->WWeight = TWeightWrap(FormatUserNumber(p.NewWeight, 3), p.Unit);
        if (p.Reps > 0)
            set->WReps = QString::number(p.Reps);
    }
    return lines;
}

QString StepText(TProgressStep Step)
{
    switch (Step) {
    case psRaise: return QStringLiteral("Raise");
    case psKeep: return QStringLiteral("Keep");
    case psDeload: return QStringLiteral("Deload");
    case psNone: break;
    }
    return QStringLiteral("No proposal");
}

std::vector<TWorkout> RecentWorkouts(double Day, int Max)
{
    std::vector<TWorkout> workouts;
    if (!DatedRecordsOpen())
        return workouts;
    const auto &days = DatedRecords().List(WorkoutsKind);
    for (auto it = days.rbegin(); it != days.rend() && int(workouts.size()) < Max; ++it) {
        // Days are compared by day number, so every workout on Day itself counts and later days
        // are skipped. Both lists are walked from their end, stopping at Max.
        if (DayOf((*it)->IDDate) > DayOf(Day))
            continue;
        const TWWrapper *day = TDatedRecords::As<TWWrapper>(it->get());
        if (!day)
            continue;
        for (auto w = day->Workouts.rbegin(); w != day->Workouts.rend() && int(workouts.size()) < Max; ++w)
            workouts.push_back(*w);
    }
    return workouts;
}

} // namespace korvane
