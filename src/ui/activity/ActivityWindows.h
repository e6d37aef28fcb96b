// The activity subsystem's screens on the main window's commands.
#pragma once

namespace korvane::ui {

/** "Sports and Activities Logs...", "Sports and Activities Dictionary..." and the calorie-burn calculator. */
void RegisterActivityScreens();

} // namespace korvane::ui
