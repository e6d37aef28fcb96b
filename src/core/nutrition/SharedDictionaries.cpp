#include "SharedDictionaries.h"

#include "FoodDB.h"
#include "FoodWeights.h"
#include "MenuDB.h"
#include "RecipeDB.h"
#include "UserFoods.h"

#include "core/app/DataFolder.h"
#include "core/app/UpgradeData.h"
#include "core/storage/VarConsts.h"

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

// Runs @p work with a store open and closes it afterwards, also on failure
// (where an error of the close itself gives way to the first one).
void WhileOpen(void (*open)(), void (*close)(), const std::function<void()> &work)
{
    open();
    try {
        work();
    } catch (...) {
        try {
            close();
        } catch (...) {
        }
        throw;
    }
    close();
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

namespace {

/** "foods.dat" into the food tree; none (the state says why) when it is missing or damaged. */
std::unique_ptr<TFoodTree> LoadFoodDatabase()
{
    const QString foods = FoodsFile();
    if (!QFileInfo(foods).isFile()) {
        SetFoodDatabaseState(fdMissing, foods);
        return nullptr;
    }
    try {
        return LoadFoodsFile(foods);
    } catch (const EInvalidXMLFile &) {
    } catch (const EXMLIOError &) {
    } catch (const EConvertError &) {
    }
    SetFoodDatabaseState(fdDamaged, foods);
    return nullptr;
}

void LoadNutritionDictionaries(std::unique_ptr<TFoodTree> tree)
{
    TFoodList *userFoods = tree->AddCategory(UserFoodsCategoryName());
    LoadUserFoods(*userFoods);
    tree->AddCategory(RecipesCategoryName());
    SetFoodTree(std::move(tree));

    // The recipe box and the menu store stay open over their load and
    // enrichment, so that the enriched records are written in one commit.
    WhileOpen(OpenRecipeBox, CloseRecipeBox, [] {
        LoadRecipes();
        if (!UpgradeInfo().RecipesUpgraded) {
            UpgradeRecipes();
            CloseRecipeBox();
            UpgradeInfo().RecipesUpgraded = true;
            UpgradeInfo().Save();
        }
    });

    // The search index over every food name, user foods and recipes included.
    FoodTree()->SearchIndex();

    LoadFoodWeights();

    WhileOpen(OpenMenuStore, CloseMenuStore, [] {
        LoadMenus();
        if (!UpgradeInfo().MenusUpgraded) {
            UpgradeMenus();
            CloseMenuStore();
            UpgradeInfo().MenusUpgraded = true;
            UpgradeInfo().Save();
        }
    });
}

} // namespace

void LoadSharedDictionaries()
{
    // The user foods, recipes, food weights and menus are built on the food
    // database and left out with it; the other dictionaries need none of them.
    if (std::unique_ptr<TFoodTree> tree = LoadFoodDatabase())
        LoadNutritionDictionaries(std::move(tree));

    for (const TDictionary &d : Registered()) {
        if (d.Load)
            d.Load();
    }
}

QString FoodDatabaseNotice()
{
    const TFoodDatabaseState state = FoodDatabaseState();
    if (FoodTree() || (state != fdMissing && state != fdDamaged))
        return {};
    const QString remedy = state == fdMissing
                               ? QStringLiteral("Reinstalling Korvane puts the file back.")
                               : QStringLiteral("Delete the file and start Korvane again to get a fresh copy from "
                                                "the installation, or reinstall Korvane.");
    return FoodDatabaseProblem() +
           QStringLiteral("\n\nFoods, recipes and menus cannot be used or changed until it is back; the food "
                          "log can still show the days already logged. Everything else (bodyweight, activities, "
                          "training, reports) works as usual.\n\n") +
           remedy;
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
