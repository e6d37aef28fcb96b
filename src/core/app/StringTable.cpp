/*
 * Keeps one process-wide, read-only database of numbered texts, which OpenStringTable opens and
 * CloseStringTable or a later open clears, and StringTableText looks a number up in it. Each
 * record is keyed by the number, its decimal text as pass string and the number as date.
 * WriteStringTable builds a new file with these same keys from a number-to-text map, and
 * ParseStringTableSource builds such a map from the readable source. A lookup made while no table
 * is open throws.
 */
#include "StringTable.h"

#include "DataFolder.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <memory>

namespace korvane {

namespace {

// A function-local static, so the holder exists from its first use; null means no table is open.
std::unique_ptr<XMLDB> &Table()
{
    static std::unique_ptr<XMLDB> table;
    return table;
}

// Only "\n" (a line break) and "\\" (a backslash) are known. Any other character after a
// backslash, or a lone backslash at the end (next is then a null QChar), throws with the line
// number. Example: the characters a, \, n, b give a, a line break, b.
QString Unescape(QStringView text, int lineNumber)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (next == u'n')
            out += u'\n';
        else if (next == u'\\')
            out += u'\\';
        else
            throw EConvertError({}, QStringLiteral("line %1: unknown escape").arg(lineNumber));
        // Steps over the escaped character just consumed.
        ++i;
    }
    return out;
}

} // namespace

// Example: 17 gives "17".
QString StringTablePass(int32_t N)
{
    return QString::number(N);
}

void OpenStringTable(const QString &FileName)
{
    const QString file = FileName.isEmpty() ? DataFile(QStringLiteral("rs.dat")) : FileName;
    // Clearing first means a missing file, or a constructor that throws, leaves no table open
    // rather than the previous one.
    Table().reset();
    // The table is only read: a missing file stays missing rather than being
    // created empty, so a later installation of the real one is not blocked.
    if (QFileInfo(file).isFile())
        Table() = std::make_unique<XMLDB>(file, StringTableKind);
}

void CloseStringTable()
{
    Table().reset();
}

QString StringTableText(int32_t N)
{
    // Uses the same three keys as WriteStringTable. A table that is not open is reported the same
    // way as a missing string.
    const XMLNode *node = Table() ? Table()->Load(N, StringTablePass(N), double(N)) : nullptr;
    if (!node)
        throw EInternalError(QStringLiteral("bad sid") + QString::number(N));
    return node->Value;
}

void WriteStringTable(const QString &FileName, const QMap<int32_t, QString> &Strings)
{
    // Removing first makes XMLDB start from an empty file. A file that cannot be removed throws
    // before anything is written.
    if (QFileInfo::exists(FileName) && !QFile::remove(FileName))
        throw EXMLIOError({}, QStringLiteral("cannot replace %1").arg(FileName));
    XMLDB db(FileName, StringTableKind);
    for (auto it = Strings.cbegin(); it != Strings.cend(); ++it)
        db.Save(std::make_unique<XMLNode>(QStringLiteral("S"), it.value()), it.key(), StringTablePass(it.key()),
                double(it.key()));
    // Commit is called once, after every string has been saved.
    db.Commit();
}

QMap<int32_t, QString> ParseStringTableSource(const QByteArray &Utf8Text)
{
    QMap<int32_t, QString> strings;
    // Splits on '\n' only; the '\r' of CRLF endings is dropped below. Each line's number is its
    // index plus one.
    const QList<QByteArray> lines = Utf8Text.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = int(index) + 1;
        QString line = QString::fromUtf8(lines[index]);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView content = QStringView(line).trimmed();
        if (content.isEmpty() || content.startsWith(u'#'))
            continue;
        // The number is the run of leading digits and must be followed by a blank or the end of
        // the line. Example: "12abc" stops after 2 digits at 'a' and throws. A number too large
        // for toInt also clears ok and throws.
        qsizetype digits = 0;
        while (digits < content.size() && content[digits].isDigit())
            ++digits;
        bool ok = digits > 0 && (digits == content.size() || content[digits].isSpace());
        const int32_t number = ok ? content.left(digits).toInt(&ok) : 0;
        if (!ok)
            throw EConvertError({}, QStringLiteral("line %1: a string number is expected").arg(lineNumber));
        if (strings.contains(number))
            throw EConvertError({}, QStringLiteral("line %1: string %2 is given twice").arg(lineNumber).arg(number));
        // The text is trimmed before it is unescaped, so a trailing "\n" escape survives, while
        // real blanks after the number are dropped.
        strings.insert(number, Unescape(content.mid(digits).trimmed(), lineNumber));
    }
    return strings;
}

} // namespace korvane
