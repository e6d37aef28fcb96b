// The "Import from another tracker" window's state: the file chosen, the
// format recognised, the unit of weights the file does not name, the preview
// of what will be created and the rows left out, and the import itself.
#pragma once

#include "TrackerImport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

class TTrackerImportModel
{
public:
    /**
     * Reads the file at @p Path and plans its import. The error (naming the
     * file and line) when it cannot be imported, else empty.
     */
    QString Open(const QString &Path);
    /** The unit of weights for a file that names none; plans again. The error, else empty. */
    QString SetUnit(TWeightUnit Unit);

    bool HasFile() const { return !m_path.isEmpty(); }
    /** "Libra weight log", or empty before a file is read. */
    QString FormatText() const;
    /** True when the file names no unit, so that the user must choose one. */
    bool NeedsUnit() const { return m_needsUnit; }
    TWeightUnit Unit() const { return m_unit; }
    /** "2 weigh-ins to import, 1 already imported, 1 row left out." or what is still to be chosen. */
    QString SummaryText() const;
    /** Date, bodyweight and body fat (as the bodyweight log shows them) and the line of each weigh-in to import. */
    QList<QStringList> PreviewRows() const;
    /** Line and reason of each row left out. */
    QList<QStringList> SkippedRows() const;

    /** True when a plan holds something to write. */
    bool CanImport() const;
    /** Writes the plan; the summary shown afterwards. Storage errors reach the caller. */
    QString Import();

private:
    QString Replan();

    QString m_path;
    QByteArray m_data;
    std::optional<TImportFormat> m_format;
    bool m_needsUnit = false;
    TWeightUnit m_unit = TWeightUnit::Unknown;
    std::optional<TTrackerImport> m_plan;
};

} // namespace korvane
