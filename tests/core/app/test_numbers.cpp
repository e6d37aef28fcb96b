/*
 * Checks the number helpers with table-driven gtest cases: FormatUserNumber, ParseUserNumber,
 * NormalizeQuantityText, ParseQuantity and SignedText. Each parameterised suite pairs a row struct
 * with a PrintTo overload so a failure names its row. Each suite sets the measurement system and
 * decimal character with TSettingsScope before calling the code under test, because formatting and
 * parsing both read that character. A round-trip test then ties formatting and parsing together
 * with a comma as the decimal character.
 */
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"

#include "AppTestSupport.h"

#include <ostream>

using namespace korvane;
using korvane::test::TSettingsScope;

namespace {

// One formatting row: the value, the number of decimals asked for, the decimal character in force,
// and the exact text expected.
struct FormatCase
{
    const char *name;
    double x;
    int decimals;
    char16_t floatChar;
    const char *expected;
};

// gtest calls this to label a failing row, so the report shows the row name and inputs instead of
// a dump of the struct's bytes.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name << ": " << c.x << " with " << c.decimals << " decimals";
}

class FormatUserNumberOf : public ::testing::TestWithParam<FormatCase>
{};

} // namespace

TEST_P(FormatUserNumberOf, RoundsHalvesAwayOnEighteenDigits)
{
    const FormatCase &c = GetParam();
    // The scope supplies the decimal character that the two-argument overload reads; the second
    // expectation passes the character explicitly, so both paths must give the same text.
    TSettingsScope settings(msMetric, QChar(c.floatChar));
    EXPECT_EQ(FormatUserNumber(c.x, c.decimals), QString::fromLatin1(c.expected));
    EXPECT_EQ(FormatUserNumber(c.x, c.decimals, QChar(c.floatChar)), QString::fromLatin1(c.expected));
}

// Expected texts drop trailing zeros: 3.0 gives "3", and 999.996 rounds to 1000.00 and gives
// "1000". Halves round away from zero: 0.125 gives 0.13, and -2.5 with no decimals gives -3. A
// value that rounds to zero keeps its sign, so -0.001 gives "-0". At most eighteen significant
// digits are written, so 123456789.123456789 asked for twelve decimals yields only nine.
INSTANTIATE_TEST_SUITE_P(
    StringUtils, FormatUserNumberOf,
    ::testing::Values(
        FormatCase{"whole", 100, 2, u'.', "100"}, FormatCase{"zero", 0, 2, u'.', "0"},
        FormatCase{"oneDecimalPoint", 2.5, 2, u'.', "2.5"}, FormatCase{"oneDecimalComma", 2.5, 2, u',', "2,5"},
        FormatCase{"trailingZerosComma", 3.0, 2, u',', "3"}, FormatCase{"third", 1.0 / 3, 2, u'.', "0.33"},
        // The double nearest 2.675 (and 1.005) lies just below it, the one
        // nearest 2.345 just above.
        FormatCase{"storedBelowHalf", 2.675, 2, u'.', "2.67"},
        FormatCase{"storedBelowHalfToWhole", 1.005, 2, u'.', "1"},
        FormatCase{"storedAboveHalf", 2.345, 2, u'.', "2.35"}, FormatCase{"exactHalfUp", 0.125, 2, u'.', "0.13"},
        FormatCase{"exactHalfNegative", -0.125, 2, u',', "-0,13"}, FormatCase{"negativeZero", -0.001, 2, u'.', "-0"},
        FormatCase{"noDecimals", 1234.5, 0, u'.', "1235"}, FormatCase{"noDecimalsNegativeHalf", -2.5, 0, u'.', "-3"},
        FormatCase{"noDecimalsEvenHalf", 2.5, 0, u',', "3"}, FormatCase{"noDecimalsKeepsZeros", 1200, 0, u'.', "1200"},
        FormatCase{"carryThroughNines", 999.996, 2, u'.', "1000"},
        FormatCase{"smallRoundsUp", 0.0005, 3, u'.', "0.001"}, FormatCase{"smallRoundsToZero", 0.0004, 2, u'.', "0"},
        FormatCase{"eighteenDigitsOnly", 123456789.123456789, 12, u'.', "123456789.123456791"},
        FormatCase{"large", 1e20, 1, u'.', "100000000000000000000"},
        FormatCase{"negativeLarge", -176.5, 2, u',', "-176,5"}),
    korvane::test::RowName());

namespace {

// One parsing row, shared by the ParseUserNumber and ParseQuantity suites; valid decides whether
// the call must return expected or throw EConvertError.
struct ParseCase
{
    const char *name;
    const char16_t *text;
    char16_t floatChar;
    double expected; // ignored when the text is rejected
    bool valid;
};

// Prints the text through QString so rows with non-ASCII text, such as the Arabic digit, show as
// UTF-8; the decimal character is narrowed to char, which is enough for the point and comma used
// here.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name << ": \"" << QString::fromUtf16(c.text).toStdString() << "\" with '" << char(c.floatChar) << "'";
}

class ParseUserNumberOf : public ::testing::TestWithParam<ParseCase>
{};

} // namespace

TEST_P(ParseUserNumberOf, AcceptsThePointAndTheDecimalCharacterOnce)
{
    const ParseCase &c = GetParam();
    // With the comma configured, both "3,14" and "3.14" parse; with the point configured, a comma
    // is rejected; a text with both marks, or with either one twice, is rejected too.
    TSettingsScope settings(msMetric, QChar(c.floatChar));
    const QString text = QString::fromUtf16(c.text);
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so 3.14 need not
    // parse bit-exactly.
    if (c.valid)
        EXPECT_DOUBLE_EQ(ParseUserNumber(text), c.expected);
    else
        EXPECT_THROW(ParseUserNumber(text), EConvertError);
}

// Blanks and tabs around the number are accepted; a blank inside it, INF, non-ASCII digits and
// 1e999 (too large for a double) are rejected.
INSTANTIATE_TEST_SUITE_P(
    StringUtils, ParseUserNumberOf,
    ::testing::Values(
        ParseCase{"point", u"3.14", u'.', 3.14, true}, ParseCase{"blanksAround", u"  2 \t", u'.', 2, true},
        ParseCase{"signAndExponent", u"-1.5e2", u'.', -150, true},
        ParseCase{"plusLeadingPoint", u"+.5", u'.', 0.5, true}, ParseCase{"trailingPoint", u"5.", u'.', 5, true},
        ParseCase{"upperExponent", u"2E+3", u'.', 2000, true}, ParseCase{"commaWithComma", u"3,14", u',', 3.14, true},
        ParseCase{"pointWithComma", u"3.14", u',', 3.14, true}, ParseCase{"leadingComma", u",5", u',', 0.5, true},
        ParseCase{"commaThenExponent", u"1,5e3", u',', 1500, true},
        ParseCase{"commaWithPoint", u"3,14", u'.', 0, false}, ParseCase{"twoCommas", u"1,234,5", u',', 0, false},
        ParseCase{"pointAndComma", u"1.234,5", u',', 0, false}, ParseCase{"empty", u"", u'.', 0, false},
        ParseCase{"blank", u"   ", u'.', 0, false}, ParseCase{"letters", u"abc", u'.', 0, false},
        ParseCase{"twoPoints", u"1.2.3", u'.', 0, false}, ParseCase{"pointOnly", u".", u'.', 0, false},
        ParseCase{"signOnly", u"-", u'.', 0, false}, ParseCase{"exponentOnly", u"e5", u'.', 0, false},
        ParseCase{"exponentWithoutDigits", u"1e+", u'.', 0, false}, ParseCase{"innerBlank", u"1 000", u'.', 0, false},
        ParseCase{"infinity", u"INF", u'.', 0, false}, ParseCase{"arabicDigit", u"\u0661", u'.', 0, false},
        ParseCase{"overflow", u"1e999", u'.', 0, false}),
    korvane::test::RowName());

// With two decimals and a comma, 80.23 formats as "80,23" and must parse back to the same double
// within EXPECT_DOUBLE_EQ's tolerance.
TEST(StringUtils, FormatThenParseKeepsTwoDecimals)
{
    TSettingsScope settings(msMetric, u',');
    for (double x : {0.01, 80.23, -12.5, 176.5, 1234567.89})
        EXPECT_DOUBLE_EQ(ParseUserNumber(FormatUserNumber(x, 2)), x) << x;
}

TEST(StringUtils, NormalizeQuantityText)
{
    // Runs of blanks become one and both ends are trimmed; the next case shows that only the first
    // slash loses the blanks around it.
    EXPECT_EQ(NormalizeQuantityText(QStringLiteral("  1   1  /  2 ")), QStringLiteral("1 1/2"));
    EXPECT_EQ(NormalizeQuantityText(QStringLiteral("1 / 2 / 3")), QStringLiteral("1/2 / 3"));
    EXPECT_EQ(NormalizeQuantityText(QStringLiteral("\t3 ")), QStringLiteral("3"));
    EXPECT_EQ(NormalizeQuantityText(QString()), QString());
}

namespace {

class ParseQuantityOf : public ::testing::TestWithParam<ParseCase>
{};

} // namespace

TEST_P(ParseQuantityOf, WholeDecimalFractionOrMixed)
{
    const ParseCase &c = GetParam();
    TSettingsScope settings(msMetric, QChar(c.floatChar));
    const QString text = QString::fromUtf16(c.text);
    if (c.valid)
        EXPECT_DOUBLE_EQ(ParseQuantity(text), c.expected);
    else
        EXPECT_THROW(ParseQuantity(text), EConvertError);
}

// A quantity is a whole or decimal number, a fraction a/b, or a whole number, a blank and a
// fraction: "1 1/2" is 1 + 1/2 = 1.5, and "1.5/3" is 0.5. Rejected are a zero denominator, a
// second slash, a second number after a blank, and an empty side of the slash.
INSTANTIATE_TEST_SUITE_P(
    StringUtils, ParseQuantityOf,
    ::testing::Values(
        ParseCase{"whole", u"3", u'.', 3, true}, ParseCase{"decimalComma", u"2,5", u',', 2.5, true},
        ParseCase{"fraction", u"1/2", u'.', 0.5, true}, ParseCase{"mixed", u"1 1/2", u'.', 1.5, true},
        ParseCase{"extraBlanks", u"  1   1  /  2 ", u'.', 1.5, true},
        ParseCase{"blanksAroundSlash", u"3 / 4", u'.', 0.75, true},
        ParseCase{"decimalFraction", u"1.5/3", u'.', 0.5, true},
        ParseCase{"twoNumbersWithBlank", u"1 2", u'.', 0, false}, ParseCase{"twoSlashes", u"1/2/3", u'.', 0, false},
        ParseCase{"threeSeparators", u"1 1 1/2", u'.', 0, false}, ParseCase{"slashThenBlank", u"1/2 3", u'.', 0, false},
        ParseCase{"mixedByZero", u"1 1/0", u'.', 0, false}, ParseCase{"fractionByZero", u"1/0", u'.', 0, false},
        ParseCase{"slashAtEnd", u"1/", u'.', 0, false}, ParseCase{"slashAtStart", u"/2", u'.', 0, false},
        ParseCase{"doubleSlash", u"1//2", u'.', 0, false}, ParseCase{"notANumber", u"a/2", u'.', 0, false},
        ParseCase{"empty", u"", u'.', 0, false}),
    korvane::test::RowName());

TEST(StringUtils, SignedText)
{
    // A plus sign goes before positive texts, including "0,5"; zero, an empty string and negative
    // texts come back unchanged.
    EXPECT_EQ(SignedText(QStringLiteral("5")), QStringLiteral("+5"));
    EXPECT_EQ(SignedText(QStringLiteral("0,5")), QStringLiteral("+0,5"));
    EXPECT_EQ(SignedText(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(SignedText(QString()), QString());
    EXPECT_EQ(SignedText(QStringLiteral("-3")), QStringLiteral("-3"));
}
