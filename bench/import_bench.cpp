// Reading other trackers' exports: the CSV reader on a five-year Cronometer
// servings file (20,000 rows of 58 columns, quoted names and amounts, empty
// nutrient cells) and a Strong file of 3,000 workouts (about 60,000 set and
// rest-timer rows, ";"-separated). The baseline is the least any reader
// does with the same bytes: decode them from UTF-8 and split them at every
// line end and separator, ignoring quotes.

#include "core/import/CsvReader.h"
#include "core/import/ImportFormats.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace korvane;

namespace {

// Returns the same servings bytes on every call: the lambda runs only on the first call, so
// building 20,000 rows never falls inside a timed loop. Both the baseline and the reader benchmark
// get identical input.
QByteArray ServingsFile()
{
    static const QByteArray file = [] {
        // The header has 51 nutrient names between Amount and Category, matching the 51 cells each
        // row writes. µ is written as its two UTF-8 bytes, so decoding has real multi-byte work to
        // do.
        QByteArray out =
            "Day,Time,Group,Food Name,Amount,Energy (kcal),Alcohol (g),Caffeine (mg),Water (g),B1 (Thiamine) (mg),"
            "B2 (Riboflavin) (mg),B3 (Niacin) (mg),B5 (Pantothenic Acid) (mg),B6 (Pyridoxine) (mg),"
            "B12 (Cobalamin) (\xC2\xB5g),Folate (\xC2\xB5g),Vitamin A (\xC2\xB5g),Vitamin C (mg),Vitamin D (IU),"
            "Vitamin E (mg),Vitamin K (\xC2\xB5g),Calcium (mg),Copper (mg),Iron (mg),Magnesium (mg),Manganese (mg),"
            "Phosphorus (mg),Potassium (mg),Selenium (\xC2\xB5g),Sodium (mg),Zinc (mg),Carbs (g),Fiber (g),"
            "Starch (g),Sugars (g),Net Carbs (g),Fat (g),Cholesterol (mg),Monounsaturated (g),"
            "Polyunsaturated (g),Saturated (g),Trans-Fats (g),Omega-3 (g),Omega-6 (g),Cystine (g),Histidine (g),"
            "Isoleucine (g),Leucine (g),Lysine (g),Methionine (g),Phenylalanine (g),Protein (g),Threonine (g),"
            "Tryptophan (g),Tyrosine (g),Valine (g),Category\r\n";
        const char *meals[] = {"Breakfast", "Lunch", "Dinner", "Snacks"};
        for (int i = 0; i < 20000; ++i) {
            // Eleven rows share a day. Each 28 days start a new month, and each 365 days a new
            // year. Example: i = 5000 gives day 454, which is year 20+1, month 1+16%12 = 5 and day
            // 1+454%28 = 7, so "2021-05-07".
            const int day = i / 11;
            out += QByteArray("20") + QByteArray::number(20 + day / 365) + '-'
                   + QByteArray::number(1 + (day / 28) % 12).rightJustified(2, '0') + '-'
                   + QByteArray::number(1 + day % 28).rightJustified(2, '0') + ',';
            // Rows where i%3 is 0 (0, 3, 6, ...) leave the Time cell empty.
            out += (i % 3 ? QByteArray("8:05 AM,") : QByteArray(","));
            // The name holds a comma and is quoted, so a reader must keep "Food number 12, Fresh"
            // as one field. The i%700 term gives 700 distinct names.
            out += QByteArray(meals[i % 4]) + ",\"Food number " + QByteArray::number(i % 700) + ", Fresh\",";
            // Odd rows have a plain amount. Even rows have a quoted one with a doubled quote,
            // which decodes to 1.00 medium - 7" long.
            out += (i % 2 ? QByteArray("150.00 g,") : QByteArray("\"1.00 medium - 7\"\" long\","));
            // The expression parses as ((i+n)%97)*1.25, giving values from 0.00 to 120.00. Every
            // fourth cell (n = 3, 7, ..., 47) is empty, which is 12 empty cells per row. Example:
            // i = 0, n = 1 gives "1.25".
            for (int n = 0; n < 51; ++n)
                out += (n % 4 == 3 ? QByteArray() : QByteArray::number((i + n) % 97 * 1.25, 'f', 2)) + ',';
            out += "Fruits and Fruit Juices\r\n";
        }
        return out;
    }();
    return file;
}

// StrongFile uses the same build-once pattern. It makes 3,000 × 5 × 4 = 60,000 passes, and each
// pass appends a set row and a Rest Timer row, so the file has 120,000 data lines. Lines end in LF
// only, unlike the CRLF servings file.
QByteArray StrongFile()
{
    static const QByteArray file = [] {
        QByteArray out = "Date;Workout Name;Exercise Name;Set Order;Weight;Weight Unit;Reps;RPE;Distance;Distance Unit;"
                         "Seconds;Notes;Workout Notes;Workout Duration\n";
        for (int w = 0; w < 3000; ++w) {
            // Every date falls in 2021 and repeats as w cycles. Example: w = 40 gives month
            // 1+40%12 = 5 and day 1+40%28 = 13, so "2021-05-13 18:02:11".
            const QByteArray date = "2021-" + QByteArray::number(1 + w % 12).rightJustified(2, '0') + '-'
                                    + QByteArray::number(1 + w % 28).rightJustified(2, '0') + " 18:02:11";
            for (int e = 0; e < 5; ++e) {
                for (int s = 1; s <= 4; ++s) {
                    // The first set of each exercise is marked W and later sets are numbered 2 to
                    // 4. The two notes cells are quoted empty strings.
                    out += date + ";\"Push Day\";\"Bench Press (Barbell)\";" + (s == 1 ? "W" : QByteArray::number(s))
                           + ";80.0;kg;5.0;8;;;0;\"\";\"\";1h 4m\n";
                    // A rest row has the same 14 fields, with 120 in the Seconds column and
                    // unquoted empty notes.
                    out += date + ";\"Push Day\";\"Bench Press (Barbell)\";Rest Timer;0;;0;;;;120;;;1h 4m\n";
                }
            }
        }
        return out;
    }();
    return file;
}

// Each iteration parses the bytes and recognises the export format. Both results go through
// DoNotOptimize so neither step can be dropped. Throughput uses the input size, the same formula
// as Baseline, so the two figures compare directly.
void Read(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        const TCsvTable table = ReadCsv(bytes, QStringLiteral("export.csv"));
        benchmark::DoNotOptimize(RecogniseFormat(table));
        benchmark::DoNotOptimize(table.Rows.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Splitting at '\n' leaves the CR on the last servings field. A quoted comma also splits, so "Food
// number 12, Fresh" counts as two fields.
void Baseline(benchmark::State &state, const QByteArray &bytes, QChar separator)
{
    for (auto _ : state) {
        const QString text = QString::fromUtf8(bytes);
        qsizetype fields = 0;
        // QStringView::split returns views into text, so no per-field strings are allocated.
        for (const QStringView line : QStringView(text).split(u'\n'))
            fields += line.split(separator).size();
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_Baseline_SplitServings(benchmark::State &state)
{
    Baseline(state, ServingsFile(), u',');
}
BENCHMARK(BM_Baseline_SplitServings)->Unit(benchmark::kMillisecond);

void BM_ReadCsv_CronometerServings(benchmark::State &state)
{
    Read(state, ServingsFile());
}
BENCHMARK(BM_ReadCsv_CronometerServings)->Unit(benchmark::kMillisecond);

void BM_Baseline_SplitStrong(benchmark::State &state)
{
    Baseline(state, StrongFile(), u';');
}
BENCHMARK(BM_Baseline_SplitStrong)->Unit(benchmark::kMillisecond);

void BM_ReadCsv_Strong(benchmark::State &state)
{
    Read(state, StrongFile());
}
BENCHMARK(BM_ReadCsv_Strong)->Unit(benchmark::kMillisecond);

} // namespace
