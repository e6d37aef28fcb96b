// The splash window shown while the shared dictionaries load at start-up.
#pragma once

#include <functional>

namespace korvane::ui {

/**
 * Shows the splash, runs @p load (the shared dictionaries) and keeps the
 * splash one second longer. Returns the milliseconds of the extra hold.
 */
int LoadWithSplash(const std::function<void()> &load);

/** Sets how long the mouse rests before a tooltip shows. */
void SetToolTipDelay(int milliseconds);

} // namespace korvane::ui
