// The HTML page builder of reports, print-outs and previews.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvane {

/** A report page, built line by line; text arguments are escaped. */
class TMyReport
{
public:
    /** Starts the page: the html and style lines with the first style sheet, then the body. */
    TMyReport();

    void AddH1(const QString &S);
    void AddH2(const QString &S);
    void StartTable();
    /** Starts the header row. */
    void AddHeader();
    /** Starts a total row. */
    void AddTotals();
    void StartRow(const QString &_class = {});
    /** A cell; an empty text gives the empty cell of AddECol. */
    void AddCol(const QString &_text, const QString &_class = {});
    void AddECol();
    void EndRow();
    void EndTable();
    void Finish();
    /** Replaces the style sheet line by sheet number @p CSSIndex (0-based). */
    void ApplyCSS(int CSSIndex);

    /** The page text: the lines joined with CR LF, each line ending in one. */
    QString PageText() const;
    /**
     * The page as stored in "report.htm" and exported files: Windows-1252,
     * with characters outside that code page as numeric references so that
     * no name is lost.
     */
    QByteArray PageBytes() const;
    /** Writes PageBytes() to a file, replacing it safely; EXMLIOError on failure. */
    void WriteToFile(const QString &fileName) const;

    QStringList ReportHTML;
    QString ReportTitle;
};

} // namespace korvane
