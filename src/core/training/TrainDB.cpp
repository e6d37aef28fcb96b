/*
 * Stores workouts in two places: logged workouts as one TWWrapper per day, and templates in one
 * XMLDB file. Each logged workout is mirrored by an energy entry in that day's TCalStat record,
 * whose secType is the workout's position plus one, so saves and deletions must keep both in step.
 * The template file and the process-wide list live in function-static state. Template operations
 * use TTemplateDBUse to open the file just for the call when nobody holds it open. Templates() is
 * empty until LoadTemplates runs, and SaveTemplate and DeleteTemplate update the list after the
 * file.
 */
#include "TrainDB.h"

#include "ColMap.h"
#include "DrillDB.h"
#include "DrillPR.h"
#include "TrainOpt.h"
#include "core/app/DataFolder.h"
#include "core/energy/CalorieStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <algorithm>

namespace korvane {

void RegisterTrainingRecordKinds()
{
    RegisterDatedKind<TUDC>(UDCKind);
    RegisterDatedKind<TColMap>(ColMapKind);
    RegisterDatedKind<TWWrapper>(WorkoutsKind);
    RegisterDatedKind<TPRWrapper>(PRKind);
    RegisterDatedKind<TTrainOpt>(TrainOptKind);
}

// ---------------------------------------------------------------------------
// Logged workouts

void TWWrapper::CopyFromXML(const XMLNode &X)
{
    RequireName(X, u"WW");
    // Clearing first makes a second read replace the day's list instead of appending to it.
    Workouts.clear();
    for (const auto &child : X.Children) {
        TWorkout w;
        w.CopyFromXML(*child);
        Workouts.push_back(std::move(w));
    }
}

std::unique_ptr<XMLNode> TWWrapper::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("WW"));
    for (const TWorkout &w : Workouts)
        x->AddNode(w.CopyToXML());
    return x;
}

// Only places on the same day move. The removed workout's own place becomes -1/-1, and later
// places shift down; removing index 1 turns index 3 into 2.
void TStoredPlace::AfterRemoval(double RemovedDate, int RemovedIndex)
{
    if (Date == -1 || !SameDay(Date, RemovedDate))
        return;
    if (Index == RemovedIndex) {
        Date = -1;
        Index = -1;
    } else if (Index > RemovedIndex) {
        --Index;
    }
}

TWWrapper *LoggedWorkouts(double Day)
{
    return TDatedRecords::As<TWWrapper>(FindDatedRecord(WorkoutsKind, Day));
}

QList<int32_t> PeriodExercises(double From, double To)
{
    QList<int32_t> drills;
    // Walks whole day numbers, so when From lies after To the loop never runs.
    for (double d = DayOf(From); d <= DayOf(To); ++d) {
        const TWWrapper *day = LoggedWorkouts(d);
        if (!day)
            continue;
        for (const TWorkout &workout : day->Workouts) {
            for (int i = 0; i < workout.LineCount(); ++i) {
                const TDrillSet *line = workout.SetAt(i);
                // Checking the list before appending keeps each exercise once, in order of first
                // appearance.
                if (line && line->Drill() && !drills.contains(line->WDrillID))
                    drills.append(line->WDrillID);
            }
        }
    }
    return drills;
}

void DeleteLoggedWorkout(double Date, int Index)
{
    TDBC *holder = FindDatedRecord(WorkoutsKind, Date);
    TWWrapper *day = TDatedRecords::As<TWWrapper>(holder);
    // A place that no longer holds a workout (already removed) changes
    // nothing, so the energy entries of the others keep their numbers.
    if (!day || Index < 0 || size_t(Index) >= day->Workouts.size())
        return;
    // The energy entry of the workout at Index carries number Index + 1, as SaveLoggedWorkout
    // assigns it, so the matching entry is removed.
    day->Workouts.erase(day->Workouts.begin() + Index);
    holder->Save();
    if (TDBC *energy = FindDatedRecord(TCalStat::Kind, Date)) {
        CalStatOf(energy).RemoveWorkoutEntry(Index + 1);
        energy->Save();
    }
}

TStoredPlace SaveLoggedWorkout(const TWorkout &W, double OldDate, int OldIndex)
{
    if (W.IsTemplate())
        throw EInternalError(QStringLiteral("a workout without a date cannot be logged"));
    // The old copy is removed before appending. When the date stays the same, the new position is
    // counted in the list without the old copy.
    if (OldDate != -1)
        DeleteLoggedWorkout(OldDate, OldIndex);

    TDBC *holder = GetDatedRecord(WorkoutsKind, W.WDate);
    TWWrapper *day = TDatedRecords::As<TWWrapper>(holder);
    TWorkout stored(W);
    stored.PrepareForStore();
    day->Workouts.push_back(std::move(stored));
    holder->Save();
    // The position of the workout just appended; its energy entry gets this value plus one.
    const int position = int(day->Workouts.size()) - 1;

    TDBC *energyHolder = GetDatedRecord(TCalStat::Kind, W.WDate);
    auto entry = std::make_unique<TSECERec>();
    entry->secTime = W.TOD;
    entry->secName = W.Name;
    // Negative MET or duration, meaning unset, is stored as 0 in the energy entry.
    entry->secMET = W.MET < 0 ? 0 : W.MET;
    entry->secDUR = W.Duration < 0 ? 0 : W.Duration;
    entry->secType = position + 1;
    CalStatOf(energyHolder).SECE.push_back(std::move(entry));
    energyHolder->Save();
    return {DayOf(W.WDate), position};
}

// ---------------------------------------------------------------------------
// Templates

namespace {

/** Every template record is keyed by its ID alone. */
constexpr double TemplateDate = 0;

struct TTemplateState
{
    std::unique_ptr<XMLDB> File;
    std::vector<TWorkout> List;
};

TTemplateState &TemplateState()
{
    // A function-local static, built on first use and shared by every template function.
    static TTemplateState state;
    return state;
}

XMLDB &TemplateDB()
{
    if (!TemplateState().File)
        throw EInternalError(QStringLiteral("the workout template file is not open"));
    return *TemplateState().File;
}

/** Opens the template file for one operation when nobody holds it open. */
class TTemplateDBUse
{
public:
    // m_opened records whether this object opened the file, so the destructor closes only a file
    // it opened itself.
    TTemplateDBUse() : m_opened(!TemplateDBOpen())
    {
        if (m_opened)
            OpenTemplateDB();
    }
    ~TTemplateDBUse()
    {
        // Every write commits by itself; nothing is pending here unless an
        // error is already on its way to the caller.
        if (m_opened) {
            // Errors from the closing commit are swallowed, because an exception leaving a
            // destructor during unwinding would end the program.
            try {
                CloseTemplateDB();
            } catch (...) {
            }
        }
    }
    TTemplateDBUse(const TTemplateDBUse &) = delete;
    TTemplateDBUse &operator=(const TTemplateDBUse &) = delete;

private:
    bool m_opened;
};

} // namespace

QString TemplateDBFileName()
{
    return DataFile(QStringLiteral("PWTD.DAT"));
}

void OpenTemplateDB()
{
    OpenTemplateDB(TemplateDBFileName());
}

void OpenTemplateDB(const QString &FileName)
{
    // Closing first commits and drops any file already open, so only one template file is ever
    // held.
    CloseTemplateDB();
    TemplateState().File = std::make_unique<XMLDB>(FileName, TemplateDBSubSign);
}

void CloseTemplateDB()
{
    // Moving the file out first leaves the state closed even if Commit throws.
    std::unique_ptr<XMLDB> file = std::move(TemplateState().File);
    if (file)
        file->Commit();
}

void CommitTemplateDB()
{
    TemplateDB().Commit();
}

bool TemplateDBOpen()
{
    return TemplateState().File != nullptr;
}

std::vector<TWorkout> &Templates()
{
    return TemplateState().List;
}

void LoadTemplates()
{
    TTemplateDBUse use;
    XMLDB &db = TemplateDB();
    std::vector<TWorkout> list;
    for (const auto &handle : db.XMList()) {
        // Skips records marked for deletion and the reserved IDs below FirstTemplateID.
        if (handle->hOperation == xmlToDel || handle->hXMLID < FirstTemplateID)
            continue;
        const XMLNode *x = db.Load(handle->hXMLID, DataPassString(), handle->hXMLDate);
        if (!x)
            continue;
        TWorkout w;
        w.CopyFromXML(*x);
        // The record's ID is taken from the handle, overriding whatever ID the stored XML held.
        w.WID = handle->hXMLID;
        list.push_back(std::move(w));
    }
    // The list is built locally and moved in only at the end, so a failed load leaves the previous
    // list untouched.
    TemplateState().List = std::move(list);
}

void FreeTemplates()
{
    TemplateState().List.clear();
}

void SaveTemplate(TWorkout &W, bool Commit)
{
    TTemplateDBUse use;
    XMLDB &db = TemplateDB();
    // A template never saved gets a free ID from the template range, written back into W for later
    // saves.
    if (W.WID == -1)
        W.WID = db.GetFreeID(FirstTemplateID, LastTemplateID);
    W.PrepareForStore();
    db.Save(W.CopyToXML(), W.WID, DataPassString(), TemplateDate);
    if (Commit)
        db.Commit();

    std::vector<TWorkout> &list = Templates();
    // A copy replaces the entry with the same ID, or is appended when there is none.
    const auto it = std::find_if(list.begin(), list.end(), [&W](const TWorkout &t) { return t.WID == W.WID; });
    if (it != list.end())
        *it = W;
    else
        list.push_back(W);
}

void DeleteTemplate(TWorkout &W)
{
    // A template never saved has nothing in the file or the list.
    if (W.WID == -1)
        return;
    {
        TTemplateDBUse use;
        XMLDB &db = TemplateDB();
        db.Delete(W.WID, TemplateDate);
        db.Commit();
    }
    std::vector<TWorkout> &list = Templates();
    list.erase(std::remove_if(list.begin(), list.end(), [&W](const TWorkout &t) { return t.WID == W.WID; }),
               list.end());
    // W now counts as unsaved, so saving it again allocates a new ID.
    W.WID = -1;
}

} // namespace korvane
