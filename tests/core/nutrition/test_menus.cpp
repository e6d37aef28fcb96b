/*
 * Tests the FoodLog XML form of a day's meals, the merging and sorting of meals by time, and the
 * default-meals file. It also tests the menu store, where menus are saved, loaded, deleted and
 * reloaded by record ID. Old portions are filled from the food database, with menus and logs
 * handled differently. Store tests use NutritionStoreTest with the sample food tree installed.
 * They drive the global menu list through Load, Free, Save and Reload calls in the order a running
 * program would make them.
 */
#include "NutritionStores.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Category positions in the sample tree, passed to TreeFood.
constexpr int Fruits = 0, Dairy = 1;

// Clock time as a fraction of a day; At(12, 15) gives 735 / 1440.
double At(int hours, int minutes)
{
    return (hours * 60 + minutes) / 1440.0;
}

// Builds a meal with a name and time of day, and moves the given portions into its food list.
std::unique_ptr<TMeal> Meal(const char *name, double tod, std::vector<std::unique_ptr<TWFoodItem>> portions = {})
{
    auto meal = std::make_unique<TMeal>(QString::fromLatin1(name), tod);
    meal->WFL = std::move(portions);
    return meal;
}

// Wraps a single portion of food, in grams, in a list.
std::vector<std::unique_ptr<TWFoodItem>> OnePortion(const TFoodItem &food, double grams)
{
    std::vector<std::unique_ptr<TWFoodItem>> portions;
    portions.push_back(Grams(food, grams));
    return portions;
}

QStringList MealNames(const TDaysMeals &log)
{
    QStringList names;
    for (const auto &m : log.Meals)
        names << m->MealName;
    return names;
}

} // namespace

// --- The FoodLog element --------------------------------------------------------------

TEST(FoodLogElement, ALogRoundTripsWithItsMealsPortionsAndRecipes)
{
    TFoodItem apple(QStringLiteral("Apple"));
    apple.Energy = 52;
    apple.EN = AppleExtras;
    apple.Weights = {TWeightItem(QStringLiteral("medium"), 1, 182)};
    std::vector<std::unique_ptr<TWFoodItem>> ingredients;
    ingredients.push_back(Grams(apple, 300));
    auto pie = MakeRecipe(QStringLiteral("Apple pie"), 6, std::move(ingredients));

    TDaysMeals log;
    log.ForDate = 45000;
    log.MenuName = QStringLiteral("Food Log 15 Mar 2023");
    // The angle brackets and ampersand check that the notes survive XML escaping and parsing.
    log.MenuNotes = QStringLiteral("Ate out <with> friends & family");
    std::vector<std::unique_ptr<TWFoodItem>> lunch;
    // The apple is logged as one and a half of its first unit ("medium"). The amount text is kept
    // next to the number.
    lunch.push_back(std::make_unique<TWFoodItem>(apple));
    lunch.back()->WIndex = 0;
    lunch.back()->WModifier = 1.5;
    lunch.back()->WModifierString = QStringLiteral("1 1/2");
    // Two of the six pie servings are logged, so the portion carries a recipe.
    lunch.push_back(std::make_unique<TWFoodItem>(*pie));
    lunch.back()->WIndex = 0;
    lunch.back()->WModifier = 2;
    lunch.back()->WModifierString = QStringLiteral("2");
    log.Meals.push_back(Meal("Breakfast", At(7, 30)));
    log.Meals.push_back(Meal("Lunch", At(12, 15), std::move(lunch)));

    // The element has one child per meal.
    const auto node = FoodLogToXML(log);
    EXPECT_EQ(node->Name, QStringLiteral("FoodLog"));
    EXPECT_EQ(node->Children.size(), 2u);
    // The node is rendered to text and parsed again, so the check covers the whole write-and-read
    // path.
    const auto back = FoodLogFromXML(*XMLNode::Parse(node->Render()));
    EXPECT_EQ(back->ForDate, 45000);
    EXPECT_EQ(back->MenuName, log.MenuName);
    EXPECT_EQ(back->MenuNotes, log.MenuNotes);
    // A log built from XML alone has no store record, so its ID is -1.
    EXPECT_EQ(back->MID, -1);
    ASSERT_EQ(MealNames(*back), QStringList({QStringLiteral("Breakfast"), QStringLiteral("Lunch")}));
    EXPECT_DOUBLE_EQ(back->Meals[1]->TOD, At(12, 15));
    ASSERT_EQ(back->Meals[1]->WFL.size(), 2u);
    EXPECT_EQ(back->Meals[1]->WFL[0]->WModifierString, QStringLiteral("1 1/2"));
    ASSERT_TRUE(back->Meals[1]->WFL[1]->Recepta);
    // The diet totals agree, so every nutrient of both portions came through.
    EXPECT_EQ(back->GetDietComp(), log.GetDietComp());
    // Writing the result again must give exactly the first node.
    EXPECT_EQ(*FoodLogToXML(*back), *node);
}

TEST(FoodLogElement, NameAndNotesAreOptionalAndMealsAreReadWhateverTheirName)
{
    XMLNode node(QStringLiteral("FoodLog"));
    node.AddAttrF(QStringLiteral("ForDate"), 0);
    // The meal child is read although its element name is neither Meal nor anything the writer
    // uses.
    XMLNode *meal = node.AddNode(QStringLiteral("Anything"));
    meal->AddAttr(QStringLiteral("Name"), QStringLiteral("Tea"));
    // The value carries a whole day on top of 16:00. Reading keeps only the fraction, hence the
    // tolerance below.
    meal->AddAttrF(QStringLiteral("TOD"), 45000 + At(16, 0)); // only the time of day is kept
    const auto menu = FoodLogFromXML(node);
    EXPECT_TRUE(menu->MenuName.isEmpty());
    EXPECT_TRUE(menu->MenuNotes.isEmpty());
    ASSERT_EQ(menu->Meals.size(), 1u);
    EXPECT_NEAR(menu->Meals[0]->TOD, At(16, 0), 1e-9);
    const auto written = FoodLogToXML(*menu);
    // Empty name and notes are left out of the written element.
    EXPECT_FALSE(written->FindAttr(u"MenuName"));
    EXPECT_FALSE(written->FindAttr(u"MenuNotes"));

    // The meal pointer still points into the node, so this removes the TOD from the node that is
    // parsed next.
    meal->Attrs.removeIf([](const XMLAttr &a) { return a.Key == u"TOD"; });
    EXPECT_THROW(FoodLogFromXML(node), EInvalidXMLFile);
    XMLNode noDate(QStringLiteral("FoodLog"));
    EXPECT_THROW(FoodLogFromXML(noDate), EInvalidXMLFile);
}

// --- Merging the default meals -------------------------------------------------------------

struct MergeCase
{
    // The name gtest prints for the case.
    const char *name;
    // Each entry gives a meal of the log and whether it holds food. Its time comes from the table
    // in the test, by name.
    std::vector<std::pair<const char *, bool>> meals; // name, holds food; times by name below
    std::vector<const char *> defaults;
    std::vector<const char *> expected;
};

// Lets gtest show the case name in failure messages.
void PrintTo(const MergeCase &c, std::ostream *os)
{
    *os << c.name;
}

class MergingDefaultMeals : public ::testing::TestWithParam<MergeCase>
{};

TEST_P(MergingDefaultMeals, KeepsMealsWithFoodAddsMissingDefaultsAndSortsByTime)
{
    // Both "Lunch" and "lunch" appear, at different times, so the case-sensitivity case can tell
    // them apart.
    const std::map<std::string, double> times = {{"Breakfast", At(7, 30)}, {"Brunch", At(10, 30)},
                                                 {"Lunch", At(12, 0)},     {"Tea", At(16, 0)},
                                                 {"Supper", At(18, 0)},    {"lunch", At(12, 30)}};
    const TFoodItem bread(QStringLiteral("Bread"));
    TDaysMeals log;
    for (const auto &[name, withFood] : GetParam().meals)
        log.Meals.push_back(Meal(name, times.at(name), withFood ? OnePortion(bread, 30) : OnePortion(bread, 0)));
    for (const auto &meal : log.Meals) {
        if (meal->WFL[0]->WModifier == 0)
            meal->WFL.clear();
    }
    std::vector<TMealSlot> defaults;
    for (const char *name : GetParam().defaults)
        defaults.push_back({QString::fromLatin1(name), times.at(name)});

    // Meals that are empty and not among the defaults are dropped, missing defaults are added, and
    // the result is sorted by time. In the first case, empty Tea goes, empty Breakfast stays,
    // Lunch is added, and Brunch at 10:30 sorts between them.
    MergeDefaultMeals(log, defaults);
    QStringList expected;
    for (const char *name : GetParam().expected)
        expected << QString::fromLatin1(name);
    EXPECT_EQ(MealNames(log), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergingDefaultMeals,
    ::testing::Values(
        MergeCase{"saved_under_other_defaults",
                  {{"Breakfast", false}, {"Brunch", true}, {"Tea", false}},
                  {"Breakfast", "Lunch"},
                  {"Breakfast", "Brunch", "Lunch"}},
        MergeCase{"nothing_to_change",
                  {{"Breakfast", false}, {"Lunch", true}},
                  {"Breakfast", "Lunch"},
                  {"Breakfast", "Lunch"}},
        MergeCase{"empty_log_gets_every_default", {}, {"Supper", "Breakfast"}, {"Breakfast", "Supper"}},
        MergeCase{"names_are_compared_exactly", {{"lunch", false}, {"Tea", true}}, {"Lunch"}, {"Lunch", "Tea"}},
        MergeCase{"a_default_meal_with_food_is_not_doubled",
                  {{"Supper", true}, {"Breakfast", true}},
                  {"Breakfast", "Supper"},
                  {"Breakfast", "Supper"}},
        MergeCase{"no_defaults_keeps_only_meals_with_food", {{"Tea", false}, {"Brunch", true}}, {}, {"Brunch"}}),
    RowName());

TEST(SortingMeals, EarliestFirstKeepingTheOrderOfEqualTimes)
{
    TDaysMeals log;
    log.Meals.push_back(Meal("Late", At(21, 0)));
    log.Meals.push_back(Meal("Early A", At(6, 0)));
    log.Meals.push_back(Meal("Early B", At(6, 0)));
    // The sort is stable: the two 6:00 meals keep their order.
    SortMealsByTime(log);
    EXPECT_EQ(MealNames(log),
              QStringList({QStringLiteral("Early A"), QStringLiteral("Early B"), QStringLiteral("Late")}));
}

// --- Default meals ------------------------------------------------------------------------

using DefaultMealsFileTest = NutritionStoreTest;

TEST_F(DefaultMealsFileTest, WithoutAValidFileTheSixStandardMealsAreUsed)
{
    const QString folder = UserFolder();
    // The null array writes no file, and the second array writes a file that is not valid. Both
    // loads must fall back to the standard six.
    for (const QByteArray &content : {QByteArray(), QByteArray("not a data file at all")}) {
        if (!content.isNull())
            WriteFile(DefaultMealsFile(folder), content);
        LoadDefaultMeals(folder);
        ASSERT_EQ(DefaultMeals().size(), 6u);
        QStringList names;
        for (const TMealSlot &m : DefaultMeals())
            names << QStringLiteral("%1@%2").arg(m.Name).arg(qRound(m.TOD * 1440));
        EXPECT_EQ(names.join(u','),
                  QStringLiteral("Breakfast@450,Snack 1@600,Lunch@720,Snack 2@900,Supper@1080,Snack 3@1260"));
    }
    // Loading the fallback leaves the bad file as it was.
    EXPECT_EQ(ReadFile(DefaultMealsFile(folder)), QByteArray("not a data file at all")); // not written back
}

TEST_F(DefaultMealsFileTest, EditedMealsAreSortedByTimeWrittenAndReadBack)
{
    const QString folder = UserFolder();
    LoadDefaultMeals(folder);
    // Replacing the defaults sorts them and writes the file, which the free and load below then
    // read back.
    ReplaceDefaultMeals({{QStringLiteral("Dinner"), At(19, 0)}, {QStringLiteral("Early"), At(5, 45)}});
    FreeDefaultMeals();
    EXPECT_FALSE(DefaultMealsLoaded());
    LoadDefaultMeals(folder);
    ASSERT_EQ(DefaultMeals().size(), 2u);
    EXPECT_EQ(DefaultMeals()[0].Name, QStringLiteral("Early"));
    EXPECT_NEAR(DefaultMeals()[0].TOD, At(5, 45), 1e-12);
    EXPECT_EQ(DefaultMeals()[1].Name, QStringLiteral("Dinner"));

    // The stored form.
    const auto root = LoadNodeFromFile(DefaultMealsFile(folder), DataPassString());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name, QStringLiteral("MealInformation"));
    EXPECT_EQ(root->Children[0]->Name, QStringLiteral("Meal"));

    // A new log of a day takes the meals in this order.
    TDaysMeals day(45000, DefaultMeals());
    EXPECT_EQ(MealNames(day), QStringList({QStringLiteral("Early"), QStringLiteral("Dinner")}));
}

TEST_F(DefaultMealsFileTest, AFailedWriteRaisesAndKeepsTheMeals)
{
    const QString folder = Path(QStringLiteral("gone"));
    QDir().mkpath(folder);
    LoadDefaultMeals(folder);
    // The folder is gone after the load, so the save cannot create its file.
    QDir(folder).removeRecursively();
    EXPECT_THROW(SaveDefaultMeals(), EXMLIOError);
    // The failed save throws but leaves the loaded list in memory.
    EXPECT_EQ(DefaultMeals().size(), 6u);
}

// --- The menu store -----------------------------------------------------------------------

class MenuStore : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        // Store tests need the sample tree, because NewMenu takes its portion from the Dairy
        // category.
        InstallSampleTree();
    }
    // Makes an unsaved menu from the standard meals, with one Dairy portion of the given weight in
    // its first meal.
    static std::unique_ptr<TDaysMeals> NewMenu(const char *name, double grams)
    {
        auto menu = std::make_unique<TDaysMeals>(0, StandardMeals());
        menu->MenuName = QString::fromLatin1(name);
        menu->Meals[0]->WFL = OnePortion(TreeFood(Dairy, 0), grams);
        return menu;
    }
    static QStringList Listed()
    {
        QStringList names;
        for (const auto &m : MenuList())
            names << m->MenuName;
        return names;
    }
};

TEST_F(MenuStore, SavedMenusLoadInRecordOrderAndDeletedOnesGo)
{
    auto first = NewMenu("Light day", 200);
    auto second = NewMenu("Heavy day", 600);
    SaveMenu(*first);
    SaveMenu(*second);
    // Saving gives each menu its own record ID, from 10 upwards.
    ASSERT_GE(first->MID, 10);
    ASSERT_NE(first->MID, second->MID);
    const int32_t secondID = second->MID;
    {
        // A record written straight into the menus file under ID 3, below the range SaveMenu hands
        // out. LoadMenus must not list it.
        XMLDB db(MenusFile(), MenusSubSign);
        db.Save(FoodLogToXML(*NewMenu("Reserved", 1)), 3, DataPassString(), 0);
        db.Commit();
    }
    // Menus are listed in the order their records were stored.
    LoadMenus();
    EXPECT_EQ(Listed(), QStringList({QStringLiteral("Light day"), QStringLiteral("Heavy day")}));
    EXPECT_EQ(MenuList()[1]->MID, secondID);
    EXPECT_EQ(MenuList()[1]->GetDietComp(), second->GetDietComp());
    // A second LoadMenus on a loaded list adds nothing.
    LoadMenus(); // once only
    EXPECT_EQ(MenuList().size(), 2u);

    DeleteMenu(*MenuList()[0]);
    // Deleting removes the record and marks the menu in memory as unsaved.
    EXPECT_EQ(MenuList()[0]->MID, -1);
    FreeMenus();
    LoadMenus();
    EXPECT_EQ(Listed(), QStringList({QStringLiteral("Heavy day")}));
}

TEST_F(MenuStore, ReloadingDropsUnsavedChangesInPlace)
{
    SaveMenu(*NewMenu("First", 100));
    SaveMenu(*NewMenu("Second", 100));
    LoadMenus();
    // The store is kept open, as it is while the food log screen is shown. CloseMenuStore below
    // ends that.
    OpenMenuStore(); // as while the food log screen is shown
    TDaysMeals &second = *MenuList()[1];
    second.MenuNotes = QStringLiteral("saved note");
    SaveMenu(second);
    second.MenuName = QStringLiteral("Unsaved name");
    second.Meals[0]->WFL.clear();

    // ReloadMenu rebuilds the menu from its stored record in the same list slot. The saved note
    // returns, while the unsaved rename and the cleared portions are lost.
    TDaysMeals *fresh = ReloadMenu(second);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh, MenuList()[1].get());
    EXPECT_EQ(fresh->MenuName, QStringLiteral("Second"));
    EXPECT_EQ(fresh->MenuNotes, QStringLiteral("saved note"));
    EXPECT_EQ(fresh->Meals[0]->WFL.size(), 1u);
    CloseMenuStore();

    // A menu never stored has nothing to go back to.
    auto unsaved = NewMenu("Draft", 1);
    // A menu without a record ID gives a null result.
    EXPECT_FALSE(ReloadMenu(*unsaved));
}

// --- Enrichment of old menus and logs ------------------------------------------------------

struct FillCase
{
    const char *name;
    // True for menus, which take nutrient values from the database. False for logs, which keep
    // their own.
    bool withMacros;
    // The apple portion's energy after filling.
    double appleEnergy;  // the portion of "Apple" after filling
    // The recipe portion's total energy after filling.
    double recipeEnergy; // the recipe portion's total after filling
};

void PrintTo(const FillCase &c, std::ostream *os)
{
    *os << c.name;
}

class FillingOldPortions : public NutritionStoreTest, public ::testing::WithParamInterface<FillCase>
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        InstallSampleTree();
    }
};

TEST_P(FillingOldPortions, MenusTakeEnergyLogsKeepIt)
{
    // Portions as an older version wrote them: no fiber, no extra nutrients.
    TFoodItem oldApple(QStringLiteral("Apple"));
    // Stands for a portion from an older save: energy and carbs set, but no fiber and no extra
    // nutrients.
    oldApple.Energy = 40;
    oldApple.Carbs = 10;
    // A food the database does not know, so filling cannot change it.
    TFoodItem stew(QStringLiteral("Stew of my own"));
    stew.Energy = 120;
    // The milk already has extra nutrients, so it is not filled, and its changed energy of 1000
    // stays.
    TFoodItem milk = TreeFood(Dairy, 0); // has extra nutrients already
    milk.Energy = 1000;
    std::vector<std::unique_ptr<TWFoodItem>> ingredients;
    ingredients.push_back(Grams(oldApple, 100));
    ingredients.push_back(Grams(stew, 100));
    auto recipe = MakeRecipe(QStringLiteral("Apple stew"), 2, std::move(ingredients));
    // The recipe's extra nutrients are cleared so that filling has to rebuild them from its
    // ingredients.
    recipe->EN = {};

    TDaysMeals log(0, {{QStringLiteral("Lunch"), At(12, 0)}});
    log.Meals[0]->WFL.push_back(Grams(oldApple, 100));
    log.Meals[0]->WFL.push_back(Grams(stew, 100));
    log.Meals[0]->WFL.push_back(Grams(milk, 100));
    auto recipePortion = std::make_unique<TWFoodItem>(*recipe);
    recipePortion->WIndex = 0;
    // Both servings of the two-serving recipe: its total energy is the apple's energy plus the
    // stew's 120.
    recipePortion->WModifier = 2; // both servings: the whole recipe
    log.Meals[0]->WFL.push_back(std::move(recipePortion));

    // Filling reports true when it changed something.
    EXPECT_TRUE(FillDaysMealsFromDatabase(log, GetParam().withMacros));
    const auto &portions = log.Meals[0]->WFL;
    EXPECT_EQ(portions[0]->EN, AppleExtras);
    // Fiber and extra nutrients come from the database for menus and logs alike. Energy is taken
    // only for menus: 52 rather than 40.
    EXPECT_EQ(portions[0]->Fiber, 2.4);
    EXPECT_EQ(portions[0]->Energy, GetParam().appleEnergy);
    EXPECT_EQ(portions[1]->Energy, 120);
    EXPECT_TRUE(HasNoExtraNutrients(*portions[1]));
    EXPECT_EQ(portions[2]->Energy, 1000);
    EXPECT_DOUBLE_EQ(portions[3]->Energy, GetParam().recipeEnergy);
    EXPECT_EQ(portions[3]->EN, AppleExtras);

    // A second pass finds nothing more to fill but the unknown stew.
    EXPECT_FALSE(FillDaysMealsFromDatabase(log, GetParam().withMacros));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FillingOldPortions,
                         ::testing::Values(FillCase{"menu", true, 52, 52 + 120}, FillCase{"log", false, 40, 40 + 120}),
                         RowName());

TEST_F(MenuStore, UpgradingMenusStoresOnlyTheChangedOnes)
{
    // A lower-case banana at 80 kcal with no fiber stands for an old portion that the database can
    // complete.
    TFoodItem oldBanana(QStringLiteral("banana"));
    oldBanana.Energy = 80;
    auto old = std::make_unique<TDaysMeals>(0, StandardMeals());
    old->MenuName = QStringLiteral("Old");
    old->Meals[2]->WFL.push_back(Grams(oldBanana, 100));
    SaveMenu(*old);
    SaveMenu(*NewMenu("Current", 100));
    LoadMenus();
    // Only the menu that filling changed is rewritten, so the count is 1.
    EXPECT_EQ(UpgradeMenus(), 1);
    FreeMenus();
    LoadMenus();
    // The rewritten record moved to the end of the file.
    ASSERT_EQ(Listed(), QStringList({QStringLiteral("Current"), QStringLiteral("Old")}));
    const TWFoodItem &banana = *MenuList()[1]->Meals[2]->WFL.at(0);
    // Energy and fiber now come from the database's banana.
    EXPECT_EQ(banana.Energy, 89);
    EXPECT_EQ(banana.Fiber, 2.6);
}
