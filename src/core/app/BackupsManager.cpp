#include "BackupsManager.h"

#include "DataFolder.h"
#include "SingleInstance.h"
#include "core/storage/AnsiCodePage.h"
#include "core/storage/Coder.h"
#include "core/storage/FileIO.h"
#include "core/storage/VarConsts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QDateTime>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace korvane {

namespace {

constexpr qint64 BlockSize = 100000;
constexpr qint64 HeaderSize = 8;
constexpr qint64 EntryHeaderSize = 6;
constexpr int MaxStoredPath = 255;
/** The longest name part a restore can create once "new_" is put in front. */
constexpr int MaxPartBytes = 255 - 4;
const QString NewPrefix = QStringLiteral("new_");
/**
 * Written into the data folder once a restore's extraction is complete and
 * on disk, removed when the extracted entries have all taken their names:
 * while it is there, the next start finishes the restore. It lists the
 * top-level names the backup restores, one a line.
 */
const QString RestoreMarker = QStringLiteral("restore.pending");

/** Unwinds a copy the user cancelled. */
struct TCancelled
{};

/** Unwinds the reading of a backup that is not sound. */
struct TCorrupt
{
    QString Detail;
};

/** Tells the progress; a "no" cancels while cancelling is possible. */
void Tell(const TBackupProgressFn &progress, const TBackupProgress &state)
{
    if (progress && !progress(state) && state.CanCancel)
        throw TCancelled{};
}

struct TEntry
{
    bool Folder = false;
    quint32 Size = 0;
    QString Path; // relative, '/'-separated, checked by SafeEntryPath
};

/**
 * Reads a backup from end to end, checking its magic, every entry and the
 * seal. @p onEntry sees each entry before its bytes, @p onData gets a file's
 * bytes block by block. Throws TCorrupt, TCancelled or EXMLIOError.
 */
TBackupContents WalkBackup(const QString &fileName, const TBackupProgressFn &progress, TBackupPhase phase,
                           const std::function<void(const TEntry &)> &onEntry = {},
                           const std::function<void(const char *, qint64)> &onData = {})
{
    TPosixFile file(fileName, TPosixFile::Access::Read);
    const qint64 size = file.Size();
    if (size < HeaderSize)
        throw TCorrupt{QStringLiteral("the file is shorter than a backup's header")};
    unsigned char header[HeaderSize];
    file.ReadAt(0, header, HeaderSize);
    if (qFromLittleEndian<qint32>(header) != BackupMagic)
        throw TCorrupt{QStringLiteral("the file is not a Korvane backup")};
    const quint32 stored = qFromLittleEndian<quint32>(header + 4);

    TBackupContents contents;
    // Every path once, and never a file where a folder is or goes: either
    // would make the extraction fail half-way instead of at the check.
    QSet<QString> files;
    QSet<QString> folders;
    uint32_t crc = 0;
    qint64 pos = HeaderSize;
    // No entry's bytes are more than the file holds.
    QByteArray buffer(std::min(BlockSize, size), Qt::Uninitialized);
    Tell(progress, {phase, {}, pos, size, true});
    while (pos < size) {
        if (size - pos < EntryHeaderSize)
            throw TCorrupt{QStringLiteral("an entry runs past the end of the file")};
        unsigned char head[EntryHeaderSize];
        file.ReadAt(pos, head, EntryHeaderSize);
        crc = Crc32(crc, head, EntryHeaderSize);
        pos += EntryHeaderSize;
        const unsigned kind = head[0];
        const quint32 entrySize = qFromLittleEndian<quint32>(head + 1);
        const int nameLength = head[5];
        if (kind > 1)
            throw TCorrupt{QStringLiteral("an entry of unknown kind %1").arg(kind)};
        if (nameLength > size - pos)
            throw TCorrupt{QStringLiteral("an entry's name runs past the end of the file")};
        QByteArray name(nameLength, Qt::Uninitialized);
        file.ReadAt(pos, name.data(), nameLength);
        crc = Crc32(crc, name.constData(), size_t(nameLength));
        pos += nameLength;
        const std::optional<QString> path = SafeEntryPath(name);
        if (!path)
            throw TCorrupt{QStringLiteral("an entry's path leads outside the data folder or names nothing")};
        if (kind == 0 && entrySize != 0)
            throw TCorrupt{QStringLiteral("the folder entry %1 has a size").arg(*path)};
        if (qint64(entrySize) > size - pos)
            throw TCorrupt{QStringLiteral("the file entry %1 runs past the end of the file").arg(*path)};
        if (files.contains(*path) || (kind == 0 && folders.contains(*path)))
            throw TCorrupt{QStringLiteral("the entry %1 is there twice").arg(*path)};
        if (kind == 1 && folders.contains(*path))
            throw TCorrupt{QStringLiteral("the file entry %1 names a folder").arg(*path)};
        for (qsizetype slash = path->indexOf(u'/'); slash > 0; slash = path->indexOf(u'/', slash + 1)) {
            const QString parent = path->left(slash);
            if (files.contains(parent))
                throw TCorrupt{QStringLiteral("the entry %1 lies below a file").arg(*path)};
            folders.insert(parent);
        }
        (kind == 0 ? folders : files).insert(*path);

        const TEntry entry{kind == 0, entrySize, *path};
        if (entry.Folder)
            ++contents.Folders;
        else
            ++contents.Files;
        contents.Bytes += entrySize;
        if (onEntry)
            onEntry(entry);
        for (qint64 left = entrySize; left > 0;) {
            const qint64 chunk = std::min(left, BlockSize);
            file.ReadAt(pos, buffer.data(), chunk);
            crc = Crc32(crc, buffer.constData(), size_t(chunk));
            if (onData)
                onData(buffer.constData(), chunk);
            pos += chunk;
            left -= chunk;
            Tell(progress, {phase, entry.Path, pos, size, true});
        }
        if (entrySize == 0)
            Tell(progress, {phase, entry.Path, pos, size, true});
    }
    if (crc != stored)
        throw TCorrupt{QStringLiteral("the CRC does not match the contents")};
    return contents;
}

/** A backup's entry path as stored; empty when the format cannot hold @p relative faithfully. */
QByteArray StoredPath(const QString &relative)
{
    QString withBackslashes = relative;
    withBackslashes.replace(u'/', u'\\');
    QByteArray stored;
    if (relative.contains(u'\\') || !AppendAnsi(withBackslashes, stored) || stored.size() > MaxStoredPath)
        return {};
    // What a restore would make of it must be this very path.
    if (SafeEntryPath(stored) != relative)
        return {};
    return stored;
}

struct TSource
{
    QString Relative;
    QString Path;
    bool Folder = false;
};

/** The folders and files a backup of @p folder holds, in listing order (name order). */
void CollectSources(const QString &folder, const QString &relative, std::vector<TSource> &out)
{
    const QFileInfo self(folder);
    if (!self.isReadable() || !self.isExecutable())
        throw EXMLIOError({}, QStringLiteral("cannot list the folder %1").arg(folder));
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries) {
        // Links could lead anywhere (or back here); sockets and pipes hold no data.
        if (info.isSymLink() || IsExcludedFromBackup(info.fileName()))
            continue;
        const QString rel = relative.isEmpty() ? info.fileName() : relative + u'/' + info.fileName();
        if (info.isDir()) {
            out.push_back({rel, info.filePath(), true});
            CollectSources(info.filePath(), rel, out);
        } else if (info.isFile()) {
            out.push_back({rel, info.filePath(), false});
        }
    }
}

/** A new, private file beside @p fileName that no one else uses. */
TPosixFile CreateFileBeside(const QString &fileName, QString &created)
{
    const QFileInfo info(fileName);
    for (int attempt = 0;; ++attempt) {
        created = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.'
                  + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
        try {
            return TPosixFile(created, TPosixFile::Access::CreateNew);
        } catch (const EXMLIOError &) {
            if (attempt >= 9 || !QFileInfo::exists(created))
                throw;
        }
    }
}

/** Writes every entry of the backup into @p out and seals it. */
void WriteEntries(TPosixFile &out, const std::vector<TSource> &sources, qint64 total, const TBackupProgressFn &progress)
{
    const unsigned char placeholder[HeaderSize] = {};
    out.WriteAt(0, placeholder, HeaderSize);
    qint64 pos = HeaderSize;
    qint64 copied = 0;
    uint32_t crc = 0;
    QByteArray buffer(BlockSize, Qt::Uninitialized);
    const auto put = [&](const void *data, qint64 count) {
        out.WriteAt(pos, data, count);
        crc = Crc32(crc, data, size_t(count));
        pos += count;
    };

    for (const TSource &source : sources) {
        const QByteArray stored = StoredPath(source.Relative);
        if (stored.isEmpty())
            throw EXMLIOError({}, QStringLiteral("the path %1 cannot be stored in a backup").arg(source.Relative));
        std::optional<TPosixFile> in;
        qint64 size = 0;
        if (!source.Folder) {
            in.emplace(source.Path, TPosixFile::Access::Read);
            size = in->Size();
            if (size > qint64(0xFFFFFFFF))
                throw EXMLIOError({}, QStringLiteral("the file %1 is too large for a backup").arg(source.Relative));
        }
        unsigned char head[EntryHeaderSize];
        head[0] = source.Folder ? 0 : 1;
        qToLittleEndian<quint32>(quint32(size), head + 1);
        head[5] = static_cast<unsigned char>(stored.size());
        put(head, EntryHeaderSize);
        put(stored.constData(), stored.size());
        for (qint64 done = 0; done < size;) {
            const qint64 chunk = std::min(size - done, BlockSize);
            in->ReadAt(done, buffer.data(), chunk);
            put(buffer.constData(), chunk);
            done += chunk;
            copied += chunk;
            Tell(progress, {bpCopying, source.Relative, copied, total, true});
        }
        if (size == 0)
            Tell(progress, {bpCopying, source.Relative, copied, total, true});
    }

    unsigned char header[HeaderSize];
    qToLittleEndian<qint32>(BackupMagic, header);
    qToLittleEndian<quint32>(crc, header + 4);
    out.WriteAt(0, header, HeaderSize);
}

/** Creates @p relative below @p root one private folder at a time; links are refused. */
void EnsureFolder(const QString &root, const QString &relative)
{
    QString current = root;
    for (const QString &part : relative.split(u'/')) {
        current += u'/' + part;
        const QFileInfo info(current);
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            throw EXMLIOError({}, QStringLiteral("%1 is in the way").arg(current));
        if (!info.exists() && !MakePrivateFolder(current))
            throw EXMLIOError({}, QStringLiteral("cannot create the folder %1").arg(current));
    }
}

/** Removes what an extraction created (the extracted copies only, never the user's data). */
void RemoveExtracted(const QString &dataFolder, const QSet<QString> &created)
{
    for (const QString &name : created) {
        const QString path = dataFolder + u'/' + name;
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

/** Extracts every entry of the backup as "new_" + its path. */
void Extract(const QString &backupFile, const QString &dataFolder, const TBackupProgressFn &progress,
             QSet<QString> &created)
{
    std::optional<TPosixFile> out;
    qint64 written = 0;
    QSet<QString> folders;
    const auto finishFile = [&] {
        if (out) {
            out->Sync();
            out->Close();
            out.reset();
        }
    };
    WalkBackup(
        backupFile, progress, bpCopying,
        [&](const TEntry &entry) {
            finishFile();
            // The marker of a restore is this restore's own, never the backup's.
            if (!entry.Folder && entry.Path.compare(RestoreMarker, Qt::CaseInsensitive) == 0)
                return;
            const QString target = NewPrefix + entry.Path;
            created.insert(target.section(u'/', 0, 0));
            for (qsizetype slash = target.indexOf(u'/'); slash > 0; slash = target.indexOf(u'/', slash + 1))
                folders.insert(dataFolder + u'/' + target.left(slash));
            if (entry.Folder)
                folders.insert(dataFolder + u'/' + target);
            if (entry.Folder) {
                EnsureFolder(dataFolder, target);
                return;
            }
            const qsizetype slash = target.lastIndexOf(u'/');
            if (slash > 0)
                EnsureFolder(dataFolder, target.left(slash));
            if (IsExcludedFromBackup(target.mid(slash + 1)))
                return;
            out.emplace(dataFolder + u'/' + target, TPosixFile::Access::CreateNew);
            written = 0;
        },
        [&](const char *data, qint64 count) {
            if (!out)
                return;
            out->WriteAt(written, data, count);
            written += count;
        });
    finishFile();
    // Every folder that received an entry, deepest first, so that no
    // extracted file or folder can vanish in a power cut once the restore
    // goes on to replace the data.
    QStringList synced(folders.begin(), folders.end());
    std::sort(synced.begin(), synced.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : synced)
        SyncFolderOf(folder + QStringLiteral("/x"));
    SyncFolderOf(dataFolder + QStringLiteral("/x"));
}

/**
 * Moves an entry of the data folder to the trash; a link holds no data and
 * is only removed, so that nothing it points to is ever moved.
 */
bool Discard(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    if (info.isSymLink())
        return ::unlink(native.constData()) == 0;
    // The user's trash (the freedesktop.org layout), made here: where it
    // cannot be set up QFile::moveToTrash moves the entry into a "files"
    // folder of the current folder, and where its information file cannot
    // be written it tries again for ever.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
        return false;
    const QByteArray record = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(info.absoluteFilePath(), "/")
                              + "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = attempt == 0 ? info.fileName() : QStringLiteral("%1.%2").arg(info.fileName()).arg(attempt);
        const QByteArray infoFile = QFile::encodeName(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        const int fd = ::open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        qsizetype done = 0;
        while (done < record.size()) {
            const ssize_t n = ::write(fd, record.constData() + done, size_t(record.size() - done));
            if (n <= 0 && errno != EINTR)
                break;
            done += n > 0 ? n : 0;
        }
        const bool written = done == record.size();
        const bool closed = ::close(fd) == 0;
        const QByteArray target = QFile::encodeName(trash + QStringLiteral("/files/") + name);
        if (written && closed
            && ::renameat2(AT_FDCWD, native.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        const int err = errno;
        ::unlink(infoFile.constData());
        if (!written || !closed)
            return false;
        if (err == EEXIST)
            continue;
        if (err != EXDEV)
            return false;
        // On another file system than the home folder: that file system's
        // own trash, which Qt knows; it must end in a trash.
        QString trashed;
        if (!QFile::moveToTrash(path, &trashed))
            return false;
        if (trashed.contains(QStringLiteral("/.Trash")))
            return true;
        ::rename(QFile::encodeName(trashed).constData(), native.constData());
        return false;
    }
    return false;
}

/** Renames within one folder, never copying (QFile::rename copies when a rename fails). */
bool RenameInPlace(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool IsInstalledDictionary(const QString &name)
{
    for (const char *kept : {"foods.dat", "rs.dat", "help.dat"}) {
        if (name.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

/**
 * Step 3 of a restore: the extracted entries take the place of the data
 * folder's. @p restored holds the top-level names the backup restores; a
 * folder of that name without its "new_" copy has already taken its place in
 * an interrupted run and stays, so running this again finishes the job.
 */
void Replace(const QString &dataFolder, const TBackupProgressFn &progress, const QSet<QString> &restored)
{
    const QDir folder(dataFolder);
    const auto listing = [&](QDir::Filters filters) {
        return folder.entryInfoList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QFileInfoList folders = listing(QDir::Dirs);
    const QFileInfoList entries = listing(QDir::AllEntries);
    const qint64 total = folders.size() + entries.size();
    qint64 done = 0;
    const auto tell = [&](const QString &name) { Tell(progress, {bpReplacing, name, ++done, total, false}); };

    // Every user folder of the current data goes.
    for (const QFileInfo &info : folders) {
        tell(info.fileName());
        if (info.fileName().startsWith(NewPrefix))
            continue;
        if (restored.contains(info.fileName()) && !QFileInfo::exists(dataFolder + u'/' + NewPrefix + info.fileName()))
            continue;
        if (!Discard(info.filePath()))
            throw EXMLIOError({}, QStringLiteral("cannot move %1 to the trash").arg(info.filePath()));
    }
    for (const QFileInfo &info : entries) {
        tell(info.fileName());
        if (!info.fileName().startsWith(NewPrefix))
            continue;
        const QString name = info.fileName().mid(NewPrefix.size());
        if (IsInstalledDictionary(name)) {
            const bool removed = info.isDir() && !info.isSymLink() ? QDir(info.filePath()).removeRecursively()
                                                                   : QFile::remove(info.filePath());
            if (!removed)
                throw EXMLIOError({}, QStringLiteral("cannot remove %1").arg(info.filePath()));
            continue;
        }
        if (info.isFile()) {
            const QString existing = FindFileNoCase(dataFolder, name);
            const QFileInfo old(existing);
            if ((old.exists() || old.isSymLink()) && !Discard(existing))
                throw EXMLIOError({}, QStringLiteral("cannot move %1 to the trash").arg(existing));
        }
        if (!RenameInPlace(info.filePath(), dataFolder + u'/' + name))
            throw EXMLIOError({}, QStringLiteral("cannot rename %1 to %2").arg(info.filePath(), name));
    }
    SyncFolderOf(dataFolder + QStringLiteral("/x"));
}

/** The restored names of an interrupted restore's marker; none when there is no marker. */
std::optional<QSet<QString>> ReadRestoreMarker(const QString &dataFolder)
{
    const QString marker = dataFolder + u'/' + RestoreMarker;
    if (!QFileInfo::exists(marker))
        return std::nullopt;
    QSet<QString> names;
    for (const QString &line : QString::fromUtf8(ReadWholeFile(marker)).split(u'\n', Qt::SkipEmptyParts))
        names.insert(line);
    return names;
}

void WriteRestoreMarker(const QString &dataFolder, const QSet<QString> &created)
{
    QByteArray text;
    for (const QString &name : created)
        text += name.mid(NewPrefix.size()).toUtf8() + '\n';
    ReplaceFileSafely(dataFolder + u'/' + RestoreMarker, text);
}

void RemoveRestoreMarker(const QString &dataFolder)
{
    const QString marker = dataFolder + u'/' + RestoreMarker;
    if (::unlink(QFile::encodeName(marker).constData()) != 0 && errno != ENOENT)
        throw EXMLIOError({}, QStringLiteral("cannot remove %1").arg(marker));
    SyncFolderOf(marker);
}

/** Removes the files an interrupted backup to @p backupFile left beside it. */
void RemoveStaleParts(const QString &backupFile)
{
    const QFileInfo info(backupFile);
    const QString pattern = u'.' + info.fileName() + QStringLiteral(".*.part");
    const QFileInfoList stale =
        QDir(info.absolutePath()).entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &part : stale) {
        if (part.fileName().startsWith(u'.' + info.fileName() + u'.'))
            QFile::remove(part.filePath());
    }
}

} // namespace

bool IsExcludedFromBackup(const QString &Name)
{
    if (Name == u"." || Name == u".." || Name == TSingleInstance::LockFileName())
        return true;
    const qsizetype dot = Name.lastIndexOf(u'.');
    if (dot >= 0) {
        const QStringView extension = QStringView(Name).mid(dot);
        if (extension.compare(u".kvb", Qt::CaseInsensitive) == 0
            || extension.compare(u".exe", Qt::CaseInsensitive) == 0)
            return true;
    }
    return Name.contains(u"unins");
}

bool IsInFolder(const QString &FileName, const QString &Folder)
{
    const auto resolved = [](const QString &path) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    const QString fileFolder = resolved(QFileInfo(FileName).absolutePath());
    const QString folder = resolved(Folder);
    return fileFolder.compare(folder, Qt::CaseInsensitive) == 0
           || fileFolder.startsWith(folder + u'/', Qt::CaseInsensitive);
}

std::optional<QString> SafeEntryPath(const QByteArray &Stored)
{
    if (Stored.isEmpty() || Stored.contains('\0') || Stored.contains('/'))
        return std::nullopt;
    const QStringList parts = AnsiToString(Stored).split(u'\\');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == u"." || part == u".." || QFile::encodeName(part).size() > MaxPartBytes)
            return std::nullopt;
    }
    const QString &first = parts.front();
    if (first.size() >= 2 && first[1] == u':' && first[0].isLetter() && first[0].unicode() < 128)
        return std::nullopt;
    return parts.join(u'/');
}

TBackupResult WriteBackup(const QString &DataFolder, const QString &BackupFile, const TBackupProgressFn &Progress)
{
    if (!QFileInfo(DataFolder).isDir())
        return {bsFailed, QStringLiteral("the data folder %1 does not exist").arg(DataFolder)};
    if (IsInFolder(BackupFile, DataFolder))
        return {bsFailed, QStringLiteral("a backup inside the data folder would be lost by a restore")};

    QString partFile;
    try {
        std::vector<TSource> sources;
        CollectSources(DataFolder, {}, sources);
        qint64 total = 0;
        for (const TSource &s : sources)
            total += s.Folder ? 0 : QFileInfo(s.Path).size();

        RemoveStaleParts(BackupFile);
        TPosixFile out = CreateFileBeside(BackupFile, partFile);
        WriteEntries(out, sources, total, Progress);
        out.Sync();
        out.Close();
        // The file takes its name only once it reads back sound.
        WalkBackup(partFile, Progress, bpChecking);
        if (::rename(QFile::encodeName(partFile).constData(), QFile::encodeName(BackupFile).constData()) != 0)
            throw EXMLIOError({}, QStringLiteral("cannot rename the new backup to %1").arg(BackupFile));
        partFile.clear();
        SyncFolderOf(BackupFile);
        return {bsDone, {}};
    } catch (const TCancelled &) {
        if (!partFile.isEmpty())
            QFile::remove(partFile);
        return {bsCancelled, QStringLiteral("cancelled")};
    } catch (const TCorrupt &e) {
        QFile::remove(partFile);
        return {bsFailed, QStringLiteral("the backup did not read back sound: %1").arg(e.Detail)};
    } catch (const EKorvaneError &e) {
        if (!partFile.isEmpty())
            QFile::remove(partFile);
        return {bsFailed, e.detail()};
    }
}

std::optional<TBackupContents> VerifyBackup(const QString &BackupFile, const TBackupProgressFn &Progress,
                                            QString *Detail)
{
    QString why;
    try {
        return WalkBackup(BackupFile, Progress, bpChecking);
    } catch (const TCancelled &) {
        why = QStringLiteral("cancelled");
    } catch (const TCorrupt &e) {
        why = e.Detail;
    } catch (const EKorvaneError &e) {
        why = e.detail();
    }
    if (Detail)
        *Detail = why;
    return std::nullopt;
}

TRestoreResult RestoreBackup(const QString &BackupFile, const QString &DataFolder, const TBackupProgressFn &Progress)
{
    try {
        WalkBackup(BackupFile, Progress, bpChecking);
    } catch (const TCancelled &) {
        return {rsCancelled, QStringLiteral("cancelled")};
    } catch (const TCorrupt &e) {
        return {rsCorrupt, e.Detail};
    } catch (const EKorvaneError &e) {
        return {rsCorrupt, e.detail()};
    }

    if (!QFileInfo(DataFolder).isDir() && !MakePrivateFolder(DataFolder))
        return {rsFailed, QStringLiteral("cannot create the data folder %1").arg(DataFolder)};
    // A restore that was cut off while replacing the data is finished first.
    try {
        FinishInterruptedRestore(DataFolder);
    } catch (const EKorvaneError &e) {
        return {rsFailed, e.detail()};
    }

    QSet<QString> created;
    try {
        Extract(BackupFile, DataFolder, Progress, created);
    } catch (const TCancelled &) {
        RemoveExtracted(DataFolder, created);
        return {rsCancelled, QStringLiteral("cancelled")};
    } catch (const TCorrupt &e) {
        RemoveExtracted(DataFolder, created);
        return {rsCorrupt, e.Detail};
    } catch (const EKorvaneError &e) {
        RemoveExtracted(DataFolder, created);
        return {rsFailed, e.detail()};
    }

    // From here on the restore goes forward: once the marker is on disk the
    // next start completes whatever a failure or a crash leaves undone.
    try {
        WriteRestoreMarker(DataFolder, created);
    } catch (const EKorvaneError &e) {
        // Not known to be on disk: nothing is replaced. Only a marker that
        // cannot even be removed again commits the restore, as the next
        // start would finish it.
        const QByteArray marker = QFile::encodeName(DataFolder + u'/' + RestoreMarker);
        if (::unlink(marker.constData()) == 0 || errno == ENOENT) {
            RemoveExtracted(DataFolder, created);
            return {rsFailed, e.detail()};
        }
    }
    try {
        QSet<QString> restored;
        for (const QString &name : created)
            restored.insert(name.mid(NewPrefix.size()));
        Replace(DataFolder, Progress, restored);
        RemoveRestoreMarker(DataFolder);
    } catch (const EKorvaneError &e) {
        return {rsFailed, e.detail()};
    }
    return {rsRestored, {}};
}

bool FinishInterruptedRestore(const QString &DataFolder)
{
    const std::optional<QSet<QString>> restored = ReadRestoreMarker(DataFolder);
    if (!restored) {
        const QFileInfoList leftovers = QDir(DataFolder).entryInfoList(
            {NewPrefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &info : leftovers) {
            if (info.fileName().startsWith(NewPrefix) && !Discard(info.filePath()))
                throw EXMLIOError({}, QStringLiteral("cannot move %1 to the trash").arg(info.filePath()));
        }
        return false;
    }
    Replace(DataFolder, {}, *restored);
    RemoveRestoreMarker(DataFolder);
    return true;
}

} // namespace korvane
