/*
 * Plans and applies the import of a tracker's weight export. Plan parses the CSV, settles the
 * format, and checks its columns and weight unit. TWeighInReader then turns rows into kg weigh-ins
 * with optional body fat and a row fingerprint, collecting each rejected row with a reason. Plan
 * keeps one weigh-in per day that is neither in the future nor already logged. Nothing is written
 * until Apply merges the planned entries into the stored log.
 */
#include "TrackerImport.h"

#include "ImportValues.h"

#include "core/app/Clock.h"
#include "core/energy/EnergyModel.h"
#include "core/storage/DayNumber.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <algorithm>

namespace korvane {

namespace {

// The file name without its directories, for messages; a path with no file-name part is shown
// whole.
QString ShortName(const QString &FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    return name.isEmpty() ? FileName : name;
}

QString Number1(double Value)
{
    return QString::number(Value, 'f', 1);
}

/** A weigh-in read from a row, before the day's rows are compared. */
struct TWeighInRow
{
    // Line is the row's line in the file; BodyFat is -1 when the row gives none.
    int Line = 0;
    QDateTime When;
    double Kg = 0;
    float BodyFat = -1;
    // Hash of the row's raw cells, compared later with the Source of a stored weigh-in.
    QString Fingerprint;
};

/** What a mapper hands on: the rows to weigh and the rows left out. */
struct TWeighInRows
{
    std::vector<TWeighInRow> Rows;
    QList<TSkippedRow> Skipped;
};

// Turns the table's rows into weigh-in rows for one format. m_unit starts as the user's unit and
// is replaced by any unit the file itself states. Read moves m_out out, so each reader yields its
// rows once.
class TWeighInReader
{
public:
    TWeighInReader(const TCsvTable &Table, TImportFormat Format, TWeightUnit Unit)
        : m_table(Table), m_format(Format), m_unit(Unit)
    {
    }

    TWeighInRows Read()
    {
        switch (m_format) {
        case TImportFormat::CronometerBiometrics:
            ReadCronometer();
            break;
        case TImportFormat::Libra:
            if (const TWeightUnit unit = WeightUnitOfText(m_table.Meta.value(QStringLiteral("units")));
                unit != TWeightUnit::Unknown)
                m_unit = unit;
            ReadColumns(m_table.Column(QStringLiteral("date")), m_table.Column(QStringLiteral("weight")),
                        m_table.Column(QStringLiteral("body fat")), false);
            break;
        case TImportFormat::WithingsWeight:
            // The fat column holds a fat mass, which is turned into a percentage of the weight.
            ReadColumns(m_table.Column(QStringLiteral("date")), m_table.Column(QStringLiteral("weight (kg)")),
                        m_table.Column(QStringLiteral("fat mass (kg)")), true);
            break;
        case TImportFormat::MfpMeasurement:
            ReadColumns(m_table.Column(QStringLiteral("date")), m_table.Column(QStringLiteral("weight")),
                        m_table.Column(QStringLiteral("body fat %")), false);
            break;
        case TImportFormat::WeightCsv:
            ReadGeneric();
            break;
        }
        return std::move(m_out);
    }

private:
    void Skip(const TCsvRow &Row, const QString &Reason) { m_out.Skipped.append({Row.Line, Reason}); }

    /** The row's weight in kg, or none after reporting why. */
    std::optional<double> Weight(const TCsvRow &Row, const QString &Text, TWeightUnit Unit)
    {
        // Empty and unreadable cells get separate reasons. The range check is made in kg, so a
        // pound value is converted first.
        const TImportNumber n = ReadImportNumber(Text, m_table.Separator);
        if (n.Empty) {
            Skip(Row, QStringLiteral("no weight on this row"));
            return std::nullopt;
        }
        if (n.Bad) {
            Skip(Row, QStringLiteral("\"%1\" is no weight").arg(Text));
            return std::nullopt;
        }
        const double kg = WeightToKg(n.Value, Unit);
        if (kg < MinBodyWeight || kg > MaxBodyWeight) {
            Skip(Row, QStringLiteral("a bodyweight of %1 kg lies outside %2 to %3 kg")
                          .arg(Number1(kg))
                          .arg(MinBodyWeight)
                          .arg(MaxBodyWeight));
            return std::nullopt;
        }
        return kg;
    }

    /** Body fat in % (-1 for an empty cell), or none after reporting why. */
    std::optional<float> BodyFat(const TCsvRow &Row, const QString &Text, bool AsMass, double Kg)
    {
        const TImportNumber n = ReadImportNumber(Text, m_table.Separator);
        if (n.Empty)
            return -1.0f;
        if (n.Bad) {
            Skip(Row, QStringLiteral("\"%1\" is no body fat value").arg(Text));
            return std::nullopt;
        }
        // A fat mass is in the unit of the weight beside it.
        const double perc = AsMass ? WeightToKg(n.Value, m_unit) / Kg * 100 : n.Value;
        // With a fat mass, 16 beside a weight of 80 kg gives 16 / 80 × 100 = 20 %. The range check
        // applies to that percentage.
        if (perc < MinBodyFatPerc || perc > MaxBodyFatPerc) {
            Skip(Row, QStringLiteral("a body fat of %1% lies outside %2 to %3%")
                          .arg(Number1(perc))
                          .arg(MinBodyFatPerc)
                          .arg(MaxBodyFatPerc));
            return std::nullopt;
        }
        // Rounded to one decimal: 20.04 becomes 20.0.
        return float(std::round(perc * 10) / 10);
    }

    // Reads a date cell and skips the row on failure, giving an empty cell and unreadable text
    // different reasons.
    std::optional<QDateTime> When(const TCsvRow &Row, const QString &Text)
    {
        std::optional<QDateTime> when = ReadImportDateTime(Text);
        if (!when)
            Skip(Row, Text.isEmpty() ? QStringLiteral("no date on this row")
                                     : QStringLiteral("\"%1\" is no date this importer can read").arg(Text));
        return when;
    }

    // Each row is checked for date, then weight, then fat, and stops at the first failure, so a
    // rejected row gets exactly one reason. The fat check needs the weight in kg to turn a mass
    // into a percentage.
    void ReadColumns(int DateCol, int WeightCol, int FatCol, bool FatAsMass)
    {
        // Withings columns are in kg, whatever unit was passed in.
        if (m_format == TImportFormat::WithingsWeight)
            m_unit = TWeightUnit::Kg;
        for (const TCsvRow &row : m_table.Rows) {
            const QString dateText = TCsvTable::Cell(row, DateCol);
            const QString weightText = TCsvTable::Cell(row, WeightCol);
            const QString fatText = TCsvTable::Cell(row, FatCol);
            const std::optional<QDateTime> when = When(row, dateText);
            if (!when)
                continue;
            const std::optional<double> kg = Weight(row, weightText, m_unit);
            if (!kg)
                continue;
            const std::optional<float> fat = BodyFat(row, fatText, FatAsMass, *kg);
            if (!fat)
                continue;
            // The fingerprint covers the three cells as written, before parsing.
            m_out.Rows.push_back({row.Line, *when, *kg, *fat,
                                  RowFingerprint(m_format, {dateText, weightText, fatText})});
        }
    }

    // Takes the first date column and the first weight column in header order. A unit in that
    // weight column's name replaces the user's unit.
    void ReadGeneric()
    {
        int dateCol = -1;
        int weightCol = -1;
        for (int i = 0; i < m_table.Header.size(); ++i) {
            const QString key = TCsvTable::Key(m_table.Header[i]);
            if (dateCol < 0 && IsDateColumnName(key))
                dateCol = i;
            if (weightCol < 0 && IsWeightColumnName(key)) {
                weightCol = i;
                const TWeightUnit unit = WeightUnitOfColumn(m_table.Header[i]);
                if (unit != TWeightUnit::Unknown)
                    m_unit = unit;
            }
        }
        // Body fat is optional and is read from a column with one of these names.
        const int fatCol = m_table.AnyColumn({u"body fat", u"body fat %", u"body fat (%)", u"bodyfat", u"body_fat",
                                              u"fat %", u"fat (%)", u"fat"});
        ReadColumns(dateCol, weightCol, fatCol, false);
    }

    // Cronometer lists one metric per row. Weight rows become weigh-ins, body fat rows are set
    // aside per day and joined afterwards, and every other metric is skipped.
    void ReadCronometer()
    {
        const int dayCol = m_table.Column(QStringLiteral("day"));
        const int timeCol = m_table.Column(QStringLiteral("time"));
        const int metricCol = m_table.Column(QStringLiteral("metric"));
        const int unitCol = m_table.Column(QStringLiteral("unit"));
        const int amountCol = m_table.Column(QStringLiteral("amount"));
        // Body fat rows join the weigh-in of their day.
        struct TFat
        {
            const TCsvRow *Row;
            QString Amount;
        };
        // Keyed by day number; only a day's first fat row in the file is kept, and later ones are
        // skipped. Row points into m_table's rows, which stay in place while the reader runs.
        QMap<double, TFat> fatOfDay;
        for (const TCsvRow &row : m_table.Rows) {
            const QString metric = TCsvTable::Cell(row, metricCol);
            const QString key = TCsvTable::Key(metric);
            const bool isWeight = key == u"weight" || key.startsWith(u"weight (");
            const bool isFat = key == u"body fat" || key.startsWith(u"body fat (");
            if (!isWeight && !isFat) {
                Skip(row, QStringLiteral("not a weigh-in (%1)").arg(metric));
                continue;
            }
            const QString dayText = TCsvTable::Cell(row, dayCol);
            std::optional<QDateTime> when = When(row, dayText);
            if (!when)
                continue;
            const QString timeText = TCsvTable::Cell(row, timeCol);
            // An empty or unreadable time leaves the time that ReadImportDateTime gave.
            if (const std::optional<QTime> time = ReadImportTime(timeText))
                when->setTime(*time);
            const QString unitText = TCsvTable::Cell(row, unitCol);
            const QString amount = TCsvTable::Cell(row, amountCol);
            if (isFat) {
                if (unitText != u"%") {
                    Skip(row, QStringLiteral("body fat in \"%1\" rather than %").arg(unitText));
                    continue;
                }
                const double day = DateToDayNumber(when->date());
                if (!fatOfDay.contains(day))
                    fatOfDay.insert(day, {&row, amount});
                else
                    Skip(row, QStringLiteral("a second body fat reading of the same day"));
                continue;
            }
            // Each weight row names its own unit, so the user's unit is not used here.
            const TWeightUnit unit = WeightUnitOfText(unitText);
            if (unit == TWeightUnit::Unknown) {
                Skip(row, QStringLiteral("\"%1\" is no weight unit").arg(unitText));
                continue;
            }
            const std::optional<double> kg = Weight(row, amount, unit);
            if (!kg)
                continue;
            m_out.Rows.push_back({row.Line, *when, *kg, -1,
                                  RowFingerprint(m_format, {dayText, timeText, metric, unitText, amount})});
        }
        // Each day's body fat goes to the day's first weigh-in.
        QHash<double, bool> taken;
        // m_out.Rows is still in file order here, so "first" means first in the file, not earliest
        // in time.
        for (TWeighInRow &w : m_out.Rows) {
            const double day = DateToDayNumber(w.When.date());
            auto it = fatOfDay.find(day);
            if (it == fatOfDay.end() || taken.value(day))
                continue;
            // The day is marked taken even when BodyFat then rejects the value. BodyFat has
            // already skipped that fat row, so the row is not reported a second time below.
            taken.insert(day, true);
            const std::optional<float> fat = BodyFat(*it->Row, it->Amount, false, w.Kg);
            if (fat)
                w.BodyFat = *fat;
        }
        // Fat rows of days with no weigh-in are reported last, in day order.
        for (auto it = fatOfDay.cbegin(); it != fatOfDay.cend(); ++it) {
            if (!taken.value(it.key()))
                Skip(*it->Row, QStringLiteral("body fat without a weight of the same day"));
        }
    }

    const TCsvTable &m_table;
    TImportFormat m_format;
    TWeightUnit m_unit;
    TWeighInRows m_out;
};

// A given format is used without testing the header against it; Plan then checks the columns that
// format needs.
TImportFormat FormatOf(const TCsvTable &Table, std::optional<TImportFormat> Format)
{
    if (Format)
        return *Format;
    if (std::optional<TImportFormat> recognised = RecogniseFormat(Table))
        return *recognised;
    throw EImportError(
        QStringLiteral("%1, line %2: this header is not that of an export Korvane can import. It imports: %3")
            .arg(ShortName(Table.FileName))
            .arg(Table.HeaderLine)
            .arg(FormatNameList()));
}

} // namespace

// SHA-1 over the format name and each trimmed field, each field preceded by a separator byte so
// that ("ab","c") and ("a","bc") differ. The format name keeps identical cells from different
// formats apart, and trimming makes spacing changes in a later export irrelevant. Only the first
// 24 hex digits are kept.
QString RowFingerprint(TImportFormat Format, const QStringList &Fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(FormatName(Format).toUtf8());
    for (const QString &field : Fields) {
        hash.addData(QByteArrayView("\x1f", 1));
        hash.addData(field.trimmed().toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex().left(24));
}

// Parses the bytes and recognises the format without planning; NeedsUnit may be null when the
// caller does not ask.
TImportFormat TTrackerImport::Recognise(const QString &FileName, const QByteArray &Data, bool *NeedsUnit)
{
    const TCsvTable table = ReadCsv(Data, FileName);
    const TImportFormat format = FormatOf(table, std::nullopt);
    if (NeedsUnit)
        *NeedsUnit = NeedsWeightUnit(format, table);
    return format;
}

TTrackerImport TTrackerImport::PlanFile(const QString &Path, std::optional<TImportFormat> Format, TWeightUnit Unit)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EImportError(QStringLiteral("%1: the file cannot be read (%2)").arg(Path, file.errorString()));
    return Plan(Path, file.readAll(), Format, Unit);
}

TTrackerImport TTrackerImport::Plan(const QString &FileName, const QByteArray &Data,
                                    std::optional<TImportFormat> Format, TWeightUnit Unit)
{
    // Every check that can throw runs before any row is read or anything is stored: the format,
    // the required columns, then the weight unit.
    const TCsvTable table = ReadCsv(Data, FileName);
    TTrackerImport plan;
    plan.m_report.FileName = FileName;
    plan.m_report.Format = FormatOf(table, Format);
    plan.m_report.Rows = int(table.Rows.size());
    const QString missing = MissingColumn(plan.m_report.Format, table);
    if (!missing.isEmpty()) {
        throw EImportError(QStringLiteral("%1, line %2: the header lacks %3 of a %4 file")
                               .arg(ShortName(FileName))
                               .arg(table.HeaderLine)
                               .arg(missing, FormatTitle(plan.m_report.Format)));
    }

    // Checked only when the format gives no unit. Otherwise a given unit is used, or overridden by
    // the file's own.
    if (NeedsWeightUnit(plan.m_report.Format, table) && Unit == TWeightUnit::Unknown) {
        throw EImportError(QStringLiteral("%1: the file does not say whether its weights are kg or lb; choose the unit")
                               .arg(ShortName(FileName)));
    }
    TWeighInRows read = TWeighInReader(table, plan.m_report.Format, Unit).Read();
    QList<TSkippedRow> &skipped = plan.m_report.Skipped;
    skipped = std::move(read.Skipped);

    // The weigh-ins stored now, by day.
    QHash<double, TWeightData> stored;
    // Snapshot of the stored log, keyed by the day of each stored weigh-in.
    for (const TWeightData &w : CopyWeighIns())
        stored.insert(DayOf(w.WeighInDate), w);

    // One weigh-in per day: the day's earliest row (the first in the file at the same time).
    std::stable_sort(read.Rows.begin(), read.Rows.end(),
                     [](const TWeighInRow &a, const TWeighInRow &b) { return a.When < b.When; });
    // Today as a day number. A future row is skipped before the duplicate checks, so it is never
    // counted as already present.
    const double today = Today();
    QHash<double, int> lineOfDay;
    for (const TWeighInRow &row : read.Rows) {
        const double day = DateToDayNumber(row.When.date());
        if (day > today) {
            skipped.append({row.Line, QStringLiteral("the date lies after today")});
            continue;
        }
        auto had = stored.constFind(day);
        if (had != stored.cend()) {
            // A row imported before matches the stored Source fingerprint and is counted rather
            // than reported; any other row for a logged day is skipped. So re-importing a file
            // whose rows were all imported plans no weigh-ins.
            if (had->Source == row.Fingerprint)
                ++plan.m_report.AlreadyPresent;
            else
                skipped.append({row.Line, QStringLiteral("a weigh-in is already logged for %1")
                                              .arg(row.When.date().toString(QStringLiteral("d MMM yyyy")))});
            continue;
        }
        // After the time sort, a day's first row is its earliest; each later row names the line
        // that was kept.
        if (lineOfDay.contains(day)) {
            skipped.append({row.Line,
                            QStringLiteral("the weigh-in of line %1 is imported for the same day").arg(lineOfDay[day])});
            continue;
        }
        lineOfDay.insert(day, row.Line);
        plan.m_weighIns.append({row.Line, TWeightData{row.Kg, row.BodyFat, day, false, row.Fingerprint}});
    }
    // A later row of a day already imported is the same day's weigh-in again.
    std::sort(skipped.begin(), skipped.end(),
              [](const TSkippedRow &a, const TSkippedRow &b) { return a.Line < b.Line; });
    // skipped gathers the reader's reasons and this loop's in two passes, so it is sorted by line
    // above. The count here is what Apply will add.
    plan.m_report.Imported.WeighIns = int(plan.m_weighIns.size());
    return plan;
}

void TTrackerImport::Apply()
{
    // With nothing planned, Apply leaves the log and the projection untouched.
    if (m_weighIns.isEmpty())
        return;
    // The whole log is read, extended, sorted and written back in one replacement. The projection
    // is then recomputed once rather than once per weigh-in.
    TWeightDataList list = CopyWeighIns();
    for (const TPlannedWeighIn &w : m_weighIns)
        list.append(w.Entry);
    SortWeighInData(list, true);
    ReplaceWeighIns(list);
    RecomputeProjection();
}

} // namespace korvane
