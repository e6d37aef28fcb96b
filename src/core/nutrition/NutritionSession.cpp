#include "NutritionSession.h"

#include "FoodDB.h"
#include "FoodLogFiles.h"
#include "FrequentFoods.h"
#include "MenuDB.h"

#include "core/app/Session.h"
#include "core/app/UsersData.h"

namespace korvane {

namespace {

void AtLogin(TUser &User)
{
    // The one-time upgrades fill old records in from the food database;
    // without it they wait for a run that has it.
    const bool foods = FoodTree() != nullptr;
    LoadDefaultMeals(User.UDir);
    OpenFrequentFoods(User.UDir);
    LoadFrequentFoods();
    if (foods)
        UpgradeFrequentFoodsOnce(User);
    OpenFoodLogFiles(User.UDir);
    try {
        if (foods)
            UpgradeAllFoodLogsOnce(User);
    } catch (...) {
        // The files close (keeping what was written) whatever happened.
        try {
            CloseFoodLogFiles();
        } catch (...) {
        }
        throw;
    }
    CloseFoodLogFiles();
}

void AtLogoff()
{
    if (FoodLogFilesOpen())
        CloseFoodLogFiles();
    CloseFrequentFoods();
    FreeDefaultMeals();
}

void AtCreation(TUser &User, const TNewUserData &)
{
    LoadDefaultMeals(User.UDir);
    SaveDefaultMeals();
}

} // namespace

void RegisterNutritionSessionSteps()
{
    TSessionStep step;
    step.Name = QStringLiteral("nutrition");
    step.AtLogin = AtLogin;
    step.AtLogoff = AtLogoff;
    step.AtCreation = AtCreation;
    RegisterSessionStep(std::move(step));
}

} // namespace korvane
