// The editing state of the body measurements screen: a copy of every
// measurement record, the selected entry, the changes since the entry
// before, the unit conversion and the checks of typed values and dates.
#pragma once

#include "MeasureStat.h"

#include <QList>
#include <QString>

#include <array>

namespace korvane {

/** One measured value, in the order the screen checks them. */
struct TMeasureField
{
    double TMeasureStat::*Field;
    /** "Neck", "Left Biceps", ... as the warnings name it. */
    const char16_t *Name;
};

/** The thirteen values: Neck, Chest, Shoulders, Waist, Hips, then left and right of each limb. */
const std::array<TMeasureField, 13> &MeasureFields();

/** How a typed measurement reads. */
struct TTypedMeasure
{
    /** Empty text: not measured. */
    bool Empty = false;
    /** A number above 0 and below 300 cm. */
    bool Valid = false;
    /** Centimetres (-1 when empty or not a number). */
    double Cm = -1;
};

/** Reads a typed value in inches (@p Imperial) or centimetres. */
TTypedMeasure ReadMeasure(const QString &Text, bool Imperial);
/** A value for display: at most 2 decimals in the display unit, empty when not measured. */
QString MeasureText(double Cm, bool Imperial);
/**
 * The change column: @p Cm minus @p PreviousCm in the display unit, signed,
 * at most 2 decimals; empty when either is not measured (-1).
 */
QString MeasureChangeText(double Cm, double PreviousCm, bool Imperial);
/**
 * The change column while a value is typed: empty when the text is not a
 * number, not above 0 or above 250 cm.
 */
QString TypedChangeText(const QString &Text, double PreviousCm, bool Imperial);
/**
 * The change column beside a cell showing @p CellText: while the cell shows
 * the stored value @p StoredCm (as MeasureText does), the change of the
 * stored value, whatever its size; otherwise the change of the typed text.
 */
QString CellChangeText(const QString &CellText, double StoredCm, double PreviousCm, bool Imperial);

class TMeasurementsModel
{
public:
    /** Takes a copy of every record and selects @p Day's entry (added empty when missing). */
    explicit TMeasurementsModel(QList<TMeasureStat> Entries, double Day);

    const QList<TMeasureStat> &Entries() const { return m_entries; }
    /** The selected entry's position, -1 when there are none. */
    int Current() const { return m_current; }
    TMeasureStat *CurrentEntry();
    /** The entry just before the selected one, or none. */
    const TMeasureStat *PreviousEntry() const;
    void Select(int Index);

    /**
     * Stores typed values (in the order of MeasureFields) into the selected
     * entry; the position of the first invalid value, or -1 when all were
     * stored.
     */
    int StoreTyped(const std::array<QString, 13> &Texts, bool Imperial);

    /** The day a new entry gets: @p Today, or the nearest earlier day that has no entry. */
    double NewEntryDay(double Today) const;
    /** Adds an empty entry on NewEntryDay and selects it. */
    void AddNew(double Today);
    /** Moves the selected entry to @p Day; false when another entry has that day. */
    bool SetCurrentDate(double Day);
    /** Removes the selected entry and selects the first one. */
    void DeleteCurrent();

    /** Every record, for ReplaceMeasurements (empty entries are dropped there). */
    void Save() const;

private:
    int IndexOfDay(double Day) const;
    void Sort();

    QList<TMeasureStat> m_entries;
    int m_current = -1;
};

} // namespace korvane
