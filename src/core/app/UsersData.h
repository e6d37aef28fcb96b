// User accounts: the account record and its file "LI.DAT", the user folders
// ("usr" followed by a number) under the shared data folder, the account
// list and the current user whose personal data the energy formulas read.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

enum TSex : int32_t {
    sexMale = 0,
    sexFemale = 1,
};

class TUser
{
public:
    /** An account without folder and with every field empty or zero. */
    TUser() = default;
    TUser(const TUser &) = delete;
    TUser &operator=(const TUser &) = delete;

    /**
     * A new account with a new user folder of its own, named "usr" and a
     * random number from 0 to 999999. EUserCreationError when the folder
     * cannot be created.
     */
    static std::unique_ptr<TUser> Create();
    /**
     * Reads an account file; the account's folder is the file's folder.
     * EInvalidXMLFile for a damaged file or a missing or malformed required
     * attribute (EXMLIOError when unreadable).
     */
    static std::unique_ptr<TUser> CreateFromLogFile(const QString &LogFileName);

    /** The account file of this account's folder ("LI.DAT" in any letter case). */
    QString LogFileName() const;
    /**
     * Writes "LI.DAT" into the account's folder; running out of memory skips
     * the save. EInternalError for an account without folder.
     */
    void SaveLogFile() const;
    /**
     * Deletes every file directly inside the account's folder, then the
     * folder. EWriteError when the folder is missing or cannot be removed.
     */
    void EraseFromDisk() const;
    /** Whole years from the birth date to today, years of 365.25 days. */
    int GetUserAge() const;
    /** Makes this account the current user. */
    void Login();

    /** True when the account is protected by a password. */
    bool HasPassword() const { return !UPass.isEmpty(); }
    /** Sets the password (empty: none); only its hash is kept. */
    void SetPassword(const QString &Password);
    /**
     * The login check: true when @p Typed is the account's password (an
     * account without password takes only an empty text). A password that an
     * older file kept in the clear is replaced by its hash on the first
     * successful check, as is a hash of another cost; the file is then saved.
     */
    bool CheckPassword(const QString &Typed);

    QString UName;
    /** Full path of the user folder; not stored, it is where the file was read from. */
    QString UDir;
    /** The stored password: empty (none) or its hash; older files may hold it in the clear. */
    QString UPass;
    bool UAutoLogin = false;
    double UHeight = 0;
    double UBirthDate = 0;
    double UCreationDate = 0;
    TSex USex = sexMale;
    int32_t UActivityLevel = 0;
    bool UFreqFoodsUpgraded = false;
    bool UFoodLogsUpgraded = false;
};

/** Whole years from @p birthDate to @p onDate, years of 365.25 days (truncated). */
int AgeInYears(double birthDate, double onDate);

/** The account list, in the order the folders were found, new accounts appended. */
const std::vector<std::unique_ptr<TUser>> &UserList();
/**
 * Replaces the account list by the accounts of the shared data folder: every
 * sub-folder whose name starts with "usr" (any letter case), in name order.
 * EUserLogInfoMissing for such a folder without "LI.DAT"; the list is then
 * left as it was. Nobody is logged in afterwards.
 */
void LoadUserList();
/** Appends an account to the list and returns it. */
TUser &AddUser(std::unique_ptr<TUser> User);
/**
 * Erases an account of the list from disk and removes it from the list (the
 * current user becomes none when it was that account). Errors of the
 * erasure propagate, leaving the account in the list.
 */
void DeleteUser(TUser &User);
/** Empties the account list; nobody is logged in. */
void FreeUserList();

/** The logged-in account, or none. */
TUser *CurrentUser();
/** Nobody is logged in afterwards. */
void ClearCurrentUser();

} // namespace korvane
