/*
 * Tests how report periods become date ranges, the column captions each report kind shows, and the
 * reports that TReportsModel builds from stored records. The first two tests call the free
 * functions directly. The Reports fixture stores dated energy and goal records, then builds: it
 * sets Kind, FromDate and ToDate on a model, calls Build into a fresh TMyReport, and reads the
 * result back as TRow values of class and cells. Each energy test opens a TUnitsScope and
 * constructs the model on the same units, so the expected strings are in those units.
 */
#include "../energy/EnergyTestSupport.h"
#include "ReportRows.h"

#include "core/energy/DietGoalStat.h"
#include "core/energy/MeasureStat.h"
#include "core/energy/PhasesStat.h"
#include "core/energy/RecoveryStat.h"
#include "core/reports/MyReports.h"
#include "core/reports/ReportsModel.h"
#include "core/storage/VarConsts.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Makes a QDate for the period cases; the fixture's Day helper gives the numeric dates that the
// model and records use instead.
QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

// ---------------------------------------------------------------------------
// Periods and captions

TEST(ReportPeriods, RangesSeenFromToday)
{
    // One case: the period, the date taken as today, the first day of the week, and the expected
    // inclusive range.
    struct Case
    {
        TReportPeriod Period;
        QDate Today;
        TWeekDays FirstDOW;
        QDate From, To;
    };
    // 15 June 2025 is a Sunday. With Monday first its week runs 9 to 15 June; with Sunday first it
    // starts that same day, giving 15 to 21 June.
    const QDate sunday = D(2025, 6, 15);
    // In the third case, Wednesday 11 June with Saturday as the first day gives 8 to 14 June,
    // which is a Sunday start. The month cases cover whole calendar months: February 2024 ends on
    // the 29th, last month from 31 January crosses into December, and 3 or 6 months back end with
    // the previous month, never the current one.
    const Case cases[] = {
        {rpThisWeek, sunday, Monday, D(2025, 6, 9), D(2025, 6, 15)},
        {rpThisWeek, sunday, Sunday, D(2025, 6, 15), D(2025, 6, 21)},
        {rpThisWeek, D(2025, 6, 11), Saturday, D(2025, 6, 8), D(2025, 6, 14)}, // not Monday: Sunday
        {rpLastWeek, sunday, Monday, D(2025, 6, 2), D(2025, 6, 8)},
        {rpLast2Weeks, sunday, Monday, D(2025, 5, 26), D(2025, 6, 8)},
        {rpThisMonth, sunday, Monday, D(2025, 6, 1), D(2025, 6, 30)},
        {rpThisMonth, D(2024, 2, 10), Monday, D(2024, 2, 1), D(2024, 2, 29)},
        {rpLastMonth, D(2025, 4, 10), Monday, D(2025, 3, 1), D(2025, 3, 31)},
        {rpLastMonth, D(2025, 1, 31), Monday, D(2024, 12, 1), D(2024, 12, 31)},
        {rpLast3Months, sunday, Monday, D(2025, 3, 1), D(2025, 5, 31)},
        {rpLast6Months, D(2025, 2, 3), Monday, D(2024, 8, 1), D(2025, 1, 31)},
    };
    for (const Case &c : cases) {
        const TReportRange r = PeriodRange(c.Period, c.Today, c.FirstDOW);
        // The period's number and today's ISO date identify which case failed.
        EXPECT_EQ(r.From, c.From) << int(c.Period) << " " << c.Today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.To, c.To) << int(c.Period) << " " << c.Today.toString(Qt::ISODate).toStdString();
    }
    // ReportPeriodNames is indexed by the TReportPeriod value, so its size is also the number of
    // periods.
    EXPECT_EQ(ReportPeriodNames().size(), 7);
    EXPECT_EQ(ReportPeriodNames()[rpLastMonth], QStringLiteral("Last month"));
}

// Metric with calories and US imperial with kilojoules both give eleven nutrition columns. Only
// the captions follow the energy unit and the weight unit (per kg, per lbs); the header texts are
// identical column by column.
TEST(ReportColumnsOfPages, CaptionsFollowTheUnitsHeadersStay)
{
    const auto kcal = ReportColumns(rkNutrition, msMetric, eCalories);
    const auto kj = ReportColumns(rkNutrition, msUS_Imperial, eKJ);
    ASSERT_EQ(kcal.size(), 11);
    ASSERT_EQ(kj.size(), 11);
    const QStringList kjCaptions = {QStringLiteral("Kilojoules Eaten"),
                                    QStringLiteral("Resting Metabolic Rate (RMR)"),
                                    QStringLiteral("Kj Burned by Physical Activity (PAL)"),
                                    QStringLiteral("Total Daily Energy Expenditure (TDEE)"),
                                    QStringLiteral("Daily Net Kilojoule Balance"),
                                    QStringLiteral("Protein Grams, Kilojoules and % of the Kilojoules"),
                                    QStringLiteral("Fat Grams, Kilojoules and % of the Kilojoules"),
                                    QStringLiteral("Carb Grams, Kilojoules and % of the Kilojoules"),
                                    QStringLiteral("Protein Grams per lbs"),
                                    QStringLiteral("Fat Grams per lbs"),
                                    QStringLiteral("Carb Grams per lbs")};
    for (int i = 0; i < kj.size(); ++i) {
        EXPECT_EQ(kj[i].Caption, kjCaptions[i]);
        EXPECT_EQ(kj[i].Headers, kcal[i].Headers);
    }
    EXPECT_EQ(kcal[0].Caption, QStringLiteral("Calories Eaten"));
    EXPECT_EQ(kcal[2].Caption, QStringLiteral("Calories Burned by Physical Activity (PAL)"));
    EXPECT_EQ(kcal[7].Caption, QStringLiteral("Carb Grams, Calories and % of the Calories"));
    EXPECT_EQ(kcal[10].Caption, QStringLiteral("Carb Grams per kg"));

    // A measurement column can expand into several header cells: Forearms becomes a left and a
    // right cell, so the table has more cells than there are columns.
    const auto m = ReportColumns(rkMeasurements, msMetric, eCalories);
    ASSERT_EQ(m.size(), 9);
    EXPECT_EQ(m[6].Caption, QStringLiteral("Forearms"));
    EXPECT_EQ(m[6].Headers, (QStringList{QStringLiteral("Forearms(L)"), QStringLiteral("Forearms(R)")}));
    EXPECT_EQ(ReportColumns(rkTraining, msMetric, eCalories)[6].Headers, QStringList{QStringLiteral("Time")});
}

// ---------------------------------------------------------------------------
// Reports from records

class Reports : public EnergyTest
{
protected:
    /** An energy record with food and, when @p pw is given, a bodyweight and coefficient. */
    void AddDay(double day, double E, double P, double F, double C, double pw = -1, float ac = 0)
    {
        // Builds one energy record from the arguments; pw defaults to -1 for no bodyweight and ac
        // to 0. The record is saved under TCalStat::Kind on the given day.
        auto r = std::make_unique<TCalStat>();
        r->E = E;
        r->P = P;
        r->F = F;
        r->C = C;
        r->PW = pw;
        r->AC = ac;
        AddDatedRecord(std::move(r), TCalStat::Kind, day)->Save();
    }

    // A goal applies from its own record date. As the bodyweight test shows, the lose goal stops
    // after its targetDate, while a targetDate of 0 leaves the maintain goal open.
    void AddGoal(double day, TWeightGoalType type, double target, double targetDate)
    {
        auto g = std::make_unique<TWeightGoalStat>();
        g->WeightGoal = type;
        g->TargetWeight = target;
        g->TargetDate = targetDate;
        AddDatedRecord(std::move(g), TWeightGoalStat::Kind, day)->Save();
    }

    // Resets m_report before each build, so a test that builds several times never sees rows left
    // over from an earlier report.
    QList<TRow> Build(TReportsModel &model, TReportKind kind, double from, double to)
    {
        model.Kind = kind;
        model.FromDate = from;
        model.ToDate = to;
        m_report = TMyReport();
        model.Build(m_report);
        return Rows(m_report);
    }

    // Kept as a member so tests can inspect the title and HTML after Build returns rows.
    TMyReport m_report;
};

TEST_F(Reports, FrameHeadingsAndPeriodCheck)
{
    TUnitsScope units(msMetric, eCalories);
    // A new model starts on this week with Monday first, and the asserted 9 to 15 June 2025 places
    // the test's today inside that week.
    TReportsModel model(msMetric, eCalories);
    EXPECT_EQ(model.FromDate, Day(2025, 6, 9)); // this week, Monday first
    EXPECT_EQ(model.ToDate, Day(2025, 6, 15));
    model.SelectPeriod(rpLastMonth);
    EXPECT_EQ(model.FromDate, Day(2025, 5, 1));
    EXPECT_EQ(model.ToDate, Day(2025, 5, 31));

    // From 2 June to 1 June plus 0.9 ends before the start, even with the fraction. CheckPeriod
    // reports this as text, and Build refuses by throwing instead of producing a report.
    model.FromDate = Day(2025, 6, 2);
    model.ToDate = Day(2025, 6, 1) + 0.9;
    EXPECT_EQ(model.CheckPeriod(), QStringLiteral("Please, select a \"From Date\" that is before \"To Date\""));
    TMyReport refused;
    EXPECT_THROW(model.Build(refused), EInternalError);
    model.ToDate = Day(2025, 6, 2); // one day is a period
    EXPECT_TRUE(model.CheckPeriod().isEmpty());

    // A one-day recovery report with no records checks only the page frame and the header row.
    const auto rows = Build(model, rkRecovery, Day(2025, 6, 2), Day(2025, 6, 2));
    EXPECT_EQ(m_report.ReportTitle, QStringLiteral("Recovery Report"));
    EXPECT_TRUE(m_report.ReportHTML.contains(QStringLiteral("<h1>Recovery Report</h1>")));
    EXPECT_TRUE(m_report.ReportHTML.contains(QStringLiteral("<h2>From: 2 June 2025</h2>")));
    EXPECT_TRUE(m_report.ReportHTML.contains(QStringLiteral("<h2>To: 2 June 2025</h2>")));
    EXPECT_TRUE(m_report.ReportHTML.contains(QStringLiteral("      <td class=\"trl\">Date</td>")));
    // ReportHTML is a list of lines, and its last entry holds the closing tags joined by CRLF.
    EXPECT_EQ(m_report.ReportHTML.last(), QStringLiteral("</body>\r\n</html>"));
    // No records: the header row only.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Class, QStringLiteral("table_header"));
    EXPECT_EQ(rows[0].Cells, (QStringList{QStringLiteral("Date"), QStringLiteral("Wake Up Time"),
                                          QStringLiteral("Hours of Sleep"), QStringLiteral("Recovery Score")}));
    // With no records, nutrition and measurement reports also give only the header row, with no
    // subheader and no averages.
    EXPECT_EQ(Build(model, rkNutrition, Day(2025, 6, 1), Day(2025, 6, 7)).size(), 1);
    EXPECT_EQ(Build(model, rkMeasurements, Day(2025, 6, 1), Day(2025, 6, 7)).size(), 1);
}

TEST_F(Reports, NutritionRowsAndAverages)
{
    TUnitsScope units(msMetric, eCalories);
    // 1 June: food but no bodyweight (RMR, PAL and TDEE unknown);
    // 3 June: 80 kg, AC 1.5, nothing eaten; 4 June: food and bodyweight.
    AddDay(Day(2025, 6, 1), 2000, 100, 50, 250);
    // On 3 June the bodyweight is known but nothing was eaten. Eaten and the macros show Not
    // Reported, while RMR 1781.6 gives PAL 1781.6 x 0.5 = 891 and TDEE 2672.
    AddDay(Day(2025, 6, 3), 0, 0, 0, 0, 80, 1.5f);
    AddDay(Day(2025, 6, 4), 2500, 160, 80, 264, 80, 1.5f);
    TReportsModel model(msMetric, eCalories);
    const auto rows = Build(model, rkNutrition, Day(2025, 6, 1), Day(2025, 6, 4));
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].Cells.mid(1), (L({"Eaten", "RMR", "PAL", "TDEE", "Balance", "Protein", "Fat", "Carbs",
                                        "Protein per BW", "Fat per BW", "Carbs per BW"})));
    // Macro energy 1850: 400/1850, 450/1850, 1000/1850. RMR of a man of 30, 180 cm, 80 kg: 1781.6.
    EXPECT_EQ(rows[1].Cells, (L({"1 June 2025", "2000", "N/A", "N/A", "N/A", "0", "100(gr), 400(cal), 22%",
                                 "50(gr), 450(cal), 24%", "250(gr), 1000(cal), 54%", "N/A", "N/A", "N/A"})));
    EXPECT_EQ(rows[2].Cells, (L({"3 June 2025", "Not Reported", "1782", "891", "2672", "N/A", "Not Reported",
                                 "Not Reported", "Not Reported", "Not Reported", "Not Reported", "Not Reported"})));
    // TDEE 1781.6 x 1.5 + 250 = 2922.4; macro energy 1696 + 720 = 2416.
    EXPECT_EQ(rows[3].Cells, (L({"4 June 2025", "2500", "1782", "891", "2922", "-422", "160(gr), 640(cal), 26%",
                                 "80(gr), 720(cal), 30%", "264(gr), 1056(cal), 44%", "2.0(gr. per kg)",
                                 "1.0(gr. per kg)", "3.3(gr. per kg)"})));
    // The subheader row repeats the column headers, with For The Whole Period in place of Date.
    EXPECT_EQ(rows[4].Class, QStringLiteral("table_subheader"));
    EXPECT_EQ(rows[4].Cells[0], QStringLiteral("For The Whole Period"));
    EXPECT_EQ(rows[4].Cells.mid(1), rows[0].Cells.mid(1));
    // Averages over the two days that ate: 130 g protein, 65 fat, 257 carbs, macro energy 2133.
    // RMR and PAL over the two days that have them, TDEE likewise; balance (0 - 420) / 2.
    EXPECT_EQ(rows[5].Cells, (L({"1 Jun 2025 to 4 Jun 2025", "2250", "1782", "891", "2797", "-211",
                                 "130(gr), 520(cal), 24%", "65(gr), 585(cal), 27%", "257(gr), 1028(cal), 48%",
                                 "2.0 (gr. per kg)", "1.0 (gr. per kg)", "3.3 (gr. per kg)"})));

    // Unticked columns go; the averages keep their percentages.
    model.SetTicked(rkNutrition, 0, false);
    // Column indices count from 0 over the columns without Date: 0 is Eaten, 4 is Balance and 9 is
    // Fat per BW.
    model.SetTicked(rkNutrition, 4, false);
    model.SetTicked(rkNutrition, 9, false);
    const auto fewer = Build(model, rkNutrition, Day(2025, 6, 1), Day(2025, 6, 4));
    EXPECT_EQ(fewer[0].Cells,
              (L({"Date", "RMR", "PAL", "TDEE", "Protein", "Fat", "Carbs", "Protein per BW", "Carbs per BW"})));
    // With three columns gone, Protein moves to cell 4 and its percentage is unchanged.
    EXPECT_EQ(fewer[5].Cells[4], QStringLiteral("130(gr), 520(cal), 24%"));
    EXPECT_EQ(fewer[5].Cells.size(), 9);
    // Index 11 is past the eleven nutrition columns, so SetTicked throws.
    EXPECT_THROW(model.SetTicked(rkNutrition, 11, true), EInternalError);
}

TEST_F(Reports, NutritionInKilojoulesAndPounds)
{
    TUnitsScope units(msUS_Imperial, eKJ);
    AddDay(Day(2025, 6, 2), 2000, 110, 0, 0, 100, 1.2f);
    // A day that ate without any macronutrient grams: no percentage.
    AddDay(Day(2025, 6, 5), 500, 0, 0, 0);
    TReportsModel model(msUS_Imperial, eKJ);
    // Only days with records get rows: the header, 2 June, 5 June, the subheader and the averages
    // make five.
    const auto rows = Build(model, rkNutrition, Day(2025, 6, 1), Day(2025, 6, 7));
    ASSERT_EQ(rows.size(), 5);
    // 2000 kcal is 8368 kJ; 110 g protein over 220 lbs is 0.5 g per lbs.
    EXPECT_EQ(rows[1].Cells[1], QStringLiteral("8368"));
    // 110 g x 4 = 440 kcal, and 440 x 4.184 = 1841 kJ. As the only macro, protein is 100%.
    EXPECT_EQ(rows[1].Cells[6], QStringLiteral("110(gr), 1841(kj), 100%"));
    EXPECT_EQ(rows[1].Cells[9], QStringLiteral("0.5(gr. per lbs)"));
    // With zero macro grams the percentage is left out, and with no bodyweight the per-lbs value
    // is N/A.
    EXPECT_EQ(rows[2].Cells[6], QStringLiteral("0(gr), 0(kj)"));
    EXPECT_EQ(rows[2].Cells[9], QStringLiteral("N/A"));
    // RMR of 100 kg: 999 + 1125 - 147.6 + 5 = 1981.4 kcal.
    EXPECT_EQ(rows[1].Cells[2], QStringLiteral("8290"));
    EXPECT_EQ(rows[4].Cells[1], QStringLiteral("5230")); // (2000 + 500) / 2 x 4.184
    // Protein is averaged over both eating days: 110 / 2 = 55 g, and 55 x 4 x 4.184 = 920 kJ.
    EXPECT_EQ(rows[4].Cells[6], QStringLiteral("55(gr), 920(kj), 100%"));
    EXPECT_EQ(rows[4].Cells[9], QStringLiteral("0.5 (gr. per lbs)"));
}

TEST_F(Reports, BodyweightEveryDayWithGoalsAndBodyFat)
{
    TUnitsScope units(msMetric, eCalories);
    // A weigh-in of 80 kg with 20 body fat gives 16 kg fat mass and 64 kg lean mass on 2 June.
    AddWeighIn(Day(2025, 6, 2), 80, 20);
    AddWeighIn(Day(2025, 6, 4), 79.5);
    // The energy record's bodyweight shows in the Projected column, rounded to 79.46 kg.
    AddDay(Day(2025, 6, 4), 0, 0, 0, 0, 79.456);
    AddGoal(Day(2025, 6, 3), wgLose, 75, Day(2025, 6, 4));
    AddGoal(Day(2025, 5, 1), wgMaintain, 81, 0);

    TReportsModel model(msMetric, eCalories);
    const auto rows = Build(model, rkBodyweight, Day(2025, 6, 1), Day(2025, 6, 5));
    ASSERT_EQ(rows.size(), 6); // one per day, no averages
    EXPECT_EQ(rows[0].Cells, (L({"Date", "Reported", "Goal", "Projected", "BF%", "Lean Body Mass", "Fat Mass"})));
    // Days without a weigh-in leave Reported and the body-fat cells empty, and Projected is N/A
    // without an energy record. The maintain goal from 1 May already applies on 1 June.
    EXPECT_EQ(rows[1].Cells, (L({"1 June 2025", "", "(maintain weight) 81.0 kg", "N/A", "", "", ""})));
    EXPECT_EQ(rows[2].Cells,
              (L({"2 June 2025", "80.0 kg", "(maintain weight) 81.0 kg", "N/A", "20.00%", "64.00 kg", "16.00 kg"})));
    EXPECT_EQ(rows[3].Cells[2], QStringLiteral("(lose weight to) 75.0 kg"));
    EXPECT_EQ(rows[4].Cells, (L({"4 June 2025", "79.5 kg", "(lose weight to) 75.0 kg", "79.46 kg", "", "", ""})));
    EXPECT_EQ(rows[5].Cells[2], QStringLiteral("(maintain weight) 81.0 kg")); // the lose goal has ended

    // Without any records: empty cells, "Not Set" and "N/A".
    const auto none = Build(model, rkBodyweight, Day(2025, 4, 1), Day(2025, 4, 2));
    ASSERT_EQ(none.size(), 3);
    EXPECT_EQ(none[2].Cells, (L({"2 April 2025", "", "Not Set", "N/A", "", "", ""})));

    TUnitsScope pounds(msUS_Imperial, eCalories);
    TReportsModel imperial(msUS_Imperial, eCalories);
    // Unticking column 1 drops Goal, so Projected moves to cell 2.
    imperial.SetTicked(rkBodyweight, 1, false);
    const auto lbs = Build(imperial, rkBodyweight, Day(2025, 6, 2), Day(2025, 6, 4));
    // Pounds here are kilograms x 2.2: 80 kg gives 176.0, 64 gives 140.80 and 16 gives 35.20.
    // Likewise 79.456 x 2.2 gives the 174.80 below.
    EXPECT_EQ(lbs[1].Cells, (L({"2 June 2025", "176.0 lbs", "N/A", "20.00%", "140.80 lbs", "35.20 lbs"})));
    EXPECT_EQ(lbs[3].Cells[2], QStringLiteral("174.80 lbs"));
}

TEST_F(Reports, RecoveryRowsAndAverages)
{
    TUnitsScope units(msMetric, eCalories);
    TRecoveryStat full;
    full.RDate = Day(2025, 6, 2);
    // The wake-up time is a fraction of a day, so 6.75 / 24 shows as 06:45 in 24-hour format.
    full.RWakeUpTime = 6.75 / 24;
    full.HoursSlept = 8;
    full.RColds = 0;
    full.RSleep = full.RApetite = full.REnergy = full.RPerformance = full.RDesire = 0;
    full.RPulse = 1;
    // The partial record has only hours of sleep, and the copy on 9 June lies outside the period,
    // so it must not change the averages.
    TRecoveryStat partial;
    partial.RDate = Day(2025, 6, 4);
    partial.HoursSlept = 6.6;
    TRecoveryStat outside = partial;
    outside.RDate = Day(2025, 6, 9);
    ReplaceRecovery({full, partial, outside});

    const TTimeFormat clock = Configurator().TimeFormat();
    Configurator().SetTimeFormat(hr24);
    TReportsModel model(msMetric, eCalories);
    const auto rows = Build(model, rkRecovery, Day(2025, 6, 1), Day(2025, 6, 7));
    // The time format is restored before any ASSERT can return early, so a failure does not leave
    // 24-hour format set for later tests.
    Configurator().SetTimeFormat(clock);
    ASSERT_EQ(rows.size(), 5);
    // Eight hours and every rating best: the one term (9.5 - 8) / 1.5 = 1 of eight gives 5 - sqrt(1/8).
    EXPECT_EQ(rows[1].Cells, (L({"2 June 2025", "06:45", "8.0 hours", "4.65"})));
    // A day without ratings leaves its wake-up time and score empty.
    EXPECT_EQ(rows[2].Cells, (L({"4 June 2025", "", "6.6 hours", ""})));
    EXPECT_EQ(rows[3].Class, QStringLiteral("table_subheader"));
    // Hours average (8 + 6.6) / 2 = 7.3. The score averages only the day that has one, so it stays
    // 4.65.
    EXPECT_EQ(rows[4].Cells, (L({"1 Jun 2025 to 7 Jun 2025", "", "7.3 hours", "4.65"})));

    // Recovery columns count 0 wake-up, 1 hours, 2 score; unticking 2 removes the score from every
    // row.
    model.SetTicked(rkRecovery, 2, false);
    const auto noScore = Build(model, rkRecovery, Day(2025, 6, 4), Day(2025, 6, 4));
    ASSERT_EQ(noScore.size(), 4);
    EXPECT_EQ(noScore[3].Cells, (L({"4 Jun 2025 to 4 Jun 2025", "", "6.6 hours"})));
}

TEST_F(Reports, MeasurementsInCentimetresAndInches)
{
    TMeasureStat m;
    m.MDate = Day(2025, 6, 3);
    m.Neck = 40;
    m.Waist = 85.25;
    m.LBiceps = 38.1;
    m.RCalf = 39;
    ReplaceMeasurements({m});
    {
        TUnitsScope units(msMetric, eCalories);
        TReportsModel model(msMetric, eCalories);
        const auto rows = Build(model, rkMeasurements, Day(2025, 6, 1), Day(2025, 6, 30));
        ASSERT_EQ(rows.size(), 2); // no averages
        // Fourteen cells are Date plus the thirteen headers of nine columns, with several columns
        // split into left and right.
        EXPECT_EQ(rows[0].Cells.size(), 14);
        EXPECT_EQ(rows[1].Cells, (L({"3 June 2025", "40.00 cm", "", "", "85.25 cm", "", "38.10 cm", "", "", "", "", "",
                                     "", "39.00 cm"})));
    }
    TUnitsScope units(msUS_Imperial, eCalories);
    TReportsModel model(msUS_Imperial, eCalories);
    // Leaves columns 0, 5 and 8: Neck, Biceps(L/R) and Calves(L/R).
    for (int i : {1, 2, 3, 4, 6, 7})
        model.SetTicked(rkMeasurements, i, false);
    const auto rows = Build(model, rkMeasurements, Day(2025, 6, 3), Day(2025, 6, 3));
    EXPECT_EQ(rows[0].Cells, (L({"Date", "Neck", "Biceps(L)", "Biceps(R)", "Calves(L)", "Calves(R)"})));
    // Centimetres over 2.54: 40 gives 15.75, 38.1 gives 15.00 and 39 gives 15.35 inches.
    EXPECT_EQ(rows[1].Cells, (L({"3 June 2025", "15.75 inches", "15.00 inches", "", "", "15.35 inches"})));
}

TEST_F(Reports, PhasesEnableTheirChoice)
{
    // HasPhases is static and reads the stored phases: false with none, true once one phase is
    // stored.
    EXPECT_FALSE(TReportsModel::HasPhases());
    TPhaseStat p;
    p.StartDate = Day(2025, 5, 1);
    p.EndDate = Day(2025, 5, 20);
    p.PhaseName = QStringLiteral("Cut");
    ReplacePhases({p});
    EXPECT_TRUE(TReportsModel::HasPhases());
}

} // namespace
