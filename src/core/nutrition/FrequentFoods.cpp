/*
 * Keeps the logged-in user's frequent foods in one static state: the folder, a record store over
 * the user's file, and an owned list of entries. OpenFrequentFoods must come before loading or
 * saving, because OpenDatabase throws while no store is open. LoadFrequentFoods reads every record
 * once and sorts the list by usage. Entries are matched by upper-case name. CountFoodUse and
 * AddToFavourites find or append an entry, store it at once and re-sort, so list positions from
 * FindFrequentFood hold only until the next sort. The entries are heap objects, so their addresses
 * survive sorting; RemoveFrequentFood destroys one.
 */
#include "FrequentFoods.h"

#include "RecordStore.h"

#include "core/app/BoolText.h"
#include "core/app/UsersData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace korvane {

TFrequentFood::TFrequentFood(const TFoodItem &FItem) : TFoodItem(FItem) {}

void TFrequentFood::Update(const TFoodItem &Food)
{
    // The assignment of the food part copies the recipe too, or drops it.
    TFoodItem::operator=(Food);
    // Each update is written to the store immediately.
    SaveFrequentFood(*this);
}

std::unique_ptr<XMLNode> FrequentFoodToXML(const TFrequentFood &Food)
{
    auto node = std::make_unique<XMLNode>(QStringLiteral("FFood"));
    AddFoodAttrs(*node, Food);
    node->AddAttrI(QStringLiteral("UsageCount"), Food.UsageCount);
    AddAttrB(*node, QStringLiteral("Showed"), Food.Showed);
    AddFoodChildren(*node, Food);
    return node;
}

void FrequentFoodFromXML(const XMLNode &Node, TFrequentFood &Food)
{
    FoodFromXML(Node, Food);
    Food.UsageCount = Node.GetAttrI(u"UsageCount");
    // "0" is false and any other number true.
    Food.Showed = Node.GetAttrI(u"Showed") != 0;
}

QString FrequentFoodsFile(const QString &UserFolder)
{
    return QDir(UserFolder).filePath(QStringLiteral("FF.DAT"));
}

namespace {

struct TFrequentState
{
    // Lets OpenFrequentFoods skip reopening the same folder.
    QString Folder;
    std::unique_ptr<TRecordStore> Store;
    // Distinguishes an empty loaded list from one never read.
    bool Loaded = false;
    std::vector<std::unique_ptr<TFrequentFood>> List;
};

TFrequentState &State()
{
    static TFrequentState state;
    return state;
}

XMLDB &OpenDatabase()
{
    if (!State().Store || !State().Store->IsOpen())
        throw EInternalError(QStringLiteral("the frequent foods are not open"));
    return *State().Store->Database();
}

bool SameName(const TFoodItem &a, const TFoodItem &b)
{
    return a.UpperName() == b.UpperName();
}

// The food an entry of a list stands for: a search entry's database food.
const TFoodItem &SourceOf(const TFoodItem &Entry)
{
    const auto *entry = dynamic_cast<const TSFoodItem *>(&Entry);
    // A search entry that has an Original gives that database food; any other entry stands for
    // itself.
    return entry && entry->Original ? *entry->Original : Entry;
}

TFrequentFood &Append(const TFoodItem &Entry)
{
    auto food = std::make_unique<TFrequentFood>(SourceOf(Entry));
    TFrequentFood &added = *food;
    // Owned through unique_ptr so the returned reference stays valid across later sorts.
    State().List.push_back(std::move(food));
    return added;
}

template <class Less>
void SortList(Less less)
{
    auto &list = State().List;
    // Stable, so entries that compare equal, such as equal usage counts, keep their previous
    // relative order.
    std::stable_sort(list.begin(), list.end(),
                     [&less](const std::unique_ptr<TFrequentFood> &a, const std::unique_ptr<TFrequentFood> &b) {
                         return less(*a, *b);
                     });
}

} // namespace

void OpenFrequentFoods(const QString &UserFolder)
{
    TFrequentState &state = State();
    // The same folder still open: nothing is closed or reopened.
    if (state.Store && state.Store->IsOpen() && state.Folder == UserFolder)
        return;
    CloseFrequentFoods();
    state.Folder = UserFolder;
    // The store gets a function that yields the path, bound to this folder.
    state.Store =
        std::make_unique<TRecordStore>([UserFolder] { return FrequentFoodsFile(UserFolder); }, FrequentFoodsSubSign);
    state.Store->Open();
}

void CommitFrequentFoods()
{
    if (State().Store)
        State().Store->Commit();
}

void CloseFrequentFoods()
{
    TFrequentState &state = State();
    state.List.clear();
    state.Loaded = false;
    // The store is moved out before Close, so the state is already empty even if Close throws.
    std::unique_ptr<TRecordStore> store = std::move(state.Store);
    state.Folder.clear();
    if (store)
        store->Close();
}

void LoadFrequentFoods()
{
    TFrequentState &state = State();
    if (state.Loaded)
        return;
    // Records are read into a local list; a damaged record throws before state.List is replaced or
    // Loaded set.
    std::vector<std::unique_ptr<TFrequentFood>> list;
    ForEachRecord(OpenDatabase(), [&list](int32_t id, const XMLNode &node) {
        auto food = std::make_unique<TFrequentFood>();
        FrequentFoodFromXML(node, *food);
        // The entry's identifier is the record's identifier, so later saves overwrite that record.
        food->FID = id;
        list.push_back(std::move(food));
    });
    state.List = std::move(list);
    state.Loaded = true;
    SortFrequentFoodsByUsage();
}

bool FrequentFoodsLoaded()
{
    return State().Loaded;
}

std::vector<std::unique_ptr<TFrequentFood>> &FrequentFoods()
{
    return State().List;
}

void SaveFrequentFood(TFrequentFood &Food)
{
    XMLDB &db = OpenDatabase();
    // An entry never stored gets a fresh record identifier before its first save.
    if (Food.FID == -1)
        Food.FID = NewRecordID(db);
    db.Save(FrequentFoodToXML(Food), Food.FID, DataPassString(), 0);
}

int FindFrequentFood(const TFoodItem &Food)
{
    const auto &list = State().List;
    // Linear scan in list order; the first entry of the name wins.
    for (size_t i = 0; i < list.size(); ++i) {
        if (SameName(*list[i], Food))
            return int(i);
    }
    return -1;
}

void CountFoodUse(const TFoodItem &Entry)
{
    const int at = FindFrequentFood(Entry);
    if (at < 0) {
        // A new entry starts with the default count and is appended without re-sorting.
        SaveFrequentFood(Append(Entry));
        return;
    }
    TFrequentFood &food = *State().List[size_t(at)];
    ++food.UsageCount;
    // Greater than 10, so the use that raises the count from 10 to 11 makes it a favourite. Showed
    // is never cleared here.
    if (food.UsageCount > FavouriteUsageCount)
        food.Showed = true;
    SaveFrequentFood(food);
    SortFrequentFoodsByUsage();
}

void AddToFavourites(const TFoodItem &Entry)
{
    const int at = FindFrequentFood(Entry);
    if (at < 0) {
        TFrequentFood &food = Append(Entry);
        food.Showed = true;
        SaveFrequentFood(food);
        return;
    }
    TFrequentFood &food = *State().List[size_t(at)];
    food.Showed = true;
    SaveFrequentFood(food);
    SortFrequentFoodsByUsage();
}

void RemoveFrequentFood(TFrequentFood &Entry)
{
    if (Entry.FID != -1) {
        // The record is deleted first and FID reset, so a failed delete leaves the entry in the
        // list.
        OpenDatabase().Delete(Entry.FID, 0);
        Entry.FID = -1;
    }
    auto &list = State().List;
    // Found by address, not by name; erase destroys the object Entry refers to.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&Entry](const std::unique_ptr<TFrequentFood> &f) { return f.get() == &Entry; });
    if (at != list.end())
        list.erase(at);
}

void SortFrequentFoods(int Column)
{
    if (Column == 0) {
        SortList([](const TFrequentFood &a, const TFrequentFood &b) {
            return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
        });
        return;
    }
    // The absolute value of the code picks the field and its sign the direction, for example -4
    // sorts by energy largest first. Any other code leaves the list as it is.
    double TFoodItem::*value = nullptr;
    switch (std::abs(Column)) {
    case 1: value = &TFoodItem::Proteins; break;
    case 2: value = &TFoodItem::Fats; break;
    case 3: value = &TFoodItem::Carbs; break;
    case 4: value = &TFoodItem::Energy; break;
    default: return;
    }
    if (Column > 0)
        SortList([value](const TFrequentFood &a, const TFrequentFood &b) { return a.*value < b.*value; });
    else
        SortList([value](const TFrequentFood &a, const TFrequentFood &b) { return a.*value > b.*value; });
}

void SortFrequentFoodsByUsage()
{
    SortList([](const TFrequentFood &a, const TFrequentFood &b) { return a.UsageCount > b.UsageCount; });
}

std::vector<TFrequentFood *> FavouriteFoods()
{
    std::vector<TFrequentFood *> favourites;
    for (const auto &food : State().List) {
        if (food->Showed)
            favourites.push_back(food.get());
    }
    return favourites;
}

TFrequentUsage FrequentFoodsUsage()
{
    // Before loading, or with no entries, a default-constructed lookup is returned.
    if (!State().Loaded || State().List.empty())
        return {};
    // A snapshot for one search: names are matched upper-cased, the first
    // (most used) entry of a name wins.
    QHash<QString, int> usage;
    usage.reserve(qsizetype(State().List.size()));
    for (const auto &food : State().List) {
        // Keeps the count of the first entry of each name in the current list order.
        if (!usage.contains(food->UpperName()))
            usage.insert(food->UpperName(), food->UsageCount);
    }
    // The hash is moved into the lookup, so later changes to the list do not affect it.
    return [usage = std::move(usage)](const QString &UpperName) -> std::optional<int> {
        const auto it = usage.constFind(UpperName);
        if (it == usage.constEnd())
            return std::nullopt;
        return *it;
    };
}

int UpgradeFrequentFoods()
{
    int changed = 0;
    for (const auto &food : State().List) {
        // Entries that already have the extra nutrients are skipped.
        if (!HasNoExtraNutrients(*food))
            continue;
        bool filled = false;
        if (food->Recepta) {
            for (const auto &ingredient : food->Recepta->Ingredients)
                filled = FillFromDatabase(*ingredient, true) || filled;
            if (filled)
                food->DietCompRecalc();
        } else {
            filled = FillFromDatabase(*food, true);
        }
        if (filled) {
            SaveFrequentFood(*food);
            ++changed;
        }
    }
    return changed;
}

void UpgradeFrequentFoodsOnce(TUser &User)
{
    if (User.UFreqFoodsUpgraded)
        return;
    UpgradeFrequentFoods();
    // The entries reach the disk before the account says they were upgraded.
    CommitFrequentFoods();
    User.UFreqFoodsUpgraded = true;
    // Saving the account records the flag, so the upgrade is not repeated at the next login.
    User.SaveLogFile();
}

} // namespace korvane
