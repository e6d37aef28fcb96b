#include "ReportViewer.h"

#include "core/app/DataFolder.h"
#include "core/reports/CSSTexts.h"
#include "core/reports/MyReports.h"
#include "core/storage/AnsiCodePage.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/Printing.h"
#include "ui/controls/Prompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace korvane::ui {

ReportViewer::ReportViewer(TMyReport &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("Report"));
    resize(900, 700);

    m_scheme = new QComboBox(this);
    for (const TCSS &sheet : StyleSheets())
        m_scheme->addItem(sheet.ColorSchemeName);
    auto *schemeLabel = new QLabel(QStringLiteral("Color Scheme:"), this);
    schemeLabel->setBuddy(m_scheme);

    auto *print = new QPushButton(QStringLiteral("Print"), this);
    print->setToolTip(QStringLiteral("Print (Ctrl+P)"));
    auto *preview = new QPushButton(QStringLiteral("Print Preview"), this);
    auto *exportButton = new QPushButton(QStringLiteral("Export to HTML..."), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    new QShortcut(QKeySequence::Print, this, this, &ReportViewer::Print);

    auto *bar = new QHBoxLayout;
    bar->addWidget(schemeLabel);
    bar->addWidget(m_scheme);
    bar->addStretch(1);
    bar->addWidget(print);
    bar->addWidget(preview);
    bar->addWidget(exportButton);
    bar->addWidget(close);

    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser, 1);

    // A newly opened window always starts with the first scheme.
    m_report.ApplyCSS(0);
    WritePage();

    connect(m_scheme, &QComboBox::currentIndexChanged, this, &ReportViewer::ApplyScheme);
    connect(print, &QPushButton::clicked, this, &ReportViewer::Print);
    connect(preview, &QPushButton::clicked, this, &ReportViewer::PrintPreview);
    connect(exportButton, &QPushButton::clicked, this, &ReportViewer::ExportToHtml);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

ReportViewer::~ReportViewer()
{
    QFile::remove(PageFile());
}

void ReportViewer::Show(TMyReport &report, QWidget *parent)
{
    ReportViewer viewer(report, parent);
    viewer.exec();
}

QString ReportViewer::PageFile()
{
    return DataFile(QStringLiteral("report.htm"));
}

void ReportViewer::ApplyScheme(int index)
{
    m_report.ApplyCSS(index);
    WritePage();
}

void ReportViewer::WritePage()
{
    try {
        m_report.WriteToFile(PageFile());
    } catch (const EKorvaneError &) {
        Prompts().Warning(this, QStringLiteral("The report page could not be written to %1.").arg(PageFile()));
    }
    // The page is shown from the same text the file holds.
    m_browser->setHtml(m_report.PageText());
}

void ReportViewer::ExportToHtml()
{
    QString file = Prompts().SaveFileName(
        this, QStringLiteral("Export report to HTML file"),
        m_report.ReportTitle.isEmpty() ? QStringLiteral("report.html") : m_report.ReportTitle + QStringLiteral(".html"),
        QStringLiteral("HTML files (*.htm *.html)"));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".html");
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
        Prompts().Warning(this, QStringLiteral("The folder %1 does not exist.").arg(QFileInfo(file).absolutePath()));
        return;
    }
    try {
        m_report.WriteToFile(file);
    } catch (const EKorvaneError &) {
        Prompts().Warning(this, QStringLiteral("The report could not be saved to %1.").arg(file));
    }
}

void ReportViewer::Print()
{
    PrintPages(this, BrowserPages(*m_browser));
}

void ReportViewer::PrintPreview()
{
    PreviewPages(this, BrowserPages(*m_browser));
}

void ReportViewer::done(int result)
{
    QFile::remove(PageFile());
    QDialog::done(result);
}

} // namespace korvane::ui
