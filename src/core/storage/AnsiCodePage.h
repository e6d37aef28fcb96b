// The single-byte ("ANSI") code page of stored texts: Windows-1252.
//
// Qt 6 Core has no codec for it, so it is a small table here. The five
// bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control characters of the same value, as Windows itself
// converts them, so every byte round-trips.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace korvane {

/** Decodes Windows-1252 bytes to text. */
QString AnsiToString(const char *data, qsizetype size);
inline QString AnsiToString(const QByteArray &bytes)
{
    return AnsiToString(bytes.constData(), bytes.size());
}

/**
 * Encodes text as Windows-1252 and appends it to @p out. Returns false (and
 * appends nothing) when a character has no single-byte form.
 */
bool AppendAnsi(QStringView text, QByteArray &out);

/** True when every character of @p text has a Windows-1252 byte. */
bool IsAnsiRepresentable(QStringView text);

/**
 * Encodes an HTML page as Windows-1252; characters without a byte become
 * numeric character references, so the page still shows them.
 */
QByteArray HtmlToAnsi(QStringView page);

/** Encodes text as Windows-1252; characters without a byte become '?'. */
QByteArray StringToAnsiLossy(QStringView text);

} // namespace korvane
