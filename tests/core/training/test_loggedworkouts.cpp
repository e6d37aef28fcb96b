// Logged workouts: saving, re-saving, moving and deleting, with the day's
// energy entries kept in step with the workouts' positions.
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyRecords.h"
#include "core/storage/VarConsts.h"
#include "core/training/TrainDB.h"

#include "TrainingTestSupport.h"

using namespace korvane;
using korvane::test::Day;
using korvane::test::TrainingTest;

namespace {

// Drives the logged-workout store through SaveLoggedWorkout, DeleteLoggedWorkout and
// LoggedWorkouts, and checks that the day's energy record holds one entry per workout, numbered by
// the workout's position in the day's list. Each test builds workouts with the Workout helper and
// stores them; most then commit and log in again so the checks read what was written to storage,
// not what is held in memory. SaveLoggedWorkout takes the place a workout had before (-1, -1 for a
// new one) and returns the place it now holds; re-saving takes it out of the old place and appends
// it. Hand-added activities in the same energy record keep their entries while the workout entries
// are renumbered around them.
class LoggedWorkoutsTest : public TrainingTest
{
protected:
    void SetUp() override
    {
        RegisterEnergyRecordKinds();
        TrainingTest::SetUp();
        AddDrill(30, QStringLiteral("Bench Press"), tdmWeight);
    }

    // One workout with a single bench line, at TOD 0.75 of the day; MET and duration can be varied
    // so the energy entry's copies of them can be checked.
    static TWorkout Workout(const QString &name, double day, float met = 6, int duration = 60)
    {
        TWorkout w;
        w.Name = name;
        w.WDate = day;
        w.TOD = 0.75;
        w.MET = met;
        w.Duration = duration;
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = 30;
        line->WSets = 3;
        line->WReps = QStringLiteral("5");
        line->WWeight.Quant = QStringLiteral("100");
        w.WSets.push_back(std::move(line));
        return w;
    }

    /** The day's workouts by name, in list order. */
    static QStringList Workouts(double day)
    {
        QStringList names;
        // A day with nothing logged has no wrapper, which gives an empty list.
        if (const TWWrapper *wrapper = LoggedWorkouts(day)) {
            for (const TWorkout &w : wrapper->Workouts)
                names.append(w.Name);
        }
        return names;
    }

    static QStringList Entries(double day) { return test::EnergyEntries(day); }

    // Adds a hand-entered activity to the day's energy record and saves it at once; it shows up as
    // 0:name in the expected entry lists.
    static void AddActivity(double day, const QString &name)
    {
        TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
        auto entry = std::make_unique<TSECERec>();
        entry->secName = name;
        entry->secMET = 8;
        entry->secDUR = 30;
        CalStatOf(holder).SECE.push_back(std::move(entry));
        holder->Save();
    }
};

TEST_F(LoggedWorkoutsTest, SavingAppendsTheWorkoutAndItsEnergyEntry)
{
    const double day = Day(2015, 3, 10);
    AddActivity(day, QStringLiteral("Cycling"));
    EXPECT_EQ(SaveLoggedWorkout(Workout(QStringLiteral("A"), day), -1, -1), (TStoredPlace{day, 0}));
    // B is dated half a day later yet is placed on the same day at index 1, so the returned place
    // uses the day alone.
    EXPECT_EQ(SaveLoggedWorkout(Workout(QStringLiteral("B"), day + 0.5, -3, -1), -1, -1), (TStoredPlace{day, 1}));
    CommitAll();
    Relogin();

    EXPECT_EQ(Workouts(day), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Entries read as number:name; each workout's entry carries its list position plus one and
    // comes after the activity added first.
    EXPECT_EQ(Entries(day), (QStringList{QStringLiteral("0:Cycling"), QStringLiteral("1:A"), QStringLiteral("2:B")}));
    const TCalStat &energy = CalStatOf(FindDatedRecord(TCalStat::Kind, day));
    const TSECERec &a = *energy.SECE[1];
    // The entry copies the workout's time of day, MET and duration.
    EXPECT_EQ(a.secTime, 0.75);
    EXPECT_EQ(a.secMET, 6.0f);
    EXPECT_EQ(a.secDUR, 60);
    const TSECERec &b = *energy.SECE[2];
    EXPECT_EQ(b.secMET, 0.0f); // no MET and no duration count as 0
    EXPECT_EQ(b.secDUR, 0);

    const TWorkout &stored = LoggedWorkouts(day)->Workouts[0];
    EXPECT_EQ(stored.LineCount(), 1);
    EXPECT_EQ(stored.SetAt(0)->WWeight.Quant, QStringLiteral("100"));
}

TEST_F(LoggedWorkoutsTest, ResavingMovesTheWorkoutToTheEndAndRenumbers)
{
    const double day = Day(2015, 3, 10);
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        SaveLoggedWorkout(Workout(name, day), -1, -1);
    AddActivity(day, QStringLiteral("Walking"));

    TWorkout b = Workout(QStringLiteral("B2"), day);
    b.WSets.push_back(std::make_unique<TDrillSet>()); // trailing empty line: not stored
    // Re-saving from (day, 1) takes B out and appends B2, so its new place is index 2 and C moves
    // up to 1.
    EXPECT_EQ(SaveLoggedWorkout(b, day, 1), (TStoredPlace{day, 2}));
    EXPECT_EQ(Workouts(day), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B2")}));
    // B2's entry goes to the end, after Walking, and A's and C's entries are renumbered to their
    // positions without moving.
    EXPECT_EQ(Entries(day), (QStringList{QStringLiteral("1:A"), QStringLiteral("2:C"), QStringLiteral("0:Walking"),
                                         QStringLiteral("3:B2")}));
    EXPECT_EQ(LoggedWorkouts(day)->Workouts[2].LineCount(), 1);
    EXPECT_EQ(b.LineCount(), 2); // the caller's copy is left alone

    // The place another open workout of the day remembers follows the removal.
    TStoredPlace c{day, 2};
    // Removing index 1 on the same day shifts a remembered index 2 down to 1.
    c.AfterRemoval(day, 1);
    EXPECT_EQ(c, (TStoredPlace{day, 1}));

    CommitAll();
    Relogin();
    EXPECT_EQ(Workouts(day), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B2")}));
    EXPECT_EQ(Entries(day).size(), 4);
}

TEST_F(LoggedWorkoutsTest, DeletingRenumbersTheLaterEntries)
{
    const double day = Day(2015, 3, 10);
    SaveLoggedWorkout(Workout(QStringLiteral("A"), day), -1, -1);
    SaveLoggedWorkout(Workout(QStringLiteral("B"), day), -1, -1);
    // Removing index 0 moves B up to index 0, and its entry number drops from 2 to 1.
    DeleteLoggedWorkout(day, 0);
    EXPECT_EQ(Workouts(day), (QStringList{QStringLiteral("B")}));
    EXPECT_EQ(Entries(day), (QStringList{QStringLiteral("1:B")}));

    DeleteLoggedWorkout(day, 5); // no such workout: nothing changes
    // A day with nothing logged is also left alone.
    DeleteLoggedWorkout(Day(2015, 3, 11), 0);
    EXPECT_EQ(Entries(day), (QStringList{QStringLiteral("1:B")}));

    // Removing the day's last workout leaves no entries at all after reload.
    DeleteLoggedWorkout(day, 0);
    CommitAll();
    Relogin();
    EXPECT_TRUE(Workouts(day).isEmpty());
    EXPECT_TRUE(Entries(day).isEmpty());
}

TEST_F(LoggedWorkoutsTest, ChangingTheDateMovesTheWorkout)
{
    const double march = Day(2015, 3, 10);
    const double may = Day(2015, 5, 2); // another period file
    SaveLoggedWorkout(Workout(QStringLiteral("A"), march), -1, -1);
    SaveLoggedWorkout(Workout(QStringLiteral("B"), march), -1, -1);
    SaveLoggedWorkout(Workout(QStringLiteral("X"), may), -1, -1);

    TWorkout a = Workout(QStringLiteral("A"), may);
    // Saving A with a May date and its March place removes it from March and appends it after X,
    // at May index 1; B's March entry becomes 1:B.
    EXPECT_EQ(SaveLoggedWorkout(a, march, 0), (TStoredPlace{may, 1}));
    CommitAll();
    Relogin();
    EXPECT_EQ(Workouts(march), (QStringList{QStringLiteral("B")}));
    EXPECT_EQ(Entries(march), (QStringList{QStringLiteral("1:B")}));
    EXPECT_EQ(Workouts(may), (QStringList{QStringLiteral("X"), QStringLiteral("A")}));
    EXPECT_EQ(Entries(may), (QStringList{QStringLiteral("1:X"), QStringLiteral("2:A")}));
}

TEST_F(LoggedWorkoutsTest, TemplatesAreNotLogged)
{
    TWorkout t = Workout(QStringLiteral("T"), -1);
    // A date of -1 marks a template, which SaveLoggedWorkout refuses with EInternalError, and no
    // dated record is created.
    EXPECT_THROW(SaveLoggedWorkout(t, -1, -1), EInternalError);
    EXPECT_TRUE(DatedRecords().List(WorkoutsKind).empty());
}

} // namespace
