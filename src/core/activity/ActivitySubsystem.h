// What the physical activity subsystem adds to every run of the program.
#pragma once

namespace korvane {

/**
 * Registers the sports and activities dictionary "SAA.DAT" as a shared
 * dictionary, loaded after the nutrition dictionaries and before the
 * training ones.
 */
void RegisterActivitySubsystem();

} // namespace korvane
