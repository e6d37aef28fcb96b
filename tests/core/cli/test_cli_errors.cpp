// What korvane-cli refuses: one line on standard error, a non-zero exit
// status, and the data folder left exactly as it was.
#include "CliTestSupport.h"

#include "core/app/SingleInstance.h"
#include "core/energy/WeightStat.h"
#include "core/storage/VarConsts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <ostream>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;
using korvane::test::CliRun;

namespace {

struct RefusalCase
{
    const char *name;
    QStringList args; ///< after --user Alex
    int exitCode;
    const char *message; ///< a part of the error line
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name << ": " << c.args.join(u' ').toStdString();
}

QStringList Words(const char *text)
{
    return QString::fromUtf8(text).split(u'|');
}

const RefusalCase RefusalCases[] = {
    {"unknown_user", Words("day|--user|Bob"), 1, "there is no account named \"Bob\""},
    {"no_user", Words("day"), 2, "--user NAME"},
    {"bad_date", Words("day|31/2/2025"), 1, "\"31/2/2025\" is not a date"},
    {"bad_iso_date", Words("day|2025-02-30"), 1, "\"2025-02-30\" is not a date"},
    {"future_weigh_in", Words("weigh-in|2099-01-01|80"), 1, "You cannot log bodyweight for a future date!"},
    {"weight_too_low", Words("weigh-in|today|29.9"), 1, "\"29.9\" is not a bodyweight from 30 to 600 kg"},
    {"weight_not_a_number", Words("weigh-in|today|heavy"), 1, "is not a bodyweight"},
    {"weight_in_pounds_too_high", Words("weigh-in|today|1321 lbs"), 1, "from 66 to 1320 lbs"},
    {"body_fat_too_high", Words("weigh-in|today|80|--body-fat|60.5"), 1, "not a body fat percentage from 1 to 60"},
    {"body_fat_too_low", Words("weigh-in|today|80|--body-fat|0.5"), 1, "not a body fat percentage from 1 to 60"},
    {"activity_without_dictionary", Words("activity|log|today|Running|30"), 1,
     "the sports and activities dictionary is empty; give the MET value of \"Running\" with --met M"},
    {"met_too_high", Words("activity|log|today|Sprint|5|--met|23.5"), 1, "not a MET value from 0.9 to 23"},
    {"met_too_low", Words("activity|log|today|Rest|5|--met|0.8"), 1, "not a MET value from 0.9 to 23"},
    {"no_minutes", Words("activity|log|today|Running|0|--met|8"), 1, "whole minutes from 1 to 1440"},
    {"too_many_minutes", Words("activity|log|today|Running|1441|--met|8"), 1, "whole minutes from 1 to 1440"},
    {"fraction_of_minutes", Words("activity|log|today|Running|12.5|--met|8"), 1, "whole minutes from 1 to 1440"},
    {"negative_minutes", Words("activity|log|today|Running|-5|--met|8"), 1, "whole minutes from 1 to 1440"},
    {"blank_activity", Words("activity|log|today|  |30|--met|8"), 1, "the activity needs a name"},
    {"bad_time", Words("activity|log|today|Running|30|--met|8|--time|25:00"), 1, "not a time of day"},
    {"unknown_food", Words("food|log|today|Breakfast|Unicorn steak|1"), 1, "there is no food named \"Unicorn steak\""},
    {"partial_food_name", Words("food|log|today|Breakfast|Egg|1"), 1, "there is no food named \"Egg\""},
    {"unknown_meal", Words("food|log|today|Elevenses|Eggnog|1"), 1,
     "has no meal \"Elevenses\" (its meals: Breakfast, Snack 1, Lunch, Snack 2, Supper, Snack 3)"},
    {"unknown_unit", Words("food|log|today|Breakfast|Egg, whole, raw|1|bucket"), 1,
     "\"Egg, whole, raw\" has no unit \"bucket\" (its units: large, oz, grams)"},
    {"zero_quantity", Words("food|log|today|Breakfast|Eggnog|0"), 1, "Invalid serving size"},
    {"quantity_divided_by_zero", Words("food|log|today|Breakfast|Eggnog|1/0"), 1, "Invalid serving size"},
    {"food_log_without_quantity", Words("food|log|today|Breakfast|Eggnog"), 2, "food log needs more arguments"},
    {"unknown_command", Words("sleep"), 2, "unknown command \"sleep\""},
    {"unknown_option", Words("day|--verbose"), 2, "unknown option --verbose"},
    {"option_of_another_command", Words("day|--met|3"), 2, "day takes no --met option"},
    {"missing_argument", Words("weigh-in|today"), 2, "weigh-in needs more arguments"},
    {"extra_argument", Words("day|today|now"), 2, "\"now\" is one too many"},
    {"unknown_export", Words("export|steps"), 2, "not \"steps\""},
    {"csv_and_json", Words("export|weights|--csv|--json"), 2, "choose --csv or --json"},
    {"from_after_to", Words("export|weights|--from|2025-03-02|--to|2025-03-01"), 1, "--from date lies after"},
    {"bad_from", Words("export|weights|--from|soon"), 1, "\"soon\" is not a --from date"},
    {"unknown_subcommand", Words("food|eat|bread"), 2, "food takes search or log, not \"eat\""},
    {"unknown_activity_subcommand", Words("activity|do|Running"), 2, "activity takes log or search, not \"do\""},
};

class CliRefusals : public test::CliTest, public ::testing::WithParamInterface<RefusalCase>
{};

} // namespace

TEST_P(CliRefusals, OneLineNonZeroExitNothingWritten)
{
    const RefusalCase &c = GetParam();
    const auto before = Snapshot();
    QStringList args = c.args;
    if (!args.contains(QStringLiteral("--user")) && QString::fromUtf8(c.name) != u"no_user")
        args << QStringLiteral("--user") << QStringLiteral("Alex");
    const CliRun run = Run(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith("korvane-cli: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith('\n'));
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_EQ(ChangedSince(before), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, CliRefusals, ::testing::ValuesIn(RefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase> &info) {
                             return std::string(info.param.name);
                         });

// A weigh-in dated outside the calendar the date fields know would send the
// projection walking to today from there, writing a record for every day in
// between. Such a date is damage: every command refuses the file at once.
class CliImpossibleDates : public test::CliTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(CliImpossibleDates, AWeighInOutsideTheCalendarIsADamagedFile)
{
    const QString fixture = test::DataFile(QString::fromUtf8(GetParam()));
    const QStringList users = QDir(DataDir()).entryList({QStringLiteral("usr*")}, QDir::Dirs);
    ASSERT_EQ(users.size(), 1);
    const QString userFolder = DataDir() + u'/' + users.front();
    ASSERT_TRUE(QFile::copy(fixture, userFolder + u'/' + QFileInfo(fixture).fileName()));
    const auto before = Snapshot();

    for (const QStringList &args : {Words("day"), Words("day|2025-03-01"), Words("export|weights"),
                                    Words("export|energy"), Words("weigh-in|today|80")}) {
        const CliRun run = Run(args + QStringList{QStringLiteral("--user"), QStringLiteral("Alex")});
        EXPECT_EQ(run.exitCode, 1) << args.join(u' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("a data file is damaged")) << run.err.toStdString();
        EXPECT_EQ(ChangedSince(before), QStringList()) << args.join(u' ').toStdString();
    }

    // The program's own login refuses the same way and leaves nobody logged in.
    LoadUserList();
    ASSERT_EQ(UserList().size(), 1u);
    EXPECT_THROW(LoginStart(*UserList().front()), EInvalidXMLFile);
    EXPECT_FALSE(LoggedIn());
    EXPECT_EQ(ChangedSince(before), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CliImpossibleDates,
                         ::testing::Values("energy/weighin-year-1/PS10001.dat",
                                           "energy/weighin-after-9999/PS110000.dat"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return info.index == 0 ? std::string("year_1") : std::string("after_9999");
                         });

class CliPasswords : public test::CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        CreateUser(QStringLiteral("Sam"), Secret, 70);
    }

    QString PasswordFile(const QByteArray &content)
    {
        const QString file = Path(QStringLiteral("pw%1").arg(++m_files));
        test::WriteFile(file, content);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        return file;
    }

    CliRun DayAs(const QString &user, const QStringList &more = {})
    {
        return Run(QStringList{QStringLiteral("day"), QStringLiteral("--user"), user} + more);
    }

    const QString Secret = QStringLiteral("s3cret p\u00e4ss");

private:
    int m_files = 0;
};

TEST_F(CliPasswords, TheFileHoldsThePasswordWithoutItsLineEnd)
{
    const QByteArray secret = Secret.toUtf8();
    for (const QByteArray &content : {secret, secret + '\n', secret + "\r\n"}) {
        const CliRun run = DayAs(QStringLiteral("Sam"), {QStringLiteral("--password-file"), PasswordFile(content)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    // Only one line end belongs to the file, not to the password.
    const CliRun extra =
        DayAs(QStringLiteral("Sam"), {QStringLiteral("--password-file"), PasswordFile(secret + "\n\n")});
    EXPECT_EQ(extra.exitCode, 1);
}

TEST_F(CliPasswords, WrongOrMissingPasswordsAreRefusedWithoutShowingThem)
{
    const auto before = Snapshot();
    struct
    {
        QString user;
        QStringList options;
        QByteArray message;
    } cases[] = {
        {QStringLiteral("Sam"),
         {QStringLiteral("--password-file"), PasswordFile("S3CRET P\xc3\x84SS")},
         "wrong password for \"Sam\""},
        {QStringLiteral("Sam"),
         {QStringLiteral("--password-file"), Path(QStringLiteral("missing"))},
         "cannot read the password file"},
        // Not on a terminal and no file: refused at once, never waiting for input.
        {QStringLiteral("Sam"), {}, "the account \"Sam\" has a password: give it with --password-file FILE"},
        // An account without password takes only an empty one, as the login window does.
        {QStringLiteral("Alex"),
         {QStringLiteral("--password-file"), PasswordFile("guess\n")},
         "wrong password for \"Alex\""},
    };
    for (const auto &c : cases) {
        const CliRun run = DayAs(c.user, c.options);
        EXPECT_EQ(run.exitCode, 1) << c.message.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("S3CRET") || run.err.contains("guess"));
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A writing command with the right password writes.
    const CliRun weighIn =
        Run({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("71"), QStringLiteral("--user"),
             QStringLiteral("Sam"), QStringLiteral("--password-file"), PasswordFile(Secret.toUtf8() + '\n')});
    EXPECT_EQ(weighIn.exitCode, 0) << weighIn.err.toStdString();
    EXPECT_NE(ChangedSince(before), QStringList());
}

namespace {

/** Runs korvane-cli on a terminal of its own, typing @p typed once it asks for the password. */
struct TerminalRun
{
    int exitCode = -1;
    QByteArray screen; ///< everything the program wrote, and the terminal echoed
};

QByteArray ReadFor(int fd, int ms)
{
    QByteArray got;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) > 0) {
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
    }
    return got;
}

TerminalRun RunOnTerminal(const QStringList &args, const QByteArray &typed)
{
    QList<QByteArray> words{QByteArrayLiteral(KORVANE_CLI)};
    for (const QString &a : args)
        words << a.toUtf8();
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    TerminalRun run;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0)
        return run;
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    QElapsedTimer timer;
    timer.start();
    while (!run.screen.contains("Password for ") && timer.elapsed() < 20000)
        run.screen += ReadFor(master, 100);
    if (write(master, typed.constData(), size_t(typed.size())) != typed.size())
        ADD_FAILURE() << "cannot type on the terminal";
    int status = 0;
    bool ended = false;
    while (!ended) {
        const QByteArray more = ReadFor(master, 200);
        run.screen += more;
        if (more.isEmpty()) {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended && timer.elapsed() > 30000) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
        }
    }
    if (ended && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.screen += ReadFor(master, 0);
    close(master);
    return run;
}

} // namespace

TEST_F(CliPasswords, ThePasswordIsTypedOnTheTerminalWithoutEcho)
{
    const QStringList args = {QStringLiteral("--data-folder"), DataDir(), QStringLiteral("day"),
                              QStringLiteral("--user"), QStringLiteral("Sam")};
    const TerminalRun right = RunOnTerminal(args, Secret.toUtf8() + '\n');
    EXPECT_EQ(right.exitCode, 0) << right.screen.toStdString();
    EXPECT_TRUE(right.screen.contains("Password for Sam: "));
    EXPECT_TRUE(right.screen.contains("Calorie Balance, "));
    EXPECT_FALSE(right.screen.contains("s3cret")) << right.screen.toStdString();

    const TerminalRun wrong = RunOnTerminal(args, "guess\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.screen.contains("wrong password for \"Sam\"")) << wrong.screen.toStdString();
    EXPECT_FALSE(wrong.screen.contains("guess"));

    // The input ends (Ctrl+D) before a line was typed.
    const TerminalRun ended = RunOnTerminal(args, "\x04");
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_TRUE(ended.screen.contains("no password was typed")) << ended.screen.toStdString();
}

TEST_F(CliPasswords, UsersListsEveryAccountInTheProgramsOrder)
{
    LoadUserList();
    QByteArray expected;
    for (const auto &user : UserList())
        expected += user->UName.toUtf8() + '\n';
    const CliRun run = Run({QStringLiteral("users")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected);
    const QJsonArray json = Run({QStringLiteral("users"), QStringLiteral("--json")}).Json().array();
    ASSERT_EQ(json.size(), 2);
    for (const QJsonValue &v : json)
        EXPECT_EQ(v[u"password"].toBool(), v[u"name"].toString() == u"Sam");
}

class CliLock : public test::CliTest
{};

TEST_F(CliLock, WritingCommandsRefuseWhileTheProgramHoldsTheDataFolder)
{
    const auto before = Snapshot();
    {
        TSingleInstance program(DataDir(), QStringLiteral("Korvane")); // what the desktop program holds while it runs
        ASSERT_TRUE(program.TryAcquire());
        const struct
        {
            QStringList args;
            const char *notWritten;
        } writes[] = {
            {{QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("80")}, "the weigh-in was not written"},
            {{QStringLiteral("activity"), QStringLiteral("log"), QStringLiteral("today"), QStringLiteral("Rowing"),
              QStringLiteral("20"), QStringLiteral("--met"), QStringLiteral("7")},
             "the activity was not logged"},
        };
        for (const auto &write : writes) {
            const CliRun run = Run(write.args + QStringList{QStringLiteral("--user"), QStringLiteral("Alex"),
                                                            QStringLiteral("--wait"), QStringLiteral("0.2")});
            EXPECT_EQ(run.exitCode, 3);
            const QString holder =
                QStringLiteral("is in use by the Korvane program (process %1, since ").arg(QCoreApplication::applicationPid());
            EXPECT_TRUE(QString::fromUtf8(run.err).contains(holder)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(write.notWritten)) << run.err.toStdString();
            EXPECT_EQ(run.err.count('\n'), 1);
        }
        // Reading goes on while the program runs.
        const CliRun read = Run({QStringLiteral("day"), QStringLiteral("--user"), QStringLiteral("Alex")});
        EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
        EXPECT_EQ(ChangedSince(before), QStringList());
    }
    const CliRun after = Run({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("80"),
                              QStringLiteral("--user"), QStringLiteral("Alex")});
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    // And the tool holds the lock only while it runs.
    TSingleInstance program(DataDir());
    EXPECT_TRUE(program.TryAcquire());

    // The same folder named through a link is the same data folder.
    const QString link = Path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(DataDir(), link));
    const CliRun linked = RunProgram({QStringLiteral("--data-folder"), link + QStringLiteral("/"),
                                      QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("80"),
                                      QStringLiteral("--user"), QStringLiteral("Alex"), QStringLiteral("--wait"),
                                      QStringLiteral("0")});
    EXPECT_EQ(linked.exitCode, 3) << linked.err.toStdString();
}

TEST_F(CliLock, ALockLeftByAKilledWriterNeverBlocksTheNext)
{
    // A writer killed while it held the folder: its lock file stays, empty
    // (killed before it wrote a word) or naming a process that is gone.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const QByteArray leftovers[] = {
        QByteArray(),
        "pid=" + QByteArray::number(gone) + "\nprogram=korvane-cli\nsince=2026-01-01T10:00:00Z\n",
    };
    for (const QByteArray &content : leftovers) {
        test::WriteFile(DataDir() + u'/' + TSingleInstance::LockFileName(), content);
        const CliRun run = Run({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("80.5"),
                                QStringLiteral("--user"), QStringLiteral("Alex"), QStringLiteral("--wait"),
                                QStringLiteral("0")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
}

TEST_F(CliLock, AWriterWaitsForAHolderThatEnds)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        TSingleInstance held(DataDir(), QStringLiteral("korvane-cli"));
        const char ok = held.TryAcquire(1000) ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        usleep(1000 * 1000);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    // The default wait (5 s) outlasts the holder's second.
    const CliRun run = Run({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("81"),
                            QStringLiteral("--user"), QStringLiteral("Alex")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    waitpid(holder, nullptr, 0);

    for (const char *bad : {"-1", "soon", "3601"}) {
        const CliRun refused = Run({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("81"),
                                    QStringLiteral("--user"), QStringLiteral("Alex"), QStringLiteral("--wait"),
                                    QString::fromLatin1(bad)});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_TRUE(refused.err.contains("--wait takes a number of seconds")) << refused.err.toStdString();
    }
}

// Without a readable food database the food commands refuse in one line,
// writing nothing, and the other commands work as usual.
class CliWithoutFoods : public test::CliTest, public ::testing::WithParamInterface<QByteArray>
{};

TEST_P(CliWithoutFoods, FoodCommandsSayWhyAndTheOthersWork)
{
    const QString foods = DataDir() + QStringLiteral("/foods.dat");
    ASSERT_TRUE(QFile::remove(foods));
    const bool damaged = !GetParam().isEmpty();
    if (damaged)
        test::WriteFile(foods, GetParam());
    const auto before = Snapshot();
    for (const QStringList &args : {Words("food|search|oats|--user|Alex"),
                                    Words("food|log|today|Breakfast|Eggnog|1|--user|Alex")}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(damaged ? "foods.dat in the data folder " : "has no food database (foods.dat)"))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(damaged ? "is damaged and cannot be read" : "starting Korvane once installs it"))
            << run.err.toStdString();
    }
    EXPECT_EQ(ChangedSince(before), QStringList());

    for (const QStringList &args : {Words("weigh-in|today|80|--user|Alex"),
                                    Words("activity|log|today|Running|30|--met|8|--user|Alex"),
                                    Words("day|--user|Alex")}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << args.join(u' ').toStdString() << ": " << run.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(FoodsDat, CliWithoutFoods, ::testing::Values(QByteArray(), QByteArray(80, 'x')),
                         [](const ::testing::TestParamInfo<QByteArray> &info) {
                             return std::string(info.param.isEmpty() ? "missing" : "damaged");
                         });
