// The body composition calculators against their worked examples, and the
// checks of their inputs.
#include "EnergyTestSupport.h"

#include "core/energy/BodyCalculators.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvane;
using namespace korvane::test;

namespace {

TEST(Calculators, ExpenditureOfAThirtyYearOldMan)
{
    // The arguments are age, sex, body fat (-1 means unknown), height in cm, weight in kg and
    // activity level. Total = 1781.6 × 1.55 = 2761.48, TEF is 10 % of it (276.148), and PAL is
    // what is left: 2761.48 - 1781.6 - 276.148 = 703.732.
    const TExpenditure e = CalcExpenditure(30, sexMale, -1, 180, 80, 0);
    EXPECT_NEAR(e.RMR, 1781.6, 1e-9);
    EXPECT_NEAR(e.Total, 2761.48, 1e-9);
    EXPECT_NEAR(e.TEF, 276.148, 1e-9);
    EXPECT_NEAR(e.PAL, 703.732, 1e-9);
    // Each factor is the default activity coefficient over 0.9, rounded.
    const double factors[3][2] = {{1.55, 1.56}, {1.78, 1.64}, {2.1, 1.82}};
    for (int level = 0; level < 3; ++level) {
        for (int sex = 0; sex < 2; ++sex) {
            EXPECT_EQ(ExpenditureFactor(sex, level), factors[level][sex]);
            EXPECT_NEAR(ExpenditureFactor(sex, level), DefaultAC(sex, level) / 0.9, 0.006);
        }
    }
    // A known body fat of 20 % changes the RMR; the level does not.
    EXPECT_NEAR(CalcExpenditure(30, sexMale, 20, 180, 80, 1).RMR, 1767.0, 1e-9);
}

TEST(Calculators, BodyMassIndexLeanAndFat)
{
    // 80 / 1.8² = 24.691358. At 20 % fat, 80 kg splits into 16 kg of fat and 64 kg of lean mass.
    EXPECT_NEAR(CalcBMI(80, 180), 24.691358, 1e-6);
    const TLeanAndFat m = LeanAndFat(80, 20);
    EXPECT_DOUBLE_EQ(m.Lean, 64);
    EXPECT_DOUBLE_EQ(m.Fat, 16);
    // Body fat is accepted from 1 to 50, both ends included. 0.5, 51, letters and empty text are
    // refused.
    for (const char *refused : {"0.5", "51", "x", ""})
        EXPECT_FALSE(ReadCalculatorBodyFat(QString::fromLatin1(refused))) << refused;
    EXPECT_EQ(ReadCalculatorBodyFat(QStringLiteral("50")), 50);
    EXPECT_EQ(ReadCalculatorBodyFat(QStringLiteral("1")), 1);
}

TEST(Calculators, ComparisonInEitherUnit)
{
    {
        TUnitsScope units(msMetric, eCalories);
        // 64 + 16 against 68 + 12.
        EXPECT_EQ(CompareBodyweights(80, 20, 80, 15),
                  u"Bodyweight #1 has 4 kg Lean Body Mass less and 4 kg Fat Mass more than Bodyweight #2");
    }
    // The comparison uses 2.2 lbs per kg: 80 kg gives 176 lbs and 75 kg gives 165 lbs. The
    // differences are 148.5 - 140.8 = 7.7 and 35.2 - 16.5 = 18.7.
    TUnitsScope units(msUS_Imperial, eCalories);
    // 176 lbs: 140.8 + 35.2; 165 lbs at 10 %: 148.5 + 16.5.
    EXPECT_EQ(CompareBodyweights(80, 20, 75, 10),
              u"Bodyweight #1 has 7.7 lbs Lean Body Mass less and 18.7 lbs Fat Mass more than Bodyweight #2");
}

TEST(Calculators, ComparisonBarsGroupThousands)
{
    TUnitsScope units(msUS_Imperial, eCalories);
    const struct
    {
        double value;
        const char16_t *text;
    } rows[] = {{1306.456, u"1,306.46"}, {999.999, u"1,000"}, {64, u"64"}, {0.5, u"0.5"}, {1234567.8, u"1,234,567.8"}};
    for (const auto &r : rows)
        EXPECT_EQ(GroupedNumberText(r.value), QString::fromUtf16(r.text)) << r.value;
    Configurator().SetFloatingChar(u',');
    EXPECT_EQ(GroupedNumberText(1306.456), u"1.306,46");
}

TEST(Calculators, SimpleBodyFat)
{
    // Only the percentages are checked. Results are not clamped to a range.
    EXPECT_NEAR(SimpleBodyFat(90, 80, sexMale), 19.4291, 1e-4);
    EXPECT_NEAR(SimpleBodyFat(80, 60, sexFemale), 32.6702, 1e-4);
    EXPECT_LT(SimpleBodyFat(40, 120, sexMale), 0); // shown as it comes
}

TEST(Calculators, SkinfoldDensityAndBodyFat)
{
    const struct
    {
        bool seven;
        int32_t sex;
        double sum;
        double density;
        double bodyFat;
    } rows[] = {{false, sexMale, 60, 1.057828, 17.8173},
                {false, sexFemale, 70, 1.0370831, 26.4590},
                {true, sexMale, 120, 1.0590734, 17.3093},
                {true, sexFemale, 140, 1.0383682, 25.9136}};
    for (const auto &r : rows) {
        const double d = r.seven ? SevenSiteDensity(r.sum, 30, r.sex) : ThreeSiteDensity(r.sum, 30, r.sex);
        EXPECT_NEAR(d, r.density, 1e-9) << r.sum;
        ASSERT_TRUE(BodyFatOfDensity(d));
        EXPECT_NEAR(*BodyFatOfDensity(d), r.bodyFat, 1e-4) << r.sum;
    }
    // Nothing measured at ten years: density 1.10681, body fat -1.3 %; huge sums raise the density too.
    EXPECT_FALSE(BodyFatOfDensity(ThreeSiteDensity(0, 10, sexMale)));
    EXPECT_FALSE(BodyFatOfDensity(ThreeSiteDensity(1000, 30, sexMale)));
    EXPECT_FALSE(BodyFatOfDensity(0));
    EXPECT_FALSE(BodyFatOfDensity(-0.5));
    EXPECT_EQ(ThreeSites(sexMale),
              QStringList({QStringLiteral("Chest"), QStringLiteral("Abdomen"), QStringLiteral("Thigh")}));
    EXPECT_EQ(ThreeSites(sexFemale),
              QStringList({QStringLiteral("Triceps"), QStringLiteral("Suprailiac"), QStringLiteral("Thigh")}));
    // Infinity as the limit means there is no upper bound. Against MaxSkinfoldMm, 1200 is refused,
    // while 0 is accepted and negative values never are.
    const double none = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ReadSkinfold(QStringLiteral("1200"), none), 1200);
    EXPECT_FALSE(ReadSkinfold(QStringLiteral("1200"), MaxSkinfoldMm));
    EXPECT_FALSE(ReadSkinfold(QStringLiteral("-1"), none));
    EXPECT_EQ(ReadSkinfold(QStringLiteral("0"), MaxSkinfoldMm), 0);
}

TEST(Calculators, HeightChecks)
{
    TUnitsScope units(msMetric, eCalories);
    const struct
    {
        THeightInput in;
        const char *warning;
        THeightField focus;
        double cm;
    } rows[] = {
        {{false, QStringLiteral("180"), {}, {}}, "", hfCm, 180},
        {{false, QStringLiteral(""), {}, {}}, "Please, enter height", hfCm, 0},
        {{false, QStringLiteral("abc"), {}, {}}, "You have entered an invalid height", hfCm, 0},
        {{false, QStringLiteral("49"), {}, {}}, "Please, enter a valid height", hfCm, 0},
        {{false, QStringLiteral("251"), {}, {}}, "Please, enter a valid height", hfCm, 0},
        {{false, QStringLiteral("250"), {}, {}}, "", hfCm, 250},
        {{true, {}, QStringLiteral("5"), QStringLiteral("")},
         "Please, enter the height in feet and inches",
         hfInches,
         0},
        {{true, {}, QStringLiteral(""), QStringLiteral("3")}, "Please, enter the height in feet and inches", hfFeet, 0},
        {{true, {}, QStringLiteral("x"), QStringLiteral("3")},
         "You have entered an invalid height in the feet field",
         hfFeet,
         0},
        {{true, {}, QStringLiteral("5"), QStringLiteral("y")},
         "You have entered an invalid height in the inches field",
         hfInches,
         0},
        {{true, {}, QStringLiteral("5"), QStringLiteral("11")}, "", hfFeet, 180.34},
    };
    for (const auto &r : rows) {
        const THeightCheck c = ReadHeight(r.in);
        EXPECT_EQ(c.Warning, QString::fromLatin1(r.warning)) << r.warning;
        if (c.Warning.isEmpty())
            EXPECT_NEAR(c.Cm, r.cm, 1e-9);
        else
            EXPECT_EQ(c.Focus, r.focus) << r.warning;
    }
    // The centimetres are shown whole. Feet take 60 in = 152.4 cm and the rest goes to inches with
    // two decimals.
    const THeightInput fields = HeightFields(180.4, true);
    EXPECT_EQ(fields.Cm, u"180");
    EXPECT_EQ(fields.Feet, u"5");
    EXPECT_EQ(fields.Inches, u"11.02"); // (180.4 - 152.4) / 2.54 = 11.0236
    EXPECT_EQ(ReadAge(QStringLiteral("30")), 30);
    // Ages are whole years from 10 to 100.
    for (const char *refused : {"9", "101", "30.5", "", "x"})
        EXPECT_FALSE(ReadAge(QString::fromLatin1(refused))) << refused;
    EXPECT_EQ(AgeWarning(), u"Please, enter a valid age(10-100)");
}

} // namespace
