// The state and rules of the "Report" window: the colour schemes, the page
// file the window shows, and the export of the page to an HTML file.
#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

class TMyReport;

class TReportViewModel
{
public:
    /** Shows @p Report through @p PageFile ("report.htm" in the data folder). */
    TReportViewModel(TMyReport &Report, QString PageFile);

    /** The names of the colour schemes, in their order. */
    static QStringList SchemeNames();

    /**
     * Gives the report scheme @p Index and writes the page file. The report
     * keeps the scheme when the file cannot be written (EKorvaneError).
     */
    void ApplyScheme(int Index);
    /** The page text, the same the page file holds. */
    QString PageText() const;
    /** Removes the page file (the window closes). */
    void RemovePageFile() const;

    /** The name offered for an export: the report's title, else "report", with ".html". */
    QString SuggestedExportName() const;
    /** The suffix the export dialog adds to a name typed without one: "html". */
    static QString ExportSuffix() { return QStringLiteral("html"); }
    /**
     * Writes the page to @p File. Returns the warning "The folder ... does not
     * exist." when its folder is missing (nothing written), else empty;
     * EKorvaneError when writing fails.
     */
    QString Export(const QString &File) const;

private:
    TMyReport &m_report;
    QString m_pageFile;
};

} // namespace korvane
