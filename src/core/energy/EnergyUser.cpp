#include "EnergyUser.h"

#include "storage/VarConsts.h"

#include <QString>

namespace korvane {

namespace {
std::function<std::optional<TEnergyUser>()> &Source()
{
    static std::function<std::optional<TEnergyUser>()> source;
    return source;
}
} // namespace

TEnergyUser EnergyUser()
{
    if (Source()) {
        if (const std::optional<TEnergyUser> user = Source()())
            return *user;
    }
    throw EInternalError(QStringLiteral("no user is logged in"));
}

void SetEnergyUserSource(std::function<std::optional<TEnergyUser>()> NewSource)
{
    Source() = std::move(NewSource);
}

} // namespace korvane
