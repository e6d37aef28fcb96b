// Makes the nutrition screens available to the main window's commands.
#pragma once

namespace korvane::ui {

/** "Food Logs..." and "Food Weights Dictionary...". */
void RegisterNutritionScreens();

} // namespace korvane::ui
