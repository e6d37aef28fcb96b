#include "NutritionStores.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyRecords.h"
#include "core/nutrition/DietCompStat.h"
#include "core/nutrition/FoodLogFiles.h"
#include "core/nutrition/FoodLogModel.h"
#include "core/nutrition/PortionModel.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int Fruits = 0, Dairy = 1;
const QDate TestToday(2025, 6, 15);

double TodayNumber()
{
    return DateToDayNumber(TestToday);
}

/** A logged-in user with meals, frequent foods and dated records, today fixed at 15 June 2025. */
class FoodLogModelTest : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        RegisterEnergyRecordKinds();
        RegisterNutritionRecordKinds();
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetMetricSystem(msMetric);
        m_clock = std::make_unique<TFixedClock>(TestToday);
        m_user = std::make_unique<TUser>();
        m_user->UName = QStringLiteral("Alex");
        m_user->UDir = UserFolder();
        m_user->UHeight = 180;
        m_user->UBirthDate = DateToDayNumber(QDate(1990, 1, 1));
        m_user->UActivityLevel = 1;
        m_user->SaveLogFile();
        m_user->Login();
        OpenDatedRecords(m_user->UDir);
        LoadDefaultMeals(m_user->UDir);
        OpenFrequentFoods(m_user->UDir);
        LoadFrequentFoods();
        InstallSampleTree();
    }
    void TearDown() override
    {
        if (DatedRecordsOpen())
            CloseDatedRecords();
        ClearCurrentUser();
        m_clock.reset();
        NutritionStoreTest::TearDown();
    }

    /** Logs @p grams of a food into meal @p meal of the target through the log dialog's model. */
    static void LogThroughDialog(TFoodLogModel &screen, const TFoodItem &food, const QString &quantity, int meal)
    {
        TLogPortionModel dialog(MakeListPortion(food), *screen.Document(screen.Target()).Log, meal);
        ASSERT_TRUE(dialog.SetQuantityText(quantity));
        dialog.SetUnitIndex(int(food.Weights.size())); // grams
        dialog.LogIntoMeal();
        screen.Logged(screen.Target(), food, dialog.MealIndex());
    }

    static QStringList FirstCells(const std::vector<TFoodRow> &rows)
    {
        QStringList cells;
        for (const TFoodRow &row : rows)
            cells << row.Cells.first();
        return cells;
    }

    std::unique_ptr<TFixedClock> m_clock;
    std::unique_ptr<TUser> m_user;
};

} // namespace

TEST_F(FoodLogModelTest, LoggingIntoAMealAndSavingTheDayFillsItsEnergyRecord)
{
    const double day = TodayNumber() - 1;
    {
        TFoodLogModel screen(day);
        ASSERT_EQ(screen.DocumentCount(), 1);
        EXPECT_EQ(screen.TabTitle(0), QStringLiteral("Food Log 14 Jun 2025"));
        EXPECT_EQ(screen.TargetMealNames().size(), 6);
        EXPECT_EQ(screen.DefaultMeal(), 0);
        LogThroughDialog(screen, TreeFood(Dairy, 0), QStringLiteral("200"), 2); // milk at lunch
        EXPECT_TRUE(screen.Document(0).Changed);
        EXPECT_EQ(screen.DefaultMeal(), 2);
        screen.Close(true, [](const QString &) -> bool { throw std::logic_error("OK saves without asking"); });
    }
    EXPECT_FALSE(FoodLogFilesOpen());
    const TCalStat &record = CalStatOf(FindDatedRecord(TCalStat::Kind, day));
    EXPECT_DOUBLE_EQ(record.E, 122);
    EXPECT_DOUBLE_EQ(record.P, 6.4);

    // Reopened: the portion is where it was left.
    TFoodLogModel again(day);
    const TDaysMeals &log = *again.Document(0).Log;
    ASSERT_EQ(log.Meals[2]->WFL.size(), 1u);
    EXPECT_EQ(log.Meals[2]->WFL[0]->Name, QStringLiteral("Milk, whole"));
    EXPECT_FALSE(again.Document(0).Changed);
}

TEST_F(FoodLogModelTest, ClosingOtherwiseAsksAndNoDropsTheChanges)
{
    const double day = TodayNumber();
    {
        TFoodLogModel screen(day);
        screen.FastLog(TreeFood(Fruits, 0), 0);
        QStringList asked;
        screen.Close(false, [&asked](const QString &question) {
            asked << question;
            return false;
        });
        EXPECT_EQ(asked, QStringList{QStringLiteral("Food Log 15 Jun 2025 is not saved. Do you want to save it now?")});
    }
    TFoodLogModel again(day);
    EXPECT_EQ(again.Document(0).Log->GetDietComp().Calories, 0);
}

TEST_F(FoodLogModelTest, FastLoggingCountsNoUseAndTheEleventhLoggingMakesAFavourite)
{
    TFoodLogModel screen(TodayNumber());
    const TFoodItem &banana = TreeFood(Fruits, 1);
    EXPECT_EQ(TFoodLogModel::FastLogChoices(banana), QStringList{QStringLiteral("Log 1 oz")});
    screen.SetDefaultMeal(4);
    screen.FastLog(banana, 0);
    EXPECT_EQ(screen.Document(0).Log->Meals[4]->WFL.size(), 1u);
    EXPECT_EQ(FindFrequentFood(banana), -1);

    ASSERT_EQ(screen.Search(QStringLiteral("banana"), 0, true), smNone);
    ASSERT_EQ(screen.SearchResults().size(), 1u);
    for (int use = 1; use <= 10; ++use)
        LogThroughDialog(screen, screen.SearchResults().front(), QStringLiteral("100"), 0);
    EXPECT_TRUE(screen.FavouriteRows().empty());
    LogThroughDialog(screen, screen.SearchResults().front(), QStringLiteral("100"), 0);
    const std::vector<TFoodRow> favourites = screen.FavouriteRows();
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites[0].Cells, (QStringList{QStringLiteral("Banana"), QStringLiteral("1"), QStringLiteral("0"),
                                                QStringLiteral("23"), QStringLiteral("89")}));
    EXPECT_EQ(FrequentFoods()[0]->UsageCount, 11);
    screen.Close(false, [](const QString &) { return false; });
}

TEST_F(FoodLogModelTest, TheLogListsMealsWithFoodThenEightSummaryRows)
{
    TFoodLogModel screen(TodayNumber());
    EXPECT_TRUE(screen.DocumentRows(0).empty());
    EXPECT_EQ(TFoodLogModel::LogHeaders(),
              (QStringList{QStringLiteral("Meal/Food"), QStringLiteral("Quantity"), QStringLiteral("Protein"),
                           QStringLiteral("Fats"), QStringLiteral("Carbs"), QStringLiteral("Calories")}));
    LogThroughDialog(screen, TreeFood(Dairy, 0), QStringLiteral("200"), 2);
    LogThroughDialog(screen, TreeFood(Dairy, 1), QStringLiteral("30"), 2);
    const std::vector<TFoodRow> rows = screen.DocumentRows(0);
    EXPECT_EQ(
        FirstCells(rows),
        (QStringList{QStringLiteral("12:00 Lunch"), QStringLiteral("     Milk, whole"), QStringLiteral("     Cheese"),
                     QStringLiteral("Total"), QStringLiteral("     Fiber"), QStringLiteral("     Saturated Fats"),
                     QStringLiteral("     Cholesterol"), QStringLiteral("     Total Sugars"),
                     QStringLiteral("     Sodium"), QStringLiteral("     Potassium"), QStringLiteral("     Calcium")}));
    EXPECT_EQ(rows[1].Cells,
              (QStringList{QStringLiteral("     Milk, whole"), QStringLiteral("200 grams"), QStringLiteral("6"),
                           QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("122")}));
    EXPECT_EQ(rows[0].Cells.mid(2),
              (QStringList{QStringLiteral("14"), QStringLiteral("17"), QStringLiteral("10"), QStringLiteral("243")}));
    EXPECT_EQ(rows[6].Cells[1], QStringLiteral("51.5 mg")); // cholesterol: 10 x 2 + 105 x 0.3
    Configurator().SetEnergySystem(eKJ);
    EXPECT_EQ(screen.DocumentRows(0)[1].Cells.last(), QStringLiteral("510"));
    Configurator().SetEnergySystem(eCalories);
    screen.Close(false, [](const QString &) { return false; });
}

TEST_F(FoodLogModelTest, ThePanelsJudgeTheTargetAgainstItsDaysRecord)
{
    const double day = TodayNumber();
    TFoodLogModel screen(day);
    // No energy record yet: nothing can be burned or balanced.
    TFoodLogPanels panels = screen.Panels();
    EXPECT_EQ(panels.Balance.Eaten, QStringLiteral("N/R"));
    EXPECT_EQ(panels.Balance.Burned, QStringLiteral("N/A"));
    EXPECT_EQ(panels.Composition.Heading, QStringLiteral("Food 15 Jun 2025"));
    EXPECT_TRUE(panels.Composition.Grams[0].isEmpty());
    EXPECT_EQ(panels.Plan.WeightGoalHeading, QStringLiteral("(no weight goal set)"));

    TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
    CalStatOf(holder).PW = 80;
    CalStatOf(holder).AC = 1.5f;
    holder->Save();
    panels = screen.Panels();
    EXPECT_EQ(panels.Balance.Eaten, QStringLiteral("N/R"));
    EXPECT_NE(panels.Balance.Burned, QStringLiteral("N/A"));
    EXPECT_EQ(panels.Balance.Balance, QStringLiteral("(assumed) 0"));
    EXPECT_EQ(panels.Balance.BalanceTone, ptRed);

    // A beer and some cheese: the shares leave room for the alcohol.
    TFoodItem beer(QStringLiteral("Beer"));
    beer.Energy = 43;
    beer.Carbs = 3.6;
    beer.Proteins = 0.5;
    beer.Alcohol = 3.9;
    LogThroughDialog(screen, beer, QStringLiteral("500"), 4);
    LogThroughDialog(screen, TreeFood(Dairy, 1), QStringLiteral("100"), 4);
    panels = screen.Panels();
    const double tdee = CalStatOf(holder).GetTDEE();
    EXPECT_EQ(panels.Balance.Eaten, QStringLiteral("617"));
    // Burned as if the log were the day's intake: its thermic effect (a tenth) included.
    EXPECT_EQ(panels.Balance.Burned, FormatUserNumber(tdee + 61.7, 0));
    EXPECT_EQ(panels.Balance.Balance, u'(' + FormatUserNumber(tdee + 61.7 - 617, 0) + u')');
    EXPECT_EQ(CalStatOf(holder).E, 0); // the record itself is left as it was
    EXPECT_EQ(panels.Balance.BalanceTone, ptRed);
    EXPECT_EQ(panels.Composition.Grams[0], QStringLiteral("28 gr"));
    // protein 27.5 x 4 = 110, fat 33 x 9 = 297, carbs 19.3 x 4 = 77.2, alcohol 19.5 x 7 = 136.5 of 620.7
    EXPECT_EQ(panels.Composition.Shares[0], QStringLiteral("18%"));
    EXPECT_EQ(panels.Composition.Shares[1], QStringLiteral("48%"));
    EXPECT_EQ(panels.Composition.Shares[2], QStringLiteral("12%"));
    EXPECT_EQ(panels.Composition.PerBodyweight[0], QStringLiteral("0.3 gr per kg"));

    // A diet goal in force is judged with the log's grams.
    AdoptDietGoals({TDietConstraint{dnProtein, dqAtLeast, 1, dmPerKg, 0}});
    panels = screen.Panels();
    ASSERT_EQ(panels.Plan.GoalLines.size(), 1u);
    EXPECT_EQ(panels.Plan.GoalLines[0].Mark, pmFailure);
    screen.Close(false, [](const QString &) { return false; });
}
