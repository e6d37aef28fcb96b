/*
 * Runs the recipe book dialog. The constructor opens the recipe box and lists every recipe, and
 * the destructor commits the frequent foods and closes the box. The entries in m_recipes refer to
 * stored recipes through Original, so each step that deletes or replaces a stored recipe clears
 * the lists first and lists everything again afterwards, on failure too. One recipe at a time is
 * worked on through m_work: StartNew, StartEdit or StartEditCopy begin it, and Save or Cancel end
 * it. Ingredient searches fill m_results. Each of the three lists keeps its own TListSort, which
 * is applied again after every refill.
 */
#include "RecipeBookModel.h"

#include "FoodLogModel.h"
#include "FrequentFoods.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/storage/VarConsts.h"

#include <algorithm>
#include <functional>

namespace korvane {

namespace {

bool InKJ()
{
    return Configurator().EnergySystem() == eKJ;
}

/** An energy amount in the user's unit, one decimal. */
QString EnergyCell(double Kcal)
{
    // Converted with KcalToKJ under the kilojoule setting. The setting is read on each call, so
    // rows built later follow a changed setting.
    return FormatUserNumber(InKJ() ? KcalToKJ(Kcal) : Kcal, 1);
}

QString EnergyHeader()
{
    return InKJ() ? QStringLiteral("Kj") : QStringLiteral("Calories");
}

/** The sort key of a nutrient column: protein, fat, carbohydrate or energy. */
double NutrientKey(const TDietComp &DC, int Nutrient)
{
    // Offsets 0 to 3 follow the column order protein, fats, carbs, energy. Any other offset falls
    // to energy.
    switch (Nutrient) {
    case 0: return DC.P;
    case 1: return DC.F;
    case 2: return DC.C;
    default: return DC.Calories;
    }
}

TDietComp ValuesOf(const TFoodItem &Food)
{
    // Only the four listed values are copied, straight from the stored food.
    TDietComp dc;
    dc.P = Food.Proteins;
    dc.F = Food.Fats;
    dc.C = Food.Carbs;
    dc.Calories = Food.Energy;
    return dc;
}

/**
 * Sorts @p Items by name (column @p NameColumn) or by a nutrient (the
 * columns from @p FirstNutrient on), stable so that equal keys keep their
 * order; any other column leaves the list alone.
 */
template <typename T, typename Comp>
void SortBy(std::vector<T> &Items, const TListSort &Sort, int NameColumn, int FirstNutrient, Comp Composition,
            std::function<const QString &(const T &)> Name)
{
    if (Sort.Column == NameColumn) {
        std::stable_sort(Items.begin(), Items.end(), [&](const T &a, const T &b) {
            // Case-insensitive. Descending only reverses the test, so equal names still keep their
            // earlier order.
            const int c = QString::compare(Name(a), Name(b), Qt::CaseInsensitive);
            return Sort.Descending ? c > 0 : c < 0;
        });
    } else if (Sort.Column >= FirstNutrient && Sort.Column < FirstNutrient + 4) {
        const int nutrient = Sort.Column - FirstNutrient;
        std::stable_sort(Items.begin(), Items.end(), [&](const T &a, const T &b) {
            const double x = NutrientKey(Composition(a), nutrient);
            const double y = NutrientKey(Composition(b), nutrient);
            return Sort.Descending ? x > y : x < y;
        });
    }
}

void SortFoodList(std::vector<TSFoodItem> &Foods, const TListSort &Sort, int NameColumn, int FirstNutrient)
{
    SortBy<TSFoodItem>(
        Foods, Sort, NameColumn, FirstNutrient, [](const TSFoodItem &f) { return ValuesOf(f); },
        [](const TSFoodItem &f) -> const QString & { return f.Name; });
}

const TSFoodItem &At(const std::vector<TSFoodItem> &List, int Row)
{
    // A row outside the list, such as -1, is an internal error rather than an empty result.
    if (Row < 0 || size_t(Row) >= List.size())
        throw EInternalError(QStringLiteral("no recipe in row %1").arg(Row));
    return List[size_t(Row)];
}

TFoodItem &StoredRecipe(const TSFoodItem &Entry)
{
    // An entry not backed by a stored recipe cannot be edited or deleted as one.
    if (!Entry.Original)
        throw EInternalError(QStringLiteral("%1 is not a listed recipe").arg(Entry.Name));
    return *Entry.Original;
}

} // namespace

void TListSort::Click(int Clicked)
{
    // Clicking the same column toggles the direction. Another column starts ascending: protein,
    // protein, fats gives ascending, descending, then fats ascending.
    Descending = Clicked == Column ? !Descending : false;
    Column = Clicked;
}

TRecipeBookModel::TRecipeBookModel()
{
    OpenRecipeBox();
    ListAll();
}

TRecipeBookModel::~TRecipeBookModel()
{
    // The work and the lists go before the box closes, since they may refer to recipes it holds.
    m_work.reset();
    m_results.clear();
    m_recipes.clear();
    // Every save and delete was written through already; a failure now must
    // not end the program from a destructor.
    try {
        if (FrequentFoodsLoaded())
            CommitFrequentFoods();
    } catch (...) {
    }
    try {
        CloseRecipeBox();
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------
// Browsing

QStringList TRecipeBookModel::RecipeHeaders()
{
    return {QStringLiteral("Recipe"), QStringLiteral("Servings"), QStringLiteral("Protein"),
            QStringLiteral("Fats"),   QStringLiteral("Carbs"),    EnergyHeader()};
}

std::vector<QStringList> TRecipeBookModel::RecipeRows() const
{
    std::vector<QStringList> rows;
    rows.reserve(m_recipes.size());
    for (const TSFoodItem &recipe : m_recipes) {
        // An entry without recipe data shows only " serving(s)" in that column.
        const QString servings = recipe.Recepta ? recipe.Recepta->ServingsStr : QString();
        rows.push_back({recipe.Name, servings + QStringLiteral(" serving(s)"), FormatUserNumber(recipe.Proteins, 1),
                        FormatUserNumber(recipe.Fats, 1), FormatUserNumber(recipe.Carbs, 1),
                        EnergyCell(recipe.Energy)});
    }
    return rows;
}

void TRecipeBookModel::ListAll()
{
    ListAllRecipes(m_recipes);
    SortFoodList(m_recipes, m_recipeSort, rcName, rcProtein);
}

TSearchMessage TRecipeBookModel::FindRecipes(const QString &Text)
{
    const QString text = Text.trimmed();
    const TFoodTree *tree = FoodTree();
    // An empty search, a missing food tree or a tree without categories all fall back to the full
    // list with no message.
    if (text.isEmpty() || !tree || tree->Categories.empty()) {
        ListAll();
        return smNone;
    }
    // The search refills m_recipes, and the current sort is applied again afterwards.
    const TSearchMessage message = SearchFoods(m_recipes, text, int(tree->Categories.size()) - 1, true);
    SortFoodList(m_recipes, m_recipeSort, rcName, rcProtein);
    return message;
}

void TRecipeBookModel::SortRecipes(int Column)
{
    // The servings column and columns out of range are ignored, and the sort state stays
    // unchanged.
    if (Column == rcServings || Column < 0 || Column >= RecipeColumns)
        return;
    m_recipeSort.Click(Column);
    SortFoodList(m_recipes, m_recipeSort, rcName, rcProtein);
}

QString TRecipeBookModel::DeleteQuestion(int Row) const
{
    return QStringLiteral("Do you really want to delete ") + At(m_recipes, Row).Name + u'?';
}

void TRecipeBookModel::DeleteRecipe(int Row)
{
    // Resolved before the list is cleared, because At reads m_recipes.
    TFoodItem &recipe = StoredRecipe(At(m_recipes, Row));
    m_recipes.clear(); // the entries share the recipe about to go
    try {
        DeleteRecipeFromBox(recipe);
    } catch (...) {
        // The list is rebuilt even on failure so the dialog still shows the box's contents; the
        // error is then raised again.
        ListAll();
        throw;
    }
    ListAll();
}

// ---------------------------------------------------------------------------
// Working on a recipe

TRecipeWork &TRecipeBookModel::Work() const
{
    if (!m_work)
        throw EInternalError(QStringLiteral("no recipe is being worked on"));
    return *m_work;
}

void TRecipeBookModel::StartNew()
{
    // A fresh recipe clears the ingredient search results of any earlier work.
    m_work = TRecipeWork::New();
    m_results.clear();
}

void TRecipeBookModel::StartEdit(int Row)
{
    // Edits the stored recipe itself, whereas StartEditCopy starts from the listed entry and
    // leaves the stored one alone.
    m_work = TRecipeWork::Edit(StoredRecipe(At(m_recipes, Row)));
    m_results.clear();
}

void TRecipeBookModel::StartEditCopy(int Row)
{
    m_work = TRecipeWork::EditACopy(At(m_recipes, Row));
    m_results.clear();
}

void TRecipeBookModel::Cancel()
{
    m_work.reset();
    m_results.clear();
}

void TRecipeBookModel::Save(const QString &Description)
{
    // The lists may point at the recipe that the saved one replaces.
    m_results.clear();
    m_recipes.clear();
    try {
        // Work throws when nothing is being worked on. That case also relists and rethrows.
        Work().Save(Description);
    } catch (...) {
        ListAll(); // nothing changed; the recipe is still being worked on
        throw;
    }
    // The work ends only after a successful save.
    m_work.reset();
    ListAll();
}

std::optional<QString> TRecipeBookModel::CloseQuestion() const
{
    // Asked only when CanSave says there is something to save; otherwise the dialog closes without
    // a question.
    if (!CanSave())
        return std::nullopt;
    return QStringLiteral("Would you like to save the recipe before exiting?");
}

void TRecipeBookModel::NameEdited(const QString &Text)
{
    // Empty text is skipped, so while the field is cleared the recipe keeps its last name;
    // CheckName reports the blank.
    if (!Text.isEmpty())
        Recipe().Name = Text;
}

std::optional<QString> TRecipeBookModel::CheckName(const QString &Text)
{
    if (Text.trimmed().isEmpty())
        return QStringLiteral("Recipe name is required!");
    return std::nullopt;
}

bool TRecipeBookModel::SetServings(const QString &Text)
{
    // Returns what SetRecipeServings reports, true when the text was taken.
    return SetRecipeServings(Recipe(), Text);
}

QString TRecipeBookModel::EnergyText() const
{
    const double kcal = Recipe().Energy;
    // Two decimals with the unit written after the number, unlike the one-decimal list cells.
    return InKJ() ? FormatUserNumber(KcalToKJ(kcal), 2) + QStringLiteral(" kj")
                  : FormatUserNumber(kcal, 2) + QStringLiteral(" kcal");
}

std::vector<TEnergyPart> TRecipeBookModel::EnergyParts() const
{
    // A recipe without ingredients gives an empty pie.
    if (IngredientCount() == 0)
        return {};
    const TFoodItem &recipe = Recipe();
    TDietComp dc;
    dc.P = recipe.Proteins;
    dc.F = recipe.Fats;
    dc.C = recipe.Carbs;
    // Unlike the list rows, the pie also counts alcohol.
    dc.A = recipe.Alcohol;
    dc.Calories = recipe.Energy;
    return EnergySplit(dc);
}

// ---------------------------------------------------------------------------
// Ingredients

QStringList TRecipeBookModel::Categories()
{
    return TFoodLogModel::Categories();
}

TSearchMessage TRecipeBookModel::FindIngredients(const QString &Text, int Category)
{
    // The dialog's category index is passed one lower. The results are then sorted by the
    // ingredient list's own sort.
    const TSearchMessage message = SearchFoods(m_results, Text.trimmed(), Category - 1, true);
    SortFoodList(m_results, m_foodSort, fcName, fcProtein);
    return message;
}

QStringList TRecipeBookModel::FoodHeaders()
{
    return {QStringLiteral("Food"), QStringLiteral("Protein"), QStringLiteral("Fats"), QStringLiteral("Carbs"),
            EnergyHeader()};
}

std::vector<QStringList> TRecipeBookModel::FoodRows() const
{
    std::vector<QStringList> rows;
    rows.reserve(m_results.size());
    for (const TSFoodItem &food : m_results)
        rows.push_back({food.Name, FormatUserNumber(food.Proteins, 1), FormatUserNumber(food.Fats, 1),
                        FormatUserNumber(food.Carbs, 1), EnergyCell(food.Energy)});
    return rows;
}

void TRecipeBookModel::SortFoods(int Column)
{
    // Every food column can be sorted, including the name.
    if (Column < 0 || Column >= FoodColumns)
        return;
    m_foodSort.Click(Column);
    SortFoodList(m_results, m_foodSort, fcName, fcProtein);
}

std::optional<QString> TRecipeBookModel::CheckNewIngredient(const TFoodItem &Food) const
{
    // Foods that CanAddIngredient refuses get the fixed warning TRecipeWork::OwnIngredientText.
    if (!Work().CanAddIngredient(Food))
        return TRecipeWork::OwnIngredientText();
    return std::nullopt;
}

std::unique_ptr<TWFoodItem> TRecipeBookModel::NewIngredient(const TFoodItem &Food)
{
    return NewPortionOf(Food);
}

void TRecipeBookModel::AddIngredient(std::unique_ptr<TWFoodItem> Ingredient)
{
    Work().AddIngredient(std::move(Ingredient));
}

std::unique_ptr<TWFoodItem> TRecipeBookModel::CopyOfIngredient(int Row) const
{
    // Needs a recipe being worked on, since Recipe() is dereferenced without a check.
    const auto &ingredients = Recipe().Recepta->Ingredients;
    if (Row < 0 || size_t(Row) >= ingredients.size())
        throw EInternalError(QStringLiteral("no ingredient %1").arg(Row));
    // A copy is returned, so edits in the portion dialog change nothing until ReplaceIngredient
    // puts it back.
    return std::make_unique<TWFoodItem>(*ingredients[size_t(Row)]);
}

void TRecipeBookModel::ReplaceIngredient(int Row, std::unique_ptr<TWFoodItem> Ingredient)
{
    Work().ReplaceIngredient(size_t(Row), std::move(Ingredient));
}

void TRecipeBookModel::RemoveIngredient(int Row)
{
    Work().RemoveIngredient(size_t(Row));
}

int TRecipeBookModel::IngredientCount() const
{
    // With no recipe being worked on, there are no ingredients.
    return m_work ? int(Recipe().Recepta->Ingredients.size()) : 0;
}

QStringList TRecipeBookModel::IngredientHeaders()
{
    return {QStringLiteral("Ingredient"), QStringLiteral("Amount"), QStringLiteral("Protein"),
            QStringLiteral("Fats"),       QStringLiteral("Carbs"),  EnergyHeader()};
}

std::vector<QStringList> TRecipeBookModel::IngredientRows() const
{
    std::vector<QStringList> rows;
    if (!m_work)
        return rows;
    for (const auto &ingredient : Recipe().Recepta->Ingredients) {
        const TDietComp dc = ingredient->GetDietComp();
        // An index outside the weights means grams, matching the unit list where "grams" follows
        // the weights.
        const bool grams = ingredient->WIndex < 0 || ingredient->WIndex >= ingredient->Weights.size();
        const QString amount = grams ? ingredient->WModifierString + QStringLiteral(" grams")
                                     : ingredient->WModifierString + u' '
                                           + ingredient->Weights[ingredient->WIndex].Name;
        rows.push_back({ingredient->Name, amount, FormatUserNumber(dc.P, 1), FormatUserNumber(dc.F, 1),
                        FormatUserNumber(dc.C, 1), EnergyCell(dc.Calories)});
    }
    return rows;
}

void TRecipeBookModel::SortIngredients(int Column)
{
    // The amount column is not sortable, and nothing happens without a recipe being worked on.
    if (Column == icAmount || Column < 0 || Column >= IngredientColumns || !m_work)
        return;
    m_ingredientSort.Click(Column);
    using TPortion = std::unique_ptr<TWFoodItem>;
    // Reorders the worked recipe's own ingredient list, not a copy. Row numbers later passed to
    // CopyOfIngredient, ReplaceIngredient and RemoveIngredient follow the new order.
    SortBy<TPortion>(
        Recipe().Recepta->Ingredients, m_ingredientSort, icName, icProtein,
        [](const TPortion &p) { return p->GetDietComp(); },
        [](const TPortion &p) -> const QString & { return p->Name; });
}

QString TRecipeBookModel::IngredientLines() const
{
    QStringList lines;
    if (m_work)
        for (const auto &ingredient : Recipe().Recepta->Ingredients)
            lines << ingredient->GetWeightString() + QStringLiteral("   ") + ingredient->Name;
    return lines.join(u'\n');
}

} // namespace korvane
