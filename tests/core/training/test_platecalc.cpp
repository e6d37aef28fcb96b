// The plate calculator: plates per side, the nearest loads when a target
// cannot be made, limited counts, pounds, bad input, and the lifter's file.
#include "core/storage/XMLData.h"
#include "core/training/LifterData.h"
#include "core/training/PlateCalc.h"

#include "../app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace korvane;

namespace {

// Checks CalculatePlates against a table of targets and plate sets, expecting either an exact load
// or the nearest loads below and above, and against bad input that must give an error text and no
// loads at all. It also covers reading and writing typed plate lists, numbers with a comma decimal
// separator, and the lifter's file, which stores the plates together with each exercise's habits
// and is read back through LifterDataToXML and LifterDataFromXML. Set builds a plate set from a
// unit, a bar weight and plates given as {weight, pairs}, with -1 pairs where no count is set; Kg
// and Lb are the default sets.
TPlateSet Set(TWeightType unit, double bar, std::initializer_list<TPlate> plates)
{
    TPlateSet set;
    set.Unit = unit;
    set.Bar = bar;
    set.Plates = plates;
    return set;
}

// The plates on one side, heaviest first, as PerSide lists them.
QList<double> Side(std::initializer_list<double> plates)
{
    return QList<double>(plates);
}

// exact is set when the target can be made; otherwise below and above are the nearest loads either
// side, each left empty where none exists.
struct PlateCase
{
    const char *name;
    TPlateSet set;
    double target;
    std::optional<TPlateLoad> exact, below, above;
};

void PrintTo(const PlateCase &c, std::ostream *os)
{
    *os << c.name;
}

const TPlateSet Kg = DefaultPlateSet(tdtKG);
const TPlateSet Lb = DefaultPlateSet(tdtLBS);

// A load is the bar plus twice a side: 142.5 = 20 + 2 × (25 + 25 + 10 + 1.25); for 101 a side of
// 40.5 is needed, so below is 40 a side (100) and above is 41.25 (102.5); with one pair of 20, a
// 50 kg side becomes 20 + 15 + 15; with one pair each of 20 and 10 the most is 30 a side, so 80 kg
// with nothing above.
const PlateCase PlateCases[] = {
    {"exact_142_5", Kg, 142.5, TPlateLoad{142.5, Side({25, 25, 10, 1.25})}, {}, {}},
    {"bar_only", Kg, 20, TPlateLoad{20, {}}, {}, {}},
    {"exact_60_uses_the_20", Kg, 60, TPlateLoad{60, Side({20})}, {}, {}},
    {"between_steps", Kg, 23, {}, TPlateLoad{22.5, Side({1.25})}, TPlateLoad{25, Side({2.5})}},
    {"odd_side", Kg, 101, {}, TPlateLoad{100, Side({25, 15})}, TPlateLoad{102.5, Side({25, 15, 1.25})}},
    {"pounds_225", Lb, 225, TPlateLoad{225, Side({45, 45})}, {}, {}},
    {"pounds_between", Lb, 137, {}, TPlateLoad{135, Side({45})}, TPlateLoad{140, Side({45, 2.5})}},
    {"limited_pairs_swap_sizes",
     Set(tdtKG, 20, {{20, 1}, {15, 2}, {5, 4}}),
     120,
     TPlateLoad{120, Side({20, 15, 15})},
     {},
     {}},
    {"limited_pairs_fall_short",
     Set(tdtKG, 20, {{20, 1}, {10, 1}}),
     100,
     {},
     TPlateLoad{80, Side({20, 10})},
     {}},
    // Greedy would take the 25 and be stuck at 45 or 55 a side; 20+20+10 makes it.
    {"largest_first_only_when_it_works",
     Set(tdtKG, 20, {{25, 1}, {20, 2}, {10, 1}}),
     120,
     TPlateLoad{120, Side({20, 20, 10})},
     {},
     {}},
    {"no_plates_owned", Set(tdtKG, 20, {{25, 0}}), 60, {}, TPlateLoad{20, {}}, {}},
    {"light_bar_small_plates", Set(tdtKG, 7.5, {{0.5, -1}, {0.25, -1}}), 9, TPlateLoad{9, Side({0.5, 0.25})}, {}, {}},
};

class PlateTable : public ::testing::TestWithParam<PlateCase>
{
};

TEST_P(PlateTable, LoadsTheBar)
{
    const PlateCase &c = GetParam();
    const TPlateAnswer a = CalculatePlates(c.target, c.set);
    // Ok holds when there is no error text, which is printed if the check fails.
    ASSERT_TRUE(a.Ok()) << a.Error.toStdString();
    ASSERT_EQ(a.Exact.has_value(), c.exact.has_value());
    if (c.exact) {
        EXPECT_EQ(a.Exact->PerSide, c.exact->PerSide) << PlateListText(a.Exact->PerSide).toStdString();
        EXPECT_DOUBLE_EQ(a.Exact->Made, c.exact->Made);
    }
    ASSERT_EQ(a.Below.has_value(), c.below.has_value());
    if (c.below) {
        EXPECT_DOUBLE_EQ(a.Below->Made, c.below->Made);
        EXPECT_EQ(a.Below->PerSide, c.below->PerSide) << PlateListText(a.Below->PerSide).toStdString();
    }
    ASSERT_EQ(a.Above.has_value(), c.above.has_value());
    if (c.above) {
        EXPECT_DOUBLE_EQ(a.Above->Made, c.above->Made);
        EXPECT_EQ(a.Above->PerSide, c.above->PerSide) << PlateListText(a.Above->PerSide).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Plates, PlateTable, ::testing::ValuesIn(PlateCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase
{
    const char *name;
    TPlateSet set;
    double target;
    const char *message;
};

// Each row must be refused with exactly this message; 2000.5 is just over the 2000 kg limit the
// message names.
const RefusalCase Refusals[] = {
    {"below_the_bar", Kg, 15, "The target weight (15 kg) is less than the bar (20 kg)."},
    {"zero_plate", Set(tdtKG, 20, {{25, -1}, {0, -1}}), 60, "Every plate must weigh more than 0 (not 0)."},
    {"negative_plate", Set(tdtKG, 20, {{-5, -1}}), 60, "Every plate must weigh more than 0 (not -5)."},
    {"negative_pairs", Set(tdtKG, 20, {{5, -2}}), 60, "The count of pairs of the 5 plate cannot be negative."},
    {"negative_bar", Set(tdtKG, -1, {{5, -1}}), 60, "The bar must weigh 0 or more."},
    {"too_heavy", Kg, 2000.5, "The target weight must be at most 2000 kg."},
};

TEST(PlateCalc, RefusesBadInputWithItsReason)
{
    for (const RefusalCase &c : Refusals) {
        const TPlateAnswer a = CalculatePlates(c.target, c.set);
        EXPECT_EQ(a.Error, QString::fromUtf8(c.message)) << c.name;
        // A refused request carries no load of any kind.
        EXPECT_FALSE(a.Exact || a.Below || a.Above) << c.name;
    }
}

TEST(PlateCalc, ReadsTypedPlateLists)
{
    QList<TPlate> plates;
    QString error;
    // Entries split on commas and spaces; x gives the count of pairs and a plain weight gets -1;
    // PlateListEntry writes them back separated by single spaces.
    ASSERT_TRUE(ParsePlateList(QStringLiteral("25x4, 20 2.5x1  1.25"), plates, error)) << error.toStdString();
    EXPECT_EQ(plates, (QList<TPlate>{{25, 4}, {20, -1}, {2.5, 1}, {1.25, -1}}));
    EXPECT_EQ(PlateListEntry(plates), QStringLiteral("25x4 20 2.5x1 1.25"));

    const struct
    {
        const char *text;
        const char *message;
    } bad[] = {
        {"25, 0", "Every plate must weigh more than 0 (not 0)."},
        {"25 -5", "Every plate must weigh more than 0 (not -5)."},
        {"25x", "\"25x\": the count of pairs after \"x\" is missing."},
        {"25x-1", "\"25x-1\": the count of pairs must be a whole number of 0 or more."},
        {"25 heavy", "\"heavy\" is not a plate weight."},
    };
    for (const auto &b : bad) {
        // The list is reset before each bad text, so the last check shows that a failed parse
        // leaves it as it was.
        plates = {{5, -1}};
        EXPECT_FALSE(ParsePlateList(QString::fromUtf8(b.text), plates, error)) << b.text;
        EXPECT_EQ(error, QString::fromUtf8(b.message)) << b.text;
        EXPECT_EQ(plates, (QList<TPlate>{{5, -1}})) << "a refused list leaves the old one: " << b.text;
    }
}

TEST(PlateCalc, ReadsCommaDecimalsWhenTheUserWritesThem)
{
    const korvane::test::TSettingsScope comma(msMetric, QChar(u','));
    QList<TPlate> plates;
    QString error;
    // With the comma as decimal separator, 2,5 reads as 2.5 and the comma no longer splits
    // entries.
    ASSERT_TRUE(ParsePlateList(QStringLiteral("2,5x2 1,25"), plates, error)) << error.toStdString();
    EXPECT_EQ(plates, (QList<TPlate>{{2.5, 2}, {1.25, -1}}));
}

TEST(LifterData, KeepsPlatesAndExerciseHabitsThroughItsStoredForm)
{
    TLifterData data;
    data.HasPlates = true;
    data.Plates = Set(tdtLBS, 35, {{45, 3}, {2.5, -1}});
    data.Drills.insert(42, TDrillHabits{5, tdtLBS, 180});
    data.Drills.insert(43, TDrillHabits{-1, tdtKG, 90});
    // The node is rendered to text and parsed again, so the check covers the written form as well
    // as the tree.
    const TLifterData back = LifterDataFromXML(*XMLNode::Parse(LifterDataToXML(data)->Render()));
    EXPECT_EQ(back, data);

    // A damaged plate list is dropped, the exercise entries stay.
    auto node = LifterDataToXML(data);
    // A first plate weighing 0 makes the stored plate list invalid.
    node->FindNode(u"Plates")->Children.front()->FindAttr(u"W")->Value = QStringLiteral("0");
    const TLifterData damaged = LifterDataFromXML(*node);
    EXPECT_FALSE(damaged.HasPlates);
    EXPECT_EQ(damaged.Drills, data.Drills);
}

TEST(LifterData, ReadsTypedIncrements)
{
    double value = 7;
    // Surrounding spaces are trimmed; an empty text is accepted and sets -1.
    EXPECT_EQ(ReadIncrement(QStringLiteral(" 1.25 "), value), QString());
    EXPECT_DOUBLE_EQ(value, 1.25);
    EXPECT_EQ(ReadIncrement(QString(), value), QString());
    EXPECT_DOUBLE_EQ(value, -1);
    // Zero, a negative, 101 and a non-number each give an error text and leave the value
    // untouched.
    for (const char *bad : {"0", "-2.5", "101", "lots"}) {
        value = 7;
        EXPECT_FALSE(ReadIncrement(QString::fromLatin1(bad), value).isEmpty()) << bad;
        EXPECT_DOUBLE_EQ(value, 7) << bad;
    }
}

} // namespace
