#include "NutritionSession.h"

#include "FoodLogFiles.h"
#include "FrequentFoods.h"
#include "MenuDB.h"

#include "core/app/Session.h"
#include "core/app/UsersData.h"

namespace korvane {

namespace {

void AtLogin(TUser &User)
{
    LoadDefaultMeals(User.UDir);
    OpenFrequentFoods(User.UDir);
    LoadFrequentFoods();
    UpgradeFrequentFoodsOnce(User);
    OpenFoodLogFiles(User.UDir);
    try {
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
