/*
 * Reads and writes a tree of XMLNode elements in a stored byte form and converts the numbers and
 * escapes it uses. A text node renders as tags whose attribute values and content go out in the
 * ANSI code page when AppendAnsi accepts them, and otherwise as little-endian UTF-16 opened by a
 * single quote. A binary node renders as blocks of '>', a 4-byte size and the bytes. SaveToBytes
 * zlib-compresses the text form behind a '#' when that is smaller, and Parse picks binary,
 * compressed or plain parsing from the first byte. The Read helpers turn unreadable or missing
 * attributes into EInvalidXMLFile through DamagedRecord, which always throws.
 */
#include "XMLData.h"

#include "AnsiCodePage.h"
#include "DayNumber.h"
#include "VarConsts.h"
#include "XMLScanner.h"

#include <QIODevice>

#include <zlib.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace korvane {

// ---------------------------------------------------------------------------
// Tree

XMLNode::~XMLNode() = default;

// Deep copy: each child is cloned recursively and attached with AddNode, so every copied child's
// Parent points into the new tree, not the old one.
std::unique_ptr<XMLNode> XMLNode::Clone() const
{
    auto copy = std::make_unique<XMLNode>();
    copy->Name = Name;
    copy->Value = Value;
    copy->Attrs = Attrs;
    copy->Binary = Binary;
    copy->m_buffers = m_buffers;
    copy->Children.reserve(Children.size());
    for (const auto &child : Children)
        copy->AddNode(child->Clone());
    return copy;
}

// Duplicate keys are not checked; FindAttr returns the first match, so a later attribute with the
// same key is never read by the Get and Read helpers.
void XMLNode::AddAttr(QString vKey, QString vValue)
{
    Attrs.append(XMLAttr(std::move(vKey), std::move(vValue)));
}

void XMLNode::AddAttr(XMLAttr attr)
{
    Attrs.append(std::move(attr));
}

void XMLNode::AddAttrI(QString vKey, int32_t value)
{
    Attrs.append(XMLAttr(std::move(vKey), QString::number(value)));
}

// Goes through FormatXMLReal, so stored reals have the fixed-width form that ParseXMLReal reads
// back.
void XMLNode::AddAttrF(QString vKey, double value)
{
    Attrs.append(XMLAttr(std::move(vKey), FormatXMLReal(value)));
}

XMLNode *XMLNode::AddNode(QString vName)
{
    return AddNode(std::make_unique<XMLNode>(std::move(vName)));
}

// Takes ownership and sets Parent; the returned pointer stays valid while the node is a child,
// because the vector holds unique_ptrs and moving them does not move the node.
XMLNode *XMLNode::AddNode(std::unique_ptr<XMLNode> node)
{
    node->Parent = this;
    Children.push_back(std::move(node));
    return Children.back().get();
}

void XMLNode::AddBuffer(const void *Buf, qsizetype Size)
{
    m_buffers.append(QByteArray(static_cast<const char *>(Buf), Size));
}

// Removes only the first buffer equal in content to Buf; no match does nothing.
void XMLNode::DelBuffer(const QByteArray &Buf)
{
    const qsizetype i = m_buffers.indexOf(Buf);
    if (i >= 0)
        m_buffers.removeAt(i);
}

// Linear, case-sensitive scan; the first attribute with the key wins.
const XMLAttr *XMLNode::FindAttr(QStringView byKey) const
{
    for (const XMLAttr &a : Attrs) {
        if (a.Key == byKey)
            return &a;
    }
    return nullptr;
}

XMLAttr *XMLNode::FindAttr(QStringView byKey)
{
    for (XMLAttr &a : Attrs) {
        if (a.Key == byKey)
            return &a;
    }
    return nullptr;
}

QString XMLNode::GetAttrS(QStringView byKey) const
{
    const XMLAttr *a = FindAttr(byKey);
    return a ? a->Value : QString();
}

// DamagedRecord always throws, so the dereference below is reached only when the attribute was
// found.
static const XMLAttr &RequiredAttr(const XMLNode &node, QStringView key)
{
    const XMLAttr *a = node.FindAttr(key);
    if (!a)
        DamagedRecord(QStringLiteral("element %1 has no attribute %2").arg(node.Name, key.toString()));
    return *a;
}

// A missing attribute throws EInvalidXMLFile; a present but empty one returns an empty string.
QString XMLNode::GetAttrSL(QStringView byKey) const
{
    return RequiredAttr(*this, byKey).Value;
}

/** The value of @p attr read by @p parse; a value it cannot read is damage. */
template <class T>
static T Parsed(const XMLNode &node, const XMLAttr &attr, T (*parse)(QStringView))
{
    try {
        return parse(attr.Value);
    } catch (const EConvertError &) {
        // DamagedRecord throws, so control never falls off the end of this function.
        DamagedRecord(node, attr.Key);
    }
}

// A missing key fails with "has no attribute", a value ParseXMLInt rejects fails with "has an
// unreadable".
int32_t XMLNode::GetAttrI(QStringView byKey) const
{
    return Parsed(*this, RequiredAttr(*this, byKey), ParseXMLInt);
}

double XMLNode::GetAttrF(QStringView byKey) const
{
    return Parsed(*this, RequiredAttr(*this, byKey), ParseXMLReal);
}

// Looks only at direct children, not deeper; returns a mutable pointer even from a const node.
XMLNode *XMLNode::FindNode(QStringView byName) const
{
    for (const auto &child : Children) {
        if (child->Name == byName)
            return child.get();
    }
    return nullptr;
}

// Matches any child whatever its name, the first whose attribute equals byValue exactly.
XMLNode *XMLNode::FindNodeWithAttr(QStringView byKey, QStringView byValue) const
{
    for (const auto &child : Children) {
        const XMLAttr *a = child->FindAttr(byKey);
        if (a && a->Value == byValue)
            return child.get();
    }
    return nullptr;
}

// Deep comparison in order: attribute order and child order matter, and Parent is not compared, so
// equal subtrees at different places compare equal.
bool XMLNode::operator==(const XMLNode &other) const
{
    if (Name != other.Name || Value != other.Value || Binary != other.Binary || Attrs != other.Attrs
        || m_buffers != other.m_buffers || Children.size() != other.Children.size())
        return false;
    for (size_t i = 0; i < Children.size(); ++i) {
        if (!(*Children[i] == *other.Children[i]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Numbers

QString FormatXMLReal(double value)
{
    // Output is always 23 characters: sign or space, a 16-character mantissa, 'E', exponent sign
    // and four exponent digits. Example: 1.5 gives " 1.50000000000000E+0000", -0.001 gives
    // "-1.00000000000000E-0003". Negative zero fails value < 0 and gets a space. NaN and
    // infinities are right-aligned in the same width.
    if (std::isnan(value))
        return QStringLiteral("                    Nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("                   +Inf") : QStringLiteral("                   -Inf");
    char digits[40];
    // "d.ddddddddddddddE+xx": the mantissa rounded to 15 significant digits.
    std::snprintf(digits, sizeof digits, "%.14E", std::fabs(value));
    const char *e = std::strchr(digits, 'E');
    // The exponent is re-rendered below with four digits whatever width snprintf used.
    const int exponent = std::atoi(e + 1);
    char out[24];
    out[0] = value < 0 ? '-' : ' ';
    // Copies exactly "d." plus the 14 fraction digits that %.14E produces.
    std::memcpy(out + 1, digits, 16);
    const int magnitude = std::abs(exponent); // at most 324 for a double
    out[17] = 'E';
    out[18] = exponent < 0 ? '-' : '+';
    out[19] = char('0' + magnitude / 1000 % 10);
    out[20] = char('0' + magnitude / 100 % 10);
    out[21] = char('0' + magnitude / 10 % 10);
    out[22] = char('0' + magnitude % 10);
    return QString::fromLatin1(out, 23);
}

namespace {

// Built once and kept for the process, so parsing uses '.' as the decimal point whatever the
// current locale is.
locale_t CLocale()
{
    static locale_t loc = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return loc;
}

[[noreturn]] void BadNumber(QStringView text)
{
    throw EConvertError({}, QStringLiteral("'%1' is not a valid number").arg(text.toString()));
}

} // namespace

// Accepts, after trimming spaces (only U+0020), exactly "Inf", "+Inf", "-Inf" or "Nan", or an
// optional sign, ASCII digits, an optional '.' with digits (at least one mantissa digit in all),
// and an optional exponent with at least one digit. Anything else throws EConvertError. Examples:
// ".5" and "5." pass, "-" and "1e" fail, and FormatXMLReal's output reads back exactly.
double ParseXMLReal(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    qsizetype end = n;
    while (end > i && text[end - 1] == u' ')
        --end;
    const QStringView body = text.mid(i, end - i);
    if (body == u"+Inf" || body == u"Inf")
        return HUGE_VAL;
    if (body == u"-Inf")
        return -HUGE_VAL;
    if (body == u"Nan")
        return std::nan("");

    // A checked ASCII copy is built so strtod_l sees only the validated grammar, with 'e' folded
    // to 'E'.
    QByteArray ascii;
    ascii.reserve(body.size());
    qsizetype k = 0;
    if (k < body.size() && (body[k] == u'+' || body[k] == u'-'))
        ascii.append(char(body[k++].unicode()));
    int mantissaDigits = 0;
    while (k < body.size() && body[k].isDigit() && body[k].unicode() < 0x80) {
        ascii.append(char(body[k++].unicode()));
        ++mantissaDigits;
    }
    if (k < body.size() && body[k] == u'.') {
        ascii.append('.');
        ++k;
        while (k < body.size() && body[k].unicode() >= '0' && body[k].unicode() <= '9') {
            ascii.append(char(body[k++].unicode()));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        BadNumber(text);
    if (k < body.size() && (body[k] == u'E' || body[k] == u'e')) {
        ascii.append('E');
        ++k;
        if (k < body.size() && (body[k] == u'+' || body[k] == u'-'))
            ascii.append(char(body[k++].unicode()));
        int expDigits = 0;
        while (k < body.size() && body[k].unicode() >= '0' && body[k].unicode() <= '9') {
            ascii.append(char(body[k++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            BadNumber(text);
    }
    if (k != body.size())
        BadNumber(text);
    return strtod_l(ascii.constData(), nullptr, CLocale());
}

// Space-trimmed optional sign and ASCII digits only. The loop stops once the value exceeds
// INT32_MAX + 1, so the 64-bit sum cannot overflow; the final check lets "-2147483648" through but
// rejects "2147483648".
int32_t ParseXMLInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    qsizetype end = n;
    while (end > i && text[end - 1] == u' ')
        --end;
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == end)
        BadNumber(text);
    int64_t value = 0;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            BadNumber(text);
        value = value * 10 + (c - '0');
        if (value > int64_t(INT32_MAX) + 1)
            BadNumber(text);
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        BadNumber(text);
    return int32_t(value);
}

// ---------------------------------------------------------------------------
// Reading stored records

void DamagedRecord(const XMLNode &X, QStringView Key)
{
    DamagedRecord(QStringLiteral("element %1 has an unreadable %2").arg(X.Name, Key.toString()));
}

void DamagedRecord(const QString &Detail)
{
    // Always throws, which every caller relies on instead of returning a value.
    throw EInvalidXMLFile({}, Detail);
}

// Like ParseXMLReal, but a rejected text becomes EInvalidXMLFile carrying the converter's detail.
double StoredReal(QStringView Text)
{
    try {
        return ParseXMLReal(Text);
    } catch (const EConvertError &e) {
        DamagedRecord(e.detail());
    }
}

int32_t StoredInt(QStringView Text)
{
    try {
        return ParseXMLInt(Text);
    } catch (const EConvertError &e) {
        DamagedRecord(e.detail());
    }
}

namespace {

// With evAbsent an empty attribute counts as missing, so the caller's default applies; otherwise
// the empty text reaches the parser and is reported as damage.
const XMLAttr *Given(const XMLNode &X, QStringView Key, TEmptyValue Empty)
{
    const XMLAttr *attr = X.FindAttr(Key);
    if (attr && Empty == evAbsent && attr->Value.isEmpty())
        return nullptr;
    return attr;
}

} // namespace

// Absent gives Default; present but unreadable throws EInvalidXMLFile naming the element and key.
int32_t ReadInt(const XMLNode &X, QStringView Key, int32_t Default, TEmptyValue Empty)
{
    const XMLAttr *attr = Given(X, Key, Empty);
    return attr ? Parsed(X, *attr, ParseXMLInt) : Default;
}

double ReadReal(const XMLNode &X, QStringView Key, double Default, TEmptyValue Empty)
{
    const XMLAttr *attr = Given(X, Key, Empty);
    return attr ? Parsed(X, *attr, ParseXMLReal) : Default;
}

namespace {

// -1 is let through unchecked; any other value must pass IsStoredDayNumber or the record is
// damaged.
double CheckedDate(const XMLNode &X, QStringView Key, double value)
{
    if (value != -1 && !IsStoredDayNumber(value))
        DamagedRecord(QStringLiteral("element %1 has the impossible date %2 in %3")
                          .arg(X.Name)
                          .arg(value, 0, 'g', 17)
                          .arg(Key.toString()));
    return value;
}

} // namespace

double ReadDate(const XMLNode &X, QStringView Key)
{
    return CheckedDate(X, Key, X.GetAttrF(Key));
}

// When the attribute is absent, Default is returned without the date check; when present, whatever
// ReadReal yields is checked.
double ReadDate(const XMLNode &X, QStringView Key, double Default)
{
    return X.FindAttr(Key) ? CheckedDate(X, Key, ReadReal(X, Key, Default)) : Default;
}

// Accepts 0 to Last inclusive. The Default is checked as well when the attribute is absent, so an
// out-of-range Default also throws.
int ReadOrdinal(const XMLNode &X, QStringView Key, int Last, int Default)
{
    const int32_t value = ReadInt(X, Key, Default);
    if (value < 0 || value > Last)
        DamagedRecord(X, Key);
    return value;
}

// Only "0" and "1" are accepted; "2" throws through ReadOrdinal's range check.
bool ReadFlag(const XMLNode &X, QStringView Key, bool Default)
{
    return ReadOrdinal(X, Key, 1, Default ? 1 : 0) == 1;
}

void RequireName(const XMLNode &X, QStringView Name)
{
    if (X.Name != Name)
        DamagedRecord(QStringLiteral("element %1 found where %2 belongs").arg(X.Name, Name.toString()));
}

// ---------------------------------------------------------------------------
// Escaping

QString EscapeXMLValue(const QString &value)
{
    // A first pass looks for any of the five special characters; without one, the value is
    // returned untouched and no new string is built.
    const char16_t *p = reinterpret_cast<const char16_t *>(value.constData());
    bool needed = false;
    for (qsizetype i = 0; i < value.size() && !needed; ++i) {
        const char16_t c = p[i];
        needed = c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'';
    }
    if (!needed)
        return value;
    QString out;
    out.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        switch (p[i]) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&apos;"; break;
        default: out += QChar(p[i]);
        }
    }
    return out;
}

QString UnescapeXMLValue(QString value)
{
    // Round-trip example: EscapeXMLValue("&lt;") gives "&amp;lt;"; the first four passes find
    // nothing in it and the last restores "&lt;", not "<", which is why "&amp;" is replaced last.
    if (!value.contains(u'&'))
        return value;
    // Five replace-all passes in this order; later passes may see what
    // earlier ones produced, exactly as the stored form expects.
    value.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    value.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    value.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    value.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return value;
}

// ---------------------------------------------------------------------------
// Compression

QByteArray ZCompress(const char *data, qsizetype size)
{
    // The buffer is sized by compressBound so compress2 always has room in one call; it is then
    // shrunk to the size actually written.
    uLongf bound = compressBound(uLong(size));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef *>(out.data()), &bound, reinterpret_cast<const Bytef *>(data),
                             uLong(size), Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
        throw EInternalError(QStringLiteral("compression failed"));
    out.resize(qsizetype(bound));
    return out;
}

QByteArray ZDecompress(const char *data, qsizetype size, qsizetype limit)
{
    // Output is capped at limit bytes. The buffer starts at six times the input (at least 4096, at
    // most limit) and doubles when full: 1000 input bytes give 6000, then 12000, 24000 and so on.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw EDecompressionError({}, QStringLiteral("inflate cannot start"));
    // inflateEnd runs on every exit, including each throw below.
    struct Guard
    {
        z_stream *s;
        ~Guard() { inflateEnd(s); }
    } guard{&zs};

    QByteArray out;
    qsizetype capacity = std::min<qsizetype>(limit, std::max<qsizetype>(size * 6, 4096));
    out.resize(capacity);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    zs.avail_in = uInt(size);
    qsizetype produced = 0;
    for (;;) {
        if (produced == capacity) {
            if (capacity >= limit)
                throw EDecompressionError({}, QStringLiteral("compressed payload inflates beyond %1 bytes").arg(limit));
            capacity = std::min<qsizetype>(limit, capacity * 2);
            out.resize(capacity);
        }
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        // avail_out is a uInt, so one call is offered at most 1 GiB even when more room is free.
        zs.avail_out = uInt(std::min<qsizetype>(capacity - produced, 1 << 30));
        const uInt before = zs.avail_out;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced += before - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        // The stream wants more input but none is left: the payload ends early. Any other code
        // besides Z_OK and Z_BUF_ERROR means damaged data.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            throw EDecompressionError({}, QStringLiteral("compressed payload is truncated"));
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw EDecompressionError({}, QStringLiteral("compressed payload is damaged"));
    }
    out.resize(produced);
    return out;
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// Keeps only the low byte of each UTF-16 unit, so it suits names and keys whose units are all
// below 256.
inline void AppendLatin1(QByteArray &out, const QString &ascii)
{
    const qsizetype start = out.size();
    out.resize(start + ascii.size());
    char *dst = out.data() + start;
    const char16_t *src = reinterpret_cast<const char16_t *>(ascii.constData());
    for (qsizetype i = 0; i < ascii.size(); ++i)
        dst[i] = char(src[i]);
}

// Writes little-endian UTF-16 followed by two zero bytes; ReadWide decodes the same byte order.
inline void AppendWide(QByteArray &out, const QString &escaped)
{
    const qsizetype start = out.size();
    out.resize(start + escaped.size() * 2 + 2);
    char *dst = out.data() + start;
    const char16_t *src = reinterpret_cast<const char16_t *>(escaped.constData());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        dst[2 * i] = char(src[i] & 0xFF);
        dst[2 * i + 1] = char(src[i] >> 8);
    }
    dst[escaped.size() * 2] = 0;
    dst[escaped.size() * 2 + 1] = 0;
}

// Each buffer becomes '>' plus a 4-byte little-endian size plus its bytes, e.g. "ab" gives '>', 02
// 00 00 00, 'a', 'b'. No buffers gives a single block of size -1, which ParseBinary accepts only
// as the entire payload.
void RenderBinary(const QList<QByteArray> &buffers, QByteArray &out)
{
    auto appendSize = [&out](int32_t size) {
        const uint32_t u = uint32_t(size);
        const char bytes[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
        out.append(bytes, 4);
    };
    if (buffers.isEmpty()) {
        out.append('>');
        appendSize(-1);
        return;
    }
    for (const QByteArray &b : buffers) {
        out.append('>');
        appendSize(int32_t(b.size()));
        out.append(b);
    }
}

} // namespace

void XMLNode::Render(QByteArray &out) const
{
    // A binary node renders only its buffers; its name, attributes, value and children are not
    // written.
    if (Binary) {
        RenderBinary(m_buffers, out);
        return;
    }
    out.append('<');
    AppendLatin1(out, Name);
    for (const XMLAttr &a : Attrs) {
        out.append(' ');
        AppendLatin1(out, a.Key);
        const QString escaped = EscapeXMLValue(a.Value);
        const qsizetype mark = out.size();
        out.append("=\"", 2);
        // When AppendAnsi returns false, the output is rewound to mark, dropping whatever was
        // appended after it, and the value is written as "='" and wide UTF-16 instead.
        if (AppendAnsi(escaped, out)) {
            out.append('"');
        } else {
            out.truncate(mark);
            out.append("='", 2);
            AppendWide(out, escaped);
        }
    }
    out.append('>');
    // A line break follows the start tag when there is no value, or when a value is followed by
    // children; a leaf with a value closes on the same line.
    if (!Value.isEmpty()) {
        const QString escaped = EscapeXMLValue(Value);
        if (!AppendAnsi(escaped, out)) {
            out.append('\'');
            AppendWide(out, escaped);
        }
        if (!Children.empty())
            out.append("\r\n", 2);
    } else {
        out.append("\r\n", 2);
    }
    for (const auto &child : Children)
        child->Render(out);
    out.append("</", 2);
    AppendLatin1(out, Name);
    out.append(">\r\n", 3);
}

QByteArray XMLNode::Render() const
{
    QByteArray out;
    out.reserve(4096);
    Render(out);
    return out;
}

namespace {

// Same layout as Render but as readable text: attributes are always double-quoted, and binary
// nodes show only their buffer sizes.
void RenderTextTo(const XMLNode &node, QString &out)
{
    if (node.Binary) {
        out += QStringLiteral("<binary node,");
        if (node.BufferCount() == 0)
            out += QStringLiteral(" no buffers");
        for (qsizetype i = 0; i < node.BufferCount(); ++i)
            out += QStringLiteral(" %1 bytes").arg(node.GetBuffer(i).size());
        out += QStringLiteral(">\r\n");
        return;
    }
    out += u'<' + node.Name;
    for (const XMLAttr &a : node.Attrs)
        out += u' ' + a.Key + QStringLiteral("=\"") + EscapeXMLValue(a.Value) + u'"';
    out += u'>';
    if (!node.Value.isEmpty()) {
        out += EscapeXMLValue(node.Value);
        if (!node.Children.empty())
            out += QStringLiteral("\r\n");
    } else {
        out += QStringLiteral("\r\n");
    }
    for (const auto &child : node.Children)
        RenderTextTo(*child, out);
    out += QStringLiteral("</") + node.Name + QStringLiteral(">\r\n");
}

} // namespace

QString XMLNode::RenderText() const
{
    QString out;
    RenderTextTo(*this, out);
    return out;
}

// The first byte tells Parse the form: binary renders start with '>', text renders with '<', and a
// '#' marks compressed text, kept only when strictly smaller than the plain form.
QByteArray XMLNode::SaveToBytes() const
{
    QByteArray text = Render();
    if (Binary)
        return text;
    QByteArray packed = ZCompress(text.constData(), text.size());
    if (packed.size() < text.size()) {
        packed.prepend('#');
        return packed;
    }
    return text;
}

void XMLNode::SaveToStream(QIODevice &S) const
{
    const QByteArray bytes = SaveToBytes();
    // A short or failed write throws EWriteError.
    if (S.write(bytes) != bytes.size())
        throw EWriteError();
}

// ---------------------------------------------------------------------------
// Parsing

namespace {

// Works on the scanner's cursor m_p and end m_end. m_nodes and m_attributes count over the whole
// document, so the limits apply to the total, not to each element.
class Parser : public TXMLScanner
{
public:
    Parser(const unsigned char *begin, const unsigned char *end) : TXMLScanner(begin, end) {}

    std::unique_ptr<XMLNode> ParseText();
    std::unique_ptr<XMLNode> ParseBinary();

private:
    QString ReadWide()
    {
        const TSpan span = ReadWideSpan();
        // An odd trailing byte is dropped by the halving; the decoded text is then unescaped like
        // a plain value.
        const qsizetype units = span.Size() / 2;
        if (units > XMLNode::MaxValueSize)
            Fail("a value is longer than 16 Mi characters");
        QString text(units, Qt::Uninitialized);
        char16_t *dst = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < units; ++i)
            dst[i] = char16_t(span.Begin[2 * i] | (span.Begin[2 * i + 1] << 8));
        return UnescapeXMLValue(std::move(text));
    }
    void ParseAttributes(XMLNode &node);
    void ParseContent(XMLNode &node);
    void CountNode()
    {
        if (++m_nodes > XMLNode::MaxNodes)
            Fail("more than a million elements");
    }
    void CheckPlain(const TSpan &span) const
    {
        if (span.Size() > XMLNode::MaxValueSize)
            Fail("a value is longer than 16 Mi characters");
    }

    int m_nodes = 0;
    int m_attributes = 0;
};

// Reads key="ansi" or key='wide' pairs until '>' and consumes that '>'. A value opened by anything
// other than either quote fails.
void Parser::ParseAttributes(XMLNode &node)
{
    for (;;) {
        SkipWhitespace();
        if (Peek() == '>') {
            ++m_p;
            return;
        }
        const QLatin1StringView key = ReadName().Latin1();
        if (++m_attributes > XMLNode::MaxAttributes)
            Fail("more than four million attributes");
        SkipWhitespace();
        Expect('=');
        SkipWhitespace();
        const unsigned char quote = Peek();
        ++m_p;
        if (quote == '"') {
            const TSpan plain = ReadPlainSpan();
            CheckPlain(plain);
            const unsigned char *from = plain.Begin;
            const unsigned char *to = plain.End;
            if (*to != '"')
                Fail("attribute value not closed by a double quote");
            ++m_p;
            node.Attrs.append(
                XMLAttr(QString(key), UnescapeXMLValue(AnsiToString(reinterpret_cast<const char *>(from), to - from))));
        } else if (quote == '\'') {
            node.Attrs.append(XMLAttr(QString(key), ReadWide()));
        } else {
            Fail("attribute value not quoted");
        }
    }
}

// After a start tag's '>': optional text content, then the '<' of the next tag.
void Parser::ParseContent(XMLNode &node)
{
    SkipWhitespace();
    if (Peek() != '<') {
        // A leading single quote marks wide content; plain content is trimmed of bytes up to the
        // space on both ends before decoding.
        if (*m_p == '\'') {
            ++m_p;
            node.Value = ReadWide();
        } else {
            const TSpan plain = ReadPlainSpan();
            CheckPlain(plain);
            const unsigned char *from = plain.Begin;
            const unsigned char *to = plain.End;
            while (from < to && *from <= ' ')
                ++from;
            while (to > from && to[-1] <= ' ')
                --to;
            node.Value = UnescapeXMLValue(AnsiToString(reinterpret_cast<const char *>(from), to - from));
        }
        SkipWhitespace();
    }
    Expect('<');
}

// Iterative rather than recursive: current walks down with AddNode and back up by Parent, and
// depth counts open elements against MaxDepth. Each closing tag must match the current name.
// Closing the root returns at once, so bytes after it are not read.
std::unique_ptr<XMLNode> Parser::ParseText()
{
    SkipWhitespace();
    Expect('<');
    auto root = std::make_unique<XMLNode>(QString(ReadName().Latin1()));
    CountNode();
    XMLNode *current = root.get();
    int depth = 1;
    ParseAttributes(*current);
    ParseContent(*current);
    for (;;) {
        if (Peek() == '/') {
            ++m_p;
            const QLatin1StringView name = ReadName().Latin1();
            if (name != current->Name)
                Fail("closing tag does not match");
            SkipWhitespace();
            Expect('>');
            if (current == root.get())
                return root;
            current = current->Parent;
            --depth;
            SkipWhitespace();
            Expect('<');
            continue;
        }
        // After ParseContent consumed '<', the next byte is either '/' for a closing tag or the
        // start of a new element's name.
        if (!IsNameByte(*m_p))
            Fail("invalid tag");
        if (++depth > XMLNode::MaxDepth)
            Fail("elements nested too deeply");
        CountNode();
        current = current->AddNode(QString(ReadName().Latin1()));
        ParseAttributes(*current);
        ParseContent(*current);
    }
}

// Reads consecutive blocks to the end of the payload, each counted as a node. Example: a 5-byte
// payload of '>' and FF FF FF FF is the empty node; a negative size anywhere else, or one running
// past the end, fails. Zero-size blocks are allowed.
std::unique_ptr<XMLNode> Parser::ParseBinary()
{
    auto node = std::make_unique<XMLNode>(true);
    const qsizetype total = m_end - m_p;
    const unsigned char *start = m_p;
    while (m_p < m_end) {
        if (m_end - m_p < 5 || *m_p != '>')
            Fail("damaged binary block");
        const int32_t size =
            int32_t(uint32_t(m_p[1]) | (uint32_t(m_p[2]) << 8) | (uint32_t(m_p[3]) << 16) | (uint32_t(m_p[4]) << 24));
        m_p += 5;
        if (size == -1 && m_p - start == 5 && total == 5)
            return node;
        if (size < 0 || size > m_end - m_p)
            Fail("binary block out of range");
        CountNode();
        node->AddBuffer(m_p, size);
        m_p += size;
    }
    return node;
}

} // namespace

std::unique_ptr<XMLNode> XMLNode::Parse(const char *B, qsizetype Size)
{
    // A null or empty payload is reported as an invalid file.
    if (Size <= 0 || B == nullptr)
        throw EInvalidXMLFile({}, QStringLiteral("empty payload"));
    const auto *begin = reinterpret_cast<const unsigned char *>(B);
    if (begin[0] == '>')
        return Parser(begin, begin + Size).ParseBinary();
    // The size limit applies to plain text directly and to compressed text after inflating; binary
    // payloads are not held to it.
    if (Size > MaxInflatedSize && begin[0] != '#')
        throw EInvalidXMLFile({}, QStringLiteral("payload larger than 256 MiB"));
    if (begin[0] == '#') {
        const QByteArray text = ZDecompress(B + 1, Size - 1, MaxInflatedSize);
        const auto *t = reinterpret_cast<const unsigned char *>(text.constData());
        return Parser(t, t + text.size()).ParseText();
    }
    return Parser(begin, begin + Size).ParseText();
}

} // namespace korvane
