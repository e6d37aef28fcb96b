#include "core/app/SingleInstance.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir data;
    const QStringList before = QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSingleInstance first(data.path());
        const char ok = first.TryAcquire(100) ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    TSingleInstance second(data.path());
    EXPECT_FALSE(second.TryAcquire(100));
    // The refused copy left nothing in the data folder.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(TSingleInstance::LockPathFor(data.path()).startsWith(data.path()));

    // A lock whose holder died is taken over.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(second.TryAcquire(100));
    EXPECT_TRUE(second.IsHeld());

    QTemporaryDir other;
    TSingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.TryAcquire(0)); // another data folder is independent
}
