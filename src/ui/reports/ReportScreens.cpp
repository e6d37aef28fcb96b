/*
 * Ties three main-window commands to their screens. Each callback builds its window or report on
 * the stack and runs it modally, so nothing outlives the command. None of the three callbacks uses
 * the double argument.
 */
#include "ReportScreens.h"

#include "ImportExportWindow.h"
#include "ReportViewer.h"
#include "ReportsWindow.h"
#include "core/reports/MyReports.h"
#include "core/reports/SampleReport.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterReportScreens()
{
    RegisterScreen(TActionId::ReportsAction, [](QWidget *parent, double) {
        ReportsWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::IEAction, [](QWidget *parent, double) {
        ImportExportWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::TestReportAction, [](QWidget *parent, double) {
        TMyReport report;
        BuildTestReport(report);
        ReportViewer::Show(report, parent);
    });
}

} // namespace korvane::ui
