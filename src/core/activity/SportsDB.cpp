/*
 * Keeps one lazily created state for the activity dictionary: the dictionary file while it is
 * open, and the in-memory list of activities. OpenSportsDB and CloseSportsDB manage the file, and
 * SportsDB throws while it is closed. Save, LoadSports and DeleteSport each hold a TSportsDBUse
 * for the call, so they work whether or not a caller has the file open. LoadSports rebuilds and
 * sorts the list, and FindSport searches it. Every record is read and written with date 0.
 */
#include "SportsDB.h"

#include "core/app/DataFolder.h"
#include "core/storage/FileUse.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <QFileInfo>

#include <algorithm>

namespace korvane {

namespace {

/** Every dictionary record is keyed by its ID alone. */
constexpr double RecordDate = 0;

struct TSportsState
{
    // Null while closed; SportsDBOpen tests exactly this.
    std::unique_ptr<XMLDB> File;
    TSportList List;
};

TSportsState &State()
{
    // One instance, created on first use and shared by every function here.
    static TSportsState state;
    return state;
}

/** Opens the dictionary file for one operation when nobody holds it open. */
class TSportsDBUse : public TFileUse
{
public:
    // The lambda selects the no-argument overload, so the guard opens the default dictionary file.
    TSportsDBUse()
        : TFileUse(
            &SportsDBOpen, [] { OpenSportsDB(); }, &CloseSportsDB)
    {}
};

} // namespace

TSport TSport::CopyAsNew() const
{
    TSport copy = *this;
    // With SID -1, a later Save allocates a new record instead of overwriting the original's.
    copy.SID = -1;
    return copy;
}

std::unique_ptr<XMLNode> TSport::ToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("Sport"));
    x->AddAttr(QStringLiteral("Activity"), Activity);
    x->AddAttrF(QStringLiteral("MET"), METValue);
    x->AddAttrI(QStringLiteral("Per"), DefaultPeriod);
    return x;
}

TSport TSport::FromXML(const XMLNode &X)
{
    if (X.Name != u"Sport")
        throw EInvalidXMLFile({}, QStringLiteral("element %1 found where Sport belongs").arg(X.Name));
    TSport s;
    try {
        s.Activity = X.GetAttrSL(u"Activity");
        s.METValue = X.GetAttrF(u"MET");
        s.DefaultPeriod = X.GetAttrI(u"Per");
    } catch (const EConvertError &e) {
        throw EInvalidXMLFile({}, QStringLiteral("an activity record lacks a value: %1").arg(e.detail()));
    }
    return s;
}

void TSport::Save(bool Commit)
{
    TSportsDBUse use;
    XMLDB &db = SportsDB();
    if (SID == -1)
        SID = db.GetFreeID(FirstSportID, LastSportID);
    db.Save(ToXML(), SID, DataPassString(), RecordDate);
    if (Commit)
        db.Commit();
}

TSportList &SportsList()
{
    return State().List;
}

QString SportsDBFileName()
{
    return DataFile(QStringLiteral("SAA.DAT"));
}

void OpenSportsDB()
{
    OpenSportsDB(SportsDBFileName());
}

void OpenSportsDB(const QString &FileName)
{
    // Commits and drops any earlier file before the new one takes its place.
    CloseSportsDB();
    State().File = std::make_unique<XMLDB>(FileName, SportsDBSubSign);
}

void CloseSportsDB()
{
    // Moving the file out first leaves the state closed even when Commit throws.
    std::unique_ptr<XMLDB> file = std::move(State().File);
    if (file)
        file->Commit();
}

bool SportsDBOpen()
{
    return State().File != nullptr;
}

XMLDB &SportsDB()
{
    if (!State().File)
        throw EInternalError(QStringLiteral("the sports and activities dictionary is not open"));
    return *State().File;
}

void LoadSports()
{
    State().List.clear();
    // With nothing open and no file on disk, this returns an empty list rather than letting the
    // guard create a file.
    if (!SportsDBOpen() && !QFileInfo(SportsDBFileName()).isFile())
        return;
    TSportsDBUse use;
    XMLDB &db = SportsDB();
    TSportList list;
    for (const auto &handle : db.XMList()) {
        // Skips records pending deletion and IDs below 10, such as ID 9.
        if (handle->hOperation == xmlToDel || handle->hXMLID < FirstSportID)
            continue;
        const XMLNode *x = db.Load(handle->hXMLID, DataPassString(), handle->hXMLDate);
        if (!x)
            continue;
        auto sport = std::make_unique<TSport>(TSport::FromXML(*x));
        // The XML holds no ID; the handle supplies it.
        sport->SID = handle->hXMLID;
        list.push_back(std::move(sport));
    }
    db.FreeComitted();
    // The list is built aside, so a throwing record leaves it empty rather than half filled.
    State().List = std::move(list);
    SortSports();
}

void FreeSports()
{
    State().List.clear();
}

void DeleteSport(TSport &Sport)
{
    if (Sport.SID == -1)
        return;
    TSportsDBUse use;
    XMLDB &db = SportsDB();
    db.Delete(Sport.SID, RecordDate);
    db.Commit();
    Sport.SID = -1;
}

void SortSports()
{
    // A stable sort keeps case-insensitive ties, such as "Running" and "running", in load order.
    std::stable_sort(State().List.begin(), State().List.end(), [](const auto &a, const auto &b) {
        return QString::compare(a->Activity, b->Activity, Qt::CaseInsensitive) < 0;
    });
}

TSport *FindSport(int32_t SID)
{
    // Linear search that returns the first match; the pointer is owned by the list and dies when
    // the list is cleared or reloaded.
    for (const auto &s : State().List) {
        if (s->SID == SID)
            return s.get();
    }
    return nullptr;
}

} // namespace korvane
