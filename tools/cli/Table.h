// Rows of plain values (numbers, texts, booleans, null) with named columns,
// written as CSV (RFC 4180, a header line) or as a JSON array of objects.
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane::cli {

struct TTable
{
    QStringList Columns;
    QList<QList<QJsonValue>> Rows;

    /** Appends a row; it must have one value per column. */
    void Add(QList<QJsonValue> Row);
};

/** A number, or null for the "not given" value -1. */
QJsonValue Given(double Value);

/**
 * A value stored as a 32-bit float (activity coefficient, body fat, MET),
 * as the shortest decimal that reads back as that float: 1.602, not
 * 1.6019999980926514; null for -1.
 */
QJsonValue GivenFloat(float Value);

/** CSV with a header line; numbers in their shortest exact form with a point, null as an empty field. */
QString TableCsv(const TTable &Table);
/** One JSON object per row, keyed by the column names. */
QJsonArray TableJson(const TTable &Table);

} // namespace korvane::cli
