// The start and end of a run: the one place that knows in which order the
// process-wide state comes into being. The desktop program, korvane-cli, the
// benchmarks and the test fixtures all start through here.
//
//   StartProgram();            // settings, subsystems, accounts, upgrade state, strings, style sheets
//   LoadSharedDictionaries();  // foods and the dictionaries the subsystems registered
//   ...                        // logins and logoffs (core/app/Session.h)
//   StopProgram();             // logs off, releases the shared dictionaries and the string table
#pragma once

namespace korvane {

struct TStartOptions
{
    /**
     * Copies the installation's shipped files the data folder lacks before
     * anything is read (the desktop program does; korvane-cli never adds
     * files of its own accord).
     */
    bool InstallShippedFiles = false;
};

/**
 * Registers what each subsystem adds to every run, from its own folder:
 * its dated record kinds, its steps of login, logoff and account creation,
 * and its shared dictionaries. The order is the order of the login steps
 * (the nutrition steps come before the energy model is refreshed) and of the
 * dictionaries' load. Safe to call again: a registration replaces its
 * earlier self.
 */
void RegisterSubsystems();

/**
 * Program start before any window, on the current data folder, in this
 * order: a running session is logged off; the shipped files are installed
 * when asked; the settings broadcaster is created with the locale's
 * defaults; the subsystems are registered; the account list is read
 * (EUserLogInfoMissing for a "usr" folder without "LI.DAT"); the upgrade
 * state "UPH.DAT" is read; the string table "rs.dat" is opened; the report
 * style sheets are built. The strength curve is fixed when the program is
 * built. The shared dictionaries follow with LoadSharedDictionaries (the
 * desktop program shows its splash meanwhile). Errors of the files
 * propagate. Safe to call again, after StopProgram or a change of the data
 * folder.
 */
void StartProgram(const TStartOptions &Options = {});

/**
 * Program end: a user still logged in is logged off (every file of the
 * session committed and closed), then the shared dictionaries are released
 * and the string table is closed. However the run ends, no database is left
 * with changes for its destructor to find; only the unexpected-error window
 * ends the process without this, discarding what was not committed.
 */
void StopProgram();

} // namespace korvane
