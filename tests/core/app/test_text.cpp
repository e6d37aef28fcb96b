/*
 * Table-driven tests for the text helpers. MatchesFilterWords runs over named FilterCase rows, and
 * ConvertTextUnits runs over UnitTextCase rows. Each conversion row is run twice, once under a
 * metric settings scope and once under a US imperial one, and the imperial run must return the
 * text unchanged. WordStartPos and Ellipsize are checked with direct expectations. The PrintTo
 * overloads let gtest label a failing row readably, and RowName is passed as the name generator of
 * each instantiation.
 */
#include "core/app/StringUtils.h"

#include "AppTestSupport.h"

#include <ostream>

using namespace korvane;
using korvane::test::TSettingsScope;

namespace {

// One filter row: name labels the case, text is what gets searched, filter is what the user typed,
// and matches is the expected result.
struct FilterCase
{
    const char *name;
    const char16_t *text;
    const char16_t *filter;
    bool matches;
};

// Lets gtest print a failing parameter as its row name rather than as raw pointers.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class MatchesFilterWordsOf : public ::testing::TestWithParam<FilterCase>
{};

} // namespace

TEST_P(MatchesFilterWordsOf, EveryWordAnywhereIgnoringCase)
{
    const FilterCase &c = GetParam();
    // Both strings are built from UTF-16 literals, so the separators and accented letters in the
    // rows reach the function as they are written.
    EXPECT_EQ(MatchesFilterWords(QString::fromUtf16(c.text), QString::fromUtf16(c.filter)), c.matches);
}

// The rows fix which characters split the filter into words. Plain blanks and U+00A0, U+2003,
// U+2028 and U+2029 split it, but a tab, U+0085 or a comma inside a word stays part of that word,
// so "ri\twh" must occur literally and fails. Leading and trailing blanks and controls are
// trimmed, so a filter of only those matches like an empty one. Case folding also covers accented
// capitals.
INSTANTIATE_TEST_SUITE_P(StringUtils, MatchesFilterWordsOf,
                         ::testing::Values(FilterCase{"emptyFilter", u"Rice", u"", true},
                                           FilterCase{"blankAndControlFilter", u"Rice", u" \t\u0001 ", true},
                                           FilterCase{"wordsInAnyOrder", u"Rice, white, cooked", u"white RICE", true},
                                           FilterCase{"partsOfWords", u"Rice, white, cooked", u"ook hit", true},
                                           FilterCase{"oneWordMissing", u"Rice, white", u"rice bean", false},
                                           FilterCase{"runsOfBlanks", u"Rice, white", u"  rice    white ", true},
                                           FilterCase{"trailingControlTrimmed", u"Rice", u"rice\u0001", true},
                                           FilterCase{"accentedLetters", u"Cr\u00e8me br\u00fbl\u00e9e",
                                                      u"CR\u00c8ME BR\u00dbL", true},
                                           FilterCase{"noBreakSpace", u"Rice, white", u"ri\u00a0wh", true},
                                           FilterCase{"emSpace", u"Rice, white", u"ri\u2003wh", true},
                                           FilterCase{"lineSeparator", u"Rice, white", u"ri\u2028wh", true},
                                           FilterCase{"paragraphSeparator", u"Rice, white", u"ri\u2029wh", true},
                                           FilterCase{"tabInsideIsPartOfWord", u"Rice, white", u"ri\twh", false},
                                           FilterCase{"latinControlIsPartOfWord", u"Rice, white", u"ri\u0085wh", false},
                                           FilterCase{"commaIsPartOfWord", u"Rice white", u"rice,", false}),
                         korvane::test::RowName());

TEST(StringUtils, WordStartPos)
{
    // Wraps the call so each expectation reads as (needle, haystack).
    const auto pos = [](const char *sub, const char16_t *s) {
        return WordStartPos(QString::fromLatin1(sub), QString::fromUtf16(s));
    };
    // The first "ice" sits inside "Rice" and is skipped because it does not start a word. The
    // second starts at index 6 and is reported as 7, so results are 1-based and 0 means not found.
    EXPECT_EQ(pos("ice", u"Rice, ice cream"), 7);
    EXPECT_EQ(pos("ice", u"ice"), 1);
    EXPECT_EQ(pos("ice", u"Rice"), 0);
    // Matching is case-sensitive here, unlike the filter: "Ice" is not found in "ice".
    EXPECT_EQ(pos("Ice", u"ice"), 0);
    EXPECT_EQ(pos("ice", u"1ice"), 2);
    EXPECT_EQ(pos("ice", u"\u00e9ice (ice)"), 7);
    // An empty needle is reported as not found rather than as position 1.
    EXPECT_EQ(pos("", u"ice"), 0);
}

TEST(StringUtils, Ellipsize)
{
    // Text within the limit comes back whole. Longer text keeps limit minus 3 characters plus
    // "...", so 7 characters at limit 6 give "abc...". A limit under 3 still yields the bare
    // "...".
    EXPECT_EQ(Ellipsize(QStringLiteral("abcdef"), 6), QStringLiteral("abcdef"));
    EXPECT_EQ(Ellipsize(QStringLiteral("abcdefg"), 6), QStringLiteral("abc..."));
    EXPECT_EQ(Ellipsize(QStringLiteral("abcdefg"), 2), QStringLiteral("..."));
    EXPECT_EQ(Ellipsize(QString(), 0), QString());
}

namespace {

// One conversion row: metric is the expected output under the metric system, and floatChar picks
// the decimal separator the scope is built with.
struct UnitTextCase
{
    const char *name;
    const char *text;
    const char *metric;
    char16_t floatChar = u'.';
};

void PrintTo(const UnitTextCase &c, std::ostream *os)
{
    *os << c.name << ": \"" << c.text << '"';
}

class ConvertTextUnitsOf : public ::testing::TestWithParam<UnitTextCase>
{};

} // namespace

TEST_P(ConvertTextUnitsOf, RewritesImperialWordingInMetric)
{
    const UnitTextCase &c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    {
        // The braces end each settings scope before the next one is built, so the metric run and
        // the imperial run use separate scopes.
        TSettingsScope settings(msMetric, QChar(c.floatChar));
        EXPECT_EQ(ConvertTextUnits(text), QString::fromLatin1(c.metric));
    }
    {
        TSettingsScope settings(msUS_Imperial, QChar(c.floatChar));
        // Under US imperial the text must come back exactly as given.
        EXPECT_EQ(ConvertTextUnits(text), text);
    }
}

// Worked numbers: 6 mph × 1.609 ≈ 9.66, shown as 9.7 km/h. A pace of 10 min/mile becomes 10 /
// 1.609 ≈ 6.21 min, shown as 6:13 min/km. Pounds are divided by 2.2 (25 lb gives 11.36, shown as
// 11.4). A whole result drops its ".0" (5 mph gives 8). A pace is only rewritten alongside a
// speed, and a unit with no number before it stays. A malformed 1.2.3 leaves its own unit alone;
// when it comes first the later "20 lb" stays too, but an earlier "20 lb" is still converted.
INSTANTIATE_TEST_SUITE_P(
    StringUtils, ConvertTextUnitsOf,
    ::testing::Values(UnitTextCase{"speedAndPace", "Running, 6 mph (10 min/mile)", "Running, 9.7 km/h (6:13 min/km)"},
                      UnitTextCase{"speedRange", "Bicycling, 12-13.9 mph", "Bicycling, 19.3-22.4 km/h"},
                      UnitTextCase{"poundsAsLb", "Carrying 25 lb load", "Carrying 11.4 kg load"},
                      UnitTextCase{"decimalComma", "Running, 6 mph", "Running, 9,7 km/h", u','},
                      UnitTextCase{"wholeResult", "Running, 5 mph (12 min/mile)", "Running, 8 km/h (7:27 min/km)"},
                      UnitTextCase{"weightScanStopsAtSpeed", "Walking 3.5 mph, carrying 15 pound load",
                                   "Walking 5.6 km/h, carrying 6.8 kg load"},
                      UnitTextCase{"everyMphReplaced", "Skating 9 mph, mph", "Skating 14.5 km/h, km/h"},
                      UnitTextCase{"paceNeedsASpeed", "Running, 10 min/mile", "Running, 10 min/mile"},
                      UnitTextCase{"speedWithoutNumber", "Fast mph", "Fast mph"},
                      UnitTextCase{"malformedNumberEndsItsStep", "Level 1.2.3 mph, 20 lb", "Level 1.2.3 mph, 20 lb"},
                      UnitTextCase{"stepsFailApart", "Carrying 20 lb at 1.2.3 mph", "Carrying 9.1 kg at 1.2.3 mph"},
                      UnitTextCase{"noUnits", "Yoga, Hatha", "Yoga, Hatha"},
                      UnitTextCase{"poundWithoutNumber", "pound cake", "pound cake"}),
    korvane::test::RowName());
