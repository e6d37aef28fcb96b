// The food commands: searching the food database by the program's rules.
#pragma once

#include <QJsonObject>

namespace korvane {
class TFoodItem;
}

namespace korvane::cli {

class TCliArgs;

int RunFoodSearch(const TCliArgs &Args);

/** A food as JSON: name, energy and nutrients per 100 g, and its units in grams. */
QJsonObject FoodJson(const TFoodItem &Food);

} // namespace korvane::cli
