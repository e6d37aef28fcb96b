// A sample page that shows every element of the report builder, for the
// "Test Report" command.
#pragma once

#include "MyReports.h"

namespace korvane {

/** Fills @p report with the sample page (finished). */
void BuildTestReport(TMyReport &report);

} // namespace korvane
