// The personal data of the logged-in account that the energy formulas read:
// height, birth date, sex and activity level.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace korvane {

/** The account values the energy model reads (cm, day number, 0 male / 1 female, 0-2). */
struct TEnergyUser
{
    double UHeight = 0;
    double UBirthDate = 0;
    int32_t USex = 0;
    int32_t UActivityLevel = 0;
};

/** The logged-in account's values; EInternalError when nobody is logged in. */
TEnergyUser EnergyUser();

/** Where EnergyUser reads from; an empty function means nobody is logged in. */
void SetEnergyUserSource(std::function<std::optional<TEnergyUser>()> Source);

} // namespace korvane
