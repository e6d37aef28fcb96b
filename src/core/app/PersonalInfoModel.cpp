/*
 * Fills the personal-information window's fields from an account and, on Save, checks them and
 * writes them back. The constructor splits the stored height in centimetres into the unit the
 * settings choose, and it remembers the texts it showed. Save can then tell whether the user
 * touched the height. Save changes the account only after every check passes, restores the old
 * values if the write throws, and tells the subsystems through ProfileChanged only after a
 * successful write.
 */
#include "PersonalInfoModel.h"

#include "Clock.h"
#include "Session.h"
#include "StringUtils.h"
#include "Units.h"
#include "UsersData.h"

#include "core/storage/DayNumber.h"

#include <cmath>

namespace korvane {

TPersonalInfoModel::TPersonalInfoModel(TUser &User, TMetricSystem System) : m_user(User), m_system(System)
{
    Name = User.UName;
    const QDate born = DayNumberToDate(User.UBirthDate);
    BirthDay = born.day();
    BirthMonth = born.month();
    BirthYear = QString::number(born.year());
    if (Metric()) {
        // Whole centimetres are shown, so 175.6 appears as "176"; HeightAsShown later lets Save
        // keep the 175.6.
        HeightCm = FormatUserNumber(std::round(User.UHeight), 0);
    } else {
        // With 2.54 cm per inch, 180 cm gives 180 / 30.48 = 5.9, so 5 feet, and (180 - 152.4) /
        // 2.54 = 10.87 inches.
        const int feet = int(User.UHeight / (12 * CmPerInch));
        HeightFeet = QString::number(feet);
        HeightInches = FormatUserNumber((User.UHeight - feet * 12 * CmPerInch) / CmPerInch, 2);
    }
    // All three texts are recorded. The unit not in use stays empty on both sides, so it always
    // compares equal.
    m_shownCm = HeightCm;
    m_shownFeet = HeightFeet;
    m_shownInches = HeightInches;
}

int TPersonalInfoModel::FirstBirthYear()
{
    return 1900;
}

int TPersonalInfoModel::LastBirthYear()
{
    // Depends on today's date, so the upper end moves each year.
    return TodayDate().year() - 10;
}

TEntryCheck TPersonalInfoModel::CheckName() const
{
    return CheckUserNameLeft(Name);
}

bool TPersonalInfoModel::HeightAsShown() const
{
    // Texts are compared, not values, so retyping "176" as "176.0" counts as a change.
    return HeightCm == m_shownCm && HeightFeet == m_shownFeet && HeightInches == m_shownInches;
}

TEntryCheck TPersonalInfoModel::Save()
{
    if (TEntryCheck check = CheckName(); !check.Ok())
        return check;
    double birth = 0;
    if (TEntryCheck check = CheckBirthDate(BirthDay, BirthMonth, BirthYear, birth); !check.Ok())
        return check;
    double height = 0;
    const TEntryCheck heightCheck =
        Metric() ? CheckHeightMetric(HeightCm, height) : CheckHeightImperial(HeightFeet, HeightInches, height);
    if (!heightCheck.Ok())
        return heightCheck;
    // Swaps the parsed, rounded value for the exact stored one. Without this, each save would
    // round the height to the shown precision.
    if (HeightAsShown())
        height = m_user.UHeight;

    // The password is checked only after all the profile fields have passed.
    if (ChangePassword) {
        if (TEntryCheck check = CheckPasswordChange(m_user, CurrentPassword, NewPassword, Confirmation); !check.Ok())
            return check;
    }

    // Memory and file must agree: when "LI.DAT" cannot take the new values,
    // the account in memory gets its old ones back.
    const QString oldName = m_user.UName;
    // The stored password text is kept as it is, so the restore below puts it back without hashing
    // again.
    const QString oldPass = m_user.UPass;
    const double oldHeight = m_user.UHeight;
    const double oldBirth = m_user.UBirthDate;
    if (ChangePassword)
        m_user.SetPassword(NewPassword);
    m_user.UName = Name;
    m_user.UHeight = height;
    m_user.UBirthDate = birth;
    try {
        m_user.SaveLogFile();
    } catch (...) {
        m_user.UName = oldName;
        m_user.UPass = oldPass;
        m_user.UHeight = oldHeight;
        m_user.UBirthDate = oldBirth;
        // The rethrow skips ProfileChanged, so the subsystems never see values that were not
        // written.
        throw;
    }
    ProfileChanged();
    return {};
}

} // namespace korvane
