/*
 * Turns the raw bytes of an imported file into a table of header names and rows, failing with an
 * EImportError that names the file and, where known, the line. ReadCsv decodes the bytes as UTF-8
 * and skips blank lines and "#Name:Value" metadata. It takes the first other line as the header,
 * guesses the separator from it, and hands the rest of the text to SplitRecords, which cuts quoted
 * and unquoted fields while counting lines. The first record supplies the column names, indexed by
 * Key, and every later record is checked against the header's width.
 */
#include "CsvReader.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace korvane {

namespace {

QString ShortName(const QString &FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    // A path with no file part, such as one ending in a slash, keeps its full text.
    return name.isEmpty() ? FileName : name;
}

[[noreturn]] void Fail(const QString &FileName, int Line, const QString &What)
{
    if (Line > 0)
        throw EImportError(QStringLiteral("%1, line %2: %3").arg(ShortName(FileName)).arg(Line).arg(What));
    throw EImportError(QStringLiteral("%1: %2").arg(ShortName(FileName), What));
}

int LineOfOffset(const QByteArray &Data, qsizetype Offset)
{
    // Counts the newlines before the offset, so an offset within the first line gives 1.
    return int(QByteArrayView(Data).first(Offset).count('\n')) + 1;
}

/** Decodes UTF-8 text; the line of the first byte that is not UTF-8 or is a zero byte fails. */
QString DecodeText(const QByteArray &Data, const QString &FileName)
{
    // A zero byte is refused before decoding, because UTF-8 accepts it as a character.
    const qsizetype zero = Data.indexOf('\0');
    if (zero >= 0)
        Fail(FileName, LineOfOffset(Data, zero), QStringLiteral("this is no text file (it holds a zero byte)"));
    // Stateless decoders start fresh on each call, so the whole-file pass and the per-line passes
    // share nothing.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(Data);
    if (!decoder.hasError())
        return text;
    // Find the line: decode line by line until one fails.
    qsizetype start = 0;
    int line = 1;
    // Each line is decoded on its own and the first one with an error is reported; the <= also
    // tries the empty piece after a final newline.
    while (start <= Data.size()) {
        qsizetype end = Data.indexOf('\n', start);
        if (end < 0)
            end = Data.size();
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = lineDecoder(QByteArrayView(Data).sliced(start, end - start));
        if (lineDecoder.hasError())
            break;
        start = end + 1;
        ++line;
    }
    Fail(FileName, line, QStringLiteral("this text is not in UTF-8; save the file as UTF-8 and import it again"));
}

/** The separator the header line uses: the more frequent of "," and ";" outside quotes. */
QChar SniffSeparator(QStringView HeaderLine)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    // A quote toggles the quoted state, so separators inside quoted names are not counted; a
    // doubled quote toggles twice and cancels out.
    for (QChar c : HeaderLine) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    // A tie chooses the comma, including a header with neither: "a;b,c" counts one of each and
    // gives ",".
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

/**
 * Splits @p Text from @p Pos into records. @p Line is the line @p Pos lies on.
 */
void SplitRecords(const QString &Text, qsizetype Pos, int Line, QChar Sep, const QString &FileName,
                  std::vector<TCsvRow> &Rows)
{
    const qsizetype n = Text.size();
    const QChar *s = Text.constData();
    // Each outer pass builds one record, and the inner loop reads one field at a time.
    while (Pos < n) {
        TCsvRow row;
        row.Line = Line;
        QString field;
        bool recordEnded = false;
        while (!recordEnded) {
            field.clear();
            // A field is quoted only when the quote is its first character; a quote later in the
            // field stays as text.
            if (Pos < n && s[Pos] == u'"') {
                const int opened = Line;
                ++Pos;
                for (;;) {
                    // The text up to the next quote in one piece.
                    qsizetype quote = Text.indexOf(u'"', Pos);
                    // A missing closing quote fails at the line where the field opened, not at the
                    // file's end.
                    if (quote < 0)
                        Fail(FileName, opened,
                             QStringLiteral("a quoted field starts here and is never closed: the file looks cut short"));
                    const QStringView chunk = QStringView(Text).sliced(Pos, quote - Pos);
                    // Line breaks inside quotes still count, so later rows keep correct line
                    // numbers; CRLF counts once through its "\n", and a lone CR is counted by the
                    // loop below.
                    Line += int(chunk.count(u'\n'));
                    // A lone CR ends a line too.
                    for (qsizetype cr = chunk.indexOf(u'\r'); cr >= 0; cr = chunk.indexOf(u'\r', cr + 1)) {
                        if (cr + 1 >= chunk.size() || chunk[cr + 1] != u'\n')
                            ++Line;
                    }
                    field += chunk;
                    Pos = quote + 1;
                    // A doubled quote becomes one literal quote and the field goes on: "a""b"
                    // reads as a"b.
                    if (Pos < n && s[Pos] == u'"') {
                        field += u'"';
                        ++Pos;
                        continue;
                    }
                    break;
                }
            }
            // Unquoted text (or what follows a closing quote) runs to the separator or the line's end.
            const qsizetype from = Pos;
            while (Pos < n && s[Pos] != Sep && s[Pos] != u'\n' && s[Pos] != u'\r')
                ++Pos;
            field += QStringView(Text).sliced(from, Pos - from);
            row.Fields.append(field);
            if (Pos >= n) {
                recordEnded = true;
            } else if (s[Pos] == Sep) {
                ++Pos;
                // A separator as the text's last character ends the record with an empty last
                // field; otherwise the next field is read.
                if (Pos >= n)
                    row.Fields.append(QString());
            } else {
                // CRLF is consumed as a single line end.
                if (s[Pos] == u'\r' && Pos + 1 < n && s[Pos + 1] == u'\n')
                    ++Pos;
                ++Pos;
                ++Line;
                recordEnded = true;
            }
        }
        // A record of only blank text is dropped, so blank lines between rows vanish; ",," is
        // kept, since it has three fields.
        const bool blank = row.Fields.size() == 1 && row.Fields[0].trimmed().isEmpty();
        if (!blank)
            Rows.push_back(std::move(row));
    }
}

} // namespace

QString TCsvTable::Key(const QString &Name)
{
    QString k = Name.trimmed().toLower();
    // Greek mu (U+03BC) becomes the micro sign (U+00B5), so headers written with either match.
    k.replace(QChar(0x03BC), QChar(0x00B5));
    return k;
}

int TCsvTable::AnyColumn(std::initializer_list<const char16_t *> Names) const
{
    for (const char16_t *name : Names) {
        // Names are tried in the order given.
        const int c = Column(QString::fromUtf16(name));
        if (c >= 0)
            return c;
    }
    return -1;
}

QString TCsvTable::Cell(const TCsvRow &Row, int Column)
{
    if (Column < 0 || Column >= Row.Fields.size())
        return {};
    return Row.Fields[Column].trimmed();
}

TCsvTable ReadCsv(const QByteArray &Data, const QString &FileName)
{
    QString text = DecodeText(Data, FileName);
    // The byte-order mark is removed before the header search, so it cannot stick to the first
    // header name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    TCsvTable table;
    table.FileName = FileName;
    // Metadata and blank lines, then the header line.
    qsizetype pos = 0;
    int line = 1;
    QString headerLine;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        QString current = text.sliced(pos, end - pos);
        if (current.endsWith(u'\r'))
            current.chop(1);
        const qsizetype next = end + 1;
        const QString trimmed = current.trimmed();
        if (trimmed.isEmpty()) {
            pos = next;
            ++line;
            continue;
        }
        const qsizetype colon = trimmed.indexOf(u':');
        // A metadata line needs a name of at least one character between "#" and ":" and no comma
        // or semicolon, so "#Date,Weight" counts as a header.
        if (trimmed.startsWith(u'#') && colon > 1 && !trimmed.contains(u',') && !trimmed.contains(u';')) {
            table.Meta.insert(TCsvTable::Key(trimmed.sliced(1, colon - 1)), trimmed.sliced(colon + 1).trimmed());
            pos = next;
            ++line;
            continue;
        }
        headerLine = current;
        break;
    }
    // Only blank or metadata lines, or none at all, leave the header unset.
    if (headerLine.isEmpty())
        Fail(FileName, 0, QStringLiteral("the file is empty: it has no header line"));

    table.Separator = SniffSeparator(headerLine);
    table.HeaderLine = line;
    std::vector<TCsvRow> all;
    // Splitting starts at the header line itself, so the header is the first record and its quoted
    // names are parsed like any field.
    SplitRecords(text, pos, line, table.Separator, FileName, all);
    // A header of nothing but empty quoted fields leaves no record at all.
    if (all.empty())
        Fail(FileName, line, QStringLiteral("the file has no header line"));
    TCsvRow header = std::move(all.front());
    for (QString name : header.Fields) {
        name = name.trimmed();
        // Only the first header name loses a leading "#", as in "#Date,Weight".
        if (table.Header.isEmpty() && name.startsWith(u'#'))
            name = name.sliced(1).trimmed();
        table.Header.append(name);
    }
    for (int i = 0; i < table.Header.size(); ++i) {
        const QString key = TCsvTable::Key(table.Header[i]);
        // A duplicate name keeps its first column, and empty names never become keys.
        if (!key.isEmpty() && !table.m_columns.contains(key))
            table.m_columns.insert(key, i);
    }
    const qsizetype width = table.Header.size();
    table.Rows.reserve(all.size() - 1);
    for (size_t i = 1; i < all.size(); ++i) {
        TCsvRow &row = all[i];
        // Short rows fail outright; extra fields pass only when blank, as after a trailing
        // separator, and are then cut off.
        if (row.Fields.size() < width) {
            Fail(FileName, row.Line,
                 QStringLiteral("this row has %1 fields where the header has %2: the file looks cut short or damaged")
                     .arg(row.Fields.size())
                     .arg(width));
        }
        for (qsizetype f = width; f < row.Fields.size(); ++f) {
            if (!row.Fields[f].trimmed().isEmpty()) {
                Fail(FileName, row.Line,
                     QStringLiteral("this row has %1 fields where the header has %2").arg(row.Fields.size()).arg(width));
            }
        }
        row.Fields.resize(width);
        table.Rows.push_back(std::move(row));
    }
    return table;
}

} // namespace korvane
