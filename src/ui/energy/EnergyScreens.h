// The energy and body screens the main window's commands open.
#pragma once

namespace korvane::ui {

/**
 * Registers the bodyweight log, the bodyweight goals, the weekly check-in
 * (offered at login when due) and the body composition calculators.
 */
void RegisterEnergyScreens();

} // namespace korvane::ui
