/*
 * Tests for the weight and length edit cores and the plain unit helpers. Each core is built on a
 * TConfigurator and takes typed text through SetText. CheckWeight or CheckDist then reads that
 * text in the configured unit and decimal character, stores kilograms or centimetres (or -1 when
 * empty), and returns a TUnitCheck holding a warning and a refocus flag. Changing the
 * configurator's system or decimal character makes the core redisplay its stored value and call
 * OnDisplayChange. The helpers use fixed factors: 2.2 lb per kg, 2.54 cm per inch and 4.184 kJ per
 * kcal.
 */
#include "core/app/DistEdit.h"
#include "core/app/WeightEdit.h"

#include "AppTestSupport.h"

#include <ostream>

using namespace korvane;

namespace {

// One weight-entry row: the system and floatChar set up the configurator, and typed is the text
// entered before the field is left.
struct EntryCase
{
    const char *name;
    TMetricSystem system;
    char16_t floatChar;
    const char16_t *typed;
    double weight;        // kilograms after leaving the field, -1 when emptied
    const char16_t *text; // shown after leaving the field
    const char *warning;  // empty when none
};

void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name << ": \"" << QString::fromUtf16(c.typed).toStdString() << '"';
}

class WeightEntry : public ::testing::TestWithParam<EntryCase>
{};

} // namespace

TEST_P(WeightEntry, IsReadInTheCurrentUnitWhenTheFieldIsLeft)
{
    const EntryCase &c = GetParam();
    TConfigurator config(QLocale(QStringLiteral("de_DE")));
    config.SetMetricSystem(c.system);
    config.SetFloatingChar(QChar(c.floatChar));
    TWeightEditCore field(config);
    field.SetText(QString::fromUtf16(c.typed));

    // With true an empty field passes without a warning; the false case is checked separately
    // below.
    const TUnitCheck check = field.CheckWeight(true);
    EXPECT_EQ(check.Warning, QString::fromLatin1(c.warning));
    // In every row, refocus is requested exactly when there is a warning.
    EXPECT_EQ(check.Refocus, !check.Warning.isEmpty());
    // The tolerance covers the pound rows, whose stored kilograms come from dividing by 2.2.
    EXPECT_NEAR(field.Weight(), c.weight, 1e-9);
    EXPECT_EQ(field.Text(), QString::fromUtf16(c.text));
}

// The stored value keeps full precision while the display rounds to two decimals (80.456 is shown
// as 80.46). A point is accepted even when a comma is selected, but not the reverse. Both limits
// are inclusive, and 600 kg shows as 1320 lbs (600 × 2.2), so 1320.01 is over the limit. Any
// rejected text empties the field and stores -1. Blank text stores -1 with no warning and keeps
// its blanks.
INSTANTIATE_TEST_SUITE_P(
    UnitEdit, WeightEntry,
    ::testing::Values(EntryCase{"kilograms", msMetric, u'.', u"80.5", 80.5, u"80.5", ""},
                      EntryCase{"roundedToTwoDecimals", msMetric, u'.', u" 80.456 ", 80.456, u"80.46", ""},
                      EntryCase{"poundsWithComma", msUS_Imperial, u',', u"176,5", 176.5 / 2.2, u"176,5", ""},
                      EntryCase{"pointAlwaysAccepted", msUS_Imperial, u',', u"176.5", 176.5 / 2.2, u"176,5", ""},
                      EntryCase{"upperLimitInclusive", msMetric, u'.', u"600", 600, u"600", ""},
                      EntryCase{"upperLimitInPounds", msUS_Imperial, u'.', u"1320", 600, u"1320", ""},
                      EntryCase{"lowerLimitInclusive", msMetric, u'.', u"0", 0, u"0", ""},
                      EntryCase{"aboveTheLimit", msMetric, u'.', u"601", -1, u"",
                                "This Weight field requires values between 0 and 600 kg"},
                      EntryCase{"aboveTheLimitInPounds", msUS_Imperial, u'.', u"1320.01", -1, u"",
                                "This Weight field requires values between 0 and 1320 lbs"},
                      EntryCase{"negative", msMetric, u',', u"-1", -1, u"",
                                "This Weight field requires values between 0 and 600 kg"},
                      EntryCase{"notANumber", msMetric, u'.', u"80kg", -1, u"",
                                "This Weight field requires values between 0 and 600 kg"},
                      EntryCase{"commaNotSelected", msMetric, u'.', u"80,5", -1, u"",
                                "This Weight field requires values between 0 and 600 kg"},
                      EntryCase{"blankIsEmpty", msMetric, u'.', u"   ", -1, u"   ", ""}),
    korvane::test::RowName());

TEST(UnitEdit, SwitchingUnitsRedisplaysTheStoredWeight)
{
    TConfigurator config(QLocale(QStringLiteral("de_DE")));
    TWeightEditCore field(config);
    // Counts display notifications so the test can check which settings changes force a redisplay.
    int displayChanges = 0;
    field.OnDisplayChange = [&] { ++displayChanges; };
    field.SetWeight(80);
    EXPECT_EQ(field.Text(), QStringLiteral("80"));
    EXPECT_EQ(field.UnitLabel(), QStringLiteral("kg"));

    config.SetMetricSystem(msUS_Imperial);
    // 80 kg × 2.2 = 176 lbs, and the unit label follows the system.
    EXPECT_EQ(field.Text(), QStringLiteral("176"));
    EXPECT_EQ(field.UnitLabel(), QStringLiteral("lbs"));
    config.SetFloatingChar(u',');
    field.SetWeight(80.5);
    // 80.5 × 2.2 = 177.1, shown with the comma set just before.
    EXPECT_EQ(field.Text(), QStringLiteral("177,1"));
    config.SetMetricSystem(msMetric);
    EXPECT_EQ(field.Text(), QStringLiteral("80,5"));
    config.SetFloatingChar(u'.');
    EXPECT_EQ(field.Text(), QStringLiteral("80.5"));
    EXPECT_EQ(field.Weight(), 80.5);
    // Six notifications: two from the SetWeight calls and one from each of the four settings
    // changes.
    EXPECT_EQ(displayChanges, 6);

    // An empty field stays empty; only its label follows.
    field.SetWeight(-1);
    displayChanges = 0;
    config.SetMetricSystem(msUS_Imperial);
    EXPECT_EQ(field.Text(), QString());
    EXPECT_EQ(field.UnitLabel(), QStringLiteral("lbs"));
    // Switching the system still notifies once, because the unit label changes even with no text.
    EXPECT_EQ(displayChanges, 1);
    config.SetFloatingChar(u',');
    // Changing the decimal character on an empty field gives no further notification.
    EXPECT_EQ(displayChanges, 1);
}

TEST(UnitEdit, AnUntouchedFieldIsNotReadAgain)
{
    TConfigurator config(QLocale(QStringLiteral("de_DE")));
    TWeightEditCore field(config);
    // SetWeight marks the field modified, yet the check below neither warns nor replaces the
    // stored value with the rounded display.
    field.SetWeight(80.123456);
    EXPECT_TRUE(field.Modified());
    EXPECT_EQ(field.CheckWeight(true), TUnitCheck());
    EXPECT_EQ(field.Weight(), 80.123456);

    // Typing the same text back is no change either; another text is.
    field.SetText(QStringLiteral("80.12"));
    // "80.12" is exactly the displayed text, so reading it keeps 80.123456 rather than rounding
    // the stored weight.
    field.CheckWeight(true);
    EXPECT_EQ(field.Weight(), 80.123456);
    field.SetText(QStringLiteral("80.1"));
    field.CheckWeight(true);
    // Different text is read and replaces the stored weight.
    EXPECT_EQ(field.Weight(), 80.1);
}

TEST(UnitEdit, AnEmptyFieldIsRefusedOnlyWhenAWindowAsks)
{
    TConfigurator config(QLocale(QStringLiteral("de_DE")));
    TWeightEditCore weight(config);
    // An empty field passes with true and is refused with false, with a request to refocus.
    EXPECT_EQ(weight.CheckWeight(true), TUnitCheck());
    EXPECT_EQ(weight.CheckWeight(false), (TUnitCheck{QStringLiteral("Please enter a weight"), true}));
    weight.SetWeight(70);
    weight.SetText(QString());
    // Clearing the text of a field that held 70 stores -1 and does not warn.
    EXPECT_EQ(weight.CheckWeight(true), TUnitCheck());
    EXPECT_EQ(weight.Weight(), -1);

    TDistEditCore dist(config);
    // The length field's warning names DistString, which starts as "Height"; the next lines change
    // it to "Waist".
    EXPECT_EQ(dist.CheckDist(false), (TUnitCheck{QStringLiteral("Please enter a Height"), true}));
    dist.DistString = QStringLiteral("Waist");
    EXPECT_EQ(dist.CheckDist(false).Warning, QStringLiteral("Please enter a Waist"));
}

TEST(UnitEdit, LengthsInCentimetresOrInches)
{
    TConfigurator config(QLocale(QStringLiteral("de_DE")));
    TDistEditCore field(config);
    EXPECT_EQ(field.UnitLabel(), QStringLiteral("cm"));
    field.SetText(QStringLiteral("251"));
    // 250 cm is the default upper limit, so 251 is refused and the stored length becomes -1.
    EXPECT_EQ(field.CheckDist(true),
              (TUnitCheck{QStringLiteral("Height field requires values between 0 and 250 cm"), true}));
    EXPECT_EQ(field.Dist(), -1);

    field.SetDist(180);
    config.SetMetricSystem(msUS_Imperial);
    EXPECT_EQ(field.UnitLabel(), QStringLiteral("inches"));
    // 180 cm / 2.54 = 70.866, shown as 70.87 inches.
    EXPECT_EQ(field.Text(), QStringLiteral("70.87"));
    field.SetText(QStringLiteral("70"));
    EXPECT_EQ(field.CheckDist(true), TUnitCheck());
    // 70 inches × 2.54 = 177.8 cm.
    EXPECT_DOUBLE_EQ(field.Dist(), 177.8);

    field.DistString = QStringLiteral("Waist");
    field.MinDist = 50;
    field.MaxDist = 150;
    field.SetText(QStringLiteral("10"));
    // The limits are held in centimetres and converted for the warning: 50 / 2.54 = 19.685, shown
    // as 19.69, and 150 / 2.54 = 59.055, shown as 59.06.
    EXPECT_EQ(field.CheckDist(true).Warning,
              QStringLiteral("Waist field requires values between 19.69 and 59.06 inches"));
}

TEST(UnitEdit, PlainConversionsAndTexts)
{
    EXPECT_DOUBLE_EQ(KgToLbs(80), 176);
    EXPECT_DOUBLE_EQ(KgToLbs(600), 1320);
    // 176.5 / 2.2 = 80.2272...; it is not rounded.
    EXPECT_DOUBLE_EQ(LbsToKg(176.5), 80.227272727272727);
    EXPECT_DOUBLE_EQ(InchesToCm(70), 177.8);
    EXPECT_DOUBLE_EQ(CmToInches(250), 98.4251968503937);
    EXPECT_DOUBLE_EQ(KcalToKJ(2000), 8368);
    EXPECT_DOUBLE_EQ(KJToKcal(4184), 1000);

    // From here on, the text helpers format in pounds and inches with a decimal comma.
    korvane::test::TSettingsScope imperial(msUS_Imperial, u',');
    EXPECT_EQ(WeightToText(80.5), QStringLiteral("177,1"));
    // -1 marks "no weight" and is formatted as an empty string.
    EXPECT_EQ(WeightToText(-1), QString());
    EXPECT_EQ(DistToText(250), QStringLiteral("98,43"));
    EXPECT_EQ(WeightUnitLabel(msMetric), QStringLiteral("kg"));
    EXPECT_EQ(DistUnitLabel(msUS_Imperial), QStringLiteral("inches"));
}
