// The report screens the main window's commands open.
#pragma once

namespace korvane::ui {

/** Registers "Reports..." and "Test Report" (the sample report, shown in the report viewer). */
void RegisterReportScreens();

} // namespace korvane::ui
