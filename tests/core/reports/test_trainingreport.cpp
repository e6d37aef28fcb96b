// The Training report: the period's exercises, lifts, intensity, volume,
// density, distance and time per day and for the whole period.
#include "../training/TrainingTestSupport.h"
#include "ReportRows.h"

#include "core/app/StringUtils.h"
#include "core/energy/EnergyRecords.h"
#include "core/reports/MyReports.h"
#include "core/reports/ReportsModel.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class TrainingReport : public TrainingTest
{
protected:
    // Bench and Squat are weight drills and Run is distance and time. No drill 99 is added, so
    // lines using it refer to a missing exercise.
    static constexpr int32_t Bench = 30;
    static constexpr int32_t Squat = 31;
    static constexpr int32_t Run = 40;

    void SetUp() override
    {
        // Energy record kinds are registered before the base SetUp runs.
        RegisterEnergyRecordKinds();
        TrainingTest::SetUp();
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(Squat, QStringLiteral("Squat"), tdmWeight);
        AddDrill(Run, QStringLiteral("Run"), tdmDistanceTime);
        // A 100 kg single on 1 March gives the bench a 1RM of 100, so 80 kg counts as 80%.
        AddWeightPR(Bench, Day(2015, 3, 1), QStringLiteral("100"), 1);

        // 2 March: bench 3 x 5 x 80 kg in a section done twice (60 minutes),
        // then squats 1 x 25 x 220 lbs in a workout without a duration.
        TWorkout bench = Workout(Day(2015, 3, 2), 60);
        // Reps 2 repeats the lines after the section: 3 sets x 5 reps x 2 = 30 lifts, and 30 x 80
        // = 2400 kg.
        auto section = std::make_unique<TWSection>();
        section->Reps = 2;
        bench.WSets.push_back(std::move(section));
        bench.WSets.push_back(Line(Bench, 3, QStringLiteral("5"), TWeightWrap(QStringLiteral("80"), tdtKG)));
        SaveLoggedWorkout(bench, -1, -1);
        TWorkout squat = Workout(Day(2015, 3, 2), -1);
        // 25 x 220 lbs is 2500 kg, which brings 2 March to 4900 kg and 55 lifts.
        squat.WSets.push_back(Line(Squat, 1, QStringLiteral("25"), TWeightWrap(QStringLiteral("220"), tdtLBS)));
        SaveLoggedWorkout(squat, -1, -1);

        // 4 March: 5000 meters run in 25 minutes; a line of a missing exercise.
        TWorkout run = Workout(Day(2015, 3, 4), 30);
        // The run line has no sets, reps or weight, only 5000 m in 1500 seconds.
        auto line = Line(Run, -1, QString(), TWeightWrap());
        line->WDist = TDistWrap(5000, tdtMeters);
        line->WDuration = 1500;
        run.WSets.push_back(std::move(line));
        // The drill 99 line adds no volume or lifts, so 4 March shows 0 kg and 0 lifts.
        run.WSets.push_back(Line(99, 1, QStringLiteral("5"), TWeightWrap(QStringLiteral("50"), tdtKG)));
        SaveLoggedWorkout(run, -1, -1);
    }

    static TWorkout Workout(double day, int minutes)
    {
        TWorkout w;
        w.Name = QStringLiteral("Session");
        w.WDate = day;
        w.Duration = minutes;
        return w;
    }

    static std::unique_ptr<TDrillSet> Line(int32_t drill, int sets, const QString &reps, const TWeightWrap &weight)
    {
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = drill;
        line->WSets = sets;
        line->WReps = reps;
        line->WWeight = weight;
        return line;
    }

    // Always builds the Training report for 1 to 7 March 2015, which holds every workout of the
    // fixture.
    QList<TRow> Build(TReportsModel &model)
    {
        model.Kind = rkTraining;
        model.FromDate = Day(2015, 3, 1);
        model.ToDate = Day(2015, 3, 7);
        m_report = TMyReport();
        model.Build(m_report);
        return Rows(m_report);
    }

    TMyReport m_report;
};

TEST_F(TrainingReport, ExercisesOfThePeriodInOrderOfFirstUse)
{
    // Exercises are listed in order of first use. Drill 99 never appears, and a reversed range
    // gives none.
    EXPECT_EQ(PeriodExercises(Day(2015, 3, 1), Day(2015, 3, 7)), (QList<int32_t>{Bench, Squat, Run}));
    EXPECT_EQ(PeriodExercises(Day(2015, 3, 3), Day(2015, 3, 7)), QList<int32_t>{Run});
    EXPECT_TRUE(PeriodExercises(Day(2015, 3, 7), Day(2015, 3, 1)).isEmpty());

    TReportsModel model(msMetric, eCalories);
    EXPECT_EQ(model.DistUnit, tdtKM);
    EXPECT_EQ(TReportsModel(msUS_Imperial, eCalories).DistUnit, tdtMiles);
    model.FromDate = Day(2015, 3, 1);
    model.ToDate = Day(2015, 3, 7);
    EXPECT_EQ(model.ExerciseListHeader(), QStringLiteral("Exercises"));
    model.AllExercises = false;
    // With AllExercises off, the header names the model's current range.
    EXPECT_EQ(model.ExerciseListHeader(), QStringLiteral("Exercises done from 1 Mar 2015 to 7 Mar 2015"));
}

TEST_F(TrainingReport, MetricRowsAndTheWholePeriod)
{
    TReportsModel model(msMetric, eCalories);
    const auto rows = Build(model);
    EXPECT_TRUE(m_report.ReportHTML.contains(QStringLiteral("<h1>Training Report</h1>")));
    EXPECT_TRUE(m_report.ReportHTML.contains(QStringLiteral("<h2>Exercises: All from the period</h2>")));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].Cells, L({"Date", "Avg. %1RM", "Avg. %NRM", "Volume", "Total Lifts", "Density", "Distance",
                                "Time", "Avg. Pace", "Avg. Speed"}));
    // 30 bench lifts at 80% of the 1RM and 90% of the 5RM (88.88 kg); 25
    // squats with no record: 100 kg each, but beyond 20 repetitions.
    EXPECT_EQ(rows[1].Cells,
              L({"2 March 2015", "80%", "90%", "4900 kg", "55 lifts", "82 kg per min", "N/A", "N/A", "", ""}));
    const TDistWrap fiveKm(5, tdtKM);
    EXPECT_EQ(rows[2].Cells, (QStringList{QStringLiteral("4 March 2015"), QStringLiteral("N/A"), QStringLiteral("N/A"),
                                          QStringLiteral("0 kg"), QStringLiteral("0 lifts"), QStringLiteral("N/A"),
                                          QStringLiteral("5 km"), QStringLiteral("00:25:00"), PaceText(fiveKm, 1500),
                                          SpeedText(fiveKm, 1500)}));
    EXPECT_FALSE(PaceText(fiveKm, 1500).isEmpty());
    EXPECT_EQ(rows[3].Class, QStringLiteral("table_subheader"));
    // The period: 4900 kg over 90 minutes.
    EXPECT_EQ(rows[3].Cells,
              (QStringList{QStringLiteral("For The Whole Period"), QStringLiteral("80%"), QStringLiteral("90%"),
                           QStringLiteral("4900 kg"), QStringLiteral("55 lifts"), QStringLiteral("54 kg per min"),
                           QStringLiteral("5 km"), QStringLiteral("00:25:00"), PaceText(fiveKm, 1500),
                           SpeedText(fiveKm, 1500)}));
}

TEST_F(TrainingReport, AnEmptyLineEndsTheRepeatedSection)
{
    // 6 March: a section done three times with 5 bench presses at 80 kg,
    // an empty line, then 5 more presses done once.
    TWorkout w = Workout(Day(2015, 3, 6), 20);
    auto section = std::make_unique<TWSection>();
    section->Reps = 3;
    w.WSets.push_back(std::move(section));
    w.WSets.push_back(Line(Bench, 1, QStringLiteral("5"), TWeightWrap(QStringLiteral("80"), tdtKG)));
    // An empty line ends the section: 5 x 3 + 5 = 20 lifts, 20 x 80 = 1600 kg, and 1600 / 20
    // minutes = 80 kg per minute.
    w.WSets.push_back(Line(-1, -1, QString(), TWeightWrap()));
    w.WSets.push_back(Line(Bench, 1, QStringLiteral("5"), TWeightWrap(QStringLiteral("80"), tdtKG)));
    ASSERT_EQ(w.GetLifts(), 20);
    SaveLoggedWorkout(w, -1, -1);

    TReportsModel model(msMetric, eCalories);
    const auto rows = Build(model);
    ASSERT_EQ(rows.size(), 5);
    // The new 6 March row sits before the subheader, so the table now has five rows.
    EXPECT_EQ(rows[3].Cells.mid(0, 6), L({"6 March 2015", "80%", "90%", "1600 kg", "20 lifts", "80 kg per min"}));
}

TEST_F(TrainingReport, ALineOfAMissingExerciseEndsTheRepeatedSectionToo)
{
    // 6 March: a section done three times with 5 bench presses at 80 kg, a
    // line of an exercise no longer in the dictionary, then 5 presses once.
    TWorkout w = Workout(Day(2015, 3, 6), 20);
    auto section = std::make_unique<TWSection>();
    section->Reps = 3;
    w.WSets.push_back(std::move(section));
    w.WSets.push_back(Line(Bench, 1, QStringLiteral("5"), TWeightWrap(QStringLiteral("80"), tdtKG)));
    // The missing-exercise line ends the section and adds nothing, so the totals match the
    // empty-line case.
    w.WSets.push_back(Line(99, 1, QStringLiteral("5"), TWeightWrap(QStringLiteral("50"), tdtKG)));
    w.WSets.push_back(Line(Bench, 1, QStringLiteral("5"), TWeightWrap(QStringLiteral("80"), tdtKG)));
    SaveLoggedWorkout(w, -1, -1);

    TReportsModel model(msMetric, eCalories);
    const auto rows = Build(model);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[3].Cells.mid(0, 6), L({"6 March 2015", "80%", "90%", "1600 kg", "20 lifts", "80 kg per min"}));
}

TEST_F(TrainingReport, PoundsMilesAndChosenExercises)
{
    TReportsModel model(msUS_Imperial, eCalories);
    model.AllExercises = false;
    model.SelectedExercises = {Run, Squat};
    model.SetTicked(rkTraining, 0, false);
    // Unticking columns 0 and 1 removes both percentage columns, so Volume becomes cell 1.
    model.SetTicked(rkTraining, 1, false);
    const auto rows = Build(model);
    EXPECT_TRUE(m_report.ReportHTML.contains(QStringLiteral("<h2>Exercises: Run; Squat; </h2>")));
    ASSERT_EQ(rows.size(), 4);
    // Squats: 25 x 220 lbs, kept in pounds, over the day's 60 minutes.
    EXPECT_EQ(rows[1].Cells.mid(0, 6), L({"2 March 2015", "5500 lbs", "25 lifts", "92 lbs per min", "N/A", "N/A"}));
    // Converting with GetQuantIn keeps the expected pace tied to the same miles value the report
    // uses.
    const double miles = TDistWrap(5000, tdtMeters).GetQuantIn(tdtMiles);
    EXPECT_EQ(rows[2].Cells[4], FormatUserNumber(miles, 3) + QStringLiteral(" miles"));
    EXPECT_EQ(rows[2].Cells[4], QStringLiteral("3.107 miles"));
    EXPECT_EQ(rows[2].Cells[6], PaceText(TDistWrap(miles, tdtMiles), 1500));

    // A day whose workouts hold none of the chosen exercises still has its row.
    model.SelectedExercises = {Bench};
    const auto benchOnly = Build(model);
    ASSERT_EQ(benchOnly.size(), 4);
    // 4 March keeps its row with zero values even though none of its exercises is chosen.
    EXPECT_EQ(benchOnly[2].Cells.mid(0, 5), L({"4 March 2015", "0 lbs", "0 lifts", "N/A", "N/A"}));

    // No exercise chosen: the header row only.
    model.SelectedExercises.clear();
    // An empty selection gives the header row only.
    EXPECT_EQ(Build(model).size(), 1);
}

} // namespace
