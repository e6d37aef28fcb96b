// Makes every screen available to the main window's commands. Each
// subsystem registers its own screens from its own folder
// (RegisterScreen(TActionId::..., opener), ui/app/MainActions.h); this is
// the one place that calls those registrations.
#pragma once

namespace korvane::ui {

/** Registers the screens of all subsystems; called once at start-up (again replaces them). */
void RegisterAllScreens();

/** The screens of the accounts and settings: "Personal Information..." and "Localization Options...". */
void RegisterAppScreens();

} // namespace korvane::ui
