// Where the data lives: the shared data folder of this installation, which
// holds the shared dictionaries and one "usr" folder per account.
#pragma once

#include <QString>

namespace korvane {

/** The shared data folder (created when missing), without a trailing slash. */
QString DataFolder();
/** A file of the shared data folder. */
QString DataFile(const QString &name);
/** Points the program at another data folder (tests, tools); empty restores the default. */
void SetDataFolder(const QString &folder);

} // namespace korvane
