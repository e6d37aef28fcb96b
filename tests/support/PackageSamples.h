// Items of every kind a package carries, made in a data folder of the
// process-wide stores, for the package sweeps and the package fuzz seeds.
#pragma once

#include "core/activity/SportsDB.h"
#include "core/app/DataFolder.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FrequentFoods.h"
#include "core/nutrition/MenuDB.h"
#include "core/nutrition/RecipeDB.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/nutrition/UserFoods.h"
#include "core/reports/ImportExportModel.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"

#include <QDir>
#include <QFileInfo>

#include <initializer_list>
#include <memory>

namespace korvane::samples {

/** Closes every store (committing what is pending) and frees every list; the data folder and food tree stay. */
inline void CloseStores()
{
    CloseFrequentFoods();
    FreeDefaultMeals();
    CloseMenuStore();
    CloseRecipeBox();
    CloseUserFoodsStore();
    FreeSharedDictionaries();
    ClearFoodLookups();
    FreeMenus();
    FreeSports();
    CloseSportsDB();
    FreeDrillDB();
    CloseDrillDB();
    FreeTemplates();
    CloseTemplateDB();
}

/** Closes every store, frees every list, and leaves no data folder and no food tree. */
inline void ReleaseStores()
{
    CloseStores();
    SetFoodTree(nullptr);
    SetDataFolder({});
}

/** Empties the lists of the six item kinds (the food tree's user foods and recipes included). */
inline void FreeLists()
{
    if (FoodTree()) {
        FoodTree()->UserFoodsCategory()->FList.clear();
        RecipesCategory()->FList.clear();
    }
    FreeMenus();
    FreeSports();
    FreeDrillDB();
    FreeTemplates();
}

/** Reads the lists of the six item kinds from the files of the data folder. */
inline void LoadStores()
{
    LoadUserFoods(*FoodTree()->UserFoodsCategory());
    LoadRecipes();
    LoadMenus();
    LoadSports();
    LoadDrillDB();
    LoadTemplates();
}

/** Makes @p data the data folder, with a small food tree and every list the import screen shows loaded from the files. */
inline void UseDataFolder(const QString &data)
{
    ReleaseStores();
    if (!QFileInfo::exists(data))
        QDir().mkpath(data);
    SetDataFolder(data);
    auto tree = std::make_unique<TFoodTree>();
    auto apple = std::make_unique<TFoodItem>(QStringLiteral("Apple - raw"));
    apple->Energy = 52;
    apple->Carbs = 13.8;
    apple->Weights = {TWeightItem(QStringLiteral("cup"), 1, 125)};
    tree->AddCategory(QStringLiteral("Fruits"))->FList.push_back(std::move(apple));
    tree->AddCategory(UserFoodsCategoryName());
    tree->AddCategory(RecipesCategoryName());
    SetFoodTree(std::move(tree));
    LoadStores();
}

/** Exports every item of every kind into the open package of @p model (one commit per kind). */
inline void ExportEveryKind(TImportExportModel &model)
{
    for (int kind = 0; kind < IEKindCount; ++kind) {
        model.ExportKind = kind;
        QList<int> all;
        for (const TIERow &row : model.ExportRows())
            all.append(row.Index);
        model.Export(all);
    }
}

inline void AddUserFood(const QString &name, double energy)
{
    auto food = std::make_unique<TUserFood>(name);
    food->Energy = energy;
    food->Proteins = energy / 40;
    food->CategoryID = FoodTree()->UserFoodsIndex();
    food->Weights = {TWeightItem(QStringLiteral("piece"), 1, 40)};
    SaveUserFood(*food);
    FoodTree()->UserFoodsCategory()->FList.push_back(std::move(food));
}

inline void AddSport(const QString &name, double met)
{
    auto sport = std::make_unique<TSport>();
    sport->Activity = name;
    sport->METValue = met;
    sport->DefaultPeriod = 30;
    sport->Save();
    SportsList().push_back(std::move(sport));
}

inline TDrill *AddExercise(const QString &name)
{
    TDrill drill;
    drill.Name = name;
    drill.DrillTDM = tdmWeight;
    drill.Instructions = QStringLiteral("Slowly.");
    SaveDrill(drill);
    return AddDrillToLists(std::make_unique<TDrill>(drill));
}

/** Saves a workout template of one line (3 x 8) per exercise identifier. */
inline void SaveSampleTemplate(const QString &name, std::initializer_list<int32_t> drills)
{
    TWorkout workout;
    workout.Name = name;
    for (const int32_t drill : drills) {
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = drill;
        line->WSets = 3;
        line->WReps = QStringLiteral("8");
        workout.WSets.push_back(std::move(line));
    }
    SaveTemplate(workout);
}

/** Items of every kind, two of most, in the current data folder. */
inline void AddItemsOfEveryKind()
{
    AddUserFood(QStringLiteral("Oat bar"), 410);
    AddUserFood(QStringLiteral("Skyr"), 63);

    auto recipe = NewRecipe();
    recipe->Name = QStringLiteral("Apple mash");
    recipe->Recepta->Description = QStringLiteral("<p>Stir.</p>");
    SetRecipeServings(*recipe, QStringLiteral("2"));
    auto portion = std::make_unique<TWFoodItem>(*FoodTree()->Categories[0]->FList[0]);
    portion->WIndex = int(portion->Weights.size());
    portion->WModifier = 200;
    portion->WModifierString = QStringLiteral("200");
    recipe->Recepta->Ingredients.push_back(std::move(portion));
    recipe->DietCompRecalc();
    SaveRecipe(*recipe);
    RecipesCategory()->FList.push_back(std::move(recipe));

    auto menu = std::make_unique<TDaysMeals>();
    menu->MenuName = QStringLiteral("Rest day");
    auto meal = std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3);
    auto oats = std::make_unique<TWFoodItem>(*FoodTree()->UserFoodsCategory()->FList[0]);
    oats->WIndex = 0;
    oats->WModifier = 1;
    oats->WModifierString = QStringLiteral("1");
    meal->WFL.push_back(std::move(oats));
    menu->Meals.push_back(std::move(meal));
    SaveMenu(*menu);
    MenuList().push_back(std::move(menu));

    const int32_t bench = AddExercise(QStringLiteral("Bench Press"))->DID;
    const int32_t row = AddExercise(QStringLiteral("Row"))->DID;
    AddSport(QStringLiteral("Rowing, moderate"), 7);
    AddSport(QStringLiteral("Cycling, light"), 5.5);

    SaveSampleTemplate(QStringLiteral("Push day"), {bench, row, bench});
}

} // namespace korvane::samples
