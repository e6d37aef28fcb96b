// The state and rules of the recipe book: browsing and searching the
// recipes, and working on one recipe (new, edit, edit a copy) with its
// ingredients, servings, name and directions until it is saved or dropped.
#pragma once

#include "FoodDB.h"
#include "RecipeDB.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace korvane {

/** The column a list is sorted by, and which way. */
struct TListSort
{
    int Column = -1;
    bool Descending = false;

    /** A click on @p Clicked: the same column again reverses the order. */
    void Click(int Clicked);
};

class TRecipeBookModel
{
public:
    /** Columns of the recipe list. */
    enum { rcName, rcServings, rcProtein, rcFat, rcCarbs, rcEnergy, RecipeColumns };
    /** Columns of the ingredient list. */
    enum { icName, icAmount, icProtein, icFat, icCarbs, icEnergy, IngredientColumns };
    /** Columns of the ingredient search results. */
    enum { fcName, fcProtein, fcFat, fcCarbs, fcEnergy, FoodColumns };

    /** Opens the recipe box and lists every recipe. */
    TRecipeBookModel();
    /** Drops any recipe being worked on, commits the frequent foods and closes the recipe box. */
    ~TRecipeBookModel();
    TRecipeBookModel(const TRecipeBookModel &) = delete;
    TRecipeBookModel &operator=(const TRecipeBookModel &) = delete;

    // --- Browsing -------------------------------------------------------------
    static QStringList RecipeHeaders();
    std::vector<QStringList> RecipeRows() const;
    const std::vector<TSFoodItem> &Recipes() const { return m_recipes; }
    /** Every recipe in category order (the search text is the caller's to empty). */
    void ListAll();
    /** Searches the recipes only; an empty text lists them all. Returns the message to show. */
    TSearchMessage FindRecipes(const QString &Text);
    /** Sorts the recipe list by a header click; the servings column does not sort. */
    void SortRecipes(int Column);
    const TListSort &RecipeSort() const { return m_recipeSort; }
    /** "Do you really want to delete " + name + "?" */
    QString DeleteQuestion(int Row) const;
    /** Deletes the recipe of a row (after Yes) and lists every recipe again. */
    void DeleteRecipe(int Row);

    // --- Working on a recipe -----------------------------------------------
    bool Working() const { return m_work != nullptr; }
    TRecipeWork &Work() const;
    TFoodItem &Recipe() const { return Work().Recipe(); }
    void StartNew();
    void StartEdit(int Row);
    void StartEditCopy(int Row);
    /** "Cancel": the recipe is dropped. */
    void Cancel();
    /** "Save": the directions go into the recipe, it is stored and every recipe listed again. */
    void Save(const QString &Description);
    /** The recipe could be saved now ("Save", and "OK" while working). */
    bool CanSave() const { return m_work && m_work->CanSave(); }
    /** The question when the book is closed while the recipe could be saved; none otherwise. */
    std::optional<QString> CloseQuestion() const;

    /** The name follows the field on every change; an empty field leaves it. */
    void NameEdited(const QString &Text);
    /** Leaving the name field: "Recipe name is required!" when empty after trimming. */
    static std::optional<QString> CheckName(const QString &Text);
    /** Leaving the servings field; false ("Invalid serving size") leaves the servings as they were. */
    bool SetServings(const QString &Text);
    /** The energy total in the user's unit, at most two decimals, with its unit. */
    QString EnergyText() const;
    /** The energy of the recipe by source; empty while it has no ingredient. */
    std::vector<TEnergyPart> EnergyParts() const;

    // --- Ingredients ---------------------------------------------------------
    /** "All foods" and every category of the food tree. */
    static QStringList Categories();
    /** Searches the chosen category (0: all foods). */
    TSearchMessage FindIngredients(const QString &Text, int Category);
    const std::vector<TSFoodItem> &IngredientResults() const { return m_results; }
    static QStringList FoodHeaders();
    std::vector<QStringList> FoodRows() const;
    void SortFoods(int Column);
    const TListSort &FoodSort() const { return m_foodSort; }

    /** The refusal of a food as a new ingredient, or none: a new portion of it may be made. */
    std::optional<QString> CheckNewIngredient(const TFoodItem &Food) const;
    /** A new portion of a result: its first unit and that unit's amount. */
    static std::unique_ptr<TWFoodItem> NewIngredient(const TFoodItem &Food);
    void AddIngredient(std::unique_ptr<TWFoodItem> Ingredient);
    /** A copy of an ingredient for the ingredient dialog. */
    std::unique_ptr<TWFoodItem> CopyOfIngredient(int Row) const;
    void ReplaceIngredient(int Row, std::unique_ptr<TWFoodItem> Ingredient);
    void RemoveIngredient(int Row);
    int IngredientCount() const;
    static QStringList IngredientHeaders();
    std::vector<QStringList> IngredientRows() const;
    /** Orders the ingredients themselves by a header click; the amount column does not sort. */
    void SortIngredients(int Column);
    const TListSort &IngredientSort() const { return m_ingredientSort; }
    /** "Paste ingredients": a line per ingredient, its amount and unit, three blanks, its name. */
    QString IngredientLines() const;

private:
    std::vector<TSFoodItem> m_recipes;
    std::vector<TSFoodItem> m_results;
    TListSort m_recipeSort;
    TListSort m_foodSort;
    TListSort m_ingredientSort;
    std::unique_ptr<TRecipeWork> m_work;
};

} // namespace korvane
