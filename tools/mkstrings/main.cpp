// korvane-mkstrings: makes the string table rs.dat from its readable source
// (data/strings.txt) at build time.
//
//   korvane-mkstrings SOURCE OUTPUT

#include "core/app/StringTable.h"
#include "core/storage/VarConsts.h"

#include <QFile>
#include <QString>

#include <cstdio>

using namespace korvane;

int main(int argc, char *argv[])
{
    // argc includes the program name, so 3 means exactly two arguments.
    if (argc != 3) {
        std::fprintf(stderr, "Usage: korvane-mkstrings SOURCE OUTPUT\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "korvane-mkstrings: cannot read %s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    try {
        // The whole source is read at once, parsed and written in one step.
        WriteStringTable(output, ParseStringTableSource(in.readAll()));
    } catch (const EKorvaneError &e) {
        std::fprintf(stderr, "korvane-mkstrings: %s: %s\n", argv[1], qPrintable(e.detail()));
        // A failed parse or write removes the output so no partial table is left behind.
        QFile::remove(output);
        return 1;
    }
    return 0;
}
