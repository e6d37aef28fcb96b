// What the nutrition records add to every run of the program.
#pragma once

namespace korvane {

/**
 * Registers the diet-composition goal kind (113) and the nutrition steps of
 * login, logoff and account creation (RegisterNutritionSessionSteps). The
 * nutrition dictionaries themselves (foods, user foods, recipes, food
 * weights, menus) are the first part of LoadSharedDictionaries.
 */
void RegisterNutritionSubsystem();

} // namespace korvane
