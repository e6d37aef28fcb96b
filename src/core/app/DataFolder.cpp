/*
 * Finds the program's shared data folder, creates it when needed and keeps it private to its
 * owner. A path set through SetDataFolder is used in place of the platform's generic data location
 * plus "/Korvane". DataFolderLocation only computes that path, DataFolder also creates the folder
 * with mode 0700 through MakePrivateFolder, and TightenDataFolder narrows the permissions of an
 * existing folder and everything in it. Single files are looked up through FindFileNoCase, so a
 * name that differs only in letter case still resolves.
 */
#include "DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace korvane {

namespace {
// A function-local static, so the override exists on first use whatever the order of
// initialization; it stays empty until SetDataFolder gives it a value.
QString &Override()
{
    static QString folder;
    return folder;
}
} // namespace

QString DataFolderLocation()
{
    QString folder = Override();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Korvane");
    // cleanPath removes a trailing slash and doubled separators, so "/x//Korvane/" becomes
    // "/x/Korvane".
    return QDir::cleanPath(folder);
}

QString DataFolder()
{
    const QString folder = DataFolderLocation();
    if (!QFileInfo(folder).isDir())
        MakePrivateFolder(folder);
    return folder;
}

bool DataFolderExists()
{
    return QFileInfo(DataFolderLocation()).isDir();
}

bool MakePrivateFolder(const QString &folder)
{
    // Only missing parents are made, with mkpath's usual permissions; the folder itself is made
    // with POSIX mkdir so that its mode can be set.
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        return false;
    const QByteArray path = QFile::encodeName(folder);
    // mkdir fails on an existing path, which is how an existing folder yields false.
    if (::mkdir(path.constData(), 0700) != 0)
        return false;
    // mkdir's mode is cut by the umask; 0700 is never widened by it, but an
    // umask may cut the owner's bits too.
    return ::chmod(path.constData(), 0700) == 0;
}

int TightenDataFolder()
{
    const QString folder = DataFolderLocation();
    struct stat st;
    const QByteArray root = QFile::encodeName(folder);
    // Nothing is walked when the root is missing, is a link (lstat does not follow it), is not a
    // directory, or has no group or other bits. For example, mode 0755 & 077 gives 055, so the
    // walk runs, while 0700 gives 0 and the function returns 0.
    if (::lstat(root.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 077) == 0)
        return 0;
    int changed = 0;
    const auto tighten = [&changed](const QByteArray &path) {
        struct stat entry;
        if (::lstat(path.constData(), &entry) != 0 || S_ISLNK(entry.st_mode))
            return;
        // All mode bits, including setuid and sticky (07777), are compared. A file at 0644 becomes
        // 0600 and counts as one change; a file already at 0600 is left alone and not counted.
        const mode_t wanted = S_ISDIR(entry.st_mode) ? 0700 : 0600;
        if ((entry.st_mode & 07777) != wanted && ::chmod(path.constData(), wanted) == 0)
            ++changed;
    };
    // Hidden and System make dot-files and special entries part of the walk; without
    // FollowSymlinks the iterator does not descend through linked folders.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        tighten(QFile::encodeName(it.next()));
    // The root itself is changed after its contents and counted like any other entry.
    tighten(root);
    return changed;
}

QString DataFile(const QString &name)
{
    return FindFileNoCase(DataFolderLocation(), name);
}

void SetDataFolder(const QString &folder)
{
    Override() = folder;
}

QString FindFileNoCase(const QString &folder, const QString &name)
{
    // The exact spelling is tried first, so the usual case needs no directory listing.
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    // Files may come from an installation on a case-insensitive file system.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The entries are sorted by name, so the first case-insensitive match in that order wins when
    // several spellings exist.
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    // When nothing matches, the exact path comes back, and no entry exists at it.
    return exact;
}

} // namespace korvane
