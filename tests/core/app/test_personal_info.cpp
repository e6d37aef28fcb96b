/*
 * Exercises TPersonalInfoModel, which copies an account's name, birth date and height into
 * editable fields in the units in use and writes them back through Save. The fixture creates and
 * saves an account with a known password. Reread loads a fresh copy from the log file, so each
 * test can compare the in-memory TUser with what reached disk. Save reports the first failing
 * check as a message and a field to focus, and the tests expect the account untouched after any
 * failure, including a failed write.
 */
#include "core/app/Clock.h"
#include "core/app/DataFolder.h"
#include "core/app/ErrorText.h"
#include "core/app/PasswordHash.h"
#include "core/app/PersonalInfoModel.h"
#include "core/app/StringTable.h"
#include "core/app/UsersData.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include "AppTestSupport.h"
#include "TestSupport.h"

#include <QDir>

using namespace korvane;

namespace {

class PersonalInfo : public korvane::test::TAccountFolderTest
{
protected:
    void SetUp() override
    {
        TAccountFolderTest::SetUp();
        m_user = TUser::Create();
        m_user->UName = QStringLiteral("Dee");
        m_user->UHeight = 172.5;
        m_user->UBirthDate = DateToDayNumber(QDate(1985, 6, 15));
        m_user->SetPassword(QStringLiteral("old"));
        m_user->SaveLogFile();
    }
    std::unique_ptr<TUser> Reread() const { return TUser::CreateFromLogFile(m_user->LogFileName()); }

    // Fixes today at 2024-06-15 for the model; with this date the test below expects 2014 as the
    // last birth year.
    const TFixedClock m_clock{QDate(2024, 6, 15)};
    std::unique_ptr<TUser> m_user;
};

} // namespace

TEST_F(PersonalInfo, ShowsTheAccountInTheUnitsInUse)
{
    const TPersonalInfoModel metric(*m_user, msMetric);
    EXPECT_EQ(metric.Name, QStringLiteral("Dee"));
    EXPECT_EQ(metric.BirthDay, 15);
    EXPECT_EQ(metric.BirthMonth, 6);
    EXPECT_EQ(metric.BirthYear, QStringLiteral("1985"));
    // 172.5 cm is shown rounded to a whole "173", and in metric the feet field stays empty.
    EXPECT_EQ(metric.HeightCm, QStringLiteral("173"));
    EXPECT_TRUE(metric.HeightFeet.isEmpty());

    m_user->UHeight = 180;
    const TPersonalInfoModel imperial(*m_user, msUS_Imperial);
    // 180 cm is 180 / 2.54 = 70.87 inches, shown as 5 feet and 10.87 inches, with the metric field
    // left empty.
    EXPECT_EQ(imperial.HeightFeet, QStringLiteral("5"));
    EXPECT_EQ(imperial.HeightInches, QStringLiteral("10.87"));
    EXPECT_TRUE(imperial.HeightCm.isEmpty());
    EXPECT_EQ(TPersonalInfoModel::LastBirthYear(), 2014);
}

TEST_F(PersonalInfo, ChecksInOrderAndChangesNothingOnAFailure)
{
    korvane::test::TSettingsScope settings(msMetric, u'.');
    const QString before = m_user->UPass;
    TPersonalInfoModel model(*m_user, msMetric);
    model.Name = QStringLiteral("  ");
    model.BirthDay = 31;
    model.BirthMonth = 2;
    model.HeightCm = QStringLiteral("250.1");
    model.ChangePassword = true;
    model.CurrentPassword = QStringLiteral("Old");
    model.NewPassword = QStringLiteral("new");
    model.Confirmation = QStringLiteral("New");

    // Each step holds the message and focus Save must report, then the edit that clears that error
    // so the next Save reaches the following check.
    struct Step
    {
        QString message;
        TUserField focus;
        std::function<void()> fix;
    };
    // The order is name, birth date (31 February is invalid), height (250.1 is refused, 250
    // accepted), current password (compared by case, "Old" versus "old"), then new password
    // against its confirmation.
    const Step steps[] = {
        {QStringLiteral("Please, enter a user name"), ufName, [&] { model.Name = QStringLiteral("Dora"); }},
        {QStringLiteral("Please, enter a valid birth date"), ufBirthDate, [&] { model.BirthDay = 28; }},
        {QStringLiteral("Please, enter a valid height"), ufHeight, [&] { model.HeightCm = QStringLiteral("250"); }},
        {QStringLiteral("wrong current"), ufCurrentPassword, [&] { model.CurrentPassword = QStringLiteral("old"); }},
        {QStringLiteral("differ"), ufNewPassword, [&] { model.Confirmation = QStringLiteral("new"); }},
    };
    for (const Step &step : steps) {
        const TEntryCheck check = model.Save();
        EXPECT_EQ(check.Message, step.message);
        EXPECT_EQ(check.Focus, step.focus);
        // Between failures, neither the object in memory nor its saved file may change.
        EXPECT_EQ(m_user->UName, QStringLiteral("Dee"));
        EXPECT_EQ(m_user->UHeight, 172.5);
        EXPECT_EQ(Reread()->UName, QStringLiteral("Dee"));
        step.fix();
    }
    EXPECT_TRUE(model.Save().Ok());
    // A completed password change alters the stored hash, and the reread account must accept the
    // new password.
    EXPECT_NE(m_user->UPass, before);
    const auto reread = Reread();
    for (const TUser *user : {m_user.get(), reread.get()}) {
        EXPECT_EQ(user->UName, QStringLiteral("Dora"));
        EXPECT_EQ(user->UHeight, 250.0);
        EXPECT_EQ(user->UBirthDate, DateToDayNumber(QDate(1985, 2, 28)));
    }
    EXPECT_TRUE(Reread()->CheckPassword(QStringLiteral("new")));
}

TEST_F(PersonalInfo, AHeightLeftAsShownKeepsItsStoredValue)
{
    TPersonalInfoModel model(*m_user, msMetric);
    // Saving the height text exactly as shown ("173") must keep 172.5 instead of storing the
    // rounded display value.
    ASSERT_TRUE(model.Save().Ok());
    EXPECT_EQ(m_user->UHeight, 172.5);
    model.HeightCm = QStringLiteral("175");
    ASSERT_TRUE(model.Save().Ok());
    EXPECT_EQ(Reread()->UHeight, 175.0);
    EXPECT_TRUE(Reread()->CheckPassword(QStringLiteral("old"))); // the box was not ticked
}

TEST_F(PersonalInfo, AFailedWriteLeavesTheAccountAsItWas)
{
    const QString pass = m_user->UPass;
    const QString folder = m_user->UDir;
    TPersonalInfoModel model(*m_user, msMetric);
    model.Name = QStringLiteral("Dora");
    model.HeightCm = QStringLiteral("160");
    model.ChangePassword = true;
    model.CurrentPassword = QStringLiteral("old");
    model.NewPassword = model.Confirmation = QStringLiteral("new");
    // Removing the account folder lets every check pass and makes only the write fail, so the test
    // covers undoing an edit that was accepted.
    ASSERT_TRUE(QDir(m_user->UDir).removeRecursively()); // nowhere to write "LI.DAT"

    try {
        model.Save();
        FAIL() << "the write did not fail";
    } catch (const EKorvaneError &error) {
        // FailureText adds the error's reason after a blank line, and the reason must name the
        // folder that could not be written.
        const QString text = FailureText(QStringLiteral("Not saved."), error);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Not saved.\n\nReason: "))) << text.toStdString();
        EXPECT_TRUE(text.contains(folder)) << text.toStdString(); // where it failed
    }
    EXPECT_EQ(m_user->UName, QStringLiteral("Dee"));
    EXPECT_EQ(m_user->UHeight, 172.5);
    EXPECT_EQ(m_user->UPass, pass);
}

TEST(FailureText, AddsTheReasonWhenThereIsOne)
{
    // An error with no detail adds nothing; EInternalError contributes its first argument, not its
    // second.
    EXPECT_EQ(FailureText(QStringLiteral("Not saved."), EXMLIOError()), QStringLiteral("Not saved."));
    EXPECT_EQ(FailureText(QStringLiteral("Not saved."), EXMLIOError({}, QStringLiteral("disk full"))),
              QStringLiteral("Not saved.\n\nReason: disk full"));
    EXPECT_EQ(FailureText(QStringLiteral("Not saved."), EInternalError(QStringLiteral("bad"), QStringLiteral("x"))),
              QStringLiteral("Not saved.\n\nReason: bad"));
}
