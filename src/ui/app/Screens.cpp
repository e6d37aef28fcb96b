#include "Screens.h"

#include "LocalizationDialog.h"
#include "MainActions.h"
#include "PersonalInfoWindow.h"
#include "app/Configurator.h"
#include "app/Session.h"
#include "app/UsersData.h"
#include "reports/MyReports.h"
#include "reports/ReportViewer.h"
#include "reports/SampleReport.h"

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
        LocalizationDialog dialog(Configurator(), [] { SaveCurrentSettings(); }, parent);
        dialog.exec();
    });
}

} // namespace korvane::ui
