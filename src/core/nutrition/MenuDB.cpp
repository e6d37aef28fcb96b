/*
 * Converts a day's meals to and from FoodLog elements, and keeps a menu store over a shared data
 * file through a static record store with a list loaded once. Menus are saved and deleted record
 * by record and can be reloaded in place. Portions that lack the extra nutrients are filled from
 * the food database, and changed menus are written back. The default meals are kept per user
 * folder in a file with in-memory state: the standard six when the file is missing or damaged,
 * sorted and written whenever they are replaced.
 */
#include "MenuDB.h"

#include "FoodDB.h"
#include "RecordStore.h"

#include "core/app/DataFolder.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace korvane {

// ---------------------------------------------------------------------------
// The FoodLog element

std::unique_ptr<XMLNode> FoodLogToXML(const TDaysMeals &Log)
{
    auto node = std::make_unique<XMLNode>(QStringLiteral("FoodLog"));
    node->AddAttrF(QStringLiteral("ForDate"), Log.ForDate);
    // An empty menu name or note gets no attribute at all.
    if (!Log.MenuName.isEmpty())
        node->AddAttr(QStringLiteral("MenuName"), Log.MenuName);
    if (!Log.MenuNotes.isEmpty())
        node->AddAttr(QStringLiteral("MenuNotes"), Log.MenuNotes);
    for (const auto &meal : Log.Meals) {
        XMLNode *m = node->AddNode(QStringLiteral("MealInfo"));
        m->AddAttr(QStringLiteral("Name"), meal->MealName);
        m->AddAttrF(QStringLiteral("TOD"), meal->TOD);
        for (const auto &portion : meal->WFL)
            m->AddNode(WFoodToXML(*portion));
    }
    return node;
}

std::unique_ptr<TDaysMeals> FoodLogFromXML(const XMLNode &Element)
{
    auto log = std::make_unique<TDaysMeals>();
    log->ForDate = ReadDate(Element, u"ForDate");
    log->MenuName = Element.GetAttrS(u"MenuName");
    log->MenuNotes = Element.GetAttrS(u"MenuNotes");
    log->Meals.reserve(Element.Children.size());
    for (const auto &m : Element.Children) {
        // Every child is read as a meal and every grandchild as a portion; element names are not
        // checked.
        const double tod = m->GetAttrF(u"TOD");
        auto meal = std::make_unique<TMeal>(m->GetAttrSL(u"Name"), tod);
        meal->WFL.reserve(m->Children.size());
        for (const auto &p : m->Children) {
            auto portion = std::make_unique<TWFoodItem>();
            WFoodFromXML(*p, *portion);
            meal->WFL.push_back(std::move(portion));
        }
        log->Meals.push_back(std::move(meal));
    }
    return log;
}

void SortMealsByTime(TDaysMeals &Log)
{
    // Stable, so meals at equal times keep their order.
    std::stable_sort(Log.Meals.begin(), Log.Meals.end(),
                     [](const std::unique_ptr<TMeal> &a, const std::unique_ptr<TMeal> &b) { return a->TOD < b->TOD; });
}

// ---------------------------------------------------------------------------
// The menu store

QString MenusFile()
{
    return DataFile(QStringLiteral("FM.DAT"));
}

namespace {

TRecordStore &Store()
{
    // Built on first use with the path function and the kind tag.
    static TRecordStore store(MenusFile, MenusSubSign);
    return store;
}

struct TMenuState
{
    bool Loaded = false;
    std::vector<std::unique_ptr<TDaysMeals>> List;
};

TMenuState &Menus()
{
    static TMenuState state;
    return state;
}

} // namespace

void OpenMenuStore()
{
    Store().Open();
}

void CloseMenuStore()
{
    Store().Close();
}

void CommitMenuStore()
{
    Store().Commit();
}

void LoadMenus()
{
    // Read only once; FreeMenus resets Loaded so that the next call reads the store again.
    if (Menus().Loaded)
        return;
    // Built locally, so a failing record leaves the previous list and Loaded unchanged.
    std::vector<std::unique_ptr<TDaysMeals>> list;
    Store().Use([&list](XMLDB &db) {
        ForEachRecord(db, [&list](int32_t id, const XMLNode &node) {
            std::unique_ptr<TDaysMeals> menu = FoodLogFromXML(node);
            // The menu's identifier is its record identifier; SaveMenu overwrites that record.
            menu->MID = id;
            list.push_back(std::move(menu));
        });
    });
    Menus().List = std::move(list);
    Menus().Loaded = true;
}

void FreeMenus()
{
    Menus().List.clear();
    Menus().Loaded = false;
}

std::vector<std::unique_ptr<TDaysMeals>> &MenuList()
{
    return Menus().List;
}

void SaveMenu(TDaysMeals &Menu)
{
    // The writability check runs before anything else, even for a menu that is then not deleted.
    CheckFoodStoresWritable();
    Store().Use([&Menu](XMLDB &db) {
        if (Menu.MID == -1)
            Menu.MID = NewRecordID(db);
        db.Save(FoodLogToXML(Menu), Menu.MID, DataPassString(), 0);
    });
}

void DeleteMenu(TDaysMeals &Menu)
{
    CheckFoodStoresWritable();
    if (Menu.MID == -1)
        return;
    Store().Use([&Menu](XMLDB &db) { db.Delete(Menu.MID, 0); });
    // Reset so that a later SaveMenu stores the menu as a new record.
    Menu.MID = -1;
}

TDaysMeals *ReloadMenu(TDaysMeals &Menu)
{
    if (Menu.MID == -1)
        return nullptr;
    // Only a menu held in the list, matched by MID, can be reloaded.
    auto &list = Menus().List;
    const int32_t id = Menu.MID;
    const auto at =
        std::find_if(list.begin(), list.end(), [id](const std::unique_ptr<TDaysMeals> &m) { return m->MID == id; });
    if (at == list.end())
        return nullptr;
    std::unique_ptr<TDaysMeals> fresh;
    Store().Use([id, &fresh](XMLDB &db) {
        const XMLNode *node = db.Load(id, DataPassString(), 0);
        // A record that is not found leaves fresh empty; the function then returns null and the
        // list is unchanged.
        if (!node)
            return;
        try {
            fresh = FoodLogFromXML(*node);
        } catch (const EInvalidXMLFile &e) {
            // Raised again with the record identifier prefixed to the detail.
            throw EInvalidXMLFile({}, QStringLiteral("menu %1: %2").arg(id).arg(e.detail()));
        }
    });
    if (!fresh)
        return nullptr;
    fresh->MID = id;
    // The list's object is destroyed here; @p Menu is that object.
    *at = std::move(fresh);
    // Callers must switch to the returned object, since the old one was destroyed.
    return at->get();
}

// ---------------------------------------------------------------------------
// Enrichment

bool FillDaysMealsFromDatabase(TDaysMeals &Log, bool WithMacros)
{
    bool any = false;
    for (const auto &meal : Log.Meals) {
        for (const auto &portion : meal->WFL) {
            if (!HasNoExtraNutrients(*portion))
                continue;
            if (portion->Recepta) {
                bool filled = false;
                for (const auto &ingredient : portion->Recepta->Ingredients)
                    filled = FillFromDatabase(*ingredient, WithMacros) || filled;
                if (filled)
                    portion->DietCompRecalc();
                any = any || filled;
            } else {
                // any is on the right of ||, so each portion is filled even after an earlier
                // success.
                any = FillFromDatabase(*portion, WithMacros) || any;
            }
        }
    }
    return any;
}

int UpgradeMenus()
{
    int changed = 0;
    for (const auto &menu : Menus().List) {
        // Only menus that actually changed are written.
        if (FillDaysMealsFromDatabase(*menu, true)) {
            SaveMenu(*menu);
            ++changed;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Default meals

std::vector<TMealSlot> StandardMeals()
{
    // A time as a fraction of a day, e.g. 7:30 gives 450 / 1440 = 0.3125.
    const auto at = [](int hours, int minutes) { return (hours * 60 + minutes) / 1440.0; };
    return {
        {QStringLiteral("Breakfast"), at(7, 30)}, {QStringLiteral("Snack 1"), at(10, 0)},
        {QStringLiteral("Lunch"), at(12, 0)},     {QStringLiteral("Snack 2"), at(15, 0)},
        {QStringLiteral("Supper"), at(18, 0)},    {QStringLiteral("Snack 3"), at(21, 0)},
    };
}

QString DefaultMealsFile(const QString &UserFolder)
{
    return QDir(UserFolder).filePath(QStringLiteral("MI.DAT"));
}

namespace {

struct TDefaultMealsState
{
    bool Loaded = false;
    QString Folder;
    std::vector<TMealSlot> Meals;
};

TDefaultMealsState &DefaultMealsState()
{
    static TDefaultMealsState state;
    return state;
}

std::optional<std::vector<TMealSlot>> ReadDefaultMeals(const QString &FileName)
{
    // A missing file gives nullopt, which makes the caller use the standard meals.
    if (!QFileInfo(FileName).isFile())
        return std::nullopt;
    try {
        const auto root = LoadNodeFromFile(FileName, DataPassString());
        if (!root)
            return std::nullopt;
        std::vector<TMealSlot> meals;
        for (const auto &m : root->Children) {
            const double tod = m->GetAttrF(u"TOD");
            // Keeps the magnitude of the fractional part: 2.25 gives 0.25, and -0.25 also gives
            // 0.25.
            meals.push_back({m->GetAttrSL(u"Name"), std::fabs(tod - std::trunc(tod))});
        }
        return meals;
    } catch (const EInvalidXMLFile &) {
        return std::nullopt;
    }
}

} // namespace

void LoadDefaultMeals(const QString &UserFolder)
{
    TDefaultMealsState &state = DefaultMealsState();
    std::optional<std::vector<TMealSlot>> meals = ReadDefaultMeals(DefaultMealsFile(UserFolder));
    state.Meals = meals ? std::move(*meals) : StandardMeals();
    // The folder is remembered so that SaveDefaultMeals writes back to the same file.
    state.Folder = UserFolder;
    state.Loaded = true;
}

void SaveDefaultMeals()
{
    TDefaultMealsState &state = DefaultMealsState();
    // Saving before any load throws rather than writing an empty list.
    if (!state.Loaded)
        throw EInternalError(QStringLiteral("no default meals are loaded"));
    try {
        XMLNode root(QStringLiteral("MealInformation"));
        for (const TMealSlot &meal : state.Meals) {
            XMLNode *m = root.AddNode(QStringLiteral("Meal"));
            m->AddAttr(QStringLiteral("Name"), meal.Name);
            m->AddAttrF(QStringLiteral("TOD"), meal.TOD);
        }
        SaveNodeToFile(root, DefaultMealsFile(state.Folder), DataPassString());
    } catch (const std::bad_alloc &) {
        // Skipped by design: the meals stay as edited for this session.
    }
}

void FreeDefaultMeals()
{
    // Resets everything, Loaded included, so a save before the next load throws.
    DefaultMealsState() = TDefaultMealsState();
}

bool DefaultMealsLoaded()
{
    return DefaultMealsState().Loaded;
}

const std::vector<TMealSlot> &DefaultMeals()
{
    return DefaultMealsState().Meals;
}

void ReplaceDefaultMeals(std::vector<TMealSlot> Meals)
{
    // Sorted by time, equal times in their order, before storing and writing.
    std::stable_sort(Meals.begin(), Meals.end(), [](const TMealSlot &a, const TMealSlot &b) { return a.TOD < b.TOD; });
    DefaultMealsState().Meals = std::move(Meals);
    SaveDefaultMeals();
}

void MergeDefaultMeals(TDaysMeals &Log, const std::vector<TMealSlot> &Defaults)
{
    const auto isDefault = [&Defaults](const QString &name) {
        return std::any_of(Defaults.begin(), Defaults.end(), [&name](const TMealSlot &d) { return d.Name == name; });
    };
    // Drops meals that have no portions and no default name; meals with portions stay whatever
    // their name.
    std::erase_if(Log.Meals,
                  [&isDefault](const std::unique_ptr<TMeal> &m) { return m->WFL.empty() && !isDefault(m->MealName); });
    for (const TMealSlot &slot : Defaults) {
        // Defaults are matched by exact, case-sensitive name, and one missing from the log is
        // added empty at its default time.
        const bool present = std::any_of(Log.Meals.begin(), Log.Meals.end(),
                                         [&slot](const std::unique_ptr<TMeal> &m) { return m->MealName == slot.Name; });
        if (!present)
            Log.Meals.push_back(std::make_unique<TMeal>(slot.Name, slot.TOD));
    }
    // For example, a log with an empty "Brunch" and a "Lunch" with portions, against the defaults
    // Breakfast and Lunch, becomes Breakfast, then Lunch.
    SortMealsByTime(Log);
}

void MergeDefaultMeals(TDaysMeals &Log)
{
    MergeDefaultMeals(Log, DefaultMeals());
}

} // namespace korvane
