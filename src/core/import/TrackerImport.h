// Importing a file another tracker exported: the file is read and checked
// whole and the import planned against the logged-in user's records before
// anything is written, so that a file that cannot be imported changes
// nothing. Every row that is not imported is reported with its line and
// the reason.
//
// Each imported record carries the fingerprint of the row it came from, so
// that importing the same file again, or a later export overlapping it,
// finds those rows already present and imports nothing twice.
#pragma once

#include "CsvReader.h"
#include "ImportFormats.h"

#include "core/energy/WeightStat.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

/** A row left out, and why. */
struct TSkippedRow
{
    int Line = 0;
    QString Reason;

    bool operator==(const TSkippedRow &) const = default;
};

/** How many records of each kind an import creates. */
struct TImportCounts
{
    int WeighIns = 0;
    int FoodPortions = 0;
    int FoodsCreated = 0;
    int Activities = 0;
    int Workouts = 0;
    int Sets = 0;
};

struct TImportReport
{
    QString FileName;
    TImportFormat Format = TImportFormat::WeightCsv;
    /** The file's records after the header. */
    int Rows = 0;
    TImportCounts Imported;
    /** Rows imported by an earlier import. */
    int AlreadyPresent = 0;
    QList<TSkippedRow> Skipped;
};

/** A weigh-in to be created, with the line it comes from. */
struct TPlannedWeighIn
{
    int Line = 0;
    TWeightData Entry;
};

class TTrackerImport
{
public:
    /**
     * Reads @p Data (the bytes of @p FileName) in @p Format, or the format its
     * header shows when none is given, and plans the import; nothing is
     * written. @p Unit is the unit of weights the file does not name.
     * EImportError naming the file (and line) when it is not an export of a
     * known format, cannot be read, or gives no weight unit and none is given.
     */
    static TTrackerImport Plan(const QString &FileName, const QByteArray &Data,
                               std::optional<TImportFormat> Format = std::nullopt,
                               TWeightUnit Unit = TWeightUnit::Unknown);
    /** Plan() of the file at @p Path; EImportError when it cannot be read. */
    static TTrackerImport PlanFile(const QString &Path, std::optional<TImportFormat> Format = std::nullopt,
                                   TWeightUnit Unit = TWeightUnit::Unknown);
    /** The format of a file's bytes and whether it needs a weight unit; EImportError as Plan. */
    static TImportFormat Recognise(const QString &FileName, const QByteArray &Data, bool *NeedsUnit = nullptr);

    const TImportReport &Report() const { return m_report; }
    const QList<TPlannedWeighIn> &WeighIns() const { return m_weighIns; }

    /**
     * Writes what was planned: the new weigh-ins join the bodyweight log and
     * the projection is recomputed once. Storage errors reach the caller.
     */
    void Apply();

private:
    TTrackerImport() = default;

    TImportReport m_report;
    QList<TPlannedWeighIn> m_weighIns;
};

/** The fingerprint of a source row: the format and the row's identifying fields. */
QString RowFingerprint(TImportFormat Format, const QStringList &Fields);

} // namespace korvane
