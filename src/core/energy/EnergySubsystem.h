// What the energy and body records add to every run of the program.
#pragma once

namespace korvane {

/**
 * Registers the energy and body record kinds (111, 112, 114 to 117) and the
 * energy step of login and account creation: at login the weight drift is
 * cleared and the energy model refreshed; a new account gets today's energy
 * record (its projected weight and activity coefficient) and its first
 * weigh-in; a change of the personal data recomputes the projection.
 */
void RegisterEnergySubsystem();

} // namespace korvane
