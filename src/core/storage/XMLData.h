// The element tree every record is converted to and from, and its text form.
//
// The text dialect is narrow on purpose: it is only ever read back by the
// parser below, never by a general XML tool. Values are held unescaped;
// they are written as Windows-1252 bytes when that round-trips ("plain"),
// otherwise as UTF-16LE code units ending in a zero unit ("wide").
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace korvane {

/** One attribute of an element. */
struct XMLAttr
{
    QString Key;
    QString Value;

    XMLAttr() = default;
    XMLAttr(QString vKey, QString vValue) : Key(std::move(vKey)), Value(std::move(vValue)) {}
    bool operator==(const XMLAttr &) const = default;
};

/** One element of a record tree, or a binary node holding opaque buffers. */
class XMLNode
{
public:
    /** Deepest nesting the parser accepts; no record layout comes near it. */
    static constexpr int MaxDepth = 512;
    /** Largest text a payload may hold, stored plain or compressed. */
    static constexpr qsizetype MaxInflatedSize = qsizetype(256) * 1024 * 1024;
    /**
     * Most elements (or binary buffers) and attributes one parsed tree may
     * have: a few bytes of compressed text could otherwise fill gigabytes
     * of memory with nodes. Record trees stay far below.
     */
    static constexpr int MaxNodes = 1000000;
    static constexpr int MaxAttributes = 4000000;
    /** Longest value (attribute or text content), in characters. */
    static constexpr qsizetype MaxValueSize = qsizetype(16) * 1024 * 1024;

    XMLNode() = default;
    explicit XMLNode(QString vName) : Name(std::move(vName)) {}
    XMLNode(QString vName, QString vValue) : Name(std::move(vName)), Value(std::move(vValue)) {}
    explicit XMLNode(bool IsBinary) : Binary(IsBinary) {}

    XMLNode(const XMLNode &) = delete;
    XMLNode &operator=(const XMLNode &) = delete;
    ~XMLNode();

    /**
     * Parses a payload (plain text, '#' plus a zlib stream, or binary blocks)
     * into a tree. Throws EInvalidXMLFile on any syntax error and
     * EDecompressionError when a '#' payload cannot be inflated.
     */
    static std::unique_ptr<XMLNode> Parse(const char *B, qsizetype Size);
    static std::unique_ptr<XMLNode> Parse(const QByteArray &B) { return Parse(B.constData(), B.size()); }

    /** A deep copy without a parent. */
    std::unique_ptr<XMLNode> Clone() const;

    // Building a tree.
    void AddAttr(QString vKey, QString vValue);
    void AddAttr(XMLAttr attr);
    void AddAttrI(QString vKey, int32_t value);
    void AddAttrF(QString vKey, double value);
    XMLNode *AddNode(QString vName);
    XMLNode *AddNode(std::unique_ptr<XMLNode> node);
    void AddBuffer(const void *Buf, qsizetype Size);
    const QByteArray &GetBuffer(qsizetype Index) const { return m_buffers.at(Index); }
    qsizetype BufferCount() const { return m_buffers.size(); }
    /** Removes the first buffer with the same bytes; nothing happens when none matches. */
    void DelBuffer(const QByteArray &Buf);

    // Reading a tree; every comparison is exact and case-sensitive.
    const XMLAttr *FindAttr(QStringView byKey) const;
    XMLAttr *FindAttr(QStringView byKey);
    const XMLAttr *GetAttr(QStringView byKey) const { return FindAttr(byKey); }
    const XMLAttr *GetAttrL(QStringView byKey) const { return FindAttr(byKey); }
    /** Value of the first attribute with that key, empty when there is none. */
    QString GetAttrS(QStringView byKey) const;
    /**
     * The following three require the attribute: an absent or unreadable one
     * is a damaged record (EInvalidXMLFile).
     */
    QString GetAttrSL(QStringView byKey) const;
    int32_t GetAttrI(QStringView byKey) const;
    double GetAttrF(QStringView byKey) const;
    XMLNode *FindNode(QStringView byName) const;
    XMLNode *FindNodeWithAttr(QStringView byKey, QStringView byValue) const;

    /**
     * Writes the tree as a top-level write: the rendered text, or '#' and its
     * zlib compression when that is strictly shorter. Binary nodes are written
     * as they are.
     */
    void SaveToStream(QIODevice &S) const;
    /** The bytes SaveToStream writes. */
    QByteArray SaveToBytes() const;
    /** The uncompressed rendering, appended to @p out. */
    void Render(QByteArray &out) const;
    QByteArray Render() const;
    /**
     * The tree as text for people, to be printed as UTF-8: the lines and
     * entities of the stored text, but every value as the characters it
     * holds, never in code-page bytes or the wide form. A binary node shows
     * the sizes of its buffers.
     */
    QString RenderText() const;

    /** Deep comparison of names, values, attributes, children and buffers. */
    bool operator==(const XMLNode &other) const;

    QString Name;
    QString Value;
    QList<XMLAttr> Attrs;
    std::vector<std::unique_ptr<XMLNode>> Children;
    XMLNode *Parent = nullptr;
    bool Binary = false;

private:
    QList<QByteArray> m_buffers;
};

/** The fixed 23-character text of a real as AddAttrF writes it. */
QString FormatXMLReal(double value);
/** Reads a real in the stored form; throws EConvertError on malformed text. */
double ParseXMLReal(QStringView text);
/** Reads a 32-bit integer in the stored form; throws EConvertError on malformed text. */
int32_t ParseXMLInt(QStringView text);

// Reading stored records. Whoever reads a record, a damaged one fails the
// same way: EInvalidXMLFile, whose detail names what was unreadable. An
// attribute that is absent keeps its unset value; one that is present but
// cannot be read is damage, as a damaged record must not turn into
// plausible numbers.

/** Raises EInvalidXMLFile: @p Key of element @p X cannot be read. */
[[noreturn]] void DamagedRecord(const XMLNode &X, QStringView Key);
/** Raises EInvalidXMLFile with @p Detail. */
[[noreturn]] void DamagedRecord(const QString &Detail);

/** Stored text read as a real or an integer; EInvalidXMLFile when it is none. */
double StoredReal(QStringView Text);
int32_t StoredInt(QStringView Text);

/** How an attribute whose value is empty is read. */
enum TEmptyValue {
    evDamaged, ///< an empty value is damage, as any other unreadable one
    evAbsent,  ///< an empty value counts as absent (older files write some so)
};

/** An optional integer or real: @p Default when absent. */
int32_t ReadInt(const XMLNode &X, QStringView Key, int32_t Default, TEmptyValue Empty = evDamaged);
double ReadReal(const XMLNode &X, QStringView Key, double Default, TEmptyValue Empty = evDamaged);
/**
 * A stored date (a day number): a required one, and an optional one that is
 * @p Default when absent. Besides -1, the mark of a date not given, only
 * what IsStoredDayNumber accepts is a date: anything else (NaN, the year 1,
 * a day after 9999) is damage, never used.
 */
double ReadDate(const XMLNode &X, QStringView Key);
double ReadDate(const XMLNode &X, QStringView Key, double Default);
/** An optional integer from 0 to @p Last. */
int ReadOrdinal(const XMLNode &X, QStringView Key, int Last, int Default);
/** An optional flag: only "0" and "1" are boolean values. */
bool ReadFlag(const XMLNode &X, QStringView Key, bool Default);
/** The element must be named @p Name. */
void RequireName(const XMLNode &X, QStringView Name);

/** The five-entity escaping of stored values, and its inverse. */
QString EscapeXMLValue(const QString &value);
QString UnescapeXMLValue(QString value);

/** zlib (RFC 1950) one-shot compression at the default level, and the bounded inverse. */
QByteArray ZCompress(const char *data, qsizetype size);
/** Throws EDecompressionError on bad data and past @p limit bytes. */
QByteArray ZDecompress(const char *data, qsizetype size, qsizetype limit);

} // namespace korvane
