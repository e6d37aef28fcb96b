// The weekly check-in (worked out by the core) as korvane-cli prints it:
// the check-in's text in the user's units, or its figures as JSON in kcal
// and kg.
#pragma once

#include "core/energy/CheckInModel.h"

#include <QJsonObject>

namespace korvane::cli {

/** The figures, null where the check-in has none; target_kcal is null without a goal. */
QJsonObject CheckInJson(const TCheckIn &CheckIn);

} // namespace korvane::cli
