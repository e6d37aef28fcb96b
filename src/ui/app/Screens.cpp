#include "Screens.h"

#include "LocalizationDialog.h"
#include "MainActions.h"
#include "PersonalInfoWindow.h"
#include "core/app/Configurator.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "core/reports/MyReports.h"
#include "core/reports/SampleReport.h"
#include "ui/activity/ActivityWindows.h"
#include "ui/reports/ReportViewer.h"

namespace korvane::ui {

void RegisterAllScreens()
{
    RegisterScreen(QStringLiteral("TestReportAction"), [](QWidget *parent, double) {
        TMyReport report;
        BuildTestReport(report);
        ReportViewer::Show(report, parent);
    });
    RegisterScreen(QStringLiteral("PIAction"), [](QWidget *parent, double) {
        if (TUser *user = CurrentUser()) {
            PersonalInfoWindow window(*user, parent);
            window.exec();
        }
    });
    RegisterScreen(QStringLiteral("InternalizationAction"), [](QWidget *parent, double) {
        LocalizationDialog dialog(
            Configurator(), [] { SaveCurrentSettings(); }, parent);
        dialog.exec();
    });
    RegisterActivityScreens();
}

} // namespace korvane::ui
