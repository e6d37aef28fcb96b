// The readable sources the dictionary tools build shipped data from: UTF-8
// lines, blank lines and lines starting with "#" skipped, records of fields
// separated by "|". A mistake names the file and the line it is on.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace korvane::tools {

struct TSourceError
{
    QString File;
    int Line = 0;
    QString Message;
};

/** The lines of @p fileName; throws TSourceError when it cannot be read. */
inline QStringList ReadSourceLines(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw TSourceError{fileName, 0, QStringLiteral("cannot be read")};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

/** A blank line or a comment. */
inline bool IsSkippedLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(u'#');
}

/**
 * The @p count trimmed fields of record line @p line (1-based @p lineNumber
 * of @p fileName); throws TSourceError when it has another number of fields.
 */
inline QStringList RecordFields(const QString &fileName, int lineNumber, const QString &line, int count)
{
    QStringList fields = line.split(u'|');
    if (fields.size() != count)
        throw TSourceError{fileName, lineNumber,
                           QStringLiteral("%1 fields instead of %2").arg(fields.size()).arg(count)};
    for (QString &field : fields)
        field = field.trimmed();
    return fields;
}

} // namespace korvane::tools
