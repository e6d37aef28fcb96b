// The states a power cut can leave, replayed from the shim's log of one run.
//
// The model is the weakest the operations may rely on: a file's bytes reach
// the disk only through fsync of that file, a name (created, renamed,
// removed) only through fsync of its folder. At every point of the run the
// bytes written since the file's last fsync are absent, complete, torn (the
// first half of them) or zero-filled, and every change of a name since its
// folder's last fsync has persisted or not, in any combination (in order of
// the run; all subsets for up to five pending changes, else the prefixes and
// the one-left-out sets). Every distinct state is written out, recovered as
// the next start would, and read with the real readers.

#include "PowerLoss.h"

#include "FaultDriver.h"

#include "core/storage/VarConsts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <vector>

namespace korvane::fault {

namespace {

// One write made since the file's last fsync: where it landed and the bytes the shim's data file
// holds for it.
struct TWrite
{
    qint64 Offset;
    QByteArray Bytes;
};

// A file's content in the model. Current always equals the base (empty when Truncated, else
// Durable) with Pending applied in order. An fsync copies Current into Durable and clears Pending
// and Truncated.
struct TInode
{
    QByteArray Durable;
    QByteArray Current;
    bool Truncated = false; // emptied since the last fsync
    std::vector<TWrite> Pending;
};

// Create, Mkdir and Link name their new path in To. Unlink and Rmdir name the old path in From.
// Rename and Link use both.
enum class TNameKind { Create, Rename, Unlink, Mkdir, Rmdir, Link };

struct TNameOp
{
    TNameKind Kind;
    QString From;
    QString To;
    // Set only for Create. Link takes the inode of From at the moment it is applied.
    int Inode = -1;
    /** The folders whose fsync makes it durable (either, for a rename across folders). */
    QStringList Folders;
};

/** The names of a file tree: file paths to inodes, and folders. */
struct TNames
{
    // Absolute path to an index into TModel::Inodes. After a Link, two paths hold the same index
    // and so show the same bytes.
    QMap<QString, int> Files;
    QSet<QString> Folders;

    bool Exists(const QString &p) const { return Files.contains(p) || Folders.contains(p); }

    /** Applies a change; false when it cannot apply to these names (skipped). */
    bool Apply(const TNameOp &op)
    {
        // A state may persist only some of the pending changes, so a change can meet names that
        // lack what it needs. Each case checks its preconditions against these names, and on a
        // miss returns false and leaves them unchanged, rather than acting on a missing path.
        switch (op.Kind) {
        case TNameKind::Create:
            // A new file needs a free name and an existing parent folder.
            if (Exists(op.To) || !Folders.contains(Parent(op.To)))
                return false;
            Files.insert(op.To, op.Inode);
            return true;
        case TNameKind::Link:
            if (!Files.contains(op.From) || Exists(op.To) || !Folders.contains(Parent(op.To)))
                return false;
            // The new name shares the inode index of the old one.
            Files.insert(op.To, Files.value(op.From));
            return true;
        case TNameKind::Unlink:
            // Only a file name can be unlinked; a folder path returns false.
            return Files.remove(op.From) > 0;
        case TNameKind::Mkdir:
            if (Exists(op.To) || !Folders.contains(Parent(op.To)))
                return false;
            Folders.insert(op.To);
            return true;
        case TNameKind::Rmdir:
            return Folders.remove(op.From);
        case TNameKind::Rename:
            // Both kinds of rename need the target's parent folder.
            if (!Folders.contains(Parent(op.To)))
                return false;
            // A file rename replaces a file already at To, because insert overwrites it. It cannot
            // replace a folder.
            if (Files.contains(op.From)) {
                if (Folders.contains(op.To))
                    return false;
                const int inode = Files.take(op.From);
                Files.insert(op.To, inode);
                return true;
            }
            // A folder cannot move onto a file or into its own subtree. An existing target folder
            // must have no file beneath it, and it is then replaced.
            if (Folders.contains(op.From)) {
                if (Files.contains(op.To) || op.To.startsWith(op.From + u'/'))
                    return false;
                // The trailing slash keeps /w/a from matching /w/ab when picking entries under the
                // folder.
                const QString from = op.From + u'/';
                if (Folders.contains(op.To)) {
                    for (const QString &f : std::as_const(Files).keys()) {
                        if (f.startsWith(op.To + u'/'))
                            return false; // not empty
                    }
                    Folders.remove(op.To);
                }
                // Every file below From is re-rooted at To. For example, with From /w/a and To
                // /w/b, the file /w/a/x.dat becomes /w/b/x.dat and /w/c.dat stays as it is.
                QMap<QString, int> files;
                for (auto it = Files.cbegin(); it != Files.cend(); ++it)
                    files.insert(it.key().startsWith(from) ? op.To + it.key().mid(op.From.size()) : it.key(), it.value());
                Files = files;
                QSet<QString> folders;
                for (const QString &f : std::as_const(Folders))
                    folders.insert(f == op.From ? op.To : f.startsWith(from) ? op.To + f.mid(op.From.size()) : f);
                Folders = folders;
                return true;
            }
            return false;
        }
        return false;
    }

    // The text before the last slash: /w/data/x gives /w/data, and /w gives an empty string.
    static QString Parent(const QString &p) { return p.left(p.lastIndexOf(u'/')); }
};

// The order matches DataModeNames, and checkCut turns the numbers 0 to 3 into these modes.
enum class TDataMode { Absent, Complete, Torn, Zeroed };
const char *const DataModeNames[] = {"absent", "complete", "torn", "zero-filled"};

// The bytes of one file under a data mode. A file with no unsynced change gives Durable in every
// mode. Complete gives Current and Absent gives Durable. Torn and Zeroed rebuild the file from its
// base plus the pending writes.
QByteArray Content(const TInode &inode, TDataMode mode)
{
    if (inode.Pending.empty() && !inode.Truncated)
        return inode.Durable;
    switch (mode) {
    case TDataMode::Complete: return inode.Current;
    case TDataMode::Absent: return inode.Durable;
    case TDataMode::Torn:
    case TDataMode::Zeroed: {
        // After a truncation the rebuilt file starts empty, not from the durable bytes.
        QByteArray out = inode.Truncated ? QByteArray() : inode.Durable;
        // Torn keeps the first half of the pending writes, rounded up: with 3 writes, half is 2,
        // so the first two are applied and the third is dropped.
        const size_t half = mode == TDataMode::Torn ? (inode.Pending.size() + 1) / 2 : inode.Pending.size();
        for (size_t i = 0; i < inode.Pending.size(); ++i) {
            const TWrite &w = inode.Pending[i];
            QByteArray bytes = w.Bytes;
            // With a single pending write, Torn keeps the first half of its bytes instead: 7 bytes
            // leave 3.
            if (mode == TDataMode::Torn && inode.Pending.size() == 1)
                bytes.truncate(bytes.size() / 2);
            else if (mode == TDataMode::Torn && i >= half)
                break;
            // Zeroed keeps each write's range and length but fills it with zeros, so a file grown
            // by a write grows by that many zero bytes.
            if (mode == TDataMode::Zeroed)
                bytes.fill('\0');
            // A write past the end extends the file, and any gap is filled with zeros.
            if (out.size() < w.Offset + bytes.size())
                out.resize(w.Offset + bytes.size(), '\0');
            out.replace(w.Offset, bytes.size(), bytes);
        }
        return out;
    }
    }
    // Reached only for a value outside the four modes.
    return inode.Durable;
}

// The file tree during replay. Durable is what the disk holds for names. Current is what the
// running process sees. Pending holds the name changes between the two, in run order. The
// descriptor maps let later log entries, which carry only a descriptor, find their file or folder.
struct TModel
{
    std::vector<TInode> Inodes;
    TNames Durable;
    TNames Current;
    std::vector<TNameOp> Pending;
    std::map<int, int> FdInode;     // file descriptors of files
    std::map<int, QString> FdFolder; // file descriptors of folders

    /** The states a cut now could leave: name changes chosen, then the data mode. */
    std::vector<std::vector<bool>> NameChoices() const { return Choices(Pending.size()); }

    // One vector per state, where true at index i means pending change i persisted. For n up to 5,
    // every mask is used, which is 2^n vectors, 32 at most. Above that, it returns the n+1
    // prefixes and the n sets with one change left out. For n=6 this gives 13 vectors, and leaving
    // out the last equals the 5-change prefix. Duplicates like that are caught by the hash in
    // checkCut.
    static std::vector<std::vector<bool>> Choices(size_t n)
    {
        std::vector<std::vector<bool>> out;
        if (n <= 5) {
            for (unsigned mask = 0; mask < (1u << n); ++mask) {
                std::vector<bool> c(n);
                for (size_t i = 0; i < n; ++i)
                    c[i] = (mask >> i) & 1;
                out.push_back(c);
            }
            return out;
        }
        for (size_t k = 0; k <= n; ++k) {
            std::vector<bool> prefix(n, false);
            for (size_t i = 0; i < k; ++i)
                prefix[i] = true;
            out.push_back(prefix);
        }
        for (size_t skip = 0; skip < n; ++skip) {
            std::vector<bool> c(n, true);
            c[skip] = false;
            out.push_back(c);
        }
        return out;
    }

    /** The files of a state: path to bytes, and its folders. */
    std::pair<QMap<QString, QByteArray>, QSet<QString>> State(const std::vector<bool> &choice, TDataMode mode) const
    {
        // Starts from the durable names and applies the chosen changes in run order. Apply skips
        // any whose precondition a left-out change removed. Every file takes its bytes under the
        // same data mode.
        TNames names = Durable;
        for (size_t i = 0; i < Pending.size(); ++i) {
            if (choice[i])
                names.Apply(Pending[i]);
        }
        QMap<QString, QByteArray> files;
        for (auto it = names.Files.cbegin(); it != names.Files.cend(); ++it)
            files.insert(it.key(), Content(Inodes[size_t(it.value())], mode));
        return {files, names.Folders};
    }

    // Without unsynced bytes, all four modes give the same content, so checkCut tries only one.
    bool HasUnsyncedData() const
    {
        for (const TInode &i : Inodes) {
            if (!i.Pending.empty() || i.Truncated)
                return true;
        }
        return false;
    }

    // For example, with pending changes [create in /w/a, rename in /w/b, create in /w/a] and an
    // fsync of /w/b, the first two become durable and the third stays pending.
    void SyncFolder(const QString &folder)
    {
        // The folder's changes become durable, and with them every change
        // made before them: metadata reaches the disk in order.
        size_t last = Pending.size();
        for (size_t k = 0; k < Pending.size(); ++k) {
            if (Pending[k].Folders.contains(folder))
                last = k;
        }
        // No pending change involves this folder, so the fsync changes nothing.
        if (last == Pending.size())
            return;
        for (size_t k = 0; k <= last; ++k)
            Durable.Apply(Pending[k]);
        Pending.erase(Pending.begin(), Pending.begin() + std::ptrdiff_t(last) + 1);
    }

    // The process sees the change at once, but it reaches Durable only through a later SyncFolder.
    void Record(TNameOp op)
    {
        Current.Apply(op);
        Pending.push_back(std::move(op));
    }
};

// One line of the shim's log. For an open, Length carries the open flags. For a write, DataOffset
// is where its bytes sit in the data file.
struct TLogEntry
{
    long Seq;
    QString Kind;
    int Fd;
    long Result;
    qint64 Offset;
    qint64 Length;
    qint64 DataOffset;
    QString Path;
    QString Path2;
};

// Fields are taken by position: 0 seq, 1 kind, 2 fd, 4 result, 6 offset, 7 length, 8 data offset,
// 9 path, and 10 an optional second path. Fields 3 and 5 are not read. Lines with fewer than ten
// fields, such as a trailing empty line, are skipped.
std::vector<TLogEntry> ParseLog(const QString &file)
{
    std::vector<TLogEntry> out;
    for (const QByteArray &line : ReadRaw(file).split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 10)
            continue;
        out.push_back({f[0].toLong(), QString::fromLatin1(f[1]), f[2].toInt(), f[4].toLong(), f[6].toLongLong(),
                       f[7].toLongLong(), f[8].toLongLong(), QString::fromUtf8(f[9]),
                       f.size() > 10 ? QString::fromUtf8(f[10]) : QString()});
    }
    return out;
}

// Rebuilds one state on disk: folders first, in sorted order, then each file with its exact bytes.
// The work folder itself is created even when the state holds no folder of its own.
void Materialize(const QString &work, const QMap<QString, QByteArray> &files, const QSet<QString> &folders)
{
    Wipe(work);
    QStringList sorted(folders.begin(), folders.end());
    std::sort(sorted.begin(), sorted.end());
    for (const QString &f : sorted)
        QDir().mkpath(f);
    QDir().mkpath(work);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        WriteRaw(it.key(), it.value());
}

} // namespace

// Three passes. A plain run gives the expected before and after snapshots. A run in a child under
// the shim gives the log of calls and their bytes. Replaying that log through the model checks
// every state a cut could leave. It returns 0 only when every state passes.
int PowerLoss(const TOperation &op, const QString &root, const QString &shim)
{
    const QString base = QDir(root).absolutePath();
    const QString pristine = base + QStringLiteral("/pristine");
    const QString work = base + QStringLiteral("/work");
    Wipe(base);
    QDir().mkpath(pristine + QStringLiteral("/home"));
    QDir().mkpath(pristine + QStringLiteral("/data"));
    op.Prepare(pristine);
    // The expected end is taken after Recover, the same recovery every cut state gets before
    // Compare.
    const TSnapshot before = Snapshot(pristine, op.RandomIDs);
    CopyTree(pristine, work);
    op.Run(work);
    if (op.Recover)
        op.Recover(work);
    const TSnapshot after = Snapshot(work, op.RandomIDs);

    // One logged run, with the bytes it wrote.
    Wipe(work);
    // The logged run starts from the same pristine copy the model is seeded from, so the log's
    // paths match the model's names.
    CopyTree(pristine, work);
    const QString log = base + QStringLiteral("/ops.log");
    const QString data = base + QStringLiteral("/ops.data");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The shim and its root, log and data files reach the child through its environment. HOME and
    // XDG_DATA_HOME point inside work, so files the run puts under the home folder are inside the
    // modelled tree.
    env.insert(QStringLiteral("LD_PRELOAD"), shim);
    env.insert(QStringLiteral("KORVANE_FI_ROOT"), work);
    env.insert(QStringLiteral("KORVANE_FI_LOG"), log);
    env.insert(QStringLiteral("KORVANE_FI_DATA"), data);
    env.insert(QStringLiteral("HOME"), work + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/home/.local/share"));
    child.setProcessEnvironment(env);
    // The child is this same program, started with the arguments run, the operation's name and the
    // work folder.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("run"), QString::fromLatin1(op.Name), work});
    child.waitForFinished(-1);
    // A crash or a non-zero exit stops the operation here, before any state is replayed.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::printf("FAIL %s: the logged run failed: %s\n", op.Name, child.readAll().constData());
        return 1;
    }
    const std::vector<TLogEntry> entries = ParseLog(log);
    const QByteArray bytes = ReadRaw(data);

    // The state before the run, all of it on disk.
    TModel model;
    // Seeds the model with everything already on disk: each file becomes an inode with Durable
    // equal to Current and nothing pending.
    Wipe(work);
    CopyTree(pristine, work);
    model.Durable.Folders.insert(work);
    QDirIterator it(work, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isDir()) {
            model.Durable.Folders.insert(path);
        } else {
            const QByteArray content = ReadRaw(path);
            model.Inodes.push_back({content, content, false, {}});
            model.Durable.Files.insert(path, int(model.Inodes.size() - 1));
        }
    }
    // Adds the ancestors of work as durable folders, so Parent checks for entries at the top of
    // work succeed. For /tmp/x/work this adds /tmp/x and /tmp, then the parent is empty and the
    // loop stops.
    for (QString parent = work; parent.size() > 1;) {
        parent = TNames::Parent(parent);
        if (!parent.isEmpty())
            model.Durable.Folders.insert(parent);
    }
    model.Current = model.Durable;

    // Hashes of states already checked, so that a state reached from several cuts or choices is
    // checked only once.
    QSet<QByteArray> seen;
    int states = 0;
    int failures = 0;
    // done is the number of log entries applied. Only the cut after the last entry counts as
    // acknowledged, and that flag enters the hash, so the final state is checked as acknowledged
    // even if an earlier cut produced the same files.
    const auto checkCut = [&](size_t done) {
        const bool acknowledged = done == entries.size();
        const int modes = model.HasUnsyncedData() ? 4 : 1;
        for (const std::vector<bool> &choice : model.NameChoices()) {
            for (int m = 0; m < modes; ++m) {
                const TDataMode mode = modes == 1 ? TDataMode::Complete : TDataMode(m);
                const auto [files, folders] = model.State(choice, mode);
                // The hash covers each path, a NUL byte, and its content in the map's sorted
                // order, then the sorted folders. The NUL keeps a path and its content from
                // running together.
                QCryptographicHash hash(QCryptographicHash::Sha1);
                hash.addData(QByteArrayView(acknowledged ? "A" : "-"));
                for (auto f = files.cbegin(); f != files.cend(); ++f) {
                    hash.addData(f.key().toUtf8());
                    hash.addData(QByteArrayView("\0", 1));
                    hash.addData(f.value());
                }
                QStringList sortedFolders(folders.begin(), folders.end());
                sortedFolders.sort();
                for (const QString &f : sortedFolders)
                    hash.addData(f.toUtf8() + '/');
                if (seen.contains(hash.result()))
                    continue;
                seen.insert(hash.result());
                ++states;
                Materialize(work, files, folders);
                QString failure;
                try {
                    if (op.Recover)
                        op.Recover(work);
                    failure = Compare(op, before, after, Snapshot(work, op.RandomIDs), acknowledged, true);
                } catch (const EKorvaneError &e) {
                    failure = QStringLiteral("the next start fails: ") + e.detail();
                }
                if (!failure.isEmpty()) {
                    ++failures;
                    // Counts the name changes this state persisted, for the report.
                    int persisted = 0;
                    for (const bool c : choice)
                        persisted += c;
                    std::printf("FAIL %s power cut after operation %zu of %zu (%s data, %d of %zu name changes "
                                "persisted): %s\n",
                                op.Name, done, entries.size(), DataModeNames[int(mode)], persisted,
                                model.Pending.size(), qPrintable(failure));
                    // Leaves the failing state in the work folder to look at.
                    if (qEnvironmentVariableIsSet("KORVANE_POWERLOSS_STOP"))
                        std::exit(1);
                }
            }
        }
    };

    // A cut before any logged call: the pristine tree.
    checkCut(0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const TLogEntry &e = entries[i];
        // Calls that failed change nothing in the model, but a cut is still checked after them.
        if (e.Result >= 0) {
            if (e.Kind == u"open") {
                if (model.Current.Folders.contains(e.Path)) {
                    model.FdFolder[int(e.Result)] = e.Path;
                } else {
                    // An open of an unknown path adds an empty inode and a pending Create in its
                    // parent folder. Reopening a known file with O_TRUNC empties its current
                    // content and marks it truncated.
                    int inode = model.Current.Files.value(e.Path, -1);
                    if (inode < 0) {
                        model.Inodes.push_back({});
                        inode = int(model.Inodes.size() - 1);
                        model.Record({TNameKind::Create, {}, e.Path, inode, {TNames::Parent(e.Path)}});
                    } else if (e.Length & O_TRUNC) {
                        model.Inodes[size_t(inode)].Current.clear();
                        model.Inodes[size_t(inode)].Pending.clear();
                        model.Inodes[size_t(inode)].Truncated = true;
                    }
                    model.FdInode[int(e.Result)] = inode;
                }
            } else if (e.Kind == u"write" && model.FdInode.count(e.Fd) && e.DataOffset >= 0) {
                TInode &inode = model.Inodes[size_t(model.FdInode[e.Fd])];
                const QByteArray w = bytes.mid(e.DataOffset, e.Length);
                if (inode.Current.size() < e.Offset + w.size())
                    inode.Current.resize(e.Offset + w.size(), '\0');
                inode.Current.replace(e.Offset, w.size(), w);
                inode.Pending.push_back({e.Offset, w});
            } else if (e.Kind == u"fsync") {
                if (model.FdInode.count(e.Fd)) {
                    TInode &inode = model.Inodes[size_t(model.FdInode[e.Fd])];
                    inode.Durable = inode.Current;
                    inode.Pending.clear();
                    inode.Truncated = false;
                } else if (model.FdFolder.count(e.Fd)) {
                    model.SyncFolder(model.FdFolder[e.Fd]);
                }
            } else if (e.Kind == u"close") {
                model.FdInode.erase(e.Fd);
                model.FdFolder.erase(e.Fd);
            } else if (e.Kind == u"rename") {
                // A rename across folders becomes durable through an fsync of either folder.
                QStringList folders{TNames::Parent(e.Path)};
                if (TNames::Parent(e.Path2) != folders.front())
                    folders << TNames::Parent(e.Path2);
                model.Record({TNameKind::Rename, e.Path, e.Path2, -1, folders});
            } else if (e.Kind == u"hardlink") {
                model.Record({TNameKind::Link, e.Path, e.Path2, -1, {TNames::Parent(e.Path2)}});
            } else if (e.Kind == u"unlink") {
                model.Record({TNameKind::Unlink, e.Path, {}, -1, {TNames::Parent(e.Path)}});
            } else if (e.Kind == u"mkdir") {
                model.Record({TNameKind::Mkdir, {}, e.Path, -1, {TNames::Parent(e.Path)}});
            } else if (e.Kind == u"rmdir") {
                model.Record({TNameKind::Rmdir, e.Path, {}, -1, {TNames::Parent(e.Path)}});
            }
        }
        // A cut after each entry, whatever its kind.
        checkCut(i + 1);
    }
    // trials counts the distinct states checked, not the cuts.
    std::printf("FIGURES %s powerloss trials=%d failures=%d operations=%zu\n", op.Name, states, failures,
                entries.size());
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

} // namespace korvane::fault
