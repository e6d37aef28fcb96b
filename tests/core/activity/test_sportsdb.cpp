// The sports and activities dictionary file, the shipped dictionary and the
// activity log's pending days.

#include "core/activity/ActivityLog.h"
#include "core/activity/ActivityRules.h"
#include "core/activity/SportsDB.h"
#include "core/app/DataFolder.h"
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include "../energy/EnergyTestSupport.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::Day;
using korvane::test::TUnitsScope;

namespace {

/** A data folder of its own with an empty dictionary list. */
class SportsTest : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        // Each test gets its own data folder and starts with an empty shared list. TearDown closes
        // the dictionary before freeing the list and clearing the folder.
        TempFolderTest::SetUp();
        SetDataFolder(Folder());
        FreeSports();
    }
    void TearDown() override
    {
        CloseSportsDB();
        FreeSports();
        SetDataFolder(QString());
    }

    static TSport Sport(const char *name, double met, int minutes)
    {
        // An unsaved record, so Save gives it its ID.
        TSport s;
        s.Activity = QString::fromUtf8(name);
        s.METValue = met;
        s.DefaultPeriod = minutes;
        return s;
    }

    static QStringList ListNames()
    {
        QStringList names;
        for (const auto &s : SportsList())
            names << s->Activity;
        return names;
    }
};

TEST_F(SportsTest, SavedActivitiesLoadSortedWithTheirIds)
{
    TSport rowing = Sport("rowing, moderate", 7, 30);
    TSport running = Sport("Running, 6 mph (10 min/mile)", 9.8, 30);
    TSport rope = Sport("Rope jumping", 12.3, 15);
    for (TSport *s : {&rowing, &running, &rope}) {
        s->Save();
        // Each save gives an ID of at least FirstSportID.
        EXPECT_GE(s->SID, FirstSportID);
    }
    EXPECT_FALSE(SportsDBOpen()) << "a save opens the file only for itself";

    LoadSports();
    // Loading sorts without regard to case, so "rowing" falls between "Rope" and "Running"; a
    // case-sensitive order would put it last.
    EXPECT_EQ(ListNames(), (QStringList{QStringLiteral("Rope jumping"), QStringLiteral("rowing, moderate"),
                                        QStringLiteral("Running, 6 mph (10 min/mile)")}));
    const TSport *loaded = FindSport(running.SID);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, running);

    // An edit keeps its ID; a copy is a new activity.
    TSport copy = loaded->CopyAsNew();
    EXPECT_EQ(copy.SID, -1);
    EXPECT_EQ(copy.Activity, running.Activity);
    copy.Activity = QStringLiteral("A Copy of ") + copy.Activity;
    copy.Save();
    EXPECT_NE(copy.SID, running.SID);
    running.METValue = 10;
    running.Save();
    LoadSports();
    EXPECT_EQ(SportsList().size(), 4u);
    EXPECT_EQ(FindSport(running.SID)->METValue, 10);

    // DeleteSport resets the record's ID to -1 and removes it from the file, so three are left
    // after reloading, with the "A Copy of" name sorting first.
    DeleteSport(rope);
    EXPECT_EQ(rope.SID, -1);
    LoadSports();
    EXPECT_EQ(SportsList().size(), 3u);
    EXPECT_EQ(ListNames().first(), u"A Copy of Running, 6 mph (10 min/mile)");
}

TEST_F(SportsTest, NamesDifferingInCaseSortTogether)
{
    // All three spellings of "walking" are kept as separate records between Biking and Yoga; their
    // order among themselves is not checked.
    for (const char *name : {"walking", "Yoga", "Biking", "WALKING", "Walking"})
        Sport(name, 3, 30).Save();
    LoadSports();
    const QStringList names = ListNames();
    EXPECT_EQ(names.mid(0, 1), QStringList{QStringLiteral("Biking")});
    EXPECT_EQ(names.last(), u"Yoga");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(names[i].toLower(), u"walking");
}

TEST_F(SportsTest, RecordsBelowTenAreSkippedAndABrokenRecordFailsTheLoad)
{
    {
        XMLDB db(SportsDBFileName(), SportsDBSubSign);
        // The records are written straight through XMLDB under chosen numbers. On load, record 5
        // is skipped because it is below ten, and record 10 keeps 10 as its ID.
        db.Save(Sport("Not an activity", 2, 10).ToXML(), 5, DataPassString(), 0);
        db.Save(Sport("Hiking", 6, 120).ToXML(), 10, DataPassString(), 0);
        db.Commit();
    }
    LoadSports();
    EXPECT_EQ(ListNames(), QStringList{QStringLiteral("Hiking")});
    EXPECT_EQ(SportsList().front()->SID, 10);

    {
        XMLDB db(SportsDBFileName(), SportsDBSubSign);
        auto x = Sport("No duration", 2, 10).ToXML();
        // A record without its Per attribute is not skipped: LoadSports throws EInvalidXMLFile.
        x->Attrs.removeIf([](const XMLAttr &a) { return a.Key == u"Per"; });
        db.Save(std::move(x), 11, DataPassString(), 0);
        db.Commit();
    }
    EXPECT_THROW(LoadSports(), EInvalidXMLFile);
}

TEST_F(SportsTest, WithoutADictionaryFileTheListIsEmptyAndNothingIsCreated)
{
    // Loading without a dictionary file neither fails nor creates the file.
    LoadSports();
    EXPECT_TRUE(SportsList().empty());
    EXPECT_FALSE(QFile::exists(SportsDBFileName()));
}

TEST(ShippedSports, CompendiumActivitiesWithValidValues)
{
    FreeSports();
    // The shipped dictionary is opened from the path given by KORVANE_SHIPPED_SAA. Each entry must
    // have a MET inside the activity range, a default period that ReadActivityMinutes accepts, and
    // a name unique regardless of case.
    OpenSportsDB(QStringLiteral(KORVANE_SHIPPED_SAA));
    LoadSports();
    CloseSportsDB();
    ASSERT_GE(SportsList().size(), 300u);
    QSet<QString> names;
    for (const auto &s : SportsList()) {
        EXPECT_GE(s->METValue, MinActivityMET) << s->Activity.toStdString();
        EXPECT_LE(s->METValue, MaxActivityMET) << s->Activity.toStdString();
        EXPECT_TRUE(ReadActivityMinutes(QString::number(s->DefaultPeriod))) << s->Activity.toStdString();
        EXPECT_FALSE(names.contains(s->Activity.toLower())) << s->Activity.toStdString();
        names.insert(s->Activity.toLower());
    }
    struct
    {
        const char *Name;
        double MET;
        const char *Metric;
    } known[] = {
        {"Running, 6 mph (10 min/mile)", 9.8, "Running, 9.7 km/h (6:13 min/km)"},
        {"Bicycling, 12-13.9 mph, leisure, moderate effort", 8.0,
         "Bicycling, 19.3-22.4 km/h, leisure, moderate effort"},
        {"Walking, 3.5 mph, level, brisk, firm surface, walking for exercise", 4.3,
         "Walking, 5.6 km/h, level, brisk, firm surface, walking for exercise"},
        {"Carrying 25 to 49 lb load, upstairs", 8.0, "Carrying 11.4 to 22.3 kg load, upstairs"},
    };
    TUnitsScope metric(msMetric, eCalories);
    // For these known entries the stored MET and the metric rewrite of the name are checked.
    for (const auto &k : known) {
        const auto it = std::find_if(SportsList().begin(), SportsList().end(),
                                     [&](const auto &s) { return s->Activity == QString::fromUtf8(k.Name); });
        ASSERT_NE(it, SportsList().end()) << k.Name;
        EXPECT_EQ((*it)->METValue, k.MET) << k.Name;
        EXPECT_EQ(ConvertTextUnits((*it)->Activity), QString::fromUtf8(k.Metric));
    }
    FreeSports();
}

// ---------------------------------------------------------------------------
// The activity log

class ActivityLogTest : public test::EnergyTest
{
protected:
    static TSECERec Entry(const char *name, float met, int minutes, int type = 0, double time = 0.25)
    {
        // Unless given, entries have type 0 and time 0.25.
        TSECERec e;
        e.secTime = time;
        e.secName = QString::fromUtf8(name);
        e.secMET = met;
        e.secDUR = minutes;
        e.secType = type;
        return e;
    }

    void Store(double day, std::initializer_list<TSECERec> entries)
    {
        // Appends the entries to the day's record, then saves and commits, so they reach the
        // files.
        TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
        for (const TSECERec &e : entries)
            CalStatOf(holder).SECE.push_back(std::make_unique<TSECERec>(e));
        holder->Save();
        CommitAll();
    }

    std::vector<TSECERec> StoredAfterReopen(double day)
    {
        // Reopening makes the read come from the files rather than from records still in memory.
        Reopen();
        return StoredExerciseEntries(day);
    }
};

TEST_F(ActivityLogTest, TwoDaysLoggedBeforeSavingAreWrittenTogether)
{
    AddWeighIn(Today() - 10, 80);
    TActivityLog log(Today() - 1);
    EXPECT_FALSE(log.SaveEnabled());
    // The name's spaces are trimmed when stored. A fractional day selects Today, whose list starts
    // empty. Both days stay pending, and AskOnClose is true, until Save writes them together.
    log.Log(Entry("  Running, 6 mph  ", 9.8f, 30, 3));
    log.SelectDay(Today() + 0.6);
    EXPECT_TRUE(log.Shown().empty());
    log.Log(Entry("Bicycling", 8, 45));
    ASSERT_EQ(log.Pending().size(), 2u);
    EXPECT_TRUE(log.AskOnClose());
    // Nothing is stored before saving.
    EXPECT_TRUE(StoredExerciseEntries(Today() - 1).empty());

    log.Save();
    EXPECT_FALSE(log.HasPending());
    EXPECT_FALSE(log.SaveEnabled());
    // The stored entry is expected to equal the trimmed name with Entry's default type and time.
    EXPECT_EQ(StoredAfterReopen(Today() - 1), std::vector<TSECERec>{Entry("Running, 6 mph", 9.8f, 30)});
    EXPECT_EQ(StoredExerciseEntries(Today()), std::vector<TSECERec>{Entry("Bicycling", 8, 45)});
    // The projection ran: the day's exercise is in its expenditure.
    TCalStat &day = Cal(Today());
    // Save ran the projection: the day's exercise expenditure is (8 − 1.2) × 45 × RMR / 1440, the
    // same rule as ActivityAdded.
    EXPECT_NEAR(day.GetSECE(), (8 - 1.2) * 45 * day.GetRMR() / 1440, 1e-6);
}

TEST_F(ActivityLogTest, WorkoutEntriesStayAsTheyAre)
{
    const double day = Today() - 2;
    const TSECERec workout = Entry("Workout 1", 5, 60, 1, 0.7);
    const TSECERec walk = Entry("Walking", 3.5f, 30, 0, 0.3);
    const TSECERec workout2 = Entry("Workout 2", 6, 40, 2, 0.8);
    Store(day, {workout, walk, workout2});

    TActivityLog log(day);
    // Only type 0 entries are shown, so index 0 is the walk. Saving drops the walk, keeps both
    // workouts in their order and appends the new entry.
    EXPECT_EQ(log.Shown(), std::vector<TSECERec>{walk});
    log.Unlog(0);
    EXPECT_TRUE(log.Shown().empty());
    EXPECT_FALSE(log.SaveEnabled()) << "unlogging alone does not enable saving";
    EXPECT_FALSE(log.AskOnClose());
    log.Log(Entry("Rowing", 7, 20));
    log.Save();
    EXPECT_EQ(StoredAfterReopen(day), (std::vector<TSECERec>{workout, workout2, Entry("Rowing", 7, 20)}));
}

TEST_F(ActivityLogTest, DiscardedChangesLeaveTheDayUntouched)
{
    const double day = Today() - 3;
    Store(day, {Entry("Swimming", 6, 40)});
    const auto files = PeriodFiles();
    {
        // The log is destroyed without Save, so the stored day and the set of period files stay as
        // they were.
        TActivityLog log(day);
        log.Unlog(0);
        log.Log(Entry("Yoga", 2.5f, 60));
        EXPECT_EQ(log.Shown(), std::vector<TSECERec>{Entry("Yoga", 2.5f, 60)});
    }
    EXPECT_EQ(StoredAfterReopen(day), std::vector<TSECERec>{Entry("Swimming", 6, 40)});
    EXPECT_EQ(PeriodFiles(), files);
}

TEST_F(ActivityLogTest, DeletingAnActivityLeavesItsLoggedEntries)
{
    SetDataFolder(Folder());
    FreeSports();
    TSport sport;
    sport.Activity = QStringLiteral("Kickboxing");
    sport.METValue = 7.3;
    sport.DefaultPeriod = 60;
    sport.Save();
    TActivityLog log(Today());
    // The logged entry carries its own name, MET and duration, so deleting the activity from the
    // dictionary leaves it stored.
    log.Log(Entry("Kickboxing", float(sport.METValue), sport.DefaultPeriod));
    log.Save();
    DeleteSport(sport);
    LoadSports();
    EXPECT_TRUE(SportsList().empty());
    EXPECT_EQ(StoredAfterReopen(Today()), std::vector<TSECERec>{Entry("Kickboxing", 7.3f, 60)});
    SetDataFolder(QString());
}

TEST_F(ActivityLogTest, TheDaysRestingRateOrTodaysEstimate)
{
    AddWeighIn(Today() - 5, 80);
    RecomputeProjection();
    const double withRecord = Cal(Today() - 2).GetRMR();
    ASSERT_GT(withRecord, 0);
    // A day with a record gives that record's RMR. A day before the first weigh-in falls back to
    // the current rate, which is CalcRMR on the projected weight for age 30, male, unknown body
    // fat and 180 cm.
    EXPECT_EQ(RestingRateOn(Today() - 2), withRecord);
    // A day before the first weigh-in has no projected weight.
    EXPECT_EQ(RestingRateOn(Today() - 30), CurrentRestingRate());
    EXPECT_NEAR(CurrentRestingRate(), CalcRMR(30, sexMale, -1, 180, CurrentProjectedWeight()), 1e-9);
}

} // namespace
