/*
 * Tests user-made foods in three layers: the UFood element written and read by UserFoodToXML and
 * UserFoodFromXML, the user foods file with its record identifiers, and TUserFoodEdit sessions
 * that create, edit, copy, cancel or save a food in the tree's user foods category. Editing
 * sessions take values per serving and store them per 100 g. Saved edits also refresh the matching
 * frequent food. The last group checks the food weights dictionary: its 23 defaults when no file
 * exists, a round trip through the file, and a damaged unit.
 */
#include "NutritionStores.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Category indices of the sample tree; UserFoods is where new user foods are filed.
constexpr int Fruits = 0, Dairy = 1, UserFoods = 2;

// at() throws when the index is past the end, and the reference dynamic_cast throws std::bad_cast
// if the listed item is not a TUserFood.
TUserFood &ListedUserFood(size_t index)
{
    return dynamic_cast<TUserFood &>(*FoodTree()->UserFoodsCategory()->FList.at(index));
}

std::vector<std::unique_ptr<TFoodItem>> ReadUserFoodsFile()
{
    // Reads into a fresh list, so the result reflects the file alone and not the tree's category.
    TFoodList list(QStringLiteral("read back"));
    LoadUserFoods(list);
    return std::move(list.FList);
}

} // namespace

// --- The stored form -------------------------------------------------------

TEST(UserFoodElement, ServingSizeIsWrittenOnlyWhenNot100AndReadBack)
{
    for (const double serving : {100.0, 30.0}) {
        TUserFood food(QStringLiteral("Granola bar"));
        food.Energy = 471;
        food.Proteins = 10;
        food.CategoryID = 3;
        food.ServingSize = serving;
        food.Weights = {TWeightItem(QStringLiteral("bar"), 1, 24)};
        const auto node = UserFoodToXML(food);
        EXPECT_EQ(node->Name, QStringLiteral("UFood"));
        // The ServingSize attribute is written for 30 but omitted for 100, and reading back gives
        // 100 in both the written and the omitted case.
        EXPECT_EQ(node->FindAttr(u"ServingSize") != nullptr, serving != 100) << serving;
        EXPECT_EQ(node->GetAttrI(u"CategoryID"), 3);

        TUserFood back;
        UserFoodFromXML(*node, back);
        EXPECT_EQ(back.ServingSize, serving);
        EXPECT_EQ(back.CategoryID, 3);
        EXPECT_EQ(back.Energy, 471);
        EXPECT_EQ(back.Weights, food.Weights);
    }
}

TEST(UserFoodElement, EveryChildIsAUnitAndCategoryIsRequired)
{
    auto node = std::make_unique<XMLNode>(QStringLiteral("UFood"));
    node->AddAttr(QStringLiteral("Name"), QStringLiteral("Soup"));
    // Only the macronutrient attributes are given; no energy attribute is written.
    for (const char *key : {"P", "F", "C", "A"})
        node->AddAttrF(QString::fromLatin1(key), 1);
    node->AddAttr(QStringLiteral("R"), QStringLiteral("1")); // a stray recipe mark: still no recipe
    // Both the "w" child and a child named "R" are read as units, which is why two weights come
    // back.
    for (const char *name : {"w", "R"}) {
        XMLNode *w = node->AddNode(QString::fromLatin1(name));
        w->AddAttrF(QStringLiteral("mod"), 1);
        w->AddAttr(QStringLiteral("desc"), QString::fromLatin1(name));
        w->AddAttrF(QStringLiteral("gr"), 250);
    }
    TUserFood food;
    // Reading fails until CategoryID is present, and the food then gets no recipe part and the
    // default serving size of 100.
    EXPECT_THROW(UserFoodFromXML(*node, food), EInvalidXMLFile);
    node->AddAttrI(QStringLiteral("CategoryID"), 0);
    UserFoodFromXML(*node, food);
    EXPECT_EQ(food.Weights.size(), 2);
    EXPECT_FALSE(food.Recepta);
    EXPECT_EQ(food.ServingSize, 100);
    EXPECT_EQ(food.Energy, 24); // from the macronutrients: (1 + 1) x 4 + 9 + 7
}

// --- The file --------------------------------------------------------------

using UserFoodsStore = NutritionStoreTest;

TEST_F(UserFoodsStore, SavedFoodsLoadInRecordOrderWithTheirIdentifiers)
{
    TUserFood first(QStringLiteral("First"));
    first.CategoryID = 0;
    TUserFood second(QStringLiteral("Second"));
    second.CategoryID = 1;
    SaveUserFood(first);
    SaveUserFood(second);
    // Saved user foods get identifiers of at least 10, and saving the same food again keeps its
    // identifier.
    ASSERT_GE(first.FID, 10);
    ASSERT_GE(second.FID, 10);
    const int32_t firstID = first.FID;
    SaveUserFood(first); // again: same record
    EXPECT_EQ(first.FID, firstID);

    // A reserved identifier holds no user food.
    {
        XMLDB db(UserFoodsFile(), UserFoodsSubSign);
        // Record 5 lies below the range saved foods receive, and the load skips it, so only the
        // two saved foods come back.
        db.Save(UserFoodToXML(TUserFood(QStringLiteral("Reserved"))), 5, DataPassString(), 0);
        db.Commit();
    }
    auto foods = ReadUserFoodsFile();
    // First was saved again after Second, and it is read back after Second.
    ASSERT_EQ(NamesOf(foods), QStringList({QStringLiteral("Second"), QStringLiteral("First")}));
    EXPECT_EQ(dynamic_cast<TUserFood &>(*foods[1]).FID, firstID);

    DeleteUserFood(second);
    // Deleting resets the identifier to -1 and removes the record from the file.
    EXPECT_EQ(second.FID, -1);
    EXPECT_EQ(NamesOf(ReadUserFoodsFile()), QStringList({QStringLiteral("First")}));
}

TEST_F(UserFoodsStore, ADamagedRecordStopsTheLoad)
{
    {
        XMLDB db(UserFoodsFile(), UserFoodsSubSign);
        auto node = std::make_unique<XMLNode>(QStringLiteral("UFood"));
        node->AddAttr(QStringLiteral("Name"), QStringLiteral("No values"));
        // A UFood with a name but no values or category: one such record makes the whole load
        // throw.
        db.Save(std::move(node), 10, DataPassString(), 0);
        db.Commit();
    }
    EXPECT_THROW(ReadUserFoodsFile(), EInvalidXMLFile);
}

// --- Editing ------------------------------------------------------------------

class UserFoodEditing : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        InstallSampleTree();
    }
};

TEST_F(UserFoodEditing, ValuesEnteredPerServingAreStoredPer100Grams)
{
    auto edit = TUserFoodEdit::NewFood();
    EXPECT_EQ(edit->Food().Name, QStringLiteral("A new food"));
    EXPECT_EQ(edit->Food().CategoryID, UserFoods);
    TNutrientValues perServing;
    perServing.Energy = 200;
    perServing.Proteins = 5;
    perServing.Fats = 10;
    perServing.Carbs = 22;
    perServing.EN[enSodium] = 120;
    // Values are given for a 50 g serving: 200 kcal over 50 g is 400 per 100 g, 5 g protein is 10,
    // and 120 mg sodium is 240.
    edit->Save(perServing, 50, {TWeightItem(QStringLiteral("bar"), 1, 50)});

    TUserFood &food = ListedUserFood(0);
    EXPECT_EQ(food.Energy, 400);
    EXPECT_EQ(food.Proteins, 10);
    EXPECT_EQ(food.EN[enSodium], 240);
    EXPECT_EQ(food.ServingSize, 50);
    EXPECT_GE(food.FID, 10);

    // Stored per 100 g with the serving size; reopening shows 200 again.
    auto stored = ReadUserFoodsFile();
    ASSERT_EQ(stored.size(), 1u);
    const auto &back = dynamic_cast<TUserFood &>(*stored[0]);
    EXPECT_EQ(back.Energy, 400);
    EXPECT_EQ(back.ServingSize, 50);
    // A new session on the stored food divides by the 50 g serving again and shows the values that
    // were typed.
    EXPECT_EQ(TUserFoodEdit::EditFood(ListedUserFood(0))->ShownValues(), perServing);
}

TEST_F(UserFoodEditing, ACancelledNewFoodLeavesNothing)
{
    {
        auto edit = TUserFoodEdit::NewFood();
        edit->Food().Name = QStringLiteral("Changed my mind");
        // Cancelling a new food and dropping the session without a call both remove it from the
        // category and write nothing to the file.
        edit->Cancel();
    }
    {
        auto dropped = TUserFoodEdit::NewFood();
    } // dropped without a word: cancelled too
    EXPECT_TRUE(FoodTree()->UserFoodsCategory()->FList.empty());
    EXPECT_TRUE(ReadUserFoodsFile().empty());
}

TEST_F(UserFoodEditing, CancellingAnEditRestoresTheFood)
{
    auto made = TUserFoodEdit::NewFood();
    made->Save({.Energy = 100, .Proteins = 25}, 100, {TWeightItem(QStringLiteral("cup"), 1, 200)});
    TUserFood &food = ListedUserFood(0);
    const TUserFood before(food);

    // The session keeps the food's state from when editing began, so Cancel restores the name,
    // values, category and units, and the identifier is unchanged.
    auto edit = TUserFoodEdit::EditFood(food);
    food.Name = QStringLiteral("Renamed");
    food.Energy = 999;
    food.CategoryID = Dairy;
    food.Weights.clear();
    edit->Cancel();
    EXPECT_EQ(food.Name, before.Name);
    EXPECT_EQ(food.Energy, 100);
    EXPECT_EQ(food.CategoryID, UserFoods);
    EXPECT_EQ(food.Weights, before.Weights);
    EXPECT_EQ(food.FID, before.FID);
}

TEST_F(UserFoodEditing, SavingAnEditRefreshesTheFrequentFoodOfItsName)
{
    OpenFrequentFoods(UserFolder());
    LoadFrequentFoods();
    auto made = TUserFoodEdit::NewFood();
    made->Food().Name = QStringLiteral("Protein shake");
    made->Save({.Energy = 100, .Proteins = 20}, 100, {TWeightItem(QStringLiteral("scoop"), 1, 30)});
    TUserFood &food = ListedUserFood(0);
    CountFoodUse(food);
    CountFoodUse(food);

    auto edit = TUserFoodEdit::EditFood(food);
    // Saving updates the frequent food of the same name with the new energy and unit weight and
    // keeps its usage count of 2.
    edit->Save({.Energy = 150, .Proteins = 30}, 100, {TWeightItem(QStringLiteral("scoop"), 1, 35)});
    ASSERT_EQ(FrequentFoods().size(), 1u);
    const TFrequentFood &frequent = *FrequentFoods()[0];
    EXPECT_EQ(frequent.Energy, 150);
    EXPECT_EQ(frequent.Weights.first().Grams, 35);
    EXPECT_EQ(frequent.UsageCount, 2);
}

TEST_F(UserFoodEditing, EditACopyOfADatabaseFoodIsFiledUnderItsCategory)
{
    // Copied from a search entry: the entry stands for the database food.
    TSFoodItem entry(TreeFood(Dairy, 0));
    auto edit = TUserFoodEdit::EditACopy(entry);
    ASSERT_TRUE(edit);
    // The copy takes a prefixed name, the source food's category and its extra nutrients, and it
    // is listed in the user foods category before it is saved.
    EXPECT_EQ(edit->Food().Name, QStringLiteral("A Copy of Milk, whole"));
    EXPECT_EQ(edit->Food().CategoryID, Dairy);
    EXPECT_EQ(edit->Food().EN, MilkExtras);
    ASSERT_EQ(FoodTree()->UserFoodsCategory()->FList.size(), 1u); // listed at once
    edit->Save(edit->ShownValues(), 100, edit->Food().Weights);

    // Found when searching the dairy category alone.
    std::vector<TSFoodItem> results;
    // The search is limited to the dairy category, and it finds the copy that sits in the user
    // foods category because of the category ID it took.
    SearchFoods(results, QStringLiteral("copy milk"), Dairy, false);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Original, FoodTree()->UserFoodsCategory()->FList[0].get());
}

TEST_F(UserFoodEditing, EditACopyOfAUserFoodMakesANewRecordAndCancelRemovesIt)
{
    auto made = TUserFoodEdit::NewFood();
    made->Save({.Energy = 80}, 100, {TWeightItem(QStringLiteral("cup"), 1, 100)});
    TUserFood &original = ListedUserFood(0);
    const int32_t originalID = original.FID;

    // A copy starts with identifier -1 and is listed at once; cancelling it removes that listing
    // again.
    auto cancelled = TUserFoodEdit::EditACopy(original);
    EXPECT_EQ(cancelled->Food().FID, -1);
    EXPECT_EQ(FoodTree()->UserFoodsCategory()->FList.size(), 2u);
    cancelled->Cancel();
    EXPECT_EQ(FoodTree()->UserFoodsCategory()->FList.size(), 1u);

    auto copy = TUserFoodEdit::EditACopy(original);
    copy->Save(copy->ShownValues(), 100, copy->Food().Weights);
    // Saving the copy gives it a new identifier, while the original stays first in the list with
    // its own, and the file then holds two records.
    EXPECT_NE(copy->Food().FID, originalID);
    EXPECT_EQ(ListedUserFood(0).FID, originalID);
    EXPECT_EQ(ReadUserFoodsFile().size(), 2u);
}

TEST_F(UserFoodEditing, ARecipeCannotBeCopiedAsAFood)
{
    std::vector<std::unique_ptr<TWFoodItem>> ingredients;
    ingredients.push_back(Grams(TreeFood(Fruits, 0), 100));
    auto recipe = MakeRecipe(QStringLiteral("Apple sauce"), 2, std::move(ingredients));
    // A recipe gives no session at all, and nothing is added to the list.
    EXPECT_FALSE(TUserFoodEdit::EditACopy(*recipe));
    EXPECT_TRUE(FoodTree()->UserFoodsCategory()->FList.empty());
}

TEST_F(UserFoodEditing, DeletingAUserFoodLeavesFrequentCopiesAlone)
{
    OpenFrequentFoods(UserFolder());
    LoadFrequentFoods();
    auto made = TUserFoodEdit::NewFood();
    made->Save({.Energy = 80}, 100, {TWeightItem(QStringLiteral("cup"), 1, 100)});
    TUserFood &food = ListedUserFood(0);
    CountFoodUse(food);
    // The confirmation text names the food, here the default name of a new food.
    EXPECT_EQ(DeleteFoodQuestion(food), QStringLiteral("Do you really want to delete A new food?"));

    EXPECT_TRUE(DeleteUserFoodFromTree(food));
    EXPECT_TRUE(FoodTree()->UserFoodsCategory()->FList.empty());
    EXPECT_TRUE(ReadUserFoodsFile().empty());
    ASSERT_EQ(FrequentFoods().size(), 1u);
    // The frequent food stays after the user food is deleted and keeps its 80 kcal.
    EXPECT_EQ(FrequentFoods()[0]->Energy, 80);
    // A database food is not a user food of the tree.
    TUserFood stray(TreeFood(Fruits, 1));
    // A TUserFood built from a tree food is not in the user foods category, so the call returns
    // false.
    EXPECT_FALSE(DeleteUserFoodFromTree(stray));
}

// --- Food weights -------------------------------------------------------------

using FoodWeightsStore = NutritionStoreTest;

TEST_F(FoodWeightsStore, WithoutTheFileThe23DefaultUnitsAreUsedAndNothingIsWritten)
{
    // With no weights file the defaults are used, and loading them creates no file.
    LoadFoodWeights();
    const QList<TWeightItem> &w = FoodWeights();
    ASSERT_EQ(w.size(), 23);
    QStringList names;
    for (const TWeightItem &unit : w)
        names << unit.Name;
    EXPECT_EQ(names.mid(0, 12).join(u','),
              QStringLiteral("oz,kg,pound(s),tablespoon(s),teaspoon(s),pint,quart,gallon,liter,ml,dl,half"));
    EXPECT_EQ(names.mid(12).join(u','),
              QStringLiteral("slice,piece,serving,small,medium,large,package,bar,bag,box,meal"));
    // Index 2 is pound(s) at 453 g and index 0 is oz at 28.35 g. The "slice" unit at index 12 has
    // no preset grams, while "dl" at index 10 has.
    EXPECT_EQ(w[2].Grams, 453);
    EXPECT_EQ(w[0].Grams, 28.35);
    EXPECT_TRUE(HasNoPredefinedGrams(w[12]));
    EXPECT_FALSE(HasNoPredefinedGrams(w[10]));
    EXPECT_FALSE(QFileInfo::exists(FoodWeightsFile()));
}

TEST_F(FoodWeightsStore, TheEditedDictionaryRoundTrips)
{
    LoadFoodWeights();
    FoodWeights() = {TWeightItem(QStringLiteral("scoop"), 2, 60),
                     TWeightItem(QStringLiteral("handful"), 1, GramsNotPredefined)};
    SaveFoodWeights();
    FreeFoodWeights();
    LoadFoodWeights();
    ASSERT_EQ(FoodWeights().size(), 2);
    EXPECT_EQ(FoodWeights()[0], TWeightItem(QStringLiteral("scoop"), 2, 60));
    EXPECT_TRUE(HasNoPredefinedGrams(FoodWeights()[1]));
}

TEST_F(FoodWeightsStore, AUnitWithoutGramsIsDamage)
{
    XMLNode root(QStringLiteral("WeightsInformation"));
    XMLNode *w = root.AddNode(QStringLiteral("w"));
    w->AddAttrF(QStringLiteral("mod"), 1);
    w->AddAttr(QStringLiteral("desc"), QStringLiteral("cup"));
    // A unit with amount and name but no "gr" attribute makes the whole dictionary fail to load.
    SaveNodeToFile(root, FoodWeightsFile(), DataPassString());
    EXPECT_THROW(LoadFoodWeights(), EInvalidXMLFile);
}
