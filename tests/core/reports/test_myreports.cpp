/*
 * Checks the report builder: the two built-in style sheets, the exact HTML lines a TMyReport
 * collects in ReportHTML as its methods are called in page order, the escaping of heading text,
 * swapping the embedded sheet by index, and the bytes of the finished page.
 */
#include "core/reports/CSSTexts.h"
#include "core/reports/MyReports.h"

#include "TestSupport.h"

using namespace korvane;

TEST(StyleSheets, TwoSheetsOfTheKnownShape)
{
    // The length plus a start, an end and an inner block pin each sheet without repeating its
    // whole text.
    const auto &sheets = StyleSheets();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].ColorSchemeName, QStringLiteral("Black&White #1"));
    EXPECT_EQ(sheets[1].ColorSchemeName, QStringLiteral("Black&White #2"));
    EXPECT_EQ(sheets[0].CSSText.size(), 1009);
    EXPECT_EQ(sheets[1].CSSText.size(), 994);
    EXPECT_TRUE(sheets[0].CSSText.startsWith(QStringLiteral(
        "h1 { font-family: Garamond, sans-serif, Verdana, Arial, Helvetica; font-size: 25px}\r\n"
        "h2 { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 15px}\r\n.report_table\r\n{\r\n"
        " border-color: #000000;\r\n border-width: 1px;\r\n")));
    EXPECT_TRUE(sheets[1].CSSText.endsWith(QStringLiteral(
        ".table_subheader\r\n{ font-family: Verdana, Arial, Helvetica, sans-serif;\r\n  font-size: 12px;\r\n"
        "  font-weight: bold;\r\n  background-color: Silver;\r\n  color: white;\r\n}")));
    EXPECT_TRUE(sheets[1].CSSText.contains(QStringLiteral("td\r\n{\r\n border-color: black #000000;\r\n"
                                                          " border-style: solid;\r\n border-width: 0px;\r\n}")));
}

TEST(Report, LinesAndEscaping)
{
    TMyReport r;
    // &, <, > and both quote marks each come out as an entity in the expected lines below.
    r.AddH1(QStringLiteral("Fish & <Chips>"));
    r.AddH2(QStringLiteral("\"Week\" 'one'"));
    r.StartTable();
    r.AddHeader();
    r.AddCol(QStringLiteral("Food"), QStringLiteral("trl"));
    r.AddCol(QString());
    r.EndRow();
    // No row is closed automatically: two StartRow calls give two open <tr> lines, and AddTotals
    // adds no closing </tr> either.
    r.StartRow();
    r.StartRow(QStringLiteral("odd"));
    r.AddECol();
    r.AddTotals();
    r.EndTable();
    r.Finish();
    // With no ApplyCSS call, sheet 0 is embedded, and an empty cell text is written as &nbsp; so
    // the cell keeps its place.
    const QStringList expected = {
        QStringLiteral("<html>\r\n<STYLE TYPE=\"text/css\">"),
        StyleSheets()[0].CSSText,
        QStringLiteral("</STYLE>\r\n<body>"),
        QStringLiteral("<h1>Fish &amp; &lt;Chips&gt;</h1>"),
        QStringLiteral("<h2>&quot;Week&quot; &apos;one&apos;</h2>"),
        QStringLiteral("<table width=\"100%\" class=\"report_table\" cellspacing=\"0\">"),
        QStringLiteral("  <tr class=\"table_header\">"),
        QStringLiteral("      <td class=\"trl\">Food</td>"),
        QStringLiteral("      <td>&nbsp;</td>"),
        QStringLiteral("  </tr>"),
        QStringLiteral("  <tr>"),
        QStringLiteral("  <tr class=\"odd\">"),
        QStringLiteral("      <td>&nbsp;</td>"),
        QStringLiteral("  <tr class=\"table_total\">"),
        QStringLiteral("</table>"),
        QStringLiteral("</body>\r\n</html>"),
    };
    EXPECT_EQ(r.ReportHTML, expected);
    EXPECT_TRUE(r.PageText().endsWith(QStringLiteral("</html>\r\n")));
}

TEST(Report, SwitchingSchemesTwiceRestoresThePage)
{
    TMyReport r;
    r.AddCol(QStringLiteral("x"));
    r.Finish();
    const QByteArray first = r.PageBytes();
    r.ApplyCSS(1);
    EXPECT_NE(r.PageBytes(), first);
    // Only the sheet entry changes, so applying 0 again must give back the very first bytes.
    EXPECT_EQ(r.ReportHTML[1], StyleSheets()[1].CSSText);
    r.ApplyCSS(0);
    EXPECT_EQ(r.PageBytes(), first);
    r.ApplyCSS(7); // no such sheet: unchanged
    EXPECT_EQ(r.PageBytes(), first);
}

TEST(Report, PageBytesAreAnsiWithReferencesForOtherCharacters)
{
    TMyReport r;
    r.AddCol(QStringLiteral("Caf\u00e9 \u20ac \u0416 \U0001F600"));
    const QByteArray bytes = r.PageBytes();
    // é and € become single Windows-1252 bytes, while Ж and the character beyond the BMP become
    // decimal references, the latter to its code point 128512 rather than two surrogate halves.
    EXPECT_TRUE(bytes.contains("<td>Caf\xE9 \x80 &#1046; &#128512;</td>\r\n"));
}
