// The storage operations the fault sweeps run, and how a folder's state is
// read back with the real readers to compare it with the states before and
// after an operation.

#include "FaultDriver.h"

#include "../support/PackageSamples.h"

#include "core/app/BackupsManager.h"
#include "core/reports/ImportExportModel.h"
#include "core/storage/DayNumber.h"
#include "core/storage/FileIO.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;

namespace korvane::fault {

// ---------------------------------------------------------------------------
// Trees and files the operations work on

std::unique_ptr<XMLNode> Tree(const QString &name, int version, int items)
{
    // Both a child's N and its T depend on the index and on the version, so trees of two versions
    // differ in every item; for example version 2, item 3 gives N = 3 * (2 + 3) = 15.
    auto root = std::make_unique<XMLNode>(name);
    root->AddAttrI(QStringLiteral("V"), version);
    for (int i = 0; i < items; ++i) {
        XMLNode *item = root->AddNode(QStringLiteral("Item"));
        item->AddAttrI(QStringLiteral("N"), i * (version + 3));
        item->AddAttr(QStringLiteral("T"), QStringLiteral("entry %1 of version %2 \u00e9\u0416").arg(i).arg(version));
    }
    return root;
}

void WriteRaw(const QString &path, const QByteArray &bytes)
{
    // A failed open or short write throws EXMLIOError, so a Prepare step stops instead of leaving
    // a half-built state.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw EXMLIOError({}, QStringLiteral("cannot write %1").arg(path));
}

// A missing or unreadable file reads as an empty array, not as an error.
QByteArray ReadRaw(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

/** A dated record kind of its own, so the sweep depends on no subsystem. */
constexpr int32_t ProbeKind = LastDatedKind;

// Only V is read back from XML, while CopyToXML writes a full 20-item tree, so each saved record
// has bulk but compares by V alone.
class TProbe : public TDBD
{
public:
    int V = 0;
    void CopyFromXML(const XMLNode &X) override { V = X.GetAttrI(u"V"); }
    std::unique_ptr<XMLNode> CopyToXML() const override { return Tree(QStringLiteral("Probe"), V, 20); }
};

// A calendar date as the day number that record dates use.
double Day(int y, int m, int d)
{
    return DateToDayNumber(QDate(y, m, d));
}

// Links are recreated with the same target, folders are created, and files are copied byte for
// byte and then given owner read and write permission only, so the copy can be written and removed
// whatever the source's permissions were.
void CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // path starts with from, so the remainder, leading slash included, is the same place below
        // the copy's root.
        const QString target = to + path.mid(from.size());
        if (info.isSymLink()) {
            QFile::link(info.symLinkTarget(), target);
        } else if (info.isDir()) {
            QDir().mkpath(target);
        } else {
            WriteRaw(target, ReadRaw(path));
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

void Wipe(const QString &folder)
{
    // Make everything removable again first (a restore creates private folders).
    QDir(folder).removeRecursively();
}

// ---------------------------------------------------------------------------
// The operations

namespace {

// FW.DAT is the file the save replaces; OTHER.DAT is never touched, so Compare can check that an
// untouched file keeps its bytes.
void PrepareSave(const QString &w)
{
    SaveNodeToFile(*Tree(QStringLiteral("Log"), 1, 400), w + QStringLiteral("/data/FW.DAT"), DataPassString());
    SaveNodeToFile(*Tree(QStringLiteral("Other"), 7, 30), w + QStringLiteral("/data/OTHER.DAT"), DataPassString());
}

bool RunSave(const QString &w)
{
    // Version 2 with 500 items replaces version 1 with 400, so the states before and after differ
    // in every item.
    SaveNodeToFile(*Tree(QStringLiteral("Log"), 2, 500), w + QStringLiteral("/data/FW.DAT"), DataPassString());
    return true;
}

constexpr int32_t CommitKind = 643332;

void PrepareCommit(const QString &w)
{
    // Records 10 to 29, all with date 0, in one committed database.
    XMLDB db(w + QStringLiteral("/data/FF.DAT"), CommitKind);
    for (int id = 10; id < 30; ++id)
        db.Save(Tree(QStringLiteral("Rec"), id, 30), id, DataPassString(), 0);
    db.Commit();
    SaveNodeToFile(*Tree(QStringLiteral("Other"), 7, 30), w + QStringLiteral("/data/OTHER.DAT"), DataPassString());
}

bool RunCommit(const QString &w)
{
    // One commit of three kinds of change: records 12 to 16 rewritten with version id + 100,
    // records 20 to 22 deleted, and records 40 to 43 added with a date in 2026.
    XMLDB db(w + QStringLiteral("/data/FF.DAT"), CommitKind);
    for (int id = 12; id < 17; ++id)
        db.Save(Tree(QStringLiteral("Rec"), id + 100, 30), id, DataPassString(), 0);
    for (int id = 20; id < 23; ++id)
        db.Delete(id, 0);
    for (int id = 40; id < 44; ++id)
        db.Save(Tree(QStringLiteral("Rec"), id, 30), id, DataPassString(), Day(2026, 3, 1));
    db.Commit();
    return true;
}

void PrepareDated(const QString &w)
{
    // Twelve probes, days 1 to 6 of February and of June 2026, each with V = day * 10 + month (3
    // June gives 36); each holder is saved and all are committed together.
    const QString user = w + QStringLiteral("/data/usr1");
    QDir().mkpath(user);
    TDatedRecords records(user);
    for (int d = 1; d <= 6; ++d) {
        for (const int month : {2, 6}) {
            auto probe = std::make_unique<TProbe>();
            probe->V = d * 10 + month;
            TDBC *holder = records.AddDatedRecord(std::move(probe), ProbeKind, Day(2026, month, d));
            holder->Save();
        }
    }
    records.CommitAll();
    SaveNodeToFile(*Tree(QStringLiteral("LogInfo"), 7, 5), user + QStringLiteral("/LI.DAT"), DataPassString());
}

bool RunDated(const QString &w)
{
    TDatedRecords records(w + QStringLiteral("/data/usr1"));
    for (const int month : {2, 6}) {
        // The probe of the 2nd of each month was made by PrepareDated; after the change its holder
        // is saved, and the 3rd's record is deleted.
        auto *probe = TDatedRecords::As<TProbe>(records.GetDatedRecord(ProbeKind, Day(2026, month, 2)));
        probe->V = 5000 + month; // set, not added: a second run after a kill ends the same
        probe->Parent->Save();
        records.DeleteDatedRecord(ProbeKind, Day(2026, month, 3));
    }
    auto fresh = std::make_unique<TProbe>();
    fresh->V = 5;
    // A record in another year, so the commit also has to add to a file of its own year.
    records.AddDatedRecord(std::move(fresh), ProbeKind, Day(2027, 1, 5))->Save();
    records.CommitAll();
    return true;
}

// Three user folders, a sealed LogInfo tree in usr1, a period database with one record, a settings
// tree and a raw foods file whose text names the version; each of these four files depends on
// version, so two fillings differ in every one of them.
void FillDataFolder(const QString &data, int version)
{
    for (const char *user : {"usr1", "usr2", "usr3"})
        QDir().mkpath(data + u'/' + QLatin1String(user));
    SaveNodeToFile(*Tree(QStringLiteral("LogInfo"), version, 5), data + QStringLiteral("/usr1/LI.DAT"),
                   DataPassString());
    {
        XMLDB db(data + QStringLiteral("/usr1/PS12026.dat"), PeriodFileSubSign);
        db.Save(Tree(QStringLiteral("Day"), version, 40), ProbeKind, DataPassString(), Day(2026, 2, 1));
        db.Commit();
    }
    SaveNodeToFile(*Tree(QStringLiteral("Settings"), version, 3), data + QStringLiteral("/settings.dat"),
                   DataPassString());
    WriteRaw(data + QStringLiteral("/foods.dat"), QByteArray("installed foods v") + QByteArray::number(version));
}

void PrepareBackup(const QString &w)
{
    // A first backup at version 1 is left in out/B.kvb, then the folder moves to version 2 and
    // usr2 gains a LogInfo, so the run's backup replaces an existing file with different content.
    const QString data = w + QStringLiteral("/data");
    FillDataFolder(data, 1);
    QDir().mkpath(w + QStringLiteral("/out"));
    if (WriteBackup(data, w + QStringLiteral("/out/B.kvb")).Status != bsDone)
        throw EXMLIOError({}, QStringLiteral("the first backup failed"));
    FillDataFolder(data, 2);
    SaveNodeToFile(*Tree(QStringLiteral("LogInfo"), 3, 5), data + QStringLiteral("/usr2/LI.DAT"), DataPassString());
}

bool RunBackup(const QString &w)
{
    const TBackupResult result = WriteBackup(w + QStringLiteral("/data"), w + QStringLiteral("/out/B.kvb"));
    if (result.Status != bsDone)
        throw EXMLIOError({}, result.Detail);
    return true;
}

void PrepareRestore(const QString &w)
{
    // The backup to restore is made from a separate source folder (version 5, an extra usr2
    // LogInfo, an empty folder), and that folder is wiped, so only in/R.kvb carries its content.
    const QString source = w + QStringLiteral("/source");
    FillDataFolder(source, 5);
    SaveNodeToFile(*Tree(QStringLiteral("LogInfo"), 6, 5), source + QStringLiteral("/usr2/LI.DAT"),
                   DataPassString());
    QDir().mkpath(source + QStringLiteral("/usr2/empty"));
    QDir().mkpath(w + QStringLiteral("/in"));
    if (WriteBackup(source, w + QStringLiteral("/in/R.kvb")).Status != bsDone)
        throw EXMLIOError({}, QStringLiteral("the backup to restore failed"));
    Wipe(source);

    const QString data = w + QStringLiteral("/data");
    // The data folder to be replaced is at version 1 and has a usr3 LogInfo, so it differs from
    // the backup's content.
    FillDataFolder(data, 1);
    SaveNodeToFile(*Tree(QStringLiteral("LogInfo"), 9, 5), data + QStringLiteral("/usr3/LI.DAT"), DataPassString());
}

bool RunRestore(const QString &w)
{
    const TRestoreResult result = RestoreBackup(w + QStringLiteral("/in/R.kvb"), w + QStringLiteral("/data"));
    // Any result but rsRestored becomes an exception, which the sweep takes as a reported error.
    if (result.Status != rsRestored)
        throw EXMLIOError({}, result.Detail);
    return true;
}

void RecoverRestore(const QString &w)
{
    // Run after a kill, as the next start of the program would, before the folder's state is
    // compared.
    FinishInterruptedRestore(w + QStringLiteral("/data"));
}

// ---------------------------------------------------------------------------
// Packages: the import of a package into a data folder and the export of
// foods into a package. Both work on the process-wide lists of the stores,
// which every run sets up from the files and releases again.

using namespace korvane::samples;

void PrepareImport(const QString &w)
{
    // The package is built in a separate installation that is then wiped, so only in/P.KVP carries
    // its items into the run.
    UseDataFolder(w + QStringLiteral("/source"));
    AddItemsOfEveryKind();
    {
        TImportExportModel model;
        QDir().mkpath(w + QStringLiteral("/in"));
        if (model.OpenPackage(w + QStringLiteral("/in/P.KVP"), QString()) != psOpen)
            throw EXMLIOError({}, QStringLiteral("cannot create the package"));
        ExportEveryKind(model);
        model.ClosePackage();
    }
    ReleaseStores();
    Wipe(w + QStringLiteral("/source"));

    // The data folder already holds a food and an activity of its own.
    UseDataFolder(w + QStringLiteral("/data"));
    // The data folder's own food and activity are written to its files, and the lists released,
    // before the package is imported into it.
    AddUserFood(QStringLiteral("Rye bread"), 250);
    AddSport(QStringLiteral("Walking"), 3.5);
    ReleaseStores();
    SaveNodeToFile(*Tree(QStringLiteral("Other"), 7, 30), w + QStringLiteral("/data/OTHER.DAT"), DataPassString());
}

/**
 * Imports every item of the package; an item whose name is there already is
 * left out, so that a second run after an interrupted one ends the same.
 */
bool RunImport(const QString &w)
{
    UseDataFolder(w + QStringLiteral("/data"));
    TImportExportModel model;
    if (model.OpenPackage(w + QStringLiteral("/in/P.KVP"), QString()) != psOpen)
        throw EXMLIOError({}, QStringLiteral("the package cannot be opened"));
    QList<int> all;
    for (const TIERow &row : model.PackageRows())
        all.append(row.Index);
    const auto result = model.Import(all, [](const QString &) { return iaNo; });
    // An unreadable item is thrown as an error, so a partial import is never returned as
    // acknowledged.
    if (result.Unreadable != 0)
        throw EInvalidXMLFile({}, result.UnreadableMessage());
    model.ClosePackage();
    // The process-wide lists are released after every run, so the next run sets them up from the
    // files again.
    ReleaseStores();
    return true;
}

void PrepareExport(const QString &w)
{
    // Three foods, and a package protected by the password pw that holds the export of row 0 only,
    // so the run still has foods to add.
    UseDataFolder(w + QStringLiteral("/data"));
    AddUserFood(QStringLiteral("Oat bar"), 410);
    AddUserFood(QStringLiteral("Rye bread"), 250);
    AddUserFood(QStringLiteral("Skyr"), 63);
    {
        TImportExportModel model;
        QDir().mkpath(w + QStringLiteral("/out"));
        if (model.OpenPackage(w + QStringLiteral("/out/P.KVP"), QStringLiteral("pw")) != psOpen)
            throw EXMLIOError({}, QStringLiteral("cannot create the package"));
        model.Export({0});
        model.ClosePackage();
    }
    ReleaseStores();
}

/** Exports the foods the package does not hold yet (so that a second run ends the same). */
bool RunExport(const QString &w)
{
    UseDataFolder(w + QStringLiteral("/data"));
    TImportExportModel model;
    if (model.OpenPackage(w + QStringLiteral("/out/P.KVP"), QStringLiteral("pw")) != psOpen)
        throw EXMLIOError({}, QStringLiteral("the package cannot be opened"));
    QStringList held;
    for (const TIERow &row : model.PackageRows())
        held << row.Name;
    QList<int> missing;
    // held holds the names from the package rows; an export row is chosen by its own Index when
    // its name is missing from them.
    for (const TIERow &row : model.ExportRows()) {
        if (!held.contains(row.Name))
            missing << row.Index;
    }
    model.Export(missing);
    model.ClosePackage();
    ReleaseStores();
    return true;
}

} // namespace

const std::vector<TOperation> &Operations()
{
    // Only restore has a recovery step and is judged on the whole data folder; import and export
    // set RandomIDs because they create records with random identifiers.
    static const std::vector<TOperation> ops = {
        {"save", PrepareSave, RunSave, {}, false},
        {"commit", PrepareCommit, RunCommit, {}, false},
        {"dated", PrepareDated, RunDated, {}, false},
        {"backup", PrepareBackup, RunBackup, {}, false},
        {"restore", PrepareRestore, RunRestore, RecoverRestore, true},
        {"import", PrepareImport, RunImport, {}, false, true},
        {"export", PrepareExport, RunExport, {}, false, true},
    };
    return ops;
}

// A linear search by name; nullptr when no operation has that name.
const TOperation *FindOperation(const QString &name)
{
    for (const TOperation &op : Operations()) {
        if (name == QLatin1String(op.Name))
            return &op;
    }
    return nullptr;
}

void RegisterProbeKind()
{
    // Needed before the dated operation reads its records, so that records of ProbeKind come back
    // as TProbe for As<TProbe>.
    RegisterDatedKind<TProbe>(ProbeKind);
}

// ---------------------------------------------------------------------------
// Snapshots

namespace {

// One record as a snapshot compares it: identifier as text, date, and its tree rendered as UTF-8
// text.
struct TRow
{
    QByteArray id;
    double date;
    QByteArray text;
};

/** The records of a record database, read with XMLDB, in key order. */
std::vector<TRow> ReadRows(const QString &path, int32_t &sign)
{
    // The sub-sign is read from the file and handed back for RenderRows. A listed record that
    // loads as null throws, so the file counts as unreadable rather than as one record short. Rows
    // are sorted by identifier, then by date, so the listing's order plays no part.
    sign = XMLDB::ReadSubSign(path);
    XMLDB db(path, sign);
    std::vector<std::pair<int32_t, TRow>> rows;
    for (const auto &h : db.XMList()) {
        const XMLNode *node = db.Load(h->hXMLID, DataPassString(), h->hXMLDate);
        if (!node)
            throw EInvalidXMLFile({}, QStringLiteral("a listed record cannot be read"));
        rows.push_back({h->hXMLID, {QByteArray::number(h->hXMLID), h->hXMLDate, node->RenderText().toUtf8()}});
    }
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.date < b.second.date;
    });
    std::vector<TRow> out;
    for (auto &r : rows)
        out.push_back(std::move(r.second));
    return out;
}

QByteArray RenderRows(int32_t sign, const std::vector<TRow> &rows)
{
    if (rows.empty())
        return "ABSENT"; // a record database without records holds what no file holds
    // A header line with the sign, then for each record its identifier and its date with 17
    // significant digits, so no change to a date is lost in rounding, followed by its text.
    QByteArray out = "XMLDB " + QByteArray::number(sign) + '\n';
    for (const TRow &r : rows)
        out += r.id + ' ' + QByteArray::number(r.date, 'g', 17) + '\n' + r.text;
    return out;
}

QByteArray DescribeDatabase(const QString &path)
{
    int32_t sign = 0;
    const std::vector<TRow> rows = ReadRows(path, sign);
    return RenderRows(sign, rows);
}

/** A whole number standing alone in a record's text (not a part of a decimal). */
const QRegularExpression &NumberToken()
{
    // The lookbehind rejects a digit run after a word character, dot, plus or minus, and the
    // lookahead rejects one before a word character or dot; in "N=1042 x 3.5", 1042 matches but
    // neither digit of 3.5 does.
    static const QRegularExpression re(QStringLiteral("(?<![\\w.+-])-?\\d+(?![\\w.])"));
    return re;
}

/** @p text with every number that is one of @p labels replaced by its label (or by @p blank when given). */
QByteArray Relabel(const QByteArray &text, const QMap<QByteArray, QByteArray> &labels, const char *blank = nullptr)
{
    const QString t = QString::fromUtf8(text);
    QString out;
    qsizetype last = 0;
    // Text between matches is copied unchanged. A match is looked up without its minus sign and
    // replaced only when it has a label, keeping the sign: with 1042 labelled "#a:0", "-1042"
    // becomes "-#a:0", and unlabelled numbers stay as they are.
    for (auto it = NumberToken().globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        QByteArray number = m.captured().toUtf8();
        const bool negative = number.startsWith('-');
        if (negative)
            number.remove(0, 1);
        if (!labels.contains(number))
            continue;
        out += t.mid(last, m.capturedStart() - last);
        out += (negative ? QStringLiteral("-") : QString()) + QString::fromUtf8(blank ? QByteArray(blank) : labels.value(number));
        last = m.capturedEnd();
    }
    out += t.mid(last);
    return out.toUtf8();
}

/**
 * Record identifiers chosen at random become labels: the file and the
 * record's place among the file's records ordered by their text, and every
 * reference to one in any record (a template's exercises) the same label.
 */
void LabelRandomIDs(QMap<QString, std::pair<int32_t, std::vector<TRow>>> &databases)
{
    // Only identifiers of 1000 or more are taken as random and get a label; lower ones keep their
    // number.
    QMap<QByteArray, QByteArray> labels;
    for (const auto &db : databases) {
        for (const TRow &r : db.second) {
            if (r.id.toLongLong() >= 1000)
                labels.insert(r.id, {});
        }
    }
    for (auto it = databases.begin(); it != databases.end(); ++it) {
        std::vector<TRow> &rows = it.value().second;
        std::vector<std::pair<QByteArray, size_t>> keys;
        for (size_t i = 0; i < rows.size(); ++i)
            keys.push_back({Relabel(rows[i].text, labels, "#") + QByteArray::number(rows[i].date, 'g', 17), i});
        std::sort(keys.begin(), keys.end());
        int place = 0;
        for (const auto &[key, i] : keys) {
            // A label is given once, by the first file in key order that holds the identifier: "#"
            // plus the file's relative path, a colon and the record's place in that order.
            if (labels.contains(rows[i].id) && labels.value(rows[i].id).isEmpty())
                labels[rows[i].id] = "#" + it.key().toUtf8() + ':' + QByteArray::number(place);
            ++place;
        }
    }
    for (auto &db : databases) {
        for (TRow &r : db.second) {
            // Identifiers and every reference in the text become labels; the rows are sorted again
            // because labels sort differently from the numbers.
            r.id = labels.value(r.id, r.id);
            r.text = Relabel(r.text, labels);
        }
        std::sort(db.second.begin(), db.second.end(),
                  [](const TRow &a, const TRow &b) { return a.id != b.id ? a.id < b.id : a.date < b.date; });
    }
}

// The reader is chosen by content and name: a file starting with XMLDB::Magic is read as a record
// database, other .dat files except those starting with foods as sealed trees, and .kvb files must
// verify as backups. Files that pass are then compared as raw bytes, and any storage error becomes
// an UNREADABLE text.
QByteArray Describe(const QString &path)
{
    const QByteArray raw = ReadRaw(path);
    try {
        if (raw.size() >= 4 && qFromLittleEndian<qint32>(raw.constData()) == XMLDB::Magic)
            return DescribeDatabase(path);
        if (path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)
            && !QFileInfo(path).fileName().startsWith(QStringLiteral("foods"))) {
            const auto node = LoadNodeFromFile(path, DataPassString());
            if (!node)
                return "UNREADABLE: not a tree";
            return "TREE\n" + node->RenderText().toUtf8();
        }
        if (path.endsWith(QStringLiteral(".kvb"))) {
            QString why;
            if (!VerifyBackup(path, {}, &why))
                return "UNREADABLE: " + why.toUtf8();
        }
    } catch (const EKorvaneError &e) {
        return "UNREADABLE: " + e.detail().toUtf8();
    }
    return "RAW\n" + raw;
}

} // namespace

// Everything below w except home/ is walked; links and folders get a marker, and files keep their
// raw bytes plus a description. With randomIDs, record databases are held back until all are read,
// because each label depends on the records of every file; a database that fails to read falls
// back to Describe.
TSnapshot Snapshot(const QString &w, bool randomIDs)
{
    TSnapshot s;
    QMap<QString, std::pair<int32_t, std::vector<TRow>>> databases;
    QDirIterator it(w, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(w.size() + 1);
        // home/ is left out of every snapshot, so nothing written there is ever compared.
        if (rel == u"home" || rel.startsWith(QStringLiteral("home/")))
            continue;
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            s.Semantic.insert(rel, "LINK " + info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            s.Semantic.insert(rel, "DIR");
        } else {
            s.Raw.insert(rel, ReadRaw(path));
            // A reference into the entry just inserted, not a copy of the bytes.
            const QByteArray &raw = s.Raw[rel];
            if (randomIDs && raw.size() >= 4 && qFromLittleEndian<qint32>(raw.constData()) == XMLDB::Magic) {
                try {
                    int32_t sign = 0;
                    auto rows = ReadRows(path, sign);
                    databases.insert(rel, {sign, std::move(rows)});
                    continue;
                } catch (const EKorvaneError &) {
                }
            }
            s.Semantic.insert(rel, Describe(path));
        }
    }
    LabelRandomIDs(databases);
    for (auto it = databases.cbegin(); it != databases.cend(); ++it)
        s.Semantic.insert(it.key(), RenderRows(it.value().first, it.value().second));
    return s;
}

bool IsLeftover(const QString &rel)
{
    // A leftover is a name ending in tmp, a hidden name ending in .part, any path starting with
    // data/new_, or restore.pending; for example data/.FW.DAT.part is one and data/FW.DAT is not.
    const QString name = rel.section(u'/', -1);
    static const QRegularExpression part(QStringLiteral("^\\..*\\.part$"));
    return name.endsWith(QStringLiteral("tmp")) || part.match(name).hasMatch() || rel.startsWith(QStringLiteral("data/new_"))
           || name == u"restore.pending";
}

QString Compare(const TOperation &op, const TSnapshot &before, const TSnapshot &after, const TSnapshot &trial,
                bool acknowledged, bool leftoversAllowed)
{
    // Every path in any of the three snapshots is checked; a path missing from one counts as
    // ABSENT there, so a file appearing or vanishing is a change like any other.
    QStringList keys = before.Semantic.keys() + after.Semantic.keys() + trial.Semantic.keys();
    keys.removeDuplicates();
    keys.sort();
    const QByteArray absent = "ABSENT";
    bool allBefore = true;
    bool allAfter = true;
    for (const QString &k : keys) {
        const QByteArray b = before.Semantic.value(k, absent);
        const QByteArray a = after.Semantic.value(k, absent);
        QByteArray t = trial.Semantic.value(k, absent);
        // A temporary file is excused only when leftovers are allowed and neither the before nor
        // the after state has it.
        if (t != absent && leftoversAllowed && IsLeftover(k) && b == absent && a == absent)
            continue;
        if (t.startsWith("UNREADABLE"))
            return QStringLiteral("%1 cannot be read: %2").arg(k, QString::fromUtf8(t.mid(12, 200)));
        // Each path on its own must match either its before or its after state; allBefore and
        // allAfter record whether every path matched the same one.
        const bool isBefore = t == b;
        const bool isAfter = t == a;
        if (!isBefore && !isAfter)
            return QStringLiteral("%1 is neither as before nor as after (%2)")
                .arg(k, t == absent ? QStringLiteral("missing") : QString::fromUtf8(t.left(12).trimmed()));
        allBefore = allBefore && isBefore;
        allAfter = allAfter && isAfter;
        // Once the operation acknowledged success, every path must be in its after state.
        if (acknowledged && !isAfter)
            return QStringLiteral("%1 lost an acknowledged change").arg(k);
        // What the operation does not change keeps its very bytes.
        if (before.Raw.contains(k) && before.Raw.value(k) == after.Raw.value(k) && trial.Raw.value(k) != before.Raw.value(k))
            return QStringLiteral("%1 changed bytes though the operation does not change it").arg(k);
    }
    // For WholeFolder operations a mix fails even when each path passed alone: some paths as
    // before and others as after.
    if (op.WholeFolder && !allBefore && !allAfter)
        return QStringLiteral("the data folder is partly as before and partly as after");
    return {};
}

} // namespace korvane::fault
