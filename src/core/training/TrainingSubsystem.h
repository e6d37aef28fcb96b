// What the training records add to every run of the program.
#pragma once

namespace korvane {

/**
 * Registers the training record kinds (118 to 122) and the training shared
 * dictionaries: the exercise dictionary "GDDB.DAT", then the workout
 * templates "PWTD.DAT", loaded after the nutrition dictionaries.
 */
void RegisterTrainingSubsystem();

} // namespace korvane
