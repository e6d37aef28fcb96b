// Where the data lives: the shared data folder of this installation, which
// holds the shared dictionaries and one "usr" folder per account.
#pragma once

#include <QString>

namespace korvane {

/**
 * The shared data folder (created when missing, readable by its owner only),
 * without a trailing slash.
 */
QString DataFolder();
/** The shared data folder's path, without creating it. */
QString DataFolderLocation();
/** True when the shared data folder exists. */
bool DataFolderExists();

/**
 * Creates @p folder (and missing parents) and leaves it readable, writable
 * and searchable by its owner only (0700), whatever the umask. Parents that
 * already exist are not touched. False when it cannot be created or already
 * exists.
 */
bool MakePrivateFolder(const QString &folder);

/**
 * Takes group and other access away from the data folder and everything in
 * it (folders 0700, files 0600) when the folder itself is open to them, as an
 * earlier version left it. Links are neither followed nor changed, so nothing
 * outside the folder is touched. Returns the number of entries changed.
 */
int TightenDataFolder();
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
