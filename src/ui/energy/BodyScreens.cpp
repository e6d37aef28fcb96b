/*
 * Registers, for each body command, a function that builds its window on copies of the stored
 * data, runs it modally and hands its changes back through a callback given to the window. The
 * graphs window gets no data. The fluctuations window reads food logs, so the food-log files are
 * held open around it.
 */
#include "BodyScreens.h"

#include "FluctuationsWindow.h"
#include "GraphsWindow.h"
#include "MeasurementsWindow.h"
#include "PhasesWindow.h"
#include "RecoveryWindow.h"

#include "core/nutrition/FoodLogFiles.h"
#include "core/storage/PData.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterBodyScreens()
{
    RegisterScreen(TActionId::MeasuremAction, [](QWidget *parent, double day) {
        MeasurementsWindow window(CopyMeasurements(), day, &ReplaceMeasurements, parent);
        window.exec();
    });
    RegisterScreen(TActionId::RorarudPhasesAction, [](QWidget *parent, double) {
        PhasesWindow window(CopyPhases(), &ReplacePhases, parent);
        window.exec();
    });
    RegisterScreen(TActionId::RecoveryAction, [](QWidget *parent, double day) {
        RecoveryWindow window(
            CopyRecovery(), day, [](const TRecoveryModel &model) { model.Save(); }, parent);
        window.exec();
    });
    RegisterScreen(TActionId::BuiltInGraphsAction, [](QWidget *parent, double) {
        GraphsWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::TNAAction, [](QWidget *parent, double day) {
        // The food-log files are open while the window is.
        struct TFoodLogsOpen
        {
            TFoodLogsOpen() { OpenFoodLogFiles(); }
            ~TFoodLogsOpen()
            {
                CloseFoodLogFiles();
                CommitAll();
            }
        } open;
        FluctuationsWindow window(day, &LoadDayFoodLog, parent);
        window.exec();
    });
}

} // namespace korvane::ui
