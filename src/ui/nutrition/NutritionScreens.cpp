#include "NutritionScreens.h"

#include "DietCompWindow.h"
#include "FoodLogWindow.h"
#include "FoodWeightsWindow.h"
#include "MealEditorWindow.h"
#include "RecipeBookWindow.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterNutritionScreens()
{
    RegisterScreen(TActionId::FoodLog, [](QWidget *parent, double day) {
        FoodLogWindow window(day, parent);
        window.exec();
    });
    RegisterScreen(TActionId::FoodWeightsLib, [](QWidget *parent, double) { EditFoodWeightsLibrary(parent); });
    RegisterScreen(TActionId::RecipeAction, [](QWidget *parent, double) {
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
