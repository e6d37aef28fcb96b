/*
 * Hooks the energy records into program start and the session. One call registers the record kinds
 * and a session step named "energy", whose callbacks run at login, at account creation and at a
 * change of the personal data.
 */
#include "EnergySubsystem.h"

#include "CalorieStat.h"
#include "EnergyModel.h"
#include "EnergyRecords.h"
#include "WeightStat.h"

#include "core/app/Clock.h"
#include "core/app/Session.h"
#include "core/storage/PData.h"

namespace korvane {

namespace {

void RegisterEnergySessionStep()
{
    TSessionStep step;
    step.Name = QStringLiteral("energy");
    step.AtLogin = [](TUser &) {
        // The drift flags are cleared before the refresh, so a new login starts without an earlier
        // flag.
        ClearWeightDrift();
        RefreshEnergyModel();
    };
    step.AtCreation = [](TUser &user, const TNewUserData &data) {
        const double today = Today();
        // A new account gets today's energy record and today's weigh-in, both at the entered
        // weight, so the first walk anchors on that weigh-in.
        TDBC *energy = GetDatedRecord(TCalStat::Kind, today);
        TCalStat &day = CalStatOf(energy);
        day.PW = data.Weight;
        day.AC = DefaultAC(user.USex, user.UActivityLevel);
        energy->Save();
        TDBC *weighIn = GetDatedRecord(TWeightStat::Kind, today);
        auto *weight = TDatedRecords::As<TWeightStat>(weighIn);
        weight->Weight = data.Weight;
        weighIn->Save();
    };
    step.AtProfileChange = [](TUser &) {
        RecomputeProjection();
        // RecomputeProjection returns without committing when there are no weigh-ins or the anchor
        // lies after today; this commit runs in every case.
        CommitAll();
    };
    RegisterSessionStep(std::move(step));
}

} // namespace

void RegisterEnergySubsystem()
{
    RegisterEnergyRecordKinds();
    RegisterEnergySessionStep();
}

} // namespace korvane
