// Backups of all data: the whole data folder copied into one ".kvb" file
// sealed with a CRC-32, and the restore that replaces the data folder's
// contents by those of a backup.
//
// Backup file, integers little-endian: the magic (8723642), the CRC-32 of
// every byte after the first 8, then the entries back to back. An entry is
// its kind (0 folder, 1 file), the file's size (32 bits; 0 for a folder), the
// length of its path (one byte), the path relative to the data folder
// (backslash-separated, Windows-1252), and for a file its bytes.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace korvane {

/** The first four bytes of every backup file. */
constexpr int32_t BackupMagic = 8723642;

/** What a long copy is doing, for a progress display. */
enum TBackupPhase {
    bpChecking,  // reading a backup to check its seal and entries
    bpCopying,   // copying a file into a backup, or out of one
    bpReplacing, // a restore replaces the data folder's contents: no way back
};

struct TBackupProgress
{
    TBackupPhase Phase = bpChecking;
    /** The file being copied, relative to the data folder ('/'-separated); empty otherwise. */
    QString File;
    qint64 Done = 0;
    qint64 Total = 0;
    /** False once a restore has begun to replace data: a cancel is no longer possible. */
    bool CanCancel = true;
};

/** Told about the progress of a long copy; returning false cancels it while CanCancel is true. */
using TBackupProgressFn = std::function<bool(const TBackupProgress &)>;

/**
 * The exclusion rule of backups and restores: "." and "..", names whose
 * extension is ".kvb" or ".exe" in any letter case, and names holding
 * "unins" (in that letter case), and the data folder's lock file, which
 * belongs to the running copy and never travels with its data.
 */
bool IsExcludedFromBackup(const QString &Name);

/**
 * True when the file @p FileName lies in @p Folder or below it, letter case
 * ignored (links resolved where the paths exist).
 */
bool IsInFolder(const QString &FileName, const QString &Folder);

/**
 * The path of a backup entry as stored (Windows-1252, backslash-separated),
 * as a '/'-separated path relative to the data folder; none when it could
 * lead anywhere else or name nothing: an empty path or part, an absolute
 * path, ".", "..", a drive letter, a NUL or '/' character, a part too long
 * for this system.
 */
std::optional<QString> SafeEntryPath(const QByteArray &Stored);

enum TBackupStatus { bsDone, bsFailed, bsCancelled };

struct TBackupResult
{
    TBackupStatus Status = bsFailed;
    /** Why it failed, for korvane-cli; never shown in a window. */
    QString Detail;
};

/**
 * Writes a backup of @p DataFolder (every folder and file below it that the
 * exclusion rule lets through, links left out) to @p BackupFile, seals it and
 * checks it. The file is written beside its final name, readable by its owner
 * only, and takes that name only once it checked good, so an existing backup
 * of that name stays intact when this one fails or is cancelled. A backup
 * file inside the data folder is refused (a restore would destroy it), as
 * are files of 4 GiB or more and paths longer than 255 bytes, which the
 * format cannot hold.
 */
TBackupResult WriteBackup(const QString &DataFolder, const QString &BackupFile, const TBackupProgressFn &Progress = {});

/** What a sound backup holds. */
struct TBackupContents
{
    int Folders = 0;
    int Files = 0;
    qint64 Bytes = 0;
};

/**
 * Checks a backup: the file exists and starts with the magic, the CRC of
 * everything after the first 8 bytes matches the stored one, and every entry
 * is well formed (kind, a safe path, a size within the file). None when it
 * is missing, unreadable or corrupt; @p Detail then tells why.
 */
std::optional<TBackupContents> VerifyBackup(const QString &BackupFile, const TBackupProgressFn &Progress = {},
                                            QString *Detail = nullptr);

enum TRestoreStatus {
    rsRestored,  // the data folder now holds the backup's data: the program must end
    rsCorrupt,   // the backup is corrupt: nothing was changed
    rsCancelled, // cancelled while checking or extracting: nothing was changed
    rsFailed,    // the restore failed; the program must end (data may be partly restored)
};

struct TRestoreResult
{
    TRestoreStatus Status = rsFailed;
    QString Detail;
};

/**
 * Replaces the contents of @p DataFolder by those of the backup:
 * 1. check the backup (VerifyBackup); a corrupt one changes nothing;
 * 2. extract every entry as "new_" + its path (leftover "new_" entries of an
 *    interrupted restore go to the trash first); a failure or a cancel
 *    removes what was extracted and changes nothing else;
 * 3. move every sub-folder not starting with "new_" to the trash, then give
 *    each "new_" entry its name: the new copies of "foods.dat", "rs.dat" and
 *    "help.dat" are dropped (the installed ones stay), a file replaced by a
 *    new one goes to the trash. The first failure here stops the restore.
 * The data folder is created when missing. No data file may be open meanwhile.
 * Between 2 and 3 a marker file ("restore.pending") is put in the data folder
 * and removed after 3: a restore that fails or is cut off in step 3 is
 * finished by FinishInterruptedRestore (run at every start), so the data
 * folder ends either as it was or as the backup has it.
 */
TRestoreResult RestoreBackup(const QString &BackupFile, const QString &DataFolder,
                             const TBackupProgressFn &Progress = {});

/**
 * Completes a restore of @p DataFolder that failed or was cut off while it
 * replaced the data (its marker file is there); false when there was none,
 * after moving what an interrupted extraction left ("new_" entries) to the
 * trash.
 * EXMLIOError when it cannot be completed now (the marker stays for the next
 * try).
 */
bool FinishInterruptedRestore(const QString &DataFolder);

} // namespace korvane
