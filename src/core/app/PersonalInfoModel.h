// The state and rules of the "View/Change Personal Information" window: the
// logged-in account's name, birth date, height and password as the window
// shows them, their checks with the warnings the window shows, and the
// save of the changed account.
#pragma once

#include "Configurator.h"
#include "UserChecks.h"

#include <QString>

namespace korvane {

class TUser;

class TPersonalInfoModel
{
public:
    /** The fields filled from @p User, the height in the unit of @p System. */
    TPersonalInfoModel(TUser &User, TMetricSystem System);

    /** True when the height is one field in centimetres, false for feet and inches. */
    bool Metric() const { return m_system == msMetric; }
    /** The range of the birth-year spinner: 1900 to the current year minus 10. */
    static int FirstBirthYear();
    static int LastBirthYear();

    /** The check run when the name field is left: not only blanks. */
    TEntryCheck CheckName() const;

    /**
     * The "OK" command: checks the name, the birth date, the height and,
     * with ChangePassword, the current password and the new one's
     * confirmation, in that order; the first failure is returned and nothing
     * changes. Otherwise the account takes the new values, "LI.DAT" is
     * written and the subsystems hear of the change (the projection follows
     * it). A failed write raises and puts the account's old values back, so
     * memory and file agree. A height left as shown keeps the exact stored
     * value (the field shows it rounded).
     */
    TEntryCheck Save();

    QString Name;
    int BirthDay = 1;   ///< 1 to 31
    int BirthMonth = 1; ///< 1 to 12
    QString BirthYear;
    QString HeightCm;     ///< metric
    QString HeightFeet;   ///< US/Imperial: whole feet
    QString HeightInches; ///< US/Imperial: the remaining inches
    bool ChangePassword = false;
    QString CurrentPassword;
    QString NewPassword;
    QString Confirmation;

private:
    bool HeightAsShown() const;

    TUser &m_user;
    TMetricSystem m_system;
    QString m_shownCm, m_shownFeet, m_shownInches;
};

} // namespace korvane
