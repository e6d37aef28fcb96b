/*
 * Tests the per-user frequent-foods store. It covers use counting, where the eleventh use makes a
 * favourite, case-insensitive name matching, most-used-first order and the XML form of entries. It
 * also covers recipe entries, sorting by column code, how usage ranks search results, and the
 * one-time upgrade that fills older entries from the food tree. The fixture installs the sample
 * tree and opens and loads the store in the user folder. Reload closes and reopens the store, so
 * any check after it reads what was stored, not the in-memory list.
 */
#include "NutritionStores.h"

#include "core/app/UsersData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Category indexes in the sample tree installed by InstallSampleTree.
constexpr int Fruits = 0, Dairy = 1;

class FrequentFoodsTest : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        InstallSampleTree();
        OpenFrequentFoods(UserFolder());
        LoadFrequentFoods();
    }
    void Reload()
    {
        CloseFrequentFoods();
        OpenFrequentFoods(UserFolder());
        LoadFrequentFoods();
    }
    // Each entry prints as "Name:count", with "*" appended for a favourite, e.g. "Banana:2*".
    static QStringList Listed()
    {
        QStringList out;
        for (const auto &f : FrequentFoods())
            out << QStringLiteral("%1:%2%3")
                       .arg(f->Name)
                       .arg(f->UsageCount)
                       .arg(f->Showed ? QStringLiteral("*") : QString());
        return out;
    }
};

} // namespace

// --- Counting and favourites -------------------------------------------------------

struct CountCase
{
    const char *name;
    int uses;
    bool favourite;
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.name;
}

class FoodUseCounting : public FrequentFoodsTest, public ::testing::WithParamInterface<CountCase>
{};

// The cases trace the limit: 1 and 10 uses stay plain, and 11 uses set Showed and list the entry
// among the favourites.
TEST_P(FoodUseCounting, TheEleventhUseMakesAFavourite)
{
    const CountCase &c = GetParam();
    TSFoodItem entry(TreeFood(Fruits, 1));
    for (int i = 0; i < c.uses; ++i)
        CountFoodUse(entry);
    ASSERT_EQ(FrequentFoods().size(), 1u);
    EXPECT_EQ(FrequentFoods()[0]->UsageCount, c.uses);
    EXPECT_EQ(FrequentFoods()[0]->Showed, c.favourite);
    EXPECT_EQ(FavouriteFoods().size(), c.favourite ? 1u : 0u);
    Reload(); // stored as counted
    EXPECT_EQ(
        Listed(),
        QStringList(QStringLiteral("Banana:%1%2").arg(c.uses).arg(c.favourite ? QStringLiteral("*") : QString())));
}

INSTANTIATE_TEST_SUITE_P(Uses, FoodUseCounting,
                         ::testing::Values(CountCase{"once", 1, false}, CountCase{"ten_times", 10, false},
                                           CountCase{"eleven_times", 11, true}),
                         RowName());

TEST_F(FrequentFoodsTest, AnEntryIsMadeFromTheDatabaseFoodOfASearchEntry)
{
    TFoodItem &milk = TreeFood(Dairy, 0);
    TSFoodItem entry(milk);
    // Only the search entry changes here; the stored entry still gets 61 from the database milk.
    entry.Energy = -1; // what the entry shows is not what is copied
    CountFoodUse(entry);
    ASSERT_EQ(FrequentFoods().size(), 1u);
    const TFrequentFood &f = *FrequentFoods()[0];
    EXPECT_EQ(f.Energy, 61);
    EXPECT_EQ(f.EN, MilkExtras);
    EXPECT_EQ(f.Weights, milk.Weights);
    // New entries get record ids of 10 or more; the recipe test below shows a record saved under
    // id 9 being skipped on load.
    EXPECT_GE(f.FID, 10);
    EXPECT_FALSE(f.Showed);
}

TEST_F(FrequentFoodsTest, NamesAreComparedWithoutCase)
{
    TFoodItem oatmeal(QStringLiteral("Oatmeal"));
    TFoodItem shouted(QStringLiteral("OATMEAL"));
    CountFoodUse(oatmeal);
    CountFoodUse(shouted);
    EXPECT_EQ(Listed(), QStringList(QStringLiteral("Oatmeal:2")));
    // The lookup ignores case but matches whole names, so a longer name that starts the same way
    // gives -1.
    EXPECT_EQ(FindFrequentFood(TFoodItem(QStringLiteral("oatMEAL"))), 0);
    EXPECT_EQ(FindFrequentFood(TFoodItem(QStringLiteral("Oatmeal, instant"))), -1);
}

TEST_F(FrequentFoodsTest, ARemovedFavouriteStartsAgainFromOne)
{
    TSFoodItem entry(TreeFood(Fruits, 0));
    // Twelve uses pass the eleven-use mark, so the entry is a favourite before it is removed.
    for (int i = 0; i < 12; ++i)
        CountFoodUse(entry);
    ASSERT_TRUE(FrequentFoods()[0]->Showed);
    RemoveFrequentFood(*FrequentFoods()[0]);
    EXPECT_TRUE(FrequentFoods().empty());
    // Removal drops the count and the favourite mark, so the next use makes a fresh entry with
    // count 1.
    CountFoodUse(entry);
    EXPECT_EQ(Listed(), QStringList(QStringLiteral("Apple - raw:1")));
    Reload();
    EXPECT_EQ(Listed(), QStringList(QStringLiteral("Apple - raw:1")));
}

TEST_F(FrequentFoodsTest, AddingToFavouritesKeepsTheCount)
{
    TSFoodItem banana(TreeFood(Fruits, 1));
    TSFoodItem cheese(TreeFood(Dairy, 1));
    CountFoodUse(banana);
    CountFoodUse(banana);
    AddToFavourites(banana);
    AddToFavourites(cheese); // new entry, straight into the favourites
    EXPECT_EQ(Listed(), QStringList({QStringLiteral("Banana:2*"), QStringLiteral("Cheese:1*")}));
    Reload();
    EXPECT_EQ(Listed(), QStringList({QStringLiteral("Banana:2*"), QStringLiteral("Cheese:1*")}));
}

TEST_F(FrequentFoodsTest, TheListIsKeptMostUsedFirst)
{
    TSFoodItem apple(TreeFood(Fruits, 0));
    TSFoodItem milk(TreeFood(Dairy, 0));
    CountFoodUse(apple);
    CountFoodUse(milk);
    CountFoodUse(milk);
    EXPECT_EQ(Listed(), QStringList({QStringLiteral("Milk, whole:2"), QStringLiteral("Apple - raw:1")}));
    CountFoodUse(apple);
    CountFoodUse(apple);
    EXPECT_EQ(Listed(), QStringList({QStringLiteral("Apple - raw:3"), QStringLiteral("Milk, whole:2")}));
}

TEST_F(FrequentFoodsTest, ShowedIsStoredAsMinusOneAndAnyNumberButZeroReadsTrue)
{
    AddToFavourites(TSFoodItem(TreeFood(Fruits, 0)));
    const auto node = FrequentFoodToXML(*FrequentFoods()[0]);
    // A favourite is written as "-1", not "1".
    EXPECT_EQ(node->GetAttrS(u"Showed"), QStringLiteral("-1"));
    EXPECT_EQ(node->GetAttrS(u"UsageCount"), QStringLiteral("1"));

    for (const char *stored : {"5", "0"}) {
        node->FindAttr(u"Showed")->Value = QString::fromLatin1(stored);
        TFrequentFood back;
        FrequentFoodFromXML(*node, back);
        // "5" reads back as true and "0" as false, so any non-zero number counts as set.
        EXPECT_EQ(back.Showed, stored[0] != '0') << stored;
    }
    // UsageCount is required: without it, FrequentFoodFromXML throws EInvalidXMLFile.
    node->Attrs.removeIf([](const XMLAttr &a) { return a.Key == u"UsageCount"; });
    TFrequentFood damaged;
    EXPECT_THROW(FrequentFoodFromXML(*node, damaged), EInvalidXMLFile);
}

TEST_F(FrequentFoodsTest, ARecipeEntryKeepsItsRecipeAndReservedRecordsAreSkipped)
{
    std::vector<std::unique_ptr<TWFoodItem>> ingredients;
    ingredients.push_back(Grams(TreeFood(Fruits, 0), 200));
    auto recipe = MakeRecipe(QStringLiteral("Baked apple"), 2, std::move(ingredients));
    CountFoodUse(*recipe);
    // The store is committed first, so the second XMLDB handle writes into the file after the
    // store's own data.
    CommitFrequentFoods();
    {
        XMLDB db(FrequentFoodsFile(UserFolder()), FrequentFoodsSubSign);
        // The record is saved directly under id 9; after Reload only the recipe entry is listed,
        // so it was skipped.
        db.Save(FrequentFoodToXML(TFrequentFood(TFoodItem(QStringLiteral("Reserved")))), 9, DataPassString(), 0);
        db.Commit();
    }
    Reload();
    ASSERT_EQ(FrequentFoods().size(), 1u);
    const TFrequentFood &f = *FrequentFoods()[0];
    ASSERT_TRUE(f.Recepta);
    EXPECT_EQ(f.Recepta->Ingredients.size(), 1u);
    EXPECT_EQ(f.Recepta->NumServings, 2);
    // 104 is 200 g of apple at 52 per 100 g, the apple's energy in the sample tree.
    EXPECT_DOUBLE_EQ(f.Energy, 104);
}

TEST_F(FrequentFoodsTest, UpdateTakesOverTheEditedFoodAndItsRecipe)
{
    std::vector<std::unique_ptr<TWFoodItem>> ingredients;
    ingredients.push_back(Grams(TreeFood(Fruits, 0), 200));
    auto recipe = MakeRecipe(QStringLiteral("Baked apple"), 2, std::move(ingredients));
    CountFoodUse(*recipe);
    TFoodItem plain(QStringLiteral("Baked apple"));
    plain.Energy = 90;
    plain.Weights = {TWeightItem(QStringLiteral("bowl"), 1, 150)};
    // Updating from a plain food drops the recipe and takes its energy and units; Reload shows
    // this was stored.
    FrequentFoods()[0]->Update(plain);
    Reload();
    const TFrequentFood &f = *FrequentFoods()[0];
    EXPECT_FALSE(f.Recepta);
    EXPECT_EQ(f.Energy, 90);
    EXPECT_EQ(f.Weights, plain.Weights);
}

// --- Sorting for display ------------------------------------------------------------

struct SortCase
{
    const char *name;
    int column;
    const char *expected;
};

void PrintTo(const SortCase &c, std::ostream *os)
{
    *os << c.name;
}

class FrequentFoodSorting : public FrequentFoodsTest, public ::testing::WithParamInterface<SortCase>
{};

TEST_P(FrequentFoodSorting, ByColumnCode)
{
    // Apple: P 0.3 F 0.2 C 13.8 E 52; banana: 1.1 0.3 22.8 89; milk: 3.2 3.3 4.8 61; cheese: 25 33 1.3 402.
    for (const auto &[category, index] : {std::pair{Fruits, 1}, {Dairy, 0}, {Fruits, 0}, {Dairy, 1}})
        CountFoodUse(TSFoodItem(TreeFood(category, index)));
    // The lowercase "a" in every expected string shows that the renamed entry is the one sorted.
    FrequentFoods()[2]->Name = QStringLiteral("apple - raw"); // name sorting ignores case
    SortFrequentFoods(GetParam().column);
    QStringList names;
    for (const auto &f : FrequentFoods())
        names << f->Name.left(1);
    EXPECT_EQ(names.join(QString()), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Columns, FrequentFoodSorting,
                         ::testing::Values(SortCase{"name", 0, "aBCM"}, SortCase{"protein_up", 1, "aBMC"},
                                           SortCase{"protein_down", -1, "CMBa"}, SortCase{"fat_up", 2, "aBMC"},
                                           SortCase{"carbs_up", 3, "CMaB"}, SortCase{"carbs_down", -3, "BaMC"},
                                           SortCase{"energy_up", 4, "aMBC"}, SortCase{"energy_down", -4, "CBMa"}),
                         RowName());

// --- Search ranking -------------------------------------------------------------------

TEST_F(FrequentFoodsTest, TheSearchRanksFrequentFoodsByTheirUsage)
{
    for (int i = 0; i < 7; ++i)
        CountFoodUse(TSFoodItem(TreeFood(Dairy, 0)));
    std::vector<TSFoodItem> results;
    SearchFoods(results, QStringLiteral("whole"), -1, false);
    ASSERT_EQ(results.size(), 1u);
    // While the store is open, the milk's seven uses make its SearchIndex -7; once the store is
    // closed, the same search gives 7.
    EXPECT_EQ(results[0].SearchIndex, -7);

    // After logoff nobody's foods rank the search.
    CloseFrequentFoods();
    SearchFoods(results, QStringLiteral("whole"), -1, false);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].SearchIndex, 7);
}

// --- The one-time upgrade -----------------------------------------------------------

TEST_F(FrequentFoodsTest, TheUpgradeFillsEntriesWithoutExtraNutrientsOncePerAccount)
{
    // Entries as an older version wrote them: no extra nutrients.
    auto old = [](const QString &name, double energy) {
        TFoodItem food(name);
        food.Energy = energy;
        food.Proteins = 1;
        return food;
    };
    // "BANANA" has no extra nutrients and matches the tree's Banana despite the case, so the
    // upgrade copies in energy 89 and fiber 2.6.
    CountFoodUse(old(QStringLiteral("BANANA"), 50));
    // No tree food matches this name, so its energy stays 70 and its extras stay zero.
    CountFoodUse(old(QStringLiteral("Unknown stew"), 70));
    TFoodItem oldApple = old(QStringLiteral("Apple"), 40);
    std::vector<std::unique_ptr<TWFoodItem>> ingredients;
    ingredients.push_back(Grams(oldApple, 100));
    // The recipe's only ingredient is an "Apple" with no extra nutrients, which the upgrade fills
    // from the tree.
    CountFoodUse(*MakeRecipe(QStringLiteral("Apple pie"), 4, std::move(ingredients)));
    TFoodItem current = old(QStringLiteral("Milk, whole"), 1);
    current.EN[enCalcium] = 1;
    // One calcium value is enough to mark this entry as current, so the upgrade must leave its
    // energy of 1 alone.
    CountFoodUse(current);

    auto user = std::make_unique<TUser>();
    user->UDir = UserFolder();
    user->UName = QStringLiteral("Ann");
    UpgradeFrequentFoodsOnce(*user);
    EXPECT_TRUE(user->UFreqFoodsUpgraded);
    // The flag is also written to the user's log file, since a user recreated from that file reads
    // it as set.
    EXPECT_TRUE(TUser::CreateFromLogFile(user->LogFileName())->UFreqFoodsUpgraded);

    Reload();
    auto find = [](const char *name) -> const TFrequentFood & {
        return *FrequentFoods()[size_t(FindFrequentFood(TFoodItem(QString::fromLatin1(name))))];
    };
    EXPECT_EQ(find("banana").Energy, 89); // with the energy and macronutrients
    EXPECT_EQ(find("banana").Fiber, 2.6);
    EXPECT_EQ(find("Unknown stew").Energy, 70);
    EXPECT_TRUE(HasNoExtraNutrients(find("Unknown stew")));
    const TFrequentFood &pie = find("Apple pie");
    EXPECT_EQ(pie.Recepta->Ingredients[0]->EN, AppleExtras); // "Apple" matches "Apple - raw"
    // 100 g of the filled apple at 52 per 100 g gives the recomputed 52.
    EXPECT_EQ(pie.Energy, 52);                               // recomputed from the filled ingredient
    EXPECT_EQ(find("Milk, whole").Energy, 1);                // had extra nutrients: untouched

    // Once per account: a second login changes nothing.
    FrequentFoods()[0]->EN = {};
    const TExtraNutrients cleared = FrequentFoods()[0]->EN;
    UpgradeFrequentFoodsOnce(*user);
    EXPECT_EQ(FrequentFoods()[0]->EN, cleared);
}
