/*
 * Moves items between the program's shared lists and package files, one import/export kind per
 * list: user foods, recipes, daily menus, exercises, sports and workout templates. Each kind
 * reports its list's count and names, turns an item into XML for export, and on import opens its
 * store in StartImport, saves each item from PutItem as a new record, and commits in EndImport.
 * TImportFile tracks whether an import opened a store, so that it closes only what it opened and
 * otherwise just commits. CreateIEKinds hands out one of each kind. TPackage wraps the package's
 * XML database: a header record holding the format level and an optional password, plus the items;
 * OpenPackage reads them, and Close commits.
 */
#include "IE.h"

#include "core/activity/SportsDB.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/MenuDB.h"
#include "core/nutrition/RecipeDB.h"
#include "core/nutrition/RecordStore.h"
#include "core/nutrition/UserFoods.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"

#include <QHash>

#include <exception>

namespace korvane {

// Surrounding whitespace and letter case are ignored, so " Oatmeal" and "oatmeal " name the same
// item.
bool SameItemName(const QString &A, const QString &B)
{
    return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

bool TIEBase::IsXMLThisType(const XMLNode &X) const
{
    return X.Name == RootName();
}

QString TIEBase::GetItemNameFromXML(const XMLNode &X) const
{
    return X.GetAttrS(NameAttr());
}

// Scans the kind's current list through the virtual name getters, so each kind, TIEWorkout
// included, is checked by its own idea of an item's name.
bool TIEBase::ItemExists(const XMLNode &ItemXML) const
{
    const QString name = GetItemNameFromXML(ItemXML);
    for (int i = 0; i < GetItemCount(); ++i) {
        if (SameItemName(GetItemName(i), name))
            return true;
    }
    return false;
}

namespace {

/**
 * Opens a shared file for an import unless it is open already. The items go
 * into the open file without a commit each, and the end of the import writes
 * them in one commit (closing only what it opened), so that the file holds
 * all of them or none.
 */
class TImportFile
{
public:
    template <class Open>
    void Start(bool AlreadyOpen, Open OpenIt)
    {
        // Records whether this import is the one that opened the store; End relies on it.
        m_opened = !AlreadyOpen;
        if (m_opened)
            OpenIt();
    }
    template <class Commit, class Close>
    void End(bool IsOpen, Commit CommitIt, Close CloseIt)
    {
        // The flag is cleared before CloseIt runs, so a close that throws does not leave it set
        // for the next import.
        const bool opened = m_opened;
        m_opened = false;
        // A store this import opened is closed, which commits it; a store that was open already is
        // only committed; otherwise nothing happens.
        if (opened)
            CloseIt();
        else if (IsOpen)
            CommitIt();
    }

private:
    bool m_opened = false;
};

/** A food list of the food tree, or an empty one while no tree is loaded. */
const std::vector<std::unique_ptr<TFoodItem>> &FoodsOf(const TFoodList *List)
{
    // A static empty list, so the returned reference stays valid when no tree is loaded.
    static const std::vector<std::unique_ptr<TFoodItem>> none;
    return List ? List->FList : none;
}

TFoodList *UserFoodsList()
{
    return FoodTree() ? FoodTree()->UserFoodsCategory() : nullptr;
}

// ---------------------------------------------------------------------------

class TIEFood : public TIEBase
{
public:
    int GetItemCount() const override { return int(FoodsOf(UserFoodsList()).size()); }
    // at() throws std::out_of_range for an index outside the list, which is always the case while
    // no tree is loaded.
    QString GetItemName(int IIndex) const override { return FoodsOf(UserFoodsList()).at(size_t(IIndex))->Name; }
    QString GetItemType() const override { return QStringLiteral("Food Item"); }
    std::unique_ptr<XMLNode> GetItemXML(int IIndex) const override
    {
        const TFoodItem &food = *FoodsOf(UserFoodsList()).at(size_t(IIndex));
        // The category may hold plain foods as well; those are copied into a user food so that
        // every export is the same "UFood" element.
        if (const auto *user = dynamic_cast<const TUserFood *>(&food))
            return UserFoodToXML(*user);
        return UserFoodToXML(TUserFood(food));
    }
    void StartImport() override { OpenUserFoodsStore(); }
    void PutItem(const XMLNode &ItemXML) override
    {
        auto food = std::make_unique<TUserFood>();
        UserFoodFromXML(ItemXML, *food);
        // Cleared so that SaveUserFood gives the imported food a new identifier here rather than
        // overwriting a record of the same number.
        food->FID = -1;
        // The category it was filed under belongs to the other installation's tree.
        if (!FoodTree() || food->CategoryID < 0 || food->CategoryID >= FoodTree()->UserFoodsIndex())
            food->CategoryID = FoodTree() ? FoodTree()->UserFoodsIndex() : -1;
        SaveUserFood(*food);
        // The food is written to the file even without a tree, but listed only when there is one.
        if (TFoodList *list = UserFoodsList())
            list->FList.push_back(std::move(food));
    }
    void EndImport() override { CloseUserFoodsStore(); }

protected:
    QString RootName() const override { return QStringLiteral("UFood"); }
};

class TIERecipe : public TIEBase
{
public:
    int GetItemCount() const override { return int(FoodsOf(RecipesCategory()).size()); }
    QString GetItemName(int IIndex) const override { return FoodsOf(RecipesCategory()).at(size_t(IIndex))->Name; }
    QString GetItemType() const override { return QStringLiteral("Recipe"); }
    std::unique_ptr<XMLNode> GetItemXML(int IIndex) const override
    {
        return FoodToXML(*FoodsOf(RecipesCategory()).at(size_t(IIndex)), QStringLiteral("Food"));
    }
    void StartImport() override { OpenRecipeBox(); }
    void PutItem(const XMLNode &ItemXML) override
    {
        auto recipe = std::make_unique<TFoodItem>();
        FoodFromXML(ItemXML, *recipe);
        // A "Food" element with no recipe part is reported as damaged before anything is saved.
        if (!recipe->Recepta)
            DamagedRecord(QStringLiteral("%1 holds no recipe").arg(recipe->Name));
        // Reset so the recipe is saved as a new record.
        recipe->Recepta->RID = -1;
        SaveRecipe(*recipe, false);
        if (TFoodList *list = RecipesCategory())
            list->FList.push_back(std::move(recipe));
    }
    void EndImport() override { CloseRecipeBox(); }

protected:
    QString RootName() const override { return QStringLiteral("Food"); }
};

class TIEMenu : public TIEBase
{
public:
    int GetItemCount() const override { return int(MenuList().size()); }
    QString GetItemName(int IIndex) const override { return MenuList().at(size_t(IIndex))->MenuName; }
    QString GetItemType() const override { return QStringLiteral("Daily Menu"); }
    std::unique_ptr<XMLNode> GetItemXML(int IIndex) const override
    {
        return FoodLogToXML(*MenuList().at(size_t(IIndex)));
    }
    void StartImport() override { OpenMenuStore(); }
    void PutItem(const XMLNode &ItemXML) override
    {
        std::unique_ptr<TDaysMeals> menu = FoodLogFromXML(ItemXML);
        // Reset so the menu becomes a new record.
        menu->MID = -1;
        SaveMenu(*menu);
        MenuList().push_back(std::move(menu));
    }
    void EndImport() override { CloseMenuStore(); }

protected:
    QString RootName() const override { return QStringLiteral("FoodLog"); }
    QString NameAttr() const override { return QStringLiteral("MenuName"); }
};

/** An exercise read from a package: a new, active exercise without the user's own values. */
void ClearForeignValues(TDrill &Drill)
{
    Drill.UD1.clear();
    Drill.UD2.clear();
    Drill.UD3.clear();
    Drill.UD4.clear();
    Drill.URLImage.clear();
    // Cleared so the imported exercise belongs to the active list.
    Drill.Deleted = false;
}

/** Saves an exercise read from a package as a new exercise of the active list (committed at the end of the import). */
TDrill *AddImportedDrill(TDrill Drill)
{
    // Reset so SaveDrill stores a new exercise; TIEWorkout reads the DID of the returned exercise
    // to relink a template's lines.
    Drill.DID = -1;
    SaveDrill(Drill, false);
    return AddDrillToLists(std::make_unique<TDrill>(std::move(Drill)));
}

class TIEDrill : public TIEBase
{
public:
    int GetItemCount() const override { return int(ActiveDrills().size()); }
    QString GetItemName(int IIndex) const override { return ActiveDrills().at(size_t(IIndex))->Name; }
    QString GetItemType() const override { return QStringLiteral("Exercise"); }
    std::unique_ptr<XMLNode> GetItemXML(int IIndex) const override
    {
        return DrillToXML(*ActiveDrills().at(size_t(IIndex)));
    }
    void StartImport() override
    {
        // Opens the exercise file only if no one else has it open.
        m_file.Start(DrillDBOpen(), [] { OpenDrillDB(); });
    }
    void PutItem(const XMLNode &ItemXML) override
    {
        TDrill drill;
        DrillFromXML(ItemXML, drill);
        ClearForeignValues(drill);
        AddImportedDrill(std::move(drill));
    }
    void EndImport() override
    {
        // Sorted before the end of the import, so the new exercises take their places among the
        // others.
        SortDrills();
        m_file.End(DrillDBOpen(), [] { DrillDB().Commit(); }, [] { CloseDrillDB(); });
    }

protected:
    QString RootName() const override { return QStringLiteral("Drill"); }

private:
    TImportFile m_file;
};

class TIESport : public TIEBase
{
public:
    int GetItemCount() const override { return int(SportsList().size()); }
    QString GetItemName(int IIndex) const override { return SportsList().at(size_t(IIndex))->Activity; }
    QString GetItemType() const override { return QStringLiteral("Sport, Activity"); }
    std::unique_ptr<XMLNode> GetItemXML(int IIndex) const override { return SportsList().at(size_t(IIndex))->ToXML(); }
    void StartImport() override
    {
        m_file.Start(SportsDBOpen(), [] { OpenSportsDB(); });
    }
    void PutItem(const XMLNode &ItemXML) override
    {
        // Reset so Save stores the sport as a new record.
        auto sport = std::make_unique<TSport>(TSport::FromXML(ItemXML));
        sport->SID = -1;
        sport->Save(false);
        SportsList().push_back(std::move(sport));
    }
    void EndImport() override
    {
        SortSports();
        m_file.End(SportsDBOpen(), [] { SportsDB().Commit(); }, [] { CloseSportsDB(); });
    }

protected:
    QString RootName() const override { return QStringLiteral("Sport"); }
    QString NameAttr() const override { return QStringLiteral("Activity"); }

private:
    TImportFile m_file;
};

/** The exercise of that name: an active one, else a deleted one; none when neither exists. */
TDrill *FindDrillByName(const TDrillList &List, const QString &Name)
{
    for (const auto &drill : List) {
        if (SameItemName(drill->Name, Name))
            return drill.get();
    }
    return nullptr;
}

class TIEWorkout : public TIEBase
{
public:
    int GetItemCount() const override { return int(Templates().size()); }
    QString GetItemName(int IIndex) const override { return Templates().at(size_t(IIndex)).Name; }
    // The name lives on the nested "Workout" element, since "IEW" only wraps it; a package item
    // without one gives an empty name.
    QString GetItemNameFromXML(const XMLNode &X) const override
    {
        const XMLNode *workout = X.FindNode(u"Workout");
        return workout ? workout->GetAttrS(u"Name") : QString();
    }
    QString GetItemType() const override { return QStringLiteral("Workout Template"); }

    std::unique_ptr<XMLNode> GetItemXML(int IIndex) const override
    {
        const TWorkout &workout = Templates().at(size_t(IIndex));
        // An "IEW" element holds the workout and an "IED" list with each exercise its lines use.
        auto x = std::make_unique<XMLNode>(QStringLiteral("IEW"));
        x->AddNode(workout.CopyToXML());
        XMLNode *drills = x->AddNode(QStringLiteral("IED"));
        QList<int32_t> used;
        for (int i = 0; i < workout.LineCount(); ++i) {
            const TDrillSet *line = workout.SetAt(i);
            // Lines without an exercise (-1) are skipped, and an exercise used by several lines is
            // exported once.
            if (!line || line->WDrillID == -1 || used.contains(line->WDrillID))
                continue;
            used.append(line->WDrillID);
            if (const TDrill *drill = FindDrill(line->WDrillID)) {
                TDrill exported = *drill;
                // The identifier is exported negated and the import negates it back: exercise 7
                // goes out as -7, and -(-7) = 7 matches the template lines still carrying 7.
                exported.DID = -drill->DID;
                drills->AddNode(DrillToExportXML(exported));
            }
        }
        return x;
    }

    void StartImport() override
    {
        m_drills.Start(DrillDBOpen(), [] { OpenDrillDB(); });
        m_templates.Start(TemplateDBOpen(), [] { OpenTemplateDB(); });
    }

    void PutItem(const XMLNode &ItemXML) override
    {
        const XMLNode *workoutNode = ItemXML.FindNode(u"Workout");
        if (!workoutNode)
            DamagedRecord(QStringLiteral("a workout template without its workout"));
        TWorkout workout;
        workout.CopyFromXML(*workoutNode);
        workout.WID = -1;
        workout.WDate = -1; // always a template

        // Read every exercise first, so that a damaged one changes nothing.
        std::vector<TDrill> carried;
        if (const XMLNode *drills = ItemXML.FindNode(u"IED")) {
            for (const auto &child : drills->Children) {
                TDrill drill;
                DrillFromExportXML(*child, drill);
                ClearForeignValues(drill);
                carried.push_back(std::move(drill));
            }
        }
        for (TDrill &drill : carried) {
            const int32_t exported = -drill.DID; // the identifier the template's lines carry
            int32_t local;
            // Exercises are matched by name: an active one is reused, else a deleted one is
            // restored, else the package's exercise is added.
            if (TDrill *active = FindDrillByName(ActiveDrills(), drill.Name)) {
                local = active->DID;
            } else if (TDrill *deleted = FindDrillByName(DeletedDrills(), drill.Name)) {
                local = deleted->DID;
                RestoreDrill(local, false);
            } else {
                local = AddImportedDrill(std::move(drill))->DID;
            }
            // Example: package exercises 7 and 3 map to local 3 and 9. Lines with 7 become -3, so
            // the second pass, looking for 3, leaves them alone and changes only the lines that
            // carried 3 to -9.
            for (int i = 0; i < workout.LineCount(); ++i) {
                if (TDrillSet *line = workout.SetAt(i); line && line->WDrillID == exported)
                    line->WDrillID = -local; // negative: not matched again
            }
        }
        // Turns the marked identifiers positive again; -1 still means a line without an exercise.
        for (int i = 0; i < workout.LineCount(); ++i) {
            if (TDrillSet *line = workout.SetAt(i); line && line->WDrillID < -1)
                line->WDrillID = -line->WDrillID;
        }
        // Held until EndImport, which writes it after the exercises.
        m_pending.push_back(std::move(workout));
    }

    void EndImport() override
    {
        SortDrills();
        // The exercises first: a template is written only once its exercises
        // are on disk, so that none refers to an exercise that is not there.
        std::vector<TWorkout> pending = std::move(m_pending);
        // m_pending is emptied before anything is written, so a failed end does not write these
        // templates again at the next import.
        m_pending.clear();
        // Any failure is caught so the template store is still closed or committed, and the error
        // is raised again afterwards.
        std::exception_ptr failure;
        try {
            m_drills.End(DrillDBOpen(), [] { DrillDB().Commit(); }, [] { CloseDrillDB(); });
            for (TWorkout &workout : pending)
                SaveTemplate(workout, false);
        } catch (...) {
            failure = std::current_exception();
        }
        m_templates.End(TemplateDBOpen(), [] { CommitTemplateDB(); }, [] { CloseTemplateDB(); });
        if (failure)
            std::rethrow_exception(failure);
    }

protected:
    QString RootName() const override { return QStringLiteral("IEW"); }

private:
    TImportFile m_drills;
    TImportFile m_templates;
    /** The templates read in this import, written at its end. */
    std::vector<TWorkout> m_pending;
};

} // namespace

// One instance of each kind, in this order.
std::vector<std::unique_ptr<TIEBase>> CreateIEKinds()
{
    std::vector<std::unique_ptr<TIEBase>> kinds;
    kinds.push_back(std::make_unique<TIEFood>());
    kinds.push_back(std::make_unique<TIERecipe>());
    kinds.push_back(std::make_unique<TIEMenu>());
    kinds.push_back(std::make_unique<TIEDrill>());
    kinds.push_back(std::make_unique<TIESport>());
    kinds.push_back(std::make_unique<TIEWorkout>());
    return kinds;
}

// ---------------------------------------------------------------------------
// The package file

TPackage::TPackage(const QString &FileName)
    : m_fileName(FileName),
      m_db(std::make_unique<XMLDB>(FileName, PackageSubSign))
{}

TPackage::~TPackage()
{
    try {
        Close();
    } catch (const EKorvaneError &) {
        // The file stays as it was before the failed commit.
    }
}

XMLNode *TPackage::Header() const
{
    // The header is the record at the fixed header identifier; none while the package is closed.
    return m_db ? m_db->Load(PackageHeaderID, DataPassString(), PackageHeaderDate) : nullptr;
}

TPackageState TPackage::OpenPackage(const QString &Password)
{
    if (!m_db)
        throw EInternalError(QStringLiteral("the package is closed"));
    m_items.clear();
    // An empty database is a new package: it gets a header with the format level and, unless the
    // password is blank, the password.
    if (m_db->XMList().empty()) {
        auto header = std::make_unique<XMLNode>(QStringLiteral("IEKVP"));
        header->AddAttrI(QStringLiteral("REQ"), PackageFormatLevel);
        if (!Password.trimmed().isEmpty())
            header->AddAttr(QStringLiteral("PASS"), Password);
        m_db->Save(std::move(header), PackageHeaderID, DataPassString(), PackageHeaderDate);
        return psOpen;
    }
    try {
        // Checked in this order: a missing or foreign header, a newer format level, then the
        // password, which must match exactly.
        const XMLNode *header = Header();
        if (!header || header->Name != u"IEKVP" || !header->FindAttr(u"REQ"))
            return psUnreadable;
        if (header->GetAttrI(u"REQ") > PackageFormatLevel)
            return psNeedsNewer;
        if (const XMLAttr *pass = header->FindAttr(u"PASS"); pass && pass->Value != Password)
            return psBadPassword;
        std::vector<TIEXML> items;
        // Items are cloned into a local list first, so on failure m_items stays empty, as cleared
        // above.
        ForEachRecord(*m_db, [&items](int32_t id, const XMLNode &node) { items.push_back({id, node.Clone()}); });
        m_items = std::move(items);
    } catch (const EInvalidXMLFile &) {
        return psUnreadable;
    } catch (const EXMLIOError &) {
        return psUnreadable;
    }
    return psOpen;
}

void TPackage::AddPackageItem(std::unique_ptr<XMLNode> Node)
{
    if (!m_db)
        throw EInternalError(QStringLiteral("the package is closed"));
    // The item gets a free identifier in the item range, and a clone is listed before the node
    // itself passes to Save.
    const int32_t id = m_db->GetFreeID(FirstPackageItemID, LastPackageItemID);
    m_items.push_back({id, Node->Clone()});
    m_db->Save(std::move(Node), id, DataPassString(), 0);
}

void TPackage::SetPackagePassword(const QString &Text)
{
    const XMLNode *old = Header();
    if (!old)
        throw EInternalError(QStringLiteral("the package has no header"));
    auto header = std::make_unique<XMLNode>(QStringLiteral("IEKVP"));
    // The new header keeps the old format level and replaces only the password; a blank text
    // removes it.
    header->AddAttrI(QStringLiteral("REQ"), old->GetAttrI(u"REQ"));
    if (!Text.trimmed().isEmpty())
        header->AddAttr(QStringLiteral("PASS"), Text);
    m_db->Save(std::move(header), PackageHeaderID, DataPassString(), PackageHeaderDate);
}

bool TPackage::HasPassword() const
{
    const XMLNode *header = Header();
    return header && header->FindAttr(u"PASS");
}

void TPackage::DeleteItem(int Index)
{
    if (!m_db || Index < 0 || Index >= int(m_items.size()))
        throw EInternalError(QStringLiteral("no such package item"));
    // The record goes before its list entry; later items move down one index.
    m_db->Delete(m_items[size_t(Index)].ID, 0);
    m_items.erase(m_items.begin() + Index);
}

void TPackage::Commit()
{
    // Does nothing once the package is closed.
    if (m_db)
        m_db->Commit();
}

void TPackage::Close()
{
    // After Close, m_db is empty: a second Close returns at once, and OpenPackage and
    // AddPackageItem throw.
    m_items.clear();
    if (!m_db)
        return;
    // Should the commit fail, the database goes while the error unwinds, which
    // leaves the file as it was.
    std::unique_ptr<XMLDB> db = std::move(m_db);
    db->Commit();
}

} // namespace korvane
