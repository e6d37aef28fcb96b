/*
 * Exercises the training helpers that turn typed notation into numbers and numbers into display
 * text: weight and repetition notation, tempo strings, the rep-maximum table and 1RM estimates,
 * weight and distance unit conversion, pace and speed texts, and the XML forms of the weight and
 * distance wrappers. Parsing and output depend on the unit system and decimal separator, so most
 * cases first set both through a TSettingsScope. Table-driven cases use parameterised suites whose
 * PrintTo overloads give each row a readable name in failure output. The -1 result marks
 * unparsable or out-of-range input throughout.
 */
#include "core/storage/XMLData.h"
#include "core/training/TrainUtils.h"

#include "../app/AppTestSupport.h"

#include <cmath>
#include <ostream>

using namespace korvane;
using korvane::test::RowName;
using korvane::test::TSettingsScope;

namespace {

// ---------------------------------------------------------------------------
// Weight notation

struct WeightCase
{
    const char *name;
    const char16_t *text;
    int n;
    double reference;
    double expected;
};

// Shows the case name, notation, N and reference in failure output.
void PrintTo(const WeightCase &c, std::ostream *os)
{
    *os << c.name << ": " << QString::fromUtf16(c.text).toStdString() << " N=" << c.n << " ref=" << c.reference;
}

class WeightNotation : public ::testing::TestWithParam<WeightCase>
{};

TEST_P(WeightNotation, Evaluates)
{
    const WeightCase &c = GetParam();
    TSettingsScope settings(msMetric, u'.');
    // Tolerance 0.0005 absorbs the rounding in the expected values, which are given to three or
    // four decimals.
    EXPECT_NEAR(EvaluateWeight(QString::fromUtf16(c.text), c.n, c.reference), c.expected, 0.0005);
}

// The reference is the 1RM. "p%kRM" is p percent of the k-rep maximum ref·RepMaxTable[k], so
// 85%5RM of 100 is 0.85 · 88.88 = 75.548; "kRM" alone is that maximum; terms add with + or -. A
// nonzero N turns the result into a percent of the N-rep maximum: 80 against 97.22 is 82.29 for
// any reference. k and N must be whole numbers from 1 to 20, a reference is needed for any
// relative form, and letters, trailing signs or a comma under the point setting give -1.
INSTANTIATE_TEST_SUITE_P(
    TrainUtils, WeightNotation,
    ::testing::Values(
        WeightCase{"absolute", u"100", 0, -1, 100}, WeightCase{"decimalPoint", u"102.5", 0, -1, 102.5},
        WeightCase{"commaWithPointSetting", u"102,5", 0, -1, -1}, WeightCase{"leadingPoint", u".5", 0, -1, 0.5},
        WeightCase{"innerSpaces", u" 1 00 ", 0, -1, 100}, WeightCase{"percentWithoutReference", u"80%1RM", 0, -1, -1},
        WeightCase{"percentWithReference", u"80%1RM", 0, 150, 120},
        WeightCase{"percentLowerCase", u"80%1rm", 0, 150, 120}, WeightCase{"percentOf1RMAsked", u"80%1RM", 1, 150, 80},
        WeightCase{"percentOf2RMSmallRef", u"80%1RM", 2, 100, 82.2876},
        WeightCase{"percentOf2RMLargeRef", u"80%1RM", 2, 1000, 82.2876},
        WeightCase{"percentOf5RM", u"85%5RM", 0, 100, 75.548},
        WeightCase{"percentOfNRMPlus", u"90%3RM+5", 0, 100, 89.996}, WeightCase{"fullPercent", u"100%1RM", 0, 137, 137},
        WeightCase{"repMax", u"5RM", 0, 100, 88.88}, WeightCase{"repMaxLower", u"5rm", 0, 100, 88.88},
        WeightCase{"repMaxPlusAbsolute", u"5RM+10", 0, 100, 98.88}, WeightCase{"repMaxFraction", u"5.5RM", 0, 100, -1},
        WeightCase{"repMaxTooHigh", u"21RM", 0, 100, -1}, WeightCase{"repMaxZero", u"0RM", 0, 100, -1},
        WeightCase{"percentNTooHigh", u"80%21RM", 0, 100, -1}, WeightCase{"percentNZero", u"80%0RM", 0, 100, -1},
        WeightCase{"percentWithoutN", u"80%RM", 0, 100, -1}, WeightCase{"barePercent", u"80%", 0, 100, -1},
        WeightCase{"barePercentNoRef", u"80%", 0, -1, -1}, WeightCase{"otherSuffix", u"5M", 0, 100, -1},
        WeightCase{"leadingMinus", u"-20", 0, -1, -20}, WeightCase{"leadingPlus", u"+5", 0, -1, 5},
        WeightCase{"negativeSum", u"50-60", 0, -1, -10}, WeightCase{"trailingSign", u"100+", 0, -1, -1},
        WeightCase{"doubleSign", u"100++5", 0, -1, -1}, WeightCase{"unitLetters", u"100kg", 0, -1, -1},
        WeightCase{"empty", u"", 0, -1, -1}, WeightCase{"blank", u"   ", 0, -1, -1},
        WeightCase{"absoluteAsPercentNeedsRef", u"100", 1, -1, -1},
        WeightCase{"absoluteAsPercentZeroRef", u"100", 1, 0, -1}, WeightCase{"absoluteAsPercent", u"100", 1, 125, 80},
        WeightCase{"nOutOfRange", u"100", 21, 100, -1}),
    RowName());

TEST(TrainUtils, WeightNotationWithCommaDecimals)
{
    // Under the comma setting both comma and point are read as decimal marks, but a second mark
    // inside one number makes the text invalid.
    TSettingsScope settings(msMetric, u',');
    EXPECT_DOUBLE_EQ(EvaluateWeight(QStringLiteral("102,5"), 0, -1), 102.5);
    EXPECT_DOUBLE_EQ(EvaluateWeight(QStringLiteral("102.5"), 0, -1), 102.5);
    EXPECT_DOUBLE_EQ(EvaluateWeight(QStringLiteral("2,5+2,5"), 0, -1), 5);
    EXPECT_EQ(EvaluateWeight(QStringLiteral("1,2,5"), 0, -1), -1);
}

TEST(TrainUtils, NotationClasses)
{
    // Classification evaluates the text, so it uses the point decimal setting like EvaluateWeight.
    TSettingsScope settings(msMetric, u'.');
    EXPECT_EQ(ClassifyWeight(QStringLiteral("100")), wnAbsolute);
    EXPECT_EQ(ClassifyWeight(QStringLiteral("0")), wnAbsolute);
    EXPECT_EQ(ClassifyWeight(QStringLiteral("80%1RM")), wnRelative);
    EXPECT_EQ(ClassifyWeight(QStringLiteral("5RM")), wnRelative);
    EXPECT_EQ(ClassifyWeight(QStringLiteral("abc")), wnRelative); // both evaluations are -1
    EXPECT_EQ(ClassifyWeight(QStringLiteral("5RM+10")), wnMixed);
    EXPECT_EQ(ClassifyWeight(QStringLiteral("50-60")), wnMixed);
    EXPECT_TRUE(DependsOnMaximum(QStringLiteral("100")));
    EXPECT_FALSE(DependsOnMaximum(QStringLiteral("80%1RM")));
}

// ---------------------------------------------------------------------------
// Repetition notation

struct RepsCase
{
    const char *name;
    const char16_t *text;
    int maxReps;
    int expected;
};

void PrintTo(const RepsCase &c, std::ostream *os)
{
    *os << c.name << ": " << QString::fromUtf16(c.text).toStdString() << " max=" << c.maxReps;
}

class RepsNotation : public ::testing::TestWithParam<RepsCase>
{};

TEST_P(RepsNotation, Evaluates)
{
    const RepsCase &c = GetParam();
    // EvaluateReps sums signed whole-number terms; a percent term, bare or with MR in either case,
    // takes that share of maxReps rounded half to even.
    EXPECT_EQ(EvaluateReps(QString::fromUtf16(c.text), c.maxReps), c.expected);
}

// 50% of 15 is 7.5, rounding to 8, and of 13 is 6.5, rounding to 6; 25%MR+1 of 20 is 5 + 1 = 6.
// Any other suffix, a missing or zero maximum, fractions, letters, dangling signs and a count too
// large for int give -1.
INSTANTIATE_TEST_SUITE_P(
    TrainUtils, RepsNotation,
    ::testing::Values(RepsCase{"count", u"12", -1, 12}, RepsCase{"sum", u"10+2", -1, 12},
                      RepsCase{"difference", u"12-2", -1, 10}, RepsCase{"spaces", u"5 + 5", -1, 10},
                      RepsCase{"leadingMinus", u"-3", -1, -3}, RepsCase{"halfRoundsToEvenUp", u"50%", 15, 8},
                      RepsCase{"halfRoundsToEvenDown", u"50%", 13, 6}, RepsCase{"percentMR", u"50%MR", 15, 8},
                      RepsCase{"percentMRLower", u"50%mr", 15, 8}, RepsCase{"percentPlusCount", u"50%+2", 20, 12},
                      RepsCase{"percentMRPlusCount", u"25%MR+1", 20, 6}, RepsCase{"percentMX", u"50%MX", 15, -1},
                      RepsCase{"percentSingleM", u"50%M", 15, -1}, RepsCase{"leadingPercent", u"%50", 15, -1},
                      RepsCase{"percentWithoutMaximum", u"50%", -1, -1},
                      RepsCase{"percentWithZeroMaximum", u"50%", 0, -1}, RepsCase{"empty", u"", -1, -1},
                      RepsCase{"trailingSign", u"12+", -1, -1}, RepsCase{"doubleSign", u"12++1", -1, -1},
                      RepsCase{"fraction", u"1.5", -1, -1}, RepsCase{"letters", u"abc", -1, -1},
                      RepsCase{"overflow", u"99999999999", -1, -1}),
    RowName());

TEST(TrainUtils, TempoSeconds)
{
    // Tempo digits are added as seconds, X counts as 0 and dashes are skipped: 3+0+1+0 = 4 and
    // 3+1+X+1 = 5; an empty tempo is 0.
    EXPECT_EQ(TempoSeconds(u"3010"), 4);
    EXPECT_EQ(TempoSeconds(u"X0X0"), 0);
    EXPECT_EQ(TempoSeconds(u"2-0-2"), 4);
    EXPECT_EQ(TempoSeconds(u"31X1"), 5);
    EXPECT_EQ(TempoSeconds(u""), 0);
}

// ---------------------------------------------------------------------------
// Strength curve

TEST(TrainUtils, RepMaxTable)
{
    // RepMaxTable[r] is the fraction of the 1RM lifted for r reps; entries up to 7 are checked
    // against fixed values, and from 8 up the loop below checks the curve, e.g. r = 10 gives
    // (41.9·e^-0.55 + 53.3)/100 = 0.77474.
    const TRepMaxTable &t = RepMaxTable;
    EXPECT_EQ(t[1], 1.0); // exactly: 100%1RM is the 1RM
    EXPECT_NEAR(t[2], 0.9722, 1e-12);
    EXPECT_NEAR(t[5], 0.8888, 1e-12);
    EXPECT_NEAR(t[7], 0.8332, 1e-12);
    EXPECT_NEAR(t[8], 0.80285, 1e-5);
    EXPECT_NEAR(t[10], 0.77474, 1e-5);
    EXPECT_NEAR(t[20], 0.67247, 1e-5);
    // Because t[1] is exactly 1.0, 100%1RM returns the reference unchanged under exact comparison.
    EXPECT_EQ(EvaluateWeight(QStringLiteral("100%1RM"), 0, 123.4), 123.4);
    // The table the compiler computes is the curve the library's exp gives.
    for (int r = 8; r <= MaxRepMaxReps; ++r)
        EXPECT_DOUBLE_EQ(t[size_t(r)], (41.9 * std::exp(-0.055 * r) + 53.3) / 100) << r;
}

TEST(TrainUtils, OneRepMaximumAndWeightUnits)
{
    TSettingsScope settings(msMetric, u'.');
    // Estimate1RM parses the weight in its unit, divides by RepMaxTable[reps] and converts to the
    // result unit: 220 lbs for 1 rep is 100 kg. Unparsable text or reps outside 1..20 give -1.
    EXPECT_NEAR(Estimate1RM(QStringLiteral("100"), tdtKG, 5, tdtKG), 112.511, 0.001);
    EXPECT_NEAR(Estimate1RM(QStringLiteral("100"), tdtKG, 5, tdtLBS), 247.52, 0.01);
    EXPECT_NEAR(Estimate1RM(QStringLiteral("220"), tdtLBS, 1, tdtKG), 100, 1e-9);
    EXPECT_EQ(Estimate1RM(QStringLiteral("abc"), tdtKG, 5, tdtKG), -1);
    EXPECT_EQ(Estimate1RM(QStringLiteral("100"), tdtKG, 21, tdtKG), -1);
    EXPECT_EQ(Estimate1RM(QStringLiteral("100"), tdtKG, 0, tdtKG), -1);

    // ConvertWeight uses 2.2 lbs per kg, so 100 kg and 220 lbs convert into each other exactly,
    // and a same-unit call returns the value.
    EXPECT_DOUBLE_EQ(ConvertWeight(100, tdtKG, tdtLBS), 220);
    EXPECT_DOUBLE_EQ(ConvertWeight(220, tdtLBS, tdtKG), 100);
    EXPECT_DOUBLE_EQ(ConvertWeight(80, tdtKG, tdtKG), 80);
}

// ---------------------------------------------------------------------------
// Distances

struct DistCase
{
    const char *name;
    double quant;
    TDistType from;
    TDistType to;
    double expected;
};

void PrintTo(const DistCase &c, std::ostream *os)
{
    *os << c.name << ": " << c.quant << " from " << c.from << " to " << c.to;
}

class DistConversion : public ::testing::TestWithParam<DistCase>
{};

TEST_P(DistConversion, UsesTheFactorTable)
{
    const DistCase &c = GetParam();
    // Tolerance is 1e-12 of the expected value, so results must match the factor table's own
    // constants, such as 0.99999996 feet for 12 inches; the -1 case expects an unset distance to
    // stay -1.
    EXPECT_NEAR(TDistWrap(c.quant, c.from).GetQuantIn(c.to), c.expected, std::fabs(c.expected) * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(TrainUtils, DistConversion,
                         ::testing::Values(DistCase{"feetToYardsDividesByThree", 3, tdtFeet, tdtYards, 1},
                                           DistCase{"yardToInches", 1, tdtYards, tdtInches, 36},
                                           DistCase{"mileToKm", 1, tdtMiles, tdtKM, 1.609344},
                                           DistCase{"kmToMiles", 5, tdtKM, tdtMiles, 3.106856},
                                           DistCase{"metersToFeet", 1, tdtMeters, tdtFeet, 3.28084},
                                           DistCase{"inchesToFeetTableConstant", 12, tdtInches, tdtFeet, 0.99999996},
                                           DistCase{"cmToMiles", 1, tdtCentimeters, tdtMiles, 0.000006213712},
                                           DistCase{"feetToMiles", 5280, tdtFeet, tdtMiles, 0.9999997920},
                                           DistCase{"sameUnit", 7.5, tdtKM, tdtKM, 7.5},
                                           DistCase{"unsetStaysUnset", -1, tdtKM, tdtMeters, -1}),
                         RowName());

TEST(TrainUtils, DistanceTexts)
{
    TSettingsScope settings(msMetric, u'.');
    // GetString uses the singular for 1 mile but "km" either way, keeps up to four decimals
    // (1.23456 becomes 1.2346), and shows only the unit name when the quantity is -1.
    EXPECT_EQ(TDistWrap(1, tdtMiles).GetString(), QStringLiteral("1 mile"));
    EXPECT_EQ(TDistWrap(2.5, tdtKM).GetString(), QStringLiteral("2.5 km"));
    EXPECT_EQ(TDistWrap(1, tdtKM).GetString(), QStringLiteral("1 km"));
    EXPECT_EQ(TDistWrap(3, tdtFeet).GetString(), QStringLiteral("3 feet"));
    EXPECT_EQ(TDistWrap(1.23456, tdtInches).GetString(), QStringLiteral("1.2346 inches"));
    EXPECT_EQ(TDistWrap(-1, tdtMeters).GetString(), QStringLiteral("meters"));
    EXPECT_EQ(TDistWrap(-1, tdtFeet).GetString(), QStringLiteral("feet"));

    // PaceText truncates seconds per unit and shows mm:ss: 1650/5 = 330 gives 05:30, 1000/3 =
    // 333.3 gives 05:33, and 3900 s is 65 minutes, shown as 05:00 with the hour dropped. A whole
    // day or more, an unset distance or zero time gives an empty text.
    EXPECT_EQ(PaceText(TDistWrap(5, tdtKM), 1650), QStringLiteral("05:30 per km"));
    EXPECT_EQ(PaceText(TDistWrap(1, tdtKM), 330), QStringLiteral("05:30 per km"));
    EXPECT_EQ(PaceText(TDistWrap(1, tdtMiles), 3900), QStringLiteral("05:00 per mile")); // hours not shown
    EXPECT_EQ(PaceText(TDistWrap(3, tdtKM), 1000), QStringLiteral("05:33 per km"));      // truncated to 333 s
    EXPECT_EQ(PaceText(TDistWrap(1, tdtMeters), 86399), QStringLiteral("59:59 per meter"));
    EXPECT_EQ(PaceText(TDistWrap(1, tdtMeters), 86400), QString());
    EXPECT_EQ(PaceText(TDistWrap(-1, tdtKM), 1000), QString());
    EXPECT_EQ(PaceText(TDistWrap(5, tdtKM), 0), QString());

    // SpeedText gives distance per hour: 5 km in 1440 s is 12.5 kph and 100 m in 7 s is 51428.57
    // meters per hour; zero distance or unset time gives an empty text.
    EXPECT_EQ(SpeedText(TDistWrap(5, tdtKM), 1440), QStringLiteral("12.5 kph"));
    EXPECT_EQ(SpeedText(TDistWrap(10, tdtMiles), 3600), QStringLiteral("10 mph"));
    EXPECT_EQ(SpeedText(TDistWrap(100, tdtMeters), 7), QStringLiteral("51428.57 meters per hour"));
    EXPECT_EQ(SpeedText(TDistWrap(0, tdtKM), 100), QString());
    EXPECT_EQ(SpeedText(TDistWrap(5, tdtKM), -1), QString());
}

TEST(TrainUtils, NewValuesFollowTheUnitSystem)
{
    {
        // New wrappers take their unit from the unit system: metres and kilograms under metric,
        // miles and pounds under US imperial; the distance starts unset at -1.
        TSettingsScope settings(msMetric, u'.');
        EXPECT_EQ(TDistWrap().DMetric, tdtMeters);
        EXPECT_EQ(TDistWrap().Quant, -1);
        EXPECT_EQ(TWeightWrap().WMetric, tdtKG);
        EXPECT_EQ(TWeightWrap(QStringLiteral("60"), tdtKG).GetString(), QStringLiteral("60 kg"));
    }
    TSettingsScope settings(msUS_Imperial, u'.');
    EXPECT_EQ(TDistWrap().DMetric, tdtMiles);
    EXPECT_EQ(TWeightWrap().WMetric, tdtLBS);
    EXPECT_EQ(TWeightWrap().GetMetricStr(), QStringLiteral("lbs"));
}

TEST(TrainUtils, WrapsStoredForms)
{
    // The stored Q attribute always uses a point: "102,5+2,5" is written "102.5+2.5". Reading
    // turns it back into the current separator, so under the comma setting the copy equals the
    // original, and under the point setting it reads with points.
    TSettingsScope settings(msMetric, u',');
    const TWeightWrap weight(QStringLiteral("102,5+2,5"), tdtLBS);
    const std::unique_ptr<XMLNode> wx = weight.CopyToXML();
    EXPECT_EQ(wx->Name, QStringLiteral("WeightWrap"));
    EXPECT_EQ(wx->GetAttrS(u"Q"), QStringLiteral("102.5+2.5"));
    EXPECT_EQ(wx->GetAttrS(u"M"), QStringLiteral("0"));
    TWeightWrap readBack;
    readBack.CopyFromXML(*wx);
    EXPECT_EQ(readBack, weight);
    {
        TSettingsScope point(msMetric, u'.');
        TWeightWrap withPoint;
        withPoint.CopyFromXML(*wx);
        EXPECT_EQ(withPoint.Quant, QStringLiteral("102.5+2.5"));
    }

    const TDistWrap dist(12.345, tdtYards);
    const std::unique_ptr<XMLNode> dx = dist.CopyToXML();
    EXPECT_EQ(dx->Name, QStringLiteral("DistWrap"));
    // M holds the unit as a number, and the distance quantity survives the round trip unchanged.
    EXPECT_EQ(dx->GetAttrS(u"M"), QStringLiteral("2"));
    TDistWrap distBack;
    distBack.CopyFromXML(*dx);
    EXPECT_EQ(distBack, dist);
}

TEST(TrainUtils, AsciiComparison)
{
    // CompareTextAscii folds case only for A to Z, orders by the first difference, and ranks a
    // string above its own prefix, so "abcd" beats "ABC".
    EXPECT_EQ(CompareTextAscii(u"Bench Press", u"bench press"), 0);
    EXPECT_LT(CompareTextAscii(u"abc", u"ABD"), 0);
    EXPECT_GT(CompareTextAscii(u"abcd", u"ABC"), 0);
    // Only A to Z fold: accented letters compare by their codes.
    EXPECT_NE(CompareTextAscii(u"\u00C9", u"\u00E9"), 0);
}

} // namespace
