// Start-up load of the shared dictionaries: the shipped foods.dat with the
// installation's user foods, recipe box, food weights and menus, as
// LoadSharedDictionaries reads them before the login window shows (with the
// exercise dictionary and the workout templates the training registers).
// bench/README.md records the figures.
//
// The stores are made once in a temporary data folder: 200 user foods, 100
// recipes of 8 ingredients, 50 menus of 6 meals with 4 portions each, and
// the default food weights. "Warm" means the one-time enrichment has run
// (the upgrade state says so) and the files are in the page cache; the
// "first start" case runs the enrichment of recipes and menus as well.

#include "core/app/DataFolder.h"
#include "core/app/Program.h"
#include "core/app/UpgradeData.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/MenuDB.h"
#include "core/nutrition/RecipeDB.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/nutrition/UserFoods.h"
#include "core/storage/FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchFoods.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

using namespace korvane;

namespace {

// A data folder holding foods.dat and stores of a busy installation, whose
// portions name real database foods (as logs and recipes do).
class TInstallation
{
public:
    TInstallation()
    {
        SetDataFolder(m_dir.path());
        QFile::copy(ShippedFoodsFile(), FoodsFile());
        const auto tree = LoadFoodsFile(FoodsFile());
        std::vector<const TFoodItem *> foods;
        for (const auto &category : tree->Categories)
            for (const auto &food : category->FList)
                foods.push_back(food.get());
        std::mt19937 random(7);
        const auto pick = [&]() -> const TFoodItem & { return *foods[random() % foods.size()]; };
        const auto portion = [&](bool old) {
            auto p = std::make_unique<TWFoodItem>(pick());
            p->WIndex = 0;
            p->WModifier = 1;
            p->WModifierString = QStringLiteral("1");
            if (old) // written before the extra nutrients existed
                p->EN = {};
            return p;
        };

        for (int i = 0; i < 200; ++i) {
            TUserFood food(pick());
            food.Name = QStringLiteral("My ") + food.Name;
            food.CategoryID = int(random() % tree->Categories.size());
            SaveUserFood(food);
        }
        OpenRecipeBox();
        for (int i = 0; i < 100; ++i) {
            std::unique_ptr<TFoodItem> recipe = NewRecipe();
            recipe->Name = QStringLiteral("Recipe %1").arg(i);
            for (int j = 0; j < 8; ++j)
                recipe->Recepta->Ingredients.push_back(portion(i % 2 == 0));
            recipe->DietCompRecalc();
            SaveRecipe(*recipe);
        }
        CloseRecipeBox();
        OpenMenuStore();
        for (int i = 0; i < 50; ++i) {
            TDaysMeals menu(0, StandardMeals());
            menu.MenuName = QStringLiteral("Menu %1").arg(i);
            for (const auto &meal : menu.Meals)
                for (int j = 0; j < 4; ++j)
                    meal->WFL.push_back(portion(i % 2 == 0));
            SaveMenu(menu);
        }
        CloseMenuStore();
        // The pristine stores, put back before each first-start run.
        for (const QString &name : {QStringLiteral("RBOX.DAT"), QStringLiteral("FM.DAT")})
            m_pristine.emplace_back(name, ReadWholeFile(DataFile(name)));
        // The program's own start, so that the load below holds every
        // dictionary the subsystems register.
        StartProgram();
    }
    ~TInstallation()
    {
        StopProgram();
        SetDataFolder({});
    }

    void Restore() const
    {
        for (const auto &[name, bytes] : m_pristine)
            ReplaceFileSafely(DataFile(name), bytes);
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<QString, QByteArray>> m_pristine;
};

TInstallation &Installation()
{
    static TInstallation installation;
    return installation;
}

void BM_LoadSharedDictionaries_Warm(benchmark::State &state)
{
    Installation();
    UpgradeInfo().RecipesUpgraded = true;
    UpgradeInfo().MenusUpgraded = true;
    for (auto _ : state) {
        LoadSharedDictionaries();
        benchmark::DoNotOptimize(FoodTree());
        state.PauseTiming();
        FreeSharedDictionaries();
        state.ResumeTiming();
    }
}

// For reference: foods.dat alone, and the whole load with empty stores.
void BM_LoadFoodsFileOnly(benchmark::State &state)
{
    Installation();
    for (auto _ : state) {
        auto tree = LoadFoodsFile(FoodsFile());
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}

void BM_LoadSharedDictionaries_FirstStart(benchmark::State &state)
{
    const TInstallation &installation = Installation();
    for (auto _ : state) {
        state.PauseTiming();
        installation.Restore();
        UpgradeInfo() = TUpgradeInfo();
        ClearFoodLookups();
        state.ResumeTiming();
        LoadSharedDictionaries();
        benchmark::DoNotOptimize(FoodTree());
        state.PauseTiming();
        FreeSharedDictionaries();
        state.ResumeTiming();
    }
}

bool RegisterBenchmarks()
{
    if (!QFileInfo::exists(ShippedFoodsFile())) {
        std::fprintf(stderr, "dictionaries_bench: no foods.dat (%s); nothing to measure\n",
                     qPrintable(ShippedFoodsFile()));
        return false;
    }
    benchmark::RegisterBenchmark("BM_LoadFoodsFileOnly", BM_LoadFoodsFileOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadSharedDictionaries_Warm", BM_LoadSharedDictionaries_Warm)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadSharedDictionaries_FirstStart", BM_LoadSharedDictionaries_FirstStart)
        ->Unit(benchmark::kMillisecond);
    return true;
}

[[maybe_unused]] const bool registered = RegisterBenchmarks();

} // namespace
