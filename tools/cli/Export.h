// The exports: the logged-in user's records between two days (both
// included), one row per day or record, in kg, kcal and cm, dates in ISO
// 8601.
#pragma once

#include "Table.h"

#include <QStringList>

namespace korvane::cli {

/** What `export` takes: weights, energy, food, workouts, measurements, recovery. */
QStringList ExportKinds();

/** The rows of kind @p Kind from day @p From through day @p To; TCliError for an unknown kind. */
TTable ExportTable(const QString &Kind, double From, double To);

} // namespace korvane::cli
