/*
 * Registers five screens with the main window's command table. Each handler runs its window
 * modally, and the window is destroyed when it closes. The food-weights and recipe screens first
 * check for the food database and show a warning instead when it is absent.
 */
#include "NutritionScreens.h"

#include "DietCompWindow.h"
#include "FoodLogWindow.h"
#include "FoodWeightsWindow.h"
#include "MealEditorWindow.h"
#include "RecipeBookWindow.h"
#include "core/app/ErrorText.h"
#include "core/nutrition/FoodDB.h"
#include "ui/app/MainActions.h"
#include "ui/controls/Prompter.h"

namespace korvane::ui {

namespace {

/**
 * The recipes and the food weights are kept with the food database: without
 * it their screens say so instead of opening on empty lists.
 */
bool HaveFoodDatabase(QWidget *parent, const QString &Screen)
{
    // A false FoodTree() stops the screen, and the warning names the screen and gives the reason
    // from FoodDatabaseProblem.
    if (FoodTree())
        return true;
    Prompts().Warning(parent, FailureText(Screen + QStringLiteral(" cannot be opened."),
                                          ENoFoodDatabase(FoodDatabaseProblem())));
    return false;
}

} // namespace

void RegisterNutritionScreens()
{
    // Only the food log uses the day handed to the handler; the other screens ignore it.
    RegisterScreen(TActionId::FoodLog, [](QWidget *parent, double day) {
        FoodLogWindow window(day, parent);
        window.exec();
    });
    RegisterScreen(TActionId::FoodWeightsLib, [](QWidget *parent, double) {
        if (HaveFoodDatabase(parent, QStringLiteral("The food weights dictionary")))
            EditFoodWeightsLibrary(parent);
    });
    RegisterScreen(TActionId::RecipeAction, [](QWidget *parent, double) {
        if (!HaveFoodDatabase(parent, QStringLiteral("The recipe book")))
            return;
        RecipeBookWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::DietCompAction, [](QWidget *parent, double) {
        DietCompWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::MealEditor, [](QWidget *parent, double) {
        MealEditorWindow window(parent);
        window.exec();
    });
}

} // namespace korvane::ui
