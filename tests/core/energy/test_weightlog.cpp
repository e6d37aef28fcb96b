// The bodyweight log screen's rules: the editor of a day, logging and
// deleting with their refusals, the list's texts and saving.
#include "EnergyTestSupport.h"

#include "core/energy/WeightLog.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class WeightLog : public EnergyTest
{};

TEST_F(WeightLog, EditorShowsTheDayOrAnEmptyEntry)
{
    // Seeds a weigh-in with body fat 19.25 and the restart flag set; the editor shows the body fat
    // as text with one decimal.
    AddWeighIn(Today() - 10, 81.5, 19.25f, true);
    TWeightLog log(Today() - 10);
    TWeightLog::TEditor e = log.Editor();
    EXPECT_EQ(e.Weight, 81.5);
    EXPECT_EQ(e.BodyFat, u"19.3");
    EXPECT_TRUE(e.Restart);
    EXPECT_TRUE(e.CanDelete);
    log.SetDate(Today() - 9);
    e = log.Editor();
    EXPECT_EQ(e.Weight, -1);
    EXPECT_EQ(e.BodyFat, u"I don't know");
    EXPECT_FALSE(e.Restart);
    EXPECT_FALSE(e.CanDelete);
}

TEST_F(WeightLog, FutureDatesAreRefused)
{
    TWeightLog log(Today());
    // An empty text means the date is accepted, and today is the latest date that passes.
    EXPECT_EQ(log.CheckDate(), u"");
    log.SetDate(Today() + 1);
    EXPECT_EQ(log.CheckDate(), u"You cannot log bodyweight for a future date!");
}

TEST_F(WeightLog, BodyFatRange)
{
    TUnitsScope units(msMetric, eCalories);
    const struct
    {
        const char *text;
        bool ok;
        float value;
    } rows[] = {{"I don't know", true, -1}, {"60", true, 60},  {"1", true, 1},    {"18.5", true, 18.5f},
                {"60.5", false, 0},         {"0.5", false, 0}, {"abc", false, 0}, {"", false, 0}};
    for (const auto &r : rows) {
        float bf = 0;
        EXPECT_EQ(TWeightLog::ReadBodyFat(QString::fromUtf8(r.text), bf), r.ok) << r.text;
        if (r.ok)
            EXPECT_EQ(bf, r.value) << r.text;
    }
    EXPECT_EQ(TWeightLog::BodyFatWarning(), u"Please, enter a valid body fat percentage or select \"I don't know\"");
}

TEST_F(WeightLog, LoggingTwiceReplacesAndDeletingKeepsTheLast)
{
    AddWeighIn(Today() - 10, 82);
    TWeightLog log(Today());
    // Both calls log for today, so the second replaces the first. With the earlier seeded weigh-in
    // that leaves two entries, oldest first.
    log.Log(80, 20, false);
    log.Log(79.5, -1, true);
    ASSERT_EQ(log.Entries().size(), 2);
    EXPECT_EQ(log.Entries()[1], (TWeightData{79.5, -1, Today(), true}));
    EXPECT_TRUE(log.Changed()); // a logged weigh-in is work that closing must not drop unasked

    // Entries logged in the same visit count: two are there, one can go.
    log.SetDate(Today() - 10);
    // With two entries the older one may go: there is no refusal, and the question names its day.
    EXPECT_EQ(log.DeleteRefusal(), u"");
    EXPECT_EQ(log.DeleteQuestion(), u"Do you really want to delete the bodyweight log record for 5 June 2025?");
    log.Delete();
    EXPECT_TRUE(log.Changed());
    log.SetDate(Today());
    EXPECT_EQ(log.DeleteRefusal(), u"You cannot delete all bodyweight data, because the program cannot function "
                                   u"without knowing your bodyweight.");
    // Deleting the only entry left is refused, and Delete keeps it, so one entry stays.
    log.Delete();
    EXPECT_EQ(log.Entries().size(), 1);
}

TEST_F(WeightLog, RowTextsInEitherUnit)
{
    // 80 kg at 20% body fat: the last two cells are 64 kg lean mass and 16 kg fat.
    const TWeightData entry{80, 20, Day(2008, 1, 15), false};
    {
        TUnitsScope units(msMetric, eCalories);
        EXPECT_EQ(TWeightLog::RowTexts(entry),
                  QStringList({QStringLiteral("15 Jan 2008"), QStringLiteral("80 kg"), QStringLiteral("20"),
                               QStringLiteral("64kg"), QStringLiteral("16kg")}));
        // 72.36 kg shows with one decimal, and with no body fat the three fat-related cells read
        // "not reported".
        EXPECT_EQ(TWeightLog::RowTexts({72.36, -1, Day(2008, 1, 16), false}),
                  QStringList({QStringLiteral("16 Jan 2008"), QStringLiteral("72.4 kg"), QStringLiteral("not reported"),
                               QStringLiteral("not reported"), QStringLiteral("not reported")}));
    }
    // In US imperial units 80 kg reads 176 lbs, and 80% and 20% of that give 140.8 and 35.2 lbs.
    TUnitsScope units(msUS_Imperial, eCalories);
    EXPECT_EQ(TWeightLog::RowTexts(entry),
              QStringList({QStringLiteral("15 Jan 2008"), QStringLiteral("176 lbs"), QStringLiteral("20"),
                           QStringLiteral("140.8lbs"), QStringLiteral("35.2lbs")}));
}

TEST_F(WeightLog, RowsNewestFirstAndSaveRewritesAndProjects)
{
    AddWeighIn(Today() - 20, 83);
    TWeightLog log(Today() - 5);
    log.Log(81, 18, false);
    // Rows lists newest first, so the weigh-in just logged at Today() - 5 comes before the one at
    // Today() - 20.
    ASSERT_EQ(log.Rows().size(), 2);
    EXPECT_EQ(log.Rows()[0].WeighInDate, Today() - 5);
    // Saving stores exactly the log's entries and clears the changed state.
    log.Save();
    EXPECT_FALSE(log.Changed());
    EXPECT_EQ(CopyWeighIns(), log.Entries());
    // The projection restarts from the new weigh-in.
    TCalStat *day = FindCal(Today() - 5);
    ASSERT_NE(day, nullptr);
    // The day's calorie record then has PW equal to the new weigh-in's 81.
    EXPECT_DOUBLE_EQ(day->PW, 81);
}

} // namespace
