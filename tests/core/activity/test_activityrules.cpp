// The activity search, the entry limits and the energy of an activity.

#include "core/activity/ActivityRules.h"
#include "core/app/StringUtils.h"

#include "../energy/EnergyTestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TUnitsScope;

namespace {

// Builds the name list in the given order, so the indices in the expectations below are positions
// in this list.
QStringList Names(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromUtf8(n);
    return list;
}

struct SearchCase
{
    const char *Search;
    const char *Name;
    bool Matches;
};

class ActivitySearch : public ::testing::TestWithParam<SearchCase>
{};

// A match is any position above zero; each search word must begin a word of the name.
TEST_P(ActivitySearch, MatchesAtWordStartsOnly)
{
    const SearchCase &c = GetParam();
    EXPECT_EQ(ActivityMatchPos(ActivitySearchWords(QString::fromUtf8(c.Search)), QString::fromUtf8(c.Name)) > 0,
              c.Matches)
        << c.Search << " in " << c.Name;
}

// "run" begins "Running" but sits inside "Rerun", and "ice" begins "ice cream" but sits inside
// "Rice". Case and extra spaces do not matter, and "(10" matches after a space. Every word must
// match, so "walk" fails "Running, 6 mph", while an empty search matches any name.
INSTANTIATE_TEST_SUITE_P(
    Words, ActivitySearch,
    ::testing::Values(SearchCase{"run 6", "Running, 6 mph (10 min/mile)", true}, SearchCase{"run 6", "Rerun 6", false},
                      SearchCase{"RUN 6", "Running, 6 mph", true}, SearchCase{"  running   6 ", "Running, 6 mph", true},
                      SearchCase{"mile", "10 min/mile", true}, SearchCase{"ile", "10 min/mile", false},
                      SearchCase{"ice", "Rice, ice cream", true}, SearchCase{"ice", "Rice", false},
                      SearchCase{"6 mph walk", "Running, 6 mph", false}, SearchCase{"", "Anything", true},
                      SearchCase{"(10", "Running, 6 mph (10 min/mile)", true}));

TEST(ActivitySearchWords, TrimmedUpperCasedAndAtMostFifty)
{
    // Words are split on spaces and upper-cased, and a blank search gives no words. Sixty words w0
    // to w59 are cut to the first MaxActivitySearchWords, so the last one kept is W49.
    EXPECT_EQ(ActivitySearchWords(QStringLiteral("  run  Fast ")),
              (QStringList{QStringLiteral("RUN"), QStringLiteral("FAST")}));
    EXPECT_TRUE(ActivitySearchWords(QStringLiteral("   ")).isEmpty());
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("w%1 ").arg(i);
    const QStringList words = ActivitySearchWords(many);
    ASSERT_EQ(words.size(), MaxActivitySearchWords);
    EXPECT_EQ(words.last(), u"W49");
}

TEST(ActivitySearchLists, FilterKeepsOrderAndBestIsEarliestOccurrence)
{
    const QStringList names = Names(
        {"Bicycling, mountain", "Running, cross country", "Cross country skiing", "Running", "Skiing, cross country"});
    const QStringList cross = ActivitySearchWords(QStringLiteral("country cross"));
    // The order of the search words does not matter. Only the names holding both "country" and
    // "cross" at word starts are kept, in list order, so "Running" and "Bicycling, mountain" drop
    // out.
    EXPECT_EQ(FilterActivities(names, cross), (std::vector<int>{1, 2, 4}));
    // "Cross country skiing" has its first word at position 1.
    EXPECT_EQ(BestActivityMatch(names, cross), 2);
    // Ranking follows where the match lies in each name: "Cross country skiing" matches at its
    // very start, ahead of "Skiing, cross country" and "Running, cross country", in which "cross"
    // comes later.
    EXPECT_EQ(RankActivities(names, cross), (std::vector<int>{2, 4, 1}));
    // Ties go to the first in list order.
    EXPECT_EQ(BestActivityMatch(names, ActivitySearchWords(QStringLiteral("running"))), 1);
    EXPECT_EQ(BestActivityMatch(names, ActivitySearchWords(QStringLiteral("swim"))), -1);
    // A search with no match, or with no words, leaves BestActivityMatch at -1, while
    // FilterActivities with no words keeps every name.
    EXPECT_EQ(BestActivityMatch(names, {}), -1);
    EXPECT_EQ(FilterActivities(names, {}).size(), size_t(names.size()));
}

TEST(ActivitySearchLists, NearActivitiesHoldTheMostWords)
{
    const QStringList names = Names({"Swimming, laps", "Running, 6 mph", "Running, cross country", "Rowing"});
    const QStringList words = ActivitySearchWords(QStringLiteral("running laps 6 fast"));
    // No name holds all four words, so the filter is empty. NearActivities lists names by how many
    // of the words they hold: "Running, 6 mph" holds two, and the others listed hold one each. Its
    // last argument caps the count, so 1 keeps only the first. "fast" and "yoga" start no word in
    // any name, so a search for yoga alone gives nothing.
    EXPECT_EQ(FilterActivities(names, words), std::vector<int>{});
    EXPECT_EQ(NearActivities(names, words, 5), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(NearActivities(names, words, 1), std::vector<int>{1});
    EXPECT_EQ(NearActivities(names, ActivitySearchWords(QStringLiteral("yoga")), 5), std::vector<int>{});
}

// The dictionary screen searches the names as it shows them, the log's
// chooser the stored ones.
TEST(ActivitySearchUnits, MetricNamesOnTheDictionaryStoredNamesInTheLog)
{
    TUnitsScope metric(msMetric, eCalories);
    const QString stored = QStringLiteral("Running, 6 mph (10 min/mile)");
    // In metric units the stored imperial name is rewritten into a shown one with converted speed
    // and pace.
    const QString shown = ConvertTextUnits(stored);
    ASSERT_EQ(shown, u"Running, 9.7 km/h (6:13 min/km)");
    struct
    {
        const char *Search;
        bool OnDictionary;
        bool InLog;
    } cases[] = {{"run km", true, false},
                 {"run mph", false, true},
                 {"run 6", true, true},
                 {"run 9.7", true, false},
                 {"running", true, true}};
    for (const auto &c : cases) {
        const QStringList words = ActivitySearchWords(QString::fromUtf8(c.Search));
        EXPECT_EQ(ActivityMatchPos(words, shown) > 0, c.OnDictionary) << c.Search;
        EXPECT_EQ(ActivityMatchPos(words, stored) > 0, c.InLog) << c.Search;
    }
}

struct EnergyCase
{
    double MET;
    int Minutes;
    double Rate;
    double Burned;
    double Added;
};

class ActivityEnergy : public ::testing::TestWithParam<EnergyCase>
{};

TEST_P(ActivityEnergy, BurnedAndAdded)
{
    const EnergyCase &c = GetParam();
    EXPECT_NEAR(ActivityBurned(c.MET, c.Minutes, c.Rate), c.Burned, 1e-9);
    EXPECT_NEAR(ActivityAdded(c.MET, c.Minutes, c.Rate), c.Added, 1e-9);
}

// Every case fits burned = MET × minutes × rate / 1440 and added = (MET − 1.2) × minutes × rate /
// 1440, floored at zero. MET 8 for 30 minutes at 1440 gives 240 and 6.8 × 30 = 204, and MET 23 for
// 1440 minutes at 1800 gives 41400 and 21.8 × 1800 = 39240. MET 1.0 to 1.2 adds nothing.
INSTANTIATE_TEST_SUITE_P(Examples, ActivityEnergy,
                         ::testing::Values(EnergyCase{8, 30, 1440, 240, 204}, EnergyCase{1.0, 30, 1440, 30, 0},
                                           EnergyCase{1.0, 1440, 2000, 2000, 0}, EnergyCase{1.1, 20, 1440, 22, 0},
                                           EnergyCase{1.2, 60, 1440, 72, 0}, EnergyCase{23, 1440, 1800, 41400, 39240},
                                           EnergyCase{9.8, 45, 2160, 661.5, 580.5}));

TEST(ActivityEnergyText, CaloriesOrKilojoulesWithoutDecimals)
{
    {
        TUnitsScope kcal(msMetric, eCalories);
        EXPECT_EQ(ActivityEnergyText(240), u"240 cal");
        // 203.5 rounds up to 204.
        EXPECT_EQ(ActivityEnergyText(203.5), u"204 cal");
    }
    TUnitsScope kj(msMetric, eKJ);
    // In kilojoules 240 × 4.184 = 1004.16 is shown as 1004. ActivityEnergyNumber gives the number
    // alone, so 204 becomes 854.
    EXPECT_EQ(ActivityEnergyText(240), u"1004 kj");
    EXPECT_EQ(ActivityEnergyNumber(204), u"854");
}

TEST(ActivityLimits, TypedMetAndMinutes)
{
    TUnitsScope units(msMetric, eCalories);
    struct
    {
        const char *Text;
        std::optional<double> MET;
        std::optional<int> Minutes;
    } cases[] = {
        {"0.9", 0.9, std::nullopt},
        {"0.89", std::nullopt, std::nullopt},
        {"23", 23, 23},
        {"23.01", std::nullopt, std::nullopt},
        {"1", 1, 1},
        {"0", std::nullopt, std::nullopt},
        {"1440", std::nullopt, 1440},
        {"1441", std::nullopt, std::nullopt},
        {"12.5", 12.5, std::nullopt},
        {" 30 ", std::nullopt, 30},
        {"-5", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"+30", std::nullopt, std::nullopt},
    };
    // MET reads from 0.9 to 23 with decimals; minutes read only as whole numbers from 1 to 1440.
    // The text is trimmed, but a sign, a blank or a word is refused, so "1" and "23" read as both
    // while "12.5" reads only as a MET.
    for (const auto &c : cases) {
        EXPECT_EQ(ReadActivityMET(QString::fromUtf8(c.Text)), c.MET) << c.Text;
        EXPECT_EQ(ReadActivityMinutes(QString::fromUtf8(c.Text)), c.Minutes) << c.Text;
    }
    // The second argument lowers the MET ceiling: under MaxCalculatorMET, 20 reads and 20.5 is
    // refused.
    EXPECT_EQ(ReadActivityMET(QStringLiteral("20"), MaxCalculatorMET), 20);
    EXPECT_EQ(ReadActivityMET(QStringLiteral("20.5"), MaxCalculatorMET), std::nullopt);
}

} // namespace
