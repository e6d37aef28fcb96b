// The weekly check-in and the metabolism graphs over a generated year of
// food and weigh-ins, each as it opens after a login (the year's records
// read from the period files on the way) and with the records in memory.
// The yardstick, measured in the same run, is the built-in graph of the same
// records ("TDEE/Calories Burned by Exercise/Calories Eaten") over the same
// year: bench/README.md records the figures as ratios to it.

#include "core/energy/BodyGraphs.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/CheckInModel.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/EnergyRecords.h"
#include "core/energy/Metabolism.h"
#include "core/energy/WeightStat.h"

#include "core/app/Clock.h"
#include "core/app/UsersData.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

using namespace korvane;

namespace {

const QDate BenchToday(2025, 6, 15);
constexpr int Year = 365;

double TodayNumber()
{
    return DateToDayNumber(BenchToday);
}

/**
 * A user folder with a year up to today: food on six days of seven (with a
 * run now and then), weigh-ins on four days of seven drifting down through
 * the year, a lose goal; projected once and committed. Made once a run.
 */
QString YearOfRecords()
{
    static std::unique_ptr<QTemporaryDir> dir;
    if (dir)
        return dir->path();
    RegisterEnergyRecordKinds();
    static TFixedClock clock(BenchToday);
    static TUser user;
    user.UName = QStringLiteral("Bench");
    user.UHeight = 178;
    user.UBirthDate = DateToDayNumber(QDate(1985, 4, 2));
    user.USex = sexMale;
    user.UActivityLevel = 1;
    user.Login();
    dir = std::make_unique<QTemporaryDir>();
    OpenDatedRecords(dir->path());
    std::mt19937 random(11);
    const double today = TodayNumber();
    for (int k = 0; k <= Year; ++k) {
        const double day = today - Year + k;
        if (k % 7 != 3) {
            TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
            TCalStat &r = CalStatOf(holder);
            r.P = 110 + random() % 80;
            r.F = 60 + random() % 50;
            r.C = 250 + random() % 150;
            r.E = MacroEnergy(r.P, r.F, r.C, r.A);
            if (random() % 3 == 0)
                r.SECE.push_back(std::make_unique<TSECERec>(
                    TSECERec{0.75, QStringLiteral("Running, 6 mph"), 9.8f, int32_t(20 + random() % 40), 0}));
            holder->Save();
        }
        if (k % 7 == 0 || k % 7 == 2 || k % 7 == 4 || k % 7 == 5) {
            auto w = std::make_unique<TWeightStat>();
            w->Weight = 88 - 6.0 * k / Year + double(random() % 120) / 100.0;
            AddDatedRecord(std::move(w), TWeightStat::Kind, day)->Save();
        }
    }
    auto goal = std::make_unique<TWeightGoalStat>();
    goal->WeightGoal = wgLose;
    goal->TargetWeight = 78;
    goal->TargetDate = today + 90;
    AddDatedRecord(std::move(goal), TWeightGoalStat::Kind, today - 30)->Save();
    CommitAll();
    RecomputeProjection();
    CloseDatedRecords();
    return dir->path();
}

/** Logs in outside the timing: the index opened and the energy model refreshed (two months in memory). */
void Login(benchmark::State &state, const QString &folder)
{
    state.PauseTiming();
    OpenDatedRecords(folder);
    RefreshEnergyModel();
    state.ResumeTiming();
}

void Logoff(benchmark::State &state)
{
    state.PauseTiming();
    CloseDatedRecords();
    state.ResumeTiming();
}

/** A graph over the year as the graphs window opens on it after a login. */
void GraphAfterLogin(benchmark::State &state, TBodyGraph graph)
{
    const QString folder = YearOfRecords();
    size_t points = 0;
    for (auto _ : state) {
        Login(state, folder);
        const TGraphData g = BuildBodyGraph(graph, TodayNumber() - Year, TodayNumber(), msMetric, eCalories);
        points = g.Lines.front().Points.size();
        benchmark::DoNotOptimize(points);
        Logoff(state);
    }
    state.counters["points"] = double(points);
}

/** The same once the records are in memory (drawn again, or another graph of the page). */
void GraphWarm(benchmark::State &state, TBodyGraph graph)
{
    OpenDatedRecords(YearOfRecords());
    RefreshEnergyModel();
    BuildBodyGraph(graph, TodayNumber() - Year, TodayNumber(), msMetric, eCalories);
    for (auto _ : state) {
        const TGraphData g = BuildBodyGraph(graph, TodayNumber() - Year, TodayNumber(), msMetric, eCalories);
        benchmark::DoNotOptimize(g.Lines.front().Points.size());
    }
    CloseDatedRecords();
}

// The yardstick: the built-in graph of the same records.
void BM_Baseline_TDEEGraphAfterLogin(benchmark::State &state)
{
    GraphAfterLogin(state, TBodyGraph::TDEEBurnedEaten);
}
void BM_Baseline_TDEEGraphWarm(benchmark::State &state)
{
    GraphWarm(state, TBodyGraph::TDEEBurnedEaten);
}

void BM_MetabolismExpenditureAfterLogin(benchmark::State &state)
{
    GraphAfterLogin(state, TBodyGraph::Expenditure);
}
void BM_MetabolismExpenditureWarm(benchmark::State &state)
{
    GraphWarm(state, TBodyGraph::Expenditure);
}
void BM_MetabolismWeightsWarm(benchmark::State &state)
{
    GraphWarm(state, TBodyGraph::TrendAndProjected);
}

// The series alone, every figure of every day of the year.
void BM_MetabolismSeriesYearWarm(benchmark::State &state)
{
    OpenDatedRecords(YearOfRecords());
    RefreshEnergyModel();
    for (auto _ : state) {
        const std::vector<TMetabolismDay> days = MetabolismSeries(TodayNumber() - Year, TodayNumber());
        benchmark::DoNotOptimize(days.data());
    }
    CloseDatedRecords();
}

// The check-in as it opens at login, and opened again from the menu.
void BM_CheckInAfterLogin(benchmark::State &state)
{
    const QString folder = YearOfRecords();
    for (auto _ : state) {
        Login(state, folder);
        const TCheckInTexts t = CheckInTexts(ComputeCheckIn(TodayNumber()));
        benchmark::DoNotOptimize(t.Heading.size());
        Logoff(state);
    }
}
void BM_CheckInWarm(benchmark::State &state)
{
    OpenDatedRecords(YearOfRecords());
    RefreshEnergyModel();
    for (auto _ : state) {
        const TCheckInTexts t = CheckInTexts(ComputeCheckIn(TodayNumber()));
        benchmark::DoNotOptimize(t.Heading.size());
    }
    CloseDatedRecords();
}

} // namespace

BENCHMARK(BM_Baseline_TDEEGraphAfterLogin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetabolismExpenditureAfterLogin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_TDEEGraphWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetabolismExpenditureWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetabolismWeightsWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetabolismSeriesYearWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckInAfterLogin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckInWarm)->Unit(benchmark::kMillisecond);
