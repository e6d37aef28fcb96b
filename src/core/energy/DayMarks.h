// What the main window's calendar marks on a day: the flags of the phases
// the day lies in and the icons of what was logged on it; and the warm-up
// of the records the day panels read most.
#pragma once

#include "core/energy/PhasesStat.h"

#include <QList>

#include <cstdint>

namespace korvane {

/** The icons of a calendar day, in the order they are drawn. */
enum TDayIcon { diWeighIn = 0, diMeasurements = 1, diWorkout = 2, diActivity = 3 };

/** At most this many phase flags fit in a cell. */
constexpr int MaxPhaseFlags = 4;

struct TDayMarks
{
    /** The colours of the phases the day lies in (those coloured "none" left out), at most four. */
    QList<int32_t> PhaseColors;
    QList<TDayIcon> Icons;
};

/** The marks of day @p D, with the phases in @p Phases (record order). */
TDayMarks DayMarksOf(double D, const QList<TPhaseStat> &Phases);

/**
 * Reads the newest energy records until ten days with food reported are
 * loaded, and the newest workout records until ten days with a workout.
 */
void WarmDayCaches();

} // namespace korvane
