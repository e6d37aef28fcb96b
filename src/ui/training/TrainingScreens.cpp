#include "TrainingScreens.h"

#include "DrillDictWindow.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterTrainingScreens()
{
    RegisterScreen(TActionId::DrillsAction, [](QWidget *parent, double) {
        DrillDictWindow window(parent);
        window.exec();
    });
}

} // namespace korvane::ui
