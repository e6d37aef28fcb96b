#include "core/app/DataFolder.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/SingleInstance.h"
#include "core/app/UsersData.h"
#include "core/nutrition/SharedDictionaries.h"
#include "ui/app/ErrorWindow.h"
#include "ui/app/HelpWindow.h"
#include "ui/app/KorvaneApplication.h"
#include "ui/app/MainWindow.h"
#include "ui/app/RunningCopy.h"
#include "ui/app/Screens.h"
#include "ui/app/Splash.h"

#include "BuildConfig.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace korvane;

namespace {

// With KORVANE_STARTUP_PROBE set, the program reports how long it took to
// reach the login window (and, with KORVANE_PROBE_USER naming an account
// without password, its memory after that user's login) and ends; the
// start-up benchmark reads these lines.
long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void InstallStartupProbe(ui::MainWindow &window, const QElapsedTimer &sinceStart, int splashHold)
{
    window.OpenLoginWindow = [&sinceStart, splashHold](QWidget *) {
        std::printf("login-window-ms %lld\nsplash-hold-ms %d\nrss-kb %ld\n", sinceStart.elapsed(), splashHold,
                    ResidentKilobytes());
        const QString name = qEnvironmentVariable("KORVANE_PROBE_USER");
        for (const auto &user : UserList()) {
            if (user->UName == name && user->CheckPassword(QString())) {
                LoginStart(*user);
                std::printf("rss-after-login-kb %ld\n", ResidentKilobytes());
                Logoff();
            }
        }
        std::fflush(stdout);
        std::_Exit(0);
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    ui::KorvaneApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    // One copy per data folder: a second start brings the running copy to
    // the front and ends, touching no data file; when something else holds
    // the folder, a window says what.
    const QString dataFolder = DataFolder();
    TSingleInstance instance(dataFolder, QStringLiteral("Korvane"));
    if (const ui::TStartLock start = ui::TakeDataFolder(instance, dataFolder); start != ui::TStartLock::Taken)
        return start == ui::TStartLock::RunningCopyInFront ? 0 : 1;

    try {
        // The data folder holds personal records: private to this login account.
        TightenDataFolder();
        // The shipped files the data folder lacks come first, then the
        // settings, the accounts, the upgrade state, the string table and
        // the style sheets.
        StartProgram({.InstallShippedFiles = true});
        ui::RegisterAllScreens();

        ui::MainWindow window;
        const ui::TFrontDoor frontDoor(dataFolder, &window);
        const int splashHold = ui::LoadWithSplash(&LoadSharedDictionaries);
        ui::InstallHelpKey();
        ui::SetToolTipDelay(150);

        if (qEnvironmentVariableIsSet("KORVANE_STARTUP_PROBE"))
            InstallStartupProbe(window, sinceStart, splashHold);
        window.EnableLoginLoop();
        window.show();
        // The first pass runs even where no window manager activates windows.
        QTimer::singleShot(0, &window, &ui::MainWindow::Activate);
        const int result = QApplication::exec();
        StopProgram();
        return result;
    } catch (...) {
        ui::ReportUnexpectedError(std::current_exception());
    }
}
