/*
 * Exercises the entry checks of the account forms. Each check takes the typed text and returns a
 * TEntryCheck: its Message is empty when the entry is accepted, and otherwise its Focus names the
 * field to go back to. The parsed value goes into an out parameter only when the check passes.
 * Height rows run as one parameterised suite over both the imperial and the metric form. Birth
 * dates are counted back from a fixed today, so the age limits land on the same dates on any run
 * day. Password change runs inside an account folder fixture and checks that the stored password
 * changes only when every check passes.
 */
#include "core/app/Clock.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/StringTable.h"
#include "core/app/UserChecks.h"
#include "core/app/UsersData.h"
#include "core/storage/DayNumber.h"

#include "AppTestSupport.h"
#include "TestSupport.h"

#include <cmath>

using namespace korvane;

namespace {

// Must match the date given to TFixedClock in the birth-date test, because BornDaysAgo counts its
// day offsets back from this date.
const QDate TodayForTests(2024, 6, 15);

// One row of the height table. A null inches field sends the row to the metric check, and any
// other value sends it to the imperial check. Focus is compared only when the check fails, and
// height only when it passes.
struct HeightCase
{
    const char *feetOrCm;
    const char *inches; // nullptr: the metric field
    const char *message;
    TUserField focus;
    double height;
};

// Names a failing row in gtest output by its typed text, with "cm" for metric rows, since the
// generated test names are only case indices.
void PrintTo(const HeightCase &c, std::ostream *os)
{
    *os << '"' << c.feetOrCm << "\" " << (c.inches ? c.inches : "cm");
}

class HeightEntry : public ::testing::TestWithParam<HeightCase>
{};

// Used for a blank feet field or a blank inches field; a blank metric field gets its own shorter
// wording.
const char *const Missing = "Please, enter your height in feet and inches";
// Used for a number that parses but lies outside the allowed range, in either unit system.
const char *const OutOfRange = "Please, enter a valid height";

/** The birth-date check of a birth @p days before today. */
TEntryCheck BornDaysAgo(int days, double &birth)
{
    // A negative count gives a date after today, which the birth-date table uses for its rejected
    // -1 row.
    const QDate date = TodayForTests.addDays(-days);
    // The year is passed as text because the form's year field is typed, while day and month are
    // numbers.
    return CheckBirthDate(date.day(), date.month(), QString::number(date.year()), birth);
}

} // namespace

TEST_P(HeightEntry, ReadsAndLimits)
{
    const HeightCase &c = GetParam();
    // A failed check must leave this sentinel at -1, which the else branch checks.
    double height = -1;
    const TEntryCheck check =
        c.inches ? CheckHeightImperial(QString::fromUtf8(c.feetOrCm), QString::fromUtf8(c.inches), height)
                 : CheckHeightMetric(QString::fromUtf8(c.feetOrCm), height);
    EXPECT_EQ(check.Message, QString::fromUtf8(c.message));
    if (check.Ok()) {
        // The tolerance absorbs rounding in the inch-to-centimetre product. For example, 6 ft 1.5
        // in is 73.5 in, and 73.5 × 2.54 = 186.69 cm.
        EXPECT_NEAR(height, c.height, 1e-9);
    } else {
        EXPECT_EQ(check.Focus, c.focus);
        EXPECT_EQ(height, -1);
    }
}

// The imperial rows bracket the metric limits of 50 and 250 cm, which are both accepted. 1 ft 6 in
// is 45.72 cm and 8 ft 3 in is 251.46 cm, so both fail. Whitespace-only text counts as blank. A
// blank feet field focuses the height field, while a blank or bad inches field with valid feet
// focuses the inches field.
INSTANTIATE_TEST_SUITE_P(
    Heights, HeightEntry,
    ::testing::Values(HeightCase{"5", "0", "", ufNone, 152.4}, HeightCase{"6", "1.5", "", ufNone, 186.69},
                      HeightCase{"1", "6", OutOfRange, ufHeight, 0}, HeightCase{"8", "3", OutOfRange, ufHeight, 0},
                      HeightCase{"", "3", Missing, ufHeight, 0}, HeightCase{"  ", "", Missing, ufHeight, 0},
                      HeightCase{"x", "", "You have entered an invalid height in the feet field", ufHeight, 0},
                      HeightCase{"5", " ", Missing, ufHeightInches, 0},
                      HeightCase{"5", "y", "You have entered an invalid height in the inches field", ufHeightInches, 0},
                      HeightCase{"250", nullptr, "", ufNone, 250}, HeightCase{"50", nullptr, "", ufNone, 50},
                      HeightCase{"172.5", nullptr, "", ufNone, 172.5},
                      HeightCase{"250.1", nullptr, OutOfRange, ufHeight, 0},
                      HeightCase{"49.99", nullptr, OutOfRange, ufHeight, 0},
                      HeightCase{"-170", nullptr, OutOfRange, ufHeight, 0},
                      HeightCase{" ", nullptr, "Please, enter your height", ufHeight, 0},
                      HeightCase{"tall", nullptr, "You have entered an invalid height", ufHeight, 0}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

// The comma applies to the inches field as well as the metric field. For example, 5 ft 6,5 in is
// 66.5 in, which is 168.91 cm.
TEST(HeightEntryText, DecimalCharacterOfTheSettingsIsAccepted)
{
    const korvane::test::TSettingsScope settings(msMetric, u',');
    double height = -1;
    EXPECT_TRUE(CheckHeightMetric(QStringLiteral("172,5"), height).Ok());
    EXPECT_EQ(height, 172.5);
    EXPECT_TRUE(CheckHeightImperial(QStringLiteral("5"), QStringLiteral("6,5"), height).Ok());
    EXPECT_NEAR(height, 5 * 12 * 2.54 + 6.5 * 2.54, 1e-9);
}

TEST(BirthDateEntry, RealDatesFromTenToAHundredYearsAgo)
{
    const TFixedClock clock(TodayForTests);
    const QString invalid = QStringLiteral("Please, enter a valid birth date");
    double birth = -1;

    // Ages in whole 365.25-day years: 3652 days is 9.999 years, 36891 days 101.0.
    const struct
    {
        int daysAgo;
        bool accepted;
    } ages[] = {{-1, false}, {0, false}, {3652, false}, {3653, true}, {36525, true}, {36890, true}, {36891, false}};
    for (const auto &a : ages) {
        birth = -1;
        const TEntryCheck check = BornDaysAgo(a.daysAgo, birth);
        EXPECT_EQ(check.Ok(), a.accepted) << a.daysAgo;
        if (a.accepted)
            EXPECT_EQ(birth, DateToDayNumber(TodayForTests.addDays(-a.daysAgo))) << a.daysAgo;
        else
            EXPECT_EQ(check.Message, invalid) << a.daysAgo;
    }

    birth = -1;
    // None of these dates exist, or the year is not all digits: 31 February, 29 February of the
    // non-leap year 1981, 31 April, a letter in the year, and an empty year.
    for (const auto &[day, month, year] : {std::tuple{31, 2, "1980"}, std::tuple{29, 2, "1981"},
                                           std::tuple{31, 4, "1980"}, std::tuple{1, 1, "19a0"}, std::tuple{1, 1, ""}}) {
        const TEntryCheck check = CheckBirthDate(day, month, QString::fromUtf8(year), birth);
        EXPECT_EQ(check.Message, invalid) << day << '.' << month << '.' << year;
        EXPECT_EQ(check.Focus, ufBirthDate);
    }
    // No rejection wrote birth; it was reset to -1 once, before the loop.
    EXPECT_EQ(birth, -1);
    // 29 February passes in 1980 because that is a leap year, unlike the 1981 row above.
    EXPECT_TRUE(CheckBirthDate(29, 2, QStringLiteral("1980"), birth).Ok());
}

TEST(AccountEntries, NamePasswordsAndSex)
{
    EXPECT_EQ(CheckNewUserName(QString()).Message, QStringLiteral("Please enter your name"));
    EXPECT_EQ(CheckNewUserName(QStringLiteral("  ")).Focus, ufName);
    EXPECT_TRUE(CheckNewUserName(QStringLiteral("Ann")).Ok());
    // Like CheckNewUserName, CheckUserNameLeft treats whitespace-only text, tabs included, as
    // empty, but with different wording. The next line shows that a leading space does not make a
    // name fail.
    EXPECT_EQ(CheckUserNameLeft(QStringLiteral(" \t")).Message, QStringLiteral("Please, enter a user name"));
    EXPECT_TRUE(CheckUserNameLeft(QStringLiteral(" Ann")).Ok());

    const QString differ = QStringLiteral("The passwords that you entered are NOT the same");
    // The comparison is case-sensitive, and an empty confirmation counts as a mismatch rather than
    // a missing entry.
    EXPECT_EQ(CheckNewPasswords(true, QStringLiteral("Secret"), QStringLiteral("secret")).Message, differ);
    EXPECT_EQ(CheckNewPasswords(true, QStringLiteral("Secret"), QString()).Message, differ);
    EXPECT_TRUE(CheckNewPasswords(true, QStringLiteral("Secret"), QStringLiteral("Secret")).Ok());
    // With the flag false the two texts are not compared, so a password that was typed and then
    // switched off passes.
    EXPECT_TRUE(CheckNewPasswords(false, QStringLiteral("typed, then unticked"), QString()).Ok());

    EXPECT_EQ(CheckSexChosen(false, false).Message,
              QStringLiteral("Please, select your sex (male/man or female/woman)"));
    // Only the case where neither flag is set fails; either choice alone is enough.
    EXPECT_TRUE(CheckSexChosen(true, false).Ok());
    EXPECT_TRUE(CheckSexChosen(false, true).Ok());
}

class PasswordChange : public korvane::test::TAccountFolderTest
{};

TEST_F(PasswordChange, CurrentPasswordFirstThenTheConfirmation)
{
    TUser user;
    user.SetPassword(QStringLiteral("Old"));

    // The current password is checked first, with case sensitivity, and a failure there focuses
    // the current-password field.
    TEntryCheck check = ChangePassword(user, QStringLiteral("old"), QStringLiteral("New"), QStringLiteral("New"));
    EXPECT_EQ(check.Message, QStringLiteral("wrong current"));
    EXPECT_EQ(check.Focus, ufCurrentPassword);

    // With the right current password, a mismatched confirmation still fails, and the stored
    // password is left as it was.
    check = ChangePassword(user, QStringLiteral("Old"), QStringLiteral("New"), QStringLiteral("new"));
    EXPECT_EQ(check.Message, QStringLiteral("differ"));
    EXPECT_EQ(check.Focus, ufNewPassword);
    EXPECT_TRUE(user.CheckPassword(QStringLiteral("Old")));

    EXPECT_TRUE(ChangePassword(user, QStringLiteral("Old"), QStringLiteral("New"), QStringLiteral("New")).Ok());
    EXPECT_FALSE(user.CheckPassword(QStringLiteral("Old")));
    EXPECT_TRUE(user.CheckPassword(QStringLiteral("New")));
    // The stored UPass holds a password hash, not the typed text.
    EXPECT_TRUE(IsPasswordHash(user.UPass));

    // An empty new password leaves the account without one.
    EXPECT_TRUE(ChangePassword(user, QStringLiteral("New"), QString(), QString()).Ok());
    EXPECT_FALSE(user.HasPassword());
    // Once the account has no password, an empty current password is enough to set a new one.
    EXPECT_TRUE(ChangePassword(user, QString(), QStringLiteral("Again"), QStringLiteral("Again")).Ok());
    EXPECT_TRUE(user.CheckPassword(QStringLiteral("Again")));
}
