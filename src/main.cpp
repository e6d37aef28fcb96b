#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "app/Screens.h"
#include "reports/CSSTexts.h"

#include "BuildConfig.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    korvane::CreateStyleSheets();
    korvane::ui::RegisterAllScreens();
    korvane::ui::InstallHelpKey();

    korvane::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
