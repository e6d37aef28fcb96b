// The dialogs the training log opens for its grid: the training options,
// the user-defined columns editor, hiding and showing columns, and weight
// rounding. Each returns true when the user confirmed it; the caller then
// redraws its grid.
#pragma once

class QWidget;

namespace korvane {
class TColMap;
class TWorkout;
} // namespace korvane

namespace korvane::ui {

/** "Training Options": OK saves the options (SaveTrainOptions). */
bool EditTrainingOptions(QWidget *parent);
/**
 * "User Defined Columns Editor": OK replaces the stored definitions and
 * commits. The caller then adds the missing user columns to its layout
 * (AddMissingUserColumns).
 */
bool EditUserColumns(QWidget *parent);
/** "Hide/Show Columns": OK applies the hidden/visible choice to @p Layout. */
bool HideShowColumns(QWidget *parent, TColMap &Layout);
/**
 * "Round Weights...": "Round" snaps the weights of @p W, of every line or
 * only of line @p SelectedLine (a position in the workout, grid row - 1;
 * -1 when no line is selected). True when the user pressed "Round"; the
 * workout then counts as changed.
 */
bool RoundWeights(QWidget *parent, TWorkout &W, int SelectedLine);

} // namespace korvane::ui
