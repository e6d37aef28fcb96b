// Training options, column layouts, user-defined columns, weight rounding
// and personal records.
#include "core/storage/XMLData.h"
#include "core/training/ColMap.h"
#include "core/training/DrillPR.h"
#include "core/training/TrainOpt.h"
#include "core/training/Workout.h"

#include "TrainingTestSupport.h"

#include <QFile>

#include <ostream>

using namespace korvane;
using korvane::test::Day;
using korvane::test::RowName;
using korvane::test::TrainingTest;

namespace {

// ---------------------------------------------------------------------------
// Options and columns

class TrainRecordsTest : public TrainingTest
{};

TEST_F(TrainRecordsTest, OptionsDefaultAndSurviveALogin)
{
    LoadTrainOptions();
    EXPECT_EQ(TrainOptions(), TTrainOpt());

    // Two options are moved away from their defaults so the reload below can show they came from
    // the saved file, which must exist once SaveTrainOptions returns.
    TrainOptions().UseShortNames = true;
    TrainOptions().PaceType = tdtTimePerDist;
    SaveTrainOptions();
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("user/PS11900.dat"))));

    // Resetting the in-memory options before Relogin makes the checks below read what was saved
    // rather than what was left in memory; PrintDrills, never set, must come back false.
    TrainOptions() = TTrainOpt();
    Relogin();
    LoadTrainOptions();
    EXPECT_TRUE(TrainOptions().UseShortNames);
    EXPECT_FALSE(TrainOptions().PrintDrills);
    EXPECT_EQ(TrainOptions().PaceType, tdtTimePerDist);

    // CopyToXML writes PrintDrills only when it is true, so a flag at its default leaves no
    // attribute behind.
    const std::unique_ptr<XMLNode> x = TrainOptions().CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("STrainOpt"));
    EXPECT_EQ(x->FindAttr(u"PrintDrills"), nullptr);
    TrainOptions().PrintDrills = true;
    EXPECT_NE(TrainOptions().CopyToXML()->FindAttr(u"PrintDrills"), nullptr);

    TDrill drill;
    drill.Name = QStringLiteral("Bench Press");
    EXPECT_EQ(DrillDisplayName(drill), QStringLiteral("Bench Press")); // no shorter name set
    drill.ShorterName = QStringLiteral("BP");
    EXPECT_EQ(DrillDisplayName(drill), QStringLiteral("BP"));
    // With UseShortNames cleared the full name wins even though a ShorterName is now set.
    TrainOptions().UseShortNames = false;
    EXPECT_EQ(DrillDisplayName(drill), QStringLiteral("Bench Press"));
}

// DefaultLayout starts empty (ColCnt 0); EnsureDefaultLayout then fills one visible entry per
// standard column, in enum order, at the DefaultColumnWidths.
TEST_F(TrainRecordsTest, DefaultLayoutIsMadeOnce)
{
    EXPECT_EQ(DefaultLayout().ColCnt, 0);
    EnsureDefaultLayout();
    TColMap layout = DefaultLayout();
    ASSERT_EQ(layout.ColCnt, StandardColumnCount);
    for (int i = 0; i < StandardColumnCount; ++i) {
        EXPECT_EQ(layout.ColMap[size_t(i)].ColID, TPredefinedCols(i));
        EXPECT_FALSE(layout.ColMap[size_t(i)].Hidden);
        EXPECT_EQ(layout.ColMap[size_t(i)].CurWidth, DefaultColumnWidths[size_t(i)]);
    }

    EnsureDefaultLayout({1, 2, 3}); // exists already: nothing changes
    EXPECT_EQ(DefaultLayout(), layout);

    // Hiding column 3 and widening column 0 makes the layout differ from the built default, so
    // equality after Relogin shows StoreDefaultLayout persisted it.
    layout.ColMap[3].Hidden = true;
    layout.ColMap[0].CurWidth = 200;
    StoreDefaultLayout(layout);
    Relogin();
    EXPECT_EQ(DefaultLayout(), layout);
    // Storing again keeps a single dated record of ColMapKind instead of adding one per store.
    EXPECT_EQ(DatedRecords().List(ColMapKind).size(), 1u);
}

TEST_F(TrainRecordsTest, DefaultLayoutTakesTheGridWidths)
{
    // Grid widths given here replace the first widths in order; column 13, past the two given,
    // reads 133.
    EnsureDefaultLayout({100, 40});
    const TColMap layout = DefaultLayout();
    EXPECT_EQ(layout.ColMap[0].CurWidth, 100);
    EXPECT_EQ(layout.ColMap[1].CurWidth, 40);
    EXPECT_EQ(layout.ColMap[13].CurWidth, 133);
}

// SaveUserColumns gives new columns distinct IDs in 20..119 and a width of 60, a column kept
// through a later save keeps its ID, and the newly added one here ends up with width 130.
TEST_F(TrainRecordsTest, UserColumnsKeepTheirIds)
{
    std::vector<TUDC> columns(2);
    columns[0].UDC_name = QStringLiteral("Effort");
    columns[1].UDC_name = QStringLiteral("Mood");
    // The vector is written back by the save, so the IDs and widths checked below are read from
    // the caller's own copies.
    SaveUserColumns(columns);
    for (const TUDC &c : columns) {
        EXPECT_GE(c.UDC_id, 20);
        EXPECT_LE(c.UDC_id, 119);
    }
    EXPECT_NE(columns[0].UDC_id, columns[1].UDC_id);
    EXPECT_EQ(columns[0].UDC_width, 60);

    Relogin();
    std::vector<TUDC> stored = UserColumns();
    ASSERT_EQ(stored.size(), 2u);
    // Only the one kept survives the editor's OK; it keeps its ID.
    std::vector<TUDC> kept;
    for (const TUDC &c : stored) {
        if (c.UDC_name == u"Mood") {
            EXPECT_EQ(c.UDC_id, columns[1].UDC_id);
            kept.push_back(c);
        }
    }
    // Effort is left out of the vector passed to the save, so the stored set must become exactly
    // Mood and the new Sleep quality column.
    kept.push_back(TUDC());
    kept.back().UDC_name = QStringLiteral("Sleep quality");
    SaveUserColumns(kept);
    Relogin();
    stored = UserColumns();
    ASSERT_EQ(stored.size(), 2u);
    QStringList names;
    for (const TUDC &c : stored)
        names.append(c.UDC_name);
    // Sorted because the order UserColumns returns is not what is checked.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Mood"), QStringLiteral("Sleep quality")}));
    for (const TUDC &c : stored) {
        if (c.UDC_name == u"Mood")
            EXPECT_EQ(c.UDC_id, columns[1].UDC_id);
        else
            EXPECT_EQ(c.UDC_width, 130);
    }
}

// AddMissingUserColumns appends each saved user column not already in the layout; " EFFORT"
// matches "Effort", so case and surrounding spaces are ignored, and " Mood " is appended trimmed,
// visible, at width 60. A second call finds both and adds nothing.
TEST_F(TrainRecordsTest, MissingUserColumnsAreAppended)
{
    std::vector<TUDC> columns(2);
    columns[0].UDC_name = QStringLiteral("Effort");
    columns[1].UDC_name = QStringLiteral(" Mood ");
    SaveUserColumns(columns);

    TColMap layout;
    layout.Append({false, col_sets, {}, 30});
    layout.Append({true, col_user_def, QStringLiteral(" EFFORT"), 70});
    AddMissingUserColumns(layout);
    ASSERT_EQ(layout.ColCnt, 3);
    EXPECT_EQ(layout.ColMap[2], (TColRec{false, col_user_def, QStringLiteral("Mood"), 60}));
    AddMissingUserColumns(layout);
    EXPECT_EQ(layout.ColCnt, 3);

    // The layout is one short of MaxLayoutColumns, so only one of the two saved user columns fits;
    // once full, Append returns false.
    TColMap full;
    for (int i = 0; i < MaxLayoutColumns - 1; ++i)
        full.Append({false, col_notes, {}, 10});
    AddMissingUserColumns(full);
    EXPECT_EQ(full.ColCnt, MaxLayoutColumns);
    EXPECT_FALSE(full.Append({}));
}

// ColumnCaption gives fixed captions for predefined IDs, the stored name for col_user_def and
// "UNDEFINED" for col_undef.
TEST(ColumnLayout, CaptionsAndMoves)
{
    EXPECT_EQ(ColumnCaption({false, col_section_drill, {}, 0}), QStringLiteral("SECTION/EXERCISE (Limb)"));
    EXPECT_EQ(ColumnCaption({false, col_duration, {}, 0}), QStringLiteral("TIME"));
    EXPECT_EQ(ColumnCaption({false, col_NRM, {}, 0}), QStringLiteral("%NRM"));
    EXPECT_EQ(ColumnCaption({false, col_user_def, QStringLiteral("Effort"), 0}), QStringLiteral("Effort"));
    EXPECT_EQ(ColumnCaption({false, col_undef, {}, 0}), QStringLiteral("UNDEFINED"));

    TColMap layout;
    for (const TPredefinedCols c : {col_section_drill, col_sets, col_reps, col_weight, col_notes})
        layout.Append({false, c, {}, 10});
    // With reps hidden the visible columns are exercise, sets, weight, notes: visible index 2
    // (weight) sits at layout index 3, and visible index 4 lies past the four visible columns,
    // giving -1.
    layout.ColMap[2].Hidden = true; // reps
    EXPECT_EQ(layout.VisibleCount(), 4);
    EXPECT_EQ(layout.VisibleToLayout(2), 3);
    EXPECT_EQ(layout.VisibleToLayout(4), -1);

    auto order = [&layout] {
        QList<int> ids;
        for (int i = 0; i < layout.ColCnt; ++i)
            ids.append(layout.ColMap[size_t(i)].ColID);
        return ids;
    };
    // MoveColumn takes visible indices: visible 3 is notes at layout 4 and visible 1 is sets at
    // layout 1, so notes takes sets' slot and everything from there on, hidden reps included,
    // moves right one place.
    layout.MoveColumn(3, 1); // notes onto sets: sets, hidden reps and weight shift right
    EXPECT_EQ(order(), (QList<int>{col_section_drill, col_notes, col_sets, col_reps, col_weight}));
    // Visible 3 is now weight at layout 4, so exercise goes to the end and the four columns after
    // it move left.
    layout.MoveColumn(0, 3); // exercise onto weight: the rest shift left
    EXPECT_EQ(order(), (QList<int>{col_notes, col_sets, col_reps, col_weight, col_section_drill}));

    // One child per column; after the moves hidden reps sits at index 2 and carries HIDDEN "1".
    // Reading the node back must rebuild an equal layout.
    const std::unique_ptr<XMLNode> x = layout.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SCOLMAP"));
    ASSERT_EQ(x->Children.size(), 5u);
    EXPECT_EQ(x->Children[2]->GetAttrS(u"HIDDEN"), QStringLiteral("1"));
    TColMap back;
    back.CopyFromXML(*x);
    EXPECT_EQ(back, layout);
}

// ---------------------------------------------------------------------------
// Weight rounding

struct RoundCase
{
    const char *name;
    const char16_t *weight;
    // Unit the line's weight is written in; the rounding options carry their own unit, which may
    // differ.
    TWeightType lineUnit;
    TRoundOptions options;
    const char16_t *expected;
};

// Gives each instantiated case its name in failure output.
void PrintTo(const RoundCase &c, std::ostream *os)
{
    *os << c.name;
}

class WeightRounding : public TrainingTest, public ::testing::WithParamInterface<RoundCase>
{};

// Builds a one-line workout on the weight exercise 30, rounds it and checks both the resulting
// text and that the line keeps its own unit.
TEST_P(WeightRounding, SnapsAbsoluteWeights)
{
    const RoundCase &c = GetParam();
    AddDrill(30, QStringLiteral("Squat"), tdmWeight);
    TWorkout w;
    auto line = std::make_unique<TDrillSet>();
    line->WDrillID = 30;
    line->WWeight = TWeightWrap(QString::fromUtf16(c.weight), c.lineUnit);
    w.WSets.push_back(std::move(line));
    RoundWeights(w, c.options);
    EXPECT_EQ(w.SetAt(0)->WWeight.Quant, QString::fromUtf16(c.expected));
    EXPECT_EQ(w.SetAt(0)->WWeight.WMetric, c.lineUnit);
}

// Minimal weight, increment, unit and line selector; -1 rounds every weight line, as
// RoundingOnlyTheSelectedLine shows.
const TRoundOptions Kg{20, 2.5, tdtKG, -1};
const TRoundOptions Lbs{45, 5, tdtLBS, -1};

// On the 20 + 2.5k kg series 83.7 is 1.2 from 82.5 and 1.3 from 85, so 82.5; 83.75 is a tie and
// goes up; 15 rises to the 20 minimum; 80+3 is summed to 83 first. A pound line rounds in
// kilograms: 187/2.2 = 85 is on the series, so it stays; 190/2.2 = 86.36 snaps to 87.5, which is
// 192.5 lbs. 100 kg is 220 lbs = 45 + 35·5, so it stays.
INSTANTIATE_TEST_SUITE_P(Training, WeightRounding,
                         ::testing::Values(RoundCase{"nearestBelow", u"83.7", tdtKG, Kg, u"82.5"},
                                           RoundCase{"tieGoesUp", u"83.75", tdtKG, Kg, u"85"},
                                           RoundCase{"belowMinimum", u"15", tdtKG, Kg, u"20"},
                                           RoundCase{"onTheSeries", u"100", tdtKG, Kg, u"100"},
                                           RoundCase{"sumIsRounded", u"80+3", tdtKG, Kg, u"82.5"},
                                           RoundCase{"poundsLineInKilograms", u"187", tdtLBS, Kg, u"187"},
                                           RoundCase{"poundsLineInKilogramsBetween", u"190", tdtLBS, Kg, u"192.5"},
                                           RoundCase{"kilogramLineInPounds", u"100", tdtKG, Lbs, u"100"},
                                           RoundCase{"relativeStays", u"80%1RM", tdtKG, Kg, u"80%1RM"},
                                           RoundCase{"zeroStays", u"0", tdtKG, Kg, u"0"},
                                           RoundCase{"invalidStays", u"abc", tdtKG, Kg, u"abc"}),
                         RowName());

TEST(WeightRounding, SeriesAndChoices)
{
    // RoundWeight snaps to min + k·inc: 21.24 is 1.24 from 20 and 1.26 from 22.5, so 20, while
    // 21.25 is a tie and goes up to 22.5.
    EXPECT_DOUBLE_EQ(RoundWeight(83.7, 20, 2.5), 82.5);
    EXPECT_DOUBLE_EQ(RoundWeight(20, 20, 2.5), 20);
    EXPECT_DOUBLE_EQ(RoundWeight(21.24, 20, 2.5), 20);
    EXPECT_DOUBLE_EQ(RoundWeight(21.25, 20, 2.5), 22.5);

    // ParseRoundOptions reads both fields with the comma separator and returns the message for the
    // first bad field or an empty string on success, filling options only then; a minimum of 0
    // passes, as the third call fails only on the increment.
    test::TSettingsScope settings(msMetric, u',');
    TRoundOptions options;
    EXPECT_EQ(ParseRoundOptions(QStringLiteral("x"), QStringLiteral("2,5"), options),
              QStringLiteral("Please, enter a valid minimal Weight"));
    EXPECT_EQ(ParseRoundOptions(QStringLiteral("-1"), QStringLiteral("2,5"), options),
              QStringLiteral("Please, enter a valid minimal Weight"));
    EXPECT_EQ(ParseRoundOptions(QStringLiteral("0"), QStringLiteral("0"), options),
              QStringLiteral("Please, enter a valid minimal Increment"));
    EXPECT_EQ(ParseRoundOptions(QStringLiteral("10"), QStringLiteral("1,25"), options), QString());
    EXPECT_EQ(options.MinWeight, 10);
    EXPECT_EQ(options.Increment, 1.25);

    // DefaultRoundOptions follows the unit system: kilograms under metric, 45 and 5 lbs under US
    // imperial.
    EXPECT_EQ(DefaultRoundOptions().Unit, tdtKG);
    test::TSettingsScope imperial(msUS_Imperial, u'.');
    const TRoundOptions defaults = DefaultRoundOptions();
    EXPECT_EQ(defaults.MinWeight, 45);
    EXPECT_EQ(defaults.Increment, 5);
    EXPECT_EQ(defaults.Unit, tdtLBS);
}

TEST_F(TrainRecordsTest, RoundingOnlyTheSelectedLine)
{
    AddDrill(30, QStringLiteral("Squat"), tdmWeight);
    AddDrill(31, QStringLiteral("Plank"), tdmTime);
    TWorkout w;
    for (const char16_t *weight : {u"83.7", u"91", u"77"}) {
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = 30;
        line->WWeight.Quant = QString::fromUtf16(weight);
        w.WSets.push_back(std::move(line));
    }
    w.SetAt(2)->WDrillID = 31; // not a weight exercise
    EXPECT_EQ(RoundWeights(w, TRoundOptions{20, 2.5, tdtKG, 1}), 1);
    EXPECT_EQ(w.SetAt(0)->WWeight.Quant, QStringLiteral("83.7"));
    EXPECT_EQ(w.SetAt(1)->WWeight.Quant, QStringLiteral("90"));
    EXPECT_EQ(RoundWeights(w, TRoundOptions{20, 2.5, tdtKG, -1}), 2);
    EXPECT_EQ(w.SetAt(0)->WWeight.Quant, QStringLiteral("82.5"));
    EXPECT_EQ(w.SetAt(2)->WWeight.Quant, QStringLiteral("77"));
}

// ---------------------------------------------------------------------------
// Personal records

class RecordsTest : public TrainingTest
{
protected:
    // Registers one exercise of each measurement kind under IDs 30..35, with 31 unilateral; the
    // record cases below rely on these IDs and kinds.
    void SetUp() override
    {
        TrainingTest::SetUp();
        AddDrill(30, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(31, QStringLiteral("Dumbbell Row"), tdmWeight, tlUnilateral);
        AddDrill(32, QStringLiteral("Pull-up"), tdmReps);
        AddDrill(33, QStringLiteral("Plank"), tdmTime);
        AddDrill(34, QStringLiteral("Running"), tdmDistanceTime);
        AddDrill(35, QStringLiteral("Long Jump"), tdmDistance);
    }

    // Gives the weight text of the record FindPRInEffect picks for that exercise, side and day, or
    // "none" when it finds no record.
    static QString WeightInEffect(int32_t drill, TLimb limb, double day)
    {
        const std::optional<TDrillPR> pr = FindPRInEffect(drill, limb, day);
        return pr ? pr->PRWeight.Quant : QStringLiteral("none");
    }
};

// The record in effect is the latest one dated on or before the day, even when lower (90 from
// April replaces 100), and only for the matching side: asking a bilateral exercise for the left
// side, or a unilateral one for both sides, finds nothing. Dates are in days, so +0.75 is later on
// 15 March.
TEST_F(RecordsTest, RecordInEffectByDateAndSide)
{
    AddWeightPR(30, Day(2015, 3, 1), QStringLiteral("100"), 5);
    AddWeightPR(30, Day(2015, 4, 1), QStringLiteral("90"), 5);
    AddWeightPR(31, Day(2015, 3, 1), QStringLiteral("30"), 8, lLeft);
    AddWeightPR(31, Day(2015, 3, 1), QStringLiteral("32"), 8, lRight);
    AddWeightPR(31, Day(2015, 3, 10), QStringLiteral("34"), 8, lRight);
    Relogin(); // everything read back from the files

    EXPECT_EQ(WeightInEffect(30, lBiLateral, Day(2015, 2, 28)), QStringLiteral("none"));
    EXPECT_EQ(WeightInEffect(30, lBiLateral, Day(2015, 3, 1)), QStringLiteral("100"));
    EXPECT_EQ(WeightInEffect(30, lBiLateral, Day(2015, 3, 15) + 0.75), QStringLiteral("100"));
    EXPECT_EQ(WeightInEffect(30, lBiLateral, Day(2015, 4, 1)), QStringLiteral("90")); // lower, still newer
    EXPECT_EQ(WeightInEffect(30, lBiLateral, Day(2016, 1, 1)), QStringLiteral("90"));
    EXPECT_EQ(WeightInEffect(30, lLeft, Day(2015, 4, 1)), QStringLiteral("none"));
    EXPECT_EQ(WeightInEffect(31, lLeft, Day(2015, 3, 20)), QStringLiteral("30"));
    EXPECT_EQ(WeightInEffect(31, lRight, Day(2015, 3, 5)), QStringLiteral("32"));
    EXPECT_EQ(WeightInEffect(31, lRight, Day(2015, 3, 20)), QStringLiteral("34"));
    EXPECT_EQ(WeightInEffect(31, lBiLateral, Day(2015, 3, 20)), QStringLiteral("none"));
}

TEST_F(RecordsTest, InvalidRecordsAreSkipped)
{
    AddWeightPR(30, Day(2015, 3, 1), QStringLiteral("100"), 5);
    // The blank-weight record is newer, but being invalid it is passed over and the older 100
    // stays in effect.
    AddWeightPR(30, Day(2015, 3, 5), QStringLiteral(" "), 5); // no weight: invalid
    EXPECT_EQ(WeightInEffect(30, lBiLateral, Day(2015, 3, 6)), QStringLiteral("100"));
}

// Records of one day share one TPRWrapper. Day + 0.5 is still 1 March, so the second left record
// replaces the first instead of adding a third; it now follows the right record, so the
// replacement ends up last.
TEST_F(RecordsTest, StoringReplacesTheSameExerciseAndSideOfTheDay)
{
    const double day = Day(2015, 3, 1);
    AddWeightPR(31, day, QStringLiteral("30"), 8, lLeft);
    AddWeightPR(31, day, QStringLiteral("32"), 8, lRight);
    AddWeightPR(31, day + 0.5, QStringLiteral("31"), 8, lLeft);
    const TPRWrapper *wrapper = TDatedRecords::As<TPRWrapper>(FindDatedRecord(PRKind, day));
    ASSERT_EQ(wrapper->PRList.size(), 2u);
    EXPECT_EQ(wrapper->PRList[0]->PRWeight.Quant, QStringLiteral("32"));
    EXPECT_EQ(wrapper->PRList[1]->PRWeight.Quant, QStringLiteral("31"));

    // GetPRIndex matches exercise, side and date together: a day later gives -1, the same day
    // finds the left record at index 1.
    TDrillPR other;
    other.DrillID = 31;
    other.PRLimb = lLeft;
    other.PRDate = day + 1;
    EXPECT_EQ(wrapper->GetPRIndex(other), -1); // another day
    other.PRDate = day;
    EXPECT_EQ(wrapper->GetPRIndex(other), 1);
}

// An edit of the date is a remove followed by a store; removing the only record of a day deletes
// that day's record, so after Relogin nothing remains on 1 March.
TEST_F(RecordsTest, MovingTheOnlyRecordOfADayDeletesTheDay)
{
    const double march = Day(2015, 3, 1);
    AddWeightPR(30, march, QStringLiteral("100"), 5);
    CommitAll();

    // Edit: remove from the old day, store on the new one.
    TDrillPR moved = *TDatedRecords::As<TPRWrapper>(FindDatedRecord(PRKind, march))->PRList[0];
    RemovePR(march, 0);
    moved.PRDate = Day(2015, 3, 8);
    StorePR(moved);
    CommitAll();
    Relogin();
    EXPECT_EQ(FindDatedRecord(PRKind, march), nullptr);
    EXPECT_EQ(WeightInEffect(30, lBiLateral, Day(2015, 3, 7)), QStringLiteral("none"));
    EXPECT_EQ(WeightInEffect(30, lBiLateral, Day(2015, 3, 8)), QStringLiteral("100"));

    // 8 March now holds the moved exercise-30 record and this one; removing index 0 leaves one, so
    // the day is kept.
    AddWeightPR(31, Day(2015, 3, 8), QStringLiteral("30"), 8, lLeft);
    RemovePR(Day(2015, 3, 8), 0);
    ASSERT_NE(FindDatedRecord(PRKind, Day(2015, 3, 8)), nullptr); // one left: saved, not deleted
    RemovePR(Day(2015, 3, 8), 5);                                 // out of range: nothing
    EXPECT_EQ(TDatedRecords::As<TPRWrapper>(FindDatedRecord(PRKind, Day(2015, 3, 8)))->PRList.size(), 1u);
}

TEST_F(RecordsTest, ValidityBySideAndMeasurement)
{
    // -1 marks a measurement left unset; time is a fraction of a day.
    struct Row
    {
        int32_t drill;
        TLimb limb;
        const char16_t *weight;
        int reps;
        double time;
        double distance;
        bool valid;
    };
    // Weight exercises need a nonblank weight and a positive reps count, the side must fit the
    // exercise, and each other kind is valid only with exactly its own measurements set, so an
    // extra time or distance makes it invalid.
    const Row rows[] = {
        {30, lBiLateral, u"100", 5, -1, -1, true},
        {30, lBiLateral, u"", 5, -1, -1, false},
        {30, lBiLateral, u"100", 0, -1, -1, false},
        {30, lLeft, u"100", 5, -1, -1, false},     // bilateral exercise, one side
        {31, lBiLateral, u"30", 8, -1, -1, false}, // unilateral exercise, both sides
        {31, lRight, u"30", 8, -1, -1, true},
        {32, lBiLateral, u"", 12, -1, -1, true},
        {32, lBiLateral, u"", 0, -1, -1, false},
        {33, lBiLateral, u"", -1, 0.001, -1, true},
        {33, lBiLateral, u"", -1, 0.001, 5, false},
        {34, lBiLateral, u"", -1, 0.02, 5, true},
        {34, lBiLateral, u"", -1, 0.02, -1, false},
        {35, lBiLateral, u"", -1, -1, 7.5, true},
        {35, lBiLateral, u"", -1, 0.001, 7.5, false},
        {99, lBiLateral, u"100", 5, -1, -1, false}, // no such exercise
    };
    for (const Row &r : rows) {
        TDrillPR pr;
        pr.DrillID = r.drill;
        pr.PRLimb = r.limb;
        pr.PRWeight.Quant = QString::fromUtf16(r.weight);
        pr.PRReps = r.reps;
        pr.PRTime = r.time;
        pr.PRDistance.Quant = r.distance;
        // The streamed fields name the failing row, since all rows share one assertion.
        EXPECT_EQ(pr.IsValid(), r.valid) << "exercise " << r.drill << " limb " << r.limb << " reps " << r.reps;
    }
}

TEST_F(RecordsTest, NamesTextsAndEstimates)
{
    TDrillPR pr;
    // A new record's PRDate defaults to today, which here is 15 March 2015.
    EXPECT_EQ(pr.PRDate, Day(2015, 3, 15)); // today
    pr.DrillID = 30;
    pr.PRWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
    pr.PRReps = 5;
    EXPECT_EQ(pr.GetDrillName(), QStringLiteral("Bench Press"));
    EXPECT_EQ(pr.GetRecordStr(), QStringLiteral("5 reps x 100 kg"));
    // 100 kg for 5 reps divided by RepMaxTable[5] = 0.8888 gives 112.511 kg, and at 2.2 lbs per kg
    // that is 247.52 lbs.
    EXPECT_NEAR(pr.Get1RM(tdtKG), 112.511, 0.001);
    EXPECT_NEAR(pr.Get1RM(tdtLBS), 247.52, 0.01);

    pr.DrillID = 31;
    pr.PRLimb = lLeft;
    // A unilateral exercise gets its side appended to the name, with no space before the bracket.
    EXPECT_EQ(pr.GetDrillName(), QStringLiteral("Dumbbell Row(Left)"));
    pr.PRLimb = lRight;
    EXPECT_EQ(pr.GetDrillName(), QStringLiteral("Dumbbell Row(Right)"));

    pr.DrillID = 32;
    pr.PRReps = 20;
    EXPECT_EQ(pr.GetRecordStr(), QStringLiteral("20 repetitions"));
    pr.DrillID = 33;
    // 95/86400 of a day is 95 seconds, shown as mm:ss 01:35.
    pr.PRTime = 95 / 86400.0;
    EXPECT_EQ(pr.GetRecordStr(), QStringLiteral("01:35"));
    pr.DrillID = 34;
    pr.PRDistance = TDistWrap(5, tdtKM);
    pr.PRTime = 2700 / 86400.0; // exact in binary, so the stored form reads back equal
    EXPECT_EQ(pr.GetRecordStr(), QStringLiteral("5 km in 45:00"));
    pr.DrillID = 35;
    pr.PRDistance = TDistWrap(1, tdtMeters);
    EXPECT_EQ(pr.GetRecordStr(), QStringLiteral("1 meter"));

    // Stored form, read back by element names.
    pr.PRNotes = QStringLiteral("windy");
    // The weight and distance wrappers become the first two children; notes go into an attribute
    // only when non-empty.
    const std::unique_ptr<XMLNode> x = pr.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("DrillPR"));
    EXPECT_EQ(x->Children[0]->Name, QStringLiteral("WeightWrap"));
    EXPECT_EQ(x->Children[1]->Name, QStringLiteral("DistWrap"));
    TDrillPR back;
    back.CopyFromXML(*x);
    EXPECT_EQ(back, pr);
    pr.PRNotes.clear();
    EXPECT_EQ(pr.CopyToXML()->FindAttr(u"Notes"), nullptr);
}

// MaxStrength1RM divides by the rep-max fraction: 100 for 10 reps is 100/0.77474 = 129.076, 1 rep
// gives the weight itself, and reps outside 1..20 give -1.
TEST(MaxStrength, CalculatorTable)
{
    test::TSettingsScope settings(msMetric, u'.');
    EXPECT_NEAR(MaxStrength1RM(100, 10), 129.076, 0.001);
    EXPECT_DOUBLE_EQ(MaxStrength1RM(100, 1), 100);
    EXPECT_NEAR(MaxStrength1RM(100, 5), 112.511, 0.001);
    EXPECT_EQ(MaxStrength1RM(100, 0), -1);
    EXPECT_EQ(MaxStrength1RM(100, 21), -1);

    // StrengthProfile gives 20 rows, row i for i+1 reps at 1RM · RepMaxTable[i+1]; row 9 is
    // 129.076 · 0.77474 = 100 kg. Percentages show two decimals and drop trailing zeros.
    const std::vector<TStrengthRow> rows = StrengthProfile(MaxStrength1RM(100, 10));
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0].WeightText, QStringLiteral("129.08 kg"));
    EXPECT_EQ(rows[0].PercentText, QStringLiteral("100%"));
    EXPECT_EQ(rows[4].RepsText, QStringLiteral("5"));
    EXPECT_EQ(rows[4].PercentText, QStringLiteral("88.88%"));
    EXPECT_EQ(rows[9].WeightText, QStringLiteral("100 kg"));
    EXPECT_EQ(rows[9].PercentText, QStringLiteral("77.47%"));
    EXPECT_EQ(rows[19].PercentText, QStringLiteral("67.25%"));

    test::TSettingsScope imperial(msUS_Imperial, u'.');
    // Under US imperial 100 is shown as 220 lbs, converted at 2.2.
    EXPECT_EQ(StrengthProfile(100)[0].WeightText, QStringLiteral("220 lbs"));
}

} // namespace
