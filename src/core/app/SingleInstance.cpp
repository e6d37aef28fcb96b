/*
 * Implements the data-folder lock. TSingleInstance opens a lock file inside the folder and takes
 * an exclusive flock on it, retrying until a deadline. While it holds the lock, it writes a few
 * key=value lines about itself into the file. Holder reads those lines back from another process,
 * ParseLockHolder turns them into a TLockHolder, and Describe builds the message text. Only the
 * flock decides ownership; Release empties the file's content. ServerNameFor derives a local
 * socket path from the folder's identity and the user id.
 */
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

const QString ProgramName = QStringLiteral("Korvane");
/** The longest lock file read for a message; a holder writes a few dozen bytes. */
constexpr qint64 MaxLockFileBytes = 4096;

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray HolderContent(const QString &program)
{
    QByteArray text;
    // One key=value per line, each ending in a newline, the form ParseLockHolder reads; since is
    // written in UTC, ISO format.
    text += "pid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    text += "program=" + program.toUtf8() + '\n';
    text += "host=" + QSysInfo::machineHostName().toUtf8() + '\n';
    text += "since=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n';
    return text;
}

} // namespace

bool TLockHolder::IsProgram() const
{
    // An exact, case-sensitive match against "Korvane".
    return Program == ProgramName;
}

QString TLockHolder::Describe() const
{
    if (!Known())
        return QStringLiteral("another process");
    // An empty program name gives "a process"; any other name is shown as written.
    const QString who = IsProgram()       ? QStringLiteral("the Korvane program")
                        : Program.isEmpty() ? QStringLiteral("a process")
                                            : Program;
    QString details = QStringLiteral("process %1").arg(Pid);
    // The host is named only when it differs from this machine's name.
    if (!Host.isEmpty() && Host != QSysInfo::machineHostName())
        details += QStringLiteral(" on %1").arg(Host);
    if (Since.isValid())
        details += QStringLiteral(", since %1").arg(Since.toLocalTime().toString(QStringLiteral("d MMM yyyy HH:mm:ss")));
    return QStringLiteral("%1 (%2)").arg(who, details);
}

TLockHolder ParseLockHolder(const QByteArray &content)
{
    TLockHolder holder;
    for (const QByteArray &line : content.split('\n')) {
        // Lines with no '=' or starting with it are skipped, as are unknown keys; a repeated key
        // keeps its last value.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        // Values are trimmed and cut to 200 characters, so a damaged file cannot produce an
        // overlong message.
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed().left(200);
        if (key == "pid") {
            bool ok = false;
            const qint64 pid = value.toLongLong(&ok);
            // A pid that does not parse or is not positive stays 0, which makes Known() false.
            holder.Pid = ok && pid > 0 ? pid : 0;
        } else if (key == "program") {
            holder.Program = value;
        } else if (key == "host") {
            holder.Host = value;
        } else if (key == "since") {
            // A date that does not parse gives an invalid QDateTime, which Describe leaves out.
            holder.Since = QDateTime::fromString(value, Qt::ISODate);
        }
    }
    return holder;
}

QString TSingleInstance::LockFileName()
{
    return QStringLiteral(".korvane.lock");
}

QString TSingleInstance::LockPathFor(const QString &dataFolder)
{
    return QDir(dataFolder).absoluteFilePath(LockFileName());
}

QString TSingleInstance::ServerNameFor(const QString &dataFolder)
{
    // The folder itself (device and inode) names it, so every path that
    // reaches it gives one name; the account keeps users apart.
    QByteArray identity;
    struct stat st;
    // Device and inode identify the folder. When stat fails, the canonical path stands in, or the
    // absolute path for a folder that does not exist.
    if (::stat(QFile::encodeName(dataFolder).constData(), &st) == 0) {
        identity = QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
    } else {
        const QFileInfo info(dataFolder);
        identity = (info.exists() ? info.canonicalFilePath() : QDir(dataFolder).absolutePath()).toUtf8();
    }
    // Appending the user id gives two accounts on one folder different sockets.
    identity += '/' + QByteArray::number(::getuid());
    // Only 16 hex digits of the SHA-1 are kept, giving a short name such as
    // "korvane-0123456789abcdef.sock" within socket path limits.
    const QByteArray key = QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16);
    // XDG_RUNTIME_DIR is used only when it names an existing folder; otherwise the system
    // temporary folder is used.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("korvane-") + QString::fromLatin1(key) + QStringLiteral(".sock"));
}

// The program name falls back to the application's name, then to "korvane" when no
// QCoreApplication exists.
TSingleInstance::TSingleInstance(const QString &dataFolder, const QString &program)
    : m_path(LockPathFor(dataFolder)),
      m_program(!program.isEmpty() ? program
                : QCoreApplication::instance() ? QCoreApplication::applicationName()
                                               : QStringLiteral("korvane"))
{
}

TSingleInstance::~TSingleInstance()
{
    Release();
}

bool TSingleInstance::TryAcquire(int waitMs)
{
    // A call while the lock is already held succeeds without touching the file.
    if (IsHeld())
        return true;
    // Cleared so that Busy and ErrorString describe only this attempt.
    m_busy = false;
    m_error.clear();
    const QByteArray path = QFile::encodeName(m_path);
    // Never through a link: the holder's details are written into this file.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("cannot open the lock file %1: %2").arg(m_path, SystemError(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = QStringLiteral("the lock file %1 is not a plain file").arg(m_path);
        ::close(fd);
        return false;
    }
    // A negative wait counts as 0, which means a single try.
    const QDeadlineTimer deadline(qMax(0, waitMs));
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        const int error = errno;
        // A try interrupted by a signal is repeated at once.
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK) {
            m_error = QStringLiteral("cannot lock %1: %2").arg(m_path, SystemError(error));
            ::close(fd);
            return false;
        }
        const qint64 left = deadline.remainingTime();
        // Busy is set only once the time is spent; with waitMs 0, the first EWOULDBLOCK returns
        // false as busy.
        if (left <= 0) {
            m_busy = true;
            ::close(fd);
            return false;
        }
        // Sleeps at most 20 ms between tries, less near the deadline. A 50 ms wait tries at about
        // 0, 20, 40 and 50 ms.
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 20)));
    }
    // The descriptor stays open while the lock is held, because closing it would drop the flock.
    m_fd = fd;
    // Who holds it, for the messages of those who find it taken. A failure
    // here leaves the lock as sound as before: the content only informs.
    const QByteArray content = HolderContent(m_program);
    // Truncating first leaves no tail from a longer earlier content.
    if (::ftruncate(m_fd, 0) == 0)
        (void)!::pwrite(m_fd, content.constData(), static_cast<size_t>(content.size()), 0);
    return true;
}

bool TSingleInstance::IsHeld() const
{
    return m_fd >= 0;
}

void TSingleInstance::Release()
{
    // With nothing held this returns at once, so the destructor after an explicit Release does
    // nothing.
    if (m_fd < 0)
        return;
    // The file stays (removing it would let a later holder lock a name
    // another process has already opened); only its details go.
    (void)!::ftruncate(m_fd, 0);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Makes IsHeld false, so a later TryAcquire opens the file afresh.
    m_fd = -1;
}

TLockHolder TSingleInstance::Holder() const
{
    // Opened read-only without taking the lock, so it can be read while another process holds it;
    // a missing file gives an unknown holder.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};
    // Only the first MaxLockFileBytes are read.
    QByteArray content(MaxLockFileBytes, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, content.data(), static_cast<size_t>(content.size()), 0);
    ::close(fd);
    // An empty file, as Release leaves it, or a failed read gives Pid 0, which Describe reports as
    // "another process".
    if (got <= 0)
        return {};
    content.truncate(got);
    return ParseLockHolder(content);
}

} // namespace korvane
