// The start and end of a run as every caller makes them: StartProgram,
// LoadSharedDictionaries and StopProgram.
#include "core/app/Clock.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/StringTable.h"
#include "core/app/UpgradeData.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/WeightStat.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/MenuDB.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainUtils.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace korvane;

namespace {

// Points the data folder at a fresh temporary folder; TearDown undoes SetUp and each run's global
// state, so later tests start with no session, no loaded users and the interactive hashing cost.
class Program : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetDataFolder(Folder());
        // Accounts created here hash their passwords at the least cost allowed.
        SetPasswordHashCost(MinimalPasswordHashCost());
        UpgradeInfo() = TUpgradeInfo();
    }
    void TearDown() override
    {
        // Logoff comes before StopProgram and the user list is freed after it, the reverse of how
        // a run builds them up.
        Logoff();
        StopProgram();
        FreeUserList();
        UpgradeInfo() = TUpgradeInfo();
        SetPasswordHashCost(InteractivePasswordHashCost());
        SetDataFolder({});
    }

    void WriteFoods()
    {
        const char *foods = "<FDB><Cat name=\"Dairy and Egg Products\">"
                            "<F name=\"Milk, whole\" E=\"61\" P=\"3.2\" F=\"3.3\" C=\"4.8\" O=\"\"></F>"
                            "</Cat></FDB>";
        // Writes a food database of one category and one food, saved with the data pass string to
        // the file the program reads foods from.
        SaveNodeToFile(*XMLNode::Parse(QByteArray(foods)), FoodsFile(), DataPassString());
    }

    static void SaveExercise(const QString &name)
    {
        // Opening and closing the drill database around the save leaves nothing open when
        // StartProgram runs later.
        OpenDrillDB();
        TDrill drill;
        drill.Name = name;
        SaveDrill(drill);
        CloseDrillDB();
    }

    static TUser &NewAccount()
    {
        TNewUserData data;
        data.Name = QStringLiteral("Ann");
        // A birth date about thirty years back: 30 × 365 = 10950 days before today.
        data.BirthDate = Today() - 30 * 365;
        data.Height = 170;
        data.Weight = 64;
        return CreateNewUser(data);
    }
};

TEST_F(Program, EverySubsystemTakesPartInANewAccountAndItsLogin)
{
    StartProgram();
    EXPECT_TRUE(UserList().empty());
    // Creating the account makes each subsystem set up its part: the default meals file is written
    // and loaded, and today's calorie and weight records exist.
    TUser &user = NewAccount();
    // Nutrition: the standard meals; energy: today's record and weigh-in.
    EXPECT_TRUE(QFileInfo::exists(DefaultMealsFile(user.UDir)));
    EXPECT_TRUE(DefaultMealsLoaded());
    ASSERT_NE(FindDatedRecord(TCalStat::Kind, Today()), nullptr);
    ASSERT_NE(FindDatedRecord(TWeightStat::Kind, Today()), nullptr);
    // Training: its kinds are known to the dated index.
    EXPECT_NO_THROW(GetDatedRecord(TrainOptKind, Today()));

    // A second start over a running session logs it off, then finds the account.
    StopProgram();
    StartProgram();
    // After the restart nobody is logged in, and LoginStart must reload the meals and today's
    // weigh-in of 64.
    EXPECT_FALSE(LoggedIn());
    ASSERT_EQ(UserList().size(), 1u);
    LoginStart(*UserList().front());
    EXPECT_TRUE(DefaultMealsLoaded());
    EXPECT_DOUBLE_EQ(TDatedRecords::As<TWeightStat>(FindDatedRecord(TWeightStat::Kind, Today()))->Weight, 64);
}

TEST_F(Program, TheStartReadsTheUpgradeStateAndTheStringTable)
{
    TUpgradeInfo done;
    done.RecipesUpgraded = true;
    // An upgrade file saying only recipes are done, and a table holding one string, must both be
    // read by StartProgram.
    done.SaveToFile(UpgradeInfoFile());
    WriteStringTable(DataFile(QStringLiteral("rs.dat")), {{10, QStringLiteral("version 1")}});

    StartProgram();
    EXPECT_TRUE(UpgradeInfo().RecipesUpgraded);
    EXPECT_FALSE(UpgradeInfo().MenusUpgraded);
    EXPECT_EQ(StringTableText(10), QStringLiteral("version 1"));
    StopProgram();
    // StopProgram closes the string table, after which any lookup throws.
    EXPECT_THROW(StringTableText(10), EInternalError);
}

TEST_F(Program, AUserFolderWithoutItsAccountFileStopsTheStart)
{
    // A user folder with no account file in it must make the start throw rather than be skipped.
    ASSERT_TRUE(QDir(Folder()).mkpath(QStringLiteral("usr4711")));
    EXPECT_THROW(StartProgram(), EUserLogInfoMissing);
}

TEST_F(Program, TheSharedDictionariesHoldWhatEverySubsystemRegistered)
{
    WriteFoods();
    SaveExercise(QStringLiteral("Squat"));
    TWorkout legs;
    legs.Name = QStringLiteral("Legs");
    SaveTemplate(legs);
    // Freeing the templates just saved means whatever Templates() holds later was loaded by
    // LoadSharedDictionaries.
    FreeTemplates();

    StartProgram();
    LoadSharedDictionaries();
    ASSERT_NE(FoodTree(), nullptr);
    ASSERT_EQ(ActiveDrills().size(), 1u);
    EXPECT_EQ(ActiveDrills().front()->Name, QStringLiteral("Squat"));
    ASSERT_EQ(Templates().size(), 1u);
    EXPECT_EQ(Templates().front().Name, QStringLiteral("Legs"));

    // StopProgram frees all three dictionaries.
    StopProgram();
    EXPECT_EQ(FoodTree(), nullptr);
    EXPECT_TRUE(ActiveDrills().empty());
    EXPECT_TRUE(Templates().empty());
}

TEST_F(Program, WithoutAFoodDatabaseTheOtherDictionariesStillLoad)
{
    SaveExercise(QStringLiteral("Squat"));
    TWorkout legs;
    legs.Name = QStringLiteral("Legs");
    SaveTemplate(legs);
    FreeTemplates();

    StartProgram();
    LoadSharedDictionaries();
    EXPECT_EQ(FoodTree(), nullptr);
    // fdMissing tells why FoodTree is null, while drills and templates load regardless.
    EXPECT_EQ(FoodDatabaseState(), fdMissing);
    ASSERT_EQ(ActiveDrills().size(), 1u);
    EXPECT_EQ(ActiveDrills().front()->Name, QStringLiteral("Squat"));
    ASSERT_EQ(Templates().size(), 1u);
    EXPECT_EQ(Templates().front().Name, QStringLiteral("Legs"));

    // An account of an earlier version logs in; the one-time upgrades of its
    // frequent foods and food logs look foods up, so they wait for a run
    // that has the food database.
    TUser &user = NewAccount();
    user.UFreqFoodsUpgraded = false;
    user.UFoodLogsUpgraded = false;
    user.SaveLogFile();
    Logoff();
    LoginStart(user);
    // Without a food database the login leaves both upgrade flags false.
    EXPECT_FALSE(user.UFreqFoodsUpgraded);
    EXPECT_FALSE(user.UFoodLogsUpgraded);
    Logoff();

    WriteFoods();
    // Freeing before loading again makes the second load read the food file just written; the next
    // login then runs both upgrades.
    FreeSharedDictionaries();
    LoadSharedDictionaries();
    ASSERT_NE(FoodTree(), nullptr);
    LoginStart(user);
    EXPECT_TRUE(user.UFreqFoodsUpgraded);
    EXPECT_TRUE(user.UFoodLogsUpgraded);
}

} // namespace
