// The rest timer over a clock the test moves: countdown, pause, extra time,
// skip, the one announcement at the end, and which rest a line gets.
#include "core/training/DrillSet.h"
#include "core/storage/XMLData.h"
#include "core/training/RestTimer.h"
#include "core/training/TrainOpt.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class RestTimerTest : public ::testing::Test
{
protected:
    // The test's clock. It starts away from zero and only moves through Pass.
    int64_t now = 5'000'000; // milliseconds
    // The timer reads time only through this lambda, so each Pass is seen at the timer's next
    // call.
    TRestTimer timer{[this] { return now; }};

    // Seconds become whole milliseconds; any fraction of a millisecond is dropped.
    void Pass(double seconds) { now += int64_t(seconds * 1000); }
};

TEST_F(RestTimerTest, CountsDownAndAnnouncesTheEndOnce)
{
    EXPECT_EQ(timer.State(), TRestTimer::rsIdle);
    EXPECT_FALSE(timer.Tick());
    timer.Start(90);
    EXPECT_EQ(timer.Remaining(), 90);
    // Remaining rounds up: with 89.6 seconds left it still shows 90, and with 0.1 left it shows 1.
    Pass(0.4);
    EXPECT_EQ(timer.Remaining(), 90) << "a second just begun still counts";
    Pass(59.6);
    EXPECT_EQ(timer.Remaining(), 30);
    EXPECT_FALSE(timer.Tick());
    Pass(29.9);
    EXPECT_EQ(timer.Remaining(), 1);
    EXPECT_FALSE(timer.Tick());
    Pass(0.1);
    EXPECT_EQ(timer.Remaining(), 0);
    // Tick returns true on the first call after the count reaches zero, and not again for the same
    // end.
    EXPECT_TRUE(timer.Tick());
    EXPECT_FALSE(timer.Tick()) << "the end is announced once";
    Pass(5);
    EXPECT_EQ(timer.Remaining(), -5) << "the rest goes on past the end";
    // 90 planned seconds plus the 5 that ran past the end.
    EXPECT_EQ(timer.Taken(), 95);
    EXPECT_EQ(RestText(timer.Remaining()), QStringLiteral("-0:05"));
}

TEST_F(RestTimerTest, PauseStopsTheCountAndExtraTimeAddsToIt)
{
    timer.Start(60);
    Pass(20);
    timer.TogglePause();
    EXPECT_EQ(timer.State(), TRestTimer::rsPaused);
    Pass(300);
    EXPECT_EQ(timer.Remaining(), 40);
    EXPECT_FALSE(timer.Tick()) << "a paused rest never ends";
    // From 40 left this gives 55, so RestExtraSeconds is 15.
    timer.Add(RestExtraSeconds);
    EXPECT_EQ(timer.Remaining(), 55);
    timer.TogglePause();
    Pass(50);
    EXPECT_EQ(timer.Remaining(), 5);
    EXPECT_EQ(timer.Taken(), 70) << "the pause is not rest taken";
    // Length is the 60 started plus 15 added. Taken is 20 + 50 seconds, with the 300 paused
    // seconds left out.
    EXPECT_EQ(timer.Length(), 75);

    // Time added after the end makes a new end to announce.
    Pass(5);
    EXPECT_TRUE(timer.Tick());
    timer.Add(RestExtraSeconds);
    EXPECT_EQ(timer.Remaining(), 15);
    Pass(15);
    EXPECT_TRUE(timer.Tick());
}

TEST_F(RestTimerTest, SkipEndsWithTheRestTakenAndStartReplaces)
{
    // The second argument records where the rest came from; its Line and DrillID are read back
    // through Origin.
    timer.Start(120, {nullptr, 3, 42});
    Pass(47.5);
    // Skip returns whole seconds taken with the fraction dropped: 47.5 gives 47. Remaining, by
    // contrast, rounds up.
    EXPECT_EQ(timer.Skip(), 47);
    EXPECT_EQ(timer.State(), TRestTimer::rsIdle);
    EXPECT_FALSE(timer.Tick());
    timer.Add(15);
    EXPECT_EQ(timer.State(), TRestTimer::rsIdle) << "nothing to add to";

    timer.Start(0);
    EXPECT_EQ(timer.Length(), 1) << "a rest is at least a second";
    // Lengths are clamped to 1..MaxRestSeconds, and a new Start replaces both the running rest and
    // its origin.
    timer.Start(MaxRestSeconds + 100, {nullptr, 5, 7});
    EXPECT_EQ(timer.Length(), MaxRestSeconds);
    EXPECT_EQ(timer.Origin().Line, 5);
    EXPECT_EQ(timer.Origin().DrillID, 7);
}

TEST(RestFor, LineThenExerciseThenGeneral)
{
    TDrillSet line;
    // RestFor takes the line's WRest when it is above zero, else the second argument, else the
    // third, and DefaultRestSeconds when both are -1.
    EXPECT_EQ(RestFor(line, -1, 120), 120);
    EXPECT_EQ(RestFor(line, -1, -1), DefaultRestSeconds);
    EXPECT_EQ(RestFor(line, 180, 120), 180);
    line.WRest = 45;
    EXPECT_EQ(RestFor(line, 180, 120), 45);
    line.WRest = 0;
    EXPECT_EQ(RestFor(line, 180, 120), 180) << "a rest of 00:00 is no rest given";
    // Minutes are not zero-padded; seconds take two digits.
    EXPECT_EQ(RestText(90), QStringLiteral("1:30"));
    EXPECT_EQ(RestText(605), QStringLiteral("10:05"));
}

} // namespace

namespace {

TEST(RestOptions, StoredOnlyWhenTheyDifferFromTheDefaults)
{
    TTrainOpt options;
    auto x = options.CopyToXML();
    // Options left at their defaults write neither attribute.
    EXPECT_EQ(x->FindAttr(u"Rest"), nullptr);
    EXPECT_EQ(x->FindAttr(u"KeepRest"), nullptr);
    options.RestSeconds = 150;
    options.KeepRestTaken = true;
    TTrainOpt back;
    back.CopyFromXML(*options.CopyToXML());
    EXPECT_EQ(back, options);
    // A damaged rest reads as the default without losing the other options.
    x = options.CopyToXML();
    x->FindAttr(u"Rest")->Value = QStringLiteral("soon");
    back.CopyFromXML(*x);
    // 90 is the default rest that the unreadable value falls back to.
    EXPECT_EQ(back.RestSeconds, 90);
    EXPECT_TRUE(back.KeepRestTaken);
}

} // namespace
