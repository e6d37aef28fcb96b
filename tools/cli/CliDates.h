// Dates and times on the command line: ISO 8601 (2025-06-15), the words
// "today" and "yesterday", and everything the program's date fields take.
#pragma once

#include <QString>

namespace korvane::cli {

/** The day number of a date argument; TCliError naming @p What when it is no date. */
double ParseCliDate(const QString &Text, const QString &What = QStringLiteral("date"));

/** A time of day "HH:MM" (24-hour) or "H:MM AM/PM" as a fraction of a day; TCliError otherwise. */
double ParseCliTime(const QString &Text);

/** The ISO 8601 form of a day number (2025-06-15). */
QString IsoDate(double Day);

} // namespace korvane::cli
