// The training screens the main window's commands open.
#pragma once

namespace korvane::ui {

/** Registers "Training Logs...", "My Records...", "Exercise Dictionary...", the maximal-strength calculator and "Training Graphs...". */
void RegisterTrainingScreens();

} // namespace korvane::ui
