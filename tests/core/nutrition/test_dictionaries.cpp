/*
 * Tests the loading and freeing of the shared dictionaries, and the lookup that fills a food's
 * values from the food database. The SharedDictionaryLoad fixture registers two more dictionaries
 * whose callbacks append to a process-wide journal, so a test can see what was already loaded when
 * they ran and what was gone when they were freed. WriteOldStores saves a user food, a recipe and
 * a menu before the load. The tests then compare the food tree, menus, weights, upgrade flags and
 * file bytes, with and without a written or damaged foods.dat. FillingFromTheDatabase installs the
 * sample tree plus look-alike foods and checks name matching and the remembered lookups.
 */
#include "NutritionStores.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Indexes of the categories in the sample tree: InstallSampleTree and WriteSampleFoodsFile both
// add Fruits first and Dairy second.
constexpr int Fruits = 0, Dairy = 1;

/** What the registered dictionaries saw when they were loaded and freed. */
QStringList &Journal()
{
    // A function-local static gives one journal for the process; the registered lambdas capture
    // nothing and reach it through this function.
    static QStringList journal;
    return journal;
}

class SharedDictionaryLoad : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        // Cleared before the registration so that lines from an earlier test never count toward
        // the journal sizes checked here.
        Journal().clear();
        // A later subsystem's dictionary: it finds the nutrition ones loaded.
        RegisterSharedDictionary(
            QStringLiteral("sports"),
            [] {
                // Records how many categories and menus existed when this callback ran: without
                // foods.dat the tests expect 0 and 0, with it 4 and 1, which shows it runs after
                // the nutrition dictionaries.
                Journal() << QStringLiteral("sports after %1 categories, %2 menus")
                                 .arg(FoodTree() ? int(FoodTree()->Categories.size()) : 0)
                                 .arg(MenuList().size());
            },
            [] { Journal() << QStringLiteral("sports freed, tree %1").arg(FoodTree() ? u"kept" : u"gone"); });
        // Has only a load callback and logs one word, so a journal of two lines shows that loading
        // went on past the food dictionaries.
        RegisterSharedDictionary(QStringLiteral("help"), [] { Journal() << QStringLiteral("help"); });
    }
    void TearDown() override
    {
        // Freed before the re-registration below, so the sports free callback still runs for this
        // test.
        FreeSharedDictionaries();
        RegisterSharedDictionary(QStringLiteral("sports"), {}, {});
        RegisterSharedDictionary(QStringLiteral("help"), {}, {});
        NutritionStoreTest::TearDown();
    }

    /** A user food, a recipe and a menu as earlier runs left them: no extra nutrients. */
    static void WriteOldStores()
    {
        // Shares its name with the shipped Dairy food and is filed under Dairy; the later search
        // for "milk" in Dairy expects both, two results.
        TUserFood mine(QStringLiteral("Milk, whole"));
        mine.Energy = 40;
        mine.CategoryID = Dairy;
        SaveUserFood(mine);

        // An ingredient with energy 40 and no extra nutrients; after the upgrade it carries
        // AppleExtras and the one-serving recipe of 100 g has energy 52, the values of "Apple -
        // raw" reached through its dash extension.
        TFoodItem oldApple(QStringLiteral("Apple"));
        oldApple.Energy = 40;
        std::vector<std::unique_ptr<TWFoodItem>> ingredients;
        ingredients.push_back(Grams(oldApple, 100));
        auto recipe = MakeRecipe(QStringLiteral("Apple mash"), 1, std::move(ingredients));
        SaveRecipe(*recipe);

        TDaysMeals menu(0, StandardMeals());
        menu.MenuName = QStringLiteral("Fruit day");
        // Lower-case "banana" with no values; after the upgrade it has energy 89, the shipped
        // "Banana" matched without case.
        menu.Meals[0]->WFL.push_back(Grams(TFoodItem(QStringLiteral("banana")), 100));
        SaveMenu(menu);
    }
};

} // namespace

// Without the food database the dictionaries built on it are left out and
// the others still load; the user is told once, in plain words.
TEST_F(SharedDictionaryLoad, WithoutTheFoodDatabaseOnlyTheFoodDictionariesAreLeftOut)
{
    WriteOldStores();
    LoadSharedDictionaries();
    EXPECT_FALSE(FoodTree());
    EXPECT_TRUE(MenuList().empty());
    EXPECT_TRUE(FoodWeights().isEmpty());
    // The sports dictionary still loads, seeing no categories and no menus, and help follows it.
    EXPECT_EQ(Journal(), QStringList({QStringLiteral("sports after 0 categories, 0 menus"), QStringLiteral("help")}));
    // No upgrade is made and no upgrade info file is written while the food database is missing.
    EXPECT_FALSE(UpgradeInfo().RecipesUpgraded);
    EXPECT_FALSE(QFileInfo::exists(UpgradeInfoFile()));

    EXPECT_EQ(FoodDatabaseState(), fdMissing);
    EXPECT_EQ(FoodDatabaseProblem(), QStringLiteral("The food database is missing: there is no foods.dat in ") +
                                         QDir::toNativeSeparators(Folder()) + u'.');
    const QString notice = FoodDatabaseNotice();
    EXPECT_TRUE(notice.startsWith(FoodDatabaseProblem() + QStringLiteral("\n\n"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("Reinstalling Korvane"))) << notice.toStdString();

    // Freeing resets the state to fdNotLoaded and empties the notice, so no report outlives the
    // load it came from.
    FreeSharedDictionaries();
    EXPECT_EQ(FoodDatabaseState(), fdNotLoaded);
    EXPECT_TRUE(FoodDatabaseNotice().isEmpty());
}

TEST_F(SharedDictionaryLoad, LoadsInOrderAndUpgradesRecipesAndMenusOnce)
{
    WriteSampleFoodsFile();
    WriteOldStores();
    LoadSharedDictionaries();

    ASSERT_TRUE(FoodTree());
    QStringList categories;
    for (const auto &c : FoodTree()->Categories)
        categories << c->Category;
    EXPECT_EQ(categories, QStringList({QStringLiteral("Fruits"), QStringLiteral("Dairy"),
                                       QStringLiteral("User-Added Foods"), QStringLiteral("Recipes")}));
    EXPECT_EQ(NamesOf(FoodTree()->UserFoodsCategory()->FList), QStringList(QStringLiteral("Milk, whole")));
    EXPECT_EQ(NamesOf(RecipesCategory()->FList), QStringList(QStringLiteral("Apple mash")));
    EXPECT_EQ(FoodWeights().size(), 23);
    ASSERT_EQ(MenuList().size(), 1u);
    // Four categories: the two of foods.dat, then the user foods and recipes categories added
    // after them.
    EXPECT_EQ(Journal(), QStringList({QStringLiteral("sports after 4 categories, 1 menus"), QStringLiteral("help")}));

    // Both were enriched with energy and macronutrients.
    const TFoodItem &mash = *RecipesCategory()->FList[0];
    EXPECT_EQ(mash.Recepta->Ingredients[0]->EN, AppleExtras);
    EXPECT_DOUBLE_EQ(mash.Energy, 52);
    EXPECT_DOUBLE_EQ(MenuList()[0]->Meals[0]->WFL[0]->Energy, 89);
    EXPECT_TRUE(UpgradeInfo().RecipesUpgraded);
    EXPECT_TRUE(UpgradeInfo().MenusUpgraded);
    // The flags were also saved: reading the upgrade info file back gives values equal to the ones
    // in memory.
    EXPECT_EQ(TUpgradeInfo(UpgradeInfoFile()), UpgradeInfo());

    // A user food is searched under the category its user chose.
    std::vector<TSFoodItem> results;
    // Dairy holds the shipped "Milk, whole" and the user food whose CategoryID is Dairy, so both
    // are found.
    SearchFoods(results, QStringLiteral("milk"), Dairy, false);
    EXPECT_EQ(results.size(), 2u);

    FreeSharedDictionaries();
    EXPECT_FALSE(FoodTree());
    EXPECT_TRUE(MenuList().empty());
    EXPECT_TRUE(FoodWeights().isEmpty());
    // The sports free callback runs after the food tree is already freed.
    EXPECT_EQ(Journal().last(), QStringLiteral("sports freed, tree gone"));
}

TEST_F(SharedDictionaryLoad, UpgradedStoresAreLeftAlone)
{
    WriteSampleFoodsFile();
    WriteOldStores();
    // With both flags already set, the load keeps the recipe's saved energy of 40 and leaves both
    // files byte for byte unchanged.
    UpgradeInfo().RecipesUpgraded = true;
    UpgradeInfo().MenusUpgraded = true;
    const QByteArray recipes = ReadFile(RecipeBoxFile());
    const QByteArray menus = ReadFile(MenusFile());
    LoadSharedDictionaries();
    EXPECT_DOUBLE_EQ(RecipesCategory()->FList[0]->Energy, 40);
    EXPECT_EQ(ReadFile(RecipeBoxFile()), recipes);
    EXPECT_EQ(ReadFile(MenusFile()), menus);
}

TEST_F(SharedDictionaryLoad, ADamagedFoodDatabaseIsReportedAndTheRestLoads)
{
    // Sixty-four bytes of 'x' and an empty file must both be reported as damaged.
    for (const QByteArray &bytes : {QByteArray(64, 'x'), QByteArray()}) {
        SCOPED_TRACE(bytes.size());
        Journal().clear();
        WriteFile(FoodsFile(), bytes);
        ASSERT_NO_THROW(LoadSharedDictionaries());
        EXPECT_FALSE(FoodTree());
        // Both extra dictionaries still logged, so a damaged food database stops only the
        // dictionaries built on it.
        EXPECT_EQ(Journal().size(), 2);
        EXPECT_EQ(FoodDatabaseState(), fdDamaged);
        EXPECT_EQ(FoodDatabaseProblem(), QStringLiteral("The food database foods.dat in ") +
                                             QDir::toNativeSeparators(Folder()) +
                                             QStringLiteral(" is damaged and cannot be read."));
        EXPECT_TRUE(FoodDatabaseNotice().contains(QStringLiteral("Delete the file and start Korvane again")));
        // Freed between the two inputs so that the second load starts from fdNotLoaded.
        FreeSharedDictionaries();
    }
}

// With the food database missing, no command and no writer of the food
// stores writes a thing: each says why instead, and the stores keep their bytes.
TEST_F(SharedDictionaryLoad, WithoutTheFoodDatabaseNoFoodStoreIsWritten)
{
    WriteOldStores();
    FoodWeights() = {TWeightItem(QStringLiteral("handful"), 1, 30)};
    // Saved before any load, while the state is not yet fdMissing, so the weights file is written
    // and can be compared afterwards.
    SaveFoodWeights();
    FreeFoodWeights();
    const QStringList stores = {UserFoodsFile(), RecipeBoxFile(), MenusFile(), FoodWeightsFile()};
    QList<QByteArray> before;
    for (const QString &file : stores)
        before << ReadFile(file);

    LoadSharedDictionaries();
    ASSERT_EQ(FoodDatabaseState(), fdMissing);
    const QString problem = FoodDatabaseProblem();
    // A writer must throw ENoFoodDatabase carrying exactly the problem text of the load; returning
    // normally is counted as a failure.
    const auto refuses = [&problem](const char *what, const std::function<void()> &write) {
        try {
            write();
            ADD_FAILURE() << what << " wrote without the food database";
        } catch (const ENoFoodDatabase &error) {
            EXPECT_EQ(error.message(), problem) << what;
        }
    };
    refuses("New Food", [] { TUserFoodEdit::NewFood(); });
    refuses("Edit a Copy", [] { TUserFoodEdit::EditACopy(*MakeFood(QStringLiteral("Kale"), 49, 4.3, 0.9, 8.8)); });
    TUserFood food(QStringLiteral("Porridge"));
    refuses("a user food", [&food] { SaveUserFood(food); });
    food.FID = 1;
    refuses("deleting a user food", [&food] { DeleteUserFood(food); });
    auto recipe = MakeRecipe(QStringLiteral("Soup"), 2, {});
    refuses("a recipe", [&recipe] { SaveRecipe(*recipe); });
    recipe->Recepta->RID = 1;
    refuses("deleting a recipe", [&recipe] { DeleteRecipe(*recipe); });
    TDaysMeals menu(0, StandardMeals());
    refuses("a menu", [&menu] { SaveMenu(menu); });
    menu.MID = 1;
    refuses("deleting a menu", [&menu] { DeleteMenu(menu); });
    refuses("the food weights", [] { SaveFoodWeights(); });

    // Each store keeps the bytes it had before the load, checked file by file.
    for (qsizetype i = 0; i < stores.size(); ++i)
        EXPECT_EQ(ReadFile(stores[i]), before[i]) << stores[i].toStdString();
}

// --- The enrichment lookup -----------------------------------------------------------------

struct LookupCase
{
    const char *name;
    const char *food;
    // Passed as the second argument of FillFromDatabase; in the without_macros row energy stays 1
    // while calcium is filled.
    bool withMacros;
    bool found;
    double energy;  // afterwards; the food starts with 1
    double calcium; // afterwards; the food starts with 0
};

// Lets gtest print only the row's name instead of the raw bytes of the struct.
void PrintTo(const LookupCase &c, std::ostream *os)
{
    *os << c.name;
}

class FillingFromTheDatabase : public NutritionStoreTest, public ::testing::WithParamInterface<LookupCase>
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        TFoodTree &tree = InstallSampleTree();
        // An all-caps "APPLE" in Dairy with calcium 7 competes with "Apple - raw" (calcium 6);
        // which one a spelling reaches shows the matching rules.
        tree.Categories[1]->FList.push_back(MakeFood(QStringLiteral("APPLE"), 48, 0, 0, 12, {0, 7, 0, 0, 0, 0}));
        // A database name that the looked-up "Yogurt - low fat" extends, the reverse direction of
        // the dash match.
        tree.Categories[1]->FList.push_back(MakeFood(QStringLiteral("Yogurt"), 60, 3, 3, 5, {0, 120, 0, 0, 0, 0}));
        // Recipes are never a source.
        tree.RecipesCategory()->FList.push_back(MakeFood(QStringLiteral("Pie"), 300, 3, 15, 40, {0, 50, 0, 0, 0, 0}));
    }
};

TEST_P(FillingFromTheDatabase, ByNameWithoutCaseOrByADashExtension)
{
    const LookupCase &c = GetParam();
    TFoodItem food(QString::fromLatin1(c.food));
    // Starts at 1 so a row whose energy stays 1 shows that nothing was filled.
    food.Energy = 1;
    EXPECT_EQ(FillFromDatabase(food, c.withMacros), c.found);
    EXPECT_EQ(food.Energy, c.energy);
    EXPECT_EQ(food.EN[enCalcium], c.calcium);
}

// Trace: "Apple" is a case-sensitive prefix of "Apple - raw" before its dash and gets 52 and
// calcium 6; "apple" is not, so it reaches "APPLE" by name without case, 48 and 7; "Apple raw" has
// no dash and matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, FillingFromTheDatabase,
    ::testing::Values(LookupCase{"database_name_extends_it", "Apple", true, true, 52, 6},
                      LookupCase{"prefix_is_case_sensitive", "apple", true, true, 48, 7}, // APPLE by case
                      LookupCase{"it_extends_the_database_name", "Yogurt - low fat", true, true, 60, 120},
                      LookupCase{"without_macros", "Banana", false, true, 1, 5},
                      LookupCase{"same_name_any_case", "mILK, WHOLE", true, true, 61, 113},
                      LookupCase{"no_dash_no_match", "Apple raw", true, false, 1, 0},
                      LookupCase{"recipes_left_out", "Pie", true, false, 1, 0}),
    RowName());

TEST_F(FillingFromTheDatabase, LookupsAreRememberedAsValuesUpTo1000Names)
{
    TFoodItem milk(QStringLiteral("Milk, whole"));
    ASSERT_TRUE(FillFromDatabase(milk, true));
    // The remembered values answer even after the food itself is gone.
    FoodTree()->Categories[Dairy]->FList.erase(FoodTree()->Categories[Dairy]->FList.begin());
    TFoodItem again(QStringLiteral("MILK, WHOLE"));
    ASSERT_TRUE(FillFromDatabase(again, true));
    EXPECT_EQ(again.EN, MilkExtras);

    TFoodItem unknown(QStringLiteral("Dragon fruit"));
    EXPECT_FALSE(FillFromDatabase(unknown, true));
    FoodTree()->Categories[Fruits]->FList.push_back(
        MakeFood(QStringLiteral("Dragon fruit"), 60, 1, 0, 13, {1, 1, 1, 1, 1, 1}));
    // The earlier miss was remembered, so the newly added food is not found.
    EXPECT_FALSE(FillFromDatabase(unknown, true)) << "a remembered miss stays a miss";

    // Beyond 1000 remembered names, lookups scan again.
    for (int i = 0; i < 1000; ++i) {
        TFoodItem filler(QStringLiteral("Unknown %1").arg(i));
        FillFromDatabase(filler, false);
    }
    TFoodItem late(QStringLiteral("Cheese - late"));
    EXPECT_TRUE(FillFromDatabase(late, true));
    FoodTree()->Categories[Dairy]->FList.clear();
    EXPECT_FALSE(FillFromDatabase(late, true));
}
