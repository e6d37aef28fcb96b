// Training graphs: the points of every graph over a scripted month of logged
// workouts (day totals growing across a day's workouts, sections repeating
// their lines, relative weights resolved by the record in effect, units),
// the captions, and the screen's period, exercise list and warnings.
#include "core/energy/EnergyRecords.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainGraphs.h"

#include "TrainingTestSupport.h"
#include "WorkoutBuilders.h"

#include <cmath>

using namespace korvane;
using namespace korvane::test_workouts;
using korvane::test::Day;
using korvane::test::TrainingTest;

namespace {

constexpr int32_t Bench = 30;
constexpr int32_t Squat = 31;
constexpr int32_t Running = 40;
constexpr int32_t Plank = 41;
constexpr int32_t Swim = 42;
constexpr int32_t PullUp = 43;
// An id for which no drill is added, so the 20 March lines with it name an exercise the drill list
// lacks.
constexpr int32_t Deleted = 99;

// Day d of March 2015, in the units Day returns.
double March(int d)
{
    return Day(2015, 3, d);
}

/** The squat record: 100 kg for 5, so a 1RM of 100 / 0.8888. */
const double Squat1RM = 100 / RepMaxTable[5];

class TrainGraphsTest : public TrainingTest
{
protected:
    // Every test in this fixture sees the same month: six exercises, one squat record on 1 March,
    // and the workouts below in date order, plus one in April.
    void SetUp() override
    {
        RegisterEnergyRecordKinds();
        TrainingTest::SetUp();
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(Squat, QStringLiteral("Squat"), tdmWeight);
        AddDrill(Running, QStringLiteral("Run"), tdmDistanceTime);
        AddDrill(Plank, QStringLiteral("Plank"), tdmTime);
        AddDrill(Swim, QStringLiteral("Swim"), tdmDistance);
        AddDrill(PullUp, QStringLiteral("Pull-up"), tdmReps);
        AddWeightPR(Squat, March(1), QStringLiteral("100"), 5);

        // Two workouts on one day: the day's totals grow.
        Log(March(2), 50, Lift(Bench, 2, "5", "100"));
        // Log's second argument is the workout's minutes; Lift's are sets, repetitions and weight.
        // The bench workout above is 2 x 5 x 100 = 1000 kg in 50 minutes, and this squat workout
        // adds 500 kg and 50 more minutes to the same day.
        Log(March(2), 50, Lift(Squat, 1, "5", "100"));
        // A section repeated 3 times, ended by a line without an exercise.
        Log(March(4), 60, Section(3), Lift(Bench, 1, "5", "100"), Blank(), Lift(Squat, 1, "5", "100"));
        Log(March(6), 30, Lift(Bench, 1, "5", "100", tdtLBS));
        // Relative weights without a record: intensity and lifts, no volume.
        Log(March(9), 45, Lift(Bench, 1, "5", "80%1RM"), Lift(Bench, 1, "10", "60%1RM"));
        // A relative weight resolved by the squat record.
        Log(March(11), 30, Lift(Squat, 1, "5", "80%1RM"));
        // Cover's arguments are sets, distance, unit and seconds, with -1 for a value not given:
        // here 5 km in 1650 seconds.
        Log(March(16), 28, Cover(Running, -1, 5, tdtKM, 1650));
        // Two section repeats of 3 x 400 m is 2400 m, with no time recorded.
        Log(March(18), 20, Section(2), Cover(Swim, 3, 400, tdtMeters, -1));
        // 3 x 60 s is 180 s of time and no distance, on the same day as the swim.
        Log(March(18), 10, Cover(Plank, 3, -1, tdtMeters, 60));
        // No expected point in the cases below falls on 20 March.
        Log(March(20), 15, Lift(Deleted, 3, "10", "50"), Lift(PullUp, 3, "10", ""));
        // After 31 March, so outside every period these tests ask for.
        Log(Day(2015, 4, 1), 40, Lift(Bench, 5, "5", "120"));
    }
};

// One graph case: the drills chosen, the points expected in order, and the distance unit and
// measuring system passed to BuildTrainGraph.
struct TGraphCase
{
    const char *name;
    TTrainGraph graph;
    QList<int32_t> drills;
    std::vector<TGraphPoint> points;
    TDistType unit = tdtKM;
    TMetricSystem metric = msMetric;
};

// Density divides by the day's minutes so far, so squats alone on 2 March are 500 kg over 100
// minutes, which is 5. Time and pace are shown as minutes.seconds: 1650 s is 27.30, and 330 s per
// km is 5.30. The 18 March plank workout repeats the swim's 2.4 km distance total but gives the
// only time point that day, 3 x 60 s = 3.00.
TEST_F(TrainGraphsTest, PointsOfEveryGraphOverAMonth)
{
    // Every exercise added in SetUp; the Deleted id is never asked for.
    const QList<int32_t> all = {Bench, Squat, Running, Plank, Swim, PullUp};
    // The relative weights of 9 March as %NRM, weighted by repetitions: 80% of the 1RM against the
    // 5RM for 5 repetitions, and 60% against the 10RM for 10.
    const double nrm9 = (80 / RepMaxTable[5] * 5 + 60 / RepMaxTable[10] * 10) / 15;
    // 5 repetitions at 80% of the squat 1RM, about 450 kg.
    const double volume11 = 5 * 0.8 * Squat1RM;
    // The 6 March bench in pounds, counted as kilograms by dividing by 2.2.
    const double lbsAsKg = 5 * 100 / 2.2;
    // In these cases, a second workout on the same day with a matching line gives another point
    // that carries the day's running total, so 2 March volume reads 1000, then 1500. The 9 March
    // relative weights have no record to resolve them, so they count for lifts and %1RM but give
    // no volume or density. Bench has no record, so %1RM and %NRM on 2 and 4 March come from the
    // squat alone: 100 kg is 88.88% of its 1RM and exactly its 5RM.
    const TGraphCase cases[] = {
        {"volume",
         TTrainGraph::Volume,
         all,
         {{March(2), 1000}, {March(2), 1500}, {March(4), 2000}, {March(6), lbsAsKg}, {March(11), volume11}}},
        {"volume of squats",
         TTrainGraph::Volume,
         {Squat},
         {{March(2), 500}, {March(4), 500}, {March(11), volume11}}},
        {"volume in pounds (the squat workout repeats the day's running total)",
         TTrainGraph::Volume,
         {Bench},
         {{March(2), 2200}, {March(2), 2200}, {March(4), 3300}, {March(6), 500}},
         tdtMiles,
         msUS_Imperial},
        {"lifts",
         TTrainGraph::TotalLifts,
         all,
         {{March(2), 10}, {March(2), 15}, {March(4), 20}, {March(6), 5}, {March(9), 15}, {March(11), 5}}},
        {"density",
         TTrainGraph::Density,
         all,
         {{March(2), 20}, {March(2), 15}, {March(4), 2000.0 / 60}, {March(6), lbsAsKg / 30}, {March(11), volume11 / 30}}},
        {"density of squats", TTrainGraph::Density, {Squat}, {{March(2), 5}, {March(4), 500.0 / 60}, {March(11), volume11 / 30}}},
        {"average %1RM",
         TTrainGraph::AvgPercent1RM,
         all,
         {{March(2), 100 / Squat1RM * 100}, {March(4), 100 / Squat1RM * 100}, {March(9), (80.0 * 5 + 60 * 10) / 15},
          {March(11), 80}}},
        {"average %NRM",
         TTrainGraph::AvgPercentNRM,
         all,
         {{March(2), 100}, {March(4), 100}, {March(9), nrm9}, {March(11), 80 / RepMaxTable[5]}}},
        {"distance", TTrainGraph::Distance, all, {{March(16), 5}, {March(18), 2.4}, {March(18), 2.4}}},
        {"distance in miles", TTrainGraph::Distance, all, {{March(16), 5 * DistFactor(tdtKM, tdtMiles)}, {March(18), 1.4913}, {March(18), 1.4913}}, tdtMiles},
        {"distance in meters", TTrainGraph::Distance, {Swim}, {{March(18), 2400}, {March(18), 2400}}, tdtMeters},
        {"time", TTrainGraph::Time, all, {{March(16), 27.30}, {March(18), 3.00}}},
        {"pace", TTrainGraph::AvgPace, all, {{March(16), 5.30}}},
        {"speed", TTrainGraph::AvgSpeed, all, {{March(16), 5 / (1650.0 / 3600)}}},
        {"speed in miles", TTrainGraph::AvgSpeed, {Running}, {{March(16), 5 * DistFactor(tdtKM, tdtMiles) / (1650.0 / 3600)}}, tdtMiles},
        {"nothing of the exercises", TTrainGraph::Distance, {Bench, Squat}, {}},
    };
    for (const TGraphCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The period runs from 1 to 31 March inclusive, so the 1 April bench workout never shows.
        const TTrainGraphData g = BuildTrainGraph(c.graph, March(1), March(31), c.drills, c.metric, c.unit);
        ASSERT_EQ(g.Points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(g.Points[i].Day, c.points[i].Day) << i;
            // 5e-4 absorbs rounded expected values such as 1.4913 miles.
            EXPECT_NEAR(g.Points[i].Value, c.points[i].Value, 5e-4) << i;
        }
    }
    // The period bounds the days read.
    const TTrainGraphData week = BuildTrainGraph(TTrainGraph::Volume, March(3), March(10), all, msMetric, tdtKM);
    ASSERT_EQ(week.Points.size(), 2u);
    EXPECT_EQ(week.Points[0].Day, March(4));
    EXPECT_EQ(week.Points[1].Day, March(6));
}

TEST(TrainGraphFrames, TitlesSeriesAndAxes)
{
    const struct
    {
        TTrainGraph graph;
        TMetricSystem metric;
        TDistType unit;
        const char *title;
        const char *series;
        const char *axis;
        bool bars;
    } cases[] = {
        {TTrainGraph::AvgPercent1RM, msMetric, tdtKM, "Average %1RM Graph", "%1RM", "%1RM", false},
        {TTrainGraph::AvgPercentNRM, msMetric, tdtKM, "Average %NRM Graph", "%NRM", "%NRM", false},
        {TTrainGraph::Volume, msMetric, tdtKM, "Volume Graph", "Volume", "kg", true},
        {TTrainGraph::Volume, msUS_Imperial, tdtMiles, "Volume Graph", "Volume", "lbs", true},
        {TTrainGraph::TotalLifts, msMetric, tdtKM, "Total Lifts Graph", "Number of Lifts", "Number of Lifts", true},
        {TTrainGraph::Density, msMetric, tdtKM, "Density Graph", "Density", "kg per min", true},
        {TTrainGraph::Density, msUS_Imperial, tdtKM, "Density Graph", "Density", "lbs per min", true},
        {TTrainGraph::Distance, msMetric, tdtKM, "Distance Graph", "Distance", "Distance in km", true},
        {TTrainGraph::Distance, msMetric, tdtYards, "Distance Graph", "Distance", "Distance in yards", true},
        {TTrainGraph::Time, msMetric, tdtKM, "Time/Duration Graph", "Time", "Time/Duration in minutes", true},
        {TTrainGraph::AvgPace, msMetric, tdtMiles, "Average Pace Graph", "Pace", "Minutes per miles", false},
        {TTrainGraph::AvgPace, msMetric, tdtKM, "Average Pace Graph", "Pace", "Minutes per km", false},
        {TTrainGraph::AvgSpeed, msMetric, tdtFeet, "Average Speed Graph", "Speed", "feet per hour", false},
        {TTrainGraph::AvgSpeed, msMetric, tdtKM, "Average Speed Graph", "Speed", "km per hour", false},
    };
    for (const auto &c : cases) {
        // TrainGraphFrame gives only the titles and the bar flag, no points. Pounds follow the
        // measuring system, while distance units follow the unit passed.
        const TTrainGraphData g = TrainGraphFrame(c.graph, c.metric, c.unit);
        EXPECT_EQ(g.Title, QString::fromLatin1(c.title));
        EXPECT_EQ(g.SeriesTitle, QString::fromLatin1(c.series)) << c.title;
        EXPECT_EQ(g.AxisTitle, QString::fromLatin1(c.axis)) << c.title;
        EXPECT_EQ(g.Bars, c.bars) << c.title;
    }
    // The names are indexed by the graph's enum value.
    EXPECT_EQ(TrainGraphNames().size(), TrainGraphCount);
    EXPECT_EQ(TrainGraphNames()[int(TTrainGraph::Volume)], QStringLiteral("Volume"));
    // DistanceIndex counts in this order, so index 0 is miles.
    EXPECT_EQ(GraphDistanceNames(), (QStringList{QStringLiteral("miles"), QStringLiteral("feet"), QStringLiteral("yards"),
                                                 QStringLiteral("meters"), QStringLiteral("kilometers")}));
    EXPECT_EQ(GraphDistanceUnit(DefaultGraphDistance(msMetric)), tdtKM);
    EXPECT_EQ(GraphDistanceUnit(DefaultGraphDistance(msUS_Imperial)), tdtMiles);
}

TEST(TrainGraphFrames, MinutesAndSeconds)
{
    const struct
    {
        double seconds;
        double shown;
    } cases[] = {{90, 1.30}, {330, 5.30}, {59.9, 0.59}, {3600, 60}, {3661.5, 61.01}, {0, 0}};
    // Seconds become minutes, with the remaining whole seconds after the point: 90 is 1.30, 3661.5
    // is 61.01, and 59.9 drops its fraction to 0.59.
    for (const auto &c : cases)
        EXPECT_NEAR(MinutesSeconds(c.seconds), c.shown, 1e-9) << c.seconds;
}

TEST_F(TrainGraphsTest, ExerciseListOfThePeriod)
{
    // In order of first appearance; the missing exercise is left out.
    EXPECT_EQ(PeriodExercises(March(1), March(31)), (QList<int32_t>{Bench, Squat, Running, Swim, Plank, PullUp}));
    // From 12 to 18 March: the run on the 16th, then the swim and the plank on the 18th.
    EXPECT_EQ(PeriodExercises(March(12), March(18)), (QList<int32_t>{Running, Swim, Plank}));
    EXPECT_TRUE(PeriodExercises(March(21), March(31)).isEmpty());
    EXPECT_EQ(ExerciseListCaption(March(1), March(31)), QStringLiteral("Exercises done from 1 Mar 2015 to 31 Mar 2015"));
    // A reversed period gives the caption without dates.
    EXPECT_EQ(ExerciseListCaption(March(31), March(1)), QStringLiteral("Exercises"));

    // "Last month" on 15 April is March.
    TTrainGraphsModel model(msMetric);
    model.ChoosePreset(4, Day(2015, 4, 15), Monday);
    EXPECT_EQ(model.From(), March(1));
    EXPECT_EQ(model.To(), March(31));
    // Names follow the order of PeriodExercises, not the alphabet.
    EXPECT_EQ(model.ExerciseNames(), (QStringList{QStringLiteral("Bench Press"), QStringLiteral("Squat"),
                                                  QStringLiteral("Run"), QStringLiteral("Swim"), QStringLiteral("Plank"),
                                                  QStringLiteral("Pull-up")}));
    // A new period keeps only the selected exercises it lists.
    model.Selected = {Squat, Running};
    // The squat is dropped because 12 to 18 March logs no squats; the run stays.
    model.SetPeriod(March(12), March(18));
    EXPECT_EQ(model.Selected, (QList<int32_t>{Running}));
    EXPECT_EQ(model.ListCaption(), QStringLiteral("Exercises done from 12 Mar 2015 to 18 Mar 2015"));
}

TEST_F(TrainGraphsTest, GraphCommandChecksThePeriodAndTheExercises)
{
    TTrainGraphsModel model(msMetric);
    EXPECT_EQ(model.Graph, TTrainGraph::Volume);
    EXPECT_EQ(GraphDistanceUnit(model.DistanceIndex), tdtKM);
    // Five volume points over March, as in the volume case above.
    model.SetPeriod(March(1), March(31));
    ASSERT_TRUE(model.Draw().Ok());
    EXPECT_EQ(model.Drawn().Title, QStringLiteral("Volume Graph"));
    EXPECT_EQ(model.Drawn().Points.size(), 5u);

    // Turned round: refused, the focus on "From Date", the last graph kept.
    model.SetPeriod(March(31), March(1));
    TGraphAnswer answer = model.Draw();
    EXPECT_EQ(answer.Message, QStringLiteral("Please, select a \"From Date\" that is before \"To Date\""));
    EXPECT_EQ(answer.Focus, TGraphFocus::FromDate);
    // A refused Draw leaves Drawn() as the last graph drawn.
    EXPECT_EQ(model.Drawn().Points.size(), 5u);

    // A period without workouts, and a choice of none.
    const QString none = QStringLiteral("There are no selected or logged exercises for the selected period");
    model.SetPeriod(March(21), March(31));
    answer = model.Draw();
    EXPECT_EQ(answer.Message, none);
    EXPECT_EQ(answer.Focus, TGraphFocus::Exercises);
    model.SetPeriod(March(1), March(31));
    // With SpecifyExercises set and Selected empty, no exercise is chosen, which draws the same
    // refusal as an empty period.
    model.SpecifyExercises = true;
    EXPECT_EQ(model.Draw().Message, none);

    model.Selected = {Running};
    model.Graph = TTrainGraph::AvgPace;
    model.DistanceIndex = 0; // miles
    ASSERT_TRUE(model.Draw().Ok());
    ASSERT_EQ(model.Drawn().Points.size(), 1u);
    // 1650 s over 3.107 miles: 531 s, 8 minutes 51 seconds a mile.
    EXPECT_NEAR(model.Drawn().Points[0].Value, 8.51, 1e-9);
    EXPECT_EQ(model.Drawn().AxisTitle, QStringLiteral("Minutes per miles"));
}

} // namespace
