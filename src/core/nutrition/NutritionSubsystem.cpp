/*
 * Registers the nutrition record kinds first, then the session steps.
 */
#include "NutritionSubsystem.h"

#include "DietCompStat.h"
#include "NutritionSession.h"

namespace korvane {

void RegisterNutritionSubsystem()
{
    RegisterNutritionRecordKinds();
    RegisterNutritionSessionSteps();
}

} // namespace korvane
