// Makes the nutrition screens available to the main window's commands.
#pragma once

namespace korvane::ui {

/**
 * "Food Logs...", "Food Weights Dictionary...", "Recipe Book...", "Set Diet
 * Composition Goals..." and "Meals Dictionary...".
 */
void RegisterNutritionScreens();

} // namespace korvane::ui
