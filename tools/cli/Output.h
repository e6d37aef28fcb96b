// What korvane-cli writes: results on standard output, problems as one line
// on standard error, both in UTF-8.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace korvane::cli {

/** Writes @p Text to standard output as it is. */
void Out(const QString &Text);
/** Writes a JSON document followed by a line end. */
void OutJson(const QJsonObject &Object);
void OutJson(const QJsonArray &Array);
/** "korvane-cli: " + @p Message on standard error, as one line. */
void ErrLine(const QString &Message);

} // namespace korvane::cli
