// The rules of the activity screens: the editor's checks and MET
// calculation, and the calorie-burn calculator's person.

#include "core/activity/ActivityChooser.h"
#include "core/activity/ActivityRules.h"
#include "core/activity/ActivityScreens.h"
#include "core/activity/SportsDB.h"
#include "core/energy/CalorieStat.h"

#include "../energy/EnergyTestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TUnitsScope;

namespace {

TEST(ActivityEditorRules, ChecksNameThenDurationThenMet)
{
    TUnitsScope units(msMetric, eCalories);
    struct
    {
        const char *Name;
        const char *Duration;
        const char *MET;
        const char *Message;
    } cases[] = {
        {" ", "0", "30", "Please, provide a Name for the acitivity!"},
        {"Yoga", "", "30", "Invalid duration!"},
        {"Yoga", "1441", "2.5", "Invalid duration!"},
        {"Yoga", "60", "0.8", "Invalid MET value!"},
        {"Yoga", "60", "twenty", "Invalid MET value!"},
        {"Yoga", "60", "2.5", nullptr},
    };
    // Check returns only the first failing field, in the order name, duration, MET. The blank-name
    // case also has duration 0 and MET 30, yet only the name message comes back. With all three
    // valid, nothing is returned.
    for (const auto &c : cases) {
        const auto problem =
            TActivityEditor::Check(QString::fromUtf8(c.Name), QString::fromUtf8(c.Duration), QString::fromUtf8(c.MET));
        if (!c.Message) {
            EXPECT_FALSE(problem) << c.Name;
            continue;
        }
        ASSERT_TRUE(problem) << c.Message;
        EXPECT_EQ(problem->Message, QString::fromUtf8(c.Message));
    }
}

TEST(ActivityEditorRules, MetOfAnAveragePersonInCaloriesOrKilojoules)
{
    TUnitsScope kcal(msMetric, eCalories);
    // For the average person, at rate 1440, the MET is burned calories over minutes: 300 / 40 =
    // 7.5.
    EXPECT_EQ(TActivityEditor::CalculateMET(QStringLiteral("300"), QStringLiteral("40")).Result, u"7.5");
    EXPECT_EQ(TActivityEditor::CalculateMET(QStringLiteral("0"), QStringLiteral("40")).Message,
              u"Invalid Calories Burned Number!");
    EXPECT_EQ(TActivityEditor::CalculateMET(QStringLiteral("240"), QStringLiteral("1.5")).Message,
              u"Invalid Duration!");
    // 240 over 10 minutes gives 24, above the highest MET of 23, so it is refused, while 230 over
    // 10 gives exactly 23 and passes.
    EXPECT_EQ(TActivityEditor::CalculateMET(QStringLiteral("240"), QStringLiteral("10")).Message,
              u"The resulting MET value is impossible. Please, provide correct data!");
    EXPECT_EQ(TActivityEditor::CalculateMET(QStringLiteral("230"), QStringLiteral("10")).Result, u"23");
    TUnitsScope kj(msMetric, eKJ);
    // In kilojoules the figure is converted first: 1004.16 / 4.184 = 240 calories over 30 minutes
    // gives 8. The messages then name kilojoules.
    EXPECT_EQ(TActivityEditor::CalculateMET(QStringLiteral("1004.16"), QStringLiteral("30")).Result, u"8");
    EXPECT_EQ(TActivityEditor::CalculateMET(QStringLiteral("-5"), QStringLiteral("30")).Message,
              u"Invalid Kilojoules Burned Number!");
}

TEST(CalorieBurnCalculator, HeightFieldsInEitherSystem)
{
    TUnitsScope units(msMetric, eCalories);
    struct
    {
        bool Metric;
        const char *Cm;
        const char *Feet;
        const char *Inches;
        double Height;
        const char *Message;
    } cases[] = {
        {true, "180", "", "", 180, ""},
        {true, "", "5", "11", -1, "Please, enter height"},
        {true, "tall", "", "", -1, "You have entered an invalid height"},
        {true, "49", "", "", -1, "Please, enter a valid height"},
        {true, "251", "", "", -1, "Please, enter a valid height"},
        {false, "", "5", "10", 177.8, ""},
        {false, "", "5", "", -1, "Please, enter the height in feet and inches"},
        {false, "", "five", "10", -1, "You have entered an invalid height in the feet field"},
        {false, "", "5", "ten", -1, "You have entered an invalid height in the inches field"},
        {false, "", "1", "0", -1, "Please, enter a valid height"},
    };
    for (const auto &c : cases) {
        // Metric reads only the centimetre field, so filled feet and inches still give "enter
        // height". Valid heights lie between 50 and 250 cm, since 49 and 251 are refused. Imperial
        // needs both feet and inches: 5 ft 10 in = 70 × 2.54 = 177.8, while 1 ft 0 in = 30.48 cm
        // is too short. A failure gives height -1 with a message; success gives an empty message.
        const THeightReading r =
            ReadHeightFields(c.Metric, QString::fromUtf8(c.Cm), QString::fromUtf8(c.Feet), QString::fromUtf8(c.Inches));
        EXPECT_NEAR(r.Height, c.Height, 1e-9) << c.Message;
        EXPECT_EQ(r.Message, QString::fromUtf8(c.Message));
    }
    // 180 / 2.54 = 70.87 inches, shown as 5 feet and 10.87 inches, with two decimals.
    const THeightTexts texts = HeightFieldTexts(180);
    EXPECT_EQ(texts.Centimetres, u"180");
    EXPECT_EQ(texts.Feet, u"5");
    EXPECT_EQ(texts.Inches, u"10.87");
}

TEST(CalorieBurnCalculator, PersonRateAgeAndBodyFat)
{
    TUnitsScope units(msMetric, eCalories);
    // A default person gives the average rate 1440. A filled person's rate is CalcRMR on age, sex,
    // body fat, height and weight, with -1 standing for unknown body fat.
    EXPECT_EQ(CalorieBurnRate(TCalorieBurnPerson{}), 1440);
    TCalorieBurnPerson p{false, 80, 180, 30, 0, -1};
    EXPECT_DOUBLE_EQ(CalorieBurnRate(p), CalcRMR(30, 0, -1, 180, 80));
    p.BodyFat = 15;
    EXPECT_DOUBLE_EQ(CalorieBurnRate(p), CalcRMR(30, 0, 15, 180, 80));
    // Ages from 10 to 100 are read, both ends included. "Don't know" reads as body fat -1, while
    // other text that is not a number reads as nothing.
    EXPECT_EQ(ReadCalculatorAge(QStringLiteral("10")), 10);
    EXPECT_EQ(ReadCalculatorAge(QStringLiteral("100")), 100);
    EXPECT_EQ(ReadCalculatorAge(QStringLiteral("9")), std::nullopt);
    EXPECT_EQ(ReadCalculatorAge(QStringLiteral("101")), std::nullopt);
    EXPECT_EQ(ReadBurnCalculatorBodyFat(QStringLiteral("Don't know")), -1);
    EXPECT_EQ(ReadBurnCalculatorBodyFat(QStringLiteral("17.5")), 17.5);
    EXPECT_EQ(ReadBurnCalculatorBodyFat(QStringLiteral("lots")), std::nullopt);
    // Average person, MET 8 for 30 minutes; MET above 20 gives nothing here.
    const auto figures = ActivityFigures(QStringLiteral("8"), QStringLiteral("30"), 1440, MaxCalculatorMET);
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->Burned, u"240");
    EXPECT_EQ(figures->Added, u"204");
    // The same MET 21 is refused under the MaxCalculatorMET ceiling and accepted without it.
    EXPECT_FALSE(ActivityFigures(QStringLiteral("21"), QStringLiteral("30"), 1440, MaxCalculatorMET));
    EXPECT_TRUE(ActivityFigures(QStringLiteral("21"), QStringLiteral("30"), 1440));
}

} // namespace

// The log's chooser shows names in the user's units, so it finds an activity
// by what it shows as well as by its stored words, best match first.
TEST(ActivityChooserSearch, TheLogFindsShownAndStoredNames)
{
    TUnitsScope metric(msMetric, eCalories);
    // The chooser reads the shared sports list, filled and sorted here by hand, and freed again at
    // the end so that later tests start from an empty list.
    FreeSports();
    for (const char *name : {"Running, 10 mph (6 min/mile)", "Running, 6 mph (10 min/mile)", "Rowing, general"}) {
        auto sport = std::make_unique<TSport>();
        sport->Activity = QString::fromUtf8(name);
        SportsList().push_back(std::move(sport));
    }
    SortSports();
    TActivityChooser log(TActivityChooser::snStoredOrShown);
    TActivityChooser stored(TActivityChooser::snStored);
    struct
    {
        const char *Search;
        const char *Best; // shown name of the best match in the log, or none
        int Listed;
    } cases[] = {{"running 9.7", "Running, 9.7 km/h (6:13 min/km)", 1},
                 {"run km/h", "Running, 9.7 km/h (6:13 min/km)", 2},
                 {"running 6 mph", "Running, 9.7 km/h (6:13 min/km)", 2},
                 {"running 10 mph", "Running, 16.1 km/h (3:44 min/km)", 2},
                 {"row", "Rowing, general", 1},
                 {"yoga", nullptr, 0}};
    for (const auto &c : cases) {
        // snStoredOrShown matches either form of a name. "9.7" lies only in the shown name of the
        // 6 mph entry, so one is listed. "km/h" lies in both shown running names. "6", "10" and
        // "mph" occur in both stored running names, as speed or as pace, so two are listed, and
        // the expected best is the one whose speed was typed.
        const int best = log.Filter(QString::fromUtf8(c.Search));
        EXPECT_EQ(log.Count(), c.Listed) << c.Search;
        if (!c.Best) {
            EXPECT_EQ(best, -1) << c.Search;
            continue;
        }
        ASSERT_GE(best, 0) << c.Search;
        EXPECT_EQ(TActivityChooser::ShownName(*log.At(best)), QString::fromUtf8(c.Best)) << c.Search;
    }
    // The stored names alone know nothing of kilometres.
    EXPECT_EQ(stored.Filter(QStringLiteral("running 9.7")), -1);
    EXPECT_EQ(stored.Count(), 0);
    FreeSports();
}
