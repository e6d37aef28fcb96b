// Makes every screen available to the main window's commands.
#pragma once

namespace korvane::ui {

/** Registers the screens of all subsystems; called once at start-up. */
void RegisterAllScreens();

} // namespace korvane::ui
