/*
 * Keeps the account list and the current account as function-local statics, builds accounts either
 * in a fresh randomly numbered folder or from an existing account file, and saves, erases and
 * checks them. LoadUserList reads every "usr" folder into a new vector and only then swaps it in,
 * so a failure leaves the old list. The current pointer points into that list, so it is cleared
 * whenever its account is destroyed. CheckPassword may rewrite the stored password and save the
 * file, so the account needs a folder.
 */
#include "UsersData.h"

#include "BoolText.h"
#include "Clock.h"
#include "DataFolder.h"
#include "PasswordHash.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

const QString LogFileBaseName = QStringLiteral("LI.DAT");
constexpr int FolderDraws = 100;
constexpr quint32 FolderNumberLimit = 1000000; // folder numbers run from 0 to 999999

// The vector owns every account; AddUser's push_back moves only the owning pointers, so the TUser
// objects and the current pointer into them stay where they are.
std::vector<std::unique_ptr<TUser>> &Users()
{
    static std::vector<std::unique_ptr<TUser>> users;
    return users;
}

// Returned by reference so every helper here reads and resets the same single pointer.
TUser *&Current()
{
    static TUser *current = nullptr;
    return current;
}

} // namespace

std::unique_ptr<TUser> TUser::Create()
{
    const QString base = DataFolder();
    QString candidate;
    // QRandomGenerator::global() is seeded by the system, which stands in
    // for seeding from the clock.
    for (int draw = 0; draw < FolderDraws; ++draw) {
        // Each draw tries one random folder number; the loop stops at the first name not found in
        // any letter case. If all 100 draws hit existing names, the last one drawn goes on to
        // MakePrivateFolder.
        candidate =
            base + QStringLiteral("/usr") + QString::number(QRandomGenerator::global()->bounded(FolderNumberLimit));
        if (!QFileInfo::exists(FindFileNoCase(base, QFileInfo(candidate).fileName())))
            break;
    }
    if (!MakePrivateFolder(candidate))
        throw EUserCreationError({}, QStringLiteral("cannot create the user folder %1").arg(candidate));

    auto user = std::make_unique<TUser>();
    user->UDir = candidate;
    return user;
}

std::unique_ptr<TUser> TUser::CreateFromLogFile(const QString &LogFileName)
{
    // A file that parses to no root element is reported as invalid XML rather than read as an
    // empty account.
    const auto root = LoadNodeFromFile(LogFileName, DataPassString());
    if (!root)
        throw EInvalidXMLFile({}, QStringLiteral("%1 holds no element").arg(LogFileName));

    auto user = std::make_unique<TUser>();
    // The folder is taken from where the file was found, so an account stays bound to its folder
    // even after the data folder is moved.
    user->UDir = QFileInfo(LogFileName).absolutePath();
    user->UName = root->GetAttrSL(u"UserName");
    user->UPass = root->GetAttrS(u"Password");
    user->UAutoLogin = GetAttrB(*root, u"AutoLogin");
    user->UHeight = root->GetAttrF(u"UserHeight");
    user->UBirthDate = ReadDate(*root, u"UserBirthDate");
    const int32_t sex = root->GetAttrI(u"UserSex");
    // Only 0 and 1 are valid sexes; any other stored number goes to DamagedRecord before the cast.
    if (sex != sexMale && sex != sexFemale)
        DamagedRecord(QStringLiteral("%1: UserSex %2 is neither 0 nor 1").arg(LogFileName).arg(sex));
    user->USex = TSex(sex);
    user->UCreationDate = ReadDate(*root, u"UserCreationDate");
    user->UActivityLevel = root->GetAttrI(u"UserActivityLevel");
    // The two upgrade flags fall back to false when absent, so files without them still load.
    user->UFreqFoodsUpgraded = GetAttrB(*root, u"UserFreqFoodsUpgraded", false);
    user->UFoodLogsUpgraded = GetAttrB(*root, u"UserFoodLogsUpgraded", false);
    return user;
}

QString TUser::LogFileName() const
{
    return FindFileNoCase(UDir, LogFileBaseName);
}

void TUser::SaveLogFile() const
{
    // A default-constructed account has no folder and is refused here rather than written to a
    // path derived from an empty folder.
    if (UDir.isEmpty())
        throw EInternalError(QStringLiteral("an account without folder cannot be saved"));
    XMLNode root(QStringLiteral("LoginInformation"));
    root.AddAttr(QStringLiteral("UserName"), UName);
    root.AddAttr(QStringLiteral("Password"), UPass);
    AddAttrB(root, QStringLiteral("AutoLogin"), UAutoLogin);
    root.AddAttrF(QStringLiteral("UserHeight"), UHeight);
    root.AddAttrF(QStringLiteral("UserBirthDate"), UBirthDate);
    root.AddAttrI(QStringLiteral("UserSex"), USex);
    root.AddAttrF(QStringLiteral("UserCreationDate"), UCreationDate);
    root.AddAttrI(QStringLiteral("UserActivityLevel"), UActivityLevel);
    AddAttrB(root, QStringLiteral("UserFreqFoodsUpgraded"), UFreqFoodsUpgraded);
    AddAttrB(root, QStringLiteral("UserFoodLogsUpgraded"), UFoodLogsUpgraded);
    // Out of memory the save is skipped: the account stays as it is in memory.
    SaveNodeToFileUnlessOutOfMemory(root, LogFileName(), DataPassString());
}

void TUser::EraseFromDisk() const
{
    QDir dir(UDir);
    if (UDir.isEmpty() || !dir.exists())
        throw EWriteError({}, QStringLiteral("the user folder %1 does not exist").arg(UDir));
    // Only files directly inside the folder are removed, and failed removals are ignored; a
    // leftover file or sub-folder then makes the rmdir below fail with EWriteError.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files)
        dir.remove(file);
    if (!QDir().rmdir(UDir))
        throw EWriteError({}, QStringLiteral("the user folder %1 cannot be removed").arg(UDir));
}

int TUser::GetUserAge() const
{
    // For example, a birth date 3652 days before today gives 3652 / 365.25 = 9.998, truncated to
    // 9.
    return AgeInYears(UBirthDate, Today());
}

void TUser::Login()
{
    Current() = this;
}

void TUser::SetPassword(const QString &Password)
{
    // An empty text clears UPass, so HasPassword turns false and only an empty login text passes.
    UPass = Password.isEmpty() ? QString() : HashPassword(Password);
}

bool TUser::CheckPassword(const QString &Typed)
{
    if (UPass.isEmpty())
        return Typed.isEmpty();
    if (IsPasswordHash(UPass)) {
        if (!VerifyPasswordHash(UPass, Typed))
            return false;
        // A hash made with other parameters is replaced by a fresh one of the typed text and saved
        // at once.
        if (PasswordHashNeedsRehash(UPass)) {
            SetPassword(Typed);
            SaveLogFile();
        }
        return true;
    }
    // Written by an older version, in the clear: accepted this once, and
    // from now on kept only as a hash.
    if (!SamePasswordText(UPass, Typed))
        return false;
    // After this save, UPass holds a hash and later checks take the hash branch above.
    SetPassword(Typed);
    SaveLogFile();
    return true;
}

int AgeInYears(double birthDate, double onDate)
{
    // Truncation goes toward zero, so a birth date less than a year after onDate still gives 0,
    // not -1.
    return int(std::trunc((onDate - birthDate) / 365.25));
}

const std::vector<std::unique_ptr<TUser>> &UserList()
{
    return Users();
}

void LoadUserList()
{
    const QString base = DataFolderLocation(); // listing creates nothing
    const QStringList folders =
        QDir(base).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    std::vector<std::unique_ptr<TUser>> users;
    for (const QString &folder : folders) {
        // Folders not starting with "usr" in any case are ignored.
        if (!folder.startsWith(QStringLiteral("usr"), Qt::CaseInsensitive))
            continue;
        const QString logFile = FindFileNoCase(base + u'/' + folder, LogFileBaseName);
        // One account folder without its file aborts the whole load; the accounts read so far are
        // dropped and the global list stays untouched.
        if (!QFileInfo(logFile).isFile())
            throw EUserLogInfoMissing({}, QStringLiteral("%1 has no account file").arg(base + u'/' + folder));
        users.push_back(TUser::CreateFromLogFile(logFile));
    }
    // Cleared before the assignment, which destroys the old accounts the pointer may refer to.
    Current() = nullptr;
    Users() = std::move(users);
}

TUser &AddUser(std::unique_ptr<TUser> User)
{
    Users().push_back(std::move(User));
    return *Users().back();
}

void DeleteUser(TUser &User)
{
    auto &users = Users();
    // The account is found by address, so only the exact object in the list matches.
    const auto it = std::find_if(users.begin(), users.end(), [&](const auto &u) { return u.get() == &User; });
    if (it == users.end())
        throw EInternalError(QStringLiteral("the account to delete is not in the account list"));
    // Erasing first means a throw leaves both the list and the current pointer unchanged.
    User.EraseFromDisk();
    // The pointer is reset before erase destroys the account it points to.
    if (Current() == &User)
        Current() = nullptr;
    users.erase(it);
}

void FreeUserList()
{
    // Reset before clear so the pointer never outlives its account.
    Current() = nullptr;
    Users().clear();
}

TUser *CurrentUser()
{
    return Current();
}

void ClearCurrentUser()
{
    Current() = nullptr;
}

} // namespace korvane
