// korvane-mksports: builds the shipped sports and activities dictionary
// "SAA.DAT" from the readable source under data/.
//
//   korvane-mksports ACTIVITIES_FILE OUTPUT_FILE
//
// ACTIVITIES_FILE holds one activity per line:
//   Code | MET | Default duration (minutes) | Activity
// The code becomes the record ID (10 or above, unique). A repeated name
// (letter case and surrounding blanks ignored), a MET value outside 0.9 to
// 23 or a duration outside 1 to 1440 minutes stops the build with the line
// it is on.

#include "core/activity/ActivityRules.h"
#include "core/activity/SportsDB.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include "../common/SourceFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <cstdio>

using namespace korvane;
using namespace korvane::tools;

namespace {

// Turns the source into TSport records, checking each field in the order it appears; the first bad
// record throws a TSourceError that carries that record's line.
std::vector<TSport> ReadActivities(const QString &fileName)
{
    const QStringList lines = ReadSourceLines(fileName);

    std::vector<TSport> sports;
    QSet<int32_t> ids;
    QSet<QString> names;
    for (int i = 0; i < lines.size(); ++i) {
        if (IsSkippedLine(lines[i]))
            continue;
        // The reported line is i + 1, so it matches an editor's 1-based count even when skipped
        // lines come before it.
        auto fail = [&](const QString &message) { return TSourceError{fileName, i + 1, message}; };
        const QStringList f = RecordFields(fileName, i + 1, lines[i], 4);

        TSport s;
        bool ok = false;
        s.SID = f[0].toInt(&ok);
        // The code range is half-open: FirstSportID is accepted, LastSportID is not; text that
        // toInt cannot read, such as "12a", also fails here.
        if (!ok || s.SID < FirstSportID || s.SID >= LastSportID)
            throw fail(QStringLiteral("\"%1\" is no activity code").arg(f[0]));
        // Codes are checked for repeats only after the range check, so an out-of-range repeat is
        // reported as no activity code.
        if (ids.contains(s.SID))
            throw fail(QStringLiteral("code %1 is used twice").arg(f[0]));
        ids.insert(s.SID);

        s.METValue = f[1].toDouble(&ok);
        // Both MET bounds are inclusive, so exactly MinActivityMET or MaxActivityMET passes.
        if (!ok || s.METValue < MinActivityMET || s.METValue > MaxActivityMET)
            throw fail(QStringLiteral("the MET value \"%1\" is not from %2 to %3")
                           .arg(f[1], QString::number(MinActivityMET), QString::number(MaxActivityMET)));
        s.DefaultPeriod = f[2].toInt(&ok);
        if (!ok || s.DefaultPeriod < MinActivityMinutes || s.DefaultPeriod > MaxActivityMinutes)
            throw fail(QStringLiteral("the duration \"%1\" is not from %2 to %3 minutes")
                           .arg(f[2], QString::number(MinActivityMinutes), QString::number(MaxActivityMinutes)));

        s.Activity = f[3];
        // Names are compared on a lowercase key, so "Running" after "running" is rejected, while
        // the stored name keeps its own case.
        const QString key = s.Activity.toLower();
        if (s.Activity.isEmpty() || names.contains(key))
            throw fail(QStringLiteral("the name \"%1\" is empty or used twice").arg(s.Activity));
        names.insert(key);
        sports.push_back(s);
    }
    if (sports.empty())
        throw TSourceError{fileName, 0, QStringLiteral("holds no activity")};
    return sports;
}

void Write(const std::vector<TSport> &sports, const QString &output)
{
    // The dictionary is built under OUTPUT.part and moved to OUTPUT only after Commit, so the
    // final name is never given a half-built file.
    const QString temp = output + QStringLiteral(".part");
    QFile::remove(temp);
    {
        // The inner block ends the database object before the rename, so it is no longer in use
        // when the file is moved.
        XMLDB db(temp, SportsDBSubSign);
        for (const TSport &s : sports)
            db.Save(s.ToXML(), s.SID, DataPassString(), 0);
        db.Commit();
    }
    // QFile::rename fails if the target exists, so any earlier output is removed first.
    QFile::remove(output);
    if (!QFile::rename(temp, output))
        throw TSourceError{output, 0, QStringLiteral("cannot be written")};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, leaving exactly the two paths.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: korvane-mksports ACTIVITIES_FILE OUTPUT_FILE\n");
        // Exit code 2 marks a usage error, 1 a failed build.
        return 2;
    }
    try {
        const std::vector<TSport> sports = ReadActivities(args[0]);
        Write(sports, args[1]);
        std::printf("%s: %d activities\n", qPrintable(args[1]), int(sports.size()));
        return 0;
    } catch (const TSourceError &e) {
        if (e.Line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", qPrintable(e.File), e.Line, qPrintable(e.Message));
        else
            std::fprintf(stderr, "%s: %s\n", qPrintable(e.File), qPrintable(e.Message));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korvane-mksports: %s\n", e.what());
    }
    // On any failure the output is removed, so a previous dictionary does not remain looking
    // current.
    QFile::remove(args[1]);
    return 1;
}
