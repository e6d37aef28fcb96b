/*
 * Keeps the "Recipes" food category in step with the recipe box file. LoadRecipes reads each
 * record into that category at start-up, while SaveRecipe, DeleteRecipe and UpgradeRecipes write
 * changes back through one shared record store. That store stays open between OpenRecipeBox and
 * CloseRecipeBox; otherwise each Use opens, works and commits on its own. TRecipeWork edits a
 * private copy of a recipe and recomputes its totals on each ingredient change. Its Save writes
 * the copy first and only then moves it into the category, replacing the original when editing.
 */
#include "RecipeDB.h"

#include "FoodDB.h"
#include "FrequentFoods.h"
#include "RecordStore.h"

#include "core/app/DataFolder.h"
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <algorithm>

namespace korvane {

QString RecipeBoxFile()
{
    return DataFile(QStringLiteral("RBOX.DAT"));
}

namespace {

TRecordStore &Store()
{
    // One store per process, built on first call; it keeps the file-name function, so the path is
    // worked out each time the file is opened.
    static TRecordStore store(RecipeBoxFile, RecipeBoxSubSign);
    return store;
}

TFoodList &RecipesList()
{
    // RecipesCategory gives null before the food database is loaded; callers needing the list
    // throw here, while UpgradeRecipes and DeleteRecipeFromBox return quietly.
    TFoodList *list = RecipesCategory();
    if (!list)
        throw EInternalError(QStringLiteral("the food database is not loaded"));
    return *list;
}

TRecepta &RecipePart(TFoodItem &Recipe)
{
    if (!Recipe.Recepta)
        throw EInternalError(QStringLiteral("%1 is not a recipe").arg(Recipe.Name));
    return *Recipe.Recepta;
}

const TFoodItem &SourceOf(const TFoodItem &Food)
{
    // A search entry with an Original stands for its database food, so identity checks and copies
    // use the listed recipe rather than the result entry.
    const auto *entry = dynamic_cast<const TSFoodItem *>(&Food);
    return entry && entry->Original ? *entry->Original : Food;
}

} // namespace

void OpenRecipeBox()
{
    Store().Open();
}

void CloseRecipeBox()
{
    Store().Close();
}

void LoadRecipes()
{
    TFoodList &recipes = RecipesList();
    Store().Use([&recipes](XMLDB &db) {
        ForEachRecord(db, [&recipes](int32_t id, const XMLNode &node) {
            auto recipe = std::make_unique<TFoodItem>();
            FoodFromXML(node, *recipe);
            // ForEachRecord prefixes the record id and file name to any EInvalidXMLFile raised
            // while reading this record.
            if (!recipe->Recepta)
                DamagedRecord(QStringLiteral("%1 holds no recipe").arg(recipe->Name));
            recipe->Recepta->RID = id;
            recipes.FList.push_back(std::move(recipe));
        });
    });
}

void SaveRecipe(TFoodItem &Recipe, bool Commit)
{
    CheckFoodStoresWritable();
    TRecepta &recipe = RecipePart(Recipe);
    // Taken before Use assigns an id, so the rollback below knows this call created the record.
    const bool fresh = recipe.RID == -1;
    Store().Use([&Recipe, &recipe](XMLDB &db) {
        if (recipe.RID == -1)
            recipe.RID = NewRecordID(db);
        db.Save(FoodToXML(Recipe, QStringLiteral("Food")), recipe.RID, DataPassString(), 0);
    });
    // With the box closed, Use has already committed a temporary database, and the Commit below
    // does nothing.
    if (!Commit && Store().IsOpen())
        return;
    // Written through at once, so that a failed write is the save's failure;
    // a new recipe that could not be written leaves no record behind.
    try {
        Store().Commit();
    } catch (...) {
        if (fresh) {
            // A new record whose commit failed is removed and its id reset to -1, so a retry
            // allocates a fresh one.
            if (XMLDB *db = Store().Database())
                db->Delete(recipe.RID, 0);
            recipe.RID = -1;
        }
        throw;
    }
}

void DeleteRecipe(TFoodItem &Recipe)
{
    CheckFoodStoresWritable();
    TRecepta &recipe = RecipePart(Recipe);
    // A recipe never stored has no record to remove; if the commit throws, the RID is kept.
    if (recipe.RID == -1)
        return;
    Store().Use([&recipe](XMLDB &db) { db.Delete(recipe.RID, 0); });
    Store().Commit();
    recipe.RID = -1;
}

int UpgradeRecipes()
{
    TFoodList *recipes = RecipesCategory();
    if (!recipes)
        return 0;
    int changed = 0;
    for (const auto &recipe : recipes->FList) {
        if (!recipe->Recepta || !HasNoExtraNutrients(*recipe))
            continue;
        bool filled = false;
        // The call stands before ||, so every ingredient is filled, not only those up to the first
        // success.
        for (const auto &ingredient : recipe->Recepta->Ingredients)
            filled = FillFromDatabase(*ingredient, true) || filled;
        if (filled) {
            recipe->DietCompRecalc();
            // Commit defaults to true, so each upgraded recipe is committed on its own.
            SaveRecipe(*recipe);
            ++changed;
        }
    }
    return changed;
}

QString ServingsUnitName()
{
    return QStringLiteral("serving(s)");
}

std::unique_ptr<TFoodItem> NewRecipe()
{
    auto recipe = std::make_unique<TFoodItem>(QStringLiteral("A new recipe"));
    recipe->Recepta = std::make_shared<TRecepta>();
    recipe->Recepta->Description = QStringLiteral("Type recipe directions here...");
    recipe->Weights = {TWeightItem(ServingsUnitName(), recipe->Recepta->NumServings, 100)};
    return recipe;
}

QString InvalidServingSizeText()
{
    return QStringLiteral("Invalid serving size");
}

bool SetRecipeServings(TFoodItem &Recipe, const QString &Text)
{
    TRecepta &recipe = RecipePart(Recipe);
    double servings = 0;
    try {
        servings = ParseQuantity(Text);
    } catch (const EConvertError &) {
        return false;
    }
    // Written negated so a NaN also fails; "0" and "100000" are refused, "1/2" gives 0.5.
    if (!(servings > 0 && servings < ServingsLimit))
        return false;
    recipe.ServingsStr = NormalizeQuantityText(Text);
    recipe.NumServings = servings;
    // The first unit's quantity follows the servings, e.g. 4 servings make "serving(s)" quantity
    // 4.
    if (Recipe.Weights.isEmpty())
        Recipe.Weights.append(TWeightItem(ServingsUnitName(), servings, 100));
    else
        Recipe.Weights.first().Quant = servings;
    return true;
}

std::unique_ptr<TWFoodItem> NewPortionOf(const TFoodItem &Food)
{
    auto portion = std::make_unique<TWFoodItem>(SourceOf(Food));
    portion->WIndex = 0;
    // A food without units gets 100; a first unit of quantity 2.5 gives WModifier 2.5 and text
    // "2.5".
    const double amount = portion->Weights.isEmpty() ? 100 : portion->Weights.first().Quant;
    portion->WModifier = amount;
    portion->WModifierString = FormatUserNumber(amount, 2);
    return portion;
}

// ---------------------------------------------------------------------------
// The recipe book's work

std::unique_ptr<TRecipeWork> TRecipeWork::New()
{
    std::unique_ptr<TRecipeWork> work(new TRecipeWork);
    work->m_mode = rmNew;
    work->m_recipe = NewRecipe();
    return work;
}

std::unique_ptr<TRecipeWork> TRecipeWork::Edit(TFoodItem &Recipe)
{
    // Called only for its check: a non-recipe throws before any work exists.
    RecipePart(Recipe);
    std::unique_ptr<TRecipeWork> work(new TRecipeWork);
    work->m_mode = rmEdit;
    work->m_recipe = std::make_unique<TFoodItem>(Recipe);
    work->m_original = &Recipe;
    // The frequent food is looked up only when the list is already loaded, so editing never loads
    // it.
    if (FrequentFoodsLoaded()) {
        const int at = FindFrequentFood(Recipe);
        work->m_frequent = at >= 0 ? FrequentFoods()[size_t(at)].get() : nullptr;
    }
    work->m_recipe->DietCompRecalc();
    return work;
}

std::unique_ptr<TRecipeWork> TRecipeWork::EditACopy(const TFoodItem &Recipe)
{
    const TFoodItem &source = SourceOf(Recipe);
    if (!source.Recepta)
        throw EInternalError(QStringLiteral("%1 is not a recipe").arg(source.Name));
    std::unique_ptr<TRecipeWork> work(new TRecipeWork);
    work->m_mode = rmEditCopy;
    work->m_recipe = std::make_unique<TFoodItem>(source);
    work->m_recipe->Name = QStringLiteral("A copy of ") + source.Name;
    // RID -1 makes SaveRecipe allocate a new record instead of overwriting the source's.
    work->m_recipe->Recepta->RID = -1;
    work->m_recipe->DietCompRecalc();
    return work;
}

QString TRecipeWork::OwnIngredientText()
{
    return QStringLiteral("You cannot add to a recipe its own ingredients!");
}

bool TRecipeWork::CanAddIngredient(const TFoodItem &Food) const
{
    // Only edit mode compares; new recipes and copies may take the source recipe as an ingredient.
    return !(m_mode == rmEdit && &SourceOf(Food) == m_original);
}

void TRecipeWork::AddIngredient(std::unique_ptr<TWFoodItem> Ingredient)
{
    m_recipe->Recepta->Ingredients.push_back(std::move(Ingredient));
    m_recipe->DietCompRecalc();
}

void TRecipeWork::ReplaceIngredient(size_t Index, std::unique_ptr<TWFoodItem> Ingredient)
{
    m_recipe->Recepta->Ingredients.at(Index) = std::move(Ingredient);
    m_recipe->DietCompRecalc();
}

void TRecipeWork::RemoveIngredient(size_t Index)
{
    auto &ingredients = m_recipe->Recepta->Ingredients;
    if (Index >= ingredients.size())
        throw EInternalError(QStringLiteral("no ingredient %1").arg(Index));
    ingredients.erase(ingredients.begin() + std::ptrdiff_t(Index));
    m_recipe->DietCompRecalc();
}

bool TRecipeWork::CanSave() const
{
    // A new recipe needs one ingredient; edits and copies may be saved at once.
    return m_mode != rmNew || !m_recipe->Recepta->Ingredients.empty();
}

TFoodItem &TRecipeWork::Save(const QString &Description)
{
    // Save moves m_recipe into the list, so a second call finds it empty.
    if (!m_recipe)
        throw EInternalError(QStringLiteral("the recipe has been saved already"));
    m_recipe->Recepta->Description = Description;
    m_recipe->DietCompRecalc();
    TFoodList &recipes = RecipesList();
    TFoodItem &saved = *m_recipe;
    // Written first: when the write fails, the listed recipes stay as stored
    // and the work goes on with the recipe unsaved.
    const int32_t storedAs = saved.Recepta->RID;
    try {
        SaveRecipe(saved);
    } catch (...) {
        // Whatever id SaveRecipe assigned before failing is undone, so the unsaved work keeps its
        // former id.
        saved.Recepta->RID = storedAs;
        throw;
    }
    if (m_mode == rmEdit) {
        const auto at = std::find_if(recipes.FList.begin(), recipes.FList.end(),
                                     [this](const std::unique_ptr<TFoodItem> &r) { return r.get() == m_original; });
        // Erasing destroys the original, hence m_original is cleared; the saved recipe goes to the
        // end of the category.
        if (at != recipes.FList.end())
            recipes.FList.erase(at);
        m_original = nullptr;
        if (m_frequent)
            m_frequent->Update(saved);
    }
    // saved still refers to the same object, now owned by the list.
    recipes.FList.push_back(std::move(m_recipe));
    return saved;
}

bool DeleteRecipeFromBox(TFoodItem &Recipe)
{
    TFoodList *recipes = RecipesCategory();
    if (!recipes)
        return false;
    const auto at = std::find_if(recipes->FList.begin(), recipes->FList.end(),
                                 [&Recipe](const std::unique_ptr<TFoodItem> &r) { return r.get() == &Recipe; });
    if (at == recipes->FList.end())
        return false;
    // The record goes first; if deleting it throws, the recipe stays listed. After success, Recipe
    // no longer exists.
    DeleteRecipe(Recipe);
    recipes->FList.erase(at);
    return true;
}

} // namespace korvane
