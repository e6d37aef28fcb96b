// A process killed at any moment while it saves must leave either the
// complete old or the complete new file behind.

#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;

namespace {

std::unique_ptr<XMLNode> Version(int v)
{
    auto root = std::make_unique<XMLNode>(QStringLiteral("Log"));
    root->AddAttrI(QStringLiteral("V"), v);
    // Large enough that a save takes several writes' worth of time.
    for (int i = 0; i < 3000; ++i) {
        XMLNode *item = root->AddNode(QStringLiteral("Item"));
        item->AddAttrI(QStringLiteral("N"), i * (v + 1));
        item->AddAttrF(QStringLiteral("Q"), i / 7.0 + v);
    }
    return root;
}

/** Runs @p work in a child process until it is killed after a random pause of up to @p maxPauseUs. */
template <class Work>
void KillDuring(std::mt19937 &random, long maxPauseUs, Work work)
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            for (int i = 0;; ++i)
                work(i);
        } catch (...) {
        }
        _exit(3);
    }
    usleep(useconds_t(random() % std::max(maxPauseUs, 1000L)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
}

class CrashSafety : public korvane::test::TempFolderTest
{
protected:
    static constexpr int Trials = 60;

    /** Kill moments spread over a few runs of @p work as this machine runs it now. */
    template <class Work>
    static long PauseFor(Work work)
    {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 3; ++i)
            work(i);
        return long(timer.nsecsElapsed() / 1000 / 3) * 4;
    }
};

} // namespace

TEST_F(CrashSafety, KilledContainerSaveLeavesOldOrNewFile)
{
    const QString file = Path(QStringLiteral("FW.DAT"));
    const auto old = Version(0);
    const auto fresh = Version(1);
    SaveNodeToFile(*old, file, DataPassString());
    std::mt19937 random(20261213);
    const auto save = [&](int i) { SaveNodeToFile(i % 2 ? *old : *fresh, file, DataPassString()); };
    const long pause = PauseFor(save);
    SaveNodeToFile(*old, file, DataPassString());
    int sawNew = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        KillDuring(random, pause, save);
        ASSERT_TRUE(QFileInfo::exists(file)) << "trial " << trial;
        const auto loaded = LoadNodeFromFile(file, DataPassString());
        ASSERT_TRUE(loaded) << "trial " << trial;
        ASSERT_TRUE(*loaded == *old || *loaded == *fresh) << "trial " << trial;
        sawNew += *loaded == *fresh;
        SaveNodeToFile(*old, file, DataPassString()); // also clears a leftover temporary file
        ASSERT_FALSE(QFileInfo::exists(TemporaryNameFor(file)));
    }
    EXPECT_GT(sawNew, 0) << "no kill landed after a completed save; the test proves little";
}

TEST_F(CrashSafety, KilledCommitLeavesOldOrNewDatabase)
{
    const QString file = Path(QStringLiteral("FF.DAT"));
    constexpr int32_t Kind = 643332;
    {
        XMLDB db(file, Kind);
        for (int id = 10; id < 40; ++id)
            db.Save(Version(id), id, DataPassString(), 0);
        db.Commit();
    }
    std::mt19937 random(1213);
    const auto commit = [&](int i) {
        XMLDB db(file, Kind);
        db.Save(Version(100 + i % 2), 20, DataPassString(), 0);
        db.Commit();
    };
    const long pause = PauseFor(commit);
    for (int trial = 0; trial < Trials; ++trial) {
        KillDuring(random, pause, commit);
        XMLDB db(file, Kind);
        ASSERT_EQ(db.XMList().size(), 30u) << "trial " << trial;
        for (int id = 10; id < 40; ++id) {
            const XMLNode *node = db.Load(id, DataPassString(), 0);
            ASSERT_TRUE(node) << "trial " << trial << " record " << id;
            const int v = node->GetAttrI(u"V");
            if (id == 20) {
                ASSERT_TRUE(v == 20 || v == 100 || v == 101) << v;
            } else {
                ASSERT_EQ(v, id);
            }
        }
    }
}
