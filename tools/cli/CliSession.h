// What every command of korvane-cli opens: the data folder, the account
// named with --user and its logged-in session, by the program's own rules.
//
// A writing command works on the data folder itself and holds the
// single-instance lock while it runs, so it never meets the desktop
// program or another writing command there. A reading command never
// writes: it logs in on a private copy of the shared files and the
// account's folder, where the login's own housekeeping (the projection
// brought up to today) may write what it likes.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace korvane {
class TSingleInstance;
class TUser;
} // namespace korvane

namespace korvane::cli {

class TCliArgs;

enum class TAccess { Read, Write };

class TCliSession
{
public:
    /**
     * Points the program at the data folder (--data-folder, else the
     * program's own). A writing session takes the lock (TCliError with
     * exBusy when Korvane works on the folder). Then the program starts as
     * the desktop program does (StartProgram: settings, subsystems,
     * accounts, upgrade state, string table), except that the shipped files
     * are the program's to install: a command never adds files of its own
     * accord.
     */
    TCliSession(const TCliArgs &Args, TAccess Access);
    ~TCliSession();
    TCliSession(const TCliSession &) = delete;
    TCliSession &operator=(const TCliSession &) = delete;

    /**
     * Finds the account of --user, checks its password (from
     * --password-file, else typed on the terminal) and logs it in.
     */
    TUser &LogIn();
    /**
     * Loads the shared dictionaries for a reading command without an account:
     * from a private copy of the data folder's shared files, completed with
     * the installation's shipped files the data folder lacks (a data folder
     * Korvane never started on, or none at all).
     */
    void LoadDictionariesWithoutAccount();
    /** Commits and logs off; errors propagate. */
    void Close();

    TAccess Access() const { return m_access; }
    /** The data folder the command names (never the private copy). */
    const QString &DataFolderPath() const { return m_dataFolder; }

    /** True while a writing session has a user logged in. */
    static bool WritingSessionOpen();

private:
    /** The account's password, or empty for an account without one and no --password-file. */
    QString ObtainPassword(const TUser &User) const;
    /**
     * Copies the shared files and @p UserFolder (when given) into a private
     * folder and points the program there; returns the copy of @p UserFolder.
     */
    QString MakePrivateCopy(const QString &UserFolder);

    const TCliArgs &m_args;
    TAccess m_access;
    QString m_dataFolder;
    std::unique_ptr<TSingleInstance> m_lock;
    std::unique_ptr<QTemporaryDir> m_copy;
};

/**
 * Takes the data folder's lock for a writing command, waiting --wait
 * seconds (default 5, 0 for not at all) for a holder to end. TCliError with
 * exBusy, naming the holder and what was not written, when it stays taken;
 * exFailed when the lock file cannot be made.
 */
void AcquireDataFolder(TSingleInstance &Lock, const TCliArgs &Args, const QString &DataFolder);

/**
 * Runs @p Body in a session. A deliberate failure (TCliError) logs off
 * normally. Any other failure of a writing session ends the program at
 * once, as the desktop program does after an unexpected error, so that
 * changes half made in memory are never committed.
 */
void InSession(const TCliArgs &Args, TAccess Access, const std::function<void(TCliSession &)> &Body);

} // namespace korvane::cli
