/*
 * Tests the recipe book model: searching for foods to use as ingredients, building a recipe, and
 * saving it to the recipe box. It also covers loading recipes at start-up, editing a recipe or a
 * copy, deleting, and sorting the ingredient rows. A recipe being worked on is started with
 * StartNew, StartEdit or StartEditCopy. Save or Cancel ends the work. Save writes the box and adds
 * the recipe to the list and to the recipes category. Each test runs with the sample food tree
 * installed.
 */
#include "NutritionStores.h"

#include "core/nutrition/RecipeBookModel.h"
#include "core/storage/VarConsts.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Position of the all-foods category in the search categories.
constexpr int AllFoods = 0;

class RecipeBookTest : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        InstallSampleTree();
    }
    /** Adds the first search result for @p Text as an ingredient, in @p Grams grams. */
    static void AddFound(TRecipeBookModel &book, const char *Text, double Grams)
    {
        // The search must succeed and the first food found must be allowed as an ingredient.
        ASSERT_EQ(book.FindIngredients(QString::fromLatin1(Text), AllFoods), smNone);
        ASSERT_FALSE(book.IngredientResults().empty());
        const TSFoodItem &food = book.IngredientResults().front();
        ASSERT_FALSE(book.CheckNewIngredient(food));
        auto portion = TRecipeBookModel::NewIngredient(food);
        // An index one past the food's own units selects grams, so the amount is a weight in
        // grams.
        portion->WIndex = int(portion->Weights.size());
        portion->WModifier = Grams;
        portion->WModifierString = QString::number(Grams);
        book.AddIngredient(std::move(portion));
    }
};

} // namespace

TEST_F(RecipeBookTest, AThreeIngredientRecipeIsSavedAndFoundAgain)
{
    {
        TRecipeBookModel book;
        EXPECT_TRUE(book.Recipes().empty());
        book.StartNew();
        // A new recipe cannot be saved and asks nothing on close until it has an ingredient.
        EXPECT_FALSE(book.CanSave());
        EXPECT_FALSE(book.CloseQuestion());
        // 200 g banana at 89 kcal per 100 g gives 178. 500 g milk at 61 gives 305, and 40 g cheese
        // at 402 gives 160.8, for 643.8 in all.
        AddFound(book, "banana", 200); // 178 kcal
        AddFound(book, "milk", 500);   // 305 kcal
        AddFound(book, "cheese", 40);  // 160.8 kcal
        EXPECT_TRUE(book.CanSave());
        EXPECT_EQ(book.CloseQuestion(), QStringLiteral("Would you like to save the recipe before exiting?"));
        book.NameEdited(QStringLiteral("Cheesy smoothie"));
        // An empty name field leaves the last name in place.
        book.NameEdited(QString()); // an emptied field keeps the name
        EXPECT_EQ(book.Recipe().Name, QStringLiteral("Cheesy smoothie"));
        EXPECT_EQ(TRecipeBookModel::CheckName(QStringLiteral("  ")), QStringLiteral("Recipe name is required!"));
        // The servings text accepts a mixed number with extra spaces and is stored as "2 1/2".
        ASSERT_TRUE(book.SetServings(QStringLiteral("2  1/2")));
        EXPECT_EQ(book.EnergyText(), QStringLiteral("643.8 kcal"));
        EXPECT_EQ(book.IngredientLines(),
                  QStringLiteral("200 grams   Banana\n500 grams   Milk, whole\n40 grams   Cheese"));
        book.Save(QStringLiteral("<p>Blend.</p>"));
        // After Save, no recipe is being worked on, and the saved recipe shows as one row of the
        // list.
        EXPECT_FALSE(book.Working());
        ASSERT_EQ(book.RecipeRows().size(), 1u);
        EXPECT_EQ(book.RecipeRows()[0], QStringList({QStringLiteral("Cheesy smoothie"), QStringLiteral("2 1/2 serving(s)"),
                                                     QStringLiteral("28.2"), QStringLiteral("30.3"),
                                                     QStringLiteral("70.1"), QStringLiteral("643.8")}));
    }

    // Next run: the box is read at start-up and the recipe searched for.
    FreeSharedDictionaries();
    InstallSampleTree();
    LoadRecipes();
    TRecipeBookModel book;
    // A search matches part of a recipe name.
    EXPECT_EQ(book.FindRecipes(QStringLiteral("smooth")), smNone);
    ASSERT_EQ(book.Recipes().size(), 1u);
    const TFoodItem &found = book.Recipes()[0];
    EXPECT_EQ(found.Name, QStringLiteral("Cheesy smoothie"));
    EXPECT_NEAR(found.Energy, 178 + 305 + 160.8, 1e-9);
    EXPECT_EQ(found.Recepta->ServingsStr, QStringLiteral("2 1/2"));
    EXPECT_EQ(found.Recepta->Description, QStringLiteral("<p>Blend.</p>"));
    ASSERT_EQ(found.Recepta->Ingredients.size(), 3u);
    EXPECT_EQ(found.Recepta->Ingredients[2]->Name, QStringLiteral("Cheese"));
    // Recipe search looks at recipe names only, so an ingredient's name finds nothing.
    EXPECT_EQ(book.FindRecipes(QStringLiteral("banana")), smNoFoods); // recipes only
    // An empty search lists every recipe again.
    EXPECT_EQ(book.FindRecipes(QString()), smNone);
    EXPECT_EQ(book.Recipes().size(), 1u);
}

TEST_F(RecipeBookTest, AnEditedRecipeCannotHoldItselfButACopyCan)
{
    {
        TRecipeBookModel book;
        book.StartNew();
        AddFound(book, "apple", 300);
        book.NameEdited(QStringLiteral("Apple sauce"));
        book.Save(QString());
    }
    TRecipeBookModel book;
    ASSERT_EQ(book.Recipes().size(), 1u);

    book.StartEdit(0);
    // An existing recipe can be saved from the start of an edit.
    EXPECT_TRUE(book.CanSave()); // from the start
    // The search uses the last category, which here finds only the saved recipe.
    book.FindIngredients(QStringLiteral("sauce"), int(TRecipeBookModel::Categories().size()) - 1);
    ASSERT_EQ(book.IngredientResults().size(), 1u);
    // The recipe being edited cannot be added to itself.
    EXPECT_EQ(book.CheckNewIngredient(book.IngredientResults()[0]),
              QStringLiteral("You cannot add to a recipe its own ingredients!"));
    // Cancel drops the edit and keeps the list as it was.
    book.Cancel();
    EXPECT_EQ(book.Recipes().size(), 1u);

    book.StartEditCopy(0);
    // A copy is a new recipe with a prefixed name, so the original may be one of its ingredients.
    EXPECT_EQ(book.Recipe().Name, QStringLiteral("A copy of Apple sauce"));
    book.FindIngredients(QStringLiteral("sauce"), AllFoods);
    ASSERT_EQ(book.IngredientResults().size(), 1u);
    EXPECT_FALSE(book.CheckNewIngredient(book.IngredientResults()[0]));
    book.AddIngredient(TRecipeBookModel::NewIngredient(book.IngredientResults()[0]));
    book.Save(QString());
    EXPECT_EQ(book.Recipes().size(), 2u);

    EXPECT_EQ(book.DeleteQuestion(0), QStringLiteral("Do you really want to delete Apple sauce?"));
    book.DeleteRecipe(0);
    ASSERT_EQ(book.Recipes().size(), 1u);
    EXPECT_EQ(book.Recipes()[0].Name, QStringLiteral("A copy of Apple sauce"));
    // The copy keeps its copy of the deleted recipe.
    EXPECT_DOUBLE_EQ(book.Recipes()[0].Energy, 52 * 3 * 2);
}

TEST_F(RecipeBookTest, HeadersSortListsAndAgainReverseThem)
{
    TRecipeBookModel book;
    book.StartNew();
    AddFound(book, "cheese", 10); // 40.2 kcal, 2.5 g protein
    AddFound(book, "banana", 100); // 89 kcal, 1.1 g protein
    AddFound(book, "apple", 50);   // 26 kcal, 0.15 g protein
    const auto names = [&book] {
        QStringList list;
        for (const QStringList &row : book.IngredientRows())
            list << row[0];
        return list;
    };
    // The first click on a column sorts ascending: apple 26, cheese 40.2, banana 89 kcal. A second
    // click on the same column reverses the order.
    book.SortIngredients(TRecipeBookModel::icEnergy);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Apple - raw"), QStringLiteral("Cheese"), QStringLiteral("Banana")}));
    book.SortIngredients(TRecipeBookModel::icEnergy);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Banana"), QStringLiteral("Cheese"), QStringLiteral("Apple - raw")}));
    // The amount column is not sortable, so the order stays as it was.
    book.SortIngredients(TRecipeBookModel::icAmount); // does not sort
    EXPECT_EQ(names()[0], QStringLiteral("Banana"));
    book.SortIngredients(TRecipeBookModel::icName);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Apple - raw"), QStringLiteral("Banana"), QStringLiteral("Cheese")}));
    // The ingredient edited is the one in the row shown.
    EXPECT_EQ(book.CopyOfIngredient(2)->Name, QStringLiteral("Cheese"));
    // Row 0 is Apple - raw, so banana becomes the first row, shown with its amount text.
    book.RemoveIngredient(0);
    EXPECT_EQ(book.IngredientCount(), 2);
    EXPECT_EQ(book.IngredientRows()[0][TRecipeBookModel::icAmount], QStringLiteral("100 grams"));

    // Search results show their values per 100 g.
    book.FindIngredients(QStringLiteral("apple"), AllFoods);
    ASSERT_EQ(book.FoodRows().size(), 1u);
    // The first four columns are name, then protein, fat and carbohydrate per 100 g.
    EXPECT_EQ(book.FoodRows()[0].mid(0, 4), QStringList({QStringLiteral("Apple - raw"), QStringLiteral("0.3"),
                                                         QStringLiteral("0.2"), QStringLiteral("13.8")}));
}

TEST_F(RecipeBookTest, AFailedWriteKeepsTheRecipeBeingWorkedOnAndTheListAsStored)
{
    TRecipeBookModel book;
    book.StartNew();
    AddFound(book, "banana", 100);
    book.NameEdited(QStringLiteral("Banana mash"));
    // A folder where the box's temporary file must go makes every write fail.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("RBOXtmp"))));
    // The failed save throws. The recipe is still being worked on, has no record ID, and is added
    // to neither the list nor the category.
    EXPECT_THROW(book.Save(QString()), EKorvaneError);
    EXPECT_TRUE(book.Working());
    EXPECT_EQ(book.Recipe().Recepta->RID, -1);
    EXPECT_TRUE(book.Recipes().empty());
    EXPECT_TRUE(RecipesCategory()->FList.empty());

    // Once the folder is removed, the same recipe saves normally.
    ASSERT_TRUE(QDir().rmdir(Path(QStringLiteral("RBOXtmp"))));
    book.Save(QString());
    ASSERT_EQ(book.Recipes().size(), 1u);
    EXPECT_EQ(book.Recipes()[0].Name, QStringLiteral("Banana mash"));
    // The box is closed and the category cleared, so LoadRecipes reads only what the file holds.
    CloseRecipeBox();
    RecipesCategory()->FList.clear();
    LoadRecipes();
    EXPECT_EQ(RecipesCategory()->FList.size(), 1u); // the failed attempt left nothing
}
