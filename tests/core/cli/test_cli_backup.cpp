// korvane-cli backup and verify: the program's backup file written without a
// window, refused while the program runs, and checked.
#include "CliTestSupport.h"

#include "core/app/BackupsManager.h"
#include "core/app/SingleInstance.h"

#include <QFile>

#include <sys/stat.h>

namespace korvane::test {
namespace {

using CliBackup = CliTest;

TEST_F(CliBackup, WritesAPrivateBackupThatRestoresTheDataFolder)
{
    // The backup lies in the temp folder beside the data folder; a path inside it is refused, as
    // the next test shows.
    const QString backup = Path(QStringLiteral("nightly.kvb"));
    const auto before = Snapshot();
    const CliRun run = Run({QStringLiteral("backup"), backup});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << "a nightly job stays quiet when all went well";
    EXPECT_EQ(Snapshot(), before) << "a backup changes nothing in the data folder";

    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &st), 0);
    // Private here means read and write for the owner only, so the low nine mode bits must be
    // 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // verify reads only the backup file, so it runs without --data-folder.
    const CliRun verify = RunProgram({QStringLiteral("verify"), backup});
    EXPECT_EQ(verify.exitCode, 0) << verify.err.toStdString();
    EXPECT_TRUE(verify.out.contains(": sound, 1 folders, ")) << verify.out.toStdString();

    // The same data comes back out of it.
    const QString elsewhere = Path(QStringLiteral("restored"));
    // The backup is restored into a separate folder, and each restored file is compared byte for
    // byte with the live one.
    ASSERT_EQ(RestoreBackup(backup, elsewhere).Status, rsRestored);
    QStringList restored;
    QDirIterator it(elsewhere, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(elsewhere).relativeFilePath(file);
        EXPECT_EQ(ReadFile(file), ReadFile(DataDir() + u'/' + rel)) << rel.toStdString();
        restored << rel;
    }
    restored.sort();
    QStringList all = before.keys();
    all.removeAll(QStringLiteral("foods.dat")); // the installed one stays: there is none in a new folder
    // Both lists are sorted, because QMap keys come back in order and restored was sorted above.
    EXPECT_EQ(restored, all);
}

TEST_F(CliBackup, RefusesWhileTheProgramRunsInsideTheDataFolderAndOverAnExistingFile)
{
    const QString backup = Path(QStringLiteral("nightly.kvb"));
    {
        // Takes the single-instance lock that a running program holds. With --wait 0 the CLI gives
        // up at once with exit 3, and the lock is released at the end of the block.
        TSingleInstance program(DataDir());
        ASSERT_TRUE(program.TryAcquire());
        const CliRun busy = Run({QStringLiteral("backup"), backup, QStringLiteral("--wait"), QStringLiteral("0")});
        EXPECT_EQ(busy.exitCode, 3);
        EXPECT_TRUE(busy.err.contains("is in use by")) << busy.err.toStdString();
        EXPECT_TRUE(busy.err.contains("no backup was made")) << busy.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(backup));
    }

    // A backup path inside the data folder fails with exit 1 before any file is written.
    const CliRun inside = Run({QStringLiteral("backup"), DataDir() + QStringLiteral("/nightly.kvb")});
    EXPECT_EQ(inside.exitCode, 1);
    EXPECT_TRUE(inside.err.contains("lies in the data folder")) << inside.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(DataDir() + QStringLiteral("/nightly.kvb")));

    // An existing file is kept as it is unless --overwrite is given.
    WriteFile(backup, "yesterday's backup");
    const CliRun exists = Run({QStringLiteral("backup"), backup});
    EXPECT_EQ(exists.exitCode, 1);
    EXPECT_TRUE(exists.err.contains("--overwrite")) << exists.err.toStdString();
    EXPECT_EQ(ReadFile(backup), "yesterday's backup");

    const CliRun replaced = Run({QStringLiteral("backup"), backup, QStringLiteral("--overwrite")});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(VerifyBackup(backup));
}

TEST_F(CliBackup, VerifyTellsACorruptOrMissingBackup)
{
    const QString backup = Path(QStringLiteral("nightly.kvb"));
    ASSERT_EQ(Run({QStringLiteral("backup"), backup}).exitCode, 0);
    // One byte, three from the end of the file, is changed. verify must report the file as corrupt
    // with exit 1 and print nothing on standard output.
    FlipByte(backup, QFileInfo(backup).size() - 3);
    const CliRun corrupt = RunProgram({QStringLiteral("verify"), backup});
    EXPECT_EQ(corrupt.exitCode, 1);
    EXPECT_TRUE(corrupt.err.contains("is corrupt")) << corrupt.err.toStdString();
    EXPECT_TRUE(corrupt.out.isEmpty());

    const CliRun missing = RunProgram({QStringLiteral("verify"), Path(QStringLiteral("none.kvb"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("there is no backup file")) << missing.err.toStdString();

    // verify with no file name is a usage error with exit 2, apart from the exit 1 given for a bad
    // or missing file.
    EXPECT_EQ(RunProgram({QStringLiteral("verify")}).exitCode, 2);
}

} // namespace
} // namespace korvane::test
