#include "Program.h"

#include "Configurator.h"
#include "Session.h"
#include "ShippedData.h"
#include "StringTable.h"
#include "UpgradeData.h"
#include "UsersData.h"
#include "core/activity/ActivitySubsystem.h"
#include "core/energy/EnergySubsystem.h"
#include "core/nutrition/NutritionSubsystem.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/reports/CSSTexts.h"
#include "core/training/TrainingSubsystem.h"

namespace korvane {

void RegisterSubsystems()
{
    // Meals, frequent foods and the food-log pass come before the energy
    // model is refreshed; the sports and activities, then the training
    // dictionaries load after the nutrition ones.
    RegisterNutritionSubsystem();
    RegisterEnergySubsystem();
    RegisterActivitySubsystem();
    RegisterTrainingSubsystem();
}

void StartProgram(const TStartOptions &Options)
{
    Logoff();
    if (Options.InstallShippedFiles)
        InstallShippedData(ShippedDataFolders());
    Configurator();
    RegisterSubsystems();
    LoadUserList();
    LoadUpgradeInfo();
    OpenStringTable();
    CreateStyleSheets();
}

void StopProgram()
{
    FreeSharedDictionaries();
    CloseStringTable();
}

} // namespace korvane
