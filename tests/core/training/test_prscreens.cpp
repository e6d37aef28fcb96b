// The personal-record screens' rules: the record list and its filter, the
// editor's checks per measurement kind, the calculator's values and
// Prilepin's table.
#include "TrainingTestSupport.h"

#include "core/training/PRHistoryModel.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class PRScreensTest : public TrainingTest
{};

TEST_F(PRScreensTest, HistoryListsValidRecordsOldestFirstAndFilters)
{
    AddDrill(30, QStringLiteral("Bench Press"), tdmWeight);
    AddDrill(31, QStringLiteral("Dumbbell Curl"), tdmWeight, tlUnilateral);
    // Four records go in, but the last pairs the unilateral curl with lBiLateral, so only three
    // rows are expected. The 1 Apr record is added first yet lists last, because rows run by date.
    AddWeightPR(30, Day(2015, 4, 1), QStringLiteral("90"), 5);
    AddWeightPR(30, Day(2015, 3, 1), QStringLiteral("100"), 5);
    AddWeightPR(31, Day(2015, 3, 1), QStringLiteral("20"), 8, lLeft);
    AddWeightPR(31, Day(2015, 3, 2), QStringLiteral("20"), 8, lBiLateral); // invalid: no side

    TPRHistoryModel model;
    ASSERT_EQ(model.Rows().size(), 3u);
    // Rows 0 and 1 share 1 Mar. Row 2 is the 1 Apr bench record, written as repetitions by weight.
    EXPECT_EQ(model.Rows()[0].Date, QStringLiteral("1 Mar 2015"));
    EXPECT_EQ(model.Rows()[2].Text, QStringLiteral("5 reps x 90 kg"));
    EXPECT_EQ(model.Rows()[1].Exercise, QStringLiteral("Dumbbell Curl(Left)"));

    // The filter is not matched as one string: "curl left" still finds "Dumbbell Curl(Left)", even
    // though the letter case differs and a bracket stands between the words.
    model.SetFilter(QStringLiteral("curl left"));
    ASSERT_EQ(model.Rows().size(), 1u);
    EXPECT_EQ(model.DeleteQuestion(0), QStringLiteral("Do you really want to delete the Dumbbell Curl(Left) Record?"));
    // Delete takes an index into the filtered rows, so 0 is the curl record, and afterwards the
    // filtered list is empty.
    model.Delete(0);
    EXPECT_TRUE(model.Rows().empty());

    // Editing moves the record to its new day and clears the filter.
    model.SetFilter(QStringLiteral("bench"));
    // With "bench" only the two bench records show: row 0 is 100 kg on 1 Mar and row 1 is 90 kg on
    // 1 Apr, so this copies the 90 kg record.
    TDrillPR moved = model.Rows()[1].Record;
    moved.PRDate = Day(2015, 3, 10);
    // Replace takes the same filtered index as Rows.
    model.Replace(1, moved);
    EXPECT_TRUE(model.Filter().isEmpty());
    EXPECT_EQ(FindDatedRecord(PRKind, Day(2015, 4, 1)), nullptr) << "the day left empty loses its record";
    // On 12 Mar both bench records are in effect by date. The expected 90 shows that the moved,
    // later-dated record wins over the heavier 1 Mar one.
    ASSERT_TRUE(FindPRInEffect(30, lBiLateral, Day(2015, 3, 12)).has_value());
    EXPECT_EQ(FindPRInEffect(30, lBiLateral, Day(2015, 3, 12))->PRWeight.Quant, QStringLiteral("90"));
}

TEST_F(PRScreensTest, EditorChecksTheFieldsOfTheKindInOrder)
{
    AddDrill(40, QStringLiteral("Squat"), tdmWeight);
    AddDrill(41, QStringLiteral("Pull-up"), tdmReps);
    AddDrill(42, QStringLiteral("Plank"), tdmTime);
    AddDrill(43, QStringLiteral("Run"), tdmDistanceTime);
    AddDrill(44, QStringLiteral("Lunge"), tdmWeight, tlUnilateral);

    TPREditModel none;
    TDrillPR result;
    EXPECT_FALSE(none.HasDrill());
    EXPECT_TRUE(none.Check(result).Ok()) << "without an exercise the editor closes as cancelled";

    // One row per failing entry: the exercise, the fields typed, and the message and focus that
    // Check must return for the first field it rejects.
    struct Case
    {
        int32_t drill;
        QString weight, reps;
        int seconds;
        QString distance;
        QString message;
        TPRField focus;
    };
    // Fields are checked in the order weight, repetitions, time, distance, and only those the kind
    // measures. The squat's blank weight is reported before its "x" repetitions. The pull-up's
    // "junk" weight and the plank's "junk" distance are never read. The run with no time fails on
    // time before its distance is looked at.
    const Case cases[] = {
        {40, QStringLiteral(" "), QStringLiteral("x"), 0, {}, QStringLiteral("Please, enter a valid Weight"), pfWeight},
        {40, QStringLiteral("0"), QStringLiteral("5"), 0, {}, QStringLiteral("Please, enter a valid Weight"), pfWeight},
        {40,
         QStringLiteral("100"),
         QStringLiteral("2.5"),
         0,
         {},
         QStringLiteral("Please, enter a valid number of repetitions"),
         pfReps},
        {41,
         QStringLiteral("junk"),
         QStringLiteral("0"),
         0,
         {},
         QStringLiteral("Please, enter a valid number of repetitions"),
         pfReps},
        {42, {}, {}, 0, QStringLiteral("junk"), QStringLiteral("Please, enter a valid time(duration)"), pfTime},
        {43, {}, {}, 0, QStringLiteral("-1"), QStringLiteral("Please, enter a valid time(duration)"), pfTime},
        {43, {}, {}, 1500, QStringLiteral("0"), QStringLiteral("Please, enter a valid distance"), pfDistance},
    };
    for (const Case &c : cases) {
        // A fresh model for each case, so no value from an earlier case carries over.
        TPREditModel model;
        model.SetDrill(c.drill);
        model.Weight = c.weight;
        model.Reps = c.reps;
        model.Seconds = c.seconds;
        model.Distance = c.distance;
        const TPRCheck check = model.Check(result);
        EXPECT_EQ(check.Message, c.message) << c.drill;
        EXPECT_EQ(check.Focus, c.focus) << c.drill;
    }

    TPREditModel lunge;
    lunge.SetDrill(44);
    // The stored weight loses the surrounding spaces. Side 1 gives lRight on this unilateral
    // exercise.
    lunge.Weight = QStringLiteral(" 40 ");
    lunge.Reps = QStringLiteral("8");
    lunge.Side = 1;
    lunge.Distance = QStringLiteral("5"); // not read for a weight exercise
    ASSERT_TRUE(lunge.Check(result).Ok());
    EXPECT_EQ(result.PRWeight.Quant, QStringLiteral("40"));
    EXPECT_EQ(result.PRLimb, lRight);
    // -1 marks a distance that was never set.
    EXPECT_EQ(result.PRDistance.Quant, -1);
    EXPECT_TRUE(result.IsValid());

    // Choosing another exercise resets the values.
    lunge.SetDrill(43);
    EXPECT_TRUE(lunge.Weight.isEmpty());
    EXPECT_TRUE(lunge.Reps.isEmpty());
    EXPECT_EQ(lunge.Side, 0);
    lunge.Seconds = 1650;
    lunge.Distance = QStringLiteral("5");
    lunge.DistUnit = tdtKM;
    // 1650 seconds print as 27:30 in the record text. The run is not unilateral, so the limb goes
    // back to lBiLateral.
    ASSERT_TRUE(lunge.Check(result).Ok());
    EXPECT_EQ(result.GetRecordStr(), QStringLiteral("5 km in 27:30"));
    EXPECT_EQ(result.PRLimb, lBiLateral);
}

TEST_F(PRScreensTest, CalculatorValuesAndPrilepinTable)
{
    // Row i holds the estimate for i + 1 repetitions. Row 9 is the 10 repetitions given, so it
    // shows the weight itself, and row 0 is the estimated 1RM.
    const TStrengthCalc calc = CalculateStrength(100, 10);
    EXPECT_TRUE(calc.Warning.isEmpty());
    ASSERT_EQ(calc.Rows.size(), 20u);
    EXPECT_EQ(calc.Rows[0].WeightText, QStringLiteral("129.08 kg"));
    EXPECT_EQ(calc.Rows[9].WeightText, QStringLiteral("100 kg"));
    // Row 4 is five repetitions; its share of the 1RM matches RepMaxTable[5].
    EXPECT_EQ(calc.Rows[4].PercentText, QStringLiteral("88.88%"));

    // Without repetitions the warning is set and the weight texts stay blank, but the percentages
    // are still filled in.
    const TStrengthCalc noReps = CalculateStrength(100, 0);
    EXPECT_EQ(noReps.Warning, QStringLiteral("Please, provide the number of repetitions"));
    EXPECT_TRUE(noReps.Rows[0].WeightText.isEmpty());
    EXPECT_EQ(noReps.Rows[0].PercentText, QStringLiteral("100%"));
    // A weight of -1 means none was given: no warning, only blank weight texts.
    const TStrengthCalc noWeight = CalculateStrength(-1, 5);
    EXPECT_TRUE(noWeight.Warning.isEmpty());
    EXPECT_TRUE(noWeight.Rows[4].WeightText.isEmpty());

    // Four intensity rows, each a list of column texts.
    ASSERT_EQ(PrilepinRows().size(), 4);
    EXPECT_EQ(PrilepinRows()[3], QStringList({QStringLiteral("90% and above"), QStringLiteral("1 - 2"),
                                              QStringLiteral("7"), QStringLiteral(" 4 - 10")}));
}

TEST_F(PRScreensTest, CalculatorShowsPoundsInTheImperialSystem)
{
    // For the scope's lifetime, units are US imperial and the decimal separator is a point; the
    // same estimate then shows in lbs.
    TSettingsScope imperial(msUS_Imperial, QChar(u'.'));
    EXPECT_EQ(CalculateStrength(100, 10).Rows[0].WeightText, QStringLiteral("283.97 lbs"));
}

} // namespace
