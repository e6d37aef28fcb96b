/*
 * Checks the report viewer on a small report whose heading and cell hold & and < so that escaping
 * shows. The viewer writes the page to PageFile, rewrites it when the colour scheme changes and
 * removes it on accept. Export copies the page, with the scheme in use, to a chosen name. The
 * first test scripts file names through ScopedPrompter, while the second drives the desktop's real
 * file and overwrite dialogs with nested single-shot timers.
 */
#include "ScriptedPrompter.h"

#include "core/app/DataFolder.h"
#include "core/reports/CSSTexts.h"
#include "core/reports/MyReports.h"
#include "ui/reports/ReportViewer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestReportViewer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QByteArray Read(const QString &file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    static TMyReport Sample()
    {
        TMyReport r;
        r.ReportTitle = QStringLiteral("Weekly");
        // The heading and cell hold markup characters so the escaping checks have something to
        // catch.
        r.AddH1(QStringLiteral("Fish & Chips <large>"));
        r.StartTable();
        r.StartRow();
        r.AddCol(QStringLiteral("A&B"));
        r.EndRow();
        r.EndTable();
        r.Finish();
        return r;
    }

private Q_SLOTS:
    void initTestCase() { SetDataFolder(m_dir.path()); }

    void showsWritesSwitchesAndCleansUp()
    {
        TMyReport report = Sample();
        // Even so, the viewer opens on scheme 0, as checked below.
        report.ApplyCSS(1); // a previous showing left the second scheme
        {
            ReportViewer viewer(report);
            viewer.show();
            QCOMPARE(viewer.windowTitle(), QStringLiteral("Report"));
            QCOMPARE(viewer.schemeBox()->count(), 2);
            QCOMPARE(viewer.schemeBox()->currentIndex(), 0);
            QCOMPARE(test::UnnamedControls(&viewer).join(u','), QString());
            test::MaybeGrab(&viewer, QStringLiteral("report-viewer"));
            viewer.resize(1280, 800);
            test::MaybeGrab(&viewer, QStringLiteral("report-viewer-1280"));
            // The page file holds the first scheme's CSS, and it is kept to compare after
            // switching back.
            const QByteArray first = Read(ReportViewer::PageFile());
            QVERIFY(first.contains(StyleSheets()[0].CSSText.toLatin1()));
            // Escaped text shows literally.
            QVERIFY(viewer.browser()->toPlainText().contains(QStringLiteral("Fish & Chips <large>")));
            QVERIFY(viewer.browser()->toPlainText().contains(QStringLiteral("A&B")));

            viewer.schemeBox()->setCurrentIndex(1);
            // Changing the scheme rewrites the page file with the second CSS.
            QVERIFY(Read(ReportViewer::PageFile()).contains(StyleSheets()[1].CSSText.toLatin1()));

            test::ScopedPrompter prompts;
            const QString target = m_dir.filePath(QStringLiteral("export"));
            prompts->fileNames.push_back(target);
            viewer.ExportToHtml();
            QCOMPARE(prompts->shown.value(0), QStringLiteral("Export report to HTML file"));
            // A name without a suffix gets .html, and the export carries the scheme in use.
            QVERIFY(Read(target + QStringLiteral(".html")).contains(StyleSheets()[1].CSSText.toLatin1()));

            // A folder that does not exist yields a "does not exist" message.
            prompts->fileNames.push_back(m_dir.filePath(QStringLiteral("missing/x.htm")));
            viewer.ExportToHtml();
            QVERIFY(prompts->shown.last().contains(QStringLiteral("does not exist")));

            // A file that cannot be written: the warning says why.
            QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("taken.html")));
            // A directory named taken.html blocks writing a file of that name.
            prompts->fileNames.push_back(m_dir.filePath(QStringLiteral("taken.html")));
            viewer.ExportToHtml();
            QVERIFY(prompts->shown.last().startsWith(QStringLiteral("The report could not be saved to ")));
            QVERIFY(prompts->shown.last().contains(QStringLiteral("\n\nReason: ")));

            viewer.schemeBox()->setCurrentIndex(0);
            // Switching back to scheme 0 reproduces the first page byte for byte.
            QCOMPARE(Read(ReportViewer::PageFile()), first);
            viewer.accept();
            // accept removes the page file, and it stays gone after the viewer is destroyed.
            QVERIFY(!QFile::exists(ReportViewer::PageFile()));
        }
        QVERIFY(!QFile::exists(ReportViewer::PageFile()));
    }

    void exportAsksAboutTheNameWithItsSuffix()
    {
        // The desktop's own dialogs, driven as the user would: "x" typed where
        // "x.html" exists already.
        const QString existing = m_dir.filePath(QStringLiteral("x.html"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        TMyReport report = Sample();
        ReportViewer viewer(report);
        viewer.show();
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            QString question;
            // This runs inside the file dialog's modal loop. The inner timer is queued first so it
            // runs inside the overwrite question that Return then raises.
            QTimer::singleShot(0, &viewer, [&] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->setDirectory(m_dir.path());
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("x"));
                QTimer::singleShot(0, dialog, [&] {
                    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    QVERIFY(box);
                    question = box->text();
                    // No keeps x.html as written, while Yes lets the export overwrite it.
                    box->button(answer)->click();
                });
                QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
                // After No the file dialog may still be open, so it is rejected to let
                // ExportToHtml return.
                if (dialog->isVisible())
                    dialog->reject();
            });
            viewer.ExportToHtml();
            // Typed "x" is asked about as x.html, so the overwrite check sees the added suffix.
            QVERIFY2(question.contains(QStringLiteral("x.html")), qPrintable(question));
            if (answer == QMessageBox::No)
                QCOMPARE(Read(existing), QByteArray("kept"));
        }
        QVERIFY(Read(existing).contains("Fish &amp; Chips"));
        // Nothing is written under the bare typed name.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x"))));
    }
};

QTEST_MAIN(TestReportViewer)
#include "test_reportviewer.moc"
