/*
 * Checks the entries of the user forms. Each check returns a TEntryCheck holding a message and the
 * field to focus, which is empty on success. When a check reads a value, it writes that value to
 * its out parameter only on success. Heights are converted to centimetres and range-checked, and
 * birth dates are turned into day numbers. The password-change checks take their messages from the
 * string table, which must therefore be open.
 */
#include "UserChecks.h"
#include "Units.h"

#include "Clock.h"
#include "StringTable.h"
#include "StringUtils.h"
#include "UsersData.h"

#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include <QDate>

#include <optional>

namespace korvane {

namespace {

// Ages from 10 to 100 and heights from 50 to 250 cm are accepted, limits included.
constexpr int MinAge = 10;
constexpr int MaxAge = 100;
constexpr double MinHeight = 50;  // cm
constexpr double MaxHeight = 250; // cm

TEntryCheck Fail(const QString &message, TUserField focus)
{
    return {message, focus};
}

// Turns a parse failure into an empty result, so each caller can choose its own message.
std::optional<double> ReadNumber(const QString &text)
{
    try {
        return ParseUserNumber(text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

TEntryCheck CheckHeightRange(double height, double &Height)
{
    if (!(height >= MinHeight && height <= MaxHeight)) // also refuses a NaN
        return Fail(QStringLiteral("Please, enter a valid height"), ufHeight);
    Height = height;
    return {};
}

} // namespace

TEntryCheck CheckNewUserName(const QString &Name)
{
    if (Name.trimmed().isEmpty())
        return Fail(QStringLiteral("Please enter your name"), ufName);
    return {};
}

TEntryCheck CheckUserNameLeft(const QString &Name)
{
    if (Name.trimmed().isEmpty())
        return Fail(QStringLiteral("Please, enter a user name"), ufName);
    return {};
}

TEntryCheck CheckBirthDate(int Day, int Month, const QString &YearText, double &BirthDate)
{
    const TEntryCheck invalid = Fail(QStringLiteral("Please, enter a valid birth date"), ufBirthDate);
    bool ok = false;
    // Only a whole number is accepted, so "1990.5" is refused.
    const int year = YearText.trimmed().toInt(&ok);
    if (!ok)
        return invalid;
    // An impossible day, such as 30 February, gives an invalid date.
    const QDate date(year, Month, Day);
    if (!date.isValid())
        return invalid;
    const double birth = DateToDayNumber(date);
    const double today = Today();
    // A birth date of today or later is refused before the age is computed.
    if (birth >= today)
        return invalid;
    const int age = AgeInYears(birth, today);
    if (age < MinAge || age > MaxAge)
        return invalid;
    BirthDate = birth;
    return {};
}

TEntryCheck CheckHeightImperial(const QString &FeetText, const QString &InchesText, double &Height)
{
    const QString missing = QStringLiteral("Please, enter your height in feet and inches");
    if (FeetText.trimmed().isEmpty())
        return Fail(missing, ufHeight);
    const std::optional<double> feet = ReadNumber(FeetText);
    if (!feet)
        return Fail(QStringLiteral("You have entered an invalid height in the feet field"), ufHeight);
    if (InchesText.trimmed().isEmpty())
        return Fail(missing, ufHeightInches);
    const std::optional<double> inches = ReadNumber(InchesText);
    if (!inches)
        return Fail(QStringLiteral("You have entered an invalid height in the inches field"), ufHeightInches);
    // Example: 5 ft 10 in is 70 inches × 2.54 = 177.8 cm. The inches are not limited to below 12.
    return CheckHeightRange(*feet * 12 * CmPerInch + *inches * CmPerInch, Height);
}

TEntryCheck CheckHeightMetric(const QString &Text, double &Height)
{
    if (Text.trimmed().isEmpty())
        return Fail(QStringLiteral("Please, enter your height"), ufHeight);
    const std::optional<double> height = ReadNumber(Text);
    if (!height)
        return Fail(QStringLiteral("You have entered an invalid height"), ufHeight);
    return CheckHeightRange(*height, Height);
}

TEntryCheck CheckNewPasswords(bool Protect, const QString &Password, const QString &Confirmation)
{
    // The passwords are compared only when protection is chosen.
    if (Protect && Password != Confirmation)
        return Fail(QStringLiteral("The passwords that you entered are NOT the same"), ufPassword);
    return {};
}

TEntryCheck CheckSexChosen(bool Male, bool Female)
{
    if (!Male && !Female)
        return Fail(QStringLiteral("Please, select your sex (male/man or female/woman)"), ufSex);
    return {};
}

TEntryCheck CheckPasswordChange(TUser &User, const QString &Current, const QString &New, const QString &Confirmation)
{
    // The current password is checked first, so a wrong one is reported even when the new ones
    // also differ.
    if (!User.CheckPassword(Current))
        return Fail(StringTableText(sidWrongCurrentPassword), ufCurrentPassword);
    if (New != Confirmation)
        return Fail(StringTableText(sidPasswordsDiffer), ufNewPassword);
    return {};
}

TEntryCheck ChangePassword(TUser &User, const QString &Current, const QString &New, const QString &Confirmation)
{
    TEntryCheck check = CheckPasswordChange(User, Current, New, Confirmation);
    // The password is set only when every check passed.
    if (check.Ok())
        User.SetPassword(New);
    return check;
}

} // namespace korvane
