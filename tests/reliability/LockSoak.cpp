// Writers of a data folder killed at random moments, on a loaded machine:
// the next writer must always find the folder free. Each writer takes the
// folder's lock as the program and korvane-cli do, writes a data file and
// ends; the kill may fall anywhere, between creating the lock file and
// writing its details included.

#include "FaultDriver.h"

#include "core/app/SingleInstance.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane::fault {

namespace {

constexpr int BusyExit = 3;
constexpr int FailedExit = 1;

/** A writer's life, in a child process: the lock, a data file, the end. */
[[noreturn]] void Writer(const QString &data, int serial)
{
    alarm(60);
    TSingleInstance lock(data, QStringLiteral("korvane-cli"));
    if (!lock.TryAcquire(0))
        _exit(lock.Busy() ? BusyExit : FailedExit);
    try {
        const QByteArray text = "<W n=\"" + QByteArray::number(serial) + "\"><T>weigh-in</T></W>";
        SaveNodeToFile(*XMLNode::Parse(text), data + QStringLiteral("/probe.dat"), DataPassString());
    } catch (...) {
        _exit(FailedExit);
    }
    _exit(0);
}

pid_t StartWriter(const QString &data, int serial)
{
    const pid_t pid = fork();
    if (pid == 0)
        Writer(data, serial);
    return pid;
}

/** How a writer ended: its exit status, or -signal. */
int Ended(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

/** Children that keep both cores busy while the soak runs. */
class TLoad
{
public:
    explicit TLoad(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                alarm(600);
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            m_pids.push_back(pid);
        }
    }
    ~TLoad()
    {
        for (pid_t pid : m_pids) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> m_pids;
};

} // namespace

int LockSoak(const QString &root, int trials, unsigned seed)
{
    const QString data = QDir(root).absolutePath() + QStringLiteral("/data");
    Wipe(root);
    if (!QDir().mkpath(data)) {
        std::printf("FAIL lock: cannot create %s\n", qPrintable(data));
        return 2;
    }
    const TLoad load(2);

    // A writer's usual length; the kills fall over three times that.
    QElapsedTimer clock;
    clock.start();
    constexpr int Warmup = 20;
    for (int i = 0; i < Warmup; ++i) {
        if (const int end = Ended(StartWriter(data, i)); end != 0) {
            std::printf("FAIL lock: a writer alone ended with %d\n", end);
            return 1;
        }
    }
    const long span = std::max<long>(long(clock.nsecsElapsed() / 1000 / Warmup) * 3, 200);

    std::mt19937 random(seed);
    int failures = 0;
    int completed = 0;
    int killed = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t victim = StartWriter(data, trial);
        usleep(useconds_t(random() % span));
        kill(victim, SIGKILL);
        const int end = Ended(victim);
        if (end == 0)
            ++completed;
        else if (end == -SIGKILL)
            ++killed;
        // Nothing else holds the folder: a busy answer is always spurious,
        // for the killed writer as for the one after it.
        QString failure;
        if (end == BusyExit)
            failure = QStringLiteral("a writer found the folder busy with no one holding it");
        else if (end != 0 && end != -SIGKILL)
            failure = QStringLiteral("a writer ended with %1").arg(end);
        else if (const int next = Ended(StartWriter(data, trial)); next != 0)
            failure = next == BusyExit ? QStringLiteral("the writer after a killed one found the folder busy")
                                       : QStringLiteral("the writer after a killed one ended with %1").arg(next);
        if (!failure.isEmpty()) {
            ++failures;
            std::printf("FAIL lock soak trial %d: %s\n", trial, qPrintable(failure));
        }
    }
    std::printf("FIGURES lock soak trials=%d failures=%d acknowledged=%d errors=0 killed=%d\n", trials, failures,
                completed, killed);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

} // namespace korvane::fault
