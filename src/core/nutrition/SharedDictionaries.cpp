#include "SharedDictionaries.h"

#include "FoodDB.h"
#include "FoodWeights.h"
#include "MenuDB.h"
#include "RecipeDB.h"
#include "UserFoods.h"

#include "app/DataFolder.h"
#include "app/UpgradeData.h"

#include <QFileInfo>

#include <vector>

namespace korvane {

namespace {

struct TDictionary
{
    QString Name;
    std::function<void()> Load;
    std::function<void()> Free;
};

std::vector<TDictionary> &Registered()
{
    static std::vector<TDictionary> dictionaries;
    return dictionaries;
}

} // namespace

QString FoodsFile()
{
    return DataFile(QStringLiteral("foods.dat"));
}

void RegisterSharedDictionary(const QString &Name, std::function<void()> Load, std::function<void()> Free)
{
    for (TDictionary &d : Registered()) {
        if (d.Name == Name) {
            d = {Name, std::move(Load), std::move(Free)};
            return;
        }
    }
    Registered().push_back({Name, std::move(Load), std::move(Free)});
}

void LoadSharedDictionaries()
{
    const QString foods = FoodsFile();
    if (!QFileInfo(foods).isFile())
        return;

    std::unique_ptr<TFoodTree> tree = LoadFoodsFile(foods);
    TFoodList *userFoods = tree->AddCategory(UserFoodsCategoryName());
    LoadUserFoods(*userFoods);
    tree->AddCategory(RecipesCategoryName());
    SetFoodTree(std::move(tree));

    LoadRecipes();
    if (!UpgradeInfo().RecipesUpgraded) {
        UpgradeRecipes();
        UpgradeInfo().RecipesUpgraded = true;
        UpgradeInfo().Save();
    }

    LoadFoodWeights();

    LoadMenus();
    if (!UpgradeInfo().MenusUpgraded) {
        UpgradeMenus();
        UpgradeInfo().MenusUpgraded = true;
        UpgradeInfo().Save();
    }

    for (const TDictionary &d : Registered()) {
        if (d.Load)
            d.Load();
    }
}

void FreeSharedDictionaries()
{
    SetFoodTree(nullptr);
    FreeFoodWeights();
    FreeMenus();
    for (const TDictionary &d : Registered()) {
        if (d.Free)
            d.Free();
    }
}

} // namespace korvane
