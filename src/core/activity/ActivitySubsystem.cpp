/*
 * Registers the sports dictionary's load and free functions as a shared dictionary named "sports".
 */
#include "ActivitySubsystem.h"

#include "SportsDB.h"

#include "core/nutrition/SharedDictionaries.h"

namespace korvane {

void RegisterActivitySubsystem()
{
    RegisterSharedDictionary(QStringLiteral("sports"), &LoadSports, &FreeSports);
}

} // namespace korvane
