// The body screens of the main window: measurements, phases, recovery, the
// energy balance fluctuations and the built-in graphs.
#pragma once

namespace korvane::ui {

/** Makes the body screens available to their main window commands. */
void RegisterBodyScreens();

} // namespace korvane::ui
