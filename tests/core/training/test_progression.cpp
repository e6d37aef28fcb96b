// The next workout over a constructed history: raise after every set made,
// keep after a miss, 10 % lighter after two misses in a row, per-exercise
// increments, pounds, rounding, and accepting line by line.
#include "core/energy/EnergyRecords.h"
#include "core/training/Progression.h"

#include "TrainingTestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Checks the proposals made for the next session, either from a template (ProposeFromTemplate) or
// from the last session (ProposeFromLastTime), over workouts built in memory and passed newest
// first. Each proposal line names the workout line it belongs to by index, with a step (raise,
// keep, deload or none), a new weight and a reason; AcceptedLines turns the accepted ones into
// workout lines. The fixture's rules work in kg with 2.5 kg rounding, and tests change them where
// they need pounds or an exercise's own increment. The last test stores workouts in the log and
// reads them back through RecentWorkouts.
constexpr int32_t Bench = 30;
constexpr int32_t Squat = 31;
constexpr int32_t Plank = 32;

// One line as Make takes it: exercise, sets, reps and weight texts, in kg unless a unit is given.
struct L
{
    int32_t drill;
    int sets;
    const char *reps;
    const char *weight;
    TWeightType unit = tdtKG;
};

TWorkout Make(double date, std::initializer_list<L> lines)
{
    TWorkout w;
    w.WDate = date;
    w.Name = QStringLiteral("W");
    for (const L &l : lines) {
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = l.drill;
        line->WSets = l.sets;
        line->WReps = QString::fromLatin1(l.reps);
        line->WWeight = TWeightWrap(QString::fromLatin1(l.weight), l.unit);
        w.WSets.push_back(std::move(line));
    }
    return w;
}

// Dated -1, the date that marks a template.
TWorkout Template(std::initializer_list<L> lines)
{
    TWorkout w = Make(-1, lines);
    w.Name = QStringLiteral("5x5");
    return w;
}

class Progression : public TrainingTest
{
protected:
    void SetUp() override
    {
        RegisterEnergyRecordKinds();
        TrainingTest::SetUp();
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(Squat, QStringLiteral("Squat"), tdmWeight);
        AddDrill(Plank, QStringLiteral("Plank"), tdmTime);
    }

    // Each test gets its own copy and may change it before proposing.
    TProgressionRules rules = [] {
        TProgressionRules r;
        r.Unit = tdtKG;
        r.Rounding.Increment = 2.5;
        r.Rounding.Unit = tdtKG;
        return r;
    }();

    // Finds the proposal for one line index; nullptr means that line got none.
    static const TProposalLine *For(const TProposal &p, int line)
    {
        for (const TProposalLine &l : p.Lines) {
            if (l.Line == line)
                return &l;
        }
        return nullptr;
    }
};

TEST_F(Progression, TemplateRaisesKeepsOrDeloadsByTheLastSessions)
{
    const TWorkout plan = Template({{Bench, 5, "5", ""}, {Squat, 3, "5", "80%1RM"}});
    const std::vector<TWorkout> history = {
        // newest first: bench made every set; squat missed twice in a row
        Make(Day(2015, 3, 13), {{Bench, 5, "5", "100"}, {Squat, 2, "5", "120"}, {Squat, 1, "3", "120"}}),
        Make(Day(2015, 3, 11), {{Bench, 4, "5", "97.5"}, {Bench, 1, "4", "97.5"}, {Squat, 3, "4", "120"}}),
    };
    // Bench made 5 × 5 at 100 last time, so 100 + 2.5 = 102.5; squat fell short at 120 in both
    // sessions (a 3, then 4s), two misses in a row, so a deload.
    const TProposal p = ProposeFromTemplate(plan, history, rules);
    ASSERT_TRUE(p.Error.isEmpty()) << p.Error.toStdString();
    ASSERT_EQ(p.Lines.size(), 2u);
    const TProposalLine *bench = For(p, 0);
    ASSERT_TRUE(bench);
    EXPECT_EQ(bench->Step, psRaise);
    EXPECT_DOUBLE_EQ(bench->NewWeight, 102.5);
    EXPECT_EQ(bench->Before, QStringLiteral("100 kg"));
    EXPECT_EQ(bench->Reason, QStringLiteral("Every set at 100 kg made 5 reps: 2.5 kg more."));
    const TProposalLine *squat = For(p, 1);
    ASSERT_TRUE(squat);
    EXPECT_EQ(squat->Step, psDeload);
    EXPECT_DOUBLE_EQ(squat->NewWeight, 107.5) << "120 × 0.9 = 108, rounded to 2.5 kg steps";

    // Accepting writes the loads into the template's lines; a refused line keeps its text.
    TProposal partly = p;
    partly.Lines[1].Accepted = false;
    const TWLineList lines = AcceptedLines(partly);
    // Both template lines come back, in their order.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(static_cast<TDrillSet &>(*lines[0]).WWeight, TWeightWrap(QStringLiteral("102.5"), tdtKG));
    EXPECT_EQ(static_cast<TDrillSet &>(*lines[0]).WReps, QStringLiteral("5"));
    EXPECT_EQ(static_cast<TDrillSet &>(*lines[1]).WWeight.Quant, QStringLiteral("80%1RM"));
}

TEST_F(Progression, OneMissKeepsTheLoadAndNoHistoryProposesNothing)
{
    const TWorkout plan = Template({{Bench, 3, "8", ""}, {Squat, 3, "5", ""}, {Plank, 1, "", ""}});
    const std::vector<TWorkout> history = {
        Make(Day(2015, 3, 13), {{Bench, 2, "8", "60"}, {Bench, 1, "7", "60"}}),
        Make(Day(2015, 3, 11), {{Bench, 3, "8", "57.5"}}),
    };
    // Bench missed one set at 60 (a 7 of 8) after a made session at 57.5, so the load stays; squat
    // has no session at all.
    const TProposal p = ProposeFromTemplate(plan, history, rules);
    ASSERT_EQ(p.Lines.size(), 2u) << "the plank is no weight exercise";
    EXPECT_EQ(For(p, 0)->Step, psKeep);
    EXPECT_DOUBLE_EQ(For(p, 0)->NewWeight, 60);
    EXPECT_EQ(For(p, 1)->Step, psNone);
    EXPECT_FALSE(For(p, 1)->Accepted);
    EXPECT_EQ(For(p, 1)->Reason, QStringLiteral("No earlier session with a weight to go by."));

    // A template of non-weight lines only, or an empty history, gives an error instead of lines.
    EXPECT_FALSE(ProposeFromTemplate(Template({{Plank, 1, "", ""}}), history, rules).Error.isEmpty());
    EXPECT_FALSE(ProposeFromLastTime({}, rules).Error.isEmpty());
}

TEST_F(Progression, LastTimeMovesTheWorkingSetsOnAndLeavesTheWarmUps)
{
    // Gives the squat its own 5 kg increment.
    rules.Drills.insert(Squat, TDrillHabits{5, tdtKG, -1});
    const std::vector<TWorkout> history = {
        Make(Day(2015, 3, 13), {{Squat, 1, "5", "60"}, {Squat, 3, "5", "140"}, {Bench, 3, "5", "200", tdtLBS}}),
    };
    const TProposal p = ProposeFromLastTime(history, rules);
    ASSERT_TRUE(p.Error.isEmpty());
    ASSERT_EQ(p.Lines.size(), 2u);
    EXPECT_EQ(For(p, 0), nullptr) << "the warm-up stays";
    EXPECT_DOUBLE_EQ(For(p, 1)->NewWeight, 145) << "the squat's own increment";
    // The general 2.5 kg in a line in pounds: 5.5 lbs, rounded to 2.5 kg = 5.5 lbs steps.
    EXPECT_EQ(For(p, 2)->Unit, tdtLBS);
    EXPECT_NEAR(For(p, 2)->NewWeight, 203.5, 1e-9) << "205.5 lbs to the nearest multiple of 5.5 lbs";
    EXPECT_EQ(For(p, 2)->Step, psRaise);
}

TEST_F(Progression, LastTimeTargetIsTheMostRepsOfAWorkingSet)
{
    // 5, 5, 4 at 100: the 4 is a miss; the time before was made, so keep and
    // ask for 5 again on every working line.
    const std::vector<TWorkout> history = {
        Make(Day(2015, 3, 13), {{Bench, 2, "5", "100"}, {Bench, 1, "4", "100"}}),
        Make(Day(2015, 3, 11), {{Bench, 3, "5", "97.5"}}),
    };
    const TProposal p = ProposeFromLastTime(history, rules);
    ASSERT_EQ(p.Lines.size(), 2u);
    EXPECT_EQ(For(p, 1)->Step, psKeep);
    const TWLineList lines = AcceptedLines(p);
    EXPECT_EQ(static_cast<TDrillSet &>(*lines[1]).WReps, QStringLiteral("5"));
    EXPECT_EQ(static_cast<TDrillSet &>(*lines[1]).WWeight.Quant, QStringLiteral("100"));
}

TEST_F(Progression, PoundsUseFivePoundsAndTheUsersRounding)
{
    rules.Unit = tdtLBS;
    rules.Rounding.Increment = 5;
    rules.Rounding.Unit = tdtLBS;
    // With the rules in pounds the general increment is 5 lbs.
    EXPECT_DOUBLE_EQ(IncrementFor(Bench, tdtLBS, rules), 5);
    const std::vector<TWorkout> history = {
        Make(Day(2015, 3, 13), {{Bench, 3, "5", "185", tdtLBS}}),
        Make(Day(2015, 3, 11), {{Bench, 3, "4", "185", tdtLBS}}),
        Make(Day(2015, 3, 9), {{Bench, 3, "4", "185", tdtLBS}}),
    };
    const TProposal raise = ProposeFromTemplate(Template({{Bench, 3, "5", ""}}), history, rules);
    // The newest session made 3 × 5 at 185, so 185 + 5 = 190.
    EXPECT_DOUBLE_EQ(raise.Lines[0].NewWeight, 190);
    // Drop the made session: two misses in a row, 185 × 0.9 = 166.5 → 165.
    const std::vector<TWorkout> missed(history.begin() + 1, history.end());
    const TProposal deload = ProposeFromTemplate(Template({{Bench, 3, "5", ""}}), missed, rules);
    EXPECT_EQ(deload.Lines[0].Step, psDeload);
    EXPECT_DOUBLE_EQ(deload.Lines[0].NewWeight, 165);
}

TEST_F(Progression, RecentWorkoutsComeFromTheLogNewestFirst)
{
    SaveLoggedWorkout(Make(Day(2015, 3, 10), {{Bench, 3, "5", "90"}}), -1, -1);
    SaveLoggedWorkout(Make(Day(2015, 3, 12), {{Bench, 3, "5", "95"}}), -1, -1);
    TWorkout later = Make(Day(2015, 3, 12), {{Bench, 3, "5", "96"}});
    // Two workouts share 12 March; the one saved later comes first among them.
    SaveLoggedWorkout(later, -1, -1);
    SaveLoggedWorkout(Make(Day(2015, 3, 20), {{Bench, 3, "5", "200"}}), -1, -1);
    // Only workouts dated before 15 March come back, newest first, so the 20 March one is left
    // out; the second argument caps how many.
    const std::vector<TWorkout> recent = RecentWorkouts(Day(2015, 3, 15));
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].SetAt(0)->WWeight.Quant, QStringLiteral("96"));
    EXPECT_EQ(recent[1].SetAt(0)->WWeight.Quant, QStringLiteral("95"));
    EXPECT_EQ(recent[2].SetAt(0)->WWeight.Quant, QStringLiteral("90"));
    EXPECT_EQ(RecentWorkouts(Day(2015, 3, 15), 1).size(), 1u);
}

} // namespace
