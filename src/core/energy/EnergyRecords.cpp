#include "EnergyRecords.h"

#include "CalorieStat.h"
#include "DietGoalStat.h"
#include "MeasureStat.h"
#include "PhasesStat.h"
#include "RecoveryStat.h"
#include "WeightStat.h"

namespace korvane {

namespace {
template <class T>
std::unique_ptr<TDBD> Make()
{
    return std::make_unique<T>();
}
} // namespace

void RegisterEnergyRecordKinds()
{
    RegisterDatedKind(TWeightStat::Kind, &Make<TWeightStat>);
    RegisterDatedKind(TCalStat::Kind, &Make<TCalStat>);
    RegisterDatedKind(TWeightGoalStat::Kind, &Make<TWeightGoalStat>);
    RegisterDatedKind(TMeasureStat::Kind, &Make<TMeasureStat>);
    RegisterDatedKind(TPhaseStat::Kind, &Make<TPhaseStat>);
    RegisterDatedKind(TRecoveryStat::Kind, &Make<TRecoveryStat>);
}

void DeleteAllDatedRecords(int32_t Kind)
{
    TDatedRecords &index = DatedRecords();
    std::vector<double> days;
    for (const auto &holder : index.List(Kind))
        days.push_back(holder->IDDate);
    for (const double day : days)
        index.DeleteDatedRecord(Kind, day);
}

} // namespace korvane
