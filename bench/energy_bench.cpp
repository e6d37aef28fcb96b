// Energy model benchmarks: the day-by-day projection over stored records, in
// the usual case (two months of daily records, weekly weigh-ins) and the
// worst (the anchor years back, no food ever reported), and the refresh that
// runs at login. bench/README.md records the figures.

#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/EnergyRecords.h"
#include "core/energy/WeightStat.h"

#include "core/app/Clock.h"
#include "core/app/UsersData.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

using namespace korvane;

namespace {

const QDate BenchToday(2025, 6, 15);

double TodayNumber()
{
    return DateToDayNumber(BenchToday);
}

/** The clock and the logged-in user every benchmark runs with. */
void Environment()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    RegisterEnergyRecordKinds();
    static TFixedClock clock(BenchToday);
    static TUser user;
    user.UName = QStringLiteral("Bench");
    user.UHeight = 178;
    user.UBirthDate = DateToDayNumber(QDate(1985, 4, 2));
    user.USex = sexMale;
    user.UActivityLevel = 1;
    user.Login();
}

enum TShape {
    shDaily,    ///< food every day, a weigh-in every week
    shAnchored, ///< food every day, one learned weigh-in N days back, none since
    shNoFood,   ///< no food ever, a weigh-in every week
};

void AddDay(std::mt19937 &random, double day, bool food)
{
    TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
    TCalStat &r = CalStatOf(holder);
    if (food) {
        // About the upkeep of an 80 kg man of moderate activity, give or take a few hundred kcal.
        r.P = 110 + random() % 80;
        r.F = 70 + random() % 50;
        r.C = 280 + random() % 150;
        r.A = random() % 4 == 0 ? 20 : 0;
        r.Fi = 20 + random() % 15;
        r.E = MacroEnergy(r.P, r.F, r.C, r.A);
        if (random() % 3 == 0)
            r.SECE.push_back(std::make_unique<TSECERec>(
                TSECERec{0.75, QStringLiteral("Running, 6 mph"), 9.8f, int32_t(20 + random() % 40), 0}));
    }
    holder->Save();
}

void AddWeighIn(double day, double weight)
{
    auto w = std::make_unique<TWeightStat>();
    w->Weight = weight;
    AddDatedRecord(std::move(w), TWeightStat::Kind, day)->Save();
}

/**
 * A user folder with @p days of history up to today in the given shape,
 * projected once and committed; made once per run and kept.
 */
QString History(TShape shape, int days)
{
    static std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> made;
    auto &dir = made[{int(shape), days}];
    if (dir)
        return dir->path();
    Environment();
    dir = std::make_unique<QTemporaryDir>();
    OpenDatedRecords(dir->path());
    std::mt19937 random(7);
    const double today = TodayNumber();
    const double first = today - days;
    for (double d = first; d <= today; ++d) {
        const int k = int(d - first);
        const bool weighIn = shape == shAnchored ? (d == first || d == today - days + 10) : k % 7 == 0;
        if (weighIn)
            AddWeighIn(d, 80 + 4 * std::sin(k / 90.0) + double(random() % 100) / 100.0); // seasons and noise
        AddDay(random, d, shape != shNoFood);
    }
    CommitAll();
    RecomputeProjection();
    CloseDatedRecords();
    return dir->path();
}

/** Opens the index of a history as at login, outside the timing. */
void Login(benchmark::State &state, const QString &folder)
{
    state.PauseTiming();
    OpenDatedRecords(folder);
    state.ResumeTiming();
}

void Logoff(benchmark::State &state)
{
    state.PauseTiming();
    CloseDatedRecords();
    state.ResumeTiming();
}

/** The days a projection walks: from the anchor weigh-in (same rule as the walk) to today. */
int64_t DaysWalked()
{
    const double today = TodayNumber();
    const auto &weighIns = WeighInList();
    double anchor = weighIns.front()->IDDate;
    for (auto it = weighIns.rbegin(); it != weighIns.rend(); ++it) {
        const double day = (*it)->IDDate;
        TDBC *on = FindDatedRecord(TCalStat::Kind, day);
        TDBC *before = FindDatedRecord(TCalStat::Kind, day - 1);
        if (today - day > 20 && on && before && CalStatOf(on).AC != CalStatOf(before).AC) {
            anchor = day;
            break;
        }
    }
    return int64_t(today - anchor);
}

// A projection as the screens run it: after login (the records of the walk
// already in memory), recomputed on every save.
void RecomputeWarm(benchmark::State &state, TShape shape)
{
    OpenDatedRecords(History(shape, int(state.range(0))));
    RefreshEnergyModel();
    for (auto _ : state)
        RecomputeProjection();
    state.counters["days_walked"] = double(DaysWalked());
    CloseDatedRecords();
}

// The first projection after login, reading the walked records from disk.
void RecomputeCold(benchmark::State &state, TShape shape)
{
    const QString folder = History(shape, int(state.range(0)));
    int64_t walked = 0;
    for (auto _ : state) {
        Login(state, folder);
        RecomputeProjection();
        state.PauseTiming();
        walked = DaysWalked();
        state.ResumeTiming();
        Logoff(state);
    }
    state.counters["days_walked"] = double(walked);
}

void BM_Recompute_Usual(benchmark::State &state)
{
    RecomputeWarm(state, shDaily);
}

// The usual case as saving a food log runs it: a day five days back eats
// more or less, so the following days move and are written and committed.
void BM_Recompute_UsualAfterFoodEdit(benchmark::State &state)
{
    OpenDatedRecords(History(shDaily, int(state.range(0))));
    RefreshEnergyModel();
    TDBC *edited = FindDatedRecord(TCalStat::Kind, TodayNumber() - 5);
    int i = 0;
    for (auto _ : state) {
        CalStatOf(edited).E += ++i % 2 ? 300 : -300;
        edited->Save();
        RecomputeProjection();
    }
    state.counters["days_walked"] = double(DaysWalked());
    CloseDatedRecords();
}
void BM_Recompute_UsualCold(benchmark::State &state)
{
    RecomputeCold(state, shDaily);
}
void BM_Recompute_FoodDaysWalked(benchmark::State &state)
{
    RecomputeWarm(state, shAnchored);
}
void BM_Recompute_NoFoodWorst(benchmark::State &state)
{
    RecomputeWarm(state, shNoFood);
}
void BM_Recompute_NoFoodWorstCold(benchmark::State &state)
{
    RecomputeCold(state, shNoFood);
}

// Login: the index over all period files, then the refresh of the energy model.
void BM_OpenDatedRecords(benchmark::State &state)
{
    const QString folder = History(shDaily, int(state.range(0)));
    for (auto _ : state) {
        OpenDatedRecords(folder);
        Logoff(state);
    }
}

void BM_RefreshEnergyModel(benchmark::State &state)
{
    const QString folder = History(shDaily, int(state.range(0)));
    int64_t walked = 0;
    for (auto _ : state) {
        Login(state, folder);
        RefreshEnergyModel();
        state.PauseTiming();
        walked = DaysWalked();
        state.ResumeTiming();
        Logoff(state);
    }
    state.counters["days_walked"] = double(walked);
}

} // namespace

BENCHMARK(BM_Recompute_Usual)->Arg(61)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompute_UsualAfterFoodEdit)->Arg(61)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompute_UsualCold)->Arg(61)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompute_FoodDaysWalked)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompute_NoFoodWorst)->Arg(913)->Arg(1826)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompute_NoFoodWorstCold)->Arg(913)->Arg(1826)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDatedRecords)->Arg(1826)->Arg(3652)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshEnergyModel)->Arg(1826)->Arg(3652)->Unit(benchmark::kMillisecond);
