// The entry rules of the new-user and personal-information windows, as
// plain functions: each answers with the warning the window shows (empty
// when the entry is fine) and the field that takes the focus.
#pragma once

#include <QString>

namespace korvane {

class TUser;

/** Fields of the account windows that a failed check sends the focus to. */
enum TUserField {
    ufNone,
    ufName,
    ufBirthDate,
    ufHeight,       ///< the metric height field, or the feet field
    ufHeightInches, ///< the inches field
    ufPassword,
    ufSex,
    ufCurrentPassword,
    ufNewPassword,
};

/** The outcome of one check: an empty message when the entry is fine. */
struct TEntryCheck
{
    QString Message;
    TUserField Focus = ufNone;
    bool Ok() const { return Message.isEmpty(); }
};

/** New-user window: a name is required. */
TEntryCheck CheckNewUserName(const QString &Name);
/** Personal-information window, on leaving the name field: not only blanks. */
TEntryCheck CheckUserNameLeft(const QString &Name);

/**
 * The birth date from the day (1-31) and month (1-12) lists and the typed
 * year: a real calendar date, before today, the age on today (whole
 * 365.25-day years) from 10 to 100. On success @p BirthDate receives it.
 */
TEntryCheck CheckBirthDate(int Day, int Month, const QString &YearText, double &BirthDate);

/** A height typed in feet and inches; on success @p Height receives centimetres. */
TEntryCheck CheckHeightImperial(const QString &FeetText, const QString &InchesText, double &Height);
/** A height typed in centimetres; on success @p Height receives it. */
TEntryCheck CheckHeightMetric(const QString &Text, double &Height);

/** New-user window: with the password box ticked, both fields must match exactly. */
TEntryCheck CheckNewPasswords(bool Protect, const QString &Password, const QString &Confirmation);
/** New-user window: one of the two sexes must be chosen. */
TEntryCheck CheckSexChosen(bool Male, bool Female);

/**
 * Personal-information window, password box ticked: @p Current must be the
 * account's password (else string 20 of the string table), the new password
 * and its confirmation must match (else string 21). Changes nothing but what
 * a successful password check itself does (an old stored form is renewed).
 */
TEntryCheck CheckPasswordChange(TUser &User, const QString &Current, const QString &New, const QString &Confirmation);

/**
 * Personal-information window, password box ticked: @p Current must be the
 * account's password (else string 20 of the string table), the new password
 * and its confirmation must match (else string 21); then the new one
 * replaces the old one in memory (an empty one removes the password). The
 * caller saves the account.
 */
TEntryCheck ChangePassword(TUser &User, const QString &Current, const QString &New, const QString &Confirmation);

} // namespace korvane
