/*
 * Registers the training record kinds, then the exercise dictionary and the workout templates as
 * shared dictionaries, each with its own load and free function.
 */
#include "TrainingSubsystem.h"

#include "DrillDB.h"
#include "TrainDB.h"

#include "core/nutrition/SharedDictionaries.h"

namespace korvane {

void RegisterTrainingSubsystem()
{
    RegisterTrainingRecordKinds();
    RegisterSharedDictionary(QStringLiteral("exercises"), &LoadDrillDB, &FreeDrillDB);
    RegisterSharedDictionary(QStringLiteral("templates"), &LoadTemplates, &FreeTemplates);
}

} // namespace korvane
