// Helpers of the training window tests.
#pragma once

#include "core/training/DrillDB.h"

#include <memory>

namespace korvane::ui::test {

/** An exercise in the in-memory dictionary only. */
inline void AddDrill(int32_t id, const QString &name, TDM kind, TLat lat = tlBilateral)
{
    auto drill = std::make_unique<TDrill>();
    drill->DID = id;
    drill->Name = name;
    drill->DrillTDM = kind;
    drill->Lat = lat;
    AddDrillToLists(std::move(drill));
}

} // namespace korvane::ui::test
