// The recipe box ("RBOX.DAT" in the shared data folder): recipes shared by
// every user, listed as the last category of the food tree ("Recipes"). A
// recipe is a food whose values are the totals of its ingredients and whose
// one unit, "serving(s)", divides the whole recipe (100 pseudo-grams) into
// its servings.
#pragma once

#include "FoodData.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace korvane {

class TFrequentFood;

/** Kind tag of "RBOX.DAT". */
constexpr int32_t RecipeBoxSubSign = 1394257;
/** Servings must lie above 0 and below this. */
constexpr double ServingsLimit = 100000;

/** "RBOX.DAT" of the shared data folder. */
QString RecipeBoxFile();

/** Opens the recipe box while the recipe book is shown (created when missing). */
void OpenRecipeBox();
/** Closes the recipe box, which commits it. */
void CloseRecipeBox();

/**
 * At start-up: every recipe of the box, in record order, appended to the
 * "Recipes" category (the last one) with its record identifier. A damaged
 * record raises EInvalidXMLFile.
 */
void LoadRecipes();
/**
 * Writes the recipe, giving it an identifier when it has none. With
 * @p Commit false (the recipe box open) the write waits for the next commit.
 */
void SaveRecipe(TFoodItem &Recipe, bool Commit = true);
/** Removes the recipe's record, if it has one; it is no longer stored. */
void DeleteRecipe(TFoodItem &Recipe);
/**
 * Enriches recipes written before the extra nutrients existed: a recipe
 * without them has its ingredients filled from the food database with
 * energy and macronutrients, and when any was filled it is recomputed and
 * stored. Returns how many changed.
 */
int UpgradeRecipes();

/** The name of the recipe unit. */
QString ServingsUnitName();

/** A new recipe: "A new recipe", one serving, no ingredients, the directions prompt. */
std::unique_ptr<TFoodItem> NewRecipe();

/** The warning for servings that cannot be taken. */
QString InvalidServingSizeText();
/**
 * Leaving the servings field: a whole, fraction or mixed number above 0 and
 * below 100000 becomes the servings (the text normalised, the unit's
 * amount following); anything else leaves the recipe as it was and returns
 * false ("Invalid serving size").
 */
bool SetRecipeServings(TFoodItem &Recipe, const QString &Text);

/**
 * A new portion of a food picked from a list: its first unit, one unit's
 * amount (the text with at most two decimals). A search entry stands for
 * its database food.
 */
std::unique_ptr<TWFoodItem> NewPortionOf(const TFoodItem &Food);

/** How the recipe book works on a recipe. */
enum TRecipeMode {
    rmNew,      ///< a new recipe
    rmEdit,     ///< a copy of a stored recipe that replaces it on saving
    rmEditCopy, ///< a copy that is saved as a recipe of its own
};

/**
 * A recipe being worked on in the recipe book, from "New Recipe", "Edit" or
 * "Edit a copy" to "Save" or "Cancel".
 */
class TRecipeWork
{
public:
    static std::unique_ptr<TRecipeWork> New();
    /** Works on a full copy of @p Recipe, a recipe of the "Recipes" category. */
    static std::unique_ptr<TRecipeWork> Edit(TFoodItem &Recipe);
    /** Works on a full copy named "A copy of " and the name, not stored. */
    static std::unique_ptr<TRecipeWork> EditACopy(const TFoodItem &Recipe);

    TRecipeMode Mode() const { return m_mode; }
    TFoodItem &Recipe() const { return *m_recipe; }

    /** The refusal when a recipe being edited would become its own ingredient. */
    static QString OwnIngredientText();
    /** False when @p Food (or the food a search entry stands for) is the recipe being edited. */
    bool CanAddIngredient(const TFoodItem &Food) const;
    /** Appends an ingredient and recomputes the totals. */
    void AddIngredient(std::unique_ptr<TWFoodItem> Ingredient);
    /** Replaces an ingredient and recomputes the totals. */
    void ReplaceIngredient(size_t Index, std::unique_ptr<TWFoodItem> Ingredient);
    /** Removes an ingredient and recomputes the totals. */
    void RemoveIngredient(size_t Index);

    /** "Save" is offered: with an ingredient, or from the start when editing or copying. */
    bool CanSave() const;
    /**
     * Stores the recipe: the directions go into it; an edited recipe replaces
     * the one it was copied from in "Recipes" (and refreshes the frequent
     * food of that name), anything else is appended; then it is written to
     * the recipe box. Returns the recipe as listed; the work is over.
     */
    TFoodItem &Save(const QString &Description);

private:
    TRecipeWork() = default;

    TRecipeMode m_mode = rmNew;
    std::unique_ptr<TFoodItem> m_recipe;
    TFoodItem *m_original = nullptr;     // the recipe being edited
    TFrequentFood *m_frequent = nullptr; // the frequent food of its name
};

/**
 * "Delete" after the user said Yes: the record, and the recipe from
 * "Recipes". Copies held by logs, menus, frequent foods and other recipes
 * stay. False when @p Recipe is not a recipe of the tree.
 */
bool DeleteRecipeFromBox(TFoodItem &Recipe);

} // namespace korvane
