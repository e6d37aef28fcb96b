#include "Program.h"

#include "BackupsManager.h"
#include "Configurator.h"
#include "DataFolder.h"
#include "Session.h"
#include "ShippedData.h"
#include "StringTable.h"
#include "UpgradeData.h"
#include "UsersData.h"
#include "core/activity/ActivitySubsystem.h"
#include "core/storage/VarConsts.h"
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
    // A restore cut off while it replaced the data is finished before
    // anything reads the data folder.
    if (DataFolderExists()) {
        try {
            FinishInterruptedRestore(DataFolderLocation());
        } catch (const EKorvaneError &e) {
            qWarning("cannot finish the interrupted restore: %s", qPrintable(e.detail()));
        }
    }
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
    Logoff();
    FreeSharedDictionaries();
    CloseStringTable();
}

} // namespace korvane
