// Makes the nutrition screens available to the main window's commands.
#pragma once

namespace korvane::ui {

/** "Food Logs...". */
void RegisterNutritionScreens();

} // namespace korvane::ui
