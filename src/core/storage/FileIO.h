// Plain file access for the storage layer: whole writes with short writes
// checked, and the crash-safe replacement of a file's contents.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace korvane {

/**
 * The temporary name used while a file is rewritten: the extension, dot
 * included, replaced by "tmp" ("LI.DAT" gives "LItmp").
 */
QString TemporaryNameFor(const QString &fileName);

/** An owned POSIX file descriptor; every failure throws EXMLIOError. */
class TPosixFile
{
public:
    enum class Access { Read, ReadWrite, CreateNew };

    TPosixFile() = default;
    TPosixFile(const QString &fileName, Access access);
    TPosixFile(const TPosixFile &) = delete;
    TPosixFile &operator=(const TPosixFile &) = delete;
    TPosixFile(TPosixFile &&other) noexcept;
    TPosixFile &operator=(TPosixFile &&other) noexcept;
    ~TPosixFile();

    int fd() const { return m_fd; }
    const QString &fileName() const { return m_fileName; }
    qint64 Size() const;
    /** Reads exactly @p count bytes at @p offset. */
    void ReadAt(qint64 offset, void *buffer, qint64 count) const;
    /** Reads up to @p count bytes at @p offset; returns how many there were. */
    qint64 ReadSomeAt(qint64 offset, void *buffer, qint64 count) const;
    void WriteAt(qint64 offset, const void *buffer, qint64 count);
    /** Flushes the file to the disk; a failure keeps the file open and throws. */
    void Sync();
    void Close();

private:
    int m_fd = -1;
    QString m_fileName;
};

/** The whole content of a file; EXMLIOError when it cannot be read. */
QByteArray ReadWholeFile(const QString &fileName);

/**
 * Replaces a file's content without ever leaving neither the old nor the new
 * file behind: a leftover temporary file is removed, the temporary file is
 * written by @p writer, synced and closed, renamed over the file, and the
 * folder is synced. Until the rename the old file is untouched; on any
 * failure before it the temporary file is removed and EXMLIOError is thrown.
 */
void ReplaceFileSafely(const QString &fileName, const std::function<void(TPosixFile &)> &writer,
                       const std::function<void()> &onReplaced = {});
void ReplaceFileSafely(const QString &fileName, const QByteArray &content);

/** Makes renames and creations inside the file's folder durable. */
void SyncFolderOf(const QString &fileName);

namespace fault_injection {
/** Replaces fsync for tests that inject sync failures; nullptr restores it. */
using SyncFunction = int (*)(int fd);
void SetSyncFunction(SyncFunction function);
} // namespace fault_injection

} // namespace korvane
