// The CSV reader: RFC 4180 quoting, separators, byte-order marks, metadata
// lines, and the files it refuses with the file and line named.
#include "core/import/CsvReader.h"
#include "core/import/ImportFormats.h"
#include "core/import/ImportValues.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Reads the text under a fixed path, and errors name only the file's base name, export.csv.
TCsvTable Read(const char *text)
{
    return ReadCsv(QByteArray(text), QStringLiteral("/somewhere/export.csv"));
}

// Returns the message of the EImportError that ReadCsv throws, or an empty string when the bytes
// read without error.
QString ErrorOf(const QByteArray &bytes)
{
    try {
        ReadCsv(bytes, QStringLiteral("/somewhere/export.csv"));
    } catch (const EImportError &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(CsvReader, QuotingFollowsTheStandard)
{
    // The header starts with a byte-order mark and the lines end in CRLF; the blank line gives no
    // row, so three rows remain.
    const TCsvTable t = Read("\xEF\xBB\xBF"
                             "Day,Food Name,Amount,Energy (kcal)\r\n"
                             "2026-03-10,\"Oats, Rolled, Dry\",60.00 g,227.4\r\n"
                             "2026-03-10,\"Banana, Fresh\",\"1.00 medium - 7\"\" to 7 7/8\"\" long\",105.0\r\n"
                             "\r\n"
                             "2026-03-11,\"Two\nlines\",,\r\n");
    EXPECT_EQ(t.Separator, u',');
    ASSERT_EQ(t.Rows.size(), 3u);
    EXPECT_EQ(t.Header[0], QStringLiteral("Day")); // the byte-order mark is gone
    // Column lookup ignores case, so "food name" and "AMOUNT" find their header cells.
    EXPECT_EQ(TCsvTable::Cell(t.Rows[0], t.Column(QStringLiteral("food name"))), QStringLiteral("Oats, Rolled, Dry"));
    // Doubled quotes inside a quoted field become one quote.
    EXPECT_EQ(TCsvTable::Cell(t.Rows[1], t.Column(QStringLiteral("AMOUNT"))),
              QStringLiteral("1.00 medium - 7\" to 7 7/8\" long"));
    EXPECT_EQ(t.Rows[1].Line, 3);
    // A newline inside quotes stays in the field rather than ending the row.
    EXPECT_EQ(TCsvTable::Cell(t.Rows[2], 1), QStringLiteral("Two\nlines"));
    EXPECT_EQ(t.Rows[2].Line, 5); // the blank line counts, the row starts on it
    // Missing values between separators read as empty cells.
    EXPECT_TRUE(TCsvTable::Cell(t.Rows[2], 3).isEmpty());
}

TEST(CsvReader, SemicolonsMetadataAndLookupByName)
{
    const TCsvTable t = Read("#Version:5\n#Units:lbs\n\n#date;weight;weight trend;body fat;body fat trend;log\n"
                             "2026-03-10T06:05:00.000Z;181,4;;;;\"a; b\"\n");
    EXPECT_EQ(t.Separator, u';');
    // The metadata is found under the lower-case key "units", though the file writes "Units".
    EXPECT_EQ(t.Meta.value(QStringLiteral("units")), QStringLiteral("lbs"));
    EXPECT_EQ(t.Header[0], QStringLiteral("date"));
    EXPECT_EQ(t.HeaderLine, 4);
    ASSERT_EQ(t.Rows.size(), 1u);
    EXPECT_EQ(t.Rows[0].Line, 5);
    EXPECT_EQ(TCsvTable::Cell(t.Rows[0], t.Column(QStringLiteral("log"))), QStringLiteral("a; b"));
    // Passing the semicolon separator lets ReadImportNumber take the comma as a decimal point, so
    // 181,4 reads as 181.4.
    EXPECT_EQ(ReadImportNumber(TCsvTable::Cell(t.Rows[0], 1), t.Separator).Value, 181.4);
    // The Greek and the micro sign name the same column.
    const TCsvTable g = Read("Day,Folate (\xCE\xBCg)\n2026-01-01,12\n");
    EXPECT_EQ(g.Column(QStringLiteral("folate (\u00B5g)")), 1);
}

TEST(CsvReader, RefusesWhatIsNoWholeTextFile)
{
    struct Case
    {
        QByteArray Bytes;
        const char *Expected;
    };
    // Each refusal names the file and, where one is known, the line. An empty file has no line, a
    // lone empty quoted field leaves no header, and an unclosed quote reports the line it opens
    // on. A short last row and an over-long row are both refused, but only the short one is called
    // cut short. Text that is not UTF-8 and a zero byte name the line that holds them.
    const Case cases[] = {
        {QByteArray(), "export.csv: the file is empty: it has no header line"},
        {QByteArray("\"\""), "export.csv, line 1: the file has no header line"},
        {QByteArray("Date,Weight\n2026-01-01,\"81\n2026-01-02,82\n"),
         "export.csv, line 2: a quoted field starts here and is never closed: the file looks cut short"},
        {QByteArray("Date,Weight,Body Fat\n2026-01-01,81,20\n2026-01-02,8"),
         "export.csv, line 3: this row has 2 fields where the header has 3: the file looks cut short or damaged"},
        {QByteArray("Date,Weight\n2026-01-01,81,extra\n"), "export.csv, line 2: this row has 3 fields where the header has 2"},
        {QByteArray("Date,Weight\n2026-01-01,81\n2026-01-02,\xE9t\xE9\n"),
         "export.csv, line 3: this text is not in UTF-8; save the file as UTF-8 and import it again"},
        {QByteArray("PK\x03\x04\x14\0\0\0", 8), "export.csv, line 1: this is no text file (it holds a zero byte)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(c.Bytes), QString::fromUtf8(c.Expected)) << c.Bytes.toStdString();
    // Trailing empty fields beyond the header are no damage (MyFitnessPal ends its lines with a comma).
    EXPECT_EQ(ErrorOf("Date,Weight\n2026-01-01,81,\n"), QString());
}

TEST(CsvReader, RecognisesEachFormatByItsHeader)
{
    struct Case
    {
        const char *Header;
        std::optional<TImportFormat> Format;
        bool NeedsUnit;
    };
    // Each header maps to its format, or to none when no known format fits. NeedsUnit says whether
    // the weight unit must still be chosen.
    const Case cases[] = {
        {"Day,Time,Group,Metric,Unit,Amount\n", TImportFormat::CronometerBiometrics, false},
        {"#Version:5\n#Units:kg\n\n#date;weight;weight trend;body fat;body fat trend;log\n", TImportFormat::Libra, false},
        {"#Version: 6\n#Units:stone\n\n#date;weight;weight trend;body fat;body fat trend;muscle mass;muscle mass trend;log\n",
         TImportFormat::Libra, true},
        {"Date,\"Weight (kg)\",\"Fat mass (kg)\",\"Bone mass (kg)\",\"Muscle mass (kg)\",\"Hydration (kg)\",Comments\n",
         TImportFormat::WithingsWeight, false},
        {"Date,Weight\n", TImportFormat::MfpMeasurement, true},
        {"Date,Weight,Neck,Waist\n", TImportFormat::MfpMeasurement, true},
        {"date;weight (lbs);body fat\n", TImportFormat::WeightCsv, false},
        {"Timestamp,Bodyweight_kg\n", TImportFormat::WeightCsv, false},
        {"Day,weight\n", TImportFormat::WeightCsv, true},
        {"Day,Time,Group,Food Name,Amount\n", std::nullopt, false},
        {"Date,Weight trend\n", std::nullopt, false},
    };
    // A unit of stone, or a bare weight column with no unit in its name, leaves the unit to be
    // chosen. A header whose only weight column is a weight trend is no weigh-in format.
    for (const Case &c : cases) {
        const TCsvTable t = Read(c.Header);
        EXPECT_EQ(RecogniseFormat(t), c.Format) << c.Header;
        if (c.Format) {
            // Only recognised headers are checked further: whether a unit must be chosen, and that
            // none of the format's columns is missing.
            EXPECT_EQ(NeedsWeightUnit(*c.Format, t), c.NeedsUnit) << c.Header;
            EXPECT_TRUE(MissingColumn(*c.Format, t).isEmpty()) << c.Header;
        }
    }
}

TEST(CsvReader, DatesTimesAndNumbers)
{
    // A date alone reads as midnight, times may carry seconds, and dates may use slashes with the
    // year first.
    EXPECT_EQ(ReadImportDateTime(QStringLiteral("2026-03-10")), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    EXPECT_EQ(ReadImportDateTime(QStringLiteral("2026-03-10 18:02:11")), QDateTime(QDate(2026, 3, 10), QTime(18, 2, 11)));
    EXPECT_EQ(ReadImportDateTime(QStringLiteral("2026/03/10 07:12")), QDateTime(QDate(2026, 3, 10), QTime(7, 12)));
    // UTC, seen from the tests' UTC zone.
    EXPECT_EQ(ReadImportDateTime(QStringLiteral("2026-03-10T06:05:00.000Z"))->time(), QTime(6, 5));
    // Day-first dates, hashes, the impossible 30 February and words are all refused.
    for (const char *bad : {"10/03/2026", "##########", "2026-02-30", "yesterday"})
        EXPECT_FALSE(ReadImportDateTime(QString::fromLatin1(bad))) << bad;
    // 12-hour times are read with trailing spaces and with a narrow no-break space before a
    // lower-case suffix, so 12:30 am is 0:30.
    EXPECT_EQ(ReadImportTime(QStringLiteral("8:05 PM ")), QTime(20, 5));
    EXPECT_EQ(ReadImportTime(QStringLiteral("12:30\u202Fam")), QTime(0, 30));
    // An empty text reads as Empty rather than Bad, while inf reads as Bad.
    EXPECT_TRUE(ReadImportNumber(QString(), u',').Empty);
    EXPECT_TRUE(ReadImportNumber(QStringLiteral("81,4"), u',').Bad); // no decimal comma in a comma file
    EXPECT_TRUE(ReadImportNumber(QStringLiteral("inf"), u',').Bad);
    // 176 lb converts to 80 kg within double precision.
    EXPECT_DOUBLE_EQ(WeightToKg(176, TWeightUnit::Lb), 80);
}
