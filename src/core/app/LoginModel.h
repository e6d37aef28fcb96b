// The rules of the "Login..." window: the accounts it offers, the password
// check before a login or a deletion, and the deletion itself.
#pragma once

#include "UserChecks.h"

#include <QString>
#include <QStringList>

namespace korvane {

class TUser;

class TLoginModel
{
public:
    /** The account names, in account-list order. */
    QStringList Names() const;
    /** False when there is no account: the list, "Login User" and "Delete User" are disabled. */
    bool HasAccounts() const;

    /**
     * "Login User": when @p Password is the password of the account at
     * @p Index (an account without one takes only an empty text) the account
     * logs in; otherwise "Invalid password". No account at @p Index: nothing.
     */
    TEntryCheck Login(int Index, const QString &Password);

    /**
     * Before "Delete User" asks: an account protected by a password is
     * deleted only by whoever typed it ("Invalid password" otherwise).
     */
    TEntryCheck CheckDelete(int Index, const QString &Password);
    /** "Do you really want to delete " with the name and "?"; empty without an account at @p Index. */
    QString DeleteQuestion(int Index) const;
    /** Erases the account at @p Index from disk and from the account list. */
    void Delete(int Index);

private:
    TUser *Account(int Index) const;
};

} // namespace korvane
