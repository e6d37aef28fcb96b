#include "app/Configurator.h"
#include "app/DataFolder.h"
#include "app/ErrorWindow.h"
#include "app/HelpWindow.h"
#include "app/KorvaneApplication.h"
#include "app/MainWindow.h"
#include "app/Screens.h"
#include "app/Session.h"
#include "app/ShippedData.h"
#include "app/SingleInstance.h"
#include "app/Splash.h"
#include "app/StringTable.h"
#include "app/UpgradeData.h"
#include "app/UsersData.h"
#include "reports/CSSTexts.h"

#include "BuildConfig.h"

using namespace korvane;

int main(int argc, char *argv[])
{
    ui::KorvaneApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    // A second copy for the same data folder ends at once, showing nothing
    // and touching no file.
    TSingleInstance instance(DataFolder());
    if (!instance.TryAcquire(100))
        return 0;

    try {
        // Before anything is read: bring the installation's shipped files
        // into the data folder where they are still missing.
        InstallShippedData(ShippedDataFolders());

        Configurator(); // the settings, with the locale's defaults
        LoadUserList();
        LoadUpgradeInfo();
        OpenStringTable();
        CreateStyleSheets();
        ui::RegisterAllScreens();

        ui::MainWindow window;
        ui::LoadWithSplash();
        ui::InstallHelpKey();
        ui::SetToolTipDelay(150);

        window.EnableLoginLoop();
        window.show();
        const int result = QApplication::exec();
        ui::FreeWithSplash();
        return result;
    } catch (...) {
        ui::ReportUnexpectedError(std::current_exception());
    }
}
