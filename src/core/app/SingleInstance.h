// Keeps two copies of the program (or the program and a writing command-line
// tool) from working on the same data folder at once.
//
// The lock is an advisory lock (flock) on a file inside the data folder, so
// one folder reached through other paths, links or mounts has one lock, and
// the kernel releases it whenever its holder ends: a crash, a kill or a power
// cut never leaves a lock behind. The file's content (process, program, since
// when) only serves messages; it never decides who holds the folder.
#pragma once

#include <QDateTime>
#include <QString>

namespace korvane {

/** Who holds a data folder's lock, as its lock file tells (for messages only). */
struct TLockHolder
{
    qint64 Pid = 0;
    /** The holder's program: "Korvane" for the desktop program, "korvane-cli", ... */
    QString Program;
    QString Host;
    QDateTime Since;

    bool Known() const { return Pid > 0; }
    /** True when the holder is the desktop program. */
    bool IsProgram() const;
    /**
     * "the Korvane program (process 1234, since 13 Dec 2026 20:31:05)",
     * "korvane-cli (process ...)", or "another process" when the file tells
     * nothing.
     */
    QString Describe() const;
};

class TSingleInstance
{
public:
    /**
     * A lock for the data folder @p dataFolder held in the name of
     * @p program (default: the application's name); nothing is taken yet.
     */
    explicit TSingleInstance(const QString &dataFolder, const QString &program = {});
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    /**
     * Takes the lock, waiting at most @p waitMs for a holder to end. False
     * when another process holds it (Busy()) or the lock file cannot be
     * made or locked (ErrorString()).
     */
    bool TryAcquire(int waitMs = 0);
    bool IsHeld() const;
    void Release();

    /** After a refused TryAcquire: true when another process holds the lock. */
    bool Busy() const { return m_busy; }
    /** After a refused TryAcquire that is not Busy(): why the lock could not be taken. */
    const QString &ErrorString() const { return m_error; }
    /** Who holds the lock, as its file tells now. */
    TLockHolder Holder() const;

    /** The lock file's path for a data folder: a hidden file inside it. */
    static QString LockPathFor(const QString &dataFolder);
    /** The lock file's name (backups and copies leave it out). */
    static QString LockFileName();
    /**
     * The local socket a running program listens on for later starts on
     * the same data folder: one per folder (however it is reached) and
     * per login account.
     */
    static QString ServerNameFor(const QString &dataFolder);

private:
    QString m_path;
    QString m_program;
    int m_fd = -1;
    bool m_busy = false;
    QString m_error;
};

/** Parses a lock file's content (tests use it too). */
TLockHolder ParseLockHolder(const QByteArray &content);

} // namespace korvane
