// The activity lists of the screens: a two-column list ("Activity",
// "MET Value") showing what a chooser shows.
#pragma once

class QTreeWidget;

namespace korvane {
class TActivityChooser;
}

namespace korvane::ui {

/** Sets the columns' widths: the name takes what the figures beside it leave. */
void SetUpActivityList(QTreeWidget *List);
/** Lists the chooser's activities, their names as stored or as shown in the user's units. */
void FillActivityList(QTreeWidget *List, const TActivityChooser &Chooser, bool ShownNames);
/** Makes @p Row current and scrolls to it; nothing for a row that is not there. Returns whether it was. */
bool SelectActivityRow(QTreeWidget *List, int Row);

} // namespace korvane::ui
