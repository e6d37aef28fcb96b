/*
 * Holds the state behind importing another tracker's export. Open reads the whole file and asks
 * TTrackerImport to recognise its format and whether it names a weight unit. Replan then builds a
 * plan from the kept bytes. A plan exists only when the file was recognised and, for a file that
 * names no unit, a unit has been chosen. SummaryText, PreviewRows, SkippedRows and CanImport all
 * read that plan, and Import applies it and then plans again.
 */
#include "TrackerImportModel.h"

#include "core/energy/WeightLog.h"

#include <QFile>
#include <QFileInfo>

namespace korvane {

namespace {

// Uses the singular word only for exactly 1, so Count(0, "row", "rows") gives "0 rows" and
// Count(1, ...) gives "1 row".
QString Count(int N, const char *One, const char *Many)
{
    return QStringLiteral("%1 %2").arg(N).arg(QString::fromLatin1(N == 1 ? One : Many));
}

} // namespace

QString TTrackerImportModel::Open(const QString &Path)
{
    // Everything from the previous file is dropped first, so a failed open leaves no file rather
    // than a stale one; the chosen unit is kept.
    m_path.clear();
    m_data.clear();
    m_format.reset();
    m_plan.reset();
    m_needsUnit = false;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: the file cannot be read (%2)").arg(Path, file.errorString());
    QByteArray data = file.readAll();
    try {
        bool needsUnit = false;
        // Recognise may throw, and the path and bytes are stored only after it succeeds, so
        // HasFile stays false for a file that is not recognised.
        m_format = TTrackerImport::Recognise(Path, data, &needsUnit);
        m_needsUnit = needsUnit;
    } catch (const EImportError &e) {
        return e.message();
    }
    m_path = Path;
    m_data = std::move(data);
    return Replan();
}

QString TTrackerImportModel::SetUnit(TWeightUnit Unit)
{
    m_unit = Unit;
    // Without a file there is nothing to plan, so only the unit is remembered for the next Open.
    return HasFile() ? Replan() : QString();
}

QString TTrackerImportModel::Replan()
{
    m_plan.reset();
    // This is not an error: the plan stays empty and SummaryText asks for the unit instead.
    if (m_needsUnit && m_unit == TWeightUnit::Unknown)
        return {};
    try {
        // The chosen unit is passed only to a file that names none, so it never overrides a unit
        // the file states.
        m_plan.emplace(TTrackerImport::Plan(m_path, m_data, m_format, m_needsUnit ? m_unit : TWeightUnit::Unknown));
    } catch (const EImportError &e) {
        return e.message();
    }
    return {};
}

QString TTrackerImportModel::FormatText() const
{
    return m_format ? FormatTitle(*m_format) : QString();
}

QString TTrackerImportModel::SummaryText() const
{
    if (!HasFile())
        return QStringLiteral("Choose the file another tracker exported.");
    if (!m_plan)
        return QStringLiteral("The file does not say whether its weights are kg or lb: choose the unit.");
    // With 2 weigh-ins planned, 1 already present and 1 skipped row, this reads "2 weigh-ins to
    // import, 1 already imported, 1 row left out."
    const TImportReport &r = m_plan->Report();
    return QStringLiteral("%1 to import, %2 already imported, %3 left out.")
        .arg(Count(r.Imported.WeighIns, "weigh-in", "weigh-ins"), QString::number(r.AlreadyPresent),
             Count(int(r.Skipped.size()), "row", "rows"));
}

QList<QStringList> TTrackerImportModel::PreviewRows() const
{
    QList<QStringList> rows;
    if (!m_plan)
        return rows;
    for (const TPlannedWeighIn &w : m_plan->WeighIns()) {
        // value() gives an empty string for any text the log does not supply, so every row has
        // exactly four columns.
        const QStringList texts = TWeightLog::RowTexts(w.Entry);
        rows.append({texts.value(0), texts.value(1), texts.value(2), QString::number(w.Line)});
    }
    return rows;
}

QList<QStringList> TTrackerImportModel::SkippedRows() const
{
    QList<QStringList> rows;
    if (!m_plan)
        return rows;
    for (const TSkippedRow &s : m_plan->Report().Skipped)
        rows.append({QString::number(s.Line), s.Reason});
    return rows;
}

bool TTrackerImportModel::CanImport() const
{
    return m_plan && !m_plan->WeighIns().isEmpty();
}

QString TTrackerImportModel::Import()
{
    if (!CanImport())
        return {};
    m_plan->Apply();
    // The report is copied before Replan replaces the plan, because the message counts what this
    // plan wrote.
    const TImportReport r = m_plan->Report();
    const QString name = QFileInfo(m_path).fileName();
    // What is in the records now is what a new plan would find present.
    Replan();
    return QStringLiteral("Imported %1 from %2.").arg(Count(r.Imported.WeighIns, "weigh-in", "weigh-ins"), name);
}

} // namespace korvane
