/*
 * Holds the new-user window's fields and checks them in two stages, one before and one after the
 * weight field. The checks receive the private birth date and height fields, which Data later
 * copies into the record that CreateNewUser turns into an account.
 */
#include "NewUserModel.h"

namespace korvane {

TNewUserModel::TNewUserModel(TConfigurator &Config) : m_config(Config) {}

TEntryCheck TNewUserModel::CheckBeforeWeight()
{
    if (TEntryCheck check = CheckNewUserName(Name); !check.Ok())
        return check;
    return CheckBirthDate(BirthDay, BirthMonth, BirthYear, m_birth);
}

TEntryCheck TNewUserModel::CheckAfterWeight()
{
    const TEntryCheck height =
        Metric() ? CheckHeightMetric(HeightCm, m_height) : CheckHeightImperial(HeightFeet, HeightInches, m_height);
    if (!height.Ok())
        return height;
    if (TEntryCheck check = CheckNewPasswords(Protect, Password, Confirmation); !check.Ok())
        return check;
    return CheckSexChosen(Male, Female);
}

TNewUserData TNewUserModel::Data() const
{
    TNewUserData data;
    data.Name = Name;
    // When the box is not ticked, any typed password is dropped.
    data.Password = Protect ? Password : QString();
    data.BirthDate = m_birth;
    data.Height = m_height;
    data.Weight = Weight;
    // Only the Female flag is read; anything else gives a male account.
    data.Sex = Female ? sexFemale : sexMale;
    data.ActivityLevel = ActivityLevel;
    return data;
}

TUser &TNewUserModel::Create() const
{
    return CreateNewUser(Data());
}

} // namespace korvane
