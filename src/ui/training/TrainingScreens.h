// The training screens the main window's commands open.
#pragma once

namespace korvane::ui {

/** Registers "My Records...", "Exercise Dictionary..." and the maximal-strength calculator. */
void RegisterTrainingScreens();

} // namespace korvane::ui
