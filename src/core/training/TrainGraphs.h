// The training graphs: nine measures (intensity, volume, lifts, density,
// distance, time, pace, speed) computed from the logged workouts of chosen
// exercises over a period, one point per workout at its day, in the display
// units; and the state and checks of the graph screen.
#pragma once

#include "TrainUtils.h"

#include "core/app/Configurator.h"
#include "core/energy/BodyGraphs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace korvane {

/** The graphs, in the order of the "Select Graph" list. */
enum class TTrainGraph {
    AvgPercent1RM, ///< "Avg. %1RM"
    AvgPercentNRM, ///< "Avg. %NRM"
    Volume,        ///< "Volume"
    TotalLifts,    ///< "Total Lifts"
    Density,       ///< "Density"
    Distance,      ///< "Distance"
    Time,          ///< "Time"
    AvgPace,       ///< "Avg. Pace"
    AvgSpeed,      ///< "Avg. Speed"
};
inline constexpr int TrainGraphCount = 9;

/** The "Select Graph" entries, in enumeration order. */
const QStringList &TrainGraphNames();
/** The "Distance In:" entries: "miles", "feet", "yards", "meters", "kilometers". */
const QStringList &GraphDistanceNames();
/** The unit of a "Distance In:" entry. */
TDistType GraphDistanceUnit(int Index);
/** The entry preset for a measurement system: kilometers or miles. */
int DefaultGraphDistance(TMetricSystem Metric);

/** One drawn training graph. */
struct TTrainGraphData
{
    QString Title;
    QString SeriesTitle;
    /** The value axis. */
    QString AxisTitle;
    /** Drawn as bars (else as a line). */
    bool Bars = false;
    /** In the order of the days and of each day's workouts; a day may have several. */
    std::vector<TGraphPoint> Points;
};

/** The titles and series kind of a graph, without points. */
TTrainGraphData TrainGraphFrame(TTrainGraph Graph, TMetricSystem Metric, TDistType Unit);

/** Seconds as minutes plus the remaining seconds in hundredths: 90 gives 1.30. */
double MinutesSeconds(double Seconds);

/** "Exercises done from 1 Mar 2015 to 31 Mar 2015", or "Exercises" when To is before From. */
QString ExerciseListCaption(double From, double To);

/**
 * The points of @p Graph for every workout logged from @p From to @p To,
 * counting the set lines of @p Drills only. Weights in kg or lbs by
 * @p Metric, distances in @p Unit.
 */
TTrainGraphData BuildTrainGraph(TTrainGraph Graph, double From, double To, const QList<int32_t> &Drills,
                                TMetricSystem Metric, TDistType Unit);

/** Where a refused "Graph" sends the focus. */
enum class TGraphFocus { None, FromDate, Exercises };

struct TGraphAnswer
{
    QString Message;
    TGraphFocus Focus = TGraphFocus::None;
    bool Ok() const { return Message.isEmpty(); }
};

/** The training graph screen: period, exercise choice, graph and distance unit. */
class TTrainGraphsModel
{
public:
    explicit TTrainGraphsModel(TMetricSystem Metric);

    /** Sets the period and lists the exercises done in it. */
    void SetPeriod(double From, double To);
    /** Sets the period of a preset ("This week" is 0) for @p Today. */
    void ChoosePreset(int Preset, double Today, TWeekDays FirstDay);
    double From() const { return m_from; }
    double To() const { return m_to; }

    /** The exercises done in the period, as listed. */
    const QList<int32_t> &Exercises() const { return m_exercises; }
    QStringList ExerciseNames() const;
    QString ListCaption() const { return ExerciseListCaption(m_from, m_to); }
    /** Lists the exercises of the period again. */
    void RefreshExercises();

    /** "Specify which exercises to account for" (else all of the period). */
    bool SpecifyExercises = false;
    /** The exercises selected in the list. */
    QList<int32_t> Selected;
    TTrainGraph Graph = TTrainGraph::Volume;
    /** Position in GraphDistanceNames. */
    int DistanceIndex = 0;

    /** "Graph": computes the chosen graph, or says why not. */
    TGraphAnswer Draw();
    const TTrainGraphData &Drawn() const { return m_drawn; }

private:
    TMetricSystem m_metric;
    double m_from = 0;
    double m_to = 0;
    QList<int32_t> m_exercises;
    TTrainGraphData m_drawn;
};

} // namespace korvane
