/*
 * Holds the five importable tracker exports in one table, which gives the command-line names, the
 * titles and the list order. From a parsed CSV table's header names and metadata it recognises the
 * format, reports the first column a chosen format lacks, and decides whether the user must give a
 * weight unit. The column-name tests are shared by all three, so the generic format's date and
 * weight columns are judged the same way in each.
 */
#include "ImportFormats.h"

#include <QRegularExpression>

namespace korvane {

namespace {

struct TFormatInfo
{
    TImportFormat Format;
    const char16_t *Name;
    const char16_t *Title;
};

// The row order here is the order ImportFormats and FormatNameList give. Each format is listed
// once, so name and format map onto each other both ways.
constexpr TFormatInfo Infos[] = {
    {TImportFormat::CronometerBiometrics, u"cronometer-biometrics", u"Cronometer biometrics"},
    {TImportFormat::MfpMeasurement, u"mfp-measurement", u"MyFitnessPal measurement summary"},
    {TImportFormat::Libra, u"libra", u"Libra weight log"},
    {TImportFormat::WithingsWeight, u"withings-weight", u"Withings weight.csv"},
    {TImportFormat::WeightCsv, u"weight-csv", u"Weight CSV (a date and a weight column)"},
};

// A linear scan; a value not in the table falls back to the first row rather than failing.
const TFormatInfo &Info(TImportFormat Format)
{
    for (const TFormatInfo &info : Infos) {
        if (info.Format == Format)
            return info;
    }
    return Infos[0];
}

bool HasAll(const TCsvTable &Table, std::initializer_list<const char16_t *> Names)
{
    for (const char16_t *name : Names) {
        if (!Table.Has(QString::fromUtf16(name)))
            return false;
    }
    return true;
}

} // namespace

/** The names a generic file's weight column may have. */
bool IsWeightColumnName(const QString &Key)
{
    // Accepts "weight", "body weight" or "bodyweight", optionally followed by a unit in brackets
    // or after "_". So "bodyweight_lbs" and "weight (kg)" match, while "weight in kg" does not.
    // The expression is built once.
    static const QRegularExpression re(
        QStringLiteral(R"(^(body ?weight|weight)( ?\((kg|kgs|lb|lbs)\)|_(kg|kgs|lb|lbs))?$)"));
    return re.match(Key).hasMatch();
}

bool IsDateColumnName(const QString &Key)
{
    return Key == u"date" || Key == u"day" || Key == u"datetime" || Key == u"date time" || Key == u"time"
           || Key == u"timestamp";
}

const std::vector<TImportFormat> &ImportFormats()
{
    static const std::vector<TImportFormat> all = [] {
        std::vector<TImportFormat> v;
        for (const TFormatInfo &info : Infos)
            v.push_back(info.Format);
        return v;
    }();
    return all;
}

QString FormatName(TImportFormat Format)
{
    return QString::fromUtf16(Info(Format).Name);
}

QString FormatTitle(TImportFormat Format)
{
    return QString::fromUtf16(Info(Format).Title);
}

// An exact, case-sensitive comparison with the command-line names: "libra" gives Libra, while
// "Libra" gives none.
std::optional<TImportFormat> FormatOfName(const QString &Name)
{
    for (const TFormatInfo &info : Infos) {
        if (Name == QString::fromUtf16(info.Name))
            return info.Format;
    }
    return std::nullopt;
}

QString FormatNameList()
{
    QStringList names;
    for (const TFormatInfo &info : Infos)
        names.append(QString::fromUtf16(info.Name));
    return names.join(QStringLiteral(", "));
}

// Surrounding space is dropped and case is ignored, so " LBS. " becomes "lbs." and gives Lb.
TWeightUnit WeightUnitOfText(const QString &Text)
{
    const QString t = Text.trimmed().toLower();
    if (t == u"kg" || t == u"kgs" || t == u"kilograms" || t == u"kilogram")
        return TWeightUnit::Kg;
    if (t == u"lb" || t == u"lbs" || t == u"lb." || t == u"lbs." || t == u"pounds" || t == u"pound")
        return TWeightUnit::Lb;
    return TWeightUnit::Unknown;
}

TWeightUnit WeightUnitOfColumn(const QString &Name)
{
    // Group 1 holds a bracketed unit and group 2 one after a final "_". Only the end of the key is
    // looked at, so a key ending "(kg)" yields "kg" and one ending "_lbs" yields "lbs".
    static const QRegularExpression re(QStringLiteral(R"((?:\(([a-z.]+)\)|_([a-z]+))$)"));
    const QRegularExpressionMatch m = re.match(TCsvTable::Key(Name));
    if (!m.hasMatch())
        return TWeightUnit::Unknown;
    return WeightUnitOfText(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
}

// The tests run from most to least specific and the first that fits wins. Libra and Withings files
// also hold a date and a weight column, so testing them after the generic case would report them
// as WeightCsv.
std::optional<TImportFormat> RecogniseFormat(const TCsvTable &Table)
{
    if (HasAll(Table, {u"day", u"metric", u"unit", u"amount"}))
        return TImportFormat::CronometerBiometrics;
    // Libra is told apart by the "units" entry of the table's metadata, not by its columns alone.
    if (Table.Meta.contains(QStringLiteral("units")) && HasAll(Table, {u"date", u"weight"}))
        return TImportFormat::Libra;
    if (HasAll(Table, {u"date", u"weight (kg)", u"fat mass (kg)"}))
        return TImportFormat::WithingsWeight;
    // MyFitnessPal's measurement summary: "Date,Weight" and further measurements only.
    if (Table.Header.size() >= 2 && Table.Header[0] == u"Date" && Table.Header[1] == u"Weight") {
        // Every column after "Date" and "Weight" must be in this list, compared by its key. A file
        // with "Date,Weight,Calories" fails here and falls through to the generic test.
        static const QStringList measurements = {QStringLiteral("neck"), QStringLiteral("waist"),
                                                 QStringLiteral("hips"), QStringLiteral("body fat %")};
        bool onlyMeasurements = true;
        for (qsizetype i = 2; i < Table.Header.size(); ++i)
            onlyMeasurements = onlyMeasurements && measurements.contains(TCsvTable::Key(Table.Header[i]));
        if (onlyMeasurements)
            return TImportFormat::MfpMeasurement;
    }
    bool date = false;
    bool weight = false;
    for (const QString &name : Table.Header) {
        const QString key = TCsvTable::Key(name);
        date = date || IsDateColumnName(key);
        weight = weight || IsWeightColumnName(key);
    }
    if (date && weight)
        return TImportFormat::WeightCsv;
    return std::nullopt;
}

QString MissingColumn(TImportFormat Format, const TCsvTable &Table)
{
    // Returns the first absent name, quoted, in the order listed; returns an empty string when all
    // are present.
    auto first = [&](std::initializer_list<const char16_t *> Names) {
        for (const char16_t *name : Names) {
            if (!Table.Has(QString::fromUtf16(name)))
                return QStringLiteral("\"%1\"").arg(QString::fromUtf16(name));
        }
        return QString();
    };
    switch (Format) {
    case TImportFormat::CronometerBiometrics:
        return first({u"Day", u"Metric", u"Unit", u"Amount"});
    case TImportFormat::MfpMeasurement:
        return first({u"Date", u"Weight"});
    case TImportFormat::Libra:
        return first({u"date", u"weight"});
    case TImportFormat::WithingsWeight:
        return first({u"Date", u"Weight (kg)"});
    case TImportFormat::WeightCsv: {
        bool date = false;
        bool weight = false;
        for (const QString &name : Table.Header) {
            date = date || IsDateColumnName(TCsvTable::Key(name));
            weight = weight || IsWeightColumnName(TCsvTable::Key(name));
        }
        if (!date)
            return QStringLiteral("a date column");
        return weight ? QString() : QStringLiteral("a weight column");
    }
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// Cronometer rows carry their own unit cells and Withings columns are in kg, so neither needs a
// unit. A measurement summary never names its unit.
bool NeedsWeightUnit(TImportFormat Format, const TCsvTable &Table)
{
    switch (Format) {
    case TImportFormat::MfpMeasurement:
        return true;
    case TImportFormat::WeightCsv:
        // Only the first weight column counts, the same one the reader takes. With no weight
        // column at all, a unit is asked for.
        for (const QString &name : Table.Header) {
            if (IsWeightColumnName(TCsvTable::Key(name)))
                return WeightUnitOfColumn(name) == TWeightUnit::Unknown;
        }
        return true;
    case TImportFormat::Libra:
        return WeightUnitOfText(Table.Meta.value(QStringLiteral("units"))) == TWeightUnit::Unknown;
    case TImportFormat::CronometerBiometrics:
    case TImportFormat::WithingsWeight:
        return false;
    }
    return false;
}

} // namespace korvane
