/*
 * Registers the six energy and body record kinds with the dated index, and deletes all records of
 * one kind.
 */
#include "EnergyRecords.h"

#include "CalorieStat.h"
#include "DietGoalStat.h"
#include "MeasureStat.h"
#include "PhasesStat.h"
#include "RecoveryStat.h"
#include "WeightStat.h"

namespace korvane {

void RegisterEnergyRecordKinds()
{
    RegisterDatedKind<TWeightStat>(TWeightStat::Kind);
    RegisterDatedKind<TCalStat>(TCalStat::Kind);
    RegisterDatedKind<TWeightGoalStat>(TWeightGoalStat::Kind);
    RegisterDatedKind<TMeasureStat>(TMeasureStat::Kind);
    RegisterDatedKind<TPhaseStat>(TPhaseStat::Kind);
    RegisterDatedKind<TRecoveryStat>(TRecoveryStat::Kind);
}

void DeleteAllDatedRecords(int32_t Kind)
{
    TDatedRecords &index = DatedRecords();
    // The days are copied first, so the loop never walks index.List while DeleteDatedRecord
    // removes entries from the index.
    std::vector<double> days;
    for (const auto &holder : index.List(Kind))
        days.push_back(holder->IDDate);
    for (const double day : days)
        index.DeleteDatedRecord(Kind, day);
}

} // namespace korvane
