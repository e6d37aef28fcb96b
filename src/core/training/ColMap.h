// The columns of the training grid: the standard column kinds, a layout
// (which columns, in which order, how wide, hidden or not), the
// user-defined column definitions and the default layout of new workouts.
// Definitions and the default layout are dated records of the user with
// small numeric keys (all in the period file of January to April 1900).
#pragma once

#include "TrainRecord.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace korvane {

/** Column kinds; stored by their ordinals. */
enum TPredefinedCols {
    col_section_drill = 0,
    col_sets = 1,
    col_reps = 2,
    col_weight = 3,
    col_1RM = 4,
    col_NRM = 5,
    col_tempo = 6,
    col_tut = 7,
    col_volume = 8,
    col_pace = 9,
    col_distance = 10,
    col_duration = 11,
    col_rest = 12,
    col_notes = 13,
    col_user_def = 14,
    col_undef = 15,
};
constexpr int StandardColumnCount = 14;
constexpr int MaxLayoutColumns = 30;
constexpr int MaxUserColumns = 10;

/** The widths the training screen gives its first fourteen columns. */
constexpr std::array<int, StandardColumnCount> DefaultColumnWidths = {159, 32, 32, 59, 56, 56, 47,
                                                                      34,  50, 47, 62, 51, 54, 133};

/** One column of a layout. */
struct TColRec
{
    bool Hidden = false;
    TPredefinedCols ColID = col_undef;
    /** The user-defined column's name; empty for the other kinds. */
    QString UDCName;
    int32_t CurWidth = 0;

    bool operator==(const TColRec &) const = default;
};

/** "SETS", "WEIGHT"...; the column's own name for a user-defined one. */
QString ColumnCaption(const TColRec &Col);

/** A layout: up to thirty columns in display order. Also the default layout record. */
class TColMap : public TTrainRecord
{
public:
    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** Appends a column; false when the layout is full. */
    bool Append(const TColRec &Col);
    /** The number of columns that are not hidden. */
    int VisibleCount() const;
    /** The layout position of the @p N-th visible column (from 0), or -1. */
    int VisibleToLayout(int N) const;
    /**
     * Moves the entry of visible column @p FromVisible to the layout position
     * of visible column @p ToVisible; the entries in between, hidden ones
     * too, shift one place toward the vacated position.
     */
    void MoveColumn(int FromVisible, int ToVisible);

    bool operator==(const TColMap &Other) const;

    std::array<TColRec, MaxLayoutColumns> ColMap{};
    int32_t ColCnt = 0;
};

/** A user-defined column. */
class TUDC : public TTrainRecord
{
public:
    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** 20 to 119 once saved. */
    int32_t UDC_id = -1;
    QString UDC_name;
    int32_t UDC_width = -1;
};

/** Key of the default layout record. */
constexpr double DefaultLayoutKey = 79;

/** The user-defined column definitions, in record order. */
std::vector<TUDC> UserColumns();
/** Stores a definition under its ID, drawing a free ID first for a new one. */
void SaveUDC(TUDC &Def);
/**
 * Replaces every definition by @p Columns in their order, each as wide as
 * ten pixels per character of its name; columns saved before keep their
 * IDs. Commits the period files.
 */
void SaveUserColumns(std::vector<TUDC> &Columns);

/**
 * Stores a default layout of the fourteen standard columns when the user has
 * none: all visible, each as wide as the grid column of the same position
 * (@p GridWidths; missing entries take the standard widths).
 */
void EnsureDefaultLayout(const QList<int> &GridWidths = {});
/** A copy of the stored default layout; an empty layout when there is none. */
TColMap DefaultLayout();
/** Replaces the default layout by a copy of @p Layout and commits. */
void StoreDefaultLayout(const TColMap &Layout);
/** Appends a visible column for every definition the layout lacks (names trimmed, letter case ignored). */
void AddMissingUserColumns(TColMap &Layout);

} // namespace korvane
