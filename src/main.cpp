#include "app/MainWindow.h"

#include "BuildConfig.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    korvane::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
