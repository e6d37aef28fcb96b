// The cells of the workout grid without the widget: what each column shows
// for a section or set line, which cells may be edited for which kind of
// exercise, the text offered when editing starts, how typed text is read
// back into the line (unit suffixes, sums, relative notations), and the
// type-ahead of the exercise cell.
//
// Lines are addressed by their position in the workout (grid row - 1); a
// position past the last line is an empty grid row. The record in effect of
// a set line is looked up for logged workouts only (TWorkout::LinePR).
#pragma once

#include "ColMap.h"
#include "Workout.h"

#include <QString>

#include <cstdint>

namespace korvane {

/** The text of a cell. */
QString CellText(const TWorkout &W, int Line, const TColRec &Col);
/** True when the cell may be edited. */
bool CanEditCell(const TWorkout &W, int Line, const TColRec &Col);
/** The text the editor starts with; the time columns start from EditSeconds. */
QString EditText(const TWorkout &W, int Line, const TColRec &Col);
/** The stored seconds a time picker of col_duration or col_rest starts with (0 when unset). */
int EditSeconds(const TWorkout &W, int Line, TPredefinedCols Col);

/**
 * Reads typed text back into the line (creating empty set lines up to a row
 * past the last line). Text that does not fit leaves the value (and the
 * unit) as it was. Returns false, changing nothing, for a cell that cannot
 * be edited; otherwise the workout counts as changed.
 */
bool CommitCellText(TWorkout &W, int Line, const TColRec &Col, const QString &Text);
/** Stores a time picker's value into Duration/WDuration (col_duration) or Rest/WRest (col_rest). */
bool CommitCellSeconds(TWorkout &W, int Line, TPredefinedCols Col, int Seconds);

/** The exercise cell's editor text: the display name, with " (Left)" or " (Right)" for a side. */
QString ExerciseEditText(const TDrillSet &Line);
/** The exercise cell of a deleted exercise cannot be edited. */
bool ExerciseEditReadOnly(const TDrillSet &Line);

/** What the type-ahead found for a typed prefix. */
struct TExerciseMatch
{
    bool Found = false;
    /** The completed text; the caret stays after PrefixLength characters. */
    QString Text;
    int PrefixLength = 0;
    int32_t DrillID = -1;
    TLimb Limb = lBiLateral;
};
/**
 * The first active exercise (in dictionary order) one of whose names, with
 * " (Left)" or " (Right)" for a unilateral one, starts with @p Prefix
 * (letter case ignored); characters are dropped from the end of the prefix
 * until one matches. Not found when the prefix runs out.
 */
TExerciseMatch CompleteExercise(const QString &Prefix);
/** Puts an exercise and side into the line; a line without sets gets 1 set. */
void PutExercise(TDrillSet &Line, int32_t DrillID, TLimb Limb);
/** Puts a picked exercise into the line: a unilateral one starts on the left side. */
void PutExercise(TDrillSet &Line, int32_t DrillID);
/** The line loses its exercise and measured values; notes and column values stay. */
void ClearExercise(TDrillSet &Line);

/** How a grid row is coloured. */
enum TRowShade {
    rsNormal,
    rsSection,          ///< sky-blue, white text
    rsUnresolvedWeight, ///< light pink: a logged weight line whose weight cannot be resolved
};
TRowShade RowShade(const TWorkout &W, int Line);

/** Colours of the grid as BGR values. */
constexpr int32_t SectionRowColor = 15780518;
constexpr int32_t UnresolvedWeightColor = 16446975;
constexpr int32_t CurrentRowColor = 15790320;

} // namespace korvane
