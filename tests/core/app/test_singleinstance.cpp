/*
 * Tests TSingleInstance, a lock tied to one data folder that one process at a time can hold.
 * Children made with fork hold the lock, so contention crosses process boundaries; a pipe tells
 * the parent once a child has acquired it, and SIGKILL plus waitpid end the child. The tests cover
 * waiting for a holder, leftover lock files, a folder reached through a symbolic link, a lock file
 * that is itself a link, and the holder description parsed from a lock file's text.
 */
#include "core/app/SingleInstance.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;

namespace {

/** A child process that takes the lock of @p folder as @p program and waits to be killed. */
pid_t StartHolder(const QString &folder, const QString &program)
{
    // The pipe carries one byte from child to parent: '1' once the child holds the lock, '0' if it
    // failed within the one-second wait.
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        TSingleInstance held(folder, program);
        const char ok = held.TryAcquire(1000) ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        // pause keeps the child, and so its lock, alive until Stop kills it; _exit then leaves
        // without running the parent's exit handlers or gtest teardown in the child.
        pause();
        _exit(0);
    }
    char ok = 0;
    // read blocks until the child has written, so the parent never tests the lock before the child
    // tried to take it; anything but a '1' returns -1.
    const bool told = read(ready[0], &ok, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    return told && ok == '1' ? child : -1;
}

void Stop(pid_t child)
{
    // SIGKILL gives the holder no chance to release the lock; waitpid reaps the child, so it has
    // ended before the next step.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

/** The process id of a process that has ended. */
qint64 DeadPid()
{
    // The child exits at once and is reaped, so the id returned belonged to a process that has
    // ended.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(SingleInstance, ALiveHolderBlocksAndIsNamedUntilItDies)
{
    QTemporaryDir data;
    const pid_t child = StartHolder(data.path(), QStringLiteral("korvane-cli"));
    ASSERT_GT(child, 0);

    TSingleInstance second(data.path(), QStringLiteral("Korvane"));
    EXPECT_FALSE(second.TryAcquire(100));
    // Busy tells contention apart from an error, which is why ErrorString stays empty.
    EXPECT_TRUE(second.Busy());
    EXPECT_TRUE(second.ErrorString().isEmpty());
    const TLockHolder holder = second.Holder();
    EXPECT_EQ(holder.Pid, child);
    EXPECT_EQ(holder.Program, QStringLiteral("korvane-cli"));
    // IsProgram is false for a holder named korvane-cli, and further down it is true once this
    // process holds the lock under the name Korvane.
    EXPECT_FALSE(holder.IsProgram());
    EXPECT_TRUE(holder.Since.isValid());
    EXPECT_TRUE(holder.Describe().startsWith(QStringLiteral("korvane-cli (process %1, since ").arg(child)))
        << holder.Describe().toStdString();
    // The lock lives in the data folder itself.
    EXPECT_TRUE(QFileInfo(TSingleInstance::LockPathFor(data.path())).isFile());
    EXPECT_EQ(QFileInfo(TSingleInstance::LockPathFor(data.path())).absolutePath(), QFileInfo(data.path()).absoluteFilePath());

    // The kernel lets go of a killed holder's lock at once.
    Stop(child);
    // Succeeding with no wait shows the lock was free right after the kill.
    EXPECT_TRUE(second.TryAcquire(0));
    EXPECT_TRUE(second.IsHeld());
    EXPECT_EQ(second.Holder().Pid, QCoreApplication::applicationPid());
    EXPECT_TRUE(second.Holder().IsProgram());

    QTemporaryDir other;
    TSingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.TryAcquire(0)); // another data folder is independent

    // Released, the lock is free again and its file tells no one.
    second.Release();
    // After Release, the lock file describes no holder.
    EXPECT_FALSE(second.Holder().Known());
    TSingleInstance third(data.path());
    EXPECT_TRUE(third.TryAcquire(0));
}

TEST(SingleInstance, AHolderThatEndsWithinTheWaitIsWaitedFor)
{
    QTemporaryDir data;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSingleInstance held(data.path(), QStringLiteral("korvane-cli"));
        if (!held.TryAcquire(1000))
            _exit(1);
        usleep(300 * 1000);
        _exit(0);
    }
    // The child has the lock soon after it starts; wait until it does.
    TSingleInstance probe(data.path());
    bool held = false;
    // Polls until the child owns the lock: while this probe can still take it, the child has not,
    // so the probe releases and retries after 1 ms, up to 5000 times.
    for (int i = 0; i < 5000 && !held; ++i) {
        if (probe.TryAcquire(0)) {
            probe.Release();
            usleep(1000);
        } else {
            held = true;
        }
    }
    ASSERT_TRUE(held);
    TSingleInstance waiting(data.path());
    // The child ends about 300 ms after taking the lock, well inside the 20-second wait, so
    // success shows that TryAcquire waits instead of failing at once.
    EXPECT_TRUE(waiting.TryAcquire(20000));
    waitpid(child, nullptr, 0);
}

TEST(SingleInstance, LockFilesLeftBehindNeverBlock)
{
    const qint64 dead = DeadPid();
    const struct
    {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"empty, its writer killed before it wrote a word", QByteArray()},
        {"a dead process", "pid=" + QByteArray::number(dead) + "\nprogram=korvane-cli\nsince=2026-01-01T10:00:00Z\n"},
        {"this process's id, as after a restart", "pid=" + QByteArray::number(QCoreApplication::applicationPid())
                                                      + "\nprogram=Korvane\n"},
        {"another host", "pid=1\nprogram=Korvane\nhost=elsewhere.example\nsince=2026-01-01T10:00:00Z\n"},
        {"half a line", "pid=12"},
        {"binary noise", QByteArray(10000, '\xff')},
    };
    // The cases differ only in the lock file's content, and none of them may block, whether it is
    // empty, garbled, or names a dead process, this process or another host.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        QFile file(TSingleInstance::LockPathFor(data.path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();

        TSingleInstance next(data.path(), QStringLiteral("korvane-cli"));
        // Once taken, the holder recorded names this process, the given program and this host.
        EXPECT_TRUE(next.TryAcquire(0)) << next.ErrorString().toStdString();
        const TLockHolder holder = next.Holder();
        EXPECT_EQ(holder.Pid, QCoreApplication::applicationPid());
        EXPECT_EQ(holder.Program, QStringLiteral("korvane-cli"));
        EXPECT_EQ(holder.Host, QSysInfo::machineHostName());
    }
}

TEST(SingleInstance, OneFolderThroughALinkHasOneLock)
{
    QTemporaryDir data;
    QTemporaryDir links;
    const QString link = links.filePath(QStringLiteral("korvane"));
    ASSERT_TRUE(QFile::link(data.path(), link));
    TSingleInstance direct(data.path());
    ASSERT_TRUE(direct.TryAcquire(0));
    // The link plus a trailing slash must lead to the same folder as data.path(), so this lock
    // finds the first one held.
    TSingleInstance throughLink(link + u'/');
    EXPECT_FALSE(throughLink.TryAcquire(50));
    EXPECT_TRUE(throughLink.Busy());
    // ServerNameFor gives the same name through the link, and a different one for the folder that
    // contains the link.
    EXPECT_EQ(TSingleInstance::ServerNameFor(data.path()), TSingleInstance::ServerNameFor(link));
    EXPECT_NE(TSingleInstance::ServerNameFor(data.path()), TSingleInstance::ServerNameFor(links.path()));
}

TEST(SingleInstance, ALockFileThatIsALinkIsNeitherFollowedNorWritten)
{
    QTemporaryDir data;
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("precious"));
    QFile precious(target);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();
    // Makes the lock path a symbolic link to a file outside the data folder.
    ASSERT_TRUE(QFile::link(target, TSingleInstance::LockPathFor(data.path())));

    TSingleInstance lock(data.path());
    EXPECT_FALSE(lock.TryAcquire(0));
    // Not Busy: the link is reported as an error naming the lock path, and the target file keeps
    // its content.
    EXPECT_FALSE(lock.Busy());
    EXPECT_TRUE(lock.ErrorString().contains(TSingleInstance::LockPathFor(data.path())))
        << lock.ErrorString().toStdString();
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), QByteArray("keep me"));
}

TEST(SingleInstance, HolderDescriptions)
{
    const struct
    {
        QByteArray content;
        QString starts;
    } cases[] = {
        {"pid=42\nprogram=Korvane\nsince=2026-12-13T08:30:00Z\n", QStringLiteral("the Korvane program (process 42, since ")},
        {"pid=42\nprogram=korvane-cli\n", QStringLiteral("korvane-cli (process 42)")},
        {"pid=42\nprogram=korvane-cli\nhost=elsewhere.example\n",
         QStringLiteral("korvane-cli (process 42 on elsewhere.example)")},
        {"pid=42\n", QStringLiteral("a process (process 42)")},
        {"pid=-3\nprogram=Korvane\n", QStringLiteral("another process")},
        {"", QStringLiteral("another process")},
    };
    for (const auto &c : cases) {
        // Expected starts: "the Korvane program" for that program name, the host added when
        // present, "a process" when no program is named, and "another process" for a negative pid
        // or an empty file.
        const QString text = ParseLockHolder(c.content).Describe();
        EXPECT_TRUE(text.startsWith(c.starts)) << text.toStdString() << " for " << c.content.toStdString();
    }
}
