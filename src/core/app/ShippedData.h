// Files that come with an installation (food database, sports and
// activities, exercises, string table, help topics). The program reads them
// from the shared data folder; a missing one is copied there from the
// installation at start-up, and one already there is never replaced.
#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

/** The names of the shipped files, as the data folder knows them. */
QStringList ShippedDataFiles();

/**
 * Where this program's shipped files may be, best first and existing only:
 * "share/korvane" beside the program's folder (an installation, or the build
 * tree), then the installation folder and the build tree's folder this
 * program was built with.
 */
QStringList ShippedDataFolders();

/**
 * Copies every shipped file that the shared data folder lacks (names
 * compared without regard to letter case) from the first of
 * @p sourceFolders that has it. Files already there are never overwritten; a
 * file no source has is left out. Each copy appears complete or not at all.
 * Returns the names copied; throws EXMLIOError when a copy fails.
 */
QStringList InstallShippedData(const QStringList &sourceFolders);

} // namespace korvane
