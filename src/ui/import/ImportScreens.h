// The screens of the import subsystem the main window's commands open.
#pragma once

namespace korvane::ui {

/** Registers "Import from another tracker...". */
void RegisterImportScreens();

} // namespace korvane::ui
