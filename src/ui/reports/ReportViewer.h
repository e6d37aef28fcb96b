// The "Report" window: shows a report page, switches its colour scheme,
// prints it and exports it as an HTML file. Its form is ReportViewer.ui; its
// state and rules are TReportViewModel.
#pragma once

#include "core/reports/ReportViewModel.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QTextBrowser;

namespace Ui {
class ReportViewer;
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

    QComboBox *schemeBox() const;
    QTextBrowser *browser() const;

    /** "Export to HTML...": asks for a file and writes the page to it. */
    void ExportToHtml();
    void Print();
    void PrintPreview();

    void done(int result) override;

private:
    void ApplyScheme(int index);

    std::unique_ptr<Ui::ReportViewer> m_ui;
    TReportViewModel m_model;
};

} // namespace korvane::ui
