// The logged-in account as the energy formulas read it: height, birth date,
// sex and activity level.
#pragma once

#include "core/app/UsersData.h"

namespace korvane {

/** The logged-in account; EInternalError when nobody is logged in. */
const TUser &EnergyUser();

} // namespace korvane
