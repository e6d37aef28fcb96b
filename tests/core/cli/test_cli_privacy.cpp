// The data folder holds personal records: its folders and files are private
// to their owner whatever the umask, an older open folder is tightened, a
// password file others can read is refused, and reading commands create
// nothing.
#include "CliTestSupport.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace korvane::test {
namespace {

mode_t ModeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

/** Every entry under @p folder (the folder too) whose mode is not 0700 for folders and 0600 for files. */
QStringList NotPrivate(const QString &folder)
{
    QStringList open;
    if (ModeOf(folder) != 0700)
        open << folder;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const mode_t wanted = it.fileInfo().isDir() ? 0700 : 0600;
        if (ModeOf(entry) != wanted)
            open << QStringLiteral("%1 %2").arg(entry).arg(ModeOf(entry), 4, 8, QLatin1Char('0'));
    }
    return open;
}

/** Sets a umask that hides nothing, for the life of the test. */
class PermissiveUmask
{
public:
    PermissiveUmask() : m_previous(::umask(0)) {}
    ~PermissiveUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

class CliPrivacy : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // The fixture made the folder with mkpath; a fresh start makes it private.
        TightenDataFolder();
    }

    PermissiveUmask m_umask;
};

TEST_F(CliPrivacy, AccountsLogsAndSavesArePrivateWhateverTheUmask)
{
    CreateUser(QStringLiteral("Sam"), QString(), 70);
    const CliRun weighIn = Run({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("69.5"),
                                QStringLiteral("--user"), QStringLiteral("Sam")});
    ASSERT_EQ(weighIn.exitCode, 0) << weighIn.err.toStdString();
    const CliRun food = Run({QStringLiteral("food"), QStringLiteral("log"), QStringLiteral("today"),
                             QStringLiteral("Breakfast"), QStringLiteral("Milk, whole"), QStringLiteral("1"),
                             QStringLiteral("cup"), QStringLiteral("--user"), QStringLiteral("Sam")});
    ASSERT_EQ(food.exitCode, 0) << food.err.toStdString();
    EXPECT_EQ(NotPrivate(DataDir()), QStringList());
}

TEST_F(CliPrivacy, AFreshDataFolderIsPrivate)
{
    const QString fresh = Path(QStringLiteral("home/.local/share/Korvane"));
    SetDataFolder(fresh);
    EXPECT_EQ(DataFolder(), fresh);
    EXPECT_EQ(ModeOf(fresh), 0700u);
    SetDataFolder(DataDir());
}

TEST_F(CliPrivacy, AnOpenFolderOfAnEarlierVersionIsTightenedOnceAndNothingOutsideIt)
{
    // As an earlier version left it: 0755 folders, 0644 files, and a link to a file outside.
    const QString outside = Path(QStringLiteral("outside.txt"));
    WriteFile(outside, "not Korvane's");
    QFile::setPermissions(outside, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::link(outside, DataDir() + QStringLiteral("/link.txt"));
    QDirIterator it(DataDir(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        if (!it.fileInfo().isSymLink())
            ::chmod(QFile::encodeName(entry).constData(), it.fileInfo().isDir() ? 0755 : 0644);
    }
    ::chmod(QFile::encodeName(DataDir()).constData(), 0755);

    // A reading command changes nothing, not even modes.
    ASSERT_EQ(Run({QStringLiteral("users")}).exitCode, 0);
    EXPECT_EQ(ModeOf(DataDir()), 0755u);

    // A writing command tightens it.
    const CliRun weighIn = Run({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("81"),
                                QStringLiteral("--user"), QStringLiteral("Alex")});
    ASSERT_EQ(weighIn.exitCode, 0) << weighIn.err.toStdString();
    QFile::remove(DataDir() + QStringLiteral("/link.txt"));
    EXPECT_EQ(NotPrivate(DataDir()), QStringList());
    EXPECT_EQ(ModeOf(outside), 0644u);
    // Once private, there is nothing more to do.
    EXPECT_EQ(TightenDataFolder(), 0);
}

TEST_F(CliPrivacy, APasswordFileOthersCanReadIsRefused)
{
    CreateUser(QStringLiteral("Sam"), QStringLiteral("secret"), 70);
    const QString file = Path(QStringLiteral("pw"));
    WriteFile(file, "secret\n");
    ::chmod(QFile::encodeName(file).constData(), 0644);
    const CliRun open = Run({QStringLiteral("day"), QStringLiteral("--user"), QStringLiteral("Sam"),
                             QStringLiteral("--password-file"), file});
    EXPECT_EQ(open.exitCode, 1);
    EXPECT_EQ(open.err.count('\n'), 1) << open.err.toStdString();
    EXPECT_TRUE(open.err.contains("chmod 600 " + file.toUtf8())) << open.err.toStdString();
    EXPECT_FALSE(open.err.contains("secret\n"));

    ::chmod(QFile::encodeName(file).constData(), 0600);
    const CliRun closed = Run({QStringLiteral("day"), QStringLiteral("--user"), QStringLiteral("Sam"),
                               QStringLiteral("--password-file"), file});
    EXPECT_EQ(closed.exitCode, 0) << closed.err.toStdString();
}

TEST_F(CliPrivacy, ReadingCommandsOnAMissingDataFolderCreateNothing)
{
    // Without --data-folder the CLI uses $XDG_DATA_HOME/Korvane.
    const QString home = Path(QStringLiteral("xdg"));
    ASSERT_TRUE(QDir().mkpath(home));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    p.setProcessEnvironment(env);
    const auto run = [&p](const QStringList &args) {
        p.start(QStringLiteral(KORVANE_CLI), args);
        p.waitForFinished(60000);
        return std::make_pair(p.exitCode(), p.readAllStandardError());
    };
    const auto users = run({QStringLiteral("users")});
    EXPECT_EQ(users.first, 0) << users.second.toStdString();
    const auto day = run({QStringLiteral("day"), QStringLiteral("--user"), QStringLiteral("Alex")});
    EXPECT_EQ(day.first, 1);
    EXPECT_TRUE(day.second.contains("there is no account named \"Alex\"")) << day.second.toStdString();
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
} // namespace korvane::test
