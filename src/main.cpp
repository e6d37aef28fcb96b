#include "app/DataFolder.h"
#include "app/ErrorWindow.h"
#include "app/HelpWindow.h"
#include "app/KorvaneApplication.h"
#include "app/MainWindow.h"
#include "app/Screens.h"
#include "app/SingleInstance.h"
#include "reports/CSSTexts.h"

#include "BuildConfig.h"
#include "app/ShippedData.h"

int main(int argc, char *argv[])
{
    korvane::ui::KorvaneApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    // A second copy for the same data folder ends at once, showing nothing.
    korvane::TSingleInstance instance(korvane::DataFolder());
    if (!instance.TryAcquire(100))
        return 0;

    try {
        // Before anything is read: bring the installation's shipped files
        // into the data folder where they are still missing.
        korvane::InstallShippedData(korvane::ShippedDataFolders());
        korvane::CreateStyleSheets();
        korvane::ui::RegisterAllScreens();
        korvane::ui::InstallHelpKey();

        korvane::ui::MainWindow window;
        window.show();
        return QApplication::exec();
    } catch (...) {
        korvane::ui::ReportUnexpectedError(std::current_exception());
    }
}
