/*
 * Holds rows of JSON values under named columns and writes them as CSV text or as a JSON array of
 * objects. Both writers index row values by column position, which is valid because Add refuses a
 * row of any other width.
 */
#include "Table.h"

#include "core/storage/VarConsts.h"

#include <QJsonObject>
#include <QLocale>

#include <charconv>

namespace korvane::cli {

namespace {

// Null and undefined become an empty field. Numbers use the shortest form that reads back the
// same, with a point whatever the locale.
QString CsvField(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return {};
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: break;
    }
    QString text = value.toString();
    // A text containing a comma, a quote or a line break is quoted, with inner quotes doubled: a"b
    // becomes "a""b".
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        text = u'"' + text + u'"';
    }
    return text;
}

} // namespace

void TTable::Add(QList<QJsonValue> Row)
{
    if (Row.size() != Columns.size())
        throw EInternalError(
            QStringLiteral("a table row has %1 values for %2 columns").arg(Row.size()).arg(Columns.size()));
    Rows.append(std::move(Row));
}

QJsonValue Given(double Value)
{
    // -1 is the only value mapped to null; every other number, 0 included, is kept.
    return Value == -1 ? QJsonValue(QJsonValue::Null) : QJsonValue(Value);
}

QJsonValue GivenFloat(float Value)
{
    if (Value == -1)
        return QJsonValue(QJsonValue::Null);
    char text[32];
    // Without a format, to_chars gives the shortest text that reads back as the same float, so
    // 1.602f becomes "1.602". Parsing that text as a double then gives 1.602 rather than the
    // float's widened value.
    const auto end = std::to_chars(text, text + sizeof text, Value).ptr;
    return QByteArray(text, end - text).toDouble();
}

QString TableCsv(const TTable &Table)
{
    QString out = Table.Columns.join(u',') + u'\n';
    for (const auto &row : Table.Rows) {
        QStringList fields;
        for (const QJsonValue &value : row)
            fields << CsvField(value);
        out += fields.join(u',') + u'\n';
    }
    return out;
}

QJsonArray TableJson(const TTable &Table)
{
    QJsonArray array;
    for (const auto &row : Table.Rows) {
        QJsonObject object;
        for (qsizetype i = 0; i < Table.Columns.size(); ++i)
            object.insert(Table.Columns[i], row[i]);
        array.append(object);
    }
    return array;
}

} // namespace korvane::cli
