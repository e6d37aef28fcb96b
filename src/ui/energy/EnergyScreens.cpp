#include "EnergyScreens.h"

#include "WeightLogWindow.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterEnergyScreens()
{
    RegisterScreen(TActionId::WeightLogAction, [](QWidget *parent, double day) {
        WeightLogWindow window(day, parent);
        window.exec();
    });
}

} // namespace korvane::ui
