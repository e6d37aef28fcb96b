/*
 * Ties the tracker-import action to a modal TrackerImportWindow; the day argument is ignored.
 */
#include "ImportScreens.h"

#include "TrackerImportWindow.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterImportScreens()
{
    RegisterScreen(TActionId::TrackerImportAction, [](QWidget *parent, double) {
        TrackerImportWindow window(parent);
        window.exec();
    });
}

} // namespace korvane::ui
