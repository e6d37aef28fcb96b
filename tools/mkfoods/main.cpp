// korvane-mkfoods: builds the shipped food database "foods.dat" from the
// USDA National Nutrient Database (one XML file per food).
//
//   korvane-mkfoods USDA_FOLDER OUT

#include "core/nutrition/UsdaImport.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

using namespace korvane;

namespace {

// Describes the conversion that ConvertUsdaFolder and SaveNodeToFile carry out in main.
const char *const Usage = "Usage: korvane-mkfoods USDA_FOLDER OUT\n"
                          "\n"
                          "Converts the USDA food files (*.xml) of USDA_FOLDER into the food database\n"
                          "OUT (normally foods.dat): the USDA food groups as categories, the foods with\n"
                          "their nutrients per 100 g and the USDA measures as units.\n";

void Line(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Anything but exactly two arguments, or a first argument of -h or --help, prints the usage.
    // With one argument it goes to stdout and the exit status is 0; in every other case it goes to
    // stderr with status 2.
    if (args.size() != 2 || args.first() == u"-h" || args.first() == u"--help") {
        std::fputs(Usage, args.size() == 1 ? stdout : stderr);
        return args.size() == 1 ? 0 : 2;
    }
    try {
        TUsdaReport report;
        // ConvertUsdaFolder fills report while it converts, and the tree it returns is saved
        // whole.
        const auto tree = ConvertUsdaFolder(args[0], &report);
        // Made absolute so that its parent folder can be created and the summary shows the full
        // path.
        const QString out = QFileInfo(args[1]).absoluteFilePath();
        QDir().mkpath(QFileInfo(out).absolutePath());
        SaveNodeToFile(*tree, out, DataPassString());
        Line(QStringLiteral("%1: %2 foods in %3 categories from %4 USDA files "
                            "(%5 without values and %6 duplicate names left out)")
                 .arg(QDir::toNativeSeparators(out))
                 .arg(report.FoodsWritten)
                 .arg(report.GroupsWritten)
                 .arg(report.FilesRead)
                 .arg(report.SkippedWithoutValues)
                 .arg(report.SkippedDuplicates));
        return 0;
    } catch (const EKorvaneError &e) {
        // Uses detail first, then message, then a fixed text, so the printed reason is never
        // empty.
        const QString why = e.detail().isEmpty() ? e.message() : e.detail();
        std::fprintf(stderr, "korvane-mkfoods: %s\n",
                     qPrintable(why.isEmpty() ? QStringLiteral("conversion failed") : why));
        return 1;
    }
}
