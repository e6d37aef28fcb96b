/*
 * Tests the food log screen model against a logged-in test user whose clock is fixed at 15 June
 * 2025, so day numbers and tab titles are predictable. Each test builds a TFoodLogModel over one
 * day and adds portions in one of two ways: through a TLogPortionModel dialog, which then reports
 * back through Logged, or directly through FastLog. It then checks the rows, panels, favourites,
 * clipboard merges and reports that the model derives. Closing goes through a question callback
 * that runs for changed documents, and its Save, Discard or Cancel answer decides whether data
 * reaches disk or the menu list.
 */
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
#include "core/nutrition/FrequentFoods.h"
#include "core/nutrition/MenuDB.h"
#include "core/nutrition/MenuOptionsModel.h"
#include "core/nutrition/PortionModel.h"
#include "core/reports/MyReports.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Category indices into the sample tree, passed as the first argument of TreeFood.
constexpr int Fruits = 0, Dairy = 1;
// The today handed to TFixedClock. Yesterday and tomorrow in the tests are this day number minus
// or plus one.
const QDate TestToday(2025, 6, 15);

double TodayNumber()
{
    // Day number of the fixed today, the base for the days the tests open.
    return DateToDayNumber(TestToday);
}

/** A logged-in user with meals, frequent foods and dated records, today fixed at 15 June 2025. */
class FoodLogModelTest : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        // The user is saved and logged in before its folder's dated records, meals and frequent
        // foods are opened. Calories and metric units are set because the expected strings, such
        // as kcal values and gram quantities, depend on them.
        NutritionStoreTest::SetUp();
        RegisterEnergyRecordKinds();
        RegisterNutritionRecordKinds();
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetMetricSystem(msMetric);
        // The model sees 15 June 2025 as today until TearDown resets this clock.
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
        // Closes the dated records only when they are still open, then drops the user, clock and
        // base stores in reverse of SetUp.
        if (DatedRecordsOpen())
            CloseDatedRecords();
        ClearCurrentUser();
        m_clock.reset();
        NutritionStoreTest::TearDown();
    }

    /** Logs @p grams of a food into meal @p meal of the target through the log dialog's model. */
    static void LogThroughDialog(TFoodLogModel &screen, const TFoodItem &food, const QString &quantity, int meal)
    {
        // The dialog edits the target document's log, working on a portion built from the food as
        // a list entry.
        TLogPortionModel dialog(MakeListPortion(food), *screen.Document(screen.Target()).Log, meal);
        ASSERT_TRUE(dialog.SetQuantityText(quantity));
        // A unit index equal to the number of named weights selects the trailing grams entry, so a
        // quantity of 200 means 200 grams.
        dialog.SetUnitIndex(int(food.Weights.size())); // grams
        dialog.LogIntoMeal();
        // Reports the logging to the screen with the meal the dialog ended on. The tests show this
        // marks the document changed, makes that meal the default and counts one use toward
        // favourites.
        screen.Logged(screen.Target(), food, dialog.MealIndex());
    }

    static QStringList FirstCells(const std::vector<TFoodRow> &rows)
    {
        // Gathers the first cell of each row, the one holding the meal or food name.
        QStringList cells;
        for (const TFoodRow &row : rows)
            cells << row.Cells.first();
        return cells;
    }

    // Owned for the fixture's lifetime and reset in TearDown.
    std::unique_ptr<TFixedClock> m_clock;
    std::unique_ptr<TUser> m_user;
};

} // namespace

TEST_F(FoodLogModelTest, LoggingIntoAMealAndSavingTheDayFillsItsEnergyRecord)
{
    // Yesterday, so the saved energy record is dated 14 June.
    const double day = TodayNumber() - 1;
    {
        TFoodLogModel screen(day);
        ASSERT_EQ(screen.DocumentCount(), 1);
        EXPECT_EQ(screen.TabTitle(0), QStringLiteral("Food Log 14 Jun 2025"));
        // A new log starts with six meals, with meal 0 as the default.
        EXPECT_EQ(screen.TargetMealNames().size(), 6);
        EXPECT_EQ(screen.DefaultMeal(), 0);
        LogThroughDialog(screen, TreeFood(Dairy, 0), QStringLiteral("200"), 2); // milk at lunch
        EXPECT_TRUE(screen.Document(0).Changed);
        // Logging into lunch moved the default meal to 2.
        EXPECT_EQ(screen.DefaultMeal(), 2);
        // Close(true) is the OK path: changed documents are saved without a question, so this
        // callback throws if it is ever called.
        screen.Close(true, [](const QString &) -> TSaveAnswer { throw std::logic_error("OK saves without asking"); });
    }
    // Closing the screen also closes the food log files.
    EXPECT_FALSE(FoodLogFilesOpen());
    const TCalStat &record = CalStatOf(FindDatedRecord(TCalStat::Kind, day));
    // The day's energy record holds the milk's totals: 122 kcal and 6.4 g protein for 200 g.
    EXPECT_DOUBLE_EQ(record.E, 122);
    EXPECT_DOUBLE_EQ(record.P, 6.4);

    // Reopened: the portion is where it was left.
    TFoodLogModel again(day);
    const TDaysMeals &log = *again.Document(0).Log;
    ASSERT_EQ(log.Meals[2]->WFL.size(), 1u);
    EXPECT_EQ(log.Meals[2]->WFL[0]->Name, QStringLiteral("Milk, whole"));
    // A freshly opened log starts unchanged even though it holds food.
    EXPECT_FALSE(again.Document(0).Changed);
}

TEST_F(FoodLogModelTest, ClosingOtherwiseAsksAndNoDropsTheChanges)
{
    const double day = TodayNumber();
    {
        TFoodLogModel screen(day);
        // FastLog puts the food into the default meal, here 0, and marks the log changed.
        screen.FastLog(TreeFood(Fruits, 0), 0);
        QStringList asked;
        // Close(false) asks once for each changed document, naming it by its tab title. Answering
        // Discard drops the portion.
        screen.Close(false, [&asked](const QString &question) {
            asked << question;
            return TSaveAnswer::Discard;
        });
        EXPECT_EQ(asked, QStringList{QStringLiteral("Food Log 15 Jun 2025 is not saved. Do you want to save it now?")});
    }
    TFoodLogModel again(day);
    // Nothing reached disk, so the reopened day totals 0 calories.
    EXPECT_EQ(again.Document(0).Log->GetDietComp().Calories, 0);
}

TEST_F(FoodLogModelTest, SaveWritesTheDayToDiskWhileTheScreenStaysOpen)
{
    const double day = TodayNumber();
    TFoodLogModel screen(day);
    LogThroughDialog(screen, TreeFood(Dairy, 0), QStringLiteral("200"), 0);
    // Save writes document 0 and clears its Changed flag while the screen stays open.
    screen.Save(0);
    EXPECT_FALSE(screen.Document(0).Changed);

    // Another reader of the data folder (a second process) finds the day and its totals on disk.
    XMLDB logs(CurrentFoodLogFile(UserFolder()), FoodLogSubSign);
    // The food log file holds the day as a record keyed by its day number.
    EXPECT_TRUE(logs.Exists(FoodLogRecordID, day));
    TDBFManager dated(UserFolder(), QStringLiteral("PS"));
    const XMLNode *record = dated.GetDBF(day).Load(TCalStat::Kind, DataPassString(), day);
    ASSERT_NE(record, nullptr);
    // The dated store has nothing pending, so the energy record is already written, not only held
    // in memory.
    EXPECT_FALSE(dated.GetDBF(day).HasPendingChanges());
    // Nothing has changed since Save, so Close asks nothing and the throwing callback is never
    // reached.
    screen.Close(false, [](const QString &) -> TSaveAnswer { throw std::logic_error("saved: nothing to ask"); });
}

TEST_F(FoodLogModelTest, CancelOnTheSaveQuestionKeepsEveryDocumentOpenAndChanged)
{
    const double day = TodayNumber();
    TFoodLogModel screen(day);
    screen.FastLog(TreeFood(Fruits, 0), 0);
    // Two changed documents: the log at index 0 and a new menu at index 1.
    screen.AddDocument(TFoodLogModel::NewMenu());
    ASSERT_TRUE(screen.AnyChanged());

    // Cancel on the first question (the menu, closed first) stops everything.
    QStringList asked;
    const auto cancel = [&asked](const QString &question) {
        asked << question;
        return TSaveAnswer::Cancel;
    };
    // Close starts from the last document. Cancel on the menu makes it return false and leaves
    // every document open.
    EXPECT_FALSE(screen.Close(false, cancel));
    // CloseDocument with Cancel also returns false, after asking the same question again.
    EXPECT_FALSE(screen.CloseDocument(1, cancel));
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("New Menu is not saved. Do you want to save it now?")));
    ASSERT_EQ(screen.DocumentCount(), 2);
    EXPECT_TRUE(screen.Document(0).Changed);
    // The food log files stay open because the screen did not close.
    EXPECT_TRUE(FoodLogFilesOpen());

    // Discarding the menu, then Cancel on the log: the log stays, as typed.
    asked.clear();
    // The first answer discards the menu and the second cancels on the log, so Close still returns
    // false.
    EXPECT_FALSE(screen.Close(false, [&asked](const QString &question) {
        asked << question;
        return asked.size() == 1 ? TSaveAnswer::Discard : TSaveAnswer::Cancel;
    }));
    ASSERT_EQ(screen.DocumentCount(), 1);
    // With the menu gone, the remaining log becomes the target.
    EXPECT_EQ(screen.Target(), 0);
    EXPECT_GT(screen.Document(0).Log->GetDietComp().Calories, 0);

    // Save on the question writes the log; the screen then closes.
    EXPECT_TRUE(screen.Close(false, [](const QString &) { return TSaveAnswer::Save; }));
    // Answering Save wrote the log and let Close finish, which closed the food log files.
    EXPECT_FALSE(FoodLogFilesOpen());
    TFoodLogModel again(day);
    EXPECT_GT(again.Document(0).Log->GetDietComp().Calories, 0);
    again.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
}

TEST_F(FoodLogModelTest, FastLoggingCountsNoUseAndTheEleventhLoggingMakesAFavourite)
{
    TFoodLogModel screen(TodayNumber());
    const TFoodItem &banana = TreeFood(Fruits, 1);
    EXPECT_EQ(TFoodLogModel::FastLogChoices(banana), QStringList{QStringLiteral("Log 1 oz")});
    screen.SetDefaultMeal(4);
    // The portion lands in default meal 4, but FastLog counts no use, so banana is not among the
    // frequent foods.
    screen.FastLog(banana, 0);
    EXPECT_EQ(screen.Document(0).Log->Meals[4]->WFL.size(), 1u);
    EXPECT_EQ(FindFrequentFood(banana), -1);

    ASSERT_EQ(screen.Search(QStringLiteral("banana"), 0, true), smNone);
    ASSERT_EQ(screen.SearchResults().size(), 1u);
    // Ten dialog loggings count ten uses and still leave no favourite. The eleventh makes banana a
    // favourite with UsageCount 11.
    for (int use = 1; use <= 10; ++use)
        LogThroughDialog(screen, screen.SearchResults().front(), QStringLiteral("100"), 0);
    EXPECT_TRUE(screen.FavouriteRows().empty());
    LogThroughDialog(screen, screen.SearchResults().front(), QStringLiteral("100"), 0);
    const std::vector<TFoodRow> favourites = screen.FavouriteRows();
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites[0].Cells, (QStringList{QStringLiteral("Banana"), QStringLiteral("1"), QStringLiteral("0"),
                                                QStringLiteral("23"), QStringLiteral("89")}));
    EXPECT_EQ(FrequentFoods()[0]->UsageCount, 11);
    screen.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
}

TEST_F(FoodLogModelTest, TheLogListsMealsWithFoodThenEightSummaryRows)
{
    TFoodLogModel screen(TodayNumber());
    // An empty log yields no rows at all, not even the summary block.
    EXPECT_TRUE(screen.DocumentRows(0).empty());
    EXPECT_EQ(TFoodLogModel::LogHeaders(),
              (QStringList{QStringLiteral("Meal/Food"), QStringLiteral("Quantity"), QStringLiteral("Protein"),
                           QStringLiteral("Fats"), QStringLiteral("Carbs"), QStringLiteral("Calories")}));
    LogThroughDialog(screen, TreeFood(Dairy, 0), QStringLiteral("200"), 2);
    LogThroughDialog(screen, TreeFood(Dairy, 1), QStringLiteral("30"), 2);
    const std::vector<TFoodRow> rows = screen.DocumentRows(0);
    // Lunch heads its foods, whose names are indented by five spaces. Total follows, then seven
    // indented nutrient rows, for eight summary rows in all.
    EXPECT_EQ(
        FirstCells(rows),
        (QStringList{QStringLiteral("12:00 Lunch"), QStringLiteral("     Milk, whole"), QStringLiteral("     Cheese"),
                     QStringLiteral("Total"), QStringLiteral("     Fiber"), QStringLiteral("     Saturated Fats"),
                     QStringLiteral("     Cholesterol"), QStringLiteral("     Total Sugars"),
                     QStringLiteral("     Sodium"), QStringLiteral("     Potassium"), QStringLiteral("     Calcium")}));
    // The milk row is the 200 g portion, with each amount rounded to a whole number.
    EXPECT_EQ(rows[1].Cells,
              (QStringList{QStringLiteral("     Milk, whole"), QStringLiteral("200 grams"), QStringLiteral("6"),
                           QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("122")}));
    // The meal row sums both portions. Protein is 6.4 + 25 x 0.3 = 13.9, shown as 14, and calories
    // are 122 + 402 x 0.3 = 242.6, shown as 243.
    EXPECT_EQ(rows[0].Cells.mid(2),
              (QStringList{QStringLiteral("14"), QStringLiteral("17"), QStringLiteral("10"), QStringLiteral("243")}));
    EXPECT_EQ(rows[6].Cells[1], QStringLiteral("51.5 mg")); // cholesterol: 10 x 2 + 105 x 0.3
    Configurator().SetEnergySystem(eKJ);
    // The next call reconverts in kilojoules: 122 x 4.184 = 510.4, shown as 510.
    EXPECT_EQ(screen.DocumentRows(0)[1].Cells.last(), QStringLiteral("510"));
    Configurator().SetEnergySystem(eCalories);
    screen.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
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

    // Creates the day's energy record. Setting PW and AC and saving it is enough for Burned to get
    // a value.
    TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
    CalStatOf(holder).PW = 80;
    CalStatOf(holder).AC = 1.5f;
    holder->Save();
    panels = screen.Panels();
    EXPECT_EQ(panels.Balance.Eaten, QStringLiteral("N/R"));
    EXPECT_NE(panels.Balance.Burned, QStringLiteral("N/A"));
    // With an empty log the balance is labelled as assumed and toned red.
    EXPECT_EQ(panels.Balance.Balance, QStringLiteral("(assumed) 0"));
    EXPECT_EQ(panels.Balance.BalanceTone, ptRed);

    // A beer and some cheese: the shares leave room for the alcohol.
    TFoodItem beer(QStringLiteral("Beer"));
    beer.Energy = 43;
    beer.Carbs = 3.6;
    beer.Proteins = 0.5;
    beer.Alcohol = 3.9;
    // 500 g of beer gives 43 x 5 = 215 kcal, and 100 g of cheese adds 402, so Eaten is 617.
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
    // Protein grams are beer 0.5 x 5 = 2.5 plus cheese 25, making 27.5, shown as 28 gr.
    EXPECT_EQ(panels.Composition.Grams[0], QStringLiteral("28 gr"));
    // protein 27.5 x 4 = 110, fat 33 x 9 = 297, carbs 19.3 x 4 = 77.2, alcohol 19.5 x 7 = 136.5 of 620.7
    EXPECT_EQ(panels.Composition.Shares[0], QStringLiteral("18%"));
    EXPECT_EQ(panels.Composition.Shares[1], QStringLiteral("48%"));
    EXPECT_EQ(panels.Composition.Shares[2], QStringLiteral("12%"));
    // 27.5 g over the record's PW of 80 gives 0.34, shown to one decimal.
    EXPECT_EQ(panels.Composition.PerBodyweight[0], QStringLiteral("0.3 gr per kg"));

    // A diet goal in force is judged with the log's grams.
    AdoptDietGoals({TDietConstraint{dnProtein, dqAtLeast, 1, dmPerKg, 0}});
    panels = screen.Panels();
    ASSERT_EQ(panels.Plan.GoalLines.size(), 1u);
    EXPECT_EQ(panels.Plan.GoalLines[0].Mark, pmFailure);
    screen.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
}

// --- Logs and menus as documents -------------------------------------------------------------

TEST_F(FoodLogModelTest, OpeningLogsAndMenusUpToFiveDocuments)
{
    TFoodLogModel screen(TodayNumber());
    // Any question here is unexpected, so the callback throws with the question's text.
    const auto noQuestion = [](const QString &question) -> TSaveAnswer { throw std::logic_error(question.toStdString()); };

    // A second log of the same day is refused; another day opens as the target, unchanged.
    EXPECT_EQ(screen.OpenLog(TodayNumber() + 0.4), QStringLiteral("You have already opened this food log!"));
    EXPECT_EQ(screen.DocumentCount(), 1);
    // An empty string means the log opened. It becomes document 1 and the target.
    EXPECT_EQ(screen.OpenLog(TodayNumber() - 1), QString());
    EXPECT_EQ(screen.Target(), 1);
    EXPECT_FALSE(screen.Document(1).Changed);
    EXPECT_EQ(screen.Document(1).Log->Meals.size(), 6u);
    EXPECT_EQ(screen.OpenLog(TodayNumber() - 1), QStringLiteral("You have already opened this food log!"));

    // A copy of a log is a menu named after the log's date, added changed.
    std::unique_ptr<TDaysMeals> copy = screen.CopyOfDocument(1);
    // ForDate 0 and MID -1 mark a menu that is neither a dated log nor stored yet.
    EXPECT_EQ(copy->ForDate, 0);
    EXPECT_EQ(copy->MID, -1);
    EXPECT_EQ(copy->MenuName, QStringLiteral("A Copy of Food Log 14 Jun 2025"));
    screen.AddDocument(std::move(copy));
    EXPECT_TRUE(screen.Document(2).Changed);
    EXPECT_EQ(screen.TabTitle(2), QStringLiteral("A Copy of Food Log 14 Jun 2025"));
    // Copying a copy prefixes its name again.
    EXPECT_EQ(screen.CopyOfDocument(2)->MenuName, QStringLiteral("A Copy of A Copy of Food Log 14 Jun 2025"));

    // Saving a new menu puts it into the menu list; opening it again is refused.
    screen.Save(2);
    ASSERT_EQ(MenuList().size(), 1u);
    EXPECT_EQ(screen.Document(2).Log, MenuList().front().get());
    EXPECT_GE(MenuList().front()->MID, 10);
    EXPECT_EQ(screen.OpenMenu(*MenuList().front()), QStringLiteral("You have already opened this menu!"));

    std::unique_ptr<TDaysMeals> fresh = TFoodLogModel::NewMenu();
    EXPECT_EQ(fresh->MenuName, QStringLiteral("New Menu"));
    EXPECT_EQ(fresh->Meals.size(), 6u);
    // Four documents are now open: two logs, the saved copy and this new menu.
    screen.AddDocument(std::move(fresh));
    EXPECT_TRUE(screen.CanOpenMore());
    // Tomorrow's log makes five, the limit. Past that, opening a log throws instead of returning a
    // message.
    EXPECT_EQ(screen.OpenLog(TodayNumber() + 1), QString());
    EXPECT_EQ(screen.DocumentCount(), TFoodLogModel::MaxDocuments);
    EXPECT_FALSE(screen.CanOpenMore());
    EXPECT_THROW(screen.OpenLog(TodayNumber() + 2), EInternalError);

    // Closing: the first log stays; an unchanged log asks nothing; the first log becomes the target.
    EXPECT_FALSE(screen.CanClose(0));
    // Document 4 is an unchanged log, so no question is asked. The target returns to 0 and a slot
    // frees up.
    screen.CloseDocument(4, noQuestion);
    EXPECT_EQ(screen.Target(), 0);
    EXPECT_TRUE(screen.CanOpenMore());
    screen.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
}

TEST_F(FoodLogModelTest, ClosingAChangedMenuWithNoRestoresItAndDropsANeverSavedOne)
{
    TFoodLogModel screen(TodayNumber());
    auto menu = TFoodLogModel::NewMenu();
    menu->MenuName = QStringLiteral("Light day");
    screen.AddDocument(std::move(menu));
    screen.SetDefaultMeal(2);
    screen.FastLog(TreeFood(Dairy, 0), 0);
    // The menu is saved with milk in meal 2, so closing it asks nothing.
    screen.Save(1);
    ASSERT_EQ(MenuList().size(), 1u);
    screen.CloseDocument(1, [](const QString &) -> TSaveAnswer { throw std::logic_error("a saved menu asks nothing"); });

    // Opened again, changed, closed with No: the menu list holds the menu as saved.
    ASSERT_EQ(screen.OpenMenu(*MenuList().front()), QString());
    screen.SetDefaultMeal(0);
    screen.FastLog(TreeFood(Fruits, 1), 0);
    screen.Remove(1, 2, 0);
    EXPECT_TRUE(screen.Document(1).Changed);
    QStringList asked;
    // Discard on a stored menu puts its saved contents back into the menu list.
    screen.CloseDocument(1, [&asked](const QString &question) {
        asked << question;
        return TSaveAnswer::Discard;
    });
    EXPECT_EQ(asked, QStringList{QStringLiteral("Light day is not saved. Do you want to save it now?")});
    ASSERT_EQ(MenuList().size(), 1u);
    const TDaysMeals &restored = *MenuList().front();
    EXPECT_EQ(restored.Meals[2]->WFL.size(), 1u);
    EXPECT_TRUE(restored.Meals[0]->WFL.empty());

    // A menu never saved disappears on No.
    screen.AddDocument(TFoodLogModel::NewMenu());
    screen.CloseDocument(1, [](const QString &) { return TSaveAnswer::Discard; });
    EXPECT_EQ(screen.DocumentCount(), 1);
    EXPECT_EQ(MenuList().size(), 1u);

    // Deleting a stored menu removes it from the list and the store, without asking to save.
    ASSERT_EQ(screen.OpenMenu(*MenuList().front()), QString());
    EXPECT_EQ(screen.DeleteQuestion(1), QStringLiteral("Do you really want to delete Light day?"));
    // Even with an unsaved change, DeleteDocument removes the menu from the screen, the list and
    // the store without asking.
    screen.FastLog(TreeFood(Fruits, 1), 0);
    screen.DeleteDocument(1);
    EXPECT_EQ(screen.DocumentCount(), 1);
    EXPECT_TRUE(MenuList().empty());
    screen.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
    // Freeing and reloading the menus from the store shows that the deletion was written.
    FreeMenus();
    LoadMenus();
    EXPECT_TRUE(MenuList().empty());
}

TEST_F(FoodLogModelTest, CopyPasteDragEditAndRemoveOfPortionsAndMeals)
{
    TFoodLogModel screen(TodayNumber());
    TDaysMeals &day = *screen.Document(0).Log;
    screen.SetDefaultMeal(4); // Supper
    screen.FastLog(TreeFood(Dairy, 0), 0);
    screen.FastLog(TreeFood(Fruits, 1), 0);
    // Renamed and moved to 19:00 so the pasted meal's name and time can be traced.
    day.Meals[4]->MealName = QStringLiteral("Dinner");
    day.Meals[4]->TOD = 19.0 / 24;

    // A copied meal pasted into a menu without such a meal adds it at the copied meal's time.
    screen.CopyToClipboard(0, 4, -1);
    ASSERT_TRUE(FoodClipboard().Meal);
    // The plan's meals sit at 0.3 of the day and at 21/24 (21:00), and none of them is named
    // Dinner.
    auto menu = std::make_unique<TDaysMeals>(0, std::vector<TMealSlot>{{QStringLiteral("Breakfast"), 0.3},
                                                                        {QStringLiteral("Snack 3"), 21.0 / 24}});
    menu->MenuName = QStringLiteral("Plan");
    screen.AddDocument(std::move(menu));
    TDaysMeals &plan = *screen.Document(1).Log;
    // Changed is cleared so the check below proves that MergeMeal sets it.
    screen.Document(1).Changed = false;
    // The pasted meal at 19/24 falls between the plan's two meals, so it is inserted at index 1,
    // the value MergeMeal returns.
    EXPECT_EQ(screen.MergeMeal(1, *FoodClipboard().Meal), 1);
    ASSERT_EQ(plan.Meals.size(), 3u);
    EXPECT_EQ(plan.Meals[1]->MealName, QStringLiteral("Dinner"));
    EXPECT_DOUBLE_EQ(plan.Meals[1]->TOD, 19.0 / 24);
    EXPECT_EQ(plan.Meals[1]->WFL.size(), 2u);
    EXPECT_TRUE(screen.Document(1).Changed);
    EXPECT_EQ(screen.DefaultMeal(), 1); // the plan is the target
    // Pasted again: the meal of that name receives the portions.
    screen.MergeMeal(1, *FoodClipboard().Meal);
    EXPECT_EQ(plan.Meals.size(), 3u);
    EXPECT_EQ(plan.Meals[1]->WFL.size(), 4u);

    // Dragging the day onto the plan merges every meal holding food.
    screen.MergeDocument(0, 1);
    EXPECT_EQ(plan.Meals[1]->WFL.size(), 6u);
    EXPECT_EQ(day.Meals[4]->WFL.size(), 2u);

    // A copied portion is independent of the log.
    screen.CopyToClipboard(0, 4, 1);
    ASSERT_TRUE(FoodClipboard().Portion);
    EXPECT_FALSE(FoodClipboard().Meal);
    EXPECT_EQ(FoodClipboard().Portion->Name, QStringLiteral("Banana"));

    // An edited copy takes the portion's place in the same meal, or moves to the end of another.
    TWFoodItem *milk = day.Meals[4]->WFL[0].get();
    // A copy of the milk with WModifier 2 is appended to stand in for a dialog's edited result.
    day.Meals[4]->WFL.push_back(std::make_unique<TWFoodItem>(*milk));
    day.Meals[4]->WFL.back()->WModifier = 2;
    const TWFoodItem *edited = day.Meals[4]->WFL.back().get();
    // The edited copy replaces the milk at position 0 and leaves the meal with two portions.
    screen.PortionEdited(0, milk, edited);
    ASSERT_EQ(day.Meals[4]->WFL.size(), 2u);
    EXPECT_EQ(day.Meals[4]->WFL[0].get(), edited);
    day.Meals[0]->WFL.push_back(std::make_unique<TWFoodItem>(*edited));
    // An edited portion placed in another meal leaves meal 4 and stays at the end of meal 0.
    screen.PortionEdited(0, edited, day.Meals[0]->WFL.back().get());
    EXPECT_EQ(day.Meals[4]->WFL.size(), 1u);
    EXPECT_EQ(day.Meals[0]->WFL.size(), 1u);

    // Removing a meal's food keeps the meal.
    screen.Document(0).Changed = false;
    // Portion index -1 empties meal 4 but keeps the meal. Changed was cleared just before, so the
    // check proves that Remove sets it.
    screen.Remove(0, 4, -1);
    EXPECT_TRUE(day.Meals[4]->WFL.empty());
    EXPECT_EQ(day.Meals.size(), 6u);
    EXPECT_TRUE(screen.Document(0).Changed);
    // The clipboard is reached through FoodClipboard() rather than the screen, so it is emptied
    // here by hand.
    FoodClipboard().Clear();
    screen.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
}

TEST_F(FoodLogModelTest, SortingTheSearchResultsAndTheFavourites)
{
    // Three breads in a new category. Their values give a distinct order for each column:
    // 265/259/247, 9/8.5/13, 3.2/3.3/3.4 and 49/48/41.
    TFoodList &bakery = *FoodTree()->AddCategory(QStringLiteral("Baked Products"));
    bakery.FList.push_back(MakeFood(QStringLiteral("bread, white"), 265, 9, 3.2, 49));
    bakery.FList.push_back(MakeFood(QStringLiteral("Bread, rye"), 259, 8.5, 3.3, 48));
    bakery.FList.push_back(MakeFood(QStringLiteral("Bread, wheat"), 247, 13, 3.4, 41));
    TFoodLogModel screen(TodayNumber());
    const auto names = [](const std::vector<TFoodRow> &rows) {
        QStringList list;
        for (const TFoodRow &row : rows)
            list << row.Cells.first();
        return list;
    };
    const QString white = QStringLiteral("bread, white"), rye = QStringLiteral("Bread, rye"),
                  wheat = QStringLiteral("Bread, wheat");
    // Each click on the same header reverses; another header starts smallest (A to Z) first.
    const struct
    {
        int column;
        QStringList expected;
    } clicks[] = {
        {0, {rye, wheat, white}}, {0, {white, wheat, rye}}, {1, {rye, white, wheat}},
        {1, {wheat, white, rye}}, {4, {wheat, rye, white}}, {3, {wheat, rye, white}},
        {3, {white, rye, wheat}}, {2, {white, rye, wheat}}, {2, {wheat, rye, white}},
    };
    // In smallest-first order, column 1 goes 8.5, 9, 13; column 2 goes 3.2, 3.3, 3.4; column 3
    // goes 41, 48, 49; and column 4 goes 247, 259, 265.
    screen.Search(QStringLiteral("bread"), 0, false);
    for (const auto &click : clicks) {
        screen.SortSearchResults(click.column);
        EXPECT_EQ(names(screen.SearchRows()), click.expected) << click.column;
    }
    // A new search starts over: the next click sorts smallest first again.
    screen.Search(QStringLiteral("bread"), 0, false);
    screen.SortSearchResults(2);
    EXPECT_EQ(names(screen.SearchRows()), (QStringList{white, rye, wheat}));

    // Favourites: smallest first on the first click, largest first on further clicks; names always A to Z.
    for (const TSFoodItem &food : std::vector<TSFoodItem>(screen.SearchResults()))
        TFoodLogModel::AddFavourite(food);
    // A food already among the favourites cannot be added again, while a tree food that is not a
    // favourite can.
    EXPECT_FALSE(TFoodLogModel::CanAddToFavourites(screen.SearchResults().front()));
    EXPECT_TRUE(TFoodLogModel::CanAddToFavourites(TreeFood(Fruits, 0)));
    const struct
    {
        int column;
        QStringList expected;
    } favouriteClicks[] = {
        {4, {wheat, rye, white}}, {4, {white, rye, wheat}}, {4, {white, rye, wheat}},
        {0, {rye, wheat, white}}, {0, {rye, wheat, white}}, {1, {rye, white, wheat}},
    };
    // Column 4 sorts 247, 259, 265 on the first click, reverses on the second and stays largest
    // first on the third. Column 0 stays A to Z on repeated clicks, and column 1 starts at 8.5, 9,
    // 13.
    for (const auto &click : favouriteClicks) {
        screen.SortFavourites(click.column);
        EXPECT_EQ(names(screen.FavouriteRows()), click.expected) << click.column;
    }
    EXPECT_EQ(TFoodLogModel::DeleteFavouriteQuestion(*screen.Favourites().front()),
              QStringLiteral("Do you really want to delete Bread, rye?"));
    // Rye is at index 0 in the current order and is removed from the frequent foods. It is also
    // SearchResults()[1], because the results were last sorted by column 2 as white, rye, wheat.
    screen.DeleteFavourite(0);
    EXPECT_EQ(names(screen.FavouriteRows()), (QStringList{white, wheat}));
    EXPECT_EQ(FindFrequentFood(screen.SearchResults()[1]), -1);
    screen.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
}

TEST_F(FoodLogModelTest, ThePrintedLogAndTheNotesDialog)
{
    TFoodLogModel screen(TodayNumber());
    TMyReport empty;
    screen.BuildReport(0, empty);
    // An empty log still gets its heading but no notes section.
    EXPECT_TRUE(empty.ReportHTML.join(u'\n').contains(QStringLiteral("<h1>Food Log for ")));
    EXPECT_FALSE(empty.ReportHTML.join(u'\n').contains(QStringLiteral("Log Notes")));

    // The composition of an empty log: 0 for every amount, "0%" for every share.
    TMenuOptionsModel options(*screen.Document(0).Log);
    EXPECT_EQ(options.Title(), QStringLiteral("Food Log Notes and Dietary Composition"));
    // A log's options carry this title and no editable name.
    EXPECT_FALSE(options.NameEditable());
    EXPECT_EQ(options.CompositionValues(),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("0%"), QStringLiteral("0%"), QStringLiteral("0%")}));

    LogThroughDialog(screen, TreeFood(Dairy, 1), QStringLiteral("100"), 2);
    options = TMenuOptionsModel(*screen.Document(0).Log);
    // 100 g of cheese gives 25, 33 and 1 g and 402 kcal. Its shares are 25 x 4 = 100 and 33 x 9 =
    // 297 of 402, giving 25% and 74%, with the remainder at 1%.
    EXPECT_EQ(options.CompositionValues(),
              (QStringList{QStringLiteral("25"), QStringLiteral("33"), QStringLiteral("1"), QStringLiteral("402"),
                           QStringLiteral("25%"), QStringLiteral("74%"), QStringLiteral("1%")}));
    options.Notes = QStringLiteral("Cheese & wine <3");
    // Apply writes the notes back into the log before the report is built.
    options.Apply(*screen.Document(0).Log);
    TMyReport report;
    screen.BuildReport(0, report);
    const QString page = report.ReportHTML.join(u'\n');
    // The notes appear HTML-escaped, next to the meal, portion, totals and 105 mg cholesterol
    // rows.
    for (const char *piece : {"<td class=\"trl\">Log Notes</td>", "Cheese &amp; wine &lt;3",
                              "<tr class=\"table_subheader\">", "<td class=\"trl\">12:00 Lunch</td>",
                              "<td class=\"trl\">Cheese</td>", "<td class=\"trl\">100 grams</td>", "<td>402</td>",
                              "<td class=\"trl\">Totals</td>", "<td>105 mg</td>"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(piece))) << piece;

    auto menu = TFoodLogModel::NewMenu();
    TMenuOptionsModel menuOptions(*menu);
    EXPECT_EQ(menuOptions.Name, QStringLiteral("New Menu"));
    // A name made only of spaces is rejected like an empty one.
    menuOptions.Name = QStringLiteral("   ");
    EXPECT_EQ(menuOptions.Check(), QStringLiteral("Please, enter a menu name!"));
    screen.Close(false, [](const QString &) { return TSaveAnswer::Discard; });
}
