// The food commands: searching the food database and logging a portion into
// a day's food log, by the rules of the food log screen and its log dialog;
// and the food export.
#pragma once

#include "Table.h"

#include <QJsonObject>

namespace korvane {
class TFoodItem;
}

namespace korvane::cli {

class TCliArgs;

int RunFoodSearch(const TCliArgs &Args);
int RunFoodLog(const TCliArgs &Args);

/** A food as JSON: name, energy and nutrients per 100 g, and its units in grams. */
QJsonObject FoodJson(const TFoodItem &Food);

/** One row per logged portion of the days from @p From through @p To. */
TTable FoodExport(double From, double To);

} // namespace korvane::cli
