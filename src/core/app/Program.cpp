#include "Program.h"

#include "Clock.h"
#include "Session.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/EnergyRecords.h"
#include "core/energy/WeightStat.h"
#include "core/nutrition/DietCompStat.h"
#include "core/nutrition/NutritionSession.h"
#include "core/storage/PData.h"
#include "core/training/TrainDB.h"

namespace korvane {

namespace {

void RegisterEnergySessionSteps()
{
    TSessionStep step;
    step.Name = QStringLiteral("energy");
    step.AtLogin = [](TUser &) {
        ClearWeightDrift();
        RefreshEnergyModel();
    };
    step.AtCreation = [](TUser &user, const TNewUserData &data) {
        const double today = Today();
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
        CommitAll();
    };
    RegisterSessionStep(std::move(step));
}

} // namespace

void RegisterSubsystems()
{
    RegisterEnergyRecordKinds();
    RegisterNutritionRecordKinds();
    RegisterTrainingRecordKinds();
    // Meals, frequent foods and the food-log pass come before the energy
    // model is refreshed.
    RegisterNutritionSessionSteps();
    RegisterEnergySessionSteps();
}

} // namespace korvane
