// The training log screen's model: which workouts it opens on a day, the
// tab limit, the header checks, saving and deleting with the day's energy
// entries, the line commands and clipboard, the summaries and the print-out.
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyRecords.h"
#include "core/reports/MyReports.h"
#include "core/training/TrainGrid.h"
#include "core/training/TrainLogModel.h"

#include "TrainingTestSupport.h"

using namespace korvane;
using korvane::test::Day;
using korvane::test::TrainingTest;

namespace {

// Drill IDs used by the tests below. Bench is a plain weight drill. Curl is unilateral and has
// angle brackets in its name, so the print-out test can check limb labels and escaping.
constexpr int32_t Bench = 30;
constexpr int32_t Curl = 31;

// Fixture that adds two known drills to the base training data and keeps the shared line clipboard
// empty at the start and end of each test. The clipboard outlives any one model, so text left in
// it would carry over into the next test.
class TrainLogTest : public TrainingTest
{
protected:
    void SetUp() override
    {
        // The energy record kinds are registered ahead of the base fixture's set-up.
        RegisterEnergyRecordKinds();
        TrainingTest::SetUp();
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(Curl, QStringLiteral("Curl <Pro>"), tdmWeight, tlUnilateral);
        // The clipboard is global rather than owned by a model, so it is cleared here and again in
        // TearDown.
        LineClipboard().clear();
    }

    void TearDown() override
    {
        LineClipboard().clear();
        TrainingTest::TearDown();
    }

    /** A model whose resting rate is 1440 kcal a day. */
    static std::unique_ptr<TTrainLogModel> Model()
    {
        // The rate function ignores its argument and returns a flat 1440 kcal a day, which is 1
        // kcal a minute. That keeps the energy figures below easy to check by hand.
        return std::make_unique<TTrainLogModel>([](double) { return 1440.0; });
    }

    // Builds one set line for a drill; the weight text is always in kilograms. Weight text such as
    // "80%1RM" is stored as it is, unresolved.
    static std::unique_ptr<TDrillSet> Line(int32_t drill, int sets, const QString &reps, const QString &weight)
    {
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = drill;
        line->WSets = sets;
        line->WReps = reps;
        line->WWeight = TWeightWrap(weight, tdtKG);
        return line;
    }

    // Stores a finished 45-minute workout with one bench line on the given day, directly and
    // outside any model. The day's listing shows that duration as "45 mins".
    static void LogWorkout(const QString &name, double day)
    {
        TWorkout w;
        w.Name = name;
        w.WDate = day;
        w.Duration = 45;
        w.WSets.push_back(Line(Bench, 3, QStringLiteral("5"), QStringLiteral("100")));
        SaveLoggedWorkout(w, -1, -1);
    }

    static QStringList Entries(double day) { return test::EnergyEntries(day); }

    // Returns the current tab's header. Tests edit the copy and hand it back through ApplyHeader,
    // which validates it and reports a message and a field to focus.
    static TWorkoutHeader HeaderOf(TTrainLogModel &m) { return m.Header(); }
};

// Start picks its mode from how many workouts are stored on the day: none gives a fresh unsaved
// tab, one opens that workout, and two or more open no tab so the user can choose.
TEST_F(TrainLogTest, OpensByTheNumberOfWorkoutsOnTheDay)
{
    const double may1 = Day(2015, 5, 1);
    {
        auto m = Model();
        EXPECT_EQ(m->Start(may1), TTrainLogModel::stNew);
        ASSERT_EQ(m->Count(), 1);
        EXPECT_EQ(m->Cur().W.Name, QStringLiteral("Workout Log ") + FormatDateShort(may1));
        EXPECT_EQ(m->Cur().W.WDate, may1);
        // A fresh workout shows the standard set of columns, and it is not marked as changed until
        // the user edits it.
        EXPECT_EQ(m->Cur().W.WCols.VisibleCount(), StandardColumnCount);
        EXPECT_FALSE(m->Cur().Changed);
    }
    LogWorkout(QStringLiteral("Push"), may1);
    {
        auto m = Model();
        EXPECT_EQ(m->Start(may1), TTrainLogModel::stOpened);
        ASSERT_EQ(m->Count(), 1);
        EXPECT_EQ(m->Cur().W.Name, QStringLiteral("Push"));
        // The place is the stored day plus the workout's index in that day's list, here 0 for the
        // only one.
        EXPECT_EQ(m->Cur().Place, (TStoredPlace{may1, 0}));
    }
    LogWorkout(QStringLiteral("Pull"), may1);
    {
        auto m = Model();
        EXPECT_EQ(m->Start(may1), TTrainLogModel::stChoose);
        // In choose mode Start opens no tab; the caller must open one, either through OpenLogged
        // or through EnsureWorkout.
        EXPECT_EQ(m->Count(), 0);
        const std::vector<TListedWorkout> listed = TTrainLogModel::LoggedOn(may1);
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[1].Name, QStringLiteral("Pull"));
        EXPECT_EQ(listed[1].Duration, QStringLiteral("45 mins"));
        EXPECT_EQ(TTrainLogModel::LoggedTabCaption(may1), QStringLiteral("Logged Workouts ") + FormatDateShort(may1));
        // OpenLogged returns an empty string on success and a message when that workout is already
        // in a tab, adding no second tab.
        EXPECT_EQ(m->OpenLogged(may1, 1), QString());
        EXPECT_EQ(m->OpenLogged(may1, 1), QStringLiteral("You have already opened this workout"));
        EXPECT_EQ(m->Count(), 1);
        EXPECT_EQ(m->Cur().W.Name, QStringLiteral("Pull"));
    }
    {
        // Nothing picked in the Open dialog: a new workout.
        auto m = Model();
        EXPECT_EQ(m->Start(may1), TTrainLogModel::stChoose);
        // EnsureWorkout only adds a tab when none is open. Its new workout has an empty place, so
        // it has never been saved.
        m->EnsureWorkout();
        EXPECT_EQ(m->Count(), 1);
        EXPECT_TRUE(m->Cur().Place == TStoredPlace{});
    }
    // Deleting the day's workouts leaves the day's record without any: the
    // screen still lets the user choose (a template, say) on that day.
    DeleteLoggedWorkout(may1, 1);
    // With one workout left on the day, Start opens it directly again.
    EXPECT_EQ(Model()->Start(may1), TTrainLogModel::stOpened);
    DeleteLoggedWorkout(may1, 0);
    ASSERT_TRUE(LoggedWorkouts(may1));
    EXPECT_TRUE(LoggedWorkouts(may1)->Workouts.empty());
    EXPECT_TRUE(TTrainLogModel::LoggedOn(may1).empty());
    EXPECT_EQ(Model()->Start(may1), TTrainLogModel::stChoose);
}

// The number of open tabs is capped at MaxOpenWorkouts. Closing the last tab does not leave the
// screen empty; it opens a new dated workout instead.
TEST_F(TrainLogTest, FifteenTabsAtMostAndTheLastCloseOpensANewWorkout)
{
    auto m = Model();
    m->Start(Day(2015, 5, 1));
    while (m->CanOpenMore())
        m->NewTemplate();
    EXPECT_EQ(m->Count(), MaxOpenWorkouts);
    // Once the cap is reached, NewWorkout is refused and the count stays the same.
    m->NewWorkout(Day(2015, 5, 1), 0.5);
    EXPECT_EQ(m->Count(), MaxOpenWorkouts);
    m->CloseCurrent();
    EXPECT_TRUE(m->CanOpenMore());
    while (m->Count() > 1)
        m->CloseCurrent();
    // Templates were opened after the first tab, and closing them one by one from the current tab
    // leaves the first, logged workout as the one survivor.
    EXPECT_TRUE(m->Cur().W.IsTemplate() == false);
    // Closing the only tab replaces it with a fresh workout named from the date given to Start.
    m->CloseCurrent();
    ASSERT_EQ(m->Count(), 1);
    EXPECT_EQ(m->Cur().W.Name, QStringLiteral("Workout Log ") + FormatDateShort(Day(2015, 5, 1)));
}

// Templates are found by their position in the stored template list. Deleting one shifts the later
// ones down by one, and the open tabs follow that shift.
TEST_F(TrainLogTest, TemplatesOpenOnceAndDeletingMovesTheOthersDown)
{
    {
        auto m = Model();
        m->Start(Day(2015, 5, 1));
        for (const char *name : {"A", "B", "C"}) {
            m->NewTemplate();
            TWorkoutHeader h = HeaderOf(*m);
            h.Name = QString::fromLatin1(name);
            ASSERT_TRUE(m->ApplyHeader(h).Ok());
            m->Save();
        }
        // Positions are zero-based, so the third template saved sits at position 2.
        EXPECT_EQ(m->Cur().TemplatePos, 2);
    }
    auto m = Model();
    m->Start(Day(2015, 5, 1));
    ASSERT_EQ(TTrainLogModel::TemplateList().size(), 3u);
    // A template stores no duration, so its listing shows "N/A".
    EXPECT_EQ(TTrainLogModel::TemplateList()[0].Duration, QStringLiteral("N/A"));
    EXPECT_EQ(m->OpenTemplate(0), QString());
    EXPECT_EQ(m->OpenTemplate(2), QString());
    EXPECT_EQ(m->OpenTemplate(2), QStringLiteral("You have already opened this workout template"));
    // Three tabs: the workout Start opened plus templates 0 and 2. The second OpenTemplate(2) was
    // refused.
    EXPECT_EQ(m->Count(), 3);
    m->SetCurrent(1);
    EXPECT_EQ(m->DeleteQuestion(), QStringLiteral("Do you really want to delete A?"));
    m->DeleteCurrent();
    ASSERT_EQ(Templates().size(), 2u);
    EXPECT_EQ(Templates()[0].Name, QStringLiteral("B"));
    // "C" moved from position 2 to 1: opening position 1 finds it open.
    EXPECT_EQ(m->OpenTemplate(1), QStringLiteral("You have already opened this workout template"));
}

// Checks the header validation: the messages returned and the field each one focuses. It also
// checks that a new workout's default name follows its date until the user types one.
TEST_F(TrainLogTest, HeaderChecksAndTheDateRenamesAnUntouchedName)
{
    auto m = Model();
    const double may1 = Day(2015, 5, 1);
    const double may2 = Day(2015, 5, 2);
    m->Start(may1);

    struct Case
    {
        const char *met;
        const char *message;
        TLogField focus;
    };
    // Only a non-negative whole number passes as a MET value here; a blank passes as "no value". A
    // rejected value is not applied.
    const Case cases[] = {
        {"abc", "Please, enter a valid MET value", lfMET},
        {"23.5", "Please, enter a valid MET value", lfMET},
        {"-1", "Please, enter a valid MET value", lfMET},
        {"23", "", lfNone},
        {"", "", lfNone},
    };
    for (const Case &c : cases) {
        TWorkoutHeader h = HeaderOf(*m);
        h.MET = QString::fromLatin1(c.met);
        const TLogCheck check = m->ApplyHeader(h);
        EXPECT_EQ(check.Message, QString::fromLatin1(c.message)) << c.met;
        EXPECT_EQ(check.Focus, c.focus) << c.met;
    }
    // The last case was the blank MET, which is stored as -1.
    EXPECT_EQ(m->Cur().W.MET, -1);

    TWorkoutHeader h = HeaderOf(*m);
    h.Date = -1;
    EXPECT_EQ(m->ApplyHeader(h).Message, QStringLiteral("Please select a workout date!"));
    h = HeaderOf(*m);
    h.Duration = QStringLiteral("4o");
    h.Name = QStringLiteral("  Legs  ");
    // CheckDuration is a separate, stricter check. ApplyHeader still accepts "4o" below and stores
    // it as 0 minutes.
    EXPECT_EQ(TTrainLogModel::CheckDuration(h.Duration),
              QStringLiteral("Please select a numeric value for the workout duration!"));
    EXPECT_EQ(TTrainLogModel::CheckDuration(QStringLiteral("40")), QString());
    ASSERT_TRUE(m->ApplyHeader(h).Ok());
    EXPECT_EQ(m->Cur().W.Duration, 0);
    // The name is trimmed on apply.
    EXPECT_EQ(m->Cur().W.Name, QStringLiteral("Legs"));

    // A blank duration counts 0 minutes too; leaving a new workout's blank
    // duration blank is no change.
    m->NewWorkout(may1, 0.5);
    // A new workout starts with -1 minutes, which the header shows as a blank duration.
    EXPECT_EQ(m->Cur().W.Duration, -1);
    h = HeaderOf(*m);
    EXPECT_EQ(h.Duration, QString());
    ASSERT_TRUE(m->ApplyHeader(h).Ok());
    EXPECT_EQ(m->Cur().W.Duration, 0);
    // Going from -1 to 0 for a blank duration does not count as an edit, so Changed stays false.
    EXPECT_FALSE(m->Cur().Changed);
    h.Duration = QStringLiteral("25");
    ASSERT_TRUE(m->ApplyHeader(h).Ok());
    EXPECT_TRUE(m->Cur().Changed);
    h.Duration = QStringLiteral("  ");
    ASSERT_TRUE(m->ApplyHeader(h).Ok());
    // Whitespace-only duration text is treated like a blank and stored as 0.
    EXPECT_EQ(m->Cur().W.Duration, 0);

    // A new workout's untouched name follows the date; a typed one stays.
    m->NewWorkout(may1, 0.5);
    const QString name = m->Cur().Caption;
    // ChangeDate returns the name to show. A caption still equal to the default name is
    // regenerated for the new date.
    EXPECT_EQ(m->ChangeDate(may2, name), QStringLiteral("Workout Log ") + FormatDateShort(may2));
    EXPECT_EQ(m->Cur().Caption, QStringLiteral("Workout Log ") + FormatDateShort(may2));
    // A name the user typed is kept as it is, while the date still changes.
    EXPECT_EQ(m->ChangeDate(may1, QStringLiteral("Heavy day")), QStringLiteral("Heavy day"));
    EXPECT_EQ(m->Cur().W.WDate, may1);

    m->NewTemplate();
    h = HeaderOf(*m);
    h.Name = QStringLiteral("   ");
    const TLogCheck blank = m->ApplyHeader(h);
    // A template needs a non-blank name; whitespace alone fails, and the name field gets focus.
    EXPECT_EQ(blank.Message, QStringLiteral("Please, enter a name for the workout template!"));
    EXPECT_EQ(blank.Focus, lfName);
}

// With 1 kcal a minute, MET 6 over 60 minutes gives 6 × 60 × 1 = 360 kcal in total. The test also
// checks the additional figure, the N/A cases and the kJ conversion.
TEST_F(TrainLogTest, EnergyFromMETAndDuration)
{
    auto m = Model();
    m->Start(Day(2015, 5, 1));
    TEnergySummary e = m->Energy(QStringLiteral("6"), QStringLiteral("60"), Day(2015, 5, 1));
    EXPECT_EQ(e.Title, QStringLiteral("Calorie Expenditure"));
    EXPECT_EQ(e.TotalCaption, QStringLiteral("Total Calories"));
    EXPECT_EQ(e.Total, QStringLiteral("360 cals"));
    // The additional energy is the part above resting; at MET 1 it comes out as 0.
    EXPECT_EQ(e.Additional, QStringLiteral("288 cals"));
    e = m->Energy(QStringLiteral("1"), QStringLiteral("60"), -1);
    EXPECT_EQ(e.Additional, QStringLiteral("0 cals"));
    // A blank, out-of-range (24) or non-numeric MET yields N/A for both figures rather than a
    // number.
    for (const char *met : {"", "24", "x"}) {
        e = m->Energy(QString::fromLatin1(met), QStringLiteral("60"), -1);
        EXPECT_EQ(e.Total, QStringLiteral("N/A")) << met;
        EXPECT_EQ(e.Additional, QStringLiteral("N/A")) << met;
    }
    // A non-numeric duration also gives N/A.
    EXPECT_EQ(m->Energy(QStringLiteral("6"), QStringLiteral("1h"), -1).Total, QStringLiteral("N/A"));

    Configurator().SetEnergySystem(eKJ);
    e = m->Energy(QStringLiteral("6"), QStringLiteral("60"), Day(2015, 5, 1));
    EXPECT_EQ(e.Title, QStringLiteral("Energy Expenditure"));
    EXPECT_EQ(e.AdditionalCaption, QStringLiteral("Additional Kilojoules"));
    // Switching to kilojoules converts the same kcal figures: 360 × 4.184 ≈ 1506 and 288 × 4.184 ≈
    // 1205, rounded.
    EXPECT_EQ(e.Total, QStringLiteral("1506 kj"));
    EXPECT_EQ(e.Additional, QStringLiteral("1205 kj"));
}

// Saving adds one numbered energy entry per workout on the day. Deleting a workout renumbers the
// later entries and moves the open tab's stored place along with them.
TEST_F(TrainLogTest, SavingGivesTheDayItsEntryAndDeletingRenumbers)
{
    const double may1 = Day(2015, 5, 1);
    auto m = Model();
    m->Start(may1);
    for (const char *name : {"First", "Second"}) {
        m->NewWorkout(may1, 0.25);
        TWorkoutHeader h = HeaderOf(*m);
        h.Name = QString::fromLatin1(name);
        h.MET = QStringLiteral("6");
        h.Duration = QStringLiteral("60");
        ASSERT_TRUE(m->ApplyHeader(h).Ok());
        EXPECT_TRUE(m->Cur().Changed);
        m->Save();
        EXPECT_FALSE(m->Cur().Changed);
    }
    // Entries are numbered from 1 in the order the workouts were saved.
    EXPECT_EQ(Entries(may1), (QStringList{QStringLiteral("1:First"), QStringLiteral("2:Second")}));
    TDBC *energy = FindDatedRecord(TCalStat::Kind, may1);
    ASSERT_TRUE(energy);
    // The day's calorie record holds the saved header's MET and minutes.
    EXPECT_EQ(CalStatOf(energy).SECE[0]->secMET, 6.0f);
    EXPECT_EQ(CalStatOf(energy).SECE[0]->secDUR, 60);

    // Deleting the first: the second's entry and its open tab move to position 0.
    m->SetCurrent(1);
    m->DeleteCurrent();
    EXPECT_EQ(Entries(may1), QStringList{QStringLiteral("1:Second")});
    ASSERT_EQ(LoggedWorkouts(may1)->Workouts.size(), 1u);
    EXPECT_EQ(m->Cur().W.Name, QStringLiteral("Second"));
    EXPECT_EQ(m->Cur().Place, (TStoredPlace{may1, 0}));
    // An empty CloseQuestion means the tab can close without asking, because nothing in it is
    // unsaved.
    EXPECT_EQ(m->CloseQuestion(m->Current()), QString());

    // Saving again after a change keeps one entry.
    TWorkoutHeader h = HeaderOf(*m);
    h.Name = QStringLiteral("Second, renamed");
    ASSERT_TRUE(m->ApplyHeader(h).Ok());
    // After an edit, closing asks to save, and the tab is listed among the unsaved ones.
    EXPECT_EQ(m->CloseQuestion(m->Current()),
              QStringLiteral("Second, renamed is not saved. Do you want to save it now?"));
    EXPECT_EQ(m->UnsavedTabs(), std::vector<int>{m->Current()});
    m->Save();
    // Saving the renamed workout updates its entry in place rather than adding a second one.
    EXPECT_EQ(Entries(may1), QStringList{QStringLiteral("1:Second, renamed")});
}

TEST_F(TrainLogTest, LineCommandsAndTheClipboard)
{
    auto m = Model();
    m->Start(Day(2015, 5, 1));
    TWorkout &w = m->Cur().W;
    w.WSets.push_back(Line(Bench, 3, QStringLiteral("5"), QStringLiteral("100")));
    // The row numbers passed to the model's line commands start at 1, so row 1 puts the section at
    // index 0, ahead of the bench line.
    m->InsertSection(1);
    ASSERT_EQ(w.LineCount(), 2);
    EXPECT_EQ(w.SectionAt(0)->Name, QStringLiteral("A New Section"));
    EXPECT_TRUE(m->Cur().Changed);

    // A section past the end first fills the rows before it.
    m->InsertSection(5);
    EXPECT_EQ(w.LineCount(), 5);
    EXPECT_TRUE(w.SectionAt(4));
    EXPECT_FALSE(m->InsertEmptyRow(7));
    // Deleting row 5 removes the second section, and dropping trailing blanks leaves the section
    // and the bench line.
    ASSERT_TRUE(m->DeleteRow(5));
    w.DropTrailingEmptyLines();
    ASSERT_EQ(w.LineCount(), 2);

    // RepeatRow(2) duplicates the bench line, giving section, bench, bench.
    EXPECT_TRUE(m->RepeatRow(2));
    EXPECT_EQ(w.LineCount(), 3);
    // Row 1 is already at the top, so it stays at 1.
    EXPECT_EQ(m->MoveRowUp(1), 1);
    // Moving the last row down inserts an empty line above it: section, bench, empty, bench. The
    // returned row is 4.
    EXPECT_EQ(m->MoveRowDown(3), 4);
    EXPECT_EQ(w.LineCount(), 4);
    EXPECT_EQ(w.SetAt(2)->WDrillID, -1);
    EXPECT_EQ(w.SetAt(3)->WDrillID, Bench);
    // Moving it back up swaps it with the empty line, giving section, bench, bench, empty.
    EXPECT_EQ(m->MoveRowUp(4), 3);

    // Copying the section takes its scope (up to the empty line).
    ASSERT_TRUE(m->CopyRow(1));
    ASSERT_EQ(LineClipboard().size(), 3u);
    EXPECT_TRUE(LineClipboard()[0]->IsSection());
    m->NewTemplate();
    ASSERT_TRUE(m->Paste(1));
    EXPECT_EQ(m->Cur().W.LineCount(), 3);
    // The clipboard outlives the screen.
    m.reset();
    EXPECT_EQ(LineClipboard().size(), 3u);
}

// Relative weights stay as text when pasted into a template. In a logged workout they are resolved
// against the drill's recorded personal record.
TEST_F(TrainLogTest, PastingRelativeWeightsResolvesThemInLoggedWorkoutsOnly)
{
    const double may1 = Day(2015, 5, 1);
    AddWeightPR(Bench, Day(2015, 4, 1), QStringLiteral("100"), 5);
    auto m = Model();
    m->Start(may1);
    m->NewTemplate();
    // This edits tab 1, the new template, directly; tab 0 is the workout Start opened.
    m->Cur().W.WSets.push_back(Line(Bench, 1, QStringLiteral("5"), QStringLiteral("80%1RM")));
    m->CopyWorkout();

    // Pasting into the template itself keeps "80%1RM", so the template now has two such lines.
    ASSERT_TRUE(m->Paste(1));
    EXPECT_EQ(m->Cur().W.SetAt(0)->WWeight.Quant, QStringLiteral("80%1RM"));
    m->SetCurrent(0);
    ASSERT_TRUE(m->Paste(1));
    // Pasted into the dated workout, the same line becomes a figure derived from the 100 kg × 5
    // record.
    EXPECT_EQ(m->Cur().W.SetAt(0)->WWeight.Quant, QStringLiteral("90.009"));

    // Dragging the template's tab onto the logged one does the same.
    m->Cur().W.WSets.clear();
    m->Cur().Changed = false;
    // Dragging tab 1 onto tab 0 copies the template's two lines into tab 0, makes tab 0 current
    // and marks it changed, resolving each line as a paste does.
    ASSERT_TRUE(m->DragOnto(1, 0));
    EXPECT_EQ(m->Current(), 0);
    EXPECT_TRUE(m->Cur().Changed);
    ASSERT_EQ(m->Cur().W.LineCount(), 2);
    EXPECT_EQ(m->Cur().W.SetAt(0)->WWeight.Quant, QStringLiteral("90.009"));
    EXPECT_EQ(m->Cur().W.SetAt(1)->WWeight.Quant, QStringLiteral("90.009"));
}

// The section summary counts the lines in the section's scope times the section's repeat count.
// The workout summary counts every line once.
TEST_F(TrainLogTest, SummaryTexts)
{
    auto m = Model();
    m->Start(Day(2015, 5, 1));
    TWorkout &w = m->Cur().W;
    m->InsertSection(1);
    w.SectionAt(0)->Name = QStringLiteral("Circuit");
    w.SectionAt(0)->Reps = 3;
    w.SectionAt(0)->Duration = 600;
    w.WSets.push_back(Line(Bench, 3, QStringLiteral("10"), QStringLiteral("100")));
    w.WSets.push_back(std::make_unique<TDrillSet>());
    w.WSets.push_back(Line(Bench, 1, QStringLiteral("5"), QStringLiteral("80%1RM")));

    const TSectionSummary s = m->SectionSummary(1);
    EXPECT_EQ(s.Title, QStringLiteral("Section Circuit (repeat 3 times)"));
    EXPECT_EQ(s.Duration, QStringLiteral("10 mins"));
    // Only the first bench line is in the section's scope, since the empty line ends it: 3 × 10 =
    // 30 lifts, times 3 repeats = 90.
    EXPECT_EQ(s.Lifts, QStringLiteral("90 lifts"));
    EXPECT_EQ(s.Volume, QStringLiteral("9000 kg"));
    // Volume is 30 × 100 kg × 3 = 9000 kg; over 600 seconds, which is 10 minutes, that gives 900
    // kg/min.
    EXPECT_EQ(s.Density, QStringLiteral("900 kg/min"));
    EXPECT_EQ(s.Intensity, QStringLiteral("N/A"));
    // Index 2 is the empty line, which belongs to no section. Index 3, past the scope, gives a
    // summary with no volume.
    EXPECT_EQ(m->SectionSummary(2).Title, QStringLiteral("No Section Data"));
    EXPECT_EQ(m->SectionSummary(3).Volume, QString());

    w.SectionAt(0)->Reps = 1;
    w.SectionAt(0)->Duration = 59;
    w.SectionAt(0)->Name = QStringLiteral("A rather long name for a warm-up section");
    const TSectionSummary once = m->SectionSummary(0);
    // Titles are cut to 38 characters with Ellipsize.
    EXPECT_EQ(once.Title, Ellipsize(QStringLiteral("Section A rather long name for a warm-up section"), 38));
    EXPECT_EQ(once.Title.size(), 38);
    // A 59-second duration shows as NOT SET, and the density is then N/A.
    EXPECT_EQ(once.Duration, QStringLiteral("NOT SET"));
    EXPECT_EQ(once.Density, QStringLiteral("N/A"));

    const TWorkoutSummary t = m->WorkoutSummary(QStringLiteral("60"));
    EXPECT_EQ(t.Volume, QStringLiteral("3000 kg"));
    // The workout summary counts both bench lines once each: 30 + 5 = 35 lifts. Only the 100 kg
    // line adds volume (3000 kg), so over 60 minutes the density is 50 kg/min.
    EXPECT_EQ(t.Lifts, QStringLiteral("35 lifts"));
    EXPECT_EQ(t.Duration, QStringLiteral("60 min"));
    EXPECT_EQ(t.Density, QStringLiteral("50 kg/min"));
    // The intensity comes from the 80%1RM line.
    EXPECT_EQ(t.Intensity, QStringLiteral("80%"));
    // With no duration the density cannot be worked out, so it is N/A.
    EXPECT_EQ(m->WorkoutSummary(QString()).Density, QStringLiteral("N/A"));
}

// Checks that the printed page escapes user text such as names, notes and drill names. It also
// checks that only the http image link is kept, and that the exercise section appears only when
// PrintDrills is on.
TEST_F(TrainLogTest, PrintOutEscapesEveryValueAndListsTheExercises)
{
    auto m = Model();
    m->Start(Day(2015, 5, 1));
    TWorkout &w = m->Cur().W;
    w.Name = QStringLiteral("Push <b>day</b>");
    w.Notes = QStringLiteral("Tom's \"best\" & more");
    w.WSets.push_back(Line(Bench, 3, QStringLiteral("5"), QStringLiteral("100")));
    auto curl = Line(Curl, 2, QStringLiteral("8"), QStringLiteral("20"));
    curl->WLimb = lLeft;
    curl->WNotes = QStringLiteral("<script>x</script>");
    w.WSets.push_back(std::move(curl));
    w.WSets.push_back(Line(Bench, 1, QStringLiteral("3"), QStringLiteral("110")));
    auto finisher = std::make_unique<TWSection>();
    finisher->Name = QStringLiteral("Finisher");
    w.WSets.push_back(std::move(finisher));
    w.WSets.push_back(Line(Bench, 1, QStringLiteral("20"), QStringLiteral("40")));
    // The Curl image link is a script URL and must not reach the page. Bench's http link is
    // printed as the only image.
    FindDrill(Curl)->URLImage = QStringLiteral("javascript:alert(1)");
    FindDrill(Bench)->URLImage = QStringLiteral("https://example.org/bench.png");

    TrainOptions().PrintDrills = true;
    TMyReport report;
    BuildWorkoutReport(report, w, m->WorkoutSummary(QStringLiteral("30")));
    report.Finish();
    const QString page = report.PageText();
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>Push &lt;b&gt;day&lt;/b&gt;</h1>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Tom&apos;s &quot;best&quot; &amp; more<br>")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    // A unilateral line's limb is added in brackets after the escaped drill name.
    EXPECT_TRUE(page.contains(QStringLiteral("Curl &lt;Pro&gt; (Left)")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"trc\">Number of Lifts</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>Exercise Information</h2>")));
    EXPECT_EQ(page.count(QStringLiteral("<img src=")), 1);
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"https://example.org/bench.png\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("javascript:")));
    // In the workout's table a section name and notes are left-aligned text,
    // an exercise name on a set row is centred like the figures.
    const QString table = page.left(page.indexOf(u"Exercise Information"));
    EXPECT_TRUE(table.contains(QStringLiteral("<td class=\"trl\">Finisher</td>")));
    EXPECT_TRUE(table.contains(QStringLiteral("<td class=\"trc\">Bench Press</td>")));
    EXPECT_FALSE(table.contains(QStringLiteral("<td class=\"trl\">Bench Press</td>")));
    EXPECT_TRUE(table.contains(QStringLiteral("<td class=\"trl\">&lt;script&gt;x&lt;/script&gt;</td>")));
    // One information row per exercise, in order of first use.
    EXPECT_EQ(page.count(QStringLiteral("<td class=\"trl\">&nbsp;</td>")), 2);
    // In the Exercise Information part, Bench Press comes before Curl because it is used first in
    // the workout.
    EXPECT_LT(page.indexOf(QStringLiteral("<td class=\"trl\">Bench Press</td>"), page.indexOf(u"Exercise Information")),
              page.indexOf(QStringLiteral("<td class=\"trl\">Curl &lt;Pro&gt;</td>")));

    // With PrintDrills off, the report has no exercise information section at all.
    TrainOptions().PrintDrills = false;
    TMyReport plain;
    BuildWorkoutReport(plain, w, m->WorkoutSummary(QStringLiteral("30")));
    EXPECT_FALSE(plain.ReportHTML.join(u'\n').contains(u"Exercise Information"));
}

} // namespace
