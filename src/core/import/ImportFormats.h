// The files other trackers export that Korvane imports, and how each is
// recognised: by the names in its header line, never by the file's name or
// the columns' positions.
#pragma once

#include "CsvReader.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

enum class TImportFormat {
    CronometerBiometrics,
    MfpMeasurement,
    Libra,
    WithingsWeight,
    WeightCsv,
};

/** Every importable format, in the order lists show them. */
const std::vector<TImportFormat> &ImportFormats();
/** The format's name on the command line: "libra", "withings-weight", ... */
QString FormatName(TImportFormat Format);
/** The format's name for people: "Libra (weight)", ... */
QString FormatTitle(TImportFormat Format);
/** The format of a command-line name, or none. */
std::optional<TImportFormat> FormatOfName(const QString &Name);
/** The command-line names joined with ", ". */
QString FormatNameList();

/** The format whose header the table has, or none. */
std::optional<TImportFormat> RecogniseFormat(const TCsvTable &Table);
/** The first column @p Format needs that the table lacks ("a date column" for the generic file); empty when none is missing. */
QString MissingColumn(TImportFormat Format, const TCsvTable &Table);
/** True when the table's format gives no weight unit, so that the user must say kg or lb. */
bool NeedsWeightUnit(TImportFormat Format, const TCsvTable &Table);

/** True for the key of a generic file's weight column: "weight", "Weight (kg)", "bodyweight_lbs", ... */
bool IsWeightColumnName(const QString &Key);
/** True for the key of a generic file's date column: "date", "day", "timestamp", ... */
bool IsDateColumnName(const QString &Key);

/** The weight unit a file's column name or unit text stands for. */
enum class TWeightUnit { Unknown, Kg, Lb };
/** "kg", "kgs", "kilograms" → Kg; "lb", "lbs", "pounds" → Lb; anything else Unknown. */
TWeightUnit WeightUnitOfText(const QString &Text);
/** The unit in brackets or after "_" at the end of a column name: "Weight (kg)", "weight_lbs". */
TWeightUnit WeightUnitOfColumn(const QString &Name);

} // namespace korvane
