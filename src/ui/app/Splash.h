// The splash window shown while the shared dictionaries load at start-up.
#pragma once

#include <functional>

namespace korvane::ui {

/**
 * Shows the splash, runs the shared-dictionary loading and keeps the splash
 * one second longer. The loaders are those registered with
 * AddSharedDictionaryLoader, in registration order. Returns the
 * milliseconds of the extra hold.
 */
int LoadWithSplash();
/** Releases what LoadWithSplash loaded, after the event loop. */
void FreeWithSplash();

/** Lets a subsystem load (and later release) a shared dictionary at start-up. */
void AddSharedDictionaryLoader(std::function<void()> load, std::function<void()> release = {});

/** Sets how long the mouse rests before a tooltip shows. */
void SetToolTipDelay(int milliseconds);

} // namespace korvane::ui
