/*
 * Connects a built TMyReport to the page file the window shows: a scheme change rewrites that
 * file, and an export writes the same bytes to another file.
 */
#include "ReportViewModel.h"

#include "CSSTexts.h"
#include "MyReports.h"

#include <QFile>
#include <QFileInfo>

namespace korvane {

TReportViewModel::TReportViewModel(TMyReport &Report, QString PageFile)
    : m_report(Report),
      m_pageFile(std::move(PageFile))
{}

QStringList TReportViewModel::SchemeNames()
{
    QStringList names;
    for (const TCSS &sheet : StyleSheets())
        names << sheet.ColorSchemeName;
    return names;
}

void TReportViewModel::ApplyScheme(int Index)
{
    // The scheme is applied in memory before writing, so a failed write still leaves the report
    // restyled.
    m_report.ApplyCSS(Index);
    m_report.WriteToFile(m_pageFile);
}

QString TReportViewModel::PageText() const
{
    return m_report.PageText();
}

void TReportViewModel::RemovePageFile() const
{
    QFile::remove(m_pageFile);
}

QString TReportViewModel::SuggestedExportName() const
{
    // Example: a report titled Nutrition Report suggests Nutrition Report.html.
    return (m_report.ReportTitle.isEmpty() ? QStringLiteral("report") : m_report.ReportTitle) + u'.' + ExportSuffix();
}


QString TReportViewModel::Export(const QString &File) const
{
    const QString folder = QFileInfo(File).absolutePath();
    // Only the folder is checked here; write failures come from WriteToFile as exceptions.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The folder %1 does not exist.").arg(folder);
    m_report.WriteToFile(File);
    return {};
}

} // namespace korvane
