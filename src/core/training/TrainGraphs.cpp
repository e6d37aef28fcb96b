/*
 * Turns logged workouts into graph points: BuildTrainGraph walks the period day by day, adds each
 * chosen exercise's set lines into per-day and per-workout sums, and after each workout makes one
 * point for the chosen graph. Day sums build up across the workouts of one day, so a later point
 * of that day includes the earlier workouts. Workout sums start afresh for each workout and feed
 * only the time, pace and speed graphs. TrainGraphFrame gives titles and axis captions, and
 * DistChoices maps the distance list's index to units. TTrainGraphsModel holds the period, the
 * selection and the options, and Draw checks them before building.
 */
#include "TrainGraphs.h"

#include "DrillPR.h"
#include "TrainDB.h"

#include "core/app/DateTimeText.h"
#include "core/storage/DayNumber.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

struct TDistChoice
{
    const char16_t *Name;
    /** The unit as the axis captions say it, with its leading blank. */
    const char16_t *AxisText;
    TDistType Unit;
};

// Array positions are the indices of the distance list. DefaultGraphDistance picks 4 (kilometers)
// for metric and 0 (miles) otherwise.
constexpr TDistChoice DistChoices[] = {
    {u"miles", u" miles", tdtMiles},  {u"feet", u" feet", tdtFeet},  {u"yards", u" yards", tdtYards},
    {u"meters", u" meters", tdtMeters}, {u"kilometers", u" km", tdtKM},
};

const TDistChoice &ChoiceOf(TDistType Unit)
{
    for (const TDistChoice &c : DistChoices) {
        if (c.Unit == Unit)
            return c;
    }
    // A unit not in the table falls back to the kilometers entry.
    return DistChoices[4];
}

/** The sums of one day, or of one workout for the time, pace and speed graphs. */
struct TSums
{
    double PercentOf1RM = 0; ///< sum of %1RM x lifts
    double Lifts1RM = 0;
    double PercentOfNRM = 0; ///< sum of %NRM x lifts
    double LiftsNRM = 0;
    double Volume = 0;
    double Lifts = 0;
    double Minutes = 0;
    double Distance = 0;
    double Seconds = 0;
};

/** Adds one set line done @p Factor times (the repeat of its section). */
void AddLine(TSums &Day, TSums &Workout, const TWorkout &W, const TDrillSet &Line, int Factor, TWeightType Display,
             TDistType Unit)
{
    const TDrill *drill = Line.Drill();
    if (!drill)
        return;
    // Sets times the repeat; a line without a number of sets counts once.
    const double times = Line.WSets < 0 ? double(Factor) : double(Factor) * Line.WSets;
    switch (drill->DrillTDM) {
    case tdmWeight: {
        // With no computable repetitions, the line adds nothing at all, not even to the lift
        // count.
        const int reps = Line.CalculateReps(nullptr);
        if (reps == -1)
            return;
        // For example, 5 reps counted 6 times gives 30 lifts.
        const double lifts = reps * times;
        const std::optional<TDrillPR> record = W.LinePR(Line);
        // Points at the workout's record for the line, or is null when there is none.
        const TDrillPR *pr = record ? &*record : nullptr;
        // Weighting by lifts makes the graph's value an average per lift. For example, 80 % over
        // 30 lifts and 60 % over 10 give (2400 + 600) / 40 = 75.
        const double p1 = Line.CalculatePNRM(1, pr);
        if (p1 != -1) {
            Day.PercentOf1RM += p1 * lifts;
            Day.Lifts1RM += lifts;
        }
        // %NRM is only looked up for repetition counts from 1 to MaxRepMaxReps.
        if (reps >= 1 && reps <= MaxRepMaxReps) {
            const double pn = Line.CalculatePNRM(reps, pr);
            if (pn != -1) {
                Day.PercentOfNRM += pn * lifts;
                Day.LiftsNRM += lifts;
            }
        }
        const double weight = Line.CalculateWeight(pr);
        // Volume is converted to the display unit. A line without a computable weight still adds
        // its lifts.
        if (weight != -1)
            Day.Volume += lifts * ConvertWeight(weight, Line.WWeight.WMetric, Display);
        Day.Lifts += lifts;
        return;
    }
    case tdmTime:
    case tdmDistanceTime:
    case tdmDistance: {
        const bool timed = drill->DrillTDM != tdmDistance;
        const bool measured = drill->DrillTDM != tdmTime;
        // Duration counts only for time-based exercises, and distance only for distance-based
        // ones, so a tdmDistanceTime line adds both.
        if (timed && Line.WDuration > 0)
            Workout.Seconds += Line.WDuration * times;
        const double distance = measured ? Line.WDist.GetQuantIn(Unit) : -1;
        if (distance > 0) {
            // Distance goes into the day sums for the Distance graph and into the workout sums for
            // pace and speed.
            Day.Distance += distance * times;
            Workout.Distance += distance * times;
        }
        return;
    }
    default: return;
    }
}

/** The point after a workout, or nothing (false). */
bool PointValue(TTrainGraph Graph, const TSums &Day, const TSums &Workout, double &Value)
{
    const auto ratio = [&Value](double Sum, double Count) {
        // A zero or missing sum or count gives no point, never a division by zero.
        if (!(Sum > 0 && Count > 0))
            return false;
        Value = Sum / Count;
        return true;
    };
    switch (Graph) {
    case TTrainGraph::AvgPercent1RM: return ratio(Day.PercentOf1RM, Day.Lifts1RM);
    case TTrainGraph::AvgPercentNRM: return ratio(Day.PercentOfNRM, Day.LiftsNRM);
    case TTrainGraph::Volume: Value = Day.Volume; return Value > 0;
    case TTrainGraph::TotalLifts: Value = Day.Lifts; return Value > 0;
    // Day volume per minute of logged workout duration.
    case TTrainGraph::Density: return ratio(Day.Volume, Day.Minutes);
    case TTrainGraph::Distance: Value = Day.Distance; return Value > 0;
    // The value is encoded as minutes.seconds by MinutesSeconds, not as decimal minutes.
    case TTrainGraph::Time: Value = MinutesSeconds(Workout.Seconds); return Workout.Seconds > 0;
    case TTrainGraph::AvgPace:
        if (!(Workout.Seconds > 0 && Workout.Distance > 0))
            return false;
        // Seconds per distance unit, shown as minutes.seconds; 1500 s over 5 km gives 300 s, shown
        // as 5.00.
        Value = MinutesSeconds(Workout.Seconds / Workout.Distance);
        return true;
    case TTrainGraph::AvgSpeed:
        if (!(Workout.Seconds > 0 && Workout.Distance > 0))
            return false;
        // Distance per hour; 5 km in 1800 s gives 5 / 0.5 = 10.
        Value = Workout.Distance / (Workout.Seconds / 3600);
        return true;
    }
    return false;
}

/** Calls @p Visit with a copy of every workout logged from @p From to @p To, missing exercises forgotten. */
template<typename F>
void ForEachLoggedWorkout(double From, double To, F Visit)
{
    for (double day = DayOf(From); day <= DayOf(To); day += 1) {
        const TWWrapper *logged = LoggedWorkouts(day);
        if (!logged)
            continue;
        for (const TWorkout &stored : logged->Workouts) {
            TWorkout w(stored);
            // Works on a copy, so the stored workouts are left unchanged.
            ForgetMissingExercises(w);
            Visit(day, w);
        }
    }
}

} // namespace

const QStringList &TrainGraphNames()
{
    static const QStringList names = {
        QStringLiteral("Avg. %1RM"),   QStringLiteral("Avg. %NRM"), QStringLiteral("Volume"),
        QStringLiteral("Total Lifts"), QStringLiteral("Density"),   QStringLiteral("Distance"),
        QStringLiteral("Time"),        QStringLiteral("Avg. Pace"), QStringLiteral("Avg. Speed"),
    };
    return names;
}

const QStringList &GraphDistanceNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TDistChoice &c : DistChoices)
            list.append(QString::fromUtf16(c.Name));
        return list;
    }();
    return names;
}

TDistType GraphDistanceUnit(int Index)
{
    // An index out of range is clamped to the first or last unit.
    return DistChoices[std::clamp(Index, 0, int(std::size(DistChoices)) - 1)].Unit;
}

int DefaultGraphDistance(TMetricSystem Metric)
{
    return Metric == msMetric ? 4 : 0;
}

TTrainGraphData TrainGraphFrame(TTrainGraph Graph, TMetricSystem Metric, TDistType Unit)
{
    const QString weight = Metric == msMetric ? QStringLiteral("kg") : QStringLiteral("lbs");
    const QString dist = QString::fromUtf16(ChoiceOf(Unit).AxisText);
    TTrainGraphData g;
    const auto set = [&g](const char16_t *Series, const char16_t *Title, const QString &Axis, bool Bars) {
        g.SeriesTitle = QString::fromUtf16(Series);
        g.Title = QString::fromUtf16(Title);
        g.AxisTitle = Axis;
        g.Bars = Bars;
    };
    switch (Graph) {
    case TTrainGraph::AvgPercent1RM: set(u"%1RM", u"Average %1RM Graph", QStringLiteral("%1RM"), false); break;
    case TTrainGraph::AvgPercentNRM: set(u"%NRM", u"Average %NRM Graph", QStringLiteral("%NRM"), false); break;
    case TTrainGraph::Volume: set(u"Volume", u"Volume Graph", weight, true); break;
    case TTrainGraph::TotalLifts:
        set(u"Number of Lifts", u"Total Lifts Graph", QStringLiteral("Number of Lifts"), true);
        break;
    case TTrainGraph::Density: set(u"Density", u"Density Graph", weight + QStringLiteral(" per min"), true); break;
    case TTrainGraph::Distance: set(u"Distance", u"Distance Graph", QStringLiteral("Distance in") + dist, true); break;
    case TTrainGraph::Time:
        set(u"Time", u"Time/Duration Graph", QStringLiteral("Time/Duration in minutes"), true);
        break;
    case TTrainGraph::AvgPace: set(u"Pace", u"Average Pace Graph", QStringLiteral("Minutes per") + dist, false); break;
    case TTrainGraph::AvgSpeed:
        set(u"Speed", u"Average Speed Graph", dist.trimmed() + QStringLiteral(" per hour"), false);
        break;
    }
    return g;
}

double MinutesSeconds(double Seconds)
{
    const double whole = std::trunc(Seconds);
    // For example, 125.7 s gives 2 + 5 / 100 = 2.05; the fraction is whole seconds over 100.
    return std::trunc(Seconds / 60) + std::fmod(whole, 60) / 100;
}

QString ExerciseListCaption(double From, double To)
{
    // A reversed period gets the plain caption without dates.
    if (DayOf(To) < DayOf(From))
        return QStringLiteral("Exercises");
    return QStringLiteral("Exercises done from ") + FormatDateShort(From) + QStringLiteral(" to ")
           + FormatDateShort(To);
}

TTrainGraphData BuildTrainGraph(TTrainGraph Graph, double From, double To, const QList<int32_t> &Drills,
                                TMetricSystem Metric, TDistType Unit)
{
    TTrainGraphData g = TrainGraphFrame(Graph, Metric, Unit);
    const TWeightType display = Metric == msMetric ? tdtKG : tdtLBS;
    double lastDay = -1;
    TSums daySums;
    ForEachLoggedWorkout(From, To, [&](double Day, const TWorkout &W) {
        // Workouts arrive grouped by day in date order, so a new day number starts fresh day sums.
        if (Day != lastDay) {
            daySums = TSums();
            lastDay = Day;
        }
        TSums workout;
        // Sections repeat their lines as in the workout's own totals.
        W.ForEachRepeatedLine([&](const TDrillSet &Line, int Factor) {
            if (Drills.contains(Line.WDrillID))
                AddLine(daySums, workout, W, Line, Factor, display, Unit);
        });
        // A duration of -1 means unknown and adds no minutes. The minutes are added before the
        // point is taken, so this workout counts toward its own Density.
        if (W.Duration != -1)
            daySums.Minutes += W.Duration;
        double value = 0;
        // One point for each workout that yields a value, dated by its day; a day can have several
        // points.
        if (PointValue(Graph, daySums, workout, value))
            g.Points.push_back({Day, value});
    });
    return g;
}

// ---------------------------------------------------------------------------
// TTrainGraphsModel

TTrainGraphsModel::TTrainGraphsModel(TMetricSystem Metric)
    : DistanceIndex(DefaultGraphDistance(Metric)), m_metric(Metric)
{
}

void TTrainGraphsModel::SetPeriod(double From, double To)
{
    // Both ends are kept as day numbers, matching the day-by-day walks.
    m_from = DayOf(From);
    m_to = DayOf(To);
    RefreshExercises();
}

void TTrainGraphsModel::ChoosePreset(int Preset, double Today, TWeekDays FirstDay)
{
    const TPeriod p = PresetPeriod(Preset, Today, FirstDay);
    SetPeriod(p.From, p.To);
}

QStringList TTrainGraphsModel::ExerciseNames() const
{
    QStringList names;
    for (const int32_t id : m_exercises) {
        const TDrill *drill = FindDrill(id);
        names.append(drill ? drill->Name : QString());
    }
    return names;
}

void TTrainGraphsModel::RefreshExercises()
{
    m_exercises = PeriodExercises(m_from, m_to);
    // Selected exercises not logged in the new period are dropped.
    Selected.removeIf([this](int32_t id) { return !m_exercises.contains(id); });
}

TGraphAnswer TTrainGraphsModel::Draw()
{
    // Errors return a message and the field to focus. m_drawn is left as it was.
    if (m_to < m_from)
        return {QStringLiteral("Please, select a \"From Date\" that is before \"To Date\""), TGraphFocus::FromDate};
    QList<int32_t> drills;
    if (SpecifyExercises) {
        drills = Selected;
    } else {
        // The list is read again so the drawing reflects the current logged data.
        RefreshExercises();
        drills = m_exercises;
    }
    if (drills.isEmpty())
        return {QStringLiteral("There are no selected or logged exercises for the selected period"),
                TGraphFocus::Exercises};
    // The previous graph is replaced only after every check has passed.
    m_drawn = BuildTrainGraph(Graph, m_from, m_to, drills, m_metric, GraphDistanceUnit(DistanceIndex));
    return {};
}

} // namespace korvane
