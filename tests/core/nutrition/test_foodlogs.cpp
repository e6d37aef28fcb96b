/*
 * Checks where a user's daily food logs are kept, in a current file or an archive file, and how
 * they are saved, read back, moved to the archive on login, upgraded once, and opened and closed
 * around login and logoff. The FoodLogTest fixture fixes today at a single date and gives every
 * test a user with a folder and a saved log file. Its helpers write days straight into either file
 * with XMLDB, read back the ages of the stored days, and cut out the raw bytes of each record.
 * Each day written by Store holds as many grams of milk as the day is old, so the diet total read
 * back later gives that age again. Tests that touch energy records log in and open the dated
 * records before they open the food log files, and TearDown closes whatever is still open.
 */
#include "NutritionStores.h"

#include "core/app/Clock.h"
#include "core/app/ConfData.h"
#include "core/app/Configurator.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyRecords.h"
#include "core/energy/WeightStat.h"
#include "core/nutrition/FoodLogFiles.h"
#include "core/nutrition/NutritionSession.h"
#include "core/storage/DayNumber.h"
#include "core/storage/FileIO.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"

#include <QMap>

using namespace korvane;
using namespace korvane::test;

namespace {

// Category index passed to TreeFood when picking a food from the sample tree installed by
// InstallSampleTree.
constexpr int Dairy = 1;
// All ages are measured from this date, and SetUp gives the clock the same date, so the code under
// test and the tests agree on what today is.
const QDate TestToday(2025, 6, 15);

// Day numbers are whole days, so an age is a plain difference of two day numbers.
double TodayNumber()
{
    return DateToDayNumber(TestToday);
}

// A negative count gives a future day; for example, DaysAgo(-1) is tomorrow, which one placement
// case uses.
double DaysAgo(int days)
{
    return TodayNumber() - days;
}

/** A logged-in user with an open dated index, today fixed at 15 June 2025. */
class FoodLogTest : public NutritionStoreTest
{
protected:
    // The base setup runs first, and the energy record kinds are registered before any dated
    // record is made. The user's log file is written here, so every test starts with a user who
    // exists on disk and can be read back with CreateFromLogFile.
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        RegisterEnergyRecordKinds();
        m_clock = std::make_unique<TFixedClock>(TestToday);
        m_user = std::make_unique<TUser>();
        m_user->UName = QStringLiteral("Alex");
        m_user->UDir = UserFolder();
        m_user->UHeight = 180;
        m_user->UBirthDate = DateToDayNumber(QDate(1990, 1, 1));
        m_user->UActivityLevel = 1;
        m_user->SaveLogFile();
    }
    // Each close runs only if its files are open, because a test may already have closed them or
    // may never have opened them. Teardown runs in the reverse order of SetUp.
    void TearDown() override
    {
        if (FoodLogFilesOpen())
            CloseFoodLogFiles();
        if (DatedRecordsOpen())
            CloseDatedRecords();
        ClearCurrentUser();
        m_clock.reset();
        NutritionStoreTest::TearDown();
    }
    // Logs in first and then opens the dated records in the user's folder. Tests that read or
    // write energy records call this before OpenFoodLogFiles.
    void LogInWithRecords()
    {
        m_user->Login();
        OpenDatedRecords(m_user->UDir);
    }
    /** A day's log holding @p grams grams of milk at lunch and an empty breakfast after it. */
    static TDaysMeals MilkDay(double day, double grams)
    {
        TDaysMeals log;
        log.ForDate = day;
        log.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.5));
        log.Meals[0]->WFL.push_back(
            Grams(*MakeFood(QStringLiteral("Milk, whole"), 61, 3.2, 3.3, 4.8, MilkExtras, 0.5), grams));
        log.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3));
        return log;
    }
    /** Stores logs straight into a file, as earlier sessions left them. */
    void Store(bool archive, const std::vector<int> &ages)
    {
        XMLDB db(archive ? ArchiveFoodLogFile(m_user->UDir) : CurrentFoodLogFile(m_user->UDir), FoodLogSubSign);
        for (int age : ages)
            db.Save(FoodLogToXML(MilkDay(DaysAgo(age), age)), FoodLogRecordID, DataPassString(), DaysAgo(age));
        db.Commit();
    }
    /** The ages of the day records of a file, in file order. */
    std::vector<int> AgesIn(bool archive) const
    {
        XMLDB db(archive ? ArchiveFoodLogFile(m_user->UDir) : CurrentFoodLogFile(m_user->UDir), FoodLogSubSign);
        std::vector<int> ages;
        for (const auto &h : db.XMList())
            ages.push_back(int(TodayNumber() - h->hXMLDate));
        return ages;
    }
    /** The stored bytes (header and container) of each day record of a file, by date. */
    QMap<double, QByteArray> RecordBytes(bool archive) const
    {
        const QString file = archive ? ArchiveFoodLogFile(m_user->UDir) : CurrentFoodLogFile(m_user->UDir);
        const QByteArray bytes = ReadWholeFile(file);
        XMLDB db(file, FoodLogSubSign);
        QMap<double, QByteArray> records;
        for (const auto &h : db.XMList())
            records.insert(h->hXMLDate, bytes.mid(h->hFilePosition - XMLDB::RecordHeaderSize,
                                                  XMLDB::RecordHeaderSize + h->hXMLSize));
        return records;
    }

    std::unique_ptr<TUser> m_user;

private:
    // Kept alive for the whole test so that the fixed today holds, and reset in TearDown.
    std::unique_ptr<TFixedClock> m_clock;
};

} // namespace

// --- Where a saved day goes ---------------------------------------------------------------

struct PlacementCase
{
    // Printed by PrintTo and used by RowName as the test's name.
    const char *name;
    int age;              // days before today
    const char *storedIn; // "", "current" or "archive" before the save
    const char *expected; // the file that holds the day afterwards
};

// Lets gtest show a case by its name instead of dumping its bytes.
void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

class FoodLogPlacement : public FoodLogTest, public ::testing::WithParamInterface<PlacementCase>
{};

// An empty storedIn skips the pre-store. After the save, the day must be in exactly one file: age
// 29 stays current, 30 goes to the archive, and tomorrow stays current. A day that was already
// stored keeps its file whatever its age, as the archived 3-day and current 45-day cases show.
TEST_P(FoodLogPlacement, ADayStaysWhereItIsElseGoesByItsAge)
{
    const PlacementCase &c = GetParam();
    if (*c.storedIn)
        Store(QByteArray(c.storedIn) == "archive", {c.age});
    LogInWithRecords();
    OpenFoodLogFiles();
    TDaysMeals log = MilkDay(DaysAgo(c.age), 250);
    SaveDayFoodLog(log);
    CloseFoodLogFiles();

    const bool inCurrent = AgesIn(false) == std::vector<int>{c.age};
    const bool inArchive = AgesIn(true) == std::vector<int>{c.age};
    EXPECT_EQ(inCurrent, QByteArray(c.expected) == "current");
    EXPECT_EQ(inArchive, QByteArray(c.expected) == "archive");
    EXPECT_NE(inCurrent, inArchive);
}

// 29 and 30 days mark the edge between the current file and the archive for days that were not
// stored before.
INSTANTIATE_TEST_SUITE_P(Days, FoodLogPlacement,
                         ::testing::Values(PlacementCase{"new_29_days_ago", 29, "", "current"},
                                           PlacementCase{"new_30_days_ago", 30, "", "archive"},
                                           PlacementCase{"new_tomorrow", -1, "", "current"},
                                           PlacementCase{"archived_day_stays", 3, "archive", "archive"},
                                           PlacementCase{"current_day_stays", 45, "current", "current"}),
                         RowName());

// --- Saving and loading a day -------------------------------------------------------------

TEST_F(FoodLogTest, SavingWritesTheDaysTotalsIntoItsEnergyRecord)
{
    // EN and an energy of 5000 are set beforehand. After the save, E holds the logged total of 122
    // for 200 g of milk, while EN keeps its earlier values, so the save overwrites the totals but
    // leaves EN alone.
    LogInWithRecords();
    TDBC *holder = GetDatedRecord(TCalStat::Kind, DaysAgo(2));
    CalStatOf(holder).EN = {1, 2, 3, 4, 5, 6};
    CalStatOf(holder).E = 5000;
    holder->Save();
    OpenFoodLogFiles();
    // The 0.75 of a day is cut off, and the save rewrites ForDate to the whole day number.
    TDaysMeals log = MilkDay(DaysAgo(2) + 0.75, 200); // the time of day is dropped
    SaveDayFoodLog(log);
    EXPECT_EQ(log.ForDate, DaysAgo(2));

    const TCalStat &record = CalStatOf(FindDatedRecord(TCalStat::Kind, DaysAgo(2)));
    // Each figure is the per-100 g value doubled for 200 g. For example, Fi of 1 matches the 0.5
    // passed to MakeFood, scaled by two.
    EXPECT_DOUBLE_EQ(record.E, 122);
    EXPECT_DOUBLE_EQ(record.P, 6.4);
    EXPECT_DOUBLE_EQ(record.F, 6.6);
    EXPECT_DOUBLE_EQ(record.C, 9.6);
    EXPECT_DOUBLE_EQ(record.A, 0);
    EXPECT_DOUBLE_EQ(record.Fi, 1);
    EXPECT_EQ(record.EN, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));

    // Read back on any time of the day, meals by time, from the file after a close.
    CloseFoodLogFiles();
    OpenFoodLogFiles();
    // A time of 0.1 into the day still finds the day. Breakfast comes first because its time, 0.3,
    // is before lunch at 0.5.
    const auto back = LoadDayFoodLog(DaysAgo(2) + 0.1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ForDate, DaysAgo(2));
    EXPECT_EQ(back->Meals[0]->MealName, QStringLiteral("Breakfast"));
    EXPECT_EQ(back->GetDietComp(), log.GetDietComp());
    EXPECT_FALSE(LoadDayFoodLog(DaysAgo(3)));
}

// The weigh-in is 10 days ago. Saving day 20, which is before it, creates no record for today.
// Saving day 5, which is after it, creates today's record with a positive PW. Each save of 500 g
// gives energy 305 (61 × 5).
TEST_F(FoodLogTest, TheProjectionIsRecomputedOnlyForDaysInItsRange)
{
    LogInWithRecords();
    auto weighIn = std::make_unique<TWeightStat>();
    weighIn->Weight = 80;
    AddDatedRecord(std::move(weighIn), TWeightStat::Kind, DaysAgo(10))->Save();
    OpenFoodLogFiles();

    TDaysMeals before = MilkDay(DaysAgo(20), 500);
    SaveDayFoodLog(before);
    EXPECT_DOUBLE_EQ(CalStatOf(FindDatedRecord(TCalStat::Kind, DaysAgo(20))).E, 305);
    EXPECT_FALSE(FindDatedRecord(TCalStat::Kind, TodayNumber())) << "the projection ran";

    TDaysMeals within = MilkDay(DaysAgo(5), 500);
    SaveDayFoodLog(within);
    TDBC *today = FindDatedRecord(TCalStat::Kind, TodayNumber());
    ASSERT_TRUE(today) << "the projection did not run";
    EXPECT_GT(CalStatOf(today).PW, 0);
}

TEST_F(FoodLogTest, TheFilesAreClosedOutsideTheirUse)
{
    // Loading before the files are opened throws EInternalError instead of returning nothing.
    EXPECT_THROW(LoadDayFoodLog(TodayNumber()), EInternalError);
    m_user->Login();
    OpenFoodLogFiles();
    // Opening creates both files even when no day has been logged yet.
    EXPECT_TRUE(QFileInfo::exists(CurrentFoodLogFile(m_user->UDir)));
    EXPECT_TRUE(QFileInfo::exists(ArchiveFoodLogFile(m_user->UDir)));
    CloseFoodLogFiles();
    EXPECT_FALSE(FoodLogFilesOpen());
}

// --- Archiving --------------------------------------------------------------------------------

struct ArchiveCase
{
    const char *name;
    std::vector<int> current;  // ages in file order before the login
    std::vector<int> kept;     // ages left in the current file
    std::vector<int> archived; // ages appended to the archive, in order
};

// Shows the case name in gtest output.
void PrintTo(const ArchiveCase &c, std::ostream *os)
{
    *os << c.name;
}

class FoodLogArchiving : public FoodLogTest, public ::testing::WithParamInterface<ArchiveCase>
{};

// An archive already holding day 400 shows that moved days are added after what is already there.
// The raw records are captured before the login so they can be compared byte for byte afterwards.
// For {61, 10, 35, 29, 30}, day 61 starts the move, and after it 35 and 30 move while 10 and 29
// stay. Days before the starting day stay even when older than 30, such as 40.
TEST_P(FoodLogArchiving, StartsAtTheFirstDay60DaysOldAndMovesDays30DaysOld)
{
    const ArchiveCase &c = GetParam();
    Store(false, c.current);
    Store(true, {400}); // an archive from earlier
    const QMap<double, QByteArray> before = RecordBytes(false);

    // Opens the files by folder, without a login, and the archiving happens here.
    OpenFoodLogFiles(m_user->UDir);
    std::vector<int> inArchive{400};
    inArchive.insert(inArchive.end(), c.archived.begin(), c.archived.end());
    std::vector<int> current;
    for (const auto &h : CurrentFoodLogs().XMList())
        current.push_back(int(TodayNumber() - h->hXMLDate));
    EXPECT_EQ(current, c.kept);
    std::vector<int> archive;
    for (const auto &h : ArchivedFoodLogs().XMList())
        archive.push_back(int(TodayNumber() - h->hXMLDate));
    EXPECT_EQ(archive, inArchive) << "the open archive sees the moved days";
    CloseFoodLogFiles();

    EXPECT_EQ(AgesIn(false), c.kept);
    EXPECT_EQ(AgesIn(true), inArchive);
    // Moved unchanged, header and container alike, and readable where they are.
    const QMap<double, QByteArray> after = RecordBytes(true);
    // Each moved record, header included, must equal its bytes from the current file before the
    // move.
    for (int age : c.archived)
        EXPECT_EQ(after.value(DaysAgo(age)), before.value(DaysAgo(age))) << age;
    // Every day, moved or kept, still loads, and its total grams equal its age because Store
    // logged age grams.
    m_user->Login();
    OpenFoodLogFiles();
    for (int age : c.current) {
        const auto log = LoadDayFoodLog(DaysAgo(age));
        ASSERT_TRUE(log) << age;
        EXPECT_DOUBLE_EQ(log->GetDietComp().G, age);
    }
}

// With 59 as the oldest day nothing moves, even though 59 and 45 are over 30. The empty file
// checks that archiving with no records leaves both files as they were.
INSTANTIATE_TEST_SUITE_P(
    Ages, FoodLogArchiving,
    ::testing::Values(ArchiveCase{"nothing_60_days_old", {59, 45, 10}, {59, 45, 10}, {}},
                      ArchiveCase{"from_61_days", {61, 45, 10}, {10}, {61, 45}},
                      ArchiveCase{"older_days_before_the_start_stay", {40, 61, 45, 10}, {40, 10}, {61, 45}},
                      ArchiveCase{"later_old_days_follow", {61, 10, 35, 29, 30}, {10, 29}, {61, 35, 30}},
                      ArchiveCase{"empty_file", {}, {}, {}}),
    RowName());

// --- The one-time upgrade ------------------------------------------------------------------------

TEST_F(FoodLogTest, TheUpgradeFillsFiberAndExtrasButKeepsTheLoggedEnergy)
{
    // The old-style day puts an uppercase milk with only an energy of 70 in Breakfast, listed
    // second, so after loading sorts by time it is Meals[0]. The upgrade should fill its fiber and
    // extras from the sample tree but keep 70. The XMLDB objects live in an inner block so both
    // files are committed and released before the login.
    InstallSampleTree();
    const auto oldDay = [](double day) {
        TDaysMeals log;
        log.ForDate = day;
        log.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Supper"), 0.75));
        log.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3));
        TFoodItem oldMilk(QStringLiteral("MILK, WHOLE"));
        oldMilk.Energy = 70;
        log.Meals[1]->WFL.push_back(Grams(oldMilk, 100));
        return log;
    };
    {
        XMLDB current(CurrentFoodLogFile(m_user->UDir), FoodLogSubSign);
        current.Save(FoodLogToXML(oldDay(DaysAgo(3))), FoodLogRecordID, DataPassString(), DaysAgo(3));
        XMLDB archive(ArchiveFoodLogFile(m_user->UDir), FoodLogSubSign);
        archive.Save(FoodLogToXML(oldDay(DaysAgo(90))), FoodLogRecordID, DataPassString(), DaysAgo(90));
        // This day already has its extras, and its energy of 1 must survive untouched.
        TDaysMeals recent = MilkDay(DaysAgo(1), 100); // already has its extras
        recent.Meals[0]->WFL[0]->Energy = 1;
        current.Save(FoodLogToXML(recent), FoodLogRecordID, DataPassString(), DaysAgo(1));
        current.Commit();
        archive.Commit();
    }
    m_user->Login();
    OpenFoodLogFiles();
    // The flag is saved to the user's log file as well, as reading the user back from that file
    // shows.
    UpgradeAllFoodLogsOnce(*m_user);
    EXPECT_TRUE(m_user->UFoodLogsUpgraded);
    EXPECT_TRUE(TUser::CreateFromLogFile(m_user->LogFileName())->UFoodLogsUpgraded);
    CloseFoodLogFiles();

    // Day 3 was changed and written again after day 1, so the file order turns from {3, 1} into
    // {1, 3}.
    EXPECT_EQ(AgesIn(false), (std::vector<int>{1, 3})); // the changed day was written again
    OpenFoodLogFiles();
    for (int age : {3, 90}) {
        const auto log = LoadDayFoodLog(DaysAgo(age));
        ASSERT_TRUE(log);
        const TWFoodItem &milk = *log->Meals[0]->WFL.at(0);
        EXPECT_EQ(milk.Energy, 70) << age;
        EXPECT_EQ(milk.EN, MilkExtras) << age;
    }
    // The recent day's milk is in Lunch, which sorts after Breakfast, so it is Meals[1].
    EXPECT_EQ(LoadDayFoodLog(DaysAgo(1))->Meals[1]->WFL[0]->Energy, 1);
    // Nothing is left to fill.
    EXPECT_EQ(UpgradeAllFoodLogs(), 0);
}

// --- Login, logoff and new accounts ------------------------------------------------------------

TEST_F(FoodLogTest, LoginOpensMealsAndFrequentFoodsAndArchivesOldDays)
{
    // The session steps must be registered and CI.DAT written before LoginStart. On login, day 70
    // is the first over 60, so it goes to the archive while day 5 stays. The food log files are
    // left closed afterwards.
    RegisterNutritionSessionSteps();
    InstallSampleTree();
    Store(false, {70, 5});
    TConfigData(Configurator()).SaveToXML(QDir(m_user->UDir).filePath(QStringLiteral("CI.DAT")));
    LoginStart(*m_user);
    EXPECT_EQ(DefaultMeals().size(), 6u);
    EXPECT_TRUE(FrequentFoodsLoaded());
    EXPECT_FALSE(FoodLogFilesOpen());
    EXPECT_EQ(AgesIn(false), std::vector<int>{5});
    EXPECT_EQ(AgesIn(true), std::vector<int>{70});
    EXPECT_TRUE(m_user->UFreqFoodsUpgraded);
    EXPECT_TRUE(m_user->UFoodLogsUpgraded);

    // The search ranks by this user's frequent foods.
    for (int i = 0; i < 3; ++i)
        CountFoodUse(TSFoodItem(TreeFood(Dairy, 1)));
    std::vector<TSFoodItem> results;
    SearchFoods(results, QStringLiteral("cheese"), -1, false);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].SearchIndex, -3);

    // Logoff unloads the meals and frequent foods. Reading FF.DAT back afterwards shows the count
    // of 3 was written to it.
    Logoff();
    EXPECT_FALSE(FrequentFoodsLoaded());
    EXPECT_FALSE(DefaultMealsLoaded());
    // What was counted reached FF.DAT.
    OpenFrequentFoods(m_user->UDir);
    LoadFrequentFoods();
    ASSERT_EQ(FrequentFoods().size(), 1u);
    EXPECT_EQ(FrequentFoods()[0]->UsageCount, 3);
}

// CreateNewUser writes the six standard meals file, and Supper is fifth. DeleteUser removes the
// account so later tests do not see it.
TEST_F(FoodLogTest, ANewAccountGetsTheStandardMealsWritten)
{
    RegisterNutritionSessionSteps();
    TNewUserData data;
    data.Name = QStringLiteral("Bea");
    data.Height = 170;
    data.Weight = 60;
    data.BirthDate = DateToDayNumber(QDate(1992, 3, 3));
    TUser &user = CreateNewUser(data);
    const QString meals = DefaultMealsFile(user.UDir);
    Logoff();
    ASSERT_TRUE(QFileInfo::exists(meals));
    LoadDefaultMeals(user.UDir);
    EXPECT_EQ(DefaultMeals().size(), 6u);
    EXPECT_EQ(DefaultMeals()[4].Name, QStringLiteral("Supper"));
    DeleteUser(user);
}
