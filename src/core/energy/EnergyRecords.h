// The dated record kinds of the energy and body records, and what their
// editing screens share.
#pragma once

#include <cstdint>

namespace korvane {

/**
 * Lets the bodyweight (111), energy (112), bodyweight goal (114),
 * measurement (115), phase (116) and recovery (117) records join the dated
 * index. Run once before the first user logs in.
 */
void RegisterEnergyRecordKinds();

/** Deletes every record of a kind from the dated files and the index (pending until a commit). */
void DeleteAllDatedRecords(int32_t Kind);

} // namespace korvane
