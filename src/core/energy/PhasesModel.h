// The editing state of the phases screen and the phase selector: a copy of
// every phase, its order, the date checks, the colour list, and the phases
// that cover a day (the calendar marks them).
#pragma once

#include "PhasesStat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace korvane {

/** A colour of the phase colour list. */
struct TNamedColor
{
    QString Name;
    /** The stored value: 0x00BBGGRR, 0xFF0000nn (system colour nn) or PhaseColorNone. */
    int32_t Value = PhaseColorNone;
};

/** The colour list: standard and extended named colours, the system colours, then "none". */
const QList<TNamedColor> &PhaseColors();
/** The colour list's name of a value ("Red", "Window", "none"); the hex value when it has no name. */
QString PhaseColorName(int32_t Value);
/** 0xRRGGBB of a stored colour (system colours in their usual look); none for "none". */
std::optional<uint32_t> PhaseColorRgb(int32_t Value);

/** The names offered for a phase: "Bulking Phase", "Cutting Phase", ... */
const QStringList &PhaseNameSuggestions();

/** A phase that covers a day, as the calendar marks it. */
struct TPhaseMark
{
    QString Name;
    /** 0xRRGGBB. */
    uint32_t Rgb = 0;
};

/** The logged-in user's phases with a colour that cover @p Day (start and end included), oldest start first. */
QList<TPhaseMark> PhasesOn(double Day);

class TPhasesModel
{
public:
    /** Takes a copy of every phase, ordered newest start first. */
    explicit TPhasesModel(QList<TPhaseStat> Phases);

    const QList<TPhaseStat> &Phases() const { return m_phases; }
    /** The selected phase's position, -1 when there are none. */
    int Current() const { return m_current; }
    TPhaseStat *CurrentPhase();
    void Select(int Index);

    /** True: newest start first ("Sort up"); false: oldest first ("Sort down"). Keeps the selection. */
    void SortNewestFirst(bool NewestFirst);
    bool NewestFirst() const { return m_newestFirst; }

    /** Adds "A New Phase" from @p Today to @p Today without colour, and selects it. */
    void AddNew(double Today);
    /** Sets the selected phase's start; false (nothing changes) when it would lie after the end. */
    bool SetStart(double Day);
    /** Sets the selected phase's end; false (nothing changes) when it would lie before the start. */
    bool SetEnd(double Day);
    /** Removes the selected phase and selects the first one. */
    void DeleteCurrent();

    /** Stores every phase (ReplacePhases). */
    void Save() const;

private:
    void Sort();

    QList<TPhaseStat> m_phases;
    int m_current = -1;
    bool m_newestFirst = true;
};

} // namespace korvane
