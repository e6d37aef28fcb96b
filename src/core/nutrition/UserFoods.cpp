/*
 * Keeps the user's own foods: their stored form as "UFood" records in a record store over
 * "UA.DAT", their load into the user-foods category of the food tree, saving and deleting by
 * record identifier, and per-serving editing. FID -1 marks a food that has no record; SaveUserFood
 * gives it a new identifier and DeleteUserFood sets it back to -1. TUserFoodEdit runs one edit: a
 * new food it owns until saved, an existing food with a backup that Cancel restores, or a listed
 * copy that Cancel removes. Save writes the record before the list changes, and an edit destroyed
 * without Save is cancelled.
 */
#include "UserFoods.h"

#include "FoodDB.h"
#include "FrequentFoods.h"
#include "RecordStore.h"

#include "core/app/DataFolder.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <algorithm>

namespace korvane {

TUserFood::TUserFood(QString N) : TFoodItem(std::move(N)) {}

// The category index is taken from where the source food sits.
TUserFood::TUserFood(const TFoodItem &FItem) : TFoodItem(FItem), CategoryID(CategoryIndexOf(FItem)) {}

// Copies the fields listed here; Recepta is not among them. Cancel uses this to restore the
// backup.
void TUserFood::Overwrite(const TUserFood &UFItem)
{
    Name = UFItem.Name;
    Energy = UFItem.Energy;
    Proteins = UFItem.Proteins;
    Fats = UFItem.Fats;
    Carbs = UFItem.Carbs;
    Alcohol = UFItem.Alcohol;
    EN = UFItem.EN;
    Fiber = UFItem.Fiber;
    ServingSize = UFItem.ServingSize;
    Weights = UFItem.Weights;
    FID = UFItem.FID;
    CategoryID = UFItem.CategoryID;
}

// ---------------------------------------------------------------------------
// The stored form

std::unique_ptr<XMLNode> UserFoodToXML(const TUserFood &Food)
{
    auto node = std::make_unique<XMLNode>(QStringLiteral("UFood"));
    AddFoodAttrs(*node, Food);
    node->AddAttrI(QStringLiteral("CategoryID"), Food.CategoryID);
    // Written only when it differs from the default, and UserFoodFromXML brings the default back
    // when it is absent, so the value survives the round trip.
    if (Food.ServingSize != DefaultServingSize)
        node->AddAttrF(QStringLiteral("ServingSize"), Food.ServingSize);
    // A user food carries no recipe: its children are its units only.
    for (const TWeightItem &unit : Food.Weights) {
        XMLNode *w = node->AddNode(QStringLiteral("w"));
        w->AddAttrF(QStringLiteral("mod"), unit.Quant);
        w->AddAttr(QStringLiteral("desc"), unit.Name);
        w->AddAttrF(QStringLiteral("gr"), unit.Grams);
    }
    return node;
}

// Every child is read as a unit, and any recipe the food held is dropped.
void UserFoodFromXML(const XMLNode &Node, TUserFood &Food)
{
    ReadFoodNutrients(Node, Food);
    Food.CategoryID = Node.GetAttrI(u"CategoryID");
    Food.ServingSize = Node.FindAttr(u"ServingSize") ? Node.GetAttrF(u"ServingSize") : DefaultServingSize;
    Food.Recepta.reset();
    Food.Weights.clear();
    for (const auto &w : Node.Children)
        Food.Weights.append(TWeightItem(w->GetAttrSL(u"desc"), w->GetAttrF(u"mod"), w->GetAttrF(u"gr")));
}

// ---------------------------------------------------------------------------
// The file

QString UserFoodsFile()
{
    return DataFile(QStringLiteral("UA.DAT"));
}

namespace {

TRecordStore &Store()
{
    // Made on first use; the file name function is called again at each open.
    static TRecordStore store(UserFoodsFile, UserFoodsSubSign);
    return store;
}

} // namespace

void OpenUserFoodsStore()
{
    Store().Open();
}

void CloseUserFoodsStore()
{
    Store().Close();
}

void LoadUserFoods(TFoodList &Category)
{
    Store().Use([&Category](XMLDB &db) {
        ForEachRecord(db, [&Category](int32_t id, const XMLNode &node) {
            auto food = std::make_unique<TUserFood>();
            UserFoodFromXML(node, *food);
            // The record identifier becomes the food's FID, which later saves and deletes use.
            food->FID = id;
            Category.FList.push_back(std::move(food));
        });
    });
}

void SaveUserFood(TUserFood &Food)
{
    CheckFoodStoresWritable();
    Store().Use([&Food](XMLDB &db) {
        // The identifier is taken inside the same Use, from the database that then stores the
        // record.
        if (Food.FID == -1)
            Food.FID = NewRecordID(db);
        db.Save(UserFoodToXML(Food), Food.FID, DataPassString(), 0);
    });
}

void DeleteUserFood(TUserFood &Food)
{
    CheckFoodStoresWritable();
    // A food that was never stored only passes the writability check.
    if (Food.FID == -1)
        return;
    Store().Use([&Food](XMLDB &db) { db.Delete(Food.FID, 0); });
    // Reset so that saving the food again makes a new record.
    Food.FID = -1;
}

// ---------------------------------------------------------------------------
// Editing

TNutrientValues ValuesPerServing(const TFoodItem &Food, double ServingSize)
{
    // Foods hold values per 100 g: a 250 g serving of a food with 80 kcal per 100 g gives 200
    // kcal.
    const double x = ServingSize / 100;
    TNutrientValues v;
    v.Energy = Food.Energy * x;
    v.Proteins = Food.Proteins * x;
    v.Fats = Food.Fats * x;
    v.Carbs = Food.Carbs * x;
    v.Alcohol = Food.Alcohol * x;
    v.Fiber = Food.Fiber * x;
    for (int i = 0; i < ExtraNutrientCount; ++i)
        v.EN[i] = Food.EN[i] * x;
    return v;
}

void SetValuesPerServing(TFoodItem &Food, const TNutrientValues &Values, double ServingSize)
{
    // Written as a negation so that NaN is rejected with 0 and negative sizes.
    if (!(ServingSize > 0))
        throw EInternalError(QStringLiteral("a serving size must be greater than 0"));
    // The inverse of ValuesPerServing: 200 kcal per 250 g serving gives 80 kcal per 100 g.
    const auto per100 = [ServingSize](double value) { return value * 100 / ServingSize; };
    Food.Energy = per100(Values.Energy);
    Food.Proteins = per100(Values.Proteins);
    Food.Fats = per100(Values.Fats);
    Food.Carbs = per100(Values.Carbs);
    Food.Alcohol = per100(Values.Alcohol);
    Food.Fiber = per100(Values.Fiber);
    for (int i = 0; i < ExtraNutrientCount; ++i)
        Food.EN[i] = per100(Values.EN[i]);
}

QString NewFoodName()
{
    return QStringLiteral("A new food");
}

namespace {

TFoodList &UserFoodsList()
{
    TFoodList *list = RequireFoodTree().UserFoodsCategory();
    if (!list)
        throw EInternalError(QStringLiteral("the food tree has no category of user foods"));
    return *list;
}

// Matches by address and hands back ownership; nullptr when the item is not in the list.
std::unique_ptr<TFoodItem> TakeFromList(TFoodList &List, const TFoodItem &Food)
{
    const auto at = std::find_if(List.FList.begin(), List.FList.end(),
                                 [&Food](const std::unique_ptr<TFoodItem> &f) { return f.get() == &Food; });
    if (at == List.FList.end())
        return nullptr;
    std::unique_ptr<TFoodItem> taken = std::move(*at);
    List.FList.erase(at);
    return taken;
}

TFrequentFood *FrequentFoodNamed(const TFoodItem &Food)
{
    if (!FrequentFoodsLoaded())
        return nullptr;
    const int at = FindFrequentFood(Food);
    return at >= 0 ? FrequentFoods()[size_t(at)].get() : nullptr;
}

} // namespace

std::unique_ptr<TUserFoodEdit> TUserFoodEdit::NewFood()
{
    // A food made without the food database could be stored but never listed.
    const int userFoods = RequireFoodTree().UserFoodsIndex();
    std::unique_ptr<TUserFoodEdit> edit(new TUserFoodEdit);
    // Owned by the edit and listed only once Save has written it.
    edit->m_owned = std::make_unique<TUserFood>(NewFoodName());
    edit->m_owned->CategoryID = userFoods;
    edit->m_food = edit->m_owned.get();
    return edit;
}

std::unique_ptr<TUserFoodEdit> TUserFoodEdit::EditFood(TUserFood &Food)
{
    std::unique_ptr<TUserFoodEdit> edit(new TUserFoodEdit);
    edit->m_food = &Food;
    // The backup is what Cancel restores; the frequent-food entry is found before any change is
    // made.
    edit->m_backup = std::make_unique<TUserFood>(Food);
    edit->m_frequent = FrequentFoodNamed(Food);
    return edit;
}

std::unique_ptr<TUserFoodEdit> TUserFoodEdit::EditACopy(const TFoodItem &Food)
{
    const auto *entry = dynamic_cast<const TSFoodItem *>(&Food);
    const TFoodItem &source = entry && entry->Original ? *entry->Original : Food;
    // A recipe gives no edit.
    if (source.Recepta)
        return nullptr;
    std::unique_ptr<TUserFood> copy;
    if (const auto *userFood = dynamic_cast<const TUserFood *>(&source)) {
        copy = std::make_unique<TUserFood>(*userFood);
        copy->FID = -1;
    } else {
        copy = std::make_unique<TUserFood>(source);
    }
    copy->Name = QStringLiteral("A Copy of ") + source.Name;
    TFoodList &list = UserFoodsList();
    TUserFood &listed = *copy;
    // Listed at once, so a cancelled edit must take it out again.
    list.FList.push_back(std::move(copy));
    std::unique_ptr<TUserFoodEdit> edit = EditFood(listed);
    edit->m_listedCopy = true;
    return edit;
}

TUserFoodEdit::~TUserFoodEdit()
{
    if (!m_done) {
        try {
            Cancel();
        } catch (...) {
            // Nothing of a cancelled edit was written; the food list keeps the copy.
        }
    }
}

void TUserFoodEdit::Save(const TNutrientValues &PerServing, double ServingSize, const QList<TWeightItem> &Units)
{
    if (m_done)
        throw EInternalError(QStringLiteral("the food edit has ended"));
    // Where the food would be listed, before anything is written.
    TFoodList &list = UserFoodsList();
    // When SaveUserFood below throws, m_done stays false, so the destructor's Cancel restores the
    // backup over these changed values.
    SetValuesPerServing(*m_food, PerServing, ServingSize);
    m_food->ServingSize = ServingSize;
    m_food->Weights = Units;
    SaveUserFood(*m_food);
    if (m_owned) {
        // A new food joins the list only after its record was written.
        list.FList.push_back(std::move(m_owned));
    } else {
        if (m_frequent)
            m_frequent->Update(*m_food);
        m_backup.reset();
    }
    m_done = true;
}

void TUserFoodEdit::Cancel()
{
    if (m_done)
        return;
    // Set first so that a step below that throws is not retried by the destructor.
    m_done = true;
    if (m_owned) {
        m_owned.reset();
    } else if (m_listedCopy) {
        TFoodTree *tree = FoodTree();
        if (TFoodList *list = tree ? tree->UserFoodsCategory() : nullptr)
            TakeFromList(*list, *m_food);
    } else if (m_backup) {
        m_food->Overwrite(*m_backup);
    }
    m_food = nullptr;
}

bool DeleteUserFoodFromTree(TUserFood &Food)
{
    TFoodTree *tree = FoodTree();
    TFoodList *list = tree ? tree->UserFoodsCategory() : nullptr;
    // Returns false, deleting nothing, when the food is not in the user-foods list.
    if (!list || std::none_of(list->FList.begin(), list->FList.end(), [&Food](const std::unique_ptr<TFoodItem> &f) {
            return f.get() == &Food;
        }))
        return false;
    // The record goes first, so a failing delete leaves the food listed; on success Food is
    // destroyed with the list entry.
    DeleteUserFood(Food);
    TakeFromList(*list, Food);
    return true;
}

QString DeleteFoodQuestion(const TFoodItem &Food)
{
    return QStringLiteral("Do you really want to delete ") + Food.Name + QStringLiteral("?");
}

} // namespace korvane
