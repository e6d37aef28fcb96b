/*
 * Gives the energy formulas the logged-in account, throwing EInternalError when nobody is logged
 * in.
 */
#include "EnergyUser.h"

#include "core/storage/VarConsts.h"

#include <QString>

namespace korvane {

const TUser &EnergyUser()
{
    if (const TUser *user = CurrentUser())
        return *user;
    throw EInternalError(QStringLiteral("no user is logged in"));
}

} // namespace korvane
