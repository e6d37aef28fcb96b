// A day's panels as the main window shows them (worked out by the core),
// written as text in the user's units or as JSON in kg and kcal.
#pragma once

#include "core/energy/DayPanel.h"

#include <QJsonObject>
#include <QString>

namespace korvane::cli {

/** The panel as text, in the user's units and number format. */
QString DayPanelText(const TDayPanel &Panel);

/** The panel as JSON: kcal and kg, null where the window shows "N/R" or "N/A". */
QJsonObject DayPanelJson(const TDayPanel &Panel);

} // namespace korvane::cli
