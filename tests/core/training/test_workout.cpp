// Workouts: stored form with trailing-line trimming, sections and their
// scope, totals, and the template store.
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"
#include "core/training/TrainDB.h"
#include "core/training/Workout.h"

#include "TrainingTestSupport.h"

using namespace korvane;
using korvane::test::Day;
using korvane::test::TrainingTest;

namespace {

// Exercise IDs that SetUp registers; 99 and 40 in MissingExercisesAreForgotten are outside this
// set, and 40 is added there as a deleted exercise.
constexpr int32_t Bench = 30;
constexpr int32_t PullUp = 31;
constexpr int32_t Row = 32;
constexpr int32_t Plank = 33;

class WorkoutTest : public TrainingTest
{
protected:
    // The base SetUp runs first so the lists exist before AddDrill; Row is the only unilateral
    // drill, which the per-side record test relies on.
    void SetUp() override
    {
        TrainingTest::SetUp();
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(PullUp, QStringLiteral("Pull-up"), tdmReps);
        AddDrill(Row, QStringLiteral("Dumbbell Row"), tdmWeight, tlUnilateral);
        AddDrill(Plank, QStringLiteral("Plank"), tdmTime);
    }

    // Appends a line to WSets and returns a raw pointer to it; the pointer stays valid while w
    // owns the line, and deep copies of w never share it.
    static TDrillSet *AddLine(TWorkout &w, int32_t drill, int32_t sets, const QString &reps, const QString &weight,
                              TWeightType unit = tdtKG)
    {
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = drill;
        line->WSets = sets;
        line->WReps = reps;
        // The weight stays a string, either absolute ("100") or relative to the one-rep max
        // ("80%1RM"), and only the totals resolve it.
        line->WWeight = TWeightWrap(weight, unit);
        // Taken before the move, because line is null once moved.
        TDrillSet *held = line.get();
        w.WSets.push_back(std::move(line));
        return held;
    }

    // A Reps of -1 leaves the repeat count unset, which the section totals count as one round.
    static TWSection *AddSection(TWorkout &w, const QString &name, int32_t reps)
    {
        auto section = std::make_unique<TWSection>();
        section->Name = name;
        section->Reps = reps;
        TWSection *held = section.get();
        w.WSets.push_back(std::move(section));
        return held;
    }

    // A default TDrillSet, which CopyToXML and DropTrailingEmptyLines treat as empty.
    static void AddEmptyLine(TWorkout &w) { w.WSets.push_back(std::make_unique<TDrillSet>()); }
};

TEST_F(WorkoutTest, TrailingEmptyLinesAreNotStored)
{
    TWorkout w;
    w.Name = QStringLiteral("Push day");
    AddLine(w, Bench, 3, QStringLiteral("10"), QStringLiteral("100"));
    AddEmptyLine(w);
    AddLine(w, Bench, 1, QStringLiteral("5"), QStringLiteral("100"));
    AddEmptyLine(w);
    AddEmptyLine(w);
    AddEmptyLine(w);

    std::unique_ptr<XMLNode> x = w.CopyToXML();
    ASSERT_NE(x->FindNode(u"WSets"), nullptr);
    EXPECT_EQ(x->FindNode(u"WSets")->Children.size(), 3u); // the middle one is kept
    EXPECT_EQ(w.LineCount(), 6);                           // writing changes nothing
    w.DropTrailingEmptyLines();
    EXPECT_EQ(w.LineCount(), 3);

    // A section header stops the trimming; a line with notes is not empty.
    AddSection(w, QStringLiteral("Finisher"), -1);
    // The section lands at index 3 and the empty line at 4; trimming drops only index 4.
    AddEmptyLine(w);
    w.DropTrailingEmptyLines();
    EXPECT_EQ(w.LineCount(), 4);
    AddEmptyLine(w);
    // A user-defined value alone is enough to make the line non-empty, so it survives trimming.
    w.WSets.back()->SetUDCVal(QStringLiteral("Effort"), QStringLiteral("9"));
    w.DropTrailingEmptyLines();
    EXPECT_EQ(w.LineCount(), 5);

    TWorkout nothing;
    AddEmptyLine(nothing);
    // With no lines left to write, the WSets node is left out entirely, but the column map is
    // still written.
    x = nothing.CopyToXML();
    EXPECT_EQ(x->FindNode(u"WSets"), nullptr);
    ASSERT_NE(x->FindNode(u"SCOLMAP"), nullptr);
}

TEST_F(WorkoutTest, StoredFormReadsBack)
{
    TWorkout w;
    w.Name = QStringLiteral("Legs");
    w.WDate = Day(2015, 3, 10);
    w.TOD = 0.75;
    w.MET = 6;
    w.METName = QStringLiteral("Weightlifting, heavy, vigorous effort - 6");
    w.Duration = 70;
    w.Notes = QStringLiteral("tired");
    // A stored column entry, so WCols takes part in the round trip.
    w.WCols.Append({false, col_sets, {}, 32});
    TWSection *circuit = AddSection(w, QStringLiteral("Circuit"), 3);
    circuit->Duration = 600;
    circuit->Rest = 120;
    circuit->Notes = QStringLiteral("no rest between");
    circuit->SetUDCVal(QStringLiteral("Effort"), QStringLiteral("8"));
    TDrillSet *line = AddLine(w, Row, 3, QStringLiteral("8"), QStringLiteral("30"));
    line->WLimb = lRight;
    line->WTempo = QStringLiteral("2010");
    line->WRest = 60;

    const std::unique_ptr<XMLNode> x = w.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("Workout"));
    QStringList keys;
    for (const XMLAttr &a : x->Attrs)
        keys.append(a.Key);
    // The attribute order is fixed, so this also checks the order in which CopyToXML writes them.
    EXPECT_EQ(keys.join(u','), QStringLiteral("Name,Date,TOD,MET,METStr,Dur,Notes"));
    // The column map is written before the lines.
    EXPECT_EQ(x->Children[0]->Name, QStringLiteral("SCOLMAP"));
    const XMLNode *section = x->FindNode(u"WSets")->Children[0].get();
    EXPECT_EQ(section->Name, QStringLiteral("WSec"));
    EXPECT_EQ(section->GetAttrS(u"Reps"), QStringLiteral("3"));
    EXPECT_NE(section->FindNode(u"UDCS"), nullptr);

    TWorkout back;
    back.CopyFromXML(*x);
    EXPECT_EQ(back.Name, w.Name);
    EXPECT_EQ(back.WDate, w.WDate);
    EXPECT_EQ(back.TOD, w.TOD);
    EXPECT_EQ(back.MET, w.MET);
    EXPECT_EQ(back.METName, w.METName);
    EXPECT_EQ(back.Duration, w.Duration);
    EXPECT_EQ(back.Notes, w.Notes);
    EXPECT_EQ(back.WCols, w.WCols);
    ASSERT_EQ(back.LineCount(), 2);
    // The round trip is compared field by field through operator==, including the section's notes
    // and user-defined value.
    EXPECT_EQ(*back.SectionAt(0), *circuit);
    EXPECT_EQ(*back.SetAt(1), *line);

    // A template keeps only what it has.
    TWorkout plain;
    plain.Name = QStringLiteral("Template");
    const std::unique_ptr<XMLNode> p = plain.CopyToXML();
    // Only Name is written, because every other field is still unset.
    ASSERT_EQ(p->Attrs.size(), 1);
    TWorkout plainBack;
    plainBack.CopyFromXML(*p);
    // A node with only Name reads back as a template, with the unset numbers at -1.
    EXPECT_TRUE(plainBack.IsTemplate());
    EXPECT_EQ(plainBack.MET, -1);
    EXPECT_EQ(plainBack.TOD, -1);
    EXPECT_EQ(plainBack.Duration, -1);
}

TEST_F(WorkoutTest, CopiesAreDeep)
{
    TWorkout w;
    AddSection(w, QStringLiteral("A"), 2);
    AddLine(w, Bench, 3, QStringLiteral("10"), QStringLiteral("100"));
    // Copying clones each line, so the edits below leave w alone.
    TWorkout copy = w;
    copy.SetAt(1)->WWeight.Quant = QStringLiteral("50");
    copy.SectionAt(0)->Name = QStringLiteral("B");
    EXPECT_EQ(w.SetAt(1)->WWeight.Quant, QStringLiteral("100"));
    EXPECT_EQ(w.SectionAt(0)->Name, QStringLiteral("A"));

    // AssertRows pads with empty lines up to 5; a smaller count never shrinks the list.
    copy.AssertRows(5);
    EXPECT_EQ(copy.LineCount(), 5);
    EXPECT_TRUE(copy.SetAt(4)->IsEmpty());
    copy.AssertRows(2);
    EXPECT_EQ(copy.LineCount(), 5);
}

TEST_F(WorkoutTest, SectionsRepeatTheirLinesUpToAnEmptyLine)
{
    TWorkout w; // a template: no records
    AddSection(w, QStringLiteral("Circuit"), 3);
    AddLine(w, Bench, 3, QStringLiteral("10"), QStringLiteral("100"));
    AddEmptyLine(w);
    AddLine(w, Bench, 1, QStringLiteral("5"), QStringLiteral("100"));

    // 3 x 10 x 100 = 3000 per round, times 3 rounds gives 9000, plus 1 x 5 x 100 = 500 outside the
    // section, for 9500; lifts are 90 + 5 = 95.
    EXPECT_DOUBLE_EQ(w.GetVolume(tdtKG), 9500);
    EXPECT_EQ(w.GetLifts(), 95);
    EXPECT_DOUBLE_EQ(w.GetSecVolume(tdtKG, 0), 9000);
    EXPECT_EQ(w.GetSecLifts(0), 90);
    EXPECT_EQ(w.GetSecVolume(tdtKG, 1), 0); // not a section
    // A section governs itself and its lines; empty lines, lines after the scope and indexes out
    // of range get -1.
    EXPECT_EQ(w.GoverningSection(1), 0);
    EXPECT_EQ(w.GoverningSection(0), 0);
    EXPECT_EQ(w.GoverningSection(2), -1);
    EXPECT_EQ(w.GoverningSection(3), -1);
    EXPECT_EQ(w.GoverningSection(10), -1);

    // Another section header also ends the scope; unset repeats count once.
    TWorkout two;
    AddSection(two, QStringLiteral("Once"), -1);
    AddLine(two, Bench, 2, QStringLiteral("5"), QStringLiteral("100"));
    AddSection(two, QStringLiteral("Twice"), 2);
    AddSection(two, QStringLiteral("Empty"), 4);
    // The section "Once" has unset repeats and counts one round: 2 x 5 x 100 = 1000. "Twice" runs
    // straight into the next header and "Empty" ends the list, so both add nothing.
    EXPECT_DOUBLE_EQ(two.GetVolume(tdtKG), 1000);
    EXPECT_DOUBLE_EQ(two.GetSecVolume(tdtKG, 0), 1000);
    EXPECT_EQ(two.GetSecLifts(2), 0);
    EXPECT_EQ(two.GetSecLifts(3), 0);
    EXPECT_EQ(two.GetSecIntensity(3), 0);
}

TEST_F(WorkoutTest, TotalsByExerciseKind)
{
    TWorkout w;
    AddLine(w, Bench, 2, QStringLiteral("5"), QStringLiteral("50"))->WTempo = QStringLiteral("3010");
    AddLine(w, Bench, -1, QStringLiteral("10"), QStringLiteral("60")); // no sets: lifts count one set
    AddLine(w, PullUp, 3, QStringLiteral("10"), QString())->WTempo = QStringLiteral("1010");
    AddLine(w, Plank, 3, QString(), QString())->WDuration = 60;

    EXPECT_DOUBLE_EQ(w.GetVolume(tdtKG), 500); // only the first line states its sets
    // The same 500 kg in pounds, at 2.2 lb per kg.
    EXPECT_NEAR(w.GetVolume(tdtLBS), 1100, 1e-9);
    EXPECT_EQ(w.GetLifts(), 20);
    // Each tempo digit is seconds per rep: 3010 gives 4 s over 2 x 5 reps, and 1010 gives 2 s over
    // 3 x 10 reps, 100 s in all; lines without a tempo add nothing.
    EXPECT_EQ(w.GetTTut(), 2 * 5 * 4 + 3 * 10 * 2);
    EXPECT_EQ(w.GetIntensity(), 0); // no record, absolute weights: no intensity

    TWorkout pounds;
    AddLine(pounds, Bench, 1, QStringLiteral("10"), QStringLiteral("220"), tdtLBS);
    // 10 reps of 220 lb make 2200 lb, which is 1000 kg.
    EXPECT_NEAR(pounds.GetVolume(tdtKG), 1000, 1e-9);
}

TEST_F(WorkoutTest, IntensityIsTheLiftWeightedMean)
{
    TWorkout w;
    AddLine(w, Bench, 1, QStringLiteral("5"), QStringLiteral("80%1RM"));
    AddLine(w, Bench, 1, QStringLiteral("10"), QStringLiteral("60%1RM"));
    AddLine(w, Bench, 0, QStringLiteral("10"), QStringLiteral("100%1RM")); // zero sets add nothing
    // Percentages weighted by lifts: (80 x 5 + 60 x 10) / 15, about 66.67.
    EXPECT_NEAR(w.GetIntensity(), (80.0 * 5 + 60.0 * 10) / 15, 1e-9);
    EXPECT_EQ(w.GetVolume(tdtKG), 0); // a template resolves no relative weight

    TWorkout sectioned;
    AddSection(sectioned, QStringLiteral("x2"), 2);
    AddLine(sectioned, Bench, -1, QStringLiteral("5"), QStringLiteral("80%1RM"));
    AddLine(sectioned, Bench, 2, QStringLiteral("5"), QStringLiteral("70%1RM"));
    EXPECT_NEAR(sectioned.GetSecIntensity(0), (80.0 * 10 + 70.0 * 20) / 30, 1e-9);
}

TEST_F(WorkoutTest, LoggedWorkoutsResolveWithTheRecordOfTheirDayAndSide)
{
    // The expected bench 1RM below divides the five-rep record by 0.8888; a one-rep record is its
    // own 1RM.
    AddWeightPR(Bench, Day(2015, 3, 1), QStringLiteral("100"), 5);     // 1RM 112.51
    AddWeightPR(Row, Day(2015, 3, 1), QStringLiteral("40"), 1, lLeft); // 1RM 40
    AddWeightPR(Row, Day(2015, 3, 1), QStringLiteral("50"), 1, lRight);

    TWorkout w;
    w.WDate = Day(2015, 3, 10);
    AddLine(w, Bench, 2, QStringLiteral("5"), QStringLiteral("80%1RM"));
    AddLine(w, Row, 1, QStringLiteral("10"), QStringLiteral("50%1RM"))->WLimb = lLeft;
    AddLine(w, Row, 1, QStringLiteral("10"), QStringLiteral("50%1RM"))->WLimb = lRight;
    // 80% of the bench 1RM, about 90.01 kg per rep over 2 x 5 reps; the left row is 50% of 40 and
    // the right 50% of 50, each for 10 reps.
    const double bench = 0.8 * 100 / 0.8888;
    EXPECT_NEAR(w.GetVolume(tdtKG), bench * 10 + 20 * 10 + 25 * 10, 1e-6);
    EXPECT_EQ(w.GetLifts(), 30);
    EXPECT_NEAR(w.GetIntensity(), (80.0 * 10 + 50.0 * 10 + 50.0 * 10) / 30, 1e-9);

    TWorkout before = w;
    // No record exists yet on this date, so the relative weights resolve to nothing.
    before.WDate = Day(2015, 2, 28); // before the records
    EXPECT_EQ(before.GetVolume(tdtKG), 0);
    TWorkout asTemplate = w;
    // A date of -1 makes the workout a template, which resolves no relative weight while still
    // counting repetitions.
    asTemplate.WDate = -1;
    EXPECT_EQ(asTemplate.GetVolume(tdtKG), 0);
    EXPECT_EQ(asTemplate.GetLifts(), 30); // repetitions need no record
}

TEST_F(WorkoutTest, MissingExercisesAreForgotten)
{
    TWorkout w;
    AddLine(w, Bench, 1, QStringLiteral("5"), QStringLiteral("100"));
    // Exercise 99 is never registered, so ForgetMissingExercises clears its ID.
    AddLine(w, 99, 1, QStringLiteral("5"), QStringLiteral("100"));
    auto deleted = std::make_unique<TDrill>();
    deleted->DID = 40;
    deleted->Name = QStringLiteral("Old");
    deleted->Deleted = true;
    AddDrillToLists(std::move(deleted));
    AddLine(w, 40, 1, QStringLiteral("5"), QStringLiteral("100"));
    ForgetMissingExercises(w);
    EXPECT_EQ(w.SetAt(0)->WDrillID, Bench);
    EXPECT_EQ(w.SetAt(1)->WDrillID, -1);
    EXPECT_EQ(w.SetAt(1)->WReps, QStringLiteral("5")); // only the exercise goes
    EXPECT_EQ(w.SetAt(2)->WDrillID, 40);               // deleted exercises still resolve
}

// ---------------------------------------------------------------------------
// Templates

TEST_F(WorkoutTest, TemplatesAreStoredAndLoaded)
{
    // The template store starts empty in each test.
    LoadTemplates();
    EXPECT_TRUE(Templates().empty());

    TWorkout t;
    t.Name = QStringLiteral("Upper A");
    AddLine(t, Bench, 3, QStringLiteral("8"), QStringLiteral("75%1RM"));
    AddEmptyLine(t);
    // Saving trims the trailing empty line and gives the template an ID from FirstTemplateID up.
    SaveTemplate(t);
    EXPECT_GE(t.WID, FirstTemplateID);
    EXPECT_EQ(t.LineCount(), 1); // its trailing empty line is gone
    ASSERT_EQ(Templates().size(), 1u);

    t.Notes = QStringLiteral("deload");
    const int32_t id = t.WID;
    // Saving again keeps the ID and replaces the stored record, so the list still holds one entry.
    SaveTemplate(t);
    EXPECT_EQ(t.WID, id);
    ASSERT_EQ(Templates().size(), 1u);
    EXPECT_EQ(Templates()[0].Notes, QStringLiteral("deload"));

    TWorkout second;
    second.Name = QStringLiteral("Lower A");
    SaveTemplate(second);

    // A record with an ID of 10 or less is no template.
    {
        XMLDB db(TemplateDBFileName(), TemplateDBSubSign);
        TWorkout stray;
        stray.Name = QStringLiteral("stray");
        // Written straight to the template database under ID 10, so LoadTemplates has to skip it.
        db.Save(stray.CopyToXML(), 10, DataPassString(), 0);
        db.Commit();
    }
    // Freeing first makes the next load read from the database instead of the list in memory.
    FreeTemplates();
    LoadTemplates();
    ASSERT_EQ(Templates().size(), 2u);
    QStringList names;
    for (const TWorkout &w : Templates()) {
        names.append(w.Name);
        EXPECT_TRUE(w.IsTemplate());
        EXPECT_GE(w.WID, FirstTemplateID);
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Lower A"), QStringLiteral("Upper A")}));

    // Deleting removes the template from both the list and the database, and resets its WID to -1.
    DeleteTemplate(t);
    EXPECT_EQ(t.WID, -1);
    EXPECT_EQ(Templates().size(), 1u);
    FreeTemplates();
    LoadTemplates();
    ASSERT_EQ(Templates().size(), 1u);
    EXPECT_EQ(Templates()[0].Name, QStringLiteral("Lower A"));
}

TEST_F(WorkoutTest, UnreadableTemplateIsAnInvalidFile)
{
    {
        XMLDB db(TemplateDBFileName(), TemplateDBSubSign);
        // ID 11 is in the template range, so this node is parsed as a workout and rejected.
        db.Save(std::make_unique<XMLNode>(QStringLiteral("NotAWorkout")), 11, DataPassString(), 0);
        db.Commit();
    }
    EXPECT_THROW(LoadTemplates(), EInvalidXMLFile);
    // A failed load leaves the template database closed.
    EXPECT_FALSE(TemplateDBOpen());
}

TEST_F(WorkoutTest, StoredPlacesFollowRemovals)
{
    // A place is a day plus a line index within that day.
    TStoredPlace second{Day(2015, 3, 10), 1};
    TStoredPlace third{Day(2015, 3, 10), 2};
    TStoredPlace otherDay{Day(2015, 3, 11), 2};
    for (TStoredPlace *p : {&second, &third, &otherDay})
        p->AfterRemoval(Day(2015, 3, 10) + 0.5, 1);
    EXPECT_EQ(second, (TStoredPlace{-1, -1}));
    EXPECT_EQ(third, (TStoredPlace{Day(2015, 3, 10), 1}));
    EXPECT_EQ(otherDay, (TStoredPlace{Day(2015, 3, 11), 2}));
}

} // namespace
