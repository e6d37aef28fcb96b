/*
 * Shows a finished report as an HTML page that the model also writes to a page file in the data
 * folder. Choosing a scheme makes the model rebuild the page, and the browser is then reloaded
 * from the model's text. Printing and preview work from the browser's pages, and export writes the
 * page to a file the user names. The model is asked to remove the page file both in done and in
 * the destructor, so a viewer that is destroyed without being closed still removes it.
 */
#include "ReportViewer.h"
#include "ui_ReportViewer.h"

#include "core/app/DataFolder.h"
#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/Printing.h"
#include "ui/controls/Prompter.h"

#include <QShortcut>

namespace korvane::ui {

ReportViewer::ReportViewer(TMyReport &report, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ReportViewer>()),
      m_model(report, PageFile())
{
    m_ui->setupUi(this);
    m_ui->scheme->addItems(TReportViewModel::SchemeNames());
    // The shortcut is parented to the window, so the platform's print keys reach Print while the
    // window has focus.
    new QShortcut(QKeySequence::Print, this, this, &ReportViewer::Print);

    // A newly opened window always starts with the first scheme.
    ApplyScheme(0);

    // This is connected only after the first scheme is applied, so filling the box (which makes
    // item 0 current) does not apply it twice.
    connect(m_ui->scheme, &QComboBox::currentIndexChanged, this, &ReportViewer::ApplyScheme);
    connect(m_ui->printButton, &QPushButton::clicked, this, &ReportViewer::Print);
    connect(m_ui->previewButton, &QPushButton::clicked, this, &ReportViewer::PrintPreview);
    connect(m_ui->exportButton, &QPushButton::clicked, this, &ReportViewer::ExportToHtml);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

ReportViewer::~ReportViewer()
{
    m_model.RemovePageFile();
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

QComboBox *ReportViewer::schemeBox() const
{
    return m_ui->scheme;
}

QTextBrowser *ReportViewer::browser() const
{
    return m_ui->browser;
}

void ReportViewer::ApplyScheme(int index)
{
    // A page file that cannot be written only causes a warning; the browser is still filled below
    // from the model's text.
    try {
        m_model.ApplyScheme(index);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(
            this, FailureText(QStringLiteral("The report page could not be written to %1.").arg(PageFile()), error));
    }
    // The page is shown from the same text the file holds.
    m_ui->browser->setHtml(m_model.PageText());
}

void ReportViewer::ExportToHtml()
{
    // The dialog adds ".html" to a name typed without a suffix before it
    // asks about an existing file, so the question is about the real name.
    const QString file = Prompts().SaveFileNameWithSuffix(this, QStringLiteral("Export report to HTML file"),
                                                          m_model.SuggestedExportName(),
                                                          QStringLiteral("HTML files (*.htm *.html)"),
                                                          TReportViewModel::ExportSuffix());
    // An empty name ends the export without any message.
    if (file.isEmpty())
        return;
    try {
        // A returned text is shown as a warning, and a thrown error is shown with the file name,
        // so every outcome the model reports reaches the user.
        const QString warning = m_model.Export(file);
        if (!warning.isEmpty())
            Prompts().Warning(this, warning);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The report could not be saved to %1.").arg(file), error));
    }
}

void ReportViewer::Print()
{
    PrintPages(this, BrowserPages(*m_ui->browser));
}

void ReportViewer::PrintPreview()
{
    PreviewPages(this, BrowserPages(*m_ui->browser));
}

void ReportViewer::done(int result)
{
    // Removing the file here frees it as soon as the window closes, before the object itself is
    // destroyed.
    m_model.RemovePageFile();
    QDialog::done(result);
}

} // namespace korvane::ui
