// The pie of energy by source (protein, fat, carbohydrate, alcohol) that the
// portion dialogs, the notes dialog and the recipe book show.
#pragma once

#include "core/nutrition/FoodData.h"

#include <vector>

class QWidget;
class QChartView;

namespace korvane::ui {

/**
 * A small chart view for an energy pie, without legend frame or margins to
 * spare; its legend (source and share) stands at @p LegendAt.
 */
QChartView *MakeEnergyPie(QWidget *parent, Qt::Alignment LegendAt = Qt::AlignRight);
/** Shows @p Parts in @p View (an empty pie for no energy). */
void ShowEnergyPie(QChartView *View, const std::vector<TEnergyPart> &Parts);
/** The caption of a source in the pie: "Protein", "Fat", "Carbs", "Alcohol". */
QString EnergySourceName(TEnergySource Source);

} // namespace korvane::ui
