// korvane-cli backup and verify: the backup file of the program's wizard,
// written without a window (for a nightly job), and the check of one.

#include "CliArgs.h"
#include "CliError.h"
#include "CliSession.h"
#include "Commands.h"
#include "Output.h"

#include "core/app/BackupsManager.h"
#include "core/app/DataFolder.h"
#include "core/app/SingleInstance.h"

#include <QFileInfo>

namespace korvane::cli {

int RunBackup(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("backup"), {QStringLiteral("overwrite")});
    // The target is made absolute first, so the folder containment check and the error messages
    // work with a full path.
    const QString backupFile = QFileInfo(Args.Arguments(QStringLiteral("backup"), 1, 1, 1)[0]).absoluteFilePath();

    // --data-folder must be applied before DataFolderLocation is read; otherwise the default
    // folder would be checked and locked.
    if (Args.Has(QStringLiteral("data-folder")))
        SetDataFolder(QFileInfo(Args.Value(QStringLiteral("data-folder"))).absoluteFilePath());
    const QString dataFolder = DataFolderLocation();
    if (!QFileInfo(dataFolder).isDir())
        throw TCliError(QStringLiteral("the data folder %1 does not exist").arg(dataFolder));
    // A backup inside the data folder is refused, because restoring that backup would overwrite
    // the file itself.
    if (IsInFolder(backupFile, dataFolder)) {
        throw TCliError(QStringLiteral("%1 lies in the data folder, where a restore would destroy it; "
                                       "choose a place outside %2")
                            .arg(backupFile, dataFolder));
    }
    // An existing target stops the command unless --overwrite is given; this check runs before the
    // lock is taken, so nothing is held when it fails.
    if (QFileInfo::exists(backupFile) && !Args.Has(QStringLiteral("overwrite")))
        throw TCliError(QStringLiteral("%1 already exists (--overwrite replaces it)").arg(backupFile));

    // The program's files are copied only while nothing writes them.
    TSingleInstance lock(dataFolder);
    // The lock is held for the rest of the function, so no running program writes the files while
    // WriteBackup copies them.
    AcquireDataFolder(lock, Args, dataFolder);
    const TBackupResult result = WriteBackup(dataFolder, backupFile);
    // Any status other than bsDone becomes an error that carries the result's detail text.
    if (result.Status != bsDone)
        throw TCliError(QStringLiteral("the backup failed: %1").arg(result.Detail));
    return exOk;
}

int RunVerify(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("verify"), {});
    // Unlike backup, the path is used as given and is not made absolute.
    const QString backupFile = Args.Arguments(QStringLiteral("verify"), 1, 1, 1)[0];
    if (!QFileInfo(backupFile).isFile())
        throw TCliError(QStringLiteral("there is no backup file %1").arg(backupFile));
    QString why;
    // An empty optional result means the check failed; in that case why receives the reason, which
    // the error message repeats.
    const std::optional<TBackupContents> contents = VerifyBackup(backupFile, {}, &why);
    if (!contents)
        throw TCliError(QStringLiteral("the backup file %1 is corrupt: %2").arg(backupFile, why));
    // The report lists the folder, file and byte counts taken from the verified contents.
    Out(QStringLiteral("%1: sound, %2 folders, %3 files, %4 bytes\n")
            .arg(backupFile)
            .arg(contents->Folders)
            .arg(contents->Files)
            .arg(contents->Bytes));
    return exOk;
}

} // namespace korvane::cli
