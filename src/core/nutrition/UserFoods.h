// User-added foods ("UA.DAT" in the shared data folder): foods that users
// create, or copy from the database and edit, shared by every user of the
// installation and listed in the "User-Added Foods" category of the food
// tree. Each food is searched under the category its user filed it in.
//
// Stored values are per 100 g whatever serving size the user entered them
// for; the serving size is kept for showing them again the same way.
#pragma once

#include "FoodData.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace korvane {

class XMLNode;
class TFrequentFood;

/** Kind tag of "UA.DAT". */
constexpr int32_t UserFoodsSubSign = 10293948;
/** Grams per serving of a food whose values were entered per 100 g. */
constexpr double DefaultServingSize = 100;

class TUserFood : public TFoodItem
{
public:
    /** A food named @p N with every value 0, not stored and filed nowhere yet. */
    explicit TUserFood(QString N = QString());
    /** A copy of any food, filed under the category that holds it. */
    explicit TUserFood(const TFoodItem &FItem);
    /** A full copy of a user food, its record and category included. */
    TUserFood(const TUserFood &UFItem) = default;
    TUserFood &operator=(const TUserFood &) = default;

    /**
     * Takes over @p UFItem's name, values, serving size, units, record and
     * category; the recipe stays as it is.
     */
    void Overwrite(const TUserFood &UFItem);

    int SearchCategoryID() const override { return CategoryID; }

    /** Record identifier in "UA.DAT"; -1 while not stored. */
    int32_t FID = -1;
    /** Index of the food-tree category it is listed and searched under. */
    int32_t CategoryID = -1;
    /** Grams of the serving the values were entered for. */
    double ServingSize = DefaultServingSize;
};

/** The "UFood" element of a user food. */
std::unique_ptr<XMLNode> UserFoodToXML(const TUserFood &Food);
/** Reads a "UFood" element (every child a unit); EInvalidXMLFile when it is damaged. */
void UserFoodFromXML(const XMLNode &Node, TUserFood &Food);

/** "UA.DAT" of the shared data folder. */
QString UserFoodsFile();

/** Opens "UA.DAT" for a run of saves (created when missing); closing commits it. */
void OpenUserFoodsStore();
void CloseUserFoodsStore();

/**
 * Reads every user food of "UA.DAT" into @p Category, in record order, each
 * with its record identifier. A damaged record raises EInvalidXMLFile.
 */
void LoadUserFoods(TFoodList &Category);
/** Writes the food to "UA.DAT", giving it an identifier when it has none. */
void SaveUserFood(TUserFood &Food);
/** Removes the food's record, if it has one; it is no longer stored. */
void DeleteUserFood(TUserFood &Food);

// --- Editing -----------------------------------------------------------------

/** The values of a food as entered: per serving rather than per 100 g. */
struct TNutrientValues
{
    double Energy = 0;
    double Proteins = 0;
    double Fats = 0;
    double Carbs = 0;
    double Alcohol = 0;
    double Fiber = 0;
    TExtraNutrients EN{};

    bool operator==(const TNutrientValues &) const = default;
};

/** The food's values for a serving of @p ServingSize grams. */
TNutrientValues ValuesPerServing(const TFoodItem &Food, double ServingSize);
/** Stores values entered per serving of @p ServingSize grams as values per 100 g. */
void SetValuesPerServing(TFoodItem &Food, const TNutrientValues &Values, double ServingSize);

/** Name of a brand-new food. */
QString NewFoodName();

/**
 * One run of the food editor over a user food: a new food, an existing one
 * (kept restorable until the edit is saved) or a copy made by "Edit a
 * Copy" (listed at once, removed again when the edit is cancelled). Either
 * Save or Cancel ends the edit; an edit that is dropped without either is
 * cancelled.
 */
class TUserFoodEdit
{
public:
    /**
     * A new food named "A new food", filed under "User-Added Foods";
     * ENoFoodDatabase while the food database is not loaded.
     */
    static std::unique_ptr<TUserFoodEdit> NewFood();
    /** An existing user food of the "User-Added Foods" category. */
    static std::unique_ptr<TUserFoodEdit> EditFood(TUserFood &Food);
    /**
     * "Edit a Copy" of any food (a search entry stands for its database
     * food): a full copy of a user food as a new record, or a user food made
     * from a database food, named "A Copy of " and the name, appended to
     * "User-Added Foods" at once. None for a recipe.
     */
    static std::unique_ptr<TUserFoodEdit> EditACopy(const TFoodItem &Food);

    ~TUserFoodEdit();
    TUserFoodEdit(const TUserFoodEdit &) = delete;
    TUserFoodEdit &operator=(const TUserFoodEdit &) = delete;

    /** The food being edited. */
    TUserFood &Food() const { return *m_food; }
    bool IsNewFood() const { return m_owned != nullptr; }

    /** The stored values as the editor shows them: per the food's serving size. */
    TNutrientValues ShownValues() const { return ValuesPerServing(*m_food, m_food->ServingSize); }

    /**
     * Stores what the editor holds: the values entered per @p ServingSize
     * grams become values per 100 g, the units are replaced, the food is
     * written to "UA.DAT"; an edited food refreshes the frequent food of its
     * name, a new one joins "User-Added Foods". Without the food database
     * nothing is written or changed: ENoFoodDatabase.
     */
    void Save(const TNutrientValues &PerServing, double ServingSize, const QList<TWeightItem> &Units);
    /** Drops the edit: an edited food gets its values back, a new food or a copy goes. */
    void Cancel();

private:
    TUserFoodEdit() = default;

    TUserFood *m_food = nullptr;
    std::unique_ptr<TUserFood> m_owned;  // a new food until it is saved
    std::unique_ptr<TUserFood> m_backup; // an existing food as it was
    TFrequentFood *m_frequent = nullptr; // the frequent food of the edited food's name
    bool m_listedCopy = false;
    bool m_done = false;
};

/**
 * Deletes a user food ("Delete Food" after the user said Yes): its record,
 * and the food itself from "User-Added Foods". Frequent foods, logs and
 * recipes holding copies of it keep them. False when @p Food is not a user
 * food of the tree.
 */
bool DeleteUserFoodFromTree(TUserFood &Food);

/** The question "Delete Food" asks. */
QString DeleteFoodQuestion(const TFoodItem &Food);

} // namespace korvane
