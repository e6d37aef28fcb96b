/*
 * Binds each training command of the main window to a function that opens its screen modally.
 */
#include "TrainingScreens.h"

#include "DrillDictWindow.h"
#include "PRWindows.h"
#include "PlateCalcWindow.h"
#include "StrengthCalcWindow.h"
#include "TrainGraphsWindow.h"
#include "TrainLogWindow.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterTrainingScreens()
{
    // Each handler builds its window on the stack and blocks in exec until the window closes. Only
    // the training log uses the day passed in, opening on that date.
    RegisterScreen(TActionId::TrainAction, [](QWidget *parent, double day) {
        TrainLogWindow window(day, parent);
        window.exec();
    });
    RegisterScreen(TActionId::DrillsAction, [](QWidget *parent, double) {
        DrillDictWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::PRAction, [](QWidget *parent, double) {
        PRHistoryWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::RMCalcAction, [](QWidget *parent, double) {
        StrengthCalcWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::PlateCalcAction, [](QWidget *parent, double) {
        PlateCalcWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::TrainGraphAction, [](QWidget *parent, double) {
        TrainGraphsWindow window(parent);
        window.exec();
    });
}

} // namespace korvane::ui
