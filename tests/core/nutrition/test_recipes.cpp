/*
 * Tests recipes against the shared nutrition stores. It covers parsing typed servings, splitting a
 * recipe's totals into portions, and storing, loading and deleting records in the recipe box file.
 * It also covers the TRecipeWork editing session, listing all recipes and upgrading old recipes.
 * RecipeTest installs the sample food tree before each test, so TreeFood with the Fruits and Dairy
 * indices finds sample foods. Smoothie builds a fixed two-ingredient recipe whose totals the other
 * tests trace. ReadBox frees the dictionaries and reloads the box, so its result shows only what
 * reached the file.
 */
#include "NutritionStores.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Category indices into the sample tree that TreeFood takes as its first argument.
constexpr int Fruits = 0, Dairy = 1;

class RecipeTest : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        // Installed after the base SetUp, so each test starts with the sample categories that
        // TreeFood, Smoothie and the recipe category rely on.
        InstallSampleTree();
    }
    // The recipe category of the shared store: tests push recipes into it and read it after saves,
    // so it is the same list the functions under test change.
    static TFoodList &Recipes() { return *RecipesCategory(); }
    /** 400 g of banana (356 kcal) and 1400 g of milk (854 kcal): 1210 kcal in all. */
    static std::unique_ptr<TFoodItem> Smoothie(double servings)
    {
        std::vector<std::unique_ptr<TWFoodItem>> ingredients;
        ingredients.push_back(Grams(TreeFood(Fruits, 1), 400));
        ingredients.push_back(Grams(TreeFood(Dairy, 0), 1400));
        // The servings figure only divides the totals: 89 kcal per 100 g of banana and 61 per 100
        // g of milk give 356 + 854 = 1210 kcal, whatever servings is.
        return MakeRecipe(QStringLiteral("Smoothie"), servings, std::move(ingredients));
    }
    static std::vector<std::unique_ptr<TFoodItem>> ReadBox()
    {
        // Freeing the shared dictionaries first means the list returned is built only from the box
        // file, not from recipes still held in memory.
        FreeSharedDictionaries();
        // The tree is installed again after freeing, so the reload sees the same foods the test
        // started with.
        InstallSampleTree();
        LoadRecipes();
        // The loaded recipes are moved out to the caller, who then owns them.
        return std::move(Recipes().FList);
    }
};

// Builds a portion of n servings: weight index 0 selects the recipe's first unit, which is its
// "serving(s)" unit, and the modifier counts how many.
TWFoodItem Servings(const TFoodItem &recipe, double n)
{
    TWFoodItem portion(recipe);
    portion.WIndex = 0;
    portion.WModifier = n;
    return portion;
}

} // namespace

// --- Servings ---------------------------------------------------------------------------------

struct ServingsCase
{
    // Row name printed by PrintTo, so failures show the case rather than raw bytes.
    const char *name;
    const char *typed;
    bool accepted;
    // For rejected input this stays "4", the value set before the typed text, which shows that
    // nothing was changed.
    const char *stored; // the servings text afterwards
    // Expected parsed count, also expected as the Quant of the single serving unit, whose Grams
    // stay 100.
    double servings;
};

void PrintTo(const ServingsCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecipeServings : public ::testing::TestWithParam<ServingsCase>
{};

TEST_P(RecipeServings, AreAboveZeroAndBelow100000)
{
    const ServingsCase &c = GetParam();
    auto recipe = NewRecipe();
    // Servings are first set to "4", so each rejected row can check that the stored text and count
    // stay at 4.
    ASSERT_TRUE(SetRecipeServings(*recipe, QStringLiteral("4")));
    EXPECT_EQ(SetRecipeServings(*recipe, QString::fromUtf8(c.typed)), c.accepted);
    EXPECT_EQ(recipe->Recepta->ServingsStr, QString::fromUtf8(c.stored));
    EXPECT_EQ(recipe->Recepta->NumServings, c.servings);
    ASSERT_EQ(recipe->Weights.size(), 1);
    EXPECT_EQ(recipe->Weights[0].Name, QStringLiteral("serving(s)"));
    EXPECT_EQ(recipe->Weights[0].Quant, c.servings);
    EXPECT_EQ(recipe->Weights[0].Grams, 100);
}

// Accepted input runs from a fraction up to 99999. Blanks around the whole part, the slash and the
// ends are dropped, so " 1  1 / 2 " is stored as "1 1/2" with the value 1.5. Zero, 100000,
// negative, non-numeric and empty input are rejected.
INSTANTIATE_TEST_SUITE_P(
    Typed, RecipeServings,
    ::testing::Values(ServingsCase{"whole", "6", true, "6", 6}, ServingsCase{"mixed", "2 1/2", true, "2 1/2", 2.5},
                      ServingsCase{"mixed_with_blanks", " 1  1 / 2 ", true, "1 1/2", 1.5},
                      ServingsCase{"fraction", "1/2", true, "1/2", 0.5},
                      ServingsCase{"largest", "99999", true, "99999", 99999}, ServingsCase{"zero", "0", false, "4", 4},
                      ServingsCase{"too_many", "100000", false, "4", 4}, ServingsCase{"negative", "-2", false, "4", 4},
                      ServingsCase{"not_a_number", "lots", false, "4", 4}, ServingsCase{"empty", "", false, "4", 4}),
    RowName());

TEST(NewRecipes, StartWithOneServingAndTheDirectionsPrompt)
{
    const auto recipe = NewRecipe();
    EXPECT_EQ(recipe->Name, QStringLiteral("A new recipe"));
    EXPECT_EQ(recipe->Recepta->RID, -1);
    EXPECT_EQ(recipe->Recepta->ServingsStr, QStringLiteral("1"));
    EXPECT_EQ(recipe->Recepta->Description, QStringLiteral("Type recipe directions here..."));
    // A new recipe carries one unit of 1 serving weighing 100 g; the servings setter later changes
    // only its Quant.
    EXPECT_EQ(recipe->Weights, QList<TWeightItem>({TWeightItem(QStringLiteral("serving(s)"), 1, 100)}));
}

// --- Composition -----------------------------------------------------------------------------

TEST_F(RecipeTest, ServingsShareTheTotals)
{
    auto recipe = Smoothie(4);
    // 1210 kcal over 4 servings gives 302.5 kcal for one serving and 453.75 kcal for 1.5 servings.
    EXPECT_DOUBLE_EQ(recipe->Energy, 1210);
    EXPECT_DOUBLE_EQ(Servings(*recipe, 1).GetDietComp().Calories, 302.5);
    EXPECT_DOUBLE_EQ(Servings(*recipe, 1.5).GetDietComp().Calories, 453.75);
    // One serving weighs the 100 g unit divided by its Quant of 4, which is 25 g.
    EXPECT_DOUBLE_EQ(Servings(*recipe, 1).GetDietComp().G, 25);

    ASSERT_TRUE(SetRecipeServings(*recipe, QStringLiteral("6")));
    // After changing to 6 servings, one serving weighs 100 / 6, about 16.67 g, while the recipe
    // total and six servings both stay at 1210 kcal.
    EXPECT_NEAR(Servings(*recipe, 1).GetDietComp().G, 16.67, 0.005);
    EXPECT_DOUBLE_EQ(recipe->Energy, 1210);
    EXPECT_DOUBLE_EQ(Servings(*recipe, 6).GetDietComp().Calories, 1210);
}

TEST_F(RecipeTest, APortionFromAListTakesTheFirstUnit)
{
    TSFoodItem entry(TreeFood(Fruits, 1));
    entry.Weights = {}; // the entry's own view does not matter: the database food's units do
    const auto portion = NewPortionOf(entry);
    EXPECT_EQ(portion->WIndex, 0);
    EXPECT_EQ(portion->WModifier, 1);
    EXPECT_EQ(portion->WModifierString, QStringLiteral("1"));
    // The portion takes the database food's first unit, 28.35 g, with modifier 1.
    EXPECT_DOUBLE_EQ(portion->GetDietComp().G, 28.35);

    const auto serving = NewPortionOf(*Smoothie(2.5));
    // For a recipe the first unit is "serving(s)" with Quant 2.5, so the portion's modifier text
    // is "2.5" and it covers the whole recipe's 1210 kcal.
    EXPECT_EQ(serving->WModifierString, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(serving->GetDietComp().Calories, 1210);
}

// --- The recipe box ---------------------------------------------------------------------------

TEST_F(RecipeTest, SavedRecipesLoadWithTheirIdentifiersAndDirections)
{
    auto recipe = Smoothie(4);
    recipe->Recepta->Description = QStringLiteral("<p><b>Blend</b> &amp; serve</p>");
    SaveRecipe(*recipe);
    const int32_t id = recipe->Recepta->RID;
    // Saved recipes get identifiers of at least 10.
    ASSERT_GE(id, 10);
    auto other = Smoothie(2);
    other->Name = QStringLiteral("Double smoothie");
    SaveRecipe(*other);

    auto box = ReadBox();
    // The box loads in saving order.
    ASSERT_EQ(NamesOf(box), QStringList({QStringLiteral("Smoothie"), QStringLiteral("Double smoothie")}));
    const TFoodItem &back = *box[0];
    EXPECT_EQ(back.Recepta->RID, id);
    // The directions' markup and entity text must come back unchanged from the stored record.
    EXPECT_EQ(back.Recepta->Description, recipe->Recepta->Description);
    EXPECT_EQ(back.Recepta->NumServings, 4);
    EXPECT_EQ(back.Recepta->Ingredients.size(), 2u);
    EXPECT_DOUBLE_EQ(back.Energy, 1210);
    EXPECT_EQ(back.Weights, recipe->Weights);

    DeleteRecipe(*recipe);
    // Deleting resets the identifier to -1, and a later reload no longer lists the recipe.
    EXPECT_EQ(recipe->Recepta->RID, -1);
    EXPECT_EQ(NamesOf(ReadBox()), QStringList({QStringLiteral("Double smoothie")}));
}

TEST_F(RecipeTest, ABoxRecordThatIsNoRecipeIsDamage)
{
    {
        XMLDB db(RecipeBoxFile(), RecipeBoxSubSign);
        // A plain food element written as record 10 of the box file stands where a recipe record
        // is expected, so loading must reject the whole file.
        db.Save(FoodToXML(TreeFood(Fruits, 0), QStringLiteral("Food")), 10, DataPassString(), 0);
        db.Commit();
    }
    EXPECT_THROW(LoadRecipes(), EInvalidXMLFile);
}

// --- The recipe book's work ------------------------------------------------------------------

TEST_F(RecipeTest, ANewRecipeCanBeSavedOnceItHasAnIngredient)
{
    auto work = TRecipeWork::New();
    // A new session cannot be saved while its recipe has no ingredient.
    EXPECT_FALSE(work->CanSave());
    work->AddIngredient(NewPortionOf(TreeFood(Dairy, 1)));
    EXPECT_TRUE(work->CanSave());
    // The expected energy is the food's 402 scaled by 0.2835, one first unit of the food weighing
    // 28.35 g taken as a share of 100 g.
    EXPECT_DOUBLE_EQ(work->Recipe().Energy, 402 * 0.2835);
    TFoodItem &saved = work->Save(QStringLiteral("<p>Slice.</p>"));
    ASSERT_EQ(Recipes().FList.size(), 1u);
    // Save returns a reference to the item now stored in the recipe category, not to a copy held
    // by the session.
    EXPECT_EQ(Recipes().FList[0].get(), &saved);
    EXPECT_EQ(saved.Recepta->Description, QStringLiteral("<p>Slice.</p>"));
    EXPECT_GE(saved.Recepta->RID, 10);
    EXPECT_EQ(ReadBox().size(), 1u);
}

TEST_F(RecipeTest, EditingReplacesTheRecipeAndItsFrequentFood)
{
    OpenFrequentFoods(UserFolder());
    LoadFrequentFoods();
    // The recipe is stored in the category and counted as a frequent food before editing, so the
    // test can check that both are replaced.
    Recipes().FList.push_back(Smoothie(4));
    TFoodItem &stored = *Recipes().FList[0];
    SaveRecipe(stored);
    const int32_t id = stored.Recepta->RID;
    CountFoodUse(stored);

    auto work = TRecipeWork::Edit(stored);
    EXPECT_TRUE(work->CanSave()); // from the start
    // The recipe being edited is rejected as its own ingredient, and OwnIngredientText gives the
    // message for that case.
    EXPECT_FALSE(work->CanAddIngredient(TSFoodItem(stored)));
    EXPECT_EQ(TRecipeWork::OwnIngredientText(), QStringLiteral("You cannot add to a recipe its own ingredients!"));
    EXPECT_TRUE(work->CanAddIngredient(TreeFood(Fruits, 0)));
    work->RemoveIngredient(0); // the banana goes
    TFoodItem &saved = work->Save(QStringLiteral("<p>Milk only.</p>"));

    ASSERT_EQ(Recipes().FList.size(), 1u);
    EXPECT_EQ(Recipes().FList[0].get(), &saved);
    EXPECT_EQ(saved.Recepta->RID, id);
    // Only the milk is left: 1400 g at 61 kcal per 100 g is 854 kcal, in the stored recipe and in
    // the frequent food alike.
    EXPECT_DOUBLE_EQ(saved.Energy, 854);
    EXPECT_DOUBLE_EQ(FrequentFoods()[0]->Energy, 854);
    auto box = ReadBox();
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0]->Recepta->Ingredients.size(), 1u);
}

TEST_F(RecipeTest, SavingACopyMakesARecordOfItsOwn)
{
    Recipes().FList.push_back(Smoothie(4));
    TFoodItem &stored = *Recipes().FList[0];
    SaveRecipe(stored);
    const int32_t id = stored.Recepta->RID;

    auto work = TRecipeWork::EditACopy(TSFoodItem(stored));
    // The copy gets a prefixed name and identifier -1, so saving it writes a new record.
    EXPECT_EQ(work->Recipe().Name, QStringLiteral("A copy of Smoothie"));
    EXPECT_EQ(work->Recipe().Recepta->RID, -1);
    EXPECT_TRUE(work->CanAddIngredient(TSFoodItem(stored))); // a copy may hold the original
    work->AddIngredient(NewPortionOf(TSFoodItem(stored)));
    TFoodItem &copy = work->Save(QString());

    // The copy gets its own identifier while the original keeps its own, and both are listed and
    // read back in saving order.
    EXPECT_NE(copy.Recepta->RID, id);
    EXPECT_EQ(stored.Recepta->RID, id);
    EXPECT_EQ(Recipes().FList.size(), 2u);
    EXPECT_DOUBLE_EQ(copy.Energy, 1210 + 1210); // a portion from a list is one unit's amount: all 4 servings
    EXPECT_EQ(NamesOf(ReadBox()), QStringList({QStringLiteral("Smoothie"), QStringLiteral("A copy of Smoothie")}));
}

TEST_F(RecipeTest, DeletingARecipeLeavesLoggedPortionsAlone)
{
    Recipes().FList.push_back(Smoothie(4));
    TFoodItem &stored = *Recipes().FList[0];
    SaveRecipe(stored);
    // A day's log holding one serving of the recipe; its total is taken before deleting and
    // compared afterwards.
    TDaysMeals log(45000, StandardMeals());
    log.Meals[0]->WFL.push_back(std::make_unique<TWFoodItem>(Servings(stored, 1)));
    const TDietComp logged = log.GetDietComp();

    // Deleting the recipe removes it from the category and from the file, but a portion already
    // logged keeps its values.
    EXPECT_TRUE(DeleteRecipeFromBox(stored));
    EXPECT_TRUE(Recipes().FList.empty());
    EXPECT_EQ(log.GetDietComp(), logged);
    EXPECT_TRUE(ReadBox().empty());
    TFoodItem stray = TreeFood(Fruits, 0);
    // A food that is not in the recipe category is not deleted, and the call reports false.
    EXPECT_FALSE(DeleteRecipeFromBox(stray));
}

// --- Listing and upgrading ----------------------------------------------------------------

TEST_F(RecipeTest, AllRecipesAreListedUpTo3000)
{
    for (const char *name : {"Zucchini bread", "Apple pie"})
        Recipes().FList.push_back(MakeRecipe(QString::fromLatin1(name), 1, {}));
    std::vector<TSFoodItem> results;
    // Each result keeps its position in the category as SearchIndex and points back to the listed
    // item through Original.
    ListAllRecipes(results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Name, QStringLiteral("Zucchini bread"));
    EXPECT_EQ(results[1].SearchIndex, 1);
    EXPECT_EQ(results[1].Original, Recipes().FList[1].get());

    while (Recipes().FList.size() < 3000)
        Recipes().FList.push_back(MakeRecipe(QStringLiteral("More"), 1, {}));
    ListAllRecipes(results);
    EXPECT_EQ(results.size(), 3000u);
    Recipes().FList.push_back(MakeRecipe(QStringLiteral("One too many"), 1, {}));
    // At 3000 recipes all are listed; one more and the listing comes back empty.
    ListAllRecipes(results);
    EXPECT_TRUE(results.empty());
}

TEST_F(RecipeTest, TheUpgradeFillsIngredientsOfRecipesWithoutExtras)
{
    // Old-style ingredients known only by name and values: "milk, whole" at 50 kcal and an unknown
    // cake at 300 kcal per 100 g.
    TFoodItem oldMilk(QStringLiteral("milk, whole"));
    oldMilk.Energy = 50;
    TFoodItem oldCake(QStringLiteral("Cake of mine"));
    oldCake.Energy = 300;
    std::vector<std::unique_ptr<TWFoodItem>> ingredients;
    ingredients.push_back(Grams(oldMilk, 200));
    ingredients.push_back(Grams(oldCake, 100));
    Recipes().FList.push_back(MakeRecipe(QStringLiteral("Old recipe"), 2, std::move(ingredients)));
    std::vector<std::unique_ptr<TWFoodItem>> unknown;
    unknown.push_back(Grams(oldCake, 100));
    Recipes().FList.push_back(MakeRecipe(QStringLiteral("Nothing known"), 1, std::move(unknown)));
    Recipes().FList.push_back(Smoothie(2)); // has its extras already
    for (const auto &r : Recipes().FList)
        SaveRecipe(*r);
    // Changed after saving, so a value of 1 that remains shows this recipe was not rebuilt.
    Recipes().FList[2]->Energy = 1; // not rewritten, so not recomputed either

    // Only "Old recipe" counts as upgraded. "Nothing known" has no ingredient the tree matches,
    // and the smoothie already has its extras.
    EXPECT_EQ(UpgradeRecipes(), 1);
    const TFoodItem &upgraded = *Recipes().FList[0];
    // The milk takes the tree's values despite the lowercase name: 200 g at 61 kcal gives 2 × 61,
    // and the cake keeps 300. Calcium comes only from milk, at 2 × 113.
    EXPECT_DOUBLE_EQ(upgraded.Energy, 2 * 61 + 300);
    EXPECT_DOUBLE_EQ(upgraded.EN[enCalcium], 2 * 113);
    EXPECT_EQ(Recipes().FList[2]->Energy, 1);

    auto box = ReadBox();
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(box.back()->Name, QStringLiteral("Old recipe")); // rewritten last
    EXPECT_DOUBLE_EQ(box.back()->Energy, 2 * 61 + 300);
}
