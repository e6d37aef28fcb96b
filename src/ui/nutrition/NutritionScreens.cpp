#include "NutritionScreens.h"

#include "FoodLogWindow.h"
#include "FoodWeightsWindow.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterNutritionScreens()
{
    RegisterScreen(TActionId::FoodLog, [](QWidget *parent, double day) {
        FoodLogWindow window(day, parent);
        window.exec();
    });
    RegisterScreen(TActionId::FoodWeightsLib, [](QWidget *parent, double) { EditFoodWeightsLibrary(parent); });
}

} // namespace korvane::ui
