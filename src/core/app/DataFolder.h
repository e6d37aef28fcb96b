// Where the data lives: the shared data folder of this installation, which
// holds the shared dictionaries and one "usr" folder per account.
#pragma once

#include <QString>

namespace korvane {

/** The shared data folder (created when missing), without a trailing slash. */
QString DataFolder();
/**
 * A file of the shared data folder. Names are matched without regard to
 * letter case, so an existing "help.dat" answers for "Help.dat".
 */
QString DataFile(const QString &name);
/** Points the program at another data folder (tests, tools); empty restores the default. */
void SetDataFolder(const QString &folder);

/**
 * The path of the entry of @p folder named @p name in any letter case: the
 * exact spelling when it exists, else the first match by name; when none
 * exists, @p folder + "/" + @p name.
 */
QString FindFileNoCase(const QString &folder, const QString &name);

} // namespace korvane
