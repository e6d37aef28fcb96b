#include "app/MainWindow.h"

#include "BuildConfig.h"
#include "app/ShippedData.h"
#include "storage/VarConsts.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    // Before anything is read: bring the installation's shipped files into
    // the data folder where they are still missing.
    try {
        korvane::InstallShippedData(korvane::ShippedDataFolders());
    } catch (const korvane::EKorvaneError &e) {
        std::fprintf(stderr, "Korvane: the shipped data files could not be installed: %s\n", qPrintable(e.detail()));
        return 1;
    }

    korvane::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
