// Set lines: stored form, cleared fields and every line calculation, with
// and without a personal record.
#include "core/storage/XMLData.h"
#include "core/training/DrillSet.h"

#include "TrainingTestSupport.h"

#include <ostream>

using namespace korvane;
using korvane::test::RowName;
using korvane::test::TrainingTest;

namespace {

// Builds set lines by hand and checks what the training code derives from them: reps, weight,
// percent of 1RM, the weight and volume texts and time under tension, each with and without a
// personal record, from a parameterised table. The fixtures register exercises by these IDs so
// that ClearFields, CopyToXML and the calculations can look a line's exercise up and act on its
// measurement kind. Rows that name an ID with no registered exercise show what each calculation
// gives when that lookup finds nothing. A record is always handed over as a pointer, and nullptr
// stands for having none.
constexpr int32_t Bench = 30;
constexpr int32_t PullUp = 31;
constexpr int32_t Running = 32;
constexpr int32_t Plank = 33;

/** Which record the line is calculated with. */
enum TRecord {
    prNone,
    pr100x5Kg,  ///< 100 kg for 5: 1RM 112.51 kg
    pr220x5Lbs, ///< the same in pounds
    pr100x25Kg, ///< too many repetitions to give a 1RM
    pr20Reps,   ///< 20 repetitions
};

// Turns a TRecord into the record the calculation receives; pr20Reps sets only the reps and leaves
// the weight unset, and prNone gives a default record that the test replaces with nullptr.
TDrillPR MakeRecord(TRecord r)
{
    TDrillPR pr;
    switch (r) {
    case pr100x5Kg:
        pr.PRWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
        pr.PRReps = 5;
        break;
    case pr220x5Lbs:
        pr.PRWeight = TWeightWrap(QStringLiteral("220"), tdtLBS);
        pr.PRReps = 5;
        break;
    case pr100x25Kg:
        pr.PRWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
        pr.PRReps = 25;
        break;
    case pr20Reps: pr.PRReps = 20; break;
    case prNone: break;
    }
    return pr;
}

// One table row: the line's fields, the record to use, then every expected result; -1 appears
// where a calculation cannot give a figure, and an empty expected text means no text.
struct LineCase
{
    const char *name;
    int32_t drill;
    int32_t sets;
    const char16_t *reps;
    const char16_t *weight;
    TWeightType unit;
    const char16_t *tempo;
    TRecord record;
    int expectedReps;
    double expectedWeight;
    double expectedPercent1RM;
    const char16_t *expectedWeightStr;
    const char16_t *expectedVolumeStr;
    int expectedTUT;
};

// Lets gtest print a failing row by its name alone instead of its raw bytes.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineCalculation : public TrainingTest, public ::testing::WithParamInterface<LineCase>
{
protected:
    void SetUp() override
    {
        TrainingTest::SetUp();
        // Only these two exercises exist in this fixture, so ID 99 in the missingExercise row
        // finds none.
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(PullUp, QStringLiteral("Pull-up"), tdmReps);
    }
};

TEST_P(LineCalculation, Figures)
{
    const LineCase &c = GetParam();
    TDrillSet line;
    line.WDrillID = c.drill;
    line.WSets = c.sets;
    line.WReps = QString::fromUtf16(c.reps);
    line.WWeight = TWeightWrap(QString::fromUtf16(c.weight), c.unit);
    line.WTempo = QString::fromUtf16(c.tempo);
    const TDrillPR record = MakeRecord(c.record);
    // prNone passes nullptr rather than the default record, so the no-record path is the one
    // exercised.
    const TDrillPR *pr = c.record == prNone ? nullptr : &record;

    // Reps of 50%MR on a reps exercise come from the record: 50 % of 20 is 10, and tempo 2010 then
    // gives 2+0+1+0 = 3 s × 10 reps × 3 sets = 90 s; the same text on a weight exercise gives -1.
    EXPECT_EQ(line.CalculateReps(pr), c.expectedReps);
    EXPECT_NEAR(line.CalculateWeight(pr), c.expectedWeight, 0.001);
    // Percent of 1RM is checked with n = 1; for 100 kg against 100 kg for 5 this is 100 / 112.51 =
    // 88.88 %.
    EXPECT_NEAR(line.CalculatePNRM(1, pr), c.expectedPercent1RM, 0.01);
    EXPECT_EQ(line.CalculateWeightStr(pr), QString::fromUtf16(c.expectedWeightStr));
    EXPECT_EQ(line.CalculateVolumeStr(pr), QString::fromUtf16(c.expectedVolumeStr));
    EXPECT_EQ(line.CalculateTUT(pr), c.expectedTUT);
    // The TUT text is empty when the TUT is -1 and otherwise the plain number of seconds.
    EXPECT_EQ(line.CalculateTUTStr(pr), c.expectedTUT == -1 ? QString() : QString::number(c.expectedTUT));
}

// Worked rows: relativeWithRecord takes 80 % of 112.51 = 90.009 kg, and 2 sets × 5 × 90.009 =
// 900.09 shows as 900 kg, so the volume text drops the fraction; lineInPoundsRecordInKg gives that
// load as 198.02 lbs; mixedWithRecord reads 5RM as the record's 100 kg, plus 10; tempo 3010 is 4 s
// a rep, so 8 reps make 32 s a set and 96 s over 3 sets, while -1 sets counts as one set and 0
// sets as none.
INSTANTIATE_TEST_SUITE_P(
    Training, LineCalculation,
    ::testing::Values(
        LineCase{"absolute", Bench, 3, u"10", u"100", tdtKG, u"", prNone, 10, 100, -1, u"100 kg", u"3000 kg", 0},
        LineCase{"absoluteNoSets", Bench, -1, u"10", u"100", tdtKG, u"", prNone, 10, 100, -1, u"100 kg", u"", 0},
        LineCase{"absoluteWithRecord", Bench, 1, u"5", u"100", tdtKG, u"", pr100x5Kg, 5, 100, 88.88, u"100 kg",
                 u"500 kg", 0},
        LineCase{"relativeWithoutRecord", Bench, 1, u"5", u"80%1RM", tdtKG, u"", prNone, 5, -1, 80, u"80%1RM", u"", 0},
        LineCase{"relativeWithRecord", Bench, 2, u"5", u"80%1RM", tdtKG, u"", pr100x5Kg, 5, 90.009, 80, u"90.009 kg",
                 u"900 kg", 0},
        LineCase{"recordInPounds", Bench, 1, u"5", u"80%1RM", tdtKG, u"", pr220x5Lbs, 5, 90.009, 80, u"90.009 kg",
                 u"450 kg", 0},
        LineCase{"lineInPoundsRecordInKg", Bench, 1, u"5", u"80%1RM", tdtLBS, u"", pr100x5Kg, 5, 198.020, 80,
                 u"198.02 lbs", u"990 lbs", 0},
        LineCase{"recordOfTooManyReps", Bench, 1, u"5", u"80%1RM", tdtKG, u"", pr100x25Kg, 5, -1, 80, u"80%1RM", u"",
                 0},
        LineCase{"absoluteWithUnusableRecord", Bench, 1, u"5", u"100", tdtKG, u"", pr100x25Kg, 5, 100, -1, u"100 kg",
                 u"500 kg", 0},
        LineCase{"mixedWithRecord", Bench, 1, u"3", u"5RM+10", tdtKG, u"", pr100x5Kg, 3, 110, -1, u"110 kg", u"330 kg",
                 0},
        LineCase{"mixedWithoutRecord", Bench, 1, u"3", u"5RM+10", tdtKG, u"", prNone, 3, -1, -1, u"5RM+10 kg", u"", 0},
        LineCase{"tempo", Bench, 3, u"8", u"60", tdtKG, u"3010", prNone, 8, 60, -1, u"60 kg", u"1440 kg", 96},
        LineCase{"tempoNoSets", Bench, -1, u"8", u"60", tdtKG, u"3010", prNone, 8, 60, -1, u"60 kg", u"", 32},
        LineCase{"tempoZeroSets", Bench, 0, u"8", u"60", tdtKG, u"3010", prNone, 8, 60, -1, u"60 kg", u"", 0},
        LineCase{"noReps", Bench, 3, u"", u"60", tdtKG, u"3010", prNone, -1, 60, -1, u"60 kg", u"", -1},
        LineCase{"zeroReps", Bench, 3, u"0", u"60", tdtKG, u"", prNone, -1, 60, -1, u"60 kg", u"", -1},
        LineCase{"emptyWeight", Bench, 3, u"5", u"", tdtKG, u"", pr100x5Kg, 5, -1, -1, u"", u"", 0},
        LineCase{"repsOfMaximum", PullUp, 3, u"50%MR", u"", tdtKG, u"2010", pr20Reps, 10, -1, -1, u"", u"30 reps", 90},
        LineCase{"repsOfMaximumWithoutRecord", PullUp, 3, u"50%MR", u"", tdtKG, u"", prNone, -1, -1, -1, u"", u"", -1},
        LineCase{"repsCount", PullUp, 3, u"12", u"", tdtKG, u"", prNone, 12, -1, -1, u"", u"36 reps", 0},
        LineCase{"weightExerciseIgnoresMaximumReps", Bench, 3, u"50%MR", u"100", tdtKG, u"", pr20Reps, -1, 100, -1,
                 u"100 kg", u"", -1},
        LineCase{"missingExercise", 99, 3, u"10", u"100", tdtKG, u"3010", prNone, -1, 100, -1, u"100 kg", u"", -1}),
    RowName());

// Registers one exercise of each of four measurement kinds, so each kind's cleared fields can be
// compared.
class SetLineTest : public TrainingTest
{
protected:
    void SetUp() override
    {
        TrainingTest::SetUp();
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(PullUp, QStringLiteral("Pull-up"), tdmReps);
        AddDrill(Running, QStringLiteral("Running"), tdmDistanceTime);
        AddDrill(Plank, QStringLiteral("Plank"), tdmTime);
    }

    // Fills every field, so a test can see which ones a call clears; distance and duration read -1
    // once cleared.
    static TDrillSet FullLine(int32_t drill)
    {
        TDrillSet line;
        line.WDrillID = drill;
        line.WSets = 3;
        line.WReps = QStringLiteral("10");
        line.WWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
        line.WTempo = QStringLiteral("3010");
        line.WDist = TDistWrap(5, tdtKM);
        line.WDuration = 1500;
        line.WRest = 90;
        line.WNotes = QStringLiteral("easy");
        return line;
    }
};

TEST_F(SetLineTest, ClearedFieldsByMeasurement)
{
    TDrillSet run = FullLine(Running);
    // Distance-and-time exercise: weight and tempo go, while distance, duration and the fields
    // every kind keeps (sets, reps, rest, notes) stay.
    run.ClearFields();
    EXPECT_TRUE(run.WWeight.Quant.isEmpty());
    EXPECT_TRUE(run.WTempo.isEmpty());
    EXPECT_EQ(run.WDist.Quant, 5);
    EXPECT_EQ(run.WDuration, 1500);
    EXPECT_EQ(run.WSets, 3);
    EXPECT_EQ(run.WReps, QStringLiteral("10"));
    EXPECT_EQ(run.WRest, 90);
    EXPECT_EQ(run.WNotes, QStringLiteral("easy"));

    TDrillSet bench = FullLine(Bench);
    // Weight exercise: the reverse, with distance and duration dropped to -1.
    bench.ClearFields();
    EXPECT_EQ(bench.WWeight.Quant, QStringLiteral("100"));
    EXPECT_EQ(bench.WTempo, QStringLiteral("3010"));
    EXPECT_EQ(bench.WDist.Quant, -1);
    EXPECT_EQ(bench.WDuration, -1);

    TDrillSet pullUp = FullLine(PullUp);
    // Reps exercise: the weight goes but the tempo stays.
    pullUp.ClearFields();
    EXPECT_TRUE(pullUp.WWeight.Quant.isEmpty());
    EXPECT_EQ(pullUp.WTempo, QStringLiteral("3010"));

    TDrillSet plank = FullLine(Plank);
    // Time exercise: duration stays, tempo and distance go.
    plank.ClearFields();
    EXPECT_TRUE(plank.WTempo.isEmpty());
    EXPECT_EQ(plank.WDuration, 1500);
    EXPECT_EQ(plank.WDist.Quant, -1);

    TDrillSet none = FullLine(-1);
    // With no exercise ID, or one with no registered exercise, there is no measurement kind to go
    // by and the line stays exactly as it was.
    none.ClearFields();
    EXPECT_EQ(none, FullLine(-1));
    TDrillSet missing = FullLine(99);
    missing.ClearFields();
    EXPECT_EQ(missing, FullLine(99));
}

TEST_F(SetLineTest, StoredForm)
{
    TDrillSet run = FullLine(Running);
    run.UDCValues.append({QStringLiteral("Effort"), QStringLiteral("8")});
    const std::unique_ptr<XMLNode> x = run.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("DSet"));
    QStringList keys;
    for (const XMLAttr &a : x->Attrs)
        keys.append(a.Key);
    EXPECT_EQ(keys.join(u','), QStringLiteral("DID,Sets,Reps,Dur,Rest,Notes,Limb")); // tempo cleared
    // Three children: the weight and distance wraps, written even when empty, then the UDCS block
    // with one child per column value.
    ASSERT_EQ(x->Children.size(), 3u);
    EXPECT_EQ(x->Children[0]->Name, QStringLiteral("WeightWrap"));
    EXPECT_TRUE(x->Children[0]->GetAttrS(u"Q").isEmpty());
    EXPECT_EQ(x->Children[1]->Name, QStringLiteral("DistWrap"));
    EXPECT_EQ(x->Children[2]->Name, QStringLiteral("UDCS"));
    EXPECT_EQ(x->Children[2]->Children[0]->GetAttrS(u"ColVal"), QStringLiteral("8"));
    EXPECT_EQ(run.WTempo, QStringLiteral("3010")); // writing leaves the line itself alone

    TDrillSet back;
    back.CopyFromXML(*x);
    TDrillSet expected = run;
    expected.ClearFields();
    // Reading back yields the cleared line rather than the one in memory, so a round trip equals
    // ClearFields applied to the original.
    EXPECT_EQ(back, expected);

    const TDrillSet empty;
    const std::unique_ptr<XMLNode> e = empty.CopyToXML();
    // A default line writes Limb as its only attribute and two children, with no UDCS block when
    // there are no column values.
    ASSERT_EQ(e->Attrs.size(), 1);
    EXPECT_EQ(e->Attrs[0].Key, QStringLiteral("Limb"));
    EXPECT_EQ(e->Children.size(), 2u);
    TDrillSet emptyBack;
    emptyBack.CopyFromXML(*e);
    EXPECT_EQ(emptyBack, empty);
}

TEST_F(SetLineTest, EmptinessAndColumnValues)
{
    TDrillSet line;
    EXPECT_TRUE(line.IsEmpty());
    line.WNotes = QStringLiteral("warm up first");
    EXPECT_FALSE(line.IsEmpty());
    line.WNotes.clear();
    line.SetUDCVal(QStringLiteral("Effort"), QStringLiteral("7"));
    EXPECT_FALSE(line.IsEmpty());
    // Column names match without regard to case: EFFORT replaces the Effort value instead of
    // adding a second entry, and effort finds it.
    line.SetUDCVal(QStringLiteral("EFFORT"), QStringLiteral("9"));
    ASSERT_EQ(line.UDCValues.size(), 1);
    EXPECT_EQ(line.GetUDCVal(QStringLiteral("effort")), QStringLiteral("9"));
    // An unknown column gives a null QString.
    EXPECT_EQ(line.GetUDCVal(QStringLiteral("Mood")), QString());
    line.UDCValues.clear();
    line.WDrillID = Bench;
    // The exercise ID alone is also enough to make the line non-empty.
    EXPECT_FALSE(line.IsEmpty());
}

TEST_F(SetLineTest, ReturnedWeightTexts)
{
    struct Row
    {
        const char16_t *weight;
        TWeightType unit;
        const char16_t *expected;
    };
    // A weight text gets its unit only when it is a number, a range or an RM expression with an
    // added amount; a percent, an empty text, 0 and plain words come back unchanged.
    const Row rows[] = {
        {u"80%1RM", tdtKG, u"80%1RM"},
        {u"100", tdtKG, u"100 kg"},
        {u"100", tdtLBS, u"100 lbs"},
        {u"5RM+10", tdtKG, u"5RM+10 kg"},
        {u"", tdtKG, u""},
        {u"0", tdtKG, u"0"},
        {u"abc", tdtKG, u"abc"},
        {u"50-60", tdtKG, u"50-60 kg"},
    };
    for (const Row &r : rows) {
        TDrillSet line;
        line.WWeight = TWeightWrap(QString::fromUtf16(r.weight), r.unit);
        EXPECT_EQ(line.ReturnWeight(), QString::fromUtf16(r.expected));
    }
}

TEST_F(SetLineTest, PercentTexts)
{
    TDrillSet line;
    line.WDrillID = Bench;
    line.WWeight.Quant = QStringLiteral("85%5RM");
    // Asked in its own terms the text comes back as written; against the 1RM, the ratio that puts
    // 100 kg for 5 at a 1RM of 112.51 kg gives 85 × 100 / 112.51 = 75.6, shown as 76%.
    EXPECT_EQ(line.CalculatePNRMStr(5, nullptr), QStringLiteral("85%5RM"));
    EXPECT_EQ(line.CalculatePNRMStr(1, nullptr), QStringLiteral("76%"));

    const TDrillPR record = MakeRecord(pr100x5Kg);
    line.WWeight.Quant = QStringLiteral("100");
    // An absolute weight needs a record: 100 kg against 100 kg for 5 is 100%5RM, and with no
    // record there is no text.
    EXPECT_EQ(line.CalculatePNRMStr(5, &record), QStringLiteral("100%5RM"));
    EXPECT_EQ(line.CalculatePNRMStr(1, nullptr), QString());
}

TEST_F(SetLineTest, RelativeWeightsFollowTheUnitSystem)
{
    TDrillSet relative;
    relative.WWeight = TWeightWrap(QStringLiteral("80%1RM"), tdtLBS);
    // A pure percent weight is set to the unit system's unit (kg before the scope below), while
    // absolute and mixed weights keep the unit they were given.
    relative.FixMetrics();
    EXPECT_EQ(relative.WWeight.WMetric, tdtKG);

    TDrillSet absolute;
    absolute.WWeight = TWeightWrap(QStringLiteral("100"), tdtLBS);
    absolute.FixMetrics();
    EXPECT_EQ(absolute.WWeight.WMetric, tdtLBS);

    TDrillSet mixed;
    mixed.WWeight = TWeightWrap(QStringLiteral("5RM+10"), tdtLBS);
    mixed.FixMetrics();
    EXPECT_EQ(mixed.WWeight.WMetric, tdtLBS);

    // Switches the settings to US imperial with a dot decimal separator for the rest of the test,
    // so the relative 5RM below turns to pounds.
    test::TSettingsScope imperial(msUS_Imperial, u'.');
    TDrillSet back;
    back.WWeight = TWeightWrap(QStringLiteral("5RM"), tdtKG);
    back.FixMetrics();
    EXPECT_EQ(back.WWeight.WMetric, tdtLBS);
}

} // namespace
