/*
 * Builds a report page as a list of HTML entries, adding one entry per call. The page is then
 * turned into text, or into Windows-1252 bytes for a file. The constructor places the style sheet
 * text alone in list entry 1, so ApplyCSS can swap schemes after the page is built. Calls must
 * follow document order: StartTable, a header row closed by EndRow, rows of cells each closed by
 * EndRow, EndTable, then Finish.
 */
#include "MyReports.h"

#include "CSSTexts.h"
#include "core/storage/AnsiCodePage.h"
#include "core/storage/FileIO.h"
#include "core/storage/XMLData.h"

namespace korvane {

TMyReport::TMyReport()
{
    // The style sheet text is its own entry, index 1, between the opening and closing style tags;
    // ApplyCSS depends on that position.
    ReportHTML << QStringLiteral("<html>\r\n<STYLE TYPE=\"text/css\">") << StyleSheets().at(0).CSSText
               << QStringLiteral("</STYLE>\r\n<body>");
}

void TMyReport::AddH1(const QString &S)
{
    ReportHTML << QStringLiteral("<h1>") + EscapeXMLValue(S) + QStringLiteral("</h1>");
}

void TMyReport::AddH2(const QString &S)
{
    ReportHTML << QStringLiteral("<h2>") + EscapeXMLValue(S) + QStringLiteral("</h2>");
}

void TMyReport::StartTable()
{
    ReportHTML << QStringLiteral("<table width=\"100%\" class=\"report_table\" cellspacing=\"0\">");
}

void TMyReport::AddHeader()
{
    ReportHTML << QStringLiteral("  <tr class=\"table_header\">");
}

void TMyReport::AddTotals()
{
    ReportHTML << QStringLiteral("  <tr class=\"table_total\">");
}

void TMyReport::StartRow(const QString &_class)
{
    // The class is inserted as given; only text arguments pass through EscapeXMLValue.
    if (_class.isEmpty())
        ReportHTML << QStringLiteral("  <tr>");
    else
        ReportHTML << QStringLiteral("  <tr class=\"") + _class + QStringLiteral("\">");
}

void TMyReport::AddCol(const QString &_text, const QString &_class)
{
    // An empty text gives a non-breaking-space cell, and the class is not applied then.
    if (_text.isEmpty()) {
        AddECol();
        return;
    }
    if (_class.isEmpty())
        ReportHTML << QStringLiteral("      <td>") + EscapeXMLValue(_text) + QStringLiteral("</td>");
    else
        ReportHTML << QStringLiteral("      <td class=\"") + _class + QStringLiteral("\">") + EscapeXMLValue(_text)
                          + QStringLiteral("</td>");
}

void TMyReport::AddECol()
{
    ReportHTML << QStringLiteral("      <td>&nbsp;</td>");
}

void TMyReport::EndRow()
{
    ReportHTML << QStringLiteral("  </tr>");
}

void TMyReport::EndTable()
{
    ReportHTML << QStringLiteral("</table>");
}

void TMyReport::Finish()
{
    ReportHTML << QStringLiteral("</body>\r\n</html>");
}

void TMyReport::ApplyCSS(int CSSIndex)
{
    const auto &sheets = StyleSheets();
    // An out-of-range index, or a page with fewer than two entries, leaves the page unchanged.
    if (CSSIndex < 0 || CSSIndex >= sheets.size() || ReportHTML.size() < 2)
        return;
    ReportHTML[1] = sheets.at(CSSIndex).CSSText;
}

QString TMyReport::PageText() const
{
    QString text;
    for (const QString &line : ReportHTML) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

QByteArray TMyReport::PageBytes() const
{
    return HtmlToAnsi(PageText());
}

void TMyReport::WriteToFile(const QString &fileName) const
{
    ReplaceFileSafely(fileName, PageBytes());
}

} // namespace korvane
