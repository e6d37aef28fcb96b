// korvane-cli activity search and activity log with the sports and
// activities dictionary.

#include "CliTestSupport.h"

#include "core/activity/ActivityLog.h"
#include "core/activity/ActivityRules.h"
#include "core/activity/SportsDB.h"
#include "core/energy/CalorieStat.h"

#include "core/app/StringUtils.h"

#include <QFile>

#include <tuple>

namespace korvane {
namespace {

using test::CliRun;

// Seeds the sports dictionary with six activities before each test, on top of the account Alex
// from CliTest. The names are stored in imperial wording, and the text output shows them converted
// to metric for this metric account.
class CliActivity : public test::CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // "Rerun 6" holds "run" only inside a word, so a search that matched anywhere rather than
        // at word starts would list it.
        for (const auto &[name, met, minutes] : std::initializer_list<std::tuple<const char *, double, int>>{
                 {"Running, 6 mph (10 min/mile)", 9.8, 30},
                 {"Running, 5 mph (12 min/mile)", 8.3, 30},
                 {"Rerun 6", 2, 10},
                 {"Bicycling, 12-13.9 mph, leisure, moderate effort", 8, 45},
                 {"Swimming laps, freestyle, fast, vigorous effort", 9.8, 30},
                 {"Rowing, stationary, general, moderate effort", 4.8, 20},
             }) {
            TSport s;
            s.Activity = QString::fromUtf8(name);
            s.METValue = met;
            s.DefaultPeriod = minutes;
            // Each activity is saved before any CLI run, so the separate process finds them in the
            // data folder.
            s.Save();
        }
    }

    // Appends --user Alex so that commands needing an account run as it.
    QStringList As(QStringList args) const { return args << QStringLiteral("--user") << QStringLiteral("Alex"); }

    // Reads the day's stored entries through the core while logged in as Alex, then logs off so
    // the next CLI run finds the account free.
    std::vector<TSECERec> Logged(double day)
    {
        LogInHere(QStringLiteral("Alex"));
        std::vector<TSECERec> entries = StoredExerciseEntries(day);
        Logoff();
        return entries;
    }

    // Returns -1 when the JSON has no exercise_kcal key, so a day with no key and a day with zero
    // both pass a check of at most 0.
    double ExerciseKcal(const QString &day) const
    {
        const CliRun run = Run(As({QStringLiteral("day"), day, QStringLiteral("--json")}));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.Json().object().value(u"exercise_kcal").toDouble(-1);
    }
};

TEST_F(CliActivity, SearchListsMatchesBestFirstWithTheirMet)
{
    const CliRun run =
        Run(As({QStringLiteral("activity"), QStringLiteral("search"), QStringLiteral("run"), QStringLiteral("6")}));
    // Only the 6 mph entry has words starting with both "run" and "6". Converted, 10 min/mile is
    // about 6.21 min/km, shown as 6:13.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // In the account's metric units; "Rerun 6" holds "run" inside a word only.
    EXPECT_EQ(QString::fromUtf8(run.out), u"  9.8 MET  Running, 9.7 km/h (6:13 min/km)\n");

    const CliRun json = Run(
        As({QStringLiteral("activity"), QStringLiteral("search"), QStringLiteral("mph"), QStringLiteral("--json")}));
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // "mph" matches three of the six names. The order is best match first, not alphabetical, and
    // --json keeps the stored imperial names that the text output converts.
    const QJsonArray list = json.Json().array();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].toObject()[u"name"].toString(), u"Running, 5 mph (12 min/mile)");
    EXPECT_EQ(list[2].toObject()[u"name"].toString(), u"Bicycling, 12-13.9 mph, leisure, moderate effort");
    EXPECT_EQ(list[2].toObject()[u"met"].toDouble(), 8);
    EXPECT_EQ(list[2].toObject()[u"default_minutes"].toInt(), 45);
}

TEST_F(CliActivity, LogTakesTheBestMatchOfTheDictionary)
{
    const double today = Today();
    // Yesterday starts with no exercise energy.
    ASSERT_LE(ExerciseKcal(Iso(today - 1)), 0);
    const CliRun run =
        Run(As({QStringLiteral("activity"), QStringLiteral("log"), QStringLiteral("yesterday"),
                QStringLiteral("running 6"), QStringLiteral("30"), QStringLiteral("--time"), QStringLiteral("07:15")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("Logged Running, 9.7 km/h (6:13 min/km), 30 min on ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(" at 9.8 MET: burned ")) << run.out.toStdString();

    const std::vector<TSECERec> logged = Logged(today - 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].secName, u"Running, 9.7 km/h (6:13 min/km)");
    EXPECT_EQ(logged[0].secMET, 9.8f);
    EXPECT_EQ(logged[0].secDUR, 30);
    EXPECT_EQ(logged[0].secType, 0);
    // Times are stored as a fraction of a day, so 07:15 is 7.25 hours, or 7.25/24 ≈ 0.302.
    EXPECT_NEAR(logged[0].secTime, 7.25 / 24, 1e-6);
    EXPECT_GT(ExerciseKcal(Iso(today - 1)), 0);

    // --met keeps the name as typed.
    ASSERT_EQ(Run(As({QStringLiteral("activity"), QStringLiteral("log"), QStringLiteral("today"),
                      QStringLiteral("Gardening"), QStringLiteral("20"), QStringLiteral("--met"), QStringLiteral("4")}))
                  .exitCode,
              0);
    // With --met the dictionary is not consulted, so a name that is absent from it is logged as
    // typed.
    EXPECT_EQ(Logged(today).at(0).secName, u"Gardening");
}

TEST_F(CliActivity, NoMatchNamesUpToFiveNearActivitiesAndWritesNothing)
{
    const auto before = Snapshot();
    const CliRun run = Run(As({QStringLiteral("activity"), QStringLiteral("log"), QStringLiteral("today"),
                               QStringLiteral("running laps"), QStringLiteral("30")}));
    // The near names come out in the metric wording the user sees. Here there are three, although
    // the limit is five.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(run.err).trimmed(),
              u"korvane-cli: no activity of the dictionary matches \"running laps\" (near: \"Running, 8 km/h (7:27 "
              u"min/km)\", "
              u"\"Running, 9.7 km/h (6:13 min/km)\", \"Swimming laps, freestyle, fast, vigorous effort\"); "
              u"name it by the starts of its words, or give --met M");
    // A failed log leaves every file in the data folder unchanged.
    EXPECT_EQ(ChangedSince(before), QStringList());
}

TEST_F(CliActivity, AnActivityOfOnesOwnLogsByName)
{
    // An activity saved after SetUp is found like the seeded ones, and "kettlebell" matches it
    // alone.
    TSport own;
    own.Activity = QStringLiteral("Kettlebell flow, my circuit");
    own.METValue = 9.5;
    own.DefaultPeriod = 25;
    own.Save();
    const CliRun run = Run(As({QStringLiteral("activity"), QStringLiteral("log"), QStringLiteral("today"),
                               QStringLiteral("kettlebell"), QStringLiteral("25")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<TSECERec> logged = Logged(Today());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].secName, own.Activity);
    EXPECT_EQ(logged[0].secMET, 9.5f);

    // A full name, stored or as shown, names its activity (letter case aside).
    for (const char *name : {"running, 6 MPH (10 min/mile)", "Running, 9.7 km/h (6:13 min/km)"}) {
        ASSERT_EQ(Run(As({QStringLiteral("activity"), QStringLiteral("log"), QStringLiteral("today"),
                          QString::fromUtf8(name), QStringLiteral("30")}))
                      .exitCode,
                  0);
        // Each run appends to today's log, so back() is the entry that was just written.
        EXPECT_EQ(Logged(Today()).back().secMET, 9.8f) << name;
    }
}

// With the shipped dictionary: find running in metric units, log running
// yesterday and cycling today as the log screen saves them, see the days'
// exercise energy, then log an activity of one's own by name.
TEST_F(CliActivity, ShippedDictionaryFromSearchToTheDaysEnergy)
{
    // Replaces the seeded dictionary with the shipped file, so the search runs over the full list.
    QFile::remove(SportsDBFileName());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_SHIPPED_SAA), SportsDBFileName()));
    const CliRun search =
        Run(As({QStringLiteral("activity"), QStringLiteral("search"), QStringLiteral("running"), QStringLiteral("6")}));
    ASSERT_EQ(search.exitCode, 0) << search.err.toStdString();
    // In metric units; "6" also starts a word in paces such as (4.6 min/mile).
    const QStringList lines = QString::fromUtf8(search.out).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("  9.8 MET  Running, 9.7 km/h (6:13 min/km)")))
        << search.out.toStdString();
    for (const QString &line : lines) {
        // mid(11) skips the fixed-width MET column; for example, "  9.8 MET  " is eleven
        // characters.
        EXPECT_TRUE(line.mid(11).startsWith(u"Running, ")) << line.toStdString();
        EXPECT_FALSE(line.contains(u"mph")) << line.toStdString();
    }

    // No account is needed to search.
    const CliRun anonymous = Run({QStringLiteral("activity"), QStringLiteral("search"), QStringLiteral("rope"),
                                  QStringLiteral("jump"), QStringLiteral("--json")});
    ASSERT_EQ(anonymous.exitCode, 0) << anonymous.err.toStdString();
    EXPECT_GE(anonymous.Json().array().size(), 1);
    EXPECT_TRUE(anonymous.Json().array().at(0).toObject()[u"name"].toString().startsWith(u"Rope jumping"));

    const double today = Today();
    const double before = ExerciseKcal(Iso(today));
    LogInHere(QStringLiteral("Alex"));
    LoadSports();
    const auto find = [](const char *text) {
        // The index refers to names built from SportsList in its own order, so SportsList().at(i)
        // is the matched TSport.
        const int i = BestActivityMatch(
            [] {
                QStringList names;
                for (const auto &s : SportsList())
                    names << s->Activity;
                return names;
            }(),
            ActivitySearchWords(QString::fromUtf8(text)));
        return *SportsList().at(size_t(i));
    };
    const TSport running = find("running 6 mph");
    const TSport cycling = find("bicycling 12");
    // The log opens on yesterday, and SelectDay moves it to today before the second entry. The
    // single Save at the end leaves both days with exercise energy, as the checks after logoff
    // expect.
    TActivityLog log(today - 1);
    TSECERec entry;
    entry.secName = ConvertTextUnits(running.Activity);
    entry.secMET = float(running.METValue);
    entry.secDUR = 30;
    log.Log(entry);
    log.SelectDay(today);
    entry.secName = ConvertTextUnits(cycling.Activity);
    entry.secMET = float(cycling.METValue);
    entry.secDUR = 45;
    log.Log(entry);
    log.Save();
    // Read while still logged in, so the expected energy can be computed after logoff.
    const double rate = RestingRateOn(today);
    Logoff();
    FreeSports();

    const double after = ExerciseKcal(Iso(today));
    // Only the cycling entry was added to today, so the rise must equal ActivityAdded for 45
    // minutes at its MET, within half a kcal.
    EXPECT_NEAR(after - before, ActivityAdded(cycling.METValue, 45, rate), 0.5);
    EXPECT_GT(ExerciseKcal(Iso(today - 1)), 0);

    // An activity of the user's own that is added to the shipped dictionary is found by one word
    // of its name.
    TSport own;
    own.Activity = QStringLiteral("Canal towpath walk with the dog");
    own.METValue = 3.8;
    own.DefaultPeriod = 60;
    own.Save();
    const CliRun logged = Run(As({QStringLiteral("activity"), QStringLiteral("log"), QStringLiteral("today"),
                                  QStringLiteral("towpath"), QStringLiteral("60")}));
    ASSERT_EQ(logged.exitCode, 0) << logged.err.toStdString();
    EXPECT_EQ(Logged(today).back().secName, own.Activity);
    EXPECT_NEAR(ExerciseKcal(Iso(today)) - after, ActivityAdded(3.8, 60, rate), 0.5);
}

} // namespace
} // namespace korvane
