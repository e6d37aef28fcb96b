#include "Screens.h"

#include "MainActions.h"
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
}

} // namespace korvane::ui
