/*
 * Answers the login window's questions about the shared account list, by index: the names, the
 * login, the check before a deletion, and the deletion itself. Every index passes through Account,
 * which turns an index outside the list into null. Each action then does nothing for such an index
 * and gives a default check.
 */
#include "LoginModel.h"

#include "Session.h"
#include "UsersData.h"

namespace korvane {

namespace {

TEntryCheck InvalidPassword()
{
    return {QStringLiteral("Invalid password"), ufPassword};
}

} // namespace

QStringList TLoginModel::Names() const
{
    QStringList names;
    for (const auto &user : UserList())
        names << user->UName;
    return names;
}

bool TLoginModel::HasAccounts() const
{
    return !UserList().empty();
}

TUser *TLoginModel::Account(int Index) const
{
    if (Index < 0 || Index >= int(UserList().size()))
        return nullptr;
    return UserList()[size_t(Index)].get();
}

TEntryCheck TLoginModel::Login(int Index, const QString &Password)
{
    TUser *user = Account(Index);
    if (!user)
        return {};
    // A failed check returns before LoginStart, so no session begins.
    if (!user->CheckPassword(Password))
        return InvalidPassword();
    LoginStart(*user);
    return {};
}

TEntryCheck TLoginModel::CheckDelete(int Index, const QString &Password)
{
    TUser *user = Account(Index);
    // An account without a password can be deleted whatever text was typed; otherwise the text
    // must be its password.
    if (user && user->HasPassword() && !user->CheckPassword(Password))
        return InvalidPassword();
    return {};
}

QString TLoginModel::DeleteQuestion(int Index) const
{
    const TUser *user = Account(Index);
    return user ? QStringLiteral("Do you really want to delete ") + user->UName + u'?' : QString();
}

void TLoginModel::Delete(int Index)
{
    if (TUser *user = Account(Index))
        DeleteUser(*user);
}

} // namespace korvane
