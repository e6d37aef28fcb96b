/*
 * Tests for user accounts and the global account list. Each TUser owns a folder named usr plus a
 * number under the data folder. That folder holds LI.DAT, a LoginInformation node saved with
 * DataPassString that carries ten attributes in fixed order. Passwords are stored as argon2id
 * hashes. A clear-text password from an older file is accepted once and then replaced by its hash,
 * and a hash made at another cost is renewed at login. LoadUserList, UserList, AddUser, DeleteUser
 * and CurrentUser are checked for ordering, for keeping the current user consistent, and for which
 * failures throw which exception. The fixture sets a minimal hash cost so hashing stays fast, and
 * it frees the list and restores the interactive cost afterwards.
 */
#include "core/app/Clock.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/UsersData.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/resource.h>
#include <unistd.h>

using namespace korvane;

namespace {

// A complete, valid attribute list in the order the saver writes it. Later tests refer to entries
// by index: 0 is UserName, 1 Password, 2 AutoLogin, 8 UserFreqFoodsUpgraded and 9
// UserFoodLogsUpgraded.
QList<XMLAttr> StandardAttrs(const QString &password = QStringLiteral("OldSecret"))
{
    return {{QStringLiteral("UserName"), QStringLiteral("Ann")},
            {QStringLiteral("Password"), password},
            {QStringLiteral("AutoLogin"), QStringLiteral("0")},
            {QStringLiteral("UserHeight"), FormatXMLReal(172.5)},
            {QStringLiteral("UserBirthDate"), FormatXMLReal(29000)},
            {QStringLiteral("UserSex"), QStringLiteral("1")},
            {QStringLiteral("UserCreationDate"), FormatXMLReal(42000)},
            {QStringLiteral("UserActivityLevel"), QStringLiteral("2")},
            {QStringLiteral("UserFreqFoodsUpgraded"), QStringLiteral("-1")},
            {QStringLiteral("UserFoodLogsUpgraded"), QStringLiteral("0")}};
}

class Users : public korvane::test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetDataFolder(Folder());
        // Keeps every SetPassword and CheckPassword in these tests cheap; TearDown puts the
        // interactive cost back.
        SetPasswordHashCost(MinimalPasswordHashCost());
    }
    void TearDown() override
    {
        // Empties the global list so accounts added by one test do not reach the next.
        FreeUserList();
        SetPasswordHashCost(InteractivePasswordHashCost());
        SetDataFolder({});
    }

    /** Writes an account file the way another version might have. */
    QString WriteAccount(const QString &folder, const QList<XMLAttr> &attrs,
                         const QString &fileName = QStringLiteral("LI.DAT"))
    {
        // mkpath also creates missing parent folders and succeeds if the folder already exists.
        QDir(Folder()).mkpath(folder);
        XMLNode root(QStringLiteral("LoginInformation"));
        for (const XMLAttr &a : attrs)
            root.AddAttr(a);
        const QString file = Path(folder + u'/' + fileName);
        SaveNodeToFile(root, file, DataPassString());
        return file;
    }

    // Reads what is on disk rather than the object in memory, so tests see whether a call really
    // rewrote the file.
    static std::unique_ptr<XMLNode> StoredTree(const TUser &user)
    {
        return LoadNodeFromFile(user.UDir + QStringLiteral("/LI.DAT"), DataPassString());
    }
};

} // namespace

TEST_F(Users, NewAccountGetsAFreshUsrFolderAndRoundTrips)
{
    auto user = TUser::Create();
    const QFileInfo dir(user->UDir);
    EXPECT_TRUE(dir.isDir());
    EXPECT_EQ(dir.absolutePath(), QFileInfo(Folder()).absoluteFilePath());
    // The folder sits directly in the data folder and is named usr plus a number of up to six
    // digits with no leading zero.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^usr(0|[1-9][0-9]{0,5})$")).match(dir.fileName()).hasMatch())
        << dir.fileName().toStdString();
    EXPECT_FALSE(user->UAutoLogin);
    EXPECT_TRUE(user->UName.isEmpty());

    // A name outside Latin-1 checks that the file keeps full Unicode text.
    user->UName = QStringLiteral("Zo\u00eb \u0416");
    user->SetPassword(QStringLiteral("Secret"));
    user->UHeight = 181.3;
    user->UBirthDate = DateToDayNumber(QDate(1980, 2, 29));
    user->UCreationDate = DateToDayNumber(QDate(2024, 1, 2));
    user->USex = sexFemale;
    user->UActivityLevel = 1;
    user->UFoodLogsUpgraded = true;
    user->SaveLogFile();

    // Reading the file back must give the same values, with UFreqFoodsUpgraded still at its
    // default of false.
    const auto back = TUser::CreateFromLogFile(user->UDir + QStringLiteral("/LI.DAT"));
    EXPECT_EQ(back->UDir, user->UDir);
    EXPECT_EQ(back->UName, user->UName);
    EXPECT_EQ(back->UPass, user->UPass);
    EXPECT_EQ(back->UAutoLogin, false);
    EXPECT_EQ(back->UHeight, 181.3);
    EXPECT_EQ(back->UBirthDate, user->UBirthDate);
    EXPECT_EQ(back->UCreationDate, user->UCreationDate);
    EXPECT_EQ(back->USex, sexFemale);
    EXPECT_EQ(back->UActivityLevel, 1);
    EXPECT_FALSE(back->UFreqFoodsUpgraded);
    EXPECT_TRUE(back->UFoodLogsUpgraded);
    EXPECT_TRUE(back->CheckPassword(QStringLiteral("Secret")));

    // A second account never shares the folder.
    EXPECT_NE(TUser::Create()->UDir, user->UDir);
}

TEST_F(Users, AccountFileHasItsAttributesInOrderAndNoPasswordInTheClear)
{
    auto user = TUser::Create();
    user->UName = QStringLiteral("Ann");
    user->SetPassword(QStringLiteral("Secret"));
    user->UFreqFoodsUpgraded = true;
    user->SaveLogFile();

    const auto root = StoredTree(*user);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name, QStringLiteral("LoginInformation"));
    QStringList keys;
    for (const XMLAttr &a : root->Attrs)
        keys << a.Key;
    // Attributes are written in this fixed order.
    EXPECT_EQ(keys,
              (QStringList{QStringLiteral("UserName"), QStringLiteral("Password"), QStringLiteral("AutoLogin"),
                           QStringLiteral("UserHeight"), QStringLiteral("UserBirthDate"), QStringLiteral("UserSex"),
                           QStringLiteral("UserCreationDate"), QStringLiteral("UserActivityLevel"),
                           QStringLiteral("UserFreqFoodsUpgraded"), QStringLiteral("UserFoodLogsUpgraded")}));
    EXPECT_EQ(root->GetAttrS(u"AutoLogin"), QStringLiteral("0"));
    EXPECT_EQ(root->GetAttrS(u"UserFreqFoodsUpgraded"), QStringLiteral("-1"));
    // The height is written as a 23-character text.
    EXPECT_EQ(root->GetAttrS(u"UserHeight").size(), 23);
    const QString stored = root->GetAttrS(u"Password");
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret")));

    // The same password hashes differently each time (salted).
    user->SetPassword(QStringLiteral("Secret"));
    EXPECT_NE(user->UPass, stored);

    // No password: the attribute is there and empty.
    user->SetPassword(QString());
    user->SaveLogFile();
    const auto none = StoredTree(*user);
    ASSERT_TRUE(none->FindAttr(u"Password"));
    EXPECT_TRUE(none->GetAttrS(u"Password").isEmpty());
}

TEST_F(Users, LoginCheckIsExact)
{
    TUser open;
    // An account without a password accepts only empty input; a blank or any text is refused.
    EXPECT_TRUE(open.CheckPassword(QString()));
    EXPECT_FALSE(open.CheckPassword(QStringLiteral(" ")));
    EXPECT_FALSE(open.CheckPassword(QStringLiteral("x")));

    TUser locked;
    locked.SetPassword(QStringLiteral("Pa\u00dfwort"));
    EXPECT_TRUE(locked.HasPassword());
    for (const QString &typed : {QString(), QStringLiteral("pa\u00dfwort"), QStringLiteral("Pa\u00dfwort "),
                                 QStringLiteral("Pa\u00dfwor"), QStringLiteral("Passwort")})
        EXPECT_FALSE(locked.CheckPassword(typed)) << typed.toStdString();
    EXPECT_TRUE(locked.CheckPassword(QStringLiteral("Pa\u00dfwort")));
}

TEST_F(Users, PasswordInTheClearIsAcceptedOnceAndReplacedByItsHash)
{
    const QString file = WriteAccount(QStringLiteral("usr7"), StandardAttrs(QStringLiteral("OldSecret")));
    auto user = TUser::CreateFromLogFile(file);

    // Wrong guesses against a clear-text password are refused and leave the file as it was.
    EXPECT_FALSE(user->CheckPassword(QStringLiteral("oldsecret")));
    EXPECT_FALSE(user->CheckPassword(QStringLiteral("OldSecre")));
    EXPECT_EQ(StoredTree(*user)->GetAttrS(u"Password"), QStringLiteral("OldSecret"));

    // The right password passes, and the file is rewritten at once with a hash equal to UPass.
    EXPECT_TRUE(user->CheckPassword(QStringLiteral("OldSecret")));
    const QString stored = StoredTree(*user)->GetAttrS(u"Password");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_EQ(stored, user->UPass);

    // From then on the hash is what is checked; the clear text is gone.
    auto again = TUser::CreateFromLogFile(file);
    EXPECT_TRUE(again->CheckPassword(QStringLiteral("OldSecret")));
    // The hash text itself is not a valid password.
    EXPECT_FALSE(again->CheckPassword(stored));
}

TEST_F(Users, HashOfAnotherCostIsRenewedAtLogin)
{
    auto user = TUser::Create();
    user->SetPassword(QStringLiteral("Secret"));
    user->SaveLogFile();
    const QString cheap = user->UPass;

    // A wrong password leaves the cheap hash alone. The right one rehashes under the new cost and
    // saves the new hash straight to the file.
    SetPasswordHashCost({3, 16384});
    EXPECT_FALSE(user->CheckPassword(QStringLiteral("secret")));
    EXPECT_EQ(user->UPass, cheap);
    EXPECT_TRUE(user->CheckPassword(QStringLiteral("Secret")));
    EXPECT_NE(user->UPass, cheap);
    EXPECT_TRUE(user->UPass.contains(QStringLiteral("m=16,t=3"))) << user->UPass.toStdString();
    EXPECT_EQ(StoredTree(*user)->GetAttrS(u"Password"), user->UPass);
}

TEST_F(Users, DamagedHashIsRefusedNotComparedAsText)
{
    TUser user;
    // Text that starts like a hash but cannot be parsed refuses every input, even its own text and
    // empty input.
    user.UPass = QStringLiteral("$argon2id$garbage");
    EXPECT_FALSE(user.CheckPassword(QStringLiteral("$argon2id$garbage")));
    EXPECT_FALSE(user.CheckPassword(QString()));
}

TEST(PasswordHashCost, LoginCostIsLibsodiumInteractiveArgon2id)
{
    SetPasswordHashCost(InteractivePasswordHashCost());
    const QString hash = HashPassword(QStringLiteral("Secret"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << hash.toStdString();
    EXPECT_TRUE(VerifyPasswordHash(hash, QStringLiteral("Secret")));
    // A hash made at the interactive cost is reported as needing no rehash.
    EXPECT_FALSE(PasswordHashNeedsRehash(hash));
}

TEST_F(Users, OlderAndLenientFilesAreRead)
{
    QList<XMLAttr> attrs = StandardAttrs();
    // The attributes are removed from the highest index down, so each index still points at the
    // intended entry.
    attrs[2].Value = QStringLiteral("True");
    attrs.removeAt(9);
    attrs.removeAt(8);
    attrs.removeAt(1);
    const auto user = TUser::CreateFromLogFile(WriteAccount(QStringLiteral("usr1"), attrs));
    EXPECT_TRUE(user->UAutoLogin);
    EXPECT_FALSE(user->HasPassword());
    // With Password absent, the account has no password and accepts empty input; both upgrade
    // flags default to false.
    EXPECT_TRUE(user->CheckPassword(QString()));
    EXPECT_FALSE(user->UFreqFoodsUpgraded);
    EXPECT_FALSE(user->UFoodLogsUpgraded);
    EXPECT_EQ(user->UName, QStringLiteral("Ann"));
    EXPECT_EQ(user->UHeight, 172.5);
    EXPECT_EQ(user->USex, sexFemale);
    EXPECT_EQ(user->UActivityLevel, 2);
}

TEST_F(Users, RequiredOrMalformedAttributesAreConversionErrors)
{
    // Every attribute but the optional three is required.
    for (int missing : {0, 2, 3, 4, 5, 6, 7}) {
        QList<XMLAttr> attrs = StandardAttrs();
        const QString key = attrs.takeAt(missing).Key;
        EXPECT_THROW(TUser::CreateFromLogFile(WriteAccount(QStringLiteral("usr1"), attrs)), EInvalidXMLFile)
            << key.toStdString();
    }
    // Dates no date field can produce are damage too.
    const std::pair<int, const char *> malformed[] = {{2, "yes"}, {3, "tall"}, {5, "2"},       {5, "-1"},     {8, ""},
                                                      {9, "F"},   {4, "Nan"},  {4, "-693593"}, {6, "2958466"}};
    for (const auto &[index, text] : malformed) {
        QList<XMLAttr> attrs = StandardAttrs();
        attrs[index].Value = QString::fromUtf8(text);
        EXPECT_THROW(TUser::CreateFromLogFile(WriteAccount(QStringLiteral("usr1"), attrs)), EInvalidXMLFile)
            << attrs[index].Key.toStdString() << '=' << text;
    }
}

TEST_F(Users, DamagedAccountFileIsInvalid)
{
    const QString file = WriteAccount(QStringLiteral("usr1"), StandardAttrs());
    // Flipping the byte at offset 30 must make the file unreadable rather than yield altered
    // values.
    korvane::test::FlipByte(file, 30);
    EXPECT_THROW(TUser::CreateFromLogFile(file), EInvalidXMLFile);
}

TEST_F(Users, AccountListHoldsEveryUsrFolderInNameOrder)
{
    QList<XMLAttr> attrs = StandardAttrs();
    for (const char *folder : {"usr20", "USR100", "usr3"}) {
        // Using the folder name as the user name shows which folder each loaded account came from.
        attrs[0].Value = QString::fromUtf8(folder);
        // The upper-case folder gets a lower-case file name, so both names are matched without
        // regard to letter case.
        WriteAccount(QString::fromUtf8(folder), attrs,
                     folder[0] == 'U' ? QStringLiteral("li.dat") : QStringLiteral("LI.DAT"));
    }
    // A folder without the usr prefix and a plain file named usr.txt must both be skipped.
    QDir(Folder()).mkdir(QStringLiteral("backup"));
    korvane::test::WriteFile(Path(QStringLiteral("usr.txt")), "not a folder");

    LoadUserList();
    QStringList names;
    for (const auto &user : UserList())
        names << user->UName;
    // Accounts are sorted by folder name as text, not by number, so USR100 comes before usr20 and
    // usr3.
    EXPECT_EQ(names, (QStringList{QStringLiteral("USR100"), QStringLiteral("usr20"), QStringLiteral("usr3")}));
    EXPECT_EQ(CurrentUser(), nullptr);

    // The account file of a folder is rewritten under the name it has.
    UserList().front()->SaveLogFile();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("USR100/LI.DAT"))));
    // Saving rewrites the existing "li.dat" rather than adding "LI.DAT" next to it.
    EXPECT_EQ(QDir(Path(QStringLiteral("USR100"))).entryList(QDir::Files), QStringList{QStringLiteral("li.dat")});
}

TEST_F(Users, UsrFolderWithoutAccountFileStopsTheLoading)
{
    WriteAccount(QStringLiteral("usr1"), StandardAttrs());
    LoadUserList();
    ASSERT_EQ(UserList().size(), 1u);
    UserList().front()->Login();

    QDir(Folder()).mkdir(QStringLiteral("usr2"));
    // A usr folder with no account file throws EUserLogInfoMissing, and the list loaded before
    // stays in place.
    EXPECT_THROW(LoadUserList(), EUserLogInfoMissing);
    EXPECT_EQ(UserList().size(), 1u);
}

TEST_F(Users, EmptyDataFolderHasNoAccounts)
{
    LoadUserList();
    EXPECT_TRUE(UserList().empty());
}

TEST_F(Users, LoginAndDeletionKeepTheCurrentUserConsistent)
{
    TUser &first = AddUser(TUser::Create());
    TUser &second = AddUser(TUser::Create());
    first.SaveLogFile();
    second.SaveLogFile();
    // Data files and a hidden file in the folder must not stop the deletion.
    korvane::test::WriteFile(second.UDir + QStringLiteral("/PS12024.dat"), "records");
    korvane::test::WriteFile(second.UDir + QStringLiteral("/.hidden"), "x");

    second.Login();
    EXPECT_EQ(CurrentUser(), &second);
    const QString secondDir = second.UDir;
    // Deleting the current account removes its folder, clears the current user and drops it from
    // the list.
    DeleteUser(second);
    EXPECT_FALSE(QFileInfo::exists(secondDir));
    EXPECT_EQ(CurrentUser(), nullptr);
    ASSERT_EQ(UserList().size(), 1u);
    EXPECT_EQ(UserList().front().get(), &first);

    first.Login();
    ClearCurrentUser();
    EXPECT_EQ(CurrentUser(), nullptr);
}

TEST_F(Users, ErasingAMissingOrUnremovableFolderIsAWriteError)
{
    auto user = TUser::Create();
    QDir(user->UDir).mkdir(QStringLiteral("nested"));
    // A non-empty subfolder makes the erasure fail with EWriteError, and the folder is kept.
    EXPECT_THROW(user->EraseFromDisk(), EWriteError);
    EXPECT_TRUE(QFileInfo::exists(user->UDir + QStringLiteral("/nested")));

    QDir(user->UDir).rmdir(QStringLiteral("nested"));
    user->EraseFromDisk();
    // Erasing a folder that is already gone is also an EWriteError.
    EXPECT_THROW(user->EraseFromDisk(), EWriteError);

    // A failed erasure leaves the account in the list.
    TUser &listed = AddUser(TUser::Create());
    QDir(listed.UDir).mkdir(QStringLiteral("nested"));
    // When the erasure fails, DeleteUser throws and the account stays in the list.
    EXPECT_THROW(DeleteUser(listed), EWriteError);
    EXPECT_EQ(UserList().size(), 1u);
}

TEST_F(Users, FolderThatCannotBeCreatedIsAUserCreationError)
{
    korvane::test::WriteFile(Path(QStringLiteral("plainfile")), "x");
    // The data folder is a plain file, so the account folder cannot be created under it.
    SetDataFolder(Path(QStringLiteral("plainfile")));
    EXPECT_THROW(TUser::Create(), EUserCreationError);
}

TEST(UserAge, WholeYearsOf365AndAQuarterDays)
{
    const struct
    {
        double birth, on;
        int age;
    } cases[] = {{0, 0, 0},
                 {0, 3652, 9},
                 {0, 3652.5, 10},
                 {1000, 1000 + 36525, 100},
                 {1000, 1000 + 36890, 100},
                 {1000, 1000 + 36890.25, 101},
                 {500, 400, 0},
                 {500, 100, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(AgeInYears(c.birth, c.on), c.age) << c.birth << " " << c.on;

    // Fixes today's date, so GetUserAge does not depend on when the test runs.
    const TFixedClock clock(QDate(2015, 3, 5));
    TUser user;
    user.UBirthDate = DateToDayNumber(QDate(1980, 3, 5)); // 12783 days: 34.998 years
    EXPECT_EQ(user.GetUserAge(), 34);
    // One day earlier makes 12784 days, or 35.0007 years, which gives 35.
    user.UBirthDate = DateToDayNumber(QDate(1980, 3, 4));
    EXPECT_EQ(user.GetUserAge(), 35);
}

TEST_F(Users, AccountWithoutFolderIsNeverWrittenElsewhere)
{
    TUser user;
    // A TUser made directly has no folder.
    user.UPass = QStringLiteral("InTheClear");
    // With no folder, saving throws EInternalError, and so does checking a clear-text password,
    // whose success would have to rewrite the file.
    EXPECT_THROW(user.SaveLogFile(), EInternalError);
    EXPECT_THROW(user.CheckPassword(QStringLiteral("InTheClear")), EInternalError);
}

#if defined(__SANITIZE_ADDRESS__)
// Defined when either GCC's sanitizer macro or clang's feature test reports the address sanitizer.
#define KORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_ASAN 1
#endif
#endif

/** The address space the process holds now, in bytes. */
static long long AddressSpaceInUse()
{
    // The first field of /proc/self/statm is the total program size in pages; -1 is returned when
    // the file cannot be opened.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

TEST_F(Users, RunningOutOfMemoryWhileSavingTheAccountSkipsTheSave)
{
#ifdef KORVANE_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than a limit can leave";
#else
    // A first save with a short name records the file contents the failed save must leave
    // untouched.
    auto user = TUser::Create();
    user->UName = QStringLiteral("Ann");
    user->SaveLogFile();
    const QByteArray saved = korvane::test::ReadFile(user->LogFileName());
    // A name far too long to be written within the address space left.
    user->UName = QString(32 * 1024 * 1024, u'x');
    // EXPECT_EXIT runs the body in a child process, so the address-space limit never affects the
    // test runner. The limit is the space in use plus 24 MB, and the 32-million-character name
    // cannot be written within it. Exit codes 2 and 3 mark setup failures, and 0 means SaveLogFile
    // returned without aborting.
    EXPECT_EXIT(
        {
            const long long inUse = AddressSpaceInUse();
            if (inUse <= 0)
                std::_Exit(2);
            rlimit limit{};
            limit.rlim_cur = rlim_t(inUse + 24 * 1024 * 1024);
            limit.rlim_max = limit.rlim_cur;
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                std::_Exit(3);
            user->SaveLogFile();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The file on disk must still hold the earlier save.
    EXPECT_EQ(korvane::test::ReadFile(user->LogFileName()), saved);
#endif
}
