// The "Report" window: shows a report page, switches its colour scheme,
// prints it and exports it as an HTML file.
#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;
class QTextBrowser;

namespace korvane {
class TMyReport;
}

namespace korvane::ui {

class ReportViewer : public QDialog
{
    Q_OBJECT

public:
    /** Shows @p report (finished by the caller); the window starts with the first scheme. */
    explicit ReportViewer(TMyReport &report, QWidget *parent = nullptr);
    ~ReportViewer() override;

    /** Shows a report modally. */
    static void Show(TMyReport &report, QWidget *parent = nullptr);

    /** The page file the browser shows: "report.htm" in the shared data folder. */
    static QString PageFile();

    QComboBox *schemeBox() const { return m_scheme; }
    QTextBrowser *browser() const { return m_browser; }

    /** "Export to HTML...": asks for a file and writes the page to it. */
    void ExportToHtml();
    void Print();
    void PrintPreview();

    void done(int result) override;

private:
    void ApplyScheme(int index);
    void WritePage();

    TMyReport &m_report;
    QComboBox *m_scheme = nullptr;
    QTextBrowser *m_browser = nullptr;
};

} // namespace korvane::ui
