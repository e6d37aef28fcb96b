// Reads a built report back as rows of cells, for checking its table.
#pragma once

#include "core/reports/MyReports.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace korvane::test {

/** One row of a report's table: its class (empty for data rows) and its cell texts. */
struct TRow
{
    QString Class;
    QStringList Cells;
};

/** The rows of a report's table, in order. */
inline QList<TRow> Rows(const TMyReport &R)
{
    static const QRegularExpression rowStart(QStringLiteral("^  <tr(?: class=\"([^\"]*)\")?>$"));
    static const QRegularExpression cell(QStringLiteral("^      <td(?: class=\"[^\"]*\")?>(.*)</td>$"));
    QList<TRow> rows;
    for (const QString &line : R.ReportHTML) {
        if (const auto m = rowStart.match(line); m.hasMatch()) {
            rows.append({m.captured(1), {}});
        } else if (const auto c = cell.match(line); c.hasMatch()) {
            const QString text = c.captured(1);
            rows.last().Cells.append(text == QStringLiteral("&nbsp;") ? QString() : text);
        }
    }
    return rows;
}

/** A list of texts written as C strings. */
inline QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

} // namespace korvane::test
