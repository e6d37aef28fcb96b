#include "BodyScreens.h"

#include "MeasurementsWindow.h"

#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterBodyScreens()
{
    RegisterScreen(TActionId::MeasuremAction, [](QWidget *parent, double day) {
        MeasurementsWindow window(CopyMeasurements(), day, &ReplaceMeasurements, parent);
        window.exec();
    });
}

} // namespace korvane::ui
