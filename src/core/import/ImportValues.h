// Reading the values of other trackers' files: dates and times as they
// write them, numbers with a decimal point (or a decimal comma in files
// separated by ";"), weights in kg or lb.
#pragma once

#include "ImportFormats.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

/**
 * A date with an optional time of day, as local wall-clock time: "2026-03-10",
 * "2026-03-10 18:02:11", "2026-03-10T06:05:00.000Z" (UTC, turned into local
 * time), "2026/03/10". None for anything else (day-first and month-first
 * dates with "." or "/" are ambiguous and are not guessed).
 */
std::optional<QDateTime> ReadImportDateTime(const QString &Text);
/** A 12-hour "8:05 AM" or 24-hour "18:02[:11]" time of day; none for anything else. */
std::optional<QTime> ReadImportTime(const QString &Text);

/** The result of reading a number cell. */
struct TImportNumber
{
    /** The cell is empty: no data (never zero). */
    bool Empty = true;
    /** The cell holds text that is no finite number. */
    bool Bad = false;
    double Value = 0;
};
/** A number cell; @p Separator decides whether a decimal comma is read ("," files cannot hold one). */
TImportNumber ReadImportNumber(const QString &Text, QChar Separator);

/** kg of a weight in @p Unit (1 kg = 2.2 lb, as everywhere in the program). */
double WeightToKg(double Value, TWeightUnit Unit);

} // namespace korvane
