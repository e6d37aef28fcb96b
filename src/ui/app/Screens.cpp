/*
 * Registers this area's screens against their action ids; RegisterAllScreens then runs the
 * registration of every area in turn, this one first. The personal-information screen opens only
 * while a user is logged in and does nothing otherwise. The language dialog gets a callback that
 * saves the current settings, and neither screen uses the number its callback receives.
 */
#include "Screens.h"

#include "LocalizationDialog.h"
#include "MainActions.h"
#include "PersonalInfoWindow.h"
#include "core/app/Configurator.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "ui/activity/ActivityWindows.h"
#include "ui/energy/BodyScreens.h"
#include "ui/energy/EnergyScreens.h"
#include "ui/import/ImportScreens.h"
#include "ui/nutrition/NutritionScreens.h"
#include "ui/reports/ReportScreens.h"
#include "ui/training/TrainingScreens.h"

namespace korvane::ui {

void RegisterAppScreens()
{
    RegisterScreen(TActionId::PIAction, [](QWidget *parent, double) {
        // With nobody logged in there is no user to edit, so the command does nothing.
        if (TUser *user = CurrentUser()) {
            PersonalInfoWindow window(*user, parent);
            window.exec();
        }
    });
    RegisterScreen(TActionId::InternalizationAction, [](QWidget *parent, double) {
        LocalizationDialog dialog(
            Configurator(), [] { SaveCurrentSettings(); }, parent);
        dialog.exec();
    });
}

void RegisterAllScreens()
{
    RegisterAppScreens();
    RegisterNutritionScreens();
    RegisterActivityScreens();
    RegisterReportScreens();
    RegisterBodyScreens();
    RegisterEnergyScreens();
    RegisterTrainingScreens();
    RegisterImportScreens();
}

} // namespace korvane::ui
