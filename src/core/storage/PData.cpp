/*
 * Keeps an index of dated records for one user folder: one list per kind code from FirstDatedKind
 * to LastDatedKind, each sorted by day. The lists hold TDBC holders, which point into per-period
 * XMLDB files managed by TDBFManager. Record kinds join through RegisterDatedKind;
 * CreateDatedRecord calls their factories to make empty records. A holder reads its record only on
 * Load and hands it back through Save, and Commit writes the period file. The logged-in user's
 * index lives in one global, set by OpenDatedRecords and released by CloseDatedRecords; the free
 * functions forward to it after checking that it exists.
 */
#include "PData.h"

#include "DayNumber.h"
#include "VarConsts.h"
#include "XMLUtil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace korvane {

// ---------------------------------------------------------------------------
// Kind registry

namespace {

// A function-local static whose factories start as null, so a code that was never registered makes
// CreateDatedRecord return null.
std::array<TDatedKindFactory, DatedKindCount> &Registry()
{
    static std::array<TDatedKindFactory, DatedKindCount> factories{};
    return factories;
}

} // namespace

// Registering the same code again replaces the earlier factory.
void RegisterDatedKind(int32_t Kind, TDatedKindFactory Factory)
{
    if (Kind < FirstDatedKind || Kind > LastDatedKind)
        throw EInternalError(QStringLiteral("dated record kind %1 is outside the index").arg(Kind));
    Registry()[size_t(Kind - FirstDatedKind)] = Factory;
}

std::unique_ptr<TDBD> CreateDatedRecord(int32_t Kind)
{
    if (Kind < FirstDatedKind || Kind > LastDatedKind)
        return nullptr;
    const TDatedKindFactory factory = Registry()[size_t(Kind - FirstDatedKind)];
    return factory ? factory() : nullptr;
}

// ---------------------------------------------------------------------------
// TDBFManager

TDBFManager::TDBFManager(const QString &Folder_, const QString &FilePrefix) : Folder(Folder_), FNPrefix(FilePrefix)
{
    QDir dir(Folder);
    // Names are matched without regard to letter case, as on the systems
    // the data folder may come from; sorted by name for a stable order.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Each matching file is opened as an XMLDB tagged PeriodFileSubSign, and its position in
    // DBFList becomes the DBIndex of its holders.
    for (const QString &name : names) {
        if (name.startsWith(FNPrefix, Qt::CaseInsensitive)
            && name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
            DBFList.push_back(std::make_unique<XMLDB>(dir.filePath(name), PeriodFileSubSign));
    }
}

QString TDBFManager::GetSuffix(double D)
{
    const QDate date = DayNumberToDate(D);
    // Periods are four months long: January to April give 1, May to August 2, September to
    // December 3. The year is padded to four digits, so 10 September 987 gives "30987".
    const int period = (date.month() - 1) / 4 + 1;
    return QStringLiteral("%1%2").arg(period).arg(date.year(), 4, 10, QLatin1Char('0'));
}

bool TDBFManager::MatchSuffix(const QString &FileName, const QString &Suffix)
{
    // A substring test on the name without its folder, so both "PS12015.dat" and "ps12015.DAT"
    // match "12015".
    return QFileInfo(FileName).fileName().contains(Suffix);
}

int TDBFManager::GetDBFIndex(double D)
{
    const QString suffix = GetSuffix(D);
    // The cached answer comes first. Otherwise the first file in DBFList whose name holds the
    // suffix is used, or a new XMLDB named prefix + suffix + ".dat" is appended.
    if (const auto known = m_indexOfSuffix.constFind(suffix); known != m_indexOfSuffix.cend())
        return known.value();
    for (size_t i = 0; i < DBFList.size(); ++i) {
        if (MatchSuffix(DBFList[i]->FileName(), suffix)) {
            m_indexOfSuffix.insert(suffix, int(i));
            return int(i);
        }
    }
    const QString name = QDir(Folder).filePath(FNPrefix + suffix + QStringLiteral(".dat"));
    DBFList.push_back(std::make_unique<XMLDB>(name, PeriodFileSubSign));
    m_indexOfSuffix.insert(suffix, int(DBFList.size() - 1));
    return int(DBFList.size() - 1);
}

void TDBFManager::CommitAll()
{
    // Commits and frees each file in turn; a throwing commit ends the loop, and the later files
    // stay uncommitted.
    for (const auto &db : DBFList) {
        db->Commit();
        db->FreeComitted();
    }
}

// ---------------------------------------------------------------------------
// TDBC

TDBC::TDBC(TDBFManager &Manager, int32_t cID, double cIDDate, int32_t cDBIndex)
    : ID(cID),
      IDDate(DayOf(cIDDate)),
      DBIndex(cDBIndex < 0 ? Manager.GetDBFIndex(DayOf(cIDDate)) : cDBIndex),
      m_manager(&Manager)
{}

// Does nothing when the record is already loaded or when its kind has no factory; in that second
// case DBData stays null. A day with no stored tree still gets the factory's empty record.
void TDBC::Load()
{
    if (DBData)
        return;
    std::unique_ptr<TDBD> record = CreateDatedRecord(ID);
    if (!record)
        return;
    record->Parent = this;
    if (const XMLNode *x = Database().Load(ID, DataPassString(), IDDate))
        record->CopyFromXML(*x);
    DBData = std::move(record);
}

void TDBC::Save()
{
    if (!DBData)
        throw EInternalError(QStringLiteral("a dated record is saved before it is loaded"));
    // CompleteForSave runs before CopyToXML, so the derived values reach the stored tree. The tree
    // goes to the period file under the kind code and the day.
    DBData->CompleteForSave();
    Database().Save(DBData->CopyToXML(), ID, DataPassString(), IDDate);
}

void TDBC::Commit()
{
    Database().Commit();
    Database().FreeComitted();
}

// ---------------------------------------------------------------------------
// TDatedRecords

TDatedRecords::TDatedRecords(const QString &UserFolder) : m_manager(UserFolder, QStringLiteral("PS"))
{
    // Holders come from the period files' record handles without reading any record, and handles
    // with codes outside the index are skipped. DBIndex is the file's position, so no period
    // lookup is needed.
    for (size_t i = 0; i < m_manager.DBFList.size(); ++i) {
        for (const auto &handle : m_manager.DBFList[i]->XMList()) {
            if (!InIndex(handle->hXMLID))
                continue;
            ListOf(handle->hXMLID)
                .push_back(std::make_unique<TDBC>(m_manager, handle->hXMLID, handle->hXMLDate, int32_t(i)));
        }
    }
    // Files are visited in name order, and the stable sort keeps that order among holders of the
    // same day.
    for (auto &list : m_lists) {
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a->IDDate < b->IDDate; });
    }
}

TDatedRecords::~TDatedRecords() = default;

const std::vector<std::unique_ptr<TDBC>> &TDatedRecords::List(int32_t Kind) const
{
    static const std::vector<std::unique_ptr<TDBC>> empty;
    // Codes outside the index get a shared empty list, so callers can iterate without checking
    // first.
    return InIndex(Kind) ? m_lists[size_t(Kind - FirstDatedKind)] : empty;
}

qsizetype TDatedRecords::Search(int32_t Kind, double Date) const
{
    const auto &list = List(Kind);
    if (list.empty())
        return -1;
    const double day = DayOf(Date);
    qsizetype lo = 0;
    qsizetype hi = qsizetype(list.size()) - 1;
    // Narrows [lo, hi] while more than five holders remain, moving lo or hi onto mid. With hi - lo
    // >= 5, mid lies at least two places from each end, so the range always shrinks: lo 0 and hi 5
    // give mid 2. The last five or fewer are then scanned. Both sides compare whole days, because
    // IDDate is truncated in the TDBC constructor.
    while (hi - lo + 1 > 5) {
        const qsizetype mid = (lo + hi) / 2;
        const double at = list[size_t(mid)]->IDDate;
        if (at < day)
            lo = mid;
        else if (at > day)
            hi = mid;
        else
            return mid;
    }
    for (qsizetype i = lo; i <= hi; ++i) {
        if (list[size_t(i)]->IDDate == day)
            return i;
    }
    return -1;
}

TDBC *TDatedRecords::FindDatedRecord(int32_t Kind, double Date) const
{
    const qsizetype i = Search(Kind, Date);
    return i < 0 ? nullptr : List(Kind)[size_t(i)].get();
}

// Only a kind with a registered factory gets a new holder; its empty record goes through
// AddDatedRecord, which files it under the period file of its day.
TDBC *TDatedRecords::GetDatedRecord(int32_t Kind, double Date)
{
    if (TDBC *found = FindDatedRecord(Kind, Date))
        return found;
    std::unique_ptr<TDBD> record = CreateDatedRecord(Kind);
    if (!record)
        throw EInternalError(QStringLiteral("no dated record kind %1").arg(Kind));
    return AddDatedRecord(std::move(record), Kind, Date);
}

TDBC *TDatedRecords::AddDatedRecord(std::unique_ptr<TDBD> Record, int32_t Kind, double Date)
{
    if (!InIndex(Kind))
        throw EInternalError(QStringLiteral("dated record kind %1 is outside the index").arg(Kind));
    // One holder per day: a second record for a day replaces the first.
    if (TDBC *existing = FindDatedRecord(Kind, Date)) {
        // The record the holder had before is destroyed when DBData is replaced.
        Record->Parent = existing;
        existing->DBData = std::move(Record);
        return existing;
    }
    // DBIndex -1 makes the holder find or create the period file of its day.
    auto holder = std::make_unique<TDBC>(m_manager, Kind, Date, -1);
    Record->Parent = holder.get();
    holder->DBData = std::move(Record);
    auto &list = ListOf(Kind);
    // upper_bound places the new holder after any holders of the same day, so the list stays
    // sorted by day.
    const auto at = std::upper_bound(list.begin(), list.end(), holder->IDDate,
                                     [](double day, const auto &h) { return day < h->IDDate; });
    return list.insert(at, std::move(holder))->get();
}

void TDatedRecords::DeleteDatedRecord(int32_t Kind, double Date)
{
    const qsizetype i = Search(Kind, Date);
    if (i < 0)
        return;
    auto &list = ListOf(Kind);
    TDBC &holder = *list[size_t(i)];
    // Deletes from the period file before erasing the holder, so a throwing Delete leaves the
    // holder in the list. The holder reference is used before erase destroys it.
    holder.Database().Delete(Kind, holder.IDDate);
    list.erase(list.begin() + i);
}

// ---------------------------------------------------------------------------
// The logged-in user's index

namespace {
std::unique_ptr<TDatedRecords> g_dated;
} // namespace

void OpenDatedRecords(const QString &UserFolder)
{
    // Any previous index is committed and released first.
    CloseDatedRecords();
    g_dated = std::make_unique<TDatedRecords>(UserFolder);
}

void CloseDatedRecords()
{
    // The index goes in any case; a failed commit propagates with the
    // period files unchanged on disk.
    const std::unique_ptr<TDatedRecords> closing = std::move(g_dated);
    // Because the pointer was moved out first, DatedRecordsOpen is false while and after CommitAll
    // runs, even when it throws; the index is destroyed when closing leaves scope.
    if (closing)
        closing->CommitAll();
}

bool DatedRecordsOpen()
{
    return g_dated != nullptr;
}

TDatedRecords &DatedRecords()
{
    if (!g_dated)
        throw EInternalError(QStringLiteral("no user is logged in"));
    return *g_dated;
}

// Each of these functions throws EInternalError through DatedRecords when no user is logged in.
TDBC *FindDatedRecord(int32_t Kind, double Date)
{
    return DatedRecords().FindDatedRecord(Kind, Date);
}
TDBC *GetDatedRecord(int32_t Kind, double Date)
{
    return DatedRecords().GetDatedRecord(Kind, Date);
}
TDBC *AddDatedRecord(std::unique_ptr<TDBD> Record, int32_t Kind, double Date)
{
    return DatedRecords().AddDatedRecord(std::move(Record), Kind, Date);
}
void DeleteDatedRecord(int32_t Kind, double Date)
{
    DatedRecords().DeleteDatedRecord(Kind, Date);
}
void CommitAll()
{
    DatedRecords().CommitAll();
}

} // namespace korvane
