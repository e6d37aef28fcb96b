// What every run of the program (and every tool that works on a user's
// records) sets up once: the record kinds and the session steps of all
// subsystems.
#pragma once

namespace korvane {

/** Registers every dated record kind and every login/logoff step; safe to call twice. */
void RegisterSubsystems();

} // namespace korvane
