// Values typed on the command line, read and checked by the rules of the
// program's entry fields, and values written back in the user's units.
#pragma once

#include <QString>

namespace korvane::cli {

/**
 * A bodyweight in the user's unit, or with "kg", "lb" or "lbs" appended;
 * 30 to 600 kg as the bodyweight log takes. Returns kg; TCliError otherwise.
 */
double ParseWeightArgument(const QString &Text);
/** A body fat percentage from 1 to 60; TCliError otherwise. */
double ParseBodyFatArgument(const QString &Text);
/** A MET value from 0.9 to 23; TCliError otherwise. */
double ParseMetArgument(const QString &Text);
/** A duration of whole minutes from 1 to 1440; TCliError otherwise. */
int ParseMinutesArgument(const QString &Text);

/** A weight (kg) in the user's unit with at most two decimals and the unit ("80.2 kg", "176.44 lbs"). */
QString WeightText(double Kg);
/** Energy (kcal) in the user's unit without decimals ("240 cal", "1004 kj"). */
QString EnergyText(double Kcal);

} // namespace korvane::cli
