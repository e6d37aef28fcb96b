/*
 * Keeps the exercise dictionary in one process-wide state: the open XMLDB file, the
 * classifications, and the active and deleted exercise lists. LoadDrillDB reads every live record
 * once. Records with IDs up to 20 become classifications, higher ones become exercises, and any
 * missing standard classification is added. Writes go through SaveDrill and SaveDClass, which use
 * TDrillDBUse to open the file just for the call when nobody holds it open. DeleteDrill and
 * RestoreDrill move an exercise between the two lists so that its list matches its Deleted flag.
 * The XML conversions share one set of common attributes between the stored form and the exported
 * form.
 */
#include "DrillDB.h"

#include "TrainUtils.h"
#include "core/app/DataFolder.h"
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <algorithm>

namespace korvane {

namespace {

/** Every dictionary record is keyed by its ID alone. */
constexpr double RecordDate = 0;

// File is non-null only while the dictionary is open. The lists own their objects and stay loaded
// after the file is closed.
struct TDrillDBState
{
    std::unique_ptr<XMLDB> File;
    TDClassList Classes;
    TDrillList Active;
    TDrillList Deleted;
};

TDrillDBState &State()
{
    // This is a function-local static, created on first use.
    static TDrillDBState state;
    return state;
}

/** Opens the dictionary file for one operation when nobody holds it open. */
class TDrillDBUse
{
public:
    // m_opened records whether this object opened the file. A file that was already open, for
    // example by the dictionary screen or an outer use, is left open.
    TDrillDBUse() : m_opened(!DrillDBOpen())
    {
        if (m_opened)
            OpenDrillDB();
    }
    ~TDrillDBUse()
    {
        // Every write commits by itself, so nothing is pending here unless an
        // error is already on its way to the caller.
        if (m_opened) {
            try {
                // Destructors are noexcept, so an error from the closing commit must not escape
                // here.
                CloseDrillDB();
            } catch (...) {
            }
        }
    }
    TDrillDBUse(const TDrillDBUse &) = delete;
    TDrillDBUse &operator=(const TDrillDBUse &) = delete;

private:
    bool m_opened;
};

// These attributes are common to the storage form and the exchange form; ReadCommonAttrs reads the
// same set back.
void WriteCommonAttrs(XMLNode &x, const TDrill &d)
{
    x.AddAttr(QStringLiteral("Name"), d.Name);
    x.AddAttr(QStringLiteral("ShortName"), d.ShorterName);
    x.AddAttr(QStringLiteral("Muscles"), d.Muscles);
    x.AddAttr(QStringLiteral("Equipment"), d.Equipment);
    x.AddAttr(QStringLiteral("TOM"), d.TOM);
    x.AddAttrI(QStringLiteral("TDM"), d.DrillTDM);
    x.AddAttrI(QStringLiteral("LAT"), d.Lat);
    x.AddAttr(QStringLiteral("Instructions"), d.Instructions);
    x.AddAttr(QStringLiteral("UDOne"), d.UD1);
    x.AddAttr(QStringLiteral("UDTwo"), d.UD2);
    x.AddAttr(QStringLiteral("UDThree"), d.UD3);
    x.AddAttr(QStringLiteral("UDFour"), d.UD4);
}

void ReadCommonAttrs(const XMLNode &x, TDrill &d)
{
    RequireName(x, u"Drill");
    d.Name = x.GetAttrS(u"Name");
    d.ShorterName = x.GetAttrS(u"ShortName");
    d.Muscles = x.GetAttrS(u"Muscles");
    d.Equipment = x.GetAttrS(u"Equipment");
    d.TOM = x.GetAttrS(u"TOM");
    d.DrillTDM = TDM(ReadOrdinal(x, u"TDM", TDMCount - 1, tdmNone));
    d.Lat = TLat(ReadOrdinal(x, u"LAT", tlUnilateral, tlBilateral));
    d.Instructions = x.GetAttrS(u"Instructions");
    d.UD1 = x.GetAttrS(u"UDOne");
    d.UD2 = x.GetAttrS(u"UDTwo");
    d.UD3 = x.GetAttrS(u"UDThree");
    d.UD4 = x.GetAttrS(u"UDFour");
}

/** The name as the duplicate rule compares it. */
QString NameKey(const QString &Name)
{
    // Example: " Bench Press " becomes "BenchPress". Only the space character is removed inside
    // the name.
    QString key = Name.trimmed();
    key.remove(u' ');
    return key;
}

std::unique_ptr<TDrill> TakeFrom(TDrillList &List, int32_t DID)
{
    // The remaining entries keep their order; the caller receives ownership, or null when the ID
    // is absent.
    const auto it = std::find_if(List.begin(), List.end(), [DID](const auto &d) { return d->DID == DID; });
    if (it == List.end())
        return nullptr;
    std::unique_ptr<TDrill> drill = std::move(*it);
    List.erase(it);
    return drill;
}

} // namespace

TDrill TDrill::CopyAsNew() const
{
    TDrill copy = *this;
    // ID -1 marks the copy as new, so SaveDrill will draw a fresh record ID for it.
    copy.DID = -1;
    return copy;
}

QString DefaultDClassName(int32_t CID)
{
    switch (CID) {
    case dcMuscles: return QStringLiteral("Target Muscles");
    case dcMovementType: return QStringLiteral("Movement Type");
    case dcEquipment: return QStringLiteral("Equipment");
    case dcUser1:
    case dcUser2:
    case dcUser3:
    // The four user classifications are numbered from 1; for example, CID 16 gives "User Defined
    // #3". Unknown IDs give an empty caption.
    case dcUser4: return QStringLiteral("User Defined #%1").arg(CID - dcUser1 + 1);
    default: return {};
    }
}

TDClassList &DClassList()
{
    return State().Classes;
}

TDrillList &ActiveDrills()
{
    return State().Active;
}

TDrillList &DeletedDrills()
{
    return State().Deleted;
}

// ---------------------------------------------------------------------------
// The file

QString DrillDBFileName()
{
    return DataFile(QStringLiteral("GDDB.DAT"));
}

void OpenDrillDB()
{
    OpenDrillDB(DrillDBFileName());
}

void OpenDrillDB(const QString &FileName)
{
    // Closing first commits and drops any file already open, so only one handle is ever held.
    CloseDrillDB();
    State().File = std::make_unique<XMLDB>(FileName, DrillDBSubSign);
}

void CloseDrillDB()
{
    // The pointer is moved out first, so the state reads as closed even if Commit throws; the file
    // object is destroyed on return.
    std::unique_ptr<XMLDB> file = std::move(State().File);
    if (file)
        file->Commit(); // errors reach the caller; the destructor would only print them
}

bool DrillDBOpen()
{
    return State().File != nullptr;
}

XMLDB &DrillDB()
{
    if (!State().File)
        throw EInternalError(QStringLiteral("the exercise dictionary is not open"));
    return *State().File;
}

void LoadDrillDB()
{
    TDrillDBUse use;
    XMLDB &db = DrillDB();

    // The lists are built in locals and moved into the state only at the end. If a record throws,
    // the lists already loaded stay as they were.
    TDClassList classes;
    TDrillList active;
    TDrillList deleted;
    for (const auto &handle : db.XMList()) {
        // Records marked for deletion in the file are skipped, and so are IDs below the first
        // classification.
        if (handle->hOperation == xmlToDel)
            continue;
        const int32_t id = handle->hXMLID;
        if (id < dcMuscles)
            continue;
        const XMLNode *x = db.Load(id, DataPassString(), handle->hXMLDate);
        if (!x)
            continue;
        // The ID comes from the record handle, not the XML. IDs from dcMuscles to 20 are
        // classifications; higher IDs are exercises.
        if (id <= 20) {
            auto dclass = std::make_unique<TDClass>();
            DClassFromXML(*x, *dclass);
            dclass->CID = id;
            classes.push_back(std::move(dclass));
        } else {
            auto drill = std::make_unique<TDrill>();
            DrillFromXML(*x, *drill);
            drill->DID = id;
            (drill->Deleted ? deleted : active).push_back(std::move(drill));
        }
    }

    bool added = false;
    // Each standard classification the file lacks is created with its default caption and saved. A
    // single commit covers all of them, and it happens only when at least one was added.
    for (const int32_t cid : {dcMuscles, dcEquipment, dcMovementType, dcUser1, dcUser2, dcUser3, dcUser4}) {
        const bool present =
            std::any_of(classes.begin(), classes.end(), [cid](const auto &c) { return c->CID == cid; });
        if (present)
            continue;
        auto dclass = std::make_unique<TDClass>();
        dclass->CID = cid;
        dclass->Name = DefaultDClassName(cid);
        db.Save(DClassToXML(*dclass), cid, DataPassString(), RecordDate);
        classes.push_back(std::move(dclass));
        added = true;
    }
    if (added)
        db.Commit();

    TDrillDBState &state = State();
    state.Classes = std::move(classes);
    state.Active = std::move(active);
    state.Deleted = std::move(deleted);
    SortDrills();
}

void FreeDrillDB()
{
    TDrillDBState &state = State();
    state.Classes.clear();
    state.Active.clear();
    state.Deleted.clear();
}

// ---------------------------------------------------------------------------
// Look-ups

TDClass *FindDClass(int32_t CID)
{
    for (const auto &c : State().Classes) {
        if (c->CID == CID)
            return c.get();
    }
    return nullptr;
}

TDrill *FindDrill(int32_t DID)
{
    // Active exercises are searched before deleted ones.
    for (const TDrillList *list : {&State().Active, &State().Deleted}) {
        for (const auto &d : *list) {
            if (d->DID == DID)
                return d.get();
        }
    }
    return nullptr;
}

bool DrillNameExists(const QString &Name, int32_t DID)
{
    // The key is trimmed and has its spaces removed, while stored names only lose their spaces.
    // SameTextAscii compares them; the header documents this comparison as ignoring letter case.
    // Deleted exercises are not checked. Passing an exercise's own DID excludes it from the check,
    // and -1 excludes nothing.
    const QString key = NameKey(Name);
    for (const auto &d : State().Active) {
        QString other = d->Name;
        other.remove(u' ');
        if (d->DID != DID && SameTextAscii(key, other))
            return true;
    }
    return false;
}

void SortDrills()
{
    TDrillList &list = State().Active;
    // A stable sort keeps exercises whose names compare equal in their existing order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto &a, const auto &b) { return CompareTextAscii(a->Name, b->Name) < 0; });
}

QList<int> FilterDrills(const TDrillFilters &Filters)
{
    QList<int> result;
    const TDrillList &list = State().Active;
    for (size_t i = 0; i < list.size(); ++i) {
        const TDrill &d = *list[i];
        // The name filter passes if it matches either the full name or the short name. A blank
        // short name is never tried.
        const bool nameMatches = MatchesFilterWords(d.Name, Filters.Name)
                                 || (!d.ShorterName.isEmpty() && MatchesFilterWords(d.ShorterName, Filters.Name));
        if (nameMatches && MatchesFilterWords(d.Muscles, Filters.Muscles)
            && MatchesFilterWords(d.Equipment, Filters.Equipment) && MatchesFilterWords(d.TOM, Filters.TOM)
            && MatchesFilterWords(d.UD1, Filters.UD1) && MatchesFilterWords(d.UD2, Filters.UD2)
            && MatchesFilterWords(d.UD3, Filters.UD3) && MatchesFilterWords(d.UD4, Filters.UD4)) {
            // The results are indexes into ActiveDrills(), valid only until that list changes.
            result.append(int(i));
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Writing

void SaveDrill(TDrill &Drill, bool Commit)
{
    TDrillDBUse use;
    XMLDB &db = DrillDB();
    // The drawn ID is written back into Drill, so the caller holds it afterwards.
    if (Drill.DID == -1)
        Drill.DID = db.GetFreeID(FirstDrillID, LastDrillID);
    db.Save(DrillToXML(Drill), Drill.DID, DataPassString(), RecordDate);
    // When TDrillDBUse opened the file for this call, closing it commits anyway, so Commit false
    // defers the write only while the file is held open elsewhere.
    if (Commit)
        db.Commit();
}

void SaveDClass(const TDClass &DClass)
{
    // A classification without an ID is refused before the file is opened.
    if (DClass.CID == -1)
        throw EInternalError(QStringLiteral("Bad DClass ID"));
    TDrillDBUse use;
    XMLDB &db = DrillDB();
    db.Save(DClassToXML(DClass), DClass.CID, DataPassString(), RecordDate);
    db.Commit();
}

TDrill *AddDrillToLists(std::unique_ptr<TDrill> Drill)
{
    TDrill *drill = Drill.get();
    (drill->Deleted ? State().Deleted : State().Active).push_back(std::move(Drill));
    return drill;
}

void DeleteDrill(int32_t DID)
{
    const TDrill *active = FindDrill(DID);
    // FindDrill also finds deleted exercises, so one already deleted, or an unknown ID, is
    // ignored.
    if (!active || active->Deleted)
        return;
    // Written first: a failed write leaves the exercise in the active list.
    TDrill stored = *active;
    stored.Deleted = true;
    SaveDrill(stored);
    std::unique_ptr<TDrill> drill = TakeFrom(State().Active, DID);
    drill->Deleted = true;
    AddDrillToLists(std::move(drill));
}

void RestoreDrill(int32_t DID, bool Commit)
{
    // Only deleted exercises are restored; the restored exercise is appended to the end of the
    // active list.
    std::unique_ptr<TDrill> drill = TakeFrom(State().Deleted, DID);
    if (!drill)
        return;
    drill->Deleted = false;
    // The exercise moves to the active list before the write, so if SaveDrill throws it stays
    // there with the flag cleared.
    TDrill *held = AddDrillToLists(std::move(drill));
    SaveDrill(*held, Commit);
}

// ---------------------------------------------------------------------------
// Stored forms

std::unique_ptr<XMLNode> DrillToXML(const TDrill &Drill)
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("Drill"));
    WriteCommonAttrs(*x, Drill);
    // The image is written only when it is set. Deleted is stored as an attribute without a value;
    // its presence alone is the flag, as DrillFromXML reads it.
    if (!Drill.URLImage.isEmpty())
        x->AddAttr(QStringLiteral("UImg"), Drill.URLImage);
    if (Drill.Deleted)
        x->AddAttr(QStringLiteral("Deleted"), QString());
    return x;
}

void DrillFromXML(const XMLNode &X, TDrill &Drill)
{
    ReadCommonAttrs(X, Drill);
    Drill.URLImage = X.GetAttrS(u"UImg");
    Drill.Deleted = X.FindAttr(u"Deleted") != nullptr;
}

std::unique_ptr<XMLNode> DrillToExportXML(const TDrill &Drill)
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("Drill"));
    // The exchange form carries the exercise ID as an attribute, since no record ID travels with
    // it.
    x->AddAttrI(QStringLiteral("ID"), Drill.DID);
    WriteCommonAttrs(*x, Drill);
    return x;
}

void DrillFromExportXML(const XMLNode &X, TDrill &Drill)
{
    ReadCommonAttrs(X, Drill);
    Drill.DID = ReadInt(X, u"ID", -1);
}

std::unique_ptr<XMLNode> DClassToXML(const TDClass &DClass)
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("DClass"));
    x->AddAttr(QStringLiteral("Name"), DClass.Name);
    // Each known value becomes a SubC child, in list order.
    for (const QString &value : DClass.SubS)
        x->AddNode(std::make_unique<XMLNode>(QStringLiteral("SubC"), value));
    return x;
}

void DClassFromXML(const XMLNode &X, TDClass &DClass)
{
    RequireName(X, u"DClass");
    DClass.Name = X.GetAttrS(u"Name");
    // Clearing first means reading into an existing class replaces its values instead of appending
    // to them; children with other names are ignored.
    DClass.SubS.clear();
    for (const auto &child : X.Children) {
        if (child->Name == u"SubC")
            DClass.SubS.append(child->Value);
    }
}

} // namespace korvane
