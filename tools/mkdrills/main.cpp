// korvane-mkdrills: builds the shipped exercise dictionary "GDDB.DAT" from
// the readable sources under data/.
//
//   korvane-mkdrills CLASSES_FILE EXERCISES_FILE OUTPUT_FILE
//
// CLASSES_FILE lists the values of the classifications "Target Muscles",
// "Movement Type" and "Equipment", each after a line "[Name]". EXERCISES_FILE
// holds one exercise per line:
//   ID | Name | Shorter name | Target muscles | Equipment | Movement type | Measured by | Side | Instructions
// Every classification value an exercise uses must be listed, IDs must be
// above 20 and unique, and names unique (spaces and letter case ignored):
// a mistake stops the build with the line it is on.

#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"
#include "core/training/DrillDB.h"

#include "../common/SourceFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <map>

using namespace korvane;
using namespace korvane::tools;

namespace {

// Builds one TDClass per known classification, keyed by its dc id. A "[Name]" line selects the
// current class, and every other kept line is appended as a value of that class. Unknown headers,
// values before any header, duplicate values within a class and a classification that never gets a
// header are all errors.
std::map<int32_t, TDClass> ReadClasses(const QString &fileName)
{
    // A header's text must equal DefaultDClassName of one of the three classes exactly, letter
    // case included.
    const std::map<QString, int32_t> ids = {
        {DefaultDClassName(dcMuscles), dcMuscles},
        {DefaultDClassName(dcMovementType), dcMovementType},
        {DefaultDClassName(dcEquipment), dcEquipment},
    };
    std::map<int32_t, TDClass> classes;
    TDClass *current = nullptr;
    const QStringList lines = ReadSourceLines(fileName);
    for (int i = 0; i < lines.size(); ++i) {
        // Trimmed before the checks, so indented headers and values are accepted and stored
        // without their surrounding spaces.
        const QString line = lines[i].trimmed();
        if (IsSkippedLine(line))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            const auto id = ids.find(name);
            if (id == ids.end())
                throw TSourceError{fileName, i + 1, QStringLiteral("unknown classification \"%1\"").arg(name)};
            // operator[] creates the class on first use. A repeated header reselects the existing
            // entry, so its values keep accumulating and the duplicate check covers both sections.
            current = &classes[id->second];
            current->CID = id->second;
            current->Name = name;
            continue;
        }
        if (!current)
            throw TSourceError{fileName, i + 1, QStringLiteral("a value before the first [classification]")};
        if (current->SubS.contains(line))
            throw TSourceError{fileName, i + 1, QStringLiteral("\"%1\" is listed twice").arg(line)};
        current->SubS.append(line);
    }
    for (const auto &[name, id] : ids) {
        if (!classes.contains(id))
            throw TSourceError{fileName, 0, QStringLiteral("classification \"%1\" is missing").arg(name)};
    }
    return classes;
}

// The match is exact and case-sensitive; any other word, "Reps" included, gives tdmNone, which
// ReadExercises rejects.
TDM ReadMeasure(const QString &word)
{
    static const std::map<QString, TDM> words = {
        {QStringLiteral("weight"), tdmWeight},     {QStringLiteral("reps"), tdmReps},
        {QStringLiteral("time"), tdmTime},         {QStringLiteral("distance-time"), tdmDistanceTime},
        {QStringLiteral("distance"), tdmDistance},
    };
    const auto it = words.find(word);
    return it == words.end() ? tdmNone : it->second;
}

// Checks each record against classes, which must contain dcMuscles, dcEquipment and
// dcMovementType; at() would throw std::out_of_range otherwise, and ReadClasses makes sure all
// three are present.
std::vector<TDrill> ReadExercises(const QString &fileName, const std::map<int32_t, TDClass> &classes)
{
    std::vector<TDrill> drills;
    QSet<int32_t> ids;
    QSet<QString> names;
    const QStringList lines = ReadSourceLines(fileName);
    for (int i = 0; i < lines.size(); ++i) {
        if (IsSkippedLine(lines[i]))
            continue;
        // Builds an error for the current 1-based line without throwing it, so each check reads
        // "throw fail(...)".
        auto fail = [&](const QString &message) { return TSourceError{fileName, i + 1, message}; };
        const QStringList f = RecordFields(fileName, i + 1, lines[i], 9);

        TDrill d;
        bool ok = false;
        d.DID = f[0].toInt(&ok);
        // Accepts FirstDrillID up to but not including LastDrillID; a field such as "12a" fails
        // through ok.
        if (!ok || d.DID < FirstDrillID || d.DID >= LastDrillID)
            throw fail(QStringLiteral("\"%1\" is no exercise ID").arg(f[0]));
        if (ids.contains(d.DID))
            throw fail(QStringLiteral("ID %1 is used twice").arg(d.DID));
        ids.insert(d.DID);

        d.Name = f[1];
        // The duplicate key ignores letter case and spaces: "Bench Press" and "benchpress" both
        // become "benchpress" and clash. Tabs are not removed.
        QString key = d.Name.toLower();
        key.remove(u' ');
        if (d.Name.isEmpty() || names.contains(key))
            throw fail(QStringLiteral("the name \"%1\" is empty or used twice").arg(d.Name));
        names.insert(key);
        d.ShorterName = f[2];

        // Splits on a comma followed by exactly one space: "Chest, Triceps" gives two values,
        // while "Chest,Triceps" is checked as a single value. The field is stored as written.
        const QStringList muscles = f[3].split(QStringLiteral(", "));
        for (const QString &m : muscles) {
            if (!classes.at(dcMuscles).SubS.contains(m))
                throw fail(QStringLiteral("target muscle \"%1\" is not a listed value").arg(m));
        }
        d.Muscles = f[3];
        if (!classes.at(dcEquipment).SubS.contains(f[4]))
            throw fail(QStringLiteral("equipment \"%1\" is not a listed value").arg(f[4]));
        d.Equipment = f[4];
        if (!classes.at(dcMovementType).SubS.contains(f[5]))
            throw fail(QStringLiteral("movement type \"%1\" is not a listed value").arg(f[5]));
        d.TOM = f[5];
        d.DrillTDM = ReadMeasure(f[6]);
        if (d.DrillTDM == tdmNone)
            throw fail(QStringLiteral("\"%1\" is no way of measuring").arg(f[6]));
        if (f[7] != u"bi" && f[7] != u"uni")
            throw fail(QStringLiteral("the side must be bi or uni, not \"%1\"").arg(f[7]));
        d.Lat = f[7] == u"uni" ? tlUnilateral : tlBilateral;
        d.Instructions = f[8];
        drills.push_back(std::move(d));
    }
    return drills;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "Usage: korvane-mkdrills CLASSES_FILE EXERCISES_FILE OUTPUT_FILE\n");
        return 2;
    }
    try {
        const std::map<int32_t, TDClass> classes = ReadClasses(args[1]);
        const std::vector<TDrill> drills = ReadExercises(args[2], classes);

        // Built afresh each time, never on top of an older output.
        const QString output = args[3];
        // Removing the old file first makes OpenDrillDB start from an empty file.
        if (QFile::exists(output) && !QFile::remove(output)) {
            std::fprintf(stderr, "korvane-mkdrills: cannot replace %s\n", qPrintable(output));
            return 1;
        }
        OpenDrillDB(output);
        XMLDB &db = DrillDB();
        // All seven classification slots are saved, user slots included. A slot that is missing
        // from the map is saved as an empty TDClass that carries only its id and its default name.
        for (const int32_t cid : {dcMuscles, dcMovementType, dcEquipment, dcUser1, dcUser2, dcUser3, dcUser4}) {
            TDClass dclass;
            if (const auto it = classes.find(cid); it != classes.end())
                dclass = it->second;
            dclass.CID = cid;
            dclass.Name = DefaultDClassName(cid);
            db.Save(DClassToXML(dclass), cid, DataPassString(), 0);
        }
        // Exercises are saved under their DID in the same database, where the classes use their
        // cid.
        for (const TDrill &d : drills)
            db.Save(DrillToXML(d), d.DID, DataPassString(), 0);
        CloseDrillDB();
        std::printf("korvane-mkdrills: %zu exercises written to %s\n", drills.size(), qPrintable(output));
    } catch (const TSourceError &e) {
        // Source errors are printed as "file:line: message".
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(e.File), e.Line, qPrintable(e.Message));
        return 1;
    } catch (const EKorvaneError &e) {
        std::fprintf(stderr, "korvane-mkdrills: %s %s\n", e.what(), qPrintable(e.detail()));
        return 1;
    }
    return 0;
}
