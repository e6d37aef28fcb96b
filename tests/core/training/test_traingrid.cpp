// The workout grid's cells without a widget: texts, editability, the text
// editing starts with, commits and the exercise type-ahead.
#include "core/training/TrainGrid.h"

#include "TrainingTestSupport.h"

#include <ostream>

using namespace korvane;
using korvane::test::Day;
using korvane::test::RowName;
using korvane::test::TrainingTest;

namespace {

// One exercise per measurement kind, plus a weight exercise without a record (Curl) and a
// unilateral one (Row).
constexpr int32_t Curl = 29;
constexpr int32_t Bench = 30;
constexpr int32_t PullUp = 31;
constexpr int32_t Row = 32;
constexpr int32_t Plank = 33;
constexpr int32_t Running = 34;
constexpr int32_t Jump = 35;

// Builds a column of the given kind. The name matters only for col_user_def, where it picks the
// user-defined value regardless of case: "effort" finds "Effort".
TColRec Col(TPredefinedCols id, const QString &name = QString())
{
    return TColRec{false, id, name, 50};
}

class GridTest : public TrainingTest
{
protected:
    // Both records date from 1 March and Logged from 10 March, so both records are in effect for
    // Logged. Template has no date and keeps notations as typed.
    void SetUp() override
    {
        TrainingTest::SetUp();
        AddDrill(Curl, QStringLiteral("Barbell Curl"), tdmWeight);
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight, tlBilateral, QStringLiteral("BP"));
        AddDrill(PullUp, QStringLiteral("Pull-up"), tdmReps);
        AddDrill(Row, QStringLiteral("Dumbbell Row"), tdmWeight, tlUnilateral, QStringLiteral("DB Row"));
        AddDrill(Plank, QStringLiteral("Plank"), tdmTime);
        AddDrill(Running, QStringLiteral("Running"), tdmDistanceTime);
        AddDrill(Jump, QStringLiteral("Long Jump"), tdmDistance);
        AddWeightPR(Bench, Day(2015, 3, 1), QStringLiteral("100"), 5); // 1RM 112.51 kg
        // A maximum of 20 pull-ups, so 50%MR resolves to 10.
        AddRepsPR(PullUp, Day(2015, 3, 1), 20);
        Logged.WDate = Day(2015, 3, 10);
    }

    // Appends an exercise line and returns it. The reference is taken before the move; it still
    // refers to the same heap object, which the workout now owns.
    static TDrillSet &Line(TWorkout &w, int32_t drill, TLimb limb = lBiLateral)
    {
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = drill;
        line->WLimb = limb;
        TDrillSet &held = *line;
        w.WSets.push_back(std::move(line));
        return held;
    }

    // Logged resolves relative values against records; Template shows them as typed.
    TWorkout Logged;
    TWorkout Template;
};

// ---------------------------------------------------------------------------
// Texts

TEST_F(GridTest, WeightLineTexts)
{
    TDrillSet &line = Line(Logged, Bench);
    line.WSets = 3;
    line.WReps = QStringLiteral("5");
    line.WWeight.Quant = QStringLiteral("80%1RM");
    line.WTempo = QStringLiteral("3010");
    // 150 seconds show as 02:30 in the rest column.
    line.WRest = 150;
    line.SetUDCVal(QStringLiteral("Effort"), QStringLiteral("8"));

    EXPECT_EQ(CellText(Logged, 0, Col(col_section_drill)), QStringLiteral("Bench Press"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_sets)), QStringLiteral("3"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_reps)), QStringLiteral("5"));
    // 80% of the 112.51 kg 1RM is 90.009 kg.
    EXPECT_EQ(CellText(Logged, 0, Col(col_weight)), QStringLiteral("90.009 kg"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_1RM)), QStringLiteral("80%"));
    // 90.009 kg set against the 100 kg 5RM, for the 5 repetitions done, is 90%.
    EXPECT_EQ(CellText(Logged, 0, Col(col_NRM)), QStringLiteral("90%5RM"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_tempo)), QStringLiteral("3010"));
    // Tempo 3010 adds up to 3 + 0 + 1 + 0 = 4 seconds a repetition; times 5 repetitions and 3
    // sets, that is 60.
    EXPECT_EQ(CellText(Logged, 0, Col(col_tut)), QStringLiteral("60"));
    // 3 x 5 x 90.009 = 1350.135, shown as 1350 kg.
    EXPECT_EQ(CellText(Logged, 0, Col(col_volume)), QStringLiteral("1350 kg"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_pace)), QString());
    EXPECT_EQ(CellText(Logged, 0, Col(col_distance)), QString());
    EXPECT_EQ(CellText(Logged, 0, Col(col_duration)), QString()); // not editable for weights
    EXPECT_EQ(CellText(Logged, 0, Col(col_rest)), QStringLiteral("02:30"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_user_def, QStringLiteral("effort"))), QStringLiteral("8"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_undef)), QString());
    EXPECT_EQ(RowShade(Logged, 0), rsNormal);

    // The weight as a percentage of the maximum for the repetitions done.
    line.WWeight.Quant = QStringLiteral("100");
    // 100 kg is the 5RM itself.
    EXPECT_EQ(CellText(Logged, 0, Col(col_NRM)), QStringLiteral("100%5RM"));

    // A template has no record: the notation stays as typed.
    Template.WSets.push_back(line.Clone());
    Template.SetAt(0)->WWeight.Quant = QStringLiteral("80%1RM");
    EXPECT_EQ(CellText(Template, 0, Col(col_weight)), QStringLiteral("80%1RM"));
    EXPECT_EQ(CellText(Template, 0, Col(col_volume)), QString());
    EXPECT_EQ(CellText(Template, 0, Col(col_1RM)), QStringLiteral("80%"));
    EXPECT_EQ(RowShade(Template, 0), rsNormal);

    // A logged line whose weight cannot be resolved is marked.
    TDrillSet &curl = Line(Logged, Curl);
    curl.WWeight.Quant = QStringLiteral("80%1RM");
    EXPECT_EQ(CellText(Logged, 1, Col(col_weight)), QStringLiteral("80%1RM"));
    EXPECT_EQ(RowShade(Logged, 1), rsUnresolvedWeight);

    // With short names on, an exercise that has a short name shows it instead of the full name.
    TrainOptions().UseShortNames = true;
    EXPECT_EQ(CellText(Logged, 0, Col(col_section_drill)), QStringLiteral("BP"));
}

TEST_F(GridTest, OtherKindsAndSections)
{
    TDrillSet &pullUp = Line(Logged, PullUp);
    // With the 20 pull-up record, 50%MR resolves to 10 repetitions; 2 sets give 20 reps of volume.
    pullUp.WReps = QStringLiteral("50%MR");
    pullUp.WSets = 2;
    TDrillSet &run = Line(Logged, Running);
    run.WDist = TDistWrap(5, tdtKM);
    run.WDuration = 1650;
    // On a distance-and-time line the tempo column shows speed, so this typed tempo is never
    // displayed.
    run.WTempo = QStringLiteral("ignored");
    Line(Logged, Row, lRight);
    TDrillSet &jump = Line(Logged, Jump);
    // -1 leaves the distance unset, and the cell then shows only the unit name.
    jump.WDist = TDistWrap(-1, tdtMeters);
    auto section = std::make_unique<TWSection>();
    section->Name = QStringLiteral("Finisher");
    // A -1 rest on a section shows as 00:00. 3725 seconds is 1 h 2 min 5 s.
    section->Rest = -1;
    section->Duration = 3725;
    Logged.WSets.push_back(std::move(section));
    // A line with no exercise (-1) that holds only a note.
    Line(Logged, -1).WNotes = QStringLiteral("stretch");

    EXPECT_EQ(CellText(Logged, 0, Col(col_reps)), QStringLiteral("10"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_volume)), QStringLiteral("20 reps"));
    EXPECT_EQ(CellText(Logged, 0, Col(col_weight)), QString());
    // 5 km in 1650 s: 5 / (1650 / 3600) = 10.909 kph, and 330 s per km is a pace of 05:30.
    EXPECT_EQ(CellText(Logged, 1, Col(col_tempo)), QStringLiteral("10.91 kph"));
    EXPECT_EQ(CellText(Logged, 1, Col(col_pace)), QStringLiteral("05:30 per km"));
    EXPECT_EQ(CellText(Logged, 1, Col(col_distance)), QStringLiteral("5 km"));
    EXPECT_EQ(CellText(Logged, 1, Col(col_duration)), QStringLiteral("00:27:30"));
    EXPECT_EQ(CellText(Logged, 1, Col(col_tut)), QString());
    EXPECT_EQ(CellText(Logged, 2, Col(col_section_drill)), QStringLiteral("Dumbbell Row (Right)"));
    EXPECT_EQ(CellText(Logged, 3, Col(col_distance)), QStringLiteral("meters"));
    EXPECT_EQ(CellText(Logged, 3, Col(col_duration)), QString());
    EXPECT_EQ(CellText(Logged, 4, Col(col_section_drill)), QStringLiteral("Finisher"));
    EXPECT_EQ(CellText(Logged, 4, Col(col_rest)), QStringLiteral("00:00"));
    EXPECT_EQ(CellText(Logged, 4, Col(col_duration)), QStringLiteral("01:02:05"));
    EXPECT_EQ(CellText(Logged, 4, Col(col_reps)), QString());
    EXPECT_EQ(CellText(Logged, 4, Col(col_sets)), QString());
    EXPECT_EQ(RowShade(Logged, 4), rsSection);
    EXPECT_EQ(CellText(Logged, 5, Col(col_section_drill)), QString());
    EXPECT_EQ(CellText(Logged, 5, Col(col_notes)), QStringLiteral("stretch"));
    EXPECT_EQ(CellText(Logged, 6, Col(col_notes)), QString()); // past the last line

    // Templates show the repetitions as typed.
    Template.WSets.push_back(pullUp.Clone());
    EXPECT_EQ(CellText(Template, 0, Col(col_reps)), QStringLiteral("50%MR"));
    EXPECT_EQ(CellText(Template, 0, Col(col_volume)), QString());
}

// ---------------------------------------------------------------------------
// Editable cells

TEST_F(GridTest, EditableCellsByMeasurement)
{
    Line(Logged, Bench);
    Line(Logged, PullUp);
    Line(Logged, Plank);
    Line(Logged, Running);
    Line(Logged, Jump);
    Logged.WSets.push_back(std::make_unique<TWSection>());
    Line(Logged, -1);

    const TPredefinedCols cols[] = {col_section_drill, col_sets,     col_reps, col_weight, col_1RM,
                                    col_NRM,           col_tempo,    col_tut,  col_volume, col_pace,
                                    col_distance,      col_duration, col_rest, col_notes,  col_user_def};
    struct Row
    {
        int line;
        const char *pattern;
    };
    // One letter per column above: E editable, - not.
    const Row table[] = {
        {0, "EEEE--E-----EEE"}, // weight: no distance, no time
        {1, "EEE---E-----EEE"}, // reps: no weight either
        {2, "EE---------EEEE"}, // time: no reps, weight, tempo, distance
        {3, "EE--------EEEEE"}, // distance and time: no reps, weight, tempo
        {4, "EE--------E-EEE"}, // distance: no time either
        {5, "E-E--------EEEE"}, // section: repeats, time, rest
        {6, "E------------EE"}, // no exercise
        {7, "E------------EE"}, // past the last line
    };
    for (const Row &r : table) {
        QString got;
        for (const TPredefinedCols c : cols)
            got += CanEditCell(Logged, r.line, Col(c)) ? u'E' : u'-';
        EXPECT_EQ(got, QString::fromLatin1(r.pattern)) << "line " << r.line;
    }
}

// ---------------------------------------------------------------------------
// Commits

struct WeightCommit
{
    // One weight commit: whether the line is in Logged or Template, the unit before the commit,
    // the text typed, and the weight and unit expected afterwards.
    const char *name;
    bool logged;
    TWeightType unit;
    const char16_t *typed;
    const char16_t *expectedWeight;
    TWeightType expectedUnit;
};

// Lets gtest print a case by its name.
void PrintTo(const WeightCommit &c, std::ostream *os)
{
    *os << c.name;
}

// Parameterised over WeightCommit, with GridTest's drills and records in place.
class WeightCellCommit : public GridTest, public ::testing::WithParamInterface<WeightCommit>
{};

TEST_P(WeightCellCommit, ReadsUnitsAndNotations)
{
    const WeightCommit &c = GetParam();
    TWorkout &w = c.logged ? Logged : Template;
    TDrillSet &line = Line(w, Bench);
    // Each case starts from 50 in its own unit, so a refused text leaves 50 and that unit.
    line.WWeight = TWeightWrap(QStringLiteral("50"), c.unit);
    // CommitCellText returns true in every case here, refused texts included; only the stored
    // weight shows whether the text was taken.
    EXPECT_TRUE(CommitCellText(w, 0, Col(col_weight), QString::fromUtf16(c.typed)));
    EXPECT_EQ(line.WWeight.Quant, QString::fromUtf16(c.expectedWeight));
    EXPECT_EQ(line.WWeight.WMetric, c.expectedUnit);
}

INSTANTIATE_TEST_SUITE_P(
    Training, WeightCellCommit,
    ::testing::Values(WeightCommit{"kgSuffixSwitchesUnit", true, tdtLBS, u"100kg", u"100", tdtKG},
                      WeightCommit{"kSuffix", true, tdtLBS, u"60 K", u"60", tdtKG},
                      WeightCommit{"lbsSuffix", true, tdtKG, u"225 lbs", u"225", tdtLBS},
                      WeightCommit{"lSuffix", true, tdtKG, u"135l", u"135", tdtLBS},
                      WeightCommit{"sumWithDecimals", true, tdtKG, u"60+2.5+1.25", u"63.75", tdtKG},
                      WeightCommit{"threeDecimals", true, tdtKG, u"10.12345", u"10.123", tdtKG},
                      WeightCommit{"garbageLeavesAll", true, tdtLBS, u"abc", u"50", tdtLBS},
                      WeightCommit{"garbageWithUnitRestoresUnit", true, tdtLBS, u"abckg", u"50", tdtLBS},
                      WeightCommit{"tooHeavy", true, tdtKG, u"2001", u"50", tdtKG},
                      WeightCommit{"tooHeavyRestoresUnit", true, tdtLBS, u"2001kg", u"50", tdtLBS},
                      WeightCommit{"heaviest", true, tdtKG, u"2000", u"2000", tdtKG},
                      WeightCommit{"zero", true, tdtKG, u"0", u"0", tdtKG},
                      WeightCommit{"relativeResolvedWithRecord", true, tdtKG, u"80%1RM", u"90.009", tdtKG},
                      WeightCommit{"relativeResolvedInPounds", true, tdtKG, u"80%1RM lbs", u"198.02", tdtLBS},
                      WeightCommit{"relativeKeptInTemplate", false, tdtKG, u"80%1RM", u"80%1RM", tdtKG},
                      WeightCommit{"mixedKeptInTemplate", false, tdtKG, u" 5RM+10 ", u"5RM+10", tdtKG},
                      WeightCommit{"tooHeavyRelativeInTemplate", false, tdtLBS, u"300%1RM kg", u"50", tdtLBS},
                      WeightCommit{"absoluteInTemplate", false, tdtKG, u"72.5", u"72.5", tdtKG}),
    RowName());

TEST_F(GridTest, RelativeWeightWithoutUsableRecordIsKept)
{
    TDrillSet &curl = Line(Logged, Curl); // no record for curls
    // Without a record the notation is stored unresolved rather than refused.
    EXPECT_TRUE(CommitCellText(Logged, 0, Col(col_weight), QStringLiteral("80%1RM")));
    EXPECT_EQ(curl.WWeight.Quant, QStringLiteral("80%1RM"));
}

struct DistCommit
{
    // One distance commit: the measuring system in force, the text typed, and the quantity and
    // unit expected.
    const char *name;
    TMetricSystem system;
    const char16_t *typed;
    double expectedQuant;
    TDistType expectedUnit;
};

void PrintTo(const DistCommit &c, std::ostream *os)
{
    *os << c.name;
}

class DistanceCellCommit : public GridTest, public ::testing::WithParamInterface<DistCommit>
{};

TEST_P(DistanceCellCommit, ReadsUnitSuffixes)
{
    const DistCommit &c = GetParam();
    // The system decides what a bare "m" suffix means.
    test::TSettingsScope settings(c.system, u'.');
    TDrillSet &line = Line(Logged, Running);
    // Each case starts from 3 yards, so a refused text leaves 3 and tdtYards.
    line.WDist = TDistWrap(3, tdtYards);
    EXPECT_TRUE(CommitCellText(Logged, 0, Col(col_distance), QString::fromUtf16(c.typed)));
    EXPECT_DOUBLE_EQ(line.WDist.Quant, c.expectedQuant);
    EXPECT_EQ(line.WDist.DMetric, c.expectedUnit);
}

// "m" reads as meters in metric and as miles in US imperial, while "meters" spelled out is meters
// in both. No suffix or an unknown one keeps yards. Zero, more than 100000, and text that starts
// with a letter are refused.
INSTANTIATE_TEST_SUITE_P(Training, DistanceCellCommit,
                         ::testing::Values(DistCommit{"kilometers", msMetric, u"5k", 5, tdtKM},
                                           DistCommit{"metersInMetric", msMetric, u"400m", 400, tdtMeters},
                                           DistCommit{"milesInImperial", msUS_Imperial, u"400m", 400, tdtMiles},
                                           DistCommit{"miles", msMetric, u"3 mi", 3, tdtMiles},
                                           DistCommit{"metersSpelled", msUS_Imperial, u"100 meters", 100, tdtMeters},
                                           DistCommit{"centimeters", msMetric, u"250cm", 250, tdtCentimeters},
                                           DistCommit{"feet", msMetric, u"10 ft", 10, tdtFeet},
                                           DistCommit{"inches", msMetric, u"12in", 12, tdtInches},
                                           DistCommit{"yardsUpper", msMetric, u"40 YD", 40, tdtYards},
                                           DistCommit{"noSuffixKeepsUnit", msMetric, u"7.5", 7.5, tdtYards},
                                           DistCommit{"unknownSuffixKeepsUnit", msMetric, u"7 zz", 7, tdtYards},
                                           DistCommit{"sum", msMetric, u"2+0.5 km", 2.5, tdtKM},
                                           DistCommit{"zeroRefused", msMetric, u"0 km", 3, tdtYards},
                                           DistCommit{"tooFarRefused", msMetric, u"100001m", 3, tdtYards},
                                           DistCommit{"farthest", msMetric, u"100000", 100000, tdtYards},
                                           DistCommit{"garbageRefused", msMetric, u"x5k", 3, tdtYards}),
                         RowName());

TEST_F(GridTest, SetsAndRepetitions)
{
    TDrillSet &bench = Line(Logged, Bench);
    // 3+1 is summed to 4. 100 sets is accepted, and 101 is refused, leaving the 4.
    EXPECT_TRUE(CommitCellText(Logged, 0, Col(col_sets), QStringLiteral("3+1")));
    EXPECT_EQ(bench.WSets, 4);
    CommitCellText(Logged, 0, Col(col_sets), QStringLiteral("101"));
    EXPECT_EQ(bench.WSets, 4);
    CommitCellText(Logged, 0, Col(col_sets), QStringLiteral("100"));
    EXPECT_EQ(bench.WSets, 100);
    // On a weight exercise, repetitions are stored as their summed number; %MR and 1001 are
    // refused, each leaving the previous "12".
    CommitCellText(Logged, 0, Col(col_reps), QStringLiteral("10+2"));
    EXPECT_EQ(bench.WReps, QStringLiteral("12"));
    CommitCellText(Logged, 0, Col(col_reps), QStringLiteral("50%MR"));
    EXPECT_EQ(bench.WReps, QStringLiteral("12"));
    CommitCellText(Logged, 0, Col(col_reps), QStringLiteral("1001"));
    EXPECT_EQ(bench.WReps, QStringLiteral("12"));

    // Repetition exercises keep shares of the maximum where a maximum can follow.
    TDrillSet &logged = Line(Logged, PullUp);
    // The pull-up has a record in effect on 10 March, so 50%MR is kept once trimmed, and sums are
    // kept as typed too; editing starts from the resolved total, 8+4 as 12.
    CommitCellText(Logged, 1, Col(col_reps), QStringLiteral(" 50%MR "));
    EXPECT_EQ(logged.WReps, QStringLiteral("50%MR"));
    EXPECT_EQ(EditText(Logged, 1, Col(col_reps)), QStringLiteral("50%MR"));
    CommitCellText(Logged, 1, Col(col_reps), QStringLiteral("8+4"));
    EXPECT_EQ(logged.WReps, QStringLiteral("8+4")); // kept as typed with a record
    EXPECT_EQ(EditText(Logged, 1, Col(col_reps)), QStringLiteral("12"));
    // 6000% is refused and the previous text stays.
    CommitCellText(Logged, 1, Col(col_reps), QStringLiteral("6000%"));
    EXPECT_EQ(logged.WReps, QStringLiteral("8+4"));

    Line(Template, PullUp);
    // A template keeps 50%MR but stores a sum as its total.
    CommitCellText(Template, 0, Col(col_reps), QStringLiteral("50%MR"));
    EXPECT_EQ(Template.SetAt(0)->WReps, QStringLiteral("50%MR"));
    CommitCellText(Template, 0, Col(col_reps), QStringLiteral("5+5"));
    EXPECT_EQ(Template.SetAt(0)->WReps, QStringLiteral("10"));

    TWorkout noRecord;
    noRecord.WDate = Day(2015, 2, 1); // before the pull-up record
    TDrillSet &early = Line(noRecord, PullUp);
    // Dated before the 1 March record, 50%MR cannot resolve and the repetitions are left empty,
    // while 5+5 is still stored as 10.
    CommitCellText(noRecord, 0, Col(col_reps), QStringLiteral("50%MR"));
    EXPECT_TRUE(early.WReps.isEmpty());
    CommitCellText(noRecord, 0, Col(col_reps), QStringLiteral("5+5"));
    EXPECT_EQ(early.WReps, QStringLiteral("10"));
}

TEST_F(GridTest, SectionCells)
{
    Logged.WSets.push_back(std::make_unique<TWSection>());
    TWSection &s = *Logged.SectionAt(0);
    // A blank name is ignored, so the section stays "Circuit".
    EXPECT_TRUE(CommitCellText(Logged, 0, Col(col_section_drill), QStringLiteral("Circuit")));
    CommitCellText(Logged, 0, Col(col_section_drill), QStringLiteral("   "));
    EXPECT_EQ(s.Name, QStringLiteral("Circuit"));
    // Section repeats: 2+1 gives 3, 1001 is refused, and a blank clears them to -1, which edits as
    // empty text.
    CommitCellText(Logged, 0, Col(col_reps), QStringLiteral("2+1"));
    EXPECT_EQ(s.Reps, 3);
    EXPECT_EQ(EditText(Logged, 0, Col(col_reps)), QStringLiteral("3"));
    CommitCellText(Logged, 0, Col(col_reps), QStringLiteral("1001"));
    EXPECT_EQ(s.Reps, 3);
    CommitCellText(Logged, 0, Col(col_reps), QStringLiteral(" "));
    EXPECT_EQ(s.Reps, -1);
    EXPECT_EQ(EditText(Logged, 0, Col(col_reps)), QString());
    CommitCellText(Logged, 0, Col(col_user_def, QStringLiteral("Effort")), QStringLiteral("hard"));
    EXPECT_EQ(s.GetUDCVal(QStringLiteral("Effort")), QStringLiteral("hard"));
    // A section has no weight cell, so this commit returns false.
    EXPECT_FALSE(CommitCellText(Logged, 0, Col(col_weight), QStringLiteral("100")));

    // Time pickers commit plain seconds; the 90 seconds of rest then show as 01:30.
    EXPECT_TRUE(CommitCellSeconds(Logged, 0, col_duration, 600));
    EXPECT_TRUE(CommitCellSeconds(Logged, 0, col_rest, 90));
    EXPECT_EQ(s.Duration, 600);
    EXPECT_EQ(EditSeconds(Logged, 0, col_rest), 90);
    EXPECT_EQ(CellText(Logged, 0, Col(col_rest)), QStringLiteral("01:30"));
}

TEST_F(GridTest, TypingPastTheLastLineCreatesLines)
{
    // Past the end, a sets commit is refused and adds nothing, but a note adds lines, filling the
    // gap with empty ones: index 2 gives three lines.
    EXPECT_FALSE(CommitCellText(Logged, 2, Col(col_sets), QStringLiteral("3")));
    EXPECT_EQ(Logged.LineCount(), 0);
    EXPECT_TRUE(CommitCellText(Logged, 2, Col(col_notes), QStringLiteral("cool down")));
    ASSERT_EQ(Logged.LineCount(), 3);
    EXPECT_EQ(Logged.SetAt(2)->WNotes, QStringLiteral("cool down"));
    EXPECT_TRUE(Logged.SetAt(0)->IsEmpty());

    EXPECT_TRUE(CommitCellText(Logged, 3, Col(col_section_drill), QStringLiteral("pla")));
    ASSERT_EQ(Logged.LineCount(), 4);
    EXPECT_EQ(Logged.SetAt(3)->WDrillID, Plank);
    EXPECT_EQ(Logged.SetAt(3)->WSets, 1);
}

TEST_F(GridTest, TimePickers)
{
    TDrillSet &plank = Line(Logged, Plank);
    // An unset duration starts editing at 0 and shows 00:00:00 on a time exercise.
    EXPECT_EQ(EditSeconds(Logged, 0, col_duration), 0); // unset
    EXPECT_EQ(CellText(Logged, 0, Col(col_duration)), QStringLiteral("00:00:00"));
    EXPECT_TRUE(CommitCellSeconds(Logged, 0, col_duration, 95));
    EXPECT_EQ(plank.WDuration, 95);
    EXPECT_EQ(CellText(Logged, 0, Col(col_duration)), QStringLiteral("00:01:35"));
    // An unset rest on an exercise line shows empty, whereas a section's -1 rest shows 00:00.
    EXPECT_EQ(CellText(Logged, 0, Col(col_rest)), QString());
    CommitCellSeconds(Logged, 0, col_rest, 45);
    EXPECT_EQ(CellText(Logged, 0, Col(col_rest)), QStringLiteral("00:45"));

    Line(Logged, Bench);
    // Refused, so WDuration stays at -1, its unset value.
    EXPECT_FALSE(CommitCellSeconds(Logged, 1, col_duration, 30)); // weights have no time
    EXPECT_EQ(Logged.SetAt(1)->WDuration, -1);
}

TEST_F(GridTest, EditingStartTexts)
{
    TDrillSet &run = Line(Logged, Running);
    run.WDist = TDistWrap(5.123456, tdtKM);
    // A distance starts editing rounded to four decimals; an unset one starts empty.
    EXPECT_EQ(EditText(Logged, 0, Col(col_distance)), QStringLiteral("5.1235"));
    run.WDist.Quant = -1;
    EXPECT_EQ(EditText(Logged, 0, Col(col_distance)), QString());

    TDrillSet &bench = Line(Logged, Bench);
    bench.WWeight.Quant = QStringLiteral("80%1RM");
    EXPECT_EQ(EditText(Logged, 1, Col(col_weight)), QStringLiteral("80%1RM"));
    bench.WReps = QStringLiteral("3+2");
    // Repetitions start editing as their sum, 3+2 as 5, while a weight notation stays as typed.
    EXPECT_EQ(EditText(Logged, 1, Col(col_reps)), QStringLiteral("5"));
    EXPECT_EQ(EditText(Logged, 1, Col(col_section_drill)), QStringLiteral("Bench Press"));

    TDrillSet &row = Line(Logged, Row, lLeft);
    EXPECT_EQ(EditText(Logged, 2, Col(col_section_drill)), QStringLiteral("Dumbbell Row (Left)"));
    TrainOptions().UseShortNames = true;
    // The side is kept with the short name too.
    EXPECT_EQ(ExerciseEditText(row), QStringLiteral("DB Row (Left)"));
}

// ---------------------------------------------------------------------------
// Exercise type-ahead

TEST_F(GridTest, TypeAheadCompletesInDictionaryOrder)
{
    // Sorting first gives the dictionary order that completion follows.
    SortDrills();
    TExerciseMatch m = CompleteExercise(QStringLiteral("Ben"));
    ASSERT_TRUE(m.Found);
    EXPECT_EQ(m.Text, QStringLiteral("Bench Press"));
    EXPECT_EQ(m.DrillID, Bench);
    EXPECT_EQ(m.Limb, lBiLateral);
    // PrefixLength is how many of the typed characters the match covers.
    EXPECT_EQ(m.PrefixLength, 3);

    m = CompleteExercise(QStringLiteral("b"));
    EXPECT_EQ(m.Text, QStringLiteral("Barbell Curl")); // first in dictionary order

    // No name starts with "Bx", so the last character is dropped and "B" completes.
    m = CompleteExercise(QStringLiteral("Bx"));
    EXPECT_EQ(m.Text, QStringLiteral("Barbell Curl"));
    EXPECT_EQ(m.PrefixLength, 1); // the x is dropped again

    m = CompleteExercise(QStringLiteral("bp"));
    // Short names are searched as well, and the match carries the drill's id.
    EXPECT_EQ(m.Text, QStringLiteral("BP")); // shorter names complete too
    EXPECT_EQ(m.DrillID, Bench);

    m = CompleteExercise(QStringLiteral("dumbbell row (r"));
    EXPECT_EQ(m.Text, QStringLiteral("Dumbbell Row (Right)"));
    EXPECT_EQ(m.Limb, lRight);
    // Of the two sides, the left one comes first.
    m = CompleteExercise(QStringLiteral("DB"));
    EXPECT_EQ(m.Text, QStringLiteral("DB Row (Left)"));
    EXPECT_EQ(m.Limb, lLeft);

    // No match and empty text both leave Found false.
    EXPECT_FALSE(CompleteExercise(QStringLiteral("xyz")).Found);
    EXPECT_FALSE(CompleteExercise(QString()).Found);
}

TEST_F(GridTest, PickingAndClearingExercises)
{
    TDrillSet &line = Line(Logged, -1);
    line.WNotes = QStringLiteral("keep");
    line.SetUDCVal(QStringLiteral("Effort"), QStringLiteral("7"));
    // A partial name with its side completes and is picked; a line that had no exercise starts at
    // one set.
    EXPECT_TRUE(CommitCellText(Logged, 0, Col(col_section_drill), QStringLiteral("Dumbbell Row (Ri")));
    EXPECT_EQ(line.WDrillID, Row);
    EXPECT_EQ(line.WLimb, lRight);
    EXPECT_EQ(line.WSets, 1);
    EXPECT_EQ(ExerciseEditText(line), QStringLiteral("Dumbbell Row (Right)"));

    line.WSets = 4;
    // Putting another exercise keeps the sets and sets the limb to suit the new exercise.
    PutExercise(line, Bench);
    EXPECT_EQ(line.WSets, 4);
    EXPECT_EQ(line.WLimb, lBiLateral);
    PutExercise(line, Row); // picked from the list: a unilateral exercise starts on the left
    EXPECT_EQ(line.WLimb, lLeft);

    line.WReps = QStringLiteral("8");
    line.WWeight.Quant = QStringLiteral("30");
    line.WRest = 60;
    // Text that completes nothing leaves the line as it was.
    CommitCellText(Logged, 0, Col(col_section_drill), QStringLiteral("zzz")); // no match: unchanged
    EXPECT_EQ(line.WDrillID, Row);
    // Empty text clears the exercise and its sets, repetitions, weight and rest, but notes and
    // user-defined values stay.
    CommitCellText(Logged, 0, Col(col_section_drill), QString());
    EXPECT_EQ(line.WDrillID, -1);
    EXPECT_EQ(line.WLimb, lBiLateral);
    EXPECT_EQ(line.WSets, -1);
    EXPECT_TRUE(line.WReps.isEmpty());
    EXPECT_TRUE(line.WWeight.Quant.isEmpty());
    EXPECT_EQ(line.WRest, -1);
    EXPECT_EQ(line.WNotes, QStringLiteral("keep"));
    EXPECT_EQ(line.GetUDCVal(QStringLiteral("Effort")), QStringLiteral("7"));

    // A deleted drill is added straight to the lists and put on the line: it still names the line,
    // but it cannot be edited or completed.
    auto old = std::make_unique<TDrill>();
    old->DID = 50;
    old->Name = QStringLiteral("Old Press");
    old->Deleted = true;
    AddDrillToLists(std::move(old));
    line.WDrillID = 50;
    EXPECT_TRUE(ExerciseEditReadOnly(line));
    EXPECT_EQ(ExerciseEditText(line), QStringLiteral("Old Press"));
    EXPECT_FALSE(CompleteExercise(QStringLiteral("Old")).Found); // deleted ones are not offered
}

} // namespace
