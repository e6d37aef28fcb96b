/*
 * Tests the login screen model over two accounts created in a temporary data folder: Bob without a
 * password and Cid with one. Login and delete accept only the exact password, and an index past
 * the end of the list does nothing. Deleting every account removes their user folders.
 */
#include "core/app/ConfData.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/LoginModel.h"
#include "core/app/PasswordHash.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"

#include "TestSupport.h"

#include <QDir>

using namespace korvane;

namespace {

class LoginModel : public korvane::test::TempFolderTest
{
protected:
    // Points the data folder at the temporary folder and lowers the hash cost before creating the
    // accounts, then loads the user list that the model reads.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetDataFolder(Folder());
        SetPasswordHashCost(MinimalPasswordHashCost());
        Account(QStringLiteral("Bob"), {});
        Account(QStringLiteral("Cid"), QStringLiteral("Pw"));
        LoadUserList();
    }
    // Logs off, then undoes SetUp's global changes, so the next test starts with the interactive
    // hash cost and no data folder.
    void TearDown() override
    {
        Logoff();
        FreeUserList();
        SetPasswordHashCost(InteractivePasswordHashCost());
        SetDataFolder({});
    }
    // Creates a user with the given password (empty for none) and saves its log file. It then
    // writes a default CI.DAT into the user's folder for the login to read.
    static void Account(const QString &name, const QString &password)
    {
        auto user = TUser::Create();
        user->UName = name;
        user->UHeight = 170;
        user->SetPassword(password);
        user->SaveLogFile();
        TConfigData(Configurator()).SaveToXML(QDir(user->UDir).filePath(QStringLiteral("CI.DAT")));
    }
    int IndexOf(const QString &name) const { return int(m_model.Names().indexOf(name)); }

    TLoginModel m_model;
};

} // namespace

TEST_F(LoginModel, LogsInOnlyWithTheExactPassword)
{
    ASSERT_TRUE(m_model.HasAccounts());
    ASSERT_EQ(m_model.Names().size(), 2);
    const int bob = IndexOf(QStringLiteral("Bob"));
    const int cid = IndexOf(QStringLiteral("Cid"));

    for (const auto &[index, typed] :
         {std::pair{cid, QStringLiteral("pw")}, std::pair{cid, QString()}, std::pair{bob, QStringLiteral("x")}}) {
        const TEntryCheck check = m_model.Login(index, typed);
        EXPECT_EQ(check.Message, QStringLiteral("Invalid password"));
        EXPECT_EQ(check.Focus, ufPassword);
        EXPECT_FALSE(LoggedIn());
    }
    // Index 2 is past the two accounts; the check passes but nobody logs in.
    EXPECT_TRUE(m_model.Login(2, QString()).Ok()); // no account there: nothing happens
    EXPECT_FALSE(LoggedIn());
    ASSERT_TRUE(m_model.Login(cid, QStringLiteral("Pw")).Ok());
    ASSERT_TRUE(LoggedIn());
    EXPECT_EQ(CurrentUser()->UName, QStringLiteral("Cid"));
}

TEST_F(LoginModel, DeletesAfterThePasswordOfAProtectedAccount)
{
    const int cid = IndexOf(QStringLiteral("Cid"));
    EXPECT_EQ(m_model.DeleteQuestion(cid), QStringLiteral("Do you really want to delete Cid?"));
    EXPECT_EQ(m_model.CheckDelete(cid, QStringLiteral("wrong")).Message, QStringLiteral("Invalid password"));
    // An account without a password can be deleted whatever is typed.
    EXPECT_TRUE(m_model.CheckDelete(IndexOf(QStringLiteral("Bob")), QStringLiteral("anything")).Ok());
    ASSERT_TRUE(m_model.CheckDelete(cid, QStringLiteral("Pw")).Ok());
    m_model.Delete(cid);
    EXPECT_EQ(m_model.Names(), QStringList{QStringLiteral("Bob")});
    m_model.Delete(0);
    EXPECT_FALSE(m_model.HasAccounts());
    // Deleted accounts leave no usr folders behind.
    EXPECT_TRUE(QDir(Folder()).entryList({QStringLiteral("usr*")}, QDir::Dirs).isEmpty());
    EXPECT_TRUE(m_model.DeleteQuestion(0).isEmpty());
}
