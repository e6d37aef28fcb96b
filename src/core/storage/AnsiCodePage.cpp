/*
 * Converts between text and Windows-1252 bytes using one 32-entry table for the bytes 0x80..0x9F;
 * every other byte is its own code point. ByteOf maps a character back to its byte and is shared
 * by the encoders, which differ only in how they treat a character that has no byte: AppendAnsi
 * undoes its append and fails, HtmlToAnsi writes a numeric character reference, and
 * StringToAnsiLossy writes '?'. AnsiToString decodes and takes a Latin-1 shortcut when every byte
 * is below 0x80.
 */
#include "AnsiCodePage.h"

#include <array>

namespace korvane {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Byte of a character, or -1 when the code page has none.
inline int ByteOf(char16_t c)
{
    // For these ranges the code point is the byte, so U+00E9 gives 0xE9. Code points 0x80..0x9F
    // fall through to the table search, which finds only the five that are listed, so U+0081 gives
    // 0x81 but U+0080 gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QString AnsiToString(const char *data, qsizetype size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    // Finds the first byte at or above 0x80; if there is none, a Latin-1 decode gives exactly the
    // same result.
    while (i < size && bytes[i] < 0x80)
        ++i;
    if (i == size)
        return QString::fromLatin1(data, size);
    QString result(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype k = 0; k < size; ++k) {
        const unsigned char b = bytes[k];
        // Decodes every byte from the start, not from i, because the result was allocated
        // uninitialized.
        out[k] = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
    }
    return result;
}

bool AppendAnsi(QStringView text, QByteArray &out)
{
    const qsizetype start = out.size();
    // Grows out by one byte per UTF-16 unit. A surrogate has no byte, so any text that needs a
    // surrogate pair fails, and the growth is undone before returning.
    out.resize(start + text.size());
    char *dst = out.data() + start;
    const char16_t *src = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            dst[i] = char(c);
            continue;
        }
        const int b = ByteOf(c);
        if (b < 0) {
            out.resize(start);
            return false;
        }
        dst[i] = char(b);
    }
    return true;
}

bool IsAnsiRepresentable(QStringView text)
{
    for (const QChar c : text) {
        if (ByteOf(c.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray HtmlToAnsi(QStringView page)
{
    QByteArray out;
    out.reserve(page.size());
    for (qsizetype i = 0; i < page.size(); ++i) {
        const char16_t c = page[i].unicode();
        const int b = ByteOf(c);
        if (b >= 0) {
            out.append(char(b));
            continue;
        }
        char32_t code = c;
        // A valid surrogate pair becomes one reference to the full code point, so U+1F600 is
        // written as &#128512;. A lone surrogate is written as the value of its own unit.
        if (QChar::isHighSurrogate(c) && i + 1 < page.size() && page[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, page[++i].unicode());
        out += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return out;
}

QByteArray StringToAnsiLossy(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int b = ByteOf(c.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

} // namespace korvane
