/*
 * Fills a report with a fixed sample page: the title, two headings, and one table with a header
 * row, four food rows, a subtotal row and a totals row, then finishes the report. Each row is
 * opened with AddHeader, StartRow or AddTotals, filled with AddCol or AddECol cells in the
 * header's four-column order, and closed with EndRow. All rows sit between StartTable and
 * EndTable.
 */
#include "SampleReport.h"

namespace korvane {

void BuildTestReport(TMyReport &report)
{
    report.ReportTitle = QStringLiteral("Test Report");
    report.AddH1(QStringLiteral("Test Report"));
    report.AddH2(QStringLiteral("A sample of the tables reports are made of"));
    report.StartTable();
    report.AddHeader();
    report.AddCol(QStringLiteral("Food"), QStringLiteral("trl"));
    report.AddCol(QStringLiteral("Amount"));
    report.AddCol(QStringLiteral("Energy (cal)"));
    report.AddCol(QStringLiteral("Protein (gr)"));
    report.EndRow();
    // The cells are plain C strings, converted one by one with fromUtf8; the last row's empty
    // amount is passed as an empty string rather than through AddECol.
    const struct
    {
        const char *food, *amount, *energy, *protein;
    } rows[] = {
        {"Oats, regular and quick, dry", "80 gr", "303", "10.5"},
        {"Milk, reduced fat, 2% milkfat", "1 cup", "122", "8.1"},
        {"Egg, whole, cooked, hard-boiled", "2 large", "155", "12.6"},
        {"Salt & pepper", "", "0", "0"},
    };
    for (const auto &r : rows) {
        report.StartRow();
        report.AddCol(QString::fromUtf8(r.food), QStringLiteral("trl"));
        report.AddCol(QString::fromUtf8(r.amount));
        report.AddCol(QString::fromUtf8(r.energy));
        report.AddCol(QString::fromUtf8(r.protein));
        report.EndRow();
    }
    report.StartRow(QStringLiteral("table_subheader"));
    report.AddCol(QStringLiteral("Subtotal"), QStringLiteral("trl"));
    // AddECol fills the Amount column so that Energy and Protein stay under their headers; the
    // fixed sums match the rows: 303+122+155+0 = 580 and 10.5+8.1+12.6+0 = 31.2.
    report.AddECol();
    report.AddCol(QStringLiteral("580"));
    report.AddCol(QStringLiteral("31.2"));
    report.EndRow();
    report.AddTotals();
    report.AddCol(QStringLiteral("Total"), QStringLiteral("trl"));
    report.AddECol();
    report.AddCol(QStringLiteral("580"));
    report.AddCol(QStringLiteral("31.2"));
    report.EndRow();
    report.EndTable();
    report.Finish();
}

} // namespace korvane
