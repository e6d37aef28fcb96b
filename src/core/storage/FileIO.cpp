/*
 * Wraps POSIX descriptors for the storage layer and replaces files by writing a temporary file
 * beside them and renaming it over the target. TPosixFile owns one descriptor, retries calls that
 * a signal interrupts, loops over short reads and writes, and turns every failure into an
 * EXMLIOError whose detail holds the action, the file name and the system's reason.
 * ReplaceFileSafely runs its steps in a fixed order: remove any leftover temporary file, create it
 * exclusively, let the caller's writer fill it, sync, close, rename, then sync the folder. Every
 * sync goes through one hook, which tests can replace to make syncs fail.
 */
#include "FileIO.h"

#include "VarConsts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

// The test hook; while it is null, DoSync calls the real fsync.
fault_injection::SyncFunction g_sync = nullptr;

int DoSync(int fd)
{
    return g_sync ? g_sync(fd) : ::fsync(fd);
}

// The message part stays empty, as for all storage errors; the detail is built from the action,
// the file name and the system text for err.
[[noreturn]] void IoError(const QString &what, const QString &fileName, int err)
{
    throw EXMLIOError({}, QStringLiteral("%1 %2: %3").arg(what, fileName, QString::fromLocal8Bit(std::strerror(err))));
}

} // namespace

void fault_injection::SetSyncFunction(SyncFunction function)
{
    g_sync = function;
}

// Cuts at the last dot only when that dot lies in the file-name part. For "data.d/LI" the dot
// belongs to the folder, so "tmp" is appended, giving "data.d/LItmp". A name with no dot and no
// slash has both indexes at -1 and also gets "tmp" appended.
QString TemporaryNameFor(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot > slash)
        return fileName.left(dot) + QStringLiteral("tmp");
    return fileName + QStringLiteral("tmp");
}

// Close-on-exec keeps the descriptor out of child processes. CreateNew adds O_EXCL, so the open
// fails when the name already exists instead of reusing that file.
TPosixFile::TPosixFile(const QString &fileName, Access access) : m_fileName(fileName)
{
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    case Access::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    const QByteArray path = QFile::encodeName(fileName);
    do {
        // Korvane's files hold personal records: readable by their owner only.
        m_fd = ::open(path.constData(), flags, 0600);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        IoError(QStringLiteral("cannot open"), fileName, errno);
}

// The source is left holding -1, so its destructor closes nothing.
TPosixFile::TPosixFile(TPosixFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_fileName(std::move(other.m_fileName))
{}

// Closes its own descriptor before taking over the other one's; assigning an object to itself
// changes nothing.
TPosixFile &TPosixFile::operator=(TPosixFile &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_fileName = std::move(other.m_fileName);
    }
    return *this;
}

// Close errors are ignored here; call Close to have them reported.
TPosixFile::~TPosixFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 TPosixFile::Size() const
{
    struct stat st
    {};
    if (::fstat(m_fd, &st) != 0)
        IoError(QStringLiteral("cannot read the size of"), m_fileName, errno);
    return st.st_size;
}

// Stops early only at end of file, where pread returns 0, so a result below count means the file
// is shorter. EINTR retries the same chunk.
qint64 TPosixFile::ReadSomeAt(qint64 offset, void *buffer, qint64 count) const
{
    auto *p = static_cast<char *>(buffer);
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_fd, p + done, size_t(count - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            IoError(QStringLiteral("cannot read"), m_fileName, errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// A negative offset or count is rejected with the same error as a file that is too short.
void TPosixFile::ReadAt(qint64 offset, void *buffer, qint64 count) const
{
    if (offset < 0 || count < 0 || ReadSomeAt(offset, buffer, count) != count)
        throw EXMLIOError({}, QStringLiteral("cannot read %1 bytes at %2 of %3: the file ends before")
                                  .arg(count)
                                  .arg(offset)
                                  .arg(m_fileName));
}

// A pwrite that returns 0 would make this loop run forever, so it is reported as EIO.
void TPosixFile::WriteAt(qint64 offset, const void *buffer, qint64 count)
{
    const auto *p = static_cast<const char *>(buffer);
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(m_fd, p + done, size_t(count - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            IoError(QStringLiteral("cannot write"), m_fileName, errno);
        }
        if (n == 0)
            IoError(QStringLiteral("cannot write"), m_fileName, EIO);
        done += n;
    }
}

void TPosixFile::Sync()
{
    if (DoSync(m_fd) != 0)
        IoError(QStringLiteral("cannot flush"), m_fileName, errno);
}

// m_fd is cleared before close, so the destructor never closes the number again, even when this
// call throws. EINTR from close is treated as success.
void TPosixFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR)
        IoError(QStringLiteral("cannot close"), m_fileName, errno);
}

// Takes the size from fstat, then reads exactly that many bytes; a file that shrinks between the
// two steps makes ReadAt throw. An empty file gives an empty array.
QByteArray ReadWholeFile(const QString &fileName)
{
    TPosixFile file(fileName, TPosixFile::Access::Read);
    const qint64 size = file.Size();
    QByteArray data(size, Qt::Uninitialized);
    file.ReadAt(0, data.data(), size);
    return data;
}

void SyncFolderOf(const QString &fileName)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        IoError(QStringLiteral("cannot open the folder of"), fileName, errno);
    const int rc = DoSync(fd);
    // errno is saved before close, because close may overwrite it.
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        IoError(QStringLiteral("cannot flush the folder of"), fileName, err);
}

// The leftover is unlinked first because O_EXCL would otherwise make CreateNew fail on it. A
// failure anywhere from creation to close unlinks the partial temporary file and rethrows.
// onReplaced runs after the rename but before the folder sync, so it runs before the rename is
// durable.
void ReplaceFileSafely(const QString &fileName, const std::function<void(TPosixFile &)> &writer,
                       const std::function<void()> &onReplaced)
{
    const QString tmpName = TemporaryNameFor(fileName);
    const QByteArray tmpPath = QFile::encodeName(tmpName);
    // A temporary file left by an interrupted save is never trusted.
    if (::unlink(tmpPath.constData()) != 0 && errno != ENOENT)
        IoError(QStringLiteral("cannot remove the leftover"), tmpName, errno);

    try {
        TPosixFile tmp(tmpName, TPosixFile::Access::CreateNew);
        writer(tmp);
        tmp.Sync();
        tmp.Close();
    } catch (...) {
        ::unlink(tmpPath.constData());
        throw;
    }
    if (::rename(tmpPath.constData(), QFile::encodeName(fileName).constData()) != 0) {
        const int err = errno;
        ::unlink(tmpPath.constData());
        IoError(QStringLiteral("cannot replace"), fileName, err);
    }
    if (onReplaced)
        onReplaced();
    SyncFolderOf(fileName);
}

void ReplaceFileSafely(const QString &fileName, const QByteArray &content)
{
    // The lambda captures content by reference, which holds because the writer runs within this
    // call.
    ReplaceFileSafely(fileName, [&content](TPosixFile &file) { file.WriteAt(0, content.constData(), content.size()); });
}

} // namespace korvane
