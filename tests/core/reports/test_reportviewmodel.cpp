/*
 * Tests TReportViewModel on a finished one-heading report titled Weekly, inside a temporary
 * folder. The view model works on the same TMyReport the fixture holds, so scheme changes and
 * title edits are seen through m_report. It applies colour schemes by rewriting the page file,
 * removes that file, suggests an export name and exports the page bytes.
 */
#include "core/reports/CSSTexts.h"
#include "core/reports/MyReports.h"
#include "core/reports/ReportViewModel.h"
#include "core/storage/VarConsts.h"

#include "TestSupport.h"

#include <QDir>

using namespace korvane;

namespace {

class ReportView : public korvane::test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_report.ReportTitle = QStringLiteral("Weekly");
        m_report.AddH1(QStringLiteral("Week"));
        m_report.Finish();
    }
    TMyReport m_report;
};

} // namespace

TEST_F(ReportView, SchemesRewriteThePageFile)
{
    const QString page = Path(QStringLiteral("report.htm"));
    TReportViewModel model(m_report, page);
    ASSERT_EQ(TReportViewModel::SchemeNames().size(), StyleSheets().size());
    // Applying scheme 1 and then 0 shows that the file is rewritten on each call rather than kept
    // from the first.
    for (int i : {1, 0}) {
        model.ApplyScheme(i);
        // The file is read as bytes, so the stylesheet is compared in its Latin-1 form.
        EXPECT_TRUE(korvane::test::ReadFile(page).contains(StyleSheets()[i].CSSText.toLatin1()));
        EXPECT_TRUE(model.PageText().contains(StyleSheets()[i].CSSText));
    }
    model.RemovePageFile();
    EXPECT_FALSE(QFile::exists(page));

    // A page file that cannot be written raises; the report keeps the scheme.
    TReportViewModel nowhere(m_report, Path(QStringLiteral("missing/report.htm")));
    EXPECT_THROW(nowhere.ApplyScheme(1), EKorvaneError);
    // The scheme has already reached the report before the write fails.
    EXPECT_TRUE(m_report.PageText().contains(StyleSheets()[1].CSSText));
}

TEST_F(ReportView, ExportsWhereItCanAndSaysWhyNot)
{
    TReportViewModel model(m_report, Path(QStringLiteral("report.htm")));
    EXPECT_EQ(model.SuggestedExportName(), QStringLiteral("Weekly.html"));
    // Clearing the title falls back to report.html, so the name is read from the report at the
    // time of the call.
    m_report.ReportTitle.clear();
    EXPECT_EQ(model.SuggestedExportName(), QStringLiteral("report.html"));

    const QString file = Path(QStringLiteral("out.html"));
    EXPECT_TRUE(model.Export(file).isEmpty());
    EXPECT_EQ(korvane::test::ReadFile(file), m_report.PageBytes());

    const QString missing = Path(QStringLiteral("missing"));
    // A missing target folder gives a message rather than an exception.
    EXPECT_EQ(model.Export(missing + QStringLiteral("/x.html")),
              QStringLiteral("The folder %1 does not exist.").arg(missing));
    // A folder named taken.html makes the write itself fail, and that throws.
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("taken.html")));
    EXPECT_THROW(model.Export(Path(QStringLiteral("taken.html"))), EKorvaneError);
}
