// From process start to the login window, and memory after a login with the
// whole food database, against a bare Qt dialog program started the same way.

#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/storage/DayNumber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

QTemporaryDir &DataHome()
{
    static QTemporaryDir home;
    static bool ready = false;
    if (!ready) {
        ready = true;
        // The data folder is home/Korvane. Run passes home's path to the children as
        // XDG_DATA_HOME.
        SetDataFolder(home.filePath(QStringLiteral("Korvane")));
        // The program's own start-up installs the shipped files and then creates the Probe user.
        // The child runs log in as that user through KORVANE_PROBE_USER.
        StartProgram({.InstallShippedFiles = true});
        TNewUserData probe;
        probe.Name = QStringLiteral("Probe");
        probe.BirthDate = DateToDayNumber(QDate(1980, 5, 1));
        probe.Height = 175;
        probe.Weight = 75;
        CreateNewUser(probe);
        Logoff();
        StopProgram();
        // Clears the folder set above once the program has stopped.
        SetDataFolder({});
    }
    return home;
}

// Holds one child run: its wall time and the name/value pairs it printed.
struct TRun
{
    double wallMs = 0;
    QMap<QByteArray, double> values;
};

// Wall time covers process creation through exit. If the child outlives the 60-second wait, the
// time is about the wait itself. Only stdout lines with exactly two space-separated parts are
// kept: "rss-kb 84512" stores 84512 under rss-kb. The baseline's single-word "shown" line stores
// nothing.
TRun Run(const QString &program)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), DataHome().path());
    // The offscreen platform lets windows be created without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVANE_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("KORVANE_PROBE_USER"), QStringLiteral("Probe"));
    process.setProcessEnvironment(env);
    QElapsedTimer wall;
    wall.start();
    process.start(program, {});
    process.waitForFinished(60000);
    TRun run;
    run.wallMs = double(wall.nsecsElapsed()) / 1e6;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            run.values.insert(parts[0], parts[1].toDouble());
    }
    return run;
}

void BM_Startup_BareQtDialog(benchmark::State &state)
{
    // Each iteration reports the child's wall time, in seconds, as its own time.
    for (auto _ : state)
        state.SetIterationTime(Run(QStringLiteral(KORVANE_BASELINE)).wallMs / 1000.0);
}

void BM_Startup_KorvaneToLoginWindow(benchmark::State &state)
{
    DataHome();
    TRun run;
    for (auto _ : state) {
        run = Run(QStringLiteral(KORVANE_PROGRAM));
        // The one-second splash hold is asked for; it is not start-up work.
        state.SetIterationTime((run.wallMs - run.values.value("splash-hold-ms")) / 1000.0);
    }
    // Reads the last iteration's run. A missing key yields 0.
    state.counters["rss_at_login_window_MB"] = run.values.value("rss-kb") / 1024.0;
    state.counters["rss_after_login_MB"] = run.values.value("rss-after-login-kb") / 1024.0;
}

// Only five iterations, since each one starts a whole process. UseManualTime makes the reported
// time the values given to SetIterationTime.
BENCHMARK(BM_Startup_BareQtDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Startup_KorvaneToLoginWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
