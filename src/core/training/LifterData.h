// What the lifter's tools keep per user: the bar and plates of the plate
// calculator and, per exercise, the load increment of the progression and
// the rest between sets. One file "LIFT.DAT" in the user's folder.
#pragma once

#include "PlateCalc.h"

#include <QMap>

#include <cstdint>

namespace korvane {

/** The lifter's own values for one exercise; -1 where the general default applies. */
struct TDrillHabits
{
    /** Load added after a session in which every set was made, in IncrementUnit. */
    double Increment = -1;
    TWeightType IncrementUnit = tdtKG;
    /** Seconds of rest between sets. */
    int32_t Rest = -1;

    bool operator==(const TDrillHabits &) const = default;
};

struct TLifterData
{
    bool HasPlates = false;
    TPlateSet Plates;
    /** By exercise ID. */
    QMap<int32_t, TDrillHabits> Drills;

    bool operator==(const TLifterData &) const = default;
};

/**
 * Reads a typed load increment: empty is none (-1, the general increment
 * applies), else a number above 0 and at most 100. Returns the warning, or
 * empty when @p Value was set.
 */
QString ReadIncrement(const QString &Text, double &Value);

/** The file of the logged-in user; empty when nobody is logged in. */
QString LifterDataFileName();
/** The logged-in user's values; empty ones when nobody is logged in or nothing is saved. Damaged files read as empty. */
TLifterData LoadLifterData();
/** EKorvaneError when nobody is logged in or the file cannot be written. */
void SaveLifterData(const TLifterData &Data);

/** The element "SLift" and back (unknown or damaged entries are passed over). */
std::unique_ptr<XMLNode> LifterDataToXML(const TLifterData &Data);
TLifterData LifterDataFromXML(const XMLNode &X);

} // namespace korvane
