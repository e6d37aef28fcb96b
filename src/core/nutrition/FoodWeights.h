// The food weights dictionary ("FW.DAT" in the shared data folder): the
// installation's predefined units of measurement that a user can copy into
// a food. A unit whose grams are not predefined must get them in each food.
#pragma once

#include "FoodData.h"

#include <QList>
#include <QString>

namespace korvane {

/** Grams of a unit whose grams are not predefined. */
constexpr double GramsNotPredefined = 2147483647.0;

/** True when @p Unit has no predefined grams. */
inline bool HasNoPredefinedGrams(const TWeightItem &Unit)
{
    return Unit.Grams == GramsNotPredefined;
}

/** The 23 units the dictionary starts with when there is no "FW.DAT". */
QList<TWeightItem> DefaultFoodWeights();

/** "FW.DAT" of the shared data folder. */
QString FoodWeightsFile();

/** The dictionary of this run (empty before it is loaded). */
QList<TWeightItem> &FoodWeights();

/**
 * Reads "FW.DAT", one unit per child element in order; without the file the
 * dictionary holds the 23 default units (nothing is written). A file that
 * cannot be read raises EXMLIOError, one that holds no valid tree or a unit
 * without "mod", "desc" or "gr" EInvalidXMLFile.
 */
void LoadFoodWeights();
/** Writes the dictionary to "FW.DAT"; on failure it stays in memory as edited. */
void SaveFoodWeights();
/** Empties the dictionary. */
void FreeFoodWeights();

} // namespace korvane
