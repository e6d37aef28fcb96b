// Comma-separated files as other programs write them (RFC 4180): fields in
// double quotes may hold the separator, line breaks and doubled quotes; a
// byte-order mark is dropped; the separator ("," or ";") is read off the
// header line. Metadata lines "#Name:Value" may come before the header (and
// blank lines between), and a header line may itself start with "#".
//
// Columns are found by their header names, never by their positions: the
// names are compared with blanks around them removed, letter case ignored
// and the two micro signs taken as one.
#pragma once

#include "core/storage/VarConsts.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvane {

/** A file that cannot be imported as a whole; the message names the file and, where it can, the line. */
class EImportError : public EKorvaneError
{
public:
    using EKorvaneError::EKorvaneError;
};

/** One record of the file: its fields and the line it starts on (1-based). */
struct TCsvRow
{
    int Line = 0;
    QStringList Fields;
};

class TCsvTable
{
public:
    /** A header name as columns are looked up by. */
    static QString Key(const QString &Name);

    /** The column of that header name, or -1. */
    int Column(const QString &Name) const { return m_columns.value(Key(Name), -1); }
    /** The first of the names that is a column, or -1. */
    int AnyColumn(std::initializer_list<const char16_t *> Names) const;
    bool Has(const QString &Name) const { return Column(Name) >= 0; }
    /** The field of that column with blanks around it removed; empty for column -1. */
    static QString Cell(const TCsvRow &Row, int Column);

    QString FileName;
    QChar Separator = u',';
    /** The header names as written (the byte-order mark and a leading "#" removed). */
    QStringList Header;
    int HeaderLine = 0;
    /** "#Name:Value" lines before the header, by the name's key. */
    QHash<QString, QString> Meta;
    /** Every record after the header, blank lines left out. */
    std::vector<TCsvRow> Rows;

private:
    friend TCsvTable ReadCsv(const QByteArray &, const QString &);
    QHash<QString, int> m_columns;
};

/**
 * Reads a whole file. EImportError naming @p FileName and the line when the
 * bytes are no UTF-8 text, a quoted field is never closed, a record holds
 * fewer fields than the header (a file cut short) or more filled ones, or
 * there is no header at all.
 */
TCsvTable ReadCsv(const QByteArray &Data, const QString &FileName);

} // namespace korvane
