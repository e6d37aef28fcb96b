/*
 * Keeps one shared pair of open food-log databases for a single user folder, the current file and
 * the archive, behind accessors that throw EInternalError while they are closed. Opening creates
 * both XMLDB objects and then moves aged day records from the current file to the archive; if that
 * fails, the pair is reset to closed before the error passes on. Loading a day tries the current
 * file, then the archive. Saving a day first writes its totals into the day's energy record, then
 * stores the log in the file chosen by where the day already is or by its age. Closing commits
 * both files and reports the first failure.
 */
#include "FoodLogFiles.h"

#include "MenuDB.h"

#include "core/app/Clock.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/storage/FileIO.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QSet>

#include <cmath>

namespace korvane {

QString CurrentFoodLogFile(const QString &UserFolder)
{
    return QDir(UserFolder).filePath(QStringLiteral("FDBC.DAT"));
}

QString ArchiveFoodLogFile(const QString &UserFolder)
{
    return QDir(UserFolder).filePath(QStringLiteral("FDBA.DAT"));
}

namespace {

// Current being null is what marks the files closed; Folder is kept so ArchiveOldDays can reopen
// the same folder after moving records.
struct TFoodLogFiles
{
    QString Folder;
    std::unique_ptr<XMLDB> Current;
    std::unique_ptr<XMLDB> Archive;
};

// A function-local static, so every function here shares one state, created on first use.
TFoodLogFiles &Files()
{
    static TFoodLogFiles files;
    return files;
}

// Record keys are whole day numbers: 45123.75 becomes 45123, so any time of day on that date finds
// the same record.
double WholeDay(double D)
{
    return std::floor(D);
}

// Whole days from @p D to today.
double AgeInDays(double D)
{
    return Today() - WholeDay(D);
}

// Assigning replaces and destroys any objects held before.
void OpenBoth(const QString &UserFolder)
{
    TFoodLogFiles &files = Files();
    files.Current = std::make_unique<XMLDB>(CurrentFoodLogFile(UserFolder), FoodLogSubSign);
    files.Archive = std::make_unique<XMLDB>(ArchiveFoodLogFile(UserFolder), FoodLogSubSign);
    files.Folder = UserFolder;
}

// Moves the old days of the current file to the archive. The moved records
// keep their bytes; the archive is rewritten whole (through a temporary
// file) before the current file drops them, so a failure at any point leaves
// each day in at least one file.
void ArchiveOldDays()
{
    // Archiving is triggered only by a day record at least ArchiveStartAgeDays (60) old; the scan
    // starts there in file order, so records before it stay in the current file even when they are
    // 30 or more days old.
    TFoodLogFiles &files = Files();
    const auto &handles = files.Current->XMList();
    size_t start = handles.size();
    for (size_t i = 0; i < handles.size(); ++i) {
        if (handles[i]->hXMLID == FoodLogRecordID && AgeInDays(handles[i]->hXMLDate) >= ArchiveStartAgeDays) {
            start = i;
            break;
        }
    }
    if (start == handles.size())
        return;

    // Both files are read whole so that records can be copied byte for byte.
    const QByteArray current = ReadWholeFile(files.Current->FileName());
    QByteArray archive = ReadWholeFile(files.Archive->FileName());
    std::vector<double> moved;
    for (size_t i = start; i < handles.size(); ++i) {
        const XMLHandle &h = *handles[i];
        // Only kept day records at least ArchiveAgeDays (30) old move; records of other kinds,
        // records not marked to keep, and younger days stay.
        if (h.hXMLID != FoodLogRecordID || h.hOperation != xmlToKeep || AgeInDays(h.hXMLDate) < ArchiveAgeDays)
            continue;
        // A record's header sits just before its data position. A range before the file header or
        // past the end of the bytes read means the file differs from the handle list, so the whole
        // move is refused before anything is written.
        const qint64 from = qint64(h.hFilePosition) - XMLDB::RecordHeaderSize;
        const qint64 length = XMLDB::RecordHeaderSize + h.hXMLSize;
        if (from < XMLDB::FileHeaderSize || from + length > current.size())
            throw EXMLIOError({}, QStringLiteral("%1 changed while it was open").arg(files.Current->FileName()));
        archive.append(current.constData() + from, length);
        moved.push_back(h.hXMLDate);
    }
    if (moved.empty())
        return;
    // The archive is replaced before any delete is marked, so a failure here leaves the current
    // file untouched.
    ReplaceFileSafely(files.Archive->FileName(), archive);
    for (double date : moved)
        files.Current->Delete(FoodLogRecordID, date);

    // Reopening makes the archive see the appended records; the current file
    // is rewritten without the moved ones on the way.
    const QString folder = files.Folder;
    // The archive is released first; the current file is then committed and closed, which writes
    // it without the deleted days, and both files are opened again.
    files.Archive.reset();
    std::unique_ptr<XMLDB> closing = std::move(files.Current);
    closing->Commit();
    closing.reset();
    OpenBoth(folder);
}

// Returns null when the file has no record for the key; a parse error passes on with the day key
// and the file name added to its detail.
std::unique_ptr<TDaysMeals> ReadDay(XMLDB &DB, double Key)
{
    const XMLNode *node = DB.Load(FoodLogRecordID, DataPassString(), Key);
    if (!node)
        return nullptr;
    try {
        std::unique_ptr<TDaysMeals> log = FoodLogFromXML(*node);
        SortMealsByTime(*log);
        return log;
    } catch (const EInvalidXMLFile &e) {
        throw EInvalidXMLFile({}, QStringLiteral("day %1 of %2: %3").arg(Key).arg(DB.FileName(), e.detail()));
    }
}

} // namespace

// Returns at once while the files are open, even when UserFolder names a different folder.
void OpenFoodLogFiles(const QString &UserFolder)
{
    if (FoodLogFilesOpen())
        return;
    OpenBoth(UserFolder);
    try {
        ArchiveOldDays();
    } catch (...) {
        // Resetting to the empty state makes FoodLogFilesOpen report false, so a later call tries
        // opening again.
        Files() = TFoodLogFiles();
        throw;
    }
}

void OpenFoodLogFiles()
{
    TUser *user = CurrentUser();
    if (!user)
        throw EInternalError(QStringLiteral("no user is logged in"));
    OpenFoodLogFiles(user->UDir);
}

void CloseFoodLogFiles()
{
    // The state is moved out first, so the files count as closed even when a commit below throws.
    TFoodLogFiles files = std::move(Files());
    Files() = TFoodLogFiles();
    // Commit both before either error reaches the caller.
    std::exception_ptr failure;
    // The current file is committed, then the archive; each is attempted, and only the first error
    // is rethrown.
    for (XMLDB *db : {files.Current.get(), files.Archive.get()}) {
        if (!db)
            continue;
        try {
            db->Commit();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void CommitFoodLogFiles()
{
    for (XMLDB *db : {Files().Current.get(), Files().Archive.get()})
        if (db)
            db->Commit();
}

bool FoodLogFilesOpen()
{
    return Files().Current != nullptr;
}

XMLDB &CurrentFoodLogs()
{
    if (!Files().Current)
        throw EInternalError(QStringLiteral("the food-log files are not open"));
    return *Files().Current;
}

XMLDB &ArchivedFoodLogs()
{
    if (!Files().Archive)
        throw EInternalError(QStringLiteral("the food-log files are not open"));
    return *Files().Archive;
}

std::unique_ptr<TDaysMeals> LoadDayFoodLog(double Day)
{
    // The time of day is dropped so both files are searched by the record key.
    const double key = WholeDay(Day);
    if (std::unique_ptr<TDaysMeals> log = ReadDay(CurrentFoodLogs(), key))
        return log;
    return ReadDay(ArchivedFoodLogs(), key);
}

void SaveDayFoodLog(TDaysMeals &Log)
{
    XMLDB &current = CurrentFoodLogs();
    XMLDB &archive = ArchivedFoodLogs();
    const double day = WholeDay(Log.ForDate);
    Log.ForDate = day;

    // The day's energy record is updated and saved before the log itself is written.
    TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
    TCalStat &record = CalStatOf(holder);
    const TDietComp totals = Log.GetDietComp();
    record.P = totals.P;
    record.F = totals.F;
    record.C = totals.C;
    record.A = totals.A;
    record.Fi = totals.Fi;
    record.E = totals.Calories;
    holder->Save();
    if (InProjectionRange(day))
        RecomputeProjection();

    std::unique_ptr<XMLNode> node = FoodLogToXML(Log);
    // The target is the current file when it holds the day; otherwise the archive when it holds
    // the day or the day is 30 or more days old. Example: a day 10 days old held by neither file
    // goes to the current file, one 40 days old goes to the archive.
    XMLDB *target = &current;
    if (!current.Exists(FoodLogRecordID, day)) {
        if (archive.Exists(FoodLogRecordID, day) || AgeInDays(day) >= ArchiveAgeDays)
            target = &archive;
    }
    target->Save(std::move(node), FoodLogRecordID, DataPassString(), day);
}

int UpgradeAllFoodLogs()
{
    int changed = 0;
    for (XMLDB *db : {&CurrentFoodLogs(), &ArchivedFoodLogs()}) {
        // The dates first: saving a day back adds to the handle list.
        std::vector<double> dates;
        QSet<double> seen;
        for (const auto &handle : db->XMList()) {
            if (!seen.contains(handle->hXMLDate)) {
                seen.insert(handle->hXMLDate);
                dates.push_back(handle->hXMLDate);
            }
        }
        for (double date : dates) {
            std::unique_ptr<TDaysMeals> log = ReadDay(*db, date);
            // Days that are missing or that the database fill leaves unchanged are not rewritten
            // or counted.
            if (!log || !FillDaysMealsFromDatabase(*log, false))
                continue;
            db->Save(FoodLogToXML(*log), FoodLogRecordID, DataPassString(), date);
            ++changed;
        }
        db->FreeComitted();
    }
    return changed;
}

void UpgradeAllFoodLogsOnce(TUser &User)
{
    if (User.UFoodLogsUpgraded)
        return;
    UpgradeAllFoodLogs();
    // The days reach the disk before the account says they were upgraded.
    CurrentFoodLogs().Commit();
    ArchivedFoodLogs().Commit();
    User.UFoodLogsUpgraded = true;
    User.SaveLogFile();
}

} // namespace korvane
