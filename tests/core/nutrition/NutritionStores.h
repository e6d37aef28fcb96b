// Helpers of the nutrition store tests: a fixture over a temporary data
// folder that releases every process-wide list afterwards, foods made in one
// line, a small food tree and a written "foods.dat".
#pragma once

#include "core/app/DataFolder.h"
#include "core/app/UpgradeData.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FoodWeights.h"
#include "core/nutrition/FrequentFoods.h"
#include "core/nutrition/MenuDB.h"
#include "core/nutrition/RecipeDB.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/nutrition/UserFoods.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <string>

namespace korvane::test {

/** A fixture whose data folder is a fresh temporary folder. */
class NutritionStoreTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetDataFolder(Folder());
        UpgradeInfo() = TUpgradeInfo();
        ReleaseAll();
    }
    void TearDown() override
    {
        ReleaseAll();
        SetDataFolder({});
    }
    static void ReleaseAll()
    {
        CloseFrequentFoods();
        FreeDefaultMeals();
        CloseMenuStore();
        CloseRecipeBox();
        FreeSharedDictionaries();
        ClearFoodLookups();
    }
    /** A user folder inside the temporary folder. */
    QString UserFolder() const
    {
        const QString folder = Path(QStringLiteral("usr1"));
        QDir().mkpath(folder);
        return folder;
    }
};

/** A food with its values per 100 g and an "oz" unit unless units are given. */
inline std::unique_ptr<TFoodItem> MakeFood(const QString &name, double energy, double protein, double fat, double carbs,
                                           TExtraNutrients en = {}, double fiber = 0,
                                           QList<TWeightItem> units = {TWeightItem(QStringLiteral("oz"), 1, 28.35)})
{
    auto food = std::make_unique<TFoodItem>(name);
    food->Energy = energy;
    food->Proteins = protein;
    food->Fats = fat;
    food->Carbs = carbs;
    food->EN = en;
    food->Fiber = fiber;
    food->Weights = std::move(units);
    return food;
}

/** A portion of @p grams grams of a food. */
inline std::unique_ptr<TWFoodItem> Grams(const TFoodItem &food, double grams)
{
    auto portion = std::make_unique<TWFoodItem>(food);
    portion->WIndex = int(portion->Weights.size());
    portion->WModifier = grams;
    portion->WModifierString = QString::number(grams);
    return portion;
}

/** A recipe food of @p servings servings over the given ingredients. */
inline std::unique_ptr<TFoodItem> MakeRecipe(const QString &name, double servings,
                                             std::vector<std::unique_ptr<TWFoodItem>> ingredients)
{
    std::unique_ptr<TFoodItem> recipe = NewRecipe();
    recipe->Name = name;
    recipe->Recepta->Description = QStringLiteral("<p>Stir.</p>");
    SetRecipeServings(*recipe, QString::number(servings));
    recipe->Recepta->Ingredients = std::move(ingredients);
    recipe->DietCompRecalc();
    return recipe;
}

/** Sample database foods: two categories of the shipped kind. */
constexpr TExtraNutrients AppleExtras = {10.4, 6, 107, 1, 0.03, 0};
constexpr TExtraNutrients MilkExtras = {5.1, 113, 132, 43, 1.9, 10};

/**
 * Installs a food tree: "Fruits" (Apple - raw, Banana), "Dairy" (Milk,
 * whole; Cheese), "User-Added Foods" (empty) and "Recipes" (empty).
 */
inline TFoodTree &InstallSampleTree()
{
    auto tree = std::make_unique<TFoodTree>();
    TFoodList *fruits = tree->AddCategory(QStringLiteral("Fruits"));
    fruits->FList.push_back(MakeFood(QStringLiteral("Apple - raw"), 52, 0.3, 0.2, 13.8, AppleExtras, 2.4));
    fruits->FList.push_back(MakeFood(QStringLiteral("Banana"), 89, 1.1, 0.3, 22.8, {12.2, 5, 358, 1, 0.1, 0}, 2.6));
    TFoodList *dairy = tree->AddCategory(QStringLiteral("Dairy"));
    dairy->FList.push_back(MakeFood(QStringLiteral("Milk, whole"), 61, 3.2, 3.3, 4.8, MilkExtras));
    dairy->FList.push_back(MakeFood(QStringLiteral("Cheese"), 402, 25, 33, 1.3, {0.5, 721, 98, 621, 21, 105}));
    tree->AddCategory(UserFoodsCategoryName());
    tree->AddCategory(RecipesCategoryName());
    SetFoodTree(std::move(tree));
    return *FoodTree();
}

inline TFoodItem &TreeFood(int category, int index)
{
    return *FoodTree()->Categories[size_t(category)]->FList[size_t(index)];
}

/** Writes a "foods.dat" of the sample tree's shipped categories into the data folder. */
inline void WriteSampleFoodsFile()
{
    XMLNode root(QStringLiteral("FoodDatabase"));
    const auto add = [](XMLNode *category, const TFoodItem &food) {
        XMLNode *f = category->AddNode(QStringLiteral("F"));
        f->AddAttr(QStringLiteral("name"), food.Name);
        f->AddAttrF(QStringLiteral("E"), food.Energy);
        f->AddAttrF(QStringLiteral("P"), food.Proteins);
        f->AddAttrF(QStringLiteral("F"), food.Fats);
        f->AddAttrF(QStringLiteral("C"), food.Carbs);
        if (food.Fiber > 0)
            f->AddAttrF(QStringLiteral("FI"), food.Fiber);
        f->AddAttr(QStringLiteral("O"), FormatExtraNutrients(food.EN));
        XMLNode *u = f->AddNode(QStringLiteral("u"));
        u->AddAttrF(QStringLiteral("mod"), 1);
        u->AddAttr(QStringLiteral("desc"), QStringLiteral("cup"));
        u->AddAttrF(QStringLiteral("gr"), 240);
    };
    XMLNode *fruits = root.AddNode(QStringLiteral("C"));
    fruits->AddAttr(QStringLiteral("name"), QStringLiteral("Fruits"));
    add(fruits, *MakeFood(QStringLiteral("Apple - raw"), 52, 0.3, 0.2, 13.8, AppleExtras, 2.4));
    add(fruits, *MakeFood(QStringLiteral("Banana"), 89, 1.1, 0.3, 22.8, {12.2, 5, 358, 1, 0.1, 0}, 2.6));
    XMLNode *dairy = root.AddNode(QStringLiteral("C"));
    dairy->AddAttr(QStringLiteral("name"), QStringLiteral("Dairy"));
    add(dairy, *MakeFood(QStringLiteral("Milk, whole"), 61, 3.2, 3.3, 4.8, MilkExtras));
    SaveNodeToFile(root, FoodsFile(), DataPassString());
}

/** Names of the foods of a list, in order. */
inline QStringList NamesOf(const std::vector<std::unique_ptr<TFoodItem>> &foods)
{
    QStringList names;
    for (const auto &f : foods)
        names << f->Name;
    return names;
}

/** A test name made of the row's name: letters and digits kept, the rest '_'. */
struct RowName
{
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param> &info) const
    {
        std::string name = info.param.name;
        for (char &c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    }
};

} // namespace korvane::test
