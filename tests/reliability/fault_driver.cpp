// Kill, I/O-error, random-kill and power-loss sweeps of the storage
// operations (FaultDriver.h), run as CTest tests.
//
//   korvane_fault_driver sweep OP WORK SHIM [MODES]  every injection at every counted file operation
//   korvane_fault_driver soak OP WORK TRIALS [SEED]  SIGKILL at random moments
//   korvane_fault_driver powerloss OP WORK SHIM      the states a power cut can leave
//   korvane_fault_driver run OP FOLDER               the operation alone (what runs under the shim)
//   korvane_fault_driver locksoak WORK TRIALS [SEED] writers killed at random, the next one never refused
//
// MODES is a comma-separated list of kill, enospc, eio, short, full (ENOSPC
// from the Nth operation on); all by default. Each command prints one line
// of figures per mode ("FIGURES op mode trials failures") and every failure,
// and exits non-zero when there was one.

#include "FaultDriver.h"
#include "PowerLoss.h"

#include "core/storage/VarConsts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;
using namespace korvane::fault;

namespace {

// The four ways a child run can end. Acknowledged needs exit 0 and an "ACK" line. Error needs exit
// 1 and an "ERROR" line. Killed means the process was ended by SIGKILL. Crashed covers everything
// else and is the default, so an unexpected exit code or a missing marker counts against the
// operation.
enum class TOutcome { Acknowledged, Error, Killed, Crashed };

// The classified result of one child run, with its stdout and stderr merged and trimmed.
struct TChild
{
    TOutcome Outcome = TOutcome::Crashed;
    QString Output;
};

// The driver runs its own binary again with the "run" command, so a child executes exactly the
// code under test.
QString Self()
{
    return QCoreApplication::applicationFilePath();
}

/** Runs "run OP FOLDER" in a new process with @p env added. */
TChild RunChild(const QString &op, const QString &work, const QStringList &env)
{
    // A single pipe carries both stdout and stderr of the child back to this process.
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe");
    const QByteArray self = QFile::encodeName(Self());
    const QByteArray opName = op.toUtf8();
    const QByteArray folder = QFile::encodeName(work);
    // The environment is this process's own environment followed by the extra entries. It is built
    // before fork so that the child only has to dup2, close and execve. The byte arrays in
    // envBytes own the strings that envp points into.
    std::vector<QByteArray> envBytes;
    for (char **e = environ; *e; ++e)
        envBytes.emplace_back(*e);
    for (const QString &e : env)
        envBytes.push_back(e.toUtf8());
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // A run that hangs is stopped (and reported) after a minute.
        alarm(60);
        // Both output streams go into the pipe, so Output holds the ACK or ERROR line together
        // with any diagnostics.
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        char *argv[] = {const_cast<char *>(self.constData()), const_cast<char *>("run"),
                        const_cast<char *>(opName.constData()), const_cast<char *>(folder.constData()), nullptr};
        // The pending alarm survives execve. If execve itself fails, the exit code 127 falls
        // through to Crashed below.
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    // The parent must close its write end, or the read loop would never see end of file.
    close(out[1]);
    QByteArray text;
    char buffer[4096];
    // The loop reads until end of file and retries only when a read was interrupted by a signal.
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    TChild child;
    child.Output = QString::fromUtf8(text).trimmed();
    // A SIGKILL comes from the shim's kill action (or an outside kill) and counts as Killed. A
    // SIGALRM means the 60-second alarm fired; it stays Crashed and gets a "hung" prefix.
    if (WIFSIGNALED(status)) {
        child.Outcome = WTERMSIG(status) == SIGKILL ? TOutcome::Killed : TOutcome::Crashed;
        if (WTERMSIG(status) == SIGALRM)
            child.Output = QStringLiteral("hung for a minute; ") + child.Output;
    }
    else if (WEXITSTATUS(status) == 0 && text.contains("ACK"))
        child.Outcome = TOutcome::Acknowledged;
    else if (WEXITSTATUS(status) == 1 && text.contains("ERROR"))
        child.Outcome = TOutcome::Error;
    return child;
}

// One line of the shim's log. Only seq, kind, fd, writable, result, errno and the first path
// (field 9) are kept. The offset, length, data offset and second path are dropped.
struct TLogLine
{
    long Seq = 0;
    QString Kind;
    int Fd = -1;
    bool Writable = false;
    long Result = 0;
    int Errno = 0;
    QString Path;
};

// Lines with fewer than 10 space-separated fields are skipped, which includes the empty piece
// after the final newline.
std::vector<TLogLine> ReadLog(const QString &file)
{
    std::vector<TLogLine> lines;
    for (const QByteArray &line : ReadRaw(file).split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 10)
            continue;
        TLogLine l;
        l.Seq = f[0].toLong();
        l.Kind = QString::fromLatin1(f[1]);
        l.Fd = f[2].toInt();
        l.Writable = f[3] == "1";
        l.Result = f[4].toLong();
        l.Errno = f[5].toInt();
        l.Path = QString::fromUtf8(f[9]);
        lines.push_back(l);
    }
    return lines;
}

/** An injected failure the operation may not pass over in silence. */
bool MustBeReported(const TLogLine &l)
{
    if (l.Kind == u"close" || l.Kind == u"open")
        return l.Writable;
    return l.Kind != u"unlink" && l.Kind != u"rmdir";
}

// Counts for one mode. Failures is tallied separately from the outcome counters, so a crash adds
// to Trials and Failures but to no outcome counter.
struct TFigures
{
    int Trials = 0;
    int Failures = 0;
    int Acknowledged = 0;
    int Errors = 0;
    int Killed = 0;
};

// Keeps a pristine tree built once and a work tree that is copied fresh from it before every
// trial. It also holds the before and after snapshots that Compare judges a trial against.
class TSweep
{
public:
    // Wipes the whole root so nothing from an earlier invocation survives. It then prepares
    // pristine, and runs the operation once in this process without the shim to record the
    // expected after-state.
    TSweep(const TOperation &op, const QString &root) : m_op(op), m_root(QDir(root).absolutePath())
    {
        m_pristine = m_root + QStringLiteral("/pristine");
        m_work = m_root + QStringLiteral("/work");
        Wipe(m_root);
        QDir().mkpath(m_pristine + QStringLiteral("/home"));
        QDir().mkpath(m_pristine + QStringLiteral("/data"));
        m_op.Prepare(m_pristine);
        m_before = Snapshot(m_pristine, m_op.RandomIDs);
        Reset();
        m_op.Run(m_work);
        Recover();
        m_after = Snapshot(m_work, m_op.RandomIDs);
    }

    const QString &Work() const { return m_work; }
    const QString &Root() const { return m_root; }

    // After Reset, the work folder is an exact copy of pristine.
    void Reset()
    {
        Wipe(m_work);
        CopyTree(m_pristine, m_work);
    }

    // The operation's recovery hook is optional; it plays the part of the next program start.
    void Recover()
    {
        if (m_op.Recover)
            m_op.Recover(m_work);
    }

    /** Checks the work folder after a trial; empty when sound. */
    QString Check(TOutcome outcome)
    {
        try {
            Recover();
        } catch (const EKorvaneError &e) {
            return QStringLiteral("the next start cannot recover: %1").arg(e.detail());
        }
        const bool killed = outcome == TOutcome::Killed;
        // The acknowledged flag tells Compare that the after-state is owed. The killed flag marks
        // a run that was cut off part way.
        const QString state =
            Compare(m_op, m_before, m_after, Snapshot(m_work, m_op.RandomIDs), outcome == TOutcome::Acknowledged, killed);
        if (!state.isEmpty() || !killed)
            return state;
        // The next run must finish the job and clear what the kill left.
        try {
            m_op.Run(m_work);
            Recover();
        } catch (const EKorvaneError &e) {
            return QStringLiteral("the run after the kill fails: %1").arg(e.detail());
        }
        // The run after a kill is held to the full after-state, just as if the operation had
        // acknowledged.
        const QString again = Compare(m_op, m_before, m_after, Snapshot(m_work, m_op.RandomIDs), true, false);
        return again.isEmpty() ? QString() : QStringLiteral("after the next run: ") + again;
    }

    TSnapshot m_before;
    TSnapshot m_after;

private:
    // This is a reference, so the operation must outlive the sweep.
    const TOperation &m_op;
    QString m_root;
    QString m_pristine;
    QString m_work;
};

// KORVANE_FI_ROOT is set to the work folder, so only file operations below it are counted and
// numbered. HOME and XDG_DATA_HOME are placed inside work, so writes there are counted too.
QStringList ShimEnvironment(const QString &shim, const QString &work)
{
    return {QStringLiteral("LD_PRELOAD=") + shim, QStringLiteral("KORVANE_FI_ROOT=") + work,
            QStringLiteral("HOME=") + work + QStringLiteral("/home"),
            QStringLiteral("XDG_DATA_HOME=") + work + QStringLiteral("/home/.local/share")};
}

// The flush keeps the figures line in order with output written by later children.
void Report(const char *op, const QString &mode, const TFigures &f)
{
    std::printf("FIGURES %s %s trials=%d failures=%d acknowledged=%d errors=%d killed=%d\n", op, qPrintable(mode),
                f.Trials, f.Failures, f.Acknowledged, f.Errors, f.Killed);
    std::fflush(stdout);
}

// First comes one clean run under the shim, with logging but no injection, to number every counted
// operation. Then each mode runs one trial per logged operation, injecting at that sequence
// number. For example, 40 logged operations give 40 kill trials, but short trials only at the
// write entries.
int Sweep(const TOperation &op, const QString &root, const QString &shim, const QStringList &modes)
{
    TSweep sweep(op, root);
    const QString log = sweep.Root() + QStringLiteral("/ops.log");

    // The operations a clean run makes.
    sweep.Reset();
    // The shim appends to its log, so the old file is removed before each run.
    QFile::remove(log);
    QStringList env = ShimEnvironment(shim, sweep.Work());
    const TChild clean = RunChild(QString::fromLatin1(op.Name), sweep.Work(), env + QStringList{QStringLiteral("KORVANE_FI_LOG=") + log});
    // If the operation already fails without a fault, no trial could be judged.
    if (clean.Outcome != TOutcome::Acknowledged) {
        std::printf("FAIL %s: the operation fails under the shim without any fault: %s\n", op.Name,
                    qPrintable(clean.Output));
        return 1;
    }
    const std::vector<TLogLine> ops = ReadLog(log);
    std::printf("OPERATIONS %s %zu\n", op.Name, ops.size());

    int failures = 0;
    for (const QString &mode : modes) {
        TFigures f;
        for (const TLogLine &at : ops) {
            if (mode == u"short" && at.Kind != u"write")
                continue;
            sweep.Reset();
            QFile::remove(log);
            QStringList trialEnv = env;
            trialEnv << QStringLiteral("KORVANE_FI_AT=%1").arg(at.Seq) << QStringLiteral("KORVANE_FI_LOG=") + log;
            // Mode "full" imitates a full disk. It returns ENOSPC from operation N on, but after
            // the first failure it lets unlink, rmdir and close through.
            if (mode == u"full")
                trialEnv << QStringLiteral("KORVANE_FI_ACTION=enospc") << QStringLiteral("KORVANE_FI_PERSIST=1")
                         << QStringLiteral("KORVANE_FI_SPARE=unlink,rmdir,close");
            else
                trialEnv << QStringLiteral("KORVANE_FI_ACTION=") + mode;
            const TChild child = RunChild(QString::fromLatin1(op.Name), sweep.Work(), trialEnv);
            ++f.Trials;
            QString failure;
            switch (child.Outcome) {
            case TOutcome::Acknowledged: ++f.Acknowledged; break;
            case TOutcome::Error: ++f.Errors; break;
            case TOutcome::Killed: ++f.Killed; break;
            case TOutcome::Crashed: failure = QStringLiteral("the process crashed: ") + child.Output.right(300); break;
            }
            // Outside kill mode nothing injects a kill, so a death is a failure whatever the
            // state.
            if (child.Outcome == TOutcome::Killed && mode != u"kill")
                failure = QStringLiteral("the process died");
            // An acknowledged run is checked against its own log. Any operation from the injection
            // point on that failed with ENOSPC or EIO and must be reported makes the
            // acknowledgement false. Kill mode has no failed operation to find, and short mode
            // only shortens a write.
            if (child.Outcome == TOutcome::Acknowledged && mode != u"kill" && mode != u"short") {
                for (const TLogLine &l : ReadLog(log)) {
                    if (l.Seq >= at.Seq && l.Result == -1 && (l.Errno == ENOSPC || l.Errno == EIO) && MustBeReported(l)) {
                        failure = QStringLiteral("success reported after a failed %1 of %2").arg(l.Kind, l.Path);
                        break;
                    }
                }
            }
            // The folder is checked only when no earlier failure was found; a crash has already
            // recorded one.
            if (failure.isEmpty())
                failure = sweep.Check(child.Outcome);
            if (!failure.isEmpty()) {
                ++f.Failures;
                std::printf("FAIL %s %s at operation %ld (%s %s): %s\n", op.Name, qPrintable(mode), at.Seq,
                            qPrintable(at.Kind), qPrintable(QFileInfo(at.Path).fileName()), qPrintable(failure));
            }
        }
        Report(op.Name, mode, f);
        failures += f.Failures;
    }
    return failures == 0 ? 0 : 1;
}

// Runs without the shim. It forks a child that runs the operation in this process's code, then
// SIGKILLs it after a random delay.
int Soak(const TOperation &op, const QString &root, int trials, unsigned seed)
{
    TSweep sweep(op, root);
    // The kill moments spread over the operation as this machine runs it now.
    qint64 total = 0;
    // The operation is timed three times. The span is three times the average run in microseconds,
    // and at least 200. For example, 6,000,000 ns in total gives 2000 µs on average and a span of
    // 6000 µs.
    for (int i = 0; i < 3; ++i) {
        sweep.Reset();
        QElapsedTimer timer;
        timer.start();
        op.Run(sweep.Work());
        total += timer.nsecsElapsed();
    }
    const long span = std::max<long>(long(total / 3 / 1000) * 3, 200);
    // The delays come from a generator seeded with the given seed, so the same seed gives the same
    // sequence of delays.
    std::mt19937 random(seed);
    TFigures f;
    for (int trial = 0; trial < trials; ++trial) {
        sweep.Reset();
        // The child writes one byte to this pipe only after Run returns true. This tells an
        // acknowledgement apart even when the SIGKILL lands after it.
        int ack[2];
        if (pipe(ack) != 0)
            return 2;
        const pid_t pid = fork();
        if (pid == 0) {
            // The child leaves through _exit, so the stdio buffers it copied from the parent are
            // not flushed a second time.
            alarm(60);
            close(ack[0]);
            try {
                if (op.Run(sweep.Work()) && write(ack[1], "A", 1) != 1)
                    _exit(2);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        close(ack[1]);
        // If the child has already exited, the kill reaches only a zombie, and the status shows a
        // normal exit.
        usleep(useconds_t(random() % span));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        char c = 0;
        // Both write ends are closed by now, so this read returns 1 or 0 without blocking.
        const bool acknowledged = read(ack[0], &c, 1) == 1;
        close(ack[0]);
        ++f.Trials;
        TOutcome outcome = TOutcome::Killed;
        // A normal exit without the byte is an Error. A signal other than SIGKILL, such as the
        // alarm, is a Crash.
        if (!WIFSIGNALED(status))
            outcome = acknowledged ? TOutcome::Acknowledged : TOutcome::Error;
        else if (WTERMSIG(status) != SIGKILL)
            outcome = TOutcome::Crashed;
        // A child killed after its acknowledgement still owes what it acknowledged.
        const TOutcome judged = acknowledged ? TOutcome::Acknowledged : outcome;
        switch (outcome) {
        case TOutcome::Acknowledged: ++f.Acknowledged; break;
        case TOutcome::Error: ++f.Errors; break;
        case TOutcome::Killed: ++f.Killed; break;
        case TOutcome::Crashed: break;
        }
        QString failure;
        // Soak injects no fault, so an operation error is a failure just like a crash.
        if (outcome == TOutcome::Crashed)
            failure = QStringLiteral("crashed");
        else if (outcome == TOutcome::Error)
            failure = QStringLiteral("the operation failed without a fault");
        else
            failure = sweep.Check(judged == TOutcome::Acknowledged && outcome == TOutcome::Killed ? TOutcome::Acknowledged
                                                                                                : outcome);
        if (!failure.isEmpty()) {
            ++f.Failures;
            std::printf("FAIL %s soak trial %d: %s\n", op.Name, trial, qPrintable(failure));
        }
    }
    Report(op.Name, QStringLiteral("soak"), f);
    return f.Failures == 0 ? 0 : 1;
}

// This is the child side of RunChild's protocol: an ACK line and exit 0, or an ERROR line and exit
// 1. Any other exception reaches main, which prints FAIL and exits 1, and RunChild then sees no
// ERROR and counts a crash.
int RunOperation(const TOperation &op, const QString &work)
{
    try {
        if (op.Run(work)) {
            std::printf("ACK\n");
            std::fflush(stdout);
            return 0;
        }
        std::printf("ERROR: no acknowledgement\n");
    } catch (const EKorvaneError &e) {
        std::printf("ERROR: %s\n", qPrintable(e.detail()));
    }
    std::fflush(stdout);
    return 1;
}

// Usage errors exit with 2, apart from test failures, which exit with 1.
int Usage()
{
    std::fprintf(stderr, "usage: korvane_fault_driver sweep|soak|powerloss|run OP FOLDER [SHIM|TRIALS] [MODES|SEED]\n"
                         "       korvane_fault_driver locksoak FOLDER TRIALS [SEED]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // locksoak is handled before FindOperation because its second argument is a folder, not an
    // operation.
    if (args.size() >= 4 && args[1] == u"locksoak")
        return LockSoak(args[2], args[3].toInt(), args.size() > 4 ? args[4].toUInt() : 20261213u);
    if (args.size() < 4)
        return Usage();
    const TOperation *op = FindOperation(args[2]);
    if (!op)
        return Usage();
    RegisterProbeKind();
    const QString command = args[1];
    const QString folder = args[3];
    try {
        if (command == u"run")
            return RunOperation(*op, folder);
        if (args.size() < 5)
            return Usage();
        // The trash of a restore lives in the work folder, not in the user's home.
        const QString work = QDir(folder).absolutePath() + QStringLiteral("/work/home");
        // These are set in this process so the in-process runs use them, both in the TSweep
        // constructor and in the Soak children. The path matches the work folder TSweep builds
        // under the root.
        qputenv("HOME", QFile::encodeName(work));
        qputenv("XDG_DATA_HOME", QFile::encodeName(work + QStringLiteral("/.local/share")));
        if (command == u"sweep") {
            // The default is all five modes, in this order.
            const QStringList modes = args.size() > 5 ? args[5].split(u',')
                                                      : QStringList{QStringLiteral("kill"), QStringLiteral("enospc"),
                                                                    QStringLiteral("eio"), QStringLiteral("short"),
                                                                    QStringLiteral("full")};
            return Sweep(*op, folder, args[4], modes);
        }
        if (command == u"powerloss")
            return PowerLoss(*op, folder, args[4]);
        if (command == u"soak")
            return Soak(*op, folder, args[4].toInt(), args.size() > 5 ? args[5].toUInt() : 20261213u);
    } catch (const EKorvaneError &e) {
        std::printf("FAIL %s: %s\n", op->Name, qPrintable(e.detail()));
        return 1;
    } catch (const std::exception &e) {
        std::printf("FAIL %s: %s\n", op->Name, e.what());
        return 1;
    }
    // An unknown command ends here.
    return Usage();
}
