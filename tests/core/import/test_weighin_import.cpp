// Weigh-ins imported from other trackers' files: each format's quirks, one
// weigh-in per day, rows left out with their reasons, importing again, and
// files that change nothing.
#include "core/import/TrackerImport.h"
#include "core/import/TrackerImportModel.h"

#include "../energy/EnergyTestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Turns UTF-8 C strings into a QStringList to compare against the report and preview texts.
QStringList Texts(std::initializer_list<const char *> List)
{
    QStringList out;
    for (const char *t : List)
        out.append(QString::fromUtf8(t));
    return out;
}

// A fixture whose helpers plan an import of a file named weights.csv, catch its error, and list
// the stored weigh-ins as text.
class WeighInImport : public EnergyTest
{
protected:
    TTrackerImport Plan(const QByteArray &Bytes, std::optional<TImportFormat> Format = std::nullopt,
                        TWeightUnit Unit = TWeightUnit::Unknown)
    {
        // TTrackerImport::Plan reads and checks the bytes. When no format is given it is
        // recognised from the header, and the unit stays Unknown unless the caller picks one.
        return TTrackerImport::Plan(QStringLiteral("weights.csv"), Bytes, Format, Unit);
    }

    QString ErrorOf(const QByteArray &Bytes, std::optional<TImportFormat> Format = std::nullopt,
                    TWeightUnit Unit = TWeightUnit::Unknown)
    {
        // Returns the EImportError message thrown while planning, or an empty string when planning
        // succeeds.
        try {
            Plan(Bytes, Format, Unit);
        } catch (const EImportError &e) {
            return e.message();
        }
        return {};
    }

    /** The stored weigh-ins as "yyyy-MM-dd weight/fat" texts. */
    QStringList Stored() const
    {
        QStringList out;
        for (const TWeightData &w : CopyWeighIns()) {
            // Weight is shown with two decimals and body fat with one, so a weigh-in without body
            // fat shows -1.0.
            out.append(QStringLiteral("%1 %2/%3")
                           .arg(DayNumberToDate(w.WeighInDate).toString(Qt::ISODate))
                           .arg(w.Weight, 0, 'f', 2)
                           .arg(w.BodyFatPerc, 0, 'f', 1));
        }
        return out;
    }
};

} // namespace

TEST_F(WeighInImport, EachFormatMapsItsUnitsAndBodyFat)
{
    struct Case
    {
        const char *Name;
        QByteArray File;
        TWeightUnit Unit;
        TImportFormat Format;
        std::vector<const char *> Expected;
    };
    // Each case names the format it should be recognised as and the weigh-ins it adds, oldest
    // first. Body fat given as a mass becomes a percentage (16 of 80 kg is 20%). Pound weights
    // become kilograms (176 lb is 80 kg, and 80 with pounds chosen is 36.36 kg). Trend columns are
    // ignored, and a body fat row joins its day's weight.
    const Case cases[] = {
        {"Libra in kg, the date in UTC",
         "#Version:5\n#Units:kg\n\n#date;weight;weight trend;body fat;body fat trend;log\n"
         "2025-03-10T06:05:00.000Z;81.4;81.9;18.3;18.5;\n2025-03-11T06:02:00.000Z;81.1;81.8;;;after holiday\n",
         TWeightUnit::Unknown, TImportFormat::Libra, {"2025-03-10 81.40/18.3", "2025-03-11 81.10/-1.0"}},
        {"Libra in pounds", "#Version: 6\n#Units:lbs\n\n#date;weight;weight trend;body fat;body fat trend;muscle mass;"
                            "muscle mass trend;log\n2025-03-10T06:05:00.000Z;176.0;;;;;;\n",
         TWeightUnit::Unknown, TImportFormat::Libra, {"2025-03-10 80.00/-1.0"}},
        {"Withings: fat as a mass, newest first",
         "Date,\"Weight (kg)\",\"Fat mass (kg)\",\"Bone mass (kg)\",\"Muscle mass (kg)\",\"Hydration (kg)\",Comments\n"
         "\"2025-03-11 07:12:44\",80.00,16.00,3.20,63.10,46.00,\n\"2025-03-10 07:10:00\",81.40,,,,,\n",
         TWeightUnit::Unknown, TImportFormat::WithingsWeight, {"2025-03-10 81.40/-1.0", "2025-03-11 80.00/20.0"}},
        {"generic, unit in the header, decimal commas",
         "date;weight (lbs);body fat\n2025-03-10;176,0;21,5\n", TWeightUnit::Unknown, TImportFormat::WeightCsv,
         {"2025-03-10 80.00/21.5"}},
        {"generic, unit chosen", "Day,weight\n2025-03-10,80\n", TWeightUnit::Lb, TImportFormat::WeightCsv,
         {"2025-03-10 36.36/-1.0"}},
        {"MyFitnessPal measurements, unit chosen", "Date,Weight\n2025-03-10,81.4\n", TWeightUnit::Kg,
         TImportFormat::MfpMeasurement, {"2025-03-10 81.40/-1.0"}},
        {"Cronometer: weight rows per unit, body fat joins its day",
         "Day,Time,Group,Metric,Unit,Amount\n"
         "2025-03-10,7:02 AM,Uncategorized,Weight,kg,81.4\n"
         "2025-03-10,7:02 AM,Uncategorized,Body Fat,%,18.2\n"
         "2025-03-11,,Uncategorized,Weight (Garmin),lbs,176\n",
         TWeightUnit::Unknown, TImportFormat::CronometerBiometrics, {"2025-03-10 81.40/18.2", "2025-03-11 80.00/-1.0"}},
    };
    for (const Case &c : cases) {
        // Each case starts from a reopen with one seeded weigh-in, so the expected list is that
        // seed followed by the case's own rows.
        Reopen();
        ReplaceWeighIns({TWeightData{90, -1, Day(2024, 1, 1), false}});
        TTrackerImport plan = Plan(c.File, std::nullopt, c.Unit);
        EXPECT_EQ(plan.Report().Format, c.Format) << c.Name;
        // No row may be left out, and on failure the first skip reason is printed.
        EXPECT_TRUE(plan.Report().Skipped.isEmpty()) << c.Name << " " << plan.Report().Skipped.value(0).Reason.toStdString();
        plan.Apply();
        QStringList expected = {QStringLiteral("2024-01-01 90.00/-1.0")};
        for (const char *t : c.Expected)
            expected.append(QString::fromUtf8(t));
        EXPECT_EQ(Stored(), expected) << c.Name;
    }
}

TEST_F(WeighInImport, RowsLeftOutAreReportedWithLineAndReason)
{
    ReplaceWeighIns({TWeightData{90, -1, Day(2025, 3, 1), false}});
    const QByteArray file = "Date,Weight (kg),Body Fat %\n"
                            "2025-03-01,80,\n"          // 2: the day holds the user's own weigh-in
                            "2025-03-02 07:30,81,\n"    // 3
                            "2025-03-02 06:30,82,\n"    // 4: earlier on the same day: this one is imported
                            "10/03/2025,80,\n"          // 5
                            "2025-03-04,heavy,\n"       // 6
                            "2025-03-05,700,\n"         // 7
                            "2025-03-06,80,75\n"        // 8
                            "2025-03-07,,\n"            // 9
                            "2025-06-16,80,\n"          // 10: after today
                            "2025-03-08,79.5,19\n";     // 11
    TTrackerImport plan = Plan(file);
    // Of two weigh-ins on the same day the earlier time is kept, and the other row's reason names
    // the line that won. The user's own weigh-in on a day blocks any import for that day. Weights
    // must lie from 30 to 600 kg and body fat from 1 to 60%.
    const QList<TSkippedRow> expected = {
        {2, QStringLiteral("a weigh-in is already logged for 1 Mar 2025")},
        {3, QStringLiteral("the weigh-in of line 4 is imported for the same day")},
        {5, QStringLiteral("\"10/03/2025\" is no date this importer can read")},
        {6, QStringLiteral("\"heavy\" is no weight")},
        {7, QStringLiteral("a bodyweight of 700.0 kg lies outside 30 to 600 kg")},
        {8, QStringLiteral("a body fat of 75.0% lies outside 1 to 60%")},
        {9, QStringLiteral("no weight on this row")},
        {10, QStringLiteral("the date lies after today")},
    };
    EXPECT_EQ(plan.Report().Skipped, expected);
    // Rows counts every data row, skipped ones included.
    EXPECT_EQ(plan.Report().Rows, 10);
    EXPECT_EQ(plan.Report().Imported.WeighIns, 2);
    plan.Apply();
    EXPECT_EQ(Stored(), Texts({"2025-03-01 90.00/-1.0", "2025-03-02 82.00/-1.0", "2025-03-08 79.50/19.0"}));
}

TEST_F(WeighInImport, ImportingAgainOrALaterExportImportsNothingTwice)
{
    ReplaceWeighIns({TWeightData{90, -1, Day(2024, 1, 1), false}});
    const QByteArray first = "#Version:5\n#Units:kg\n\n#date;weight;weight trend;body fat;body fat trend;log\n"
                             "2025-03-10T06:05:00.000Z;81.4;81.9;;;\n2025-03-11T06:02:00.000Z;81.1;81.8;;;\n";
    // The first import stores both rows, and reopening makes the next plan read the stored state.
    Plan(first).Apply();
    Reopen();
    const TTrackerImport again = Plan(first);
    EXPECT_EQ(again.Report().Imported.WeighIns, 0);
    // Rows imported before count as already present, not as skipped.
    EXPECT_EQ(again.Report().AlreadyPresent, 2);
    EXPECT_TRUE(again.Report().Skipped.isEmpty());
    // A later export: the trend values moved, one day more.
    const QByteArray later = "#Version:5\n#Units:kg\n\n#date;weight;weight trend;body fat;body fat trend;log\n"
                             "2025-03-10T06:05:00.000Z;81.4;81.7;;;\n2025-03-11T06:02:00.000Z;81.1;81.6;;;\n"
                             "2025-03-12T06:00:00.000Z;80.9;81.4;;;\n";
    // The trend column changed between exports, yet the two old days still match, so only the new
    // third day is imported.
    TTrackerImport overlap = Plan(later);
    EXPECT_EQ(overlap.Report().AlreadyPresent, 2);
    EXPECT_EQ(overlap.Report().Imported.WeighIns, 1);
    overlap.Apply();
    // That is the seed plus three imported weigh-ins.
    EXPECT_EQ(CopyWeighIns().size(), 4);
    // The fingerprint survives the bodyweight log's rewrite of every weigh-in.
    ReplaceWeighIns(CopyWeighIns());
    Reopen();
    // All three imported days are still recognised after every weigh-in is rewritten and the data
    // reopened.
    EXPECT_EQ(Plan(later).Report().AlreadyPresent, 3);
}

TEST_F(WeighInImport, FilesThatCannotBeImportedChangeNothing)
{
    ReplaceWeighIns({TWeightData{90, -1, Day(2024, 1, 1), false}});
    // The stored files are listed first so the end can compare them after the failed plans.
    const auto before = PeriodFiles();
    struct Case
    {
        QByteArray File;
        std::optional<TImportFormat> Format;
        TWeightUnit Unit;
        const char *Expected;
    };
    // The refusals are these: a header of no known format, whose message lists the formats; a file
    // with no unit and none chosen, named without a line; a format forced on a header that lacks
    // its date column; and a file cut short inside a quoted field.
    const Case cases[] = {
        {"Workout,Sets\nLegs,3\n", std::nullopt, TWeightUnit::Unknown,
         "weights.csv, line 1: this header is not that of an export Korvane can import. It imports: "
         "cronometer-biometrics, mfp-measurement, libra, withings-weight, weight-csv"},
        {"Date,Weight\n2025-03-10,81\n", std::nullopt, TWeightUnit::Unknown,
         "weights.csv: the file does not say whether its weights are kg or lb; choose the unit"},
        {"Day,Time,Group,Food Name,Amount\n", TImportFormat::Libra, TWeightUnit::Unknown,
         "weights.csv, line 1: the header lacks \"date\" of a Libra weight log file"},
        {"Date,Weight (kg)\n2025-03-10,81\n2025-03-11,\"8", std::nullopt, TWeightUnit::Unknown,
         "weights.csv, line 3: a quoted field starts here and is never closed: the file looks cut short"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(c.File, c.Format, c.Unit), QString::fromUtf8(c.Expected));
    // Committing after the failures must leave the files as they were, so a failed plan stages no
    // change.
    CommitAll();
    EXPECT_EQ(PeriodFiles(), before);
}

TEST_F(WeighInImport, TheWindowsModelPreviewsThenImportsOnce)
{
    ReplaceWeighIns({TWeightData{90, -1, Day(2024, 1, 1), false}});
    TTrackerImportModel model;
    // With no file open the summary asks for one.
    EXPECT_EQ(model.SummaryText(), QStringLiteral("Choose the file another tracker exported."));
    test::WriteFile(Path(QStringLiteral("Measurement-Summary.csv")), "Date,Weight\n2025-03-10,176\n2025-03-11,\n");
    EXPECT_EQ(model.Open(Path(QStringLiteral("Measurement-Summary.csv"))), QString());
    EXPECT_EQ(model.FormatText(), QStringLiteral("MyFitnessPal measurement summary"));
    // This header gives no unit, so the model cannot import until one is chosen.
    EXPECT_TRUE(model.NeedsUnit());
    EXPECT_FALSE(model.CanImport());
    EXPECT_EQ(model.SummaryText(),
              QStringLiteral("The file does not say whether its weights are kg or lb: choose the unit."));
    // Choosing pounds plans again: 176 lb previews as 80 kg, and the row without a weight is left
    // out with its line number.
    EXPECT_EQ(model.SetUnit(TWeightUnit::Lb), QString());
    EXPECT_EQ(model.SummaryText(), QStringLiteral("1 weigh-in to import, 0 already imported, 1 row left out."));
    EXPECT_EQ(model.PreviewRows(), (QList<QStringList>{Texts({"10 Mar 2025", "80 kg", "not reported", "2"})}));
    EXPECT_EQ(model.SkippedRows(), (QList<QStringList>{Texts({"3", "no weight on this row"})}));
    // After importing, the model counts the row as already imported, so nothing is left to import.
    EXPECT_EQ(model.Import(), QStringLiteral("Imported 1 weigh-in from Measurement-Summary.csv."));
    EXPECT_FALSE(model.CanImport());
    EXPECT_EQ(model.SummaryText(), QStringLiteral("0 weigh-ins to import, 1 already imported, 1 row left out."));
    EXPECT_EQ(CopyWeighIns().size(), 2);

    test::WriteFile(Path(QStringLiteral("notes.csv")), "Day,Group,Note\n");
    // Opening a file of no known format returns the refusal and leaves the model with no file.
    EXPECT_EQ(model.Open(Path(QStringLiteral("notes.csv"))),
              QStringLiteral("notes.csv, line 1: this header is not that of an export Korvane can import. It "
                             "imports: cronometer-biometrics, mfp-measurement, libra, withings-weight, weight-csv"));
    EXPECT_FALSE(model.HasFile());
}
