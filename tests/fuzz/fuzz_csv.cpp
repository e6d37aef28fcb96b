// The reader of other trackers' CSV files: any bytes either read as a table
// or fail with the importer's own error, every record read has exactly as
// many fields as the header, the records' lines rise, and recognising the
// format and reading every cell as a date, time or number never fails.

#include "FuzzSupport.h"

#include "core/import/CsvReader.h"
#include "core/import/ImportFormats.h"
#include "core/import/ImportValues.h"

using namespace korvane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TCsvTable table;
    try {
        table = ReadCsv(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QStringLiteral("fuzz.csv"));
    } catch (const EImportError &e) {
        if (!e.message().startsWith(QStringLiteral("fuzz.csv")))
            fuzz::Violation("error", QStringLiteral("an error that does not name the file: ") + e.message());
        return 0;
    }
    if (table.Header.isEmpty())
        fuzz::Violation("header", QStringLiteral("a table without a header"));
    int line = table.HeaderLine;
    for (const TCsvRow &row : table.Rows) {
        if (row.Fields.size() != table.Header.size())
            fuzz::Violation("width", QStringLiteral("a record of another width than the header"));
        if (row.Line <= line)
            fuzz::Violation("lines", QStringLiteral("a record's line does not follow the one before"));
        line = row.Line;
        for (const QString &field : row.Fields) {
            (void)ReadImportDateTime(field);
            (void)ReadImportTime(field);
            (void)ReadImportNumber(field, table.Separator);
        }
    }
    if (const std::optional<TImportFormat> format = RecogniseFormat(table)) {
        if (!MissingColumn(*format, table).isEmpty())
            fuzz::Violation("recognise", QStringLiteral("a format recognised without its columns"));
        (void)NeedsWeightUnit(*format, table);
    }
    return 0;
}
