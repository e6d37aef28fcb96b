/*
 * Builds the built-in report style sheets once and keeps them in a list that lives for the whole
 * run. Sheet assembles one sheet's text from fixed heading rules, the table and cell declarations
 * each colour scheme passes in, three alignment classes and three table-row classes, joined with
 * CRLF line ends. CreateStyleSheets fills the list only while it is empty. StyleSheets calls it
 * before returning the list, so the list is never handed out unbuilt, and later calls add nothing.
 */
#include "CSSTexts.h"

#include <QStringList>

namespace korvane {

namespace {

// Shared by the header rows of both schemes and by the report table declarations passed in below.
const QString FontFamily = QStringLiteral("font-family: Verdana, Arial, Helvetica, sans-serif");

// A rule written as the selector, the brace, one indented declaration a
// line and the closing brace.
void Block(QStringList &lines, const QString &selector, const QStringList &declarations)
{
    lines << selector << QStringLiteral("{");
    for (const QString &d : declarations)
        lines << u' ' + d + u';';
    lines << QStringLiteral("}");
}

// The table-row rules keep their first declaration on the brace's line.
void HeaderBlock(QStringList &lines, const QString &selector, const QStringList &declarations)
{
    // Needs at least one declaration, since first() is read without a check; every caller here
    // passes the five header declarations.
    lines << selector << QStringLiteral("{ ") + declarations.first() + u';';
    for (qsizetype i = 1; i < declarations.size(); ++i)
        lines << QStringLiteral("  ") + declarations[i] + u';';
    lines << QStringLiteral("}");
}

QString Sheet(const QStringList &reportTable, const QStringList &td)
{
    QStringList lines{
        QStringLiteral("h1 { font-family: Garamond, sans-serif, Verdana, Arial, Helvetica; font-size: 25px}"),
        QStringLiteral("h2 { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 15px}"),
    };
    Block(lines, QStringLiteral(".report_table"), reportTable);
    Block(lines, QStringLiteral("td"), td);
    Block(lines, QStringLiteral(".trr"), {QStringLiteral("text-align: right")});
    Block(lines, QStringLiteral(".trc"), {QStringLiteral("text-align: center")});
    Block(lines, QStringLiteral(".trl"), {QStringLiteral("text-align: left")});
    const QStringList header = {FontFamily, QStringLiteral("font-size: 12px"), QStringLiteral("font-weight: bold"),
                                QStringLiteral("background-color: black"), QStringLiteral("color: white")};
    // The subheader row differs from the header only in its background, which relies on the
    // background colour staying at index 3 of header.
    QStringList subheader = header;
    subheader[3] = QStringLiteral("background-color: Silver");
    HeaderBlock(lines, QStringLiteral(".table_header"), header);
    HeaderBlock(lines, QStringLiteral(".table_total"), header);
    HeaderBlock(lines, QStringLiteral(".table_subheader"), subheader);
    // Lines end in CRLF.
    return lines.join(QStringLiteral("\r\n"));
}

QList<TCSS> &List()
{
    // Built empty on the first call; CreateStyleSheets fills it and StyleSheets hands it out.
    static QList<TCSS> sheets;
    return sheets;
}

} // namespace

void CreateStyleSheets()
{
    // Makes repeated calls do nothing, so the schemes are added only once.
    if (!List().isEmpty())
        return;
    // In scheme #1 the table and every cell get a 1px solid black border.
    List().append(TCSS{QStringLiteral("Black&White #1"),
                       Sheet({QStringLiteral("border-color: #000000"), QStringLiteral("border-width: 1px"),
                              QStringLiteral("border-style: solid"), QStringLiteral("text-align: right"), FontFamily,
                              QStringLiteral("font-size: 12px")},
                             {QStringLiteral("border-color: black #000000"), QStringLiteral("border-style: solid"),
                              QStringLiteral("border-width: 1px")})});
    // Scheme #2 sets no border width on the table and a 0px border on cells.
    List().append(TCSS{QStringLiteral("Black&White #2"),
                       Sheet({QStringLiteral("border-color: black #000000"), QStringLiteral("border-style: solid"),
                              QStringLiteral("text-align: right"), FontFamily, QStringLiteral("font-size: 12px")},
                             {QStringLiteral("border-color: black #000000"), QStringLiteral("border-style: solid"),
                              QStringLiteral("border-width: 0px")})});
}

const QList<TCSS> &StyleSheets()
{
    CreateStyleSheets();
    return List();
}

} // namespace korvane
