// A command reached from the keyboard (a shortcut, Alt+O) leaves the focus
// where it is, so a table cell still being typed in has not given its text
// to the table yet: commands that save or judge a window's tables take it
// first, as leaving the cell would.
#pragma once

class QWidget;

namespace korvane::ui {

/**
 * Every table or list of @p Window (or @p Window itself) with a cell being
 * typed in takes the typed text as the cell's value and closes the cell's
 * editor. Editors kept open for good (and widgets placed in cells) are left
 * alone.
 */
void CommitTypedCells(QWidget *Window);

} // namespace korvane::ui
