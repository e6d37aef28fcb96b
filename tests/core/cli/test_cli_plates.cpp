// korvane-cli plates: the plate calculator's answers, its JSON, the
// account's own plates and the refusals.
#include "CliTestSupport.h"

#include "core/app/Session.h"
#include "core/training/PlateCalc.h"

namespace korvane {
namespace {

using test::CliRun;

class CliPlates : public test::CliTest
{
protected:
    // Splits a test's argument line on '|', so one argument can hold spaces or commas:
    // "plates|60|--pairs|1,," gives four arguments, the last being "1,,". Empty pieces are kept,
    // as QString::split does by default.
    static QStringList Words(const char *text) { return QString::fromUtf8(text).split(u'|'); }
};

TEST_F(CliPlates, PrintsThePlatesPerSideLargestFirst)
{
    // 142.5 kg less the 20 kg bar leaves 122.5, which is 61.25 per side. 25+25+10+1.25 makes that
    // exactly, so no below or above lines follow.
    const CliRun run = RunProgram(Words("plates|142.5|--bar|20"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "per side: 25+25+10+1.25\nmade: 142.5 kg\n");

    // A pound suffix with no space switches the answer to pounds. The outputs imply a 45 lb bar:
    // 137 leaves 46 per side, which falls between 45 per side (135 lbs) and 47.5 per side (140
    // lbs). 135 is 2 away and 140 is 3 away, so 135 is the one made.
    const CliRun pounds = RunProgram(Words("plates|137lb"));
    ASSERT_EQ(pounds.exitCode, 0) << pounds.err.toStdString();
    EXPECT_EQ(pounds.out, "per side: 45\nmade: 135 lbs\n137 lbs cannot be made exactly with these plates\n"
                          "below: 45 per side (135 lbs)\nabove: 45+2.5 per side (140 lbs)\n");
}

TEST_F(CliPlates, JsonHasBelowAndAboveOnlyWhenNotExact)
{
    // 100 kg on the 20 kg bar is 40 per side, taken largest first as 25+15 rather than 20+20. The
    // weight is made exactly, so "below" and "above" are absent keys, not nulls.
    const CliRun exact = RunProgram(Words("plates|100|--plates|25,20,15,10,5,2.5,1.25|--json"));
    ASSERT_EQ(exact.exitCode, 0) << exact.err.toStdString();
    const QJsonObject e = exact.Json().object();
    EXPECT_EQ(e.value(u"target").toDouble(), 100);
    EXPECT_EQ(e.value(u"made").toDouble(), 100);
    EXPECT_EQ(e.value(u"per_side").toArray(), (QJsonArray{25, 15}));
    EXPECT_FALSE(e.contains(u"below"));
    EXPECT_FALSE(e.contains(u"above"));

    // One pair of 20 and one of 10: 100 kg is out of reach, 80 is the most.
    const CliRun limited = RunProgram(Words("plates|100|--plates|20,10|--pairs|1,1|--json"));
    ASSERT_EQ(limited.exitCode, 0) << limited.err.toStdString();
    const QJsonObject l = limited.Json().object();
    EXPECT_EQ(l.value(u"made").toDouble(), 80);
    EXPECT_EQ(l.value(u"per_side").toArray(), (QJsonArray{20, 10}));
    // When the weight is not exact, both neighbours are present as keys. Below repeats the 80 that
    // was made, and above is JSON null because nothing heavier can be built from one pair of each.
    EXPECT_EQ(l.value(u"below").toObject().value(u"made").toDouble(), 80);
    EXPECT_TRUE(l.value(u"above").isNull());

    // The nearer one is made: 101 lies nearer 100 than 102.5.
    const QJsonObject n = RunProgram(Words("plates|101|--json")).Json().object();
    EXPECT_EQ(n.value(u"made").toDouble(), 100);
    // 101 kg is 40.5 per side. Below is 40 per side (100 kg), above is 25+15+1.25 = 41.25 per side
    // (102.5 kg), so the default plates include 1.25.
    EXPECT_EQ(n.value(u"above").toObject().value(u"per_side").toArray(), (QJsonArray{25, 15, 1.25}));
}

TEST_F(CliPlates, TakesTheAccountsOwnBarAndPlates)
{
    LogInHere(QStringLiteral("Alex"));
    TPlateSet own;
    own.Unit = tdtKG;
    own.Bar = 15;
    own.Plates = {{20, 1}, {5, 2}};
    // The plate set is saved and the session logged off before the run, so the CLI run with --user
    // starts from what is stored.
    SavePlateSet(own);
    Logoff();
    const CliRun run = Run(Words("plates|75|--user|Alex"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 75 kg on the account's 15 kg bar is 30 per side. The single 20 gives one plate per side, and
    // the two 5s per side make up the rest.
    EXPECT_EQ(run.out, "per side: 20+5+5\nmade: 75 kg\n");
}

TEST_F(CliPlates, RefusesBadInputWithOneLine)
{
    const struct
    {
        const char *args;
        int exitCode;
        const char *message;
    } cases[] = {
        {"plates|15", 1, "The target weight (15 kg) is less than the bar (20 kg)."},
        {"plates|60|--plates|25,0", 1, "Every plate must weigh more than 0 (not 0)."},
        {"plates|60|--plates|25,-5", 1, "Every plate must weigh more than 0 (not -5)."},
        {"plates|60|--plates|25,20|--pairs|1", 1, "the count of pairs of the 20 plate is missing"},
        {"plates|60|--plates|25,20|--pairs|1,,", 1, "--pairs gives 3 counts for 2 plates"},
        {"plates|60|--pairs|1,x", 1, "\"x\" is not a count of pairs of the 20 plate"},
        {"plates|heavy", 1, "\"heavy\" is not a target weight"},
        {"plates|60|--bar|-1", 1, "The bar must weigh 0 or more."},
        {"plates", 2, "plates needs more arguments"},
        {"plates|60|--csv", 2, "plates takes no --csv option"},
    };
    // Every refusal leaves stdout empty and writes exactly one line to stderr. Bad values exit 1,
    // and usage errors (a missing target or an unknown option) exit 2. "1,," counts as three
    // entries because the empty pieces between commas are counted.
    for (const auto &c : cases) {
        const CliRun run = RunProgram(Words(c.args));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_TRUE(run.out.isEmpty()) << c.args;
        EXPECT_TRUE(run.err.contains(c.message)) << c.args << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << c.args;
    }
}

} // namespace
} // namespace korvane
