// The nutrient model of foods and of everything built from them: units of
// measurement, weighed portions, meals, day logs and menus, recipes, the
// categories of the food database, and the stored Food and WFood elements.
//
// Every amount of a food is per 100 g, except for a recipe food, which holds
// the totals of the whole recipe and one "serving(s)" unit of 100
// pseudo-grams for all its servings. Nothing is rounded here; rounding is a
// matter of display.
#pragma once

#include "core/app/Units.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace korvane {

class XMLNode;
class TRecepta;

/** Number of extra nutrients every food carries. */
constexpr int ExtraNutrientCount = 6;

/** Indexes of the extra nutrients in `EN`; the order is part of the stored form. */
enum TExtraNutrient {
    enSugars,       ///< total sugars, g
    enCalcium,      ///< calcium, mg
    enPotassium,    ///< potassium, mg
    enSodium,       ///< sodium, mg
    enSaturatedFat, ///< saturated fats, g
    enCholesterol,  ///< cholesterol, mg
};

using TExtraNutrients = std::array<double, ExtraNutrientCount>;

/** Kilocalories per gram of each energy source. */
constexpr double ProteinKcalPerGram = 4;
constexpr double CarbsKcalPerGram = 4;
constexpr double FatKcalPerGram = 9;
constexpr double AlcoholKcalPerGram = 7;
/** Daily values behind percent entry of the extra nutrients (none for sugars). */
constexpr TExtraNutrients ExtraNutrientDailyValues = {0, 1000, 3500, 2400, 20, 300};

/** Energy of the given grams by the energy factors. */
double EnergyFromMacros(double Proteins, double Fats, double Carbs, double Alcohol);

/** The result of every composition computation: grams and kilocalories. */
struct TDietComp
{
    double P = 0;         ///< protein, g
    double F = 0;         ///< fat, g
    double C = 0;         ///< carbohydrate, g
    double A = 0;         ///< alcohol, g
    double G = 0;         ///< weight of the portion, g (pseudo-grams for a recipe)
    TExtraNutrients EN{}; ///< extra nutrients in their units
    double Fi = 0;        ///< fiber, g
    double Calories = 0;  ///< energy, kcal

    TDietComp &operator+=(const TDietComp &other);
    bool operator==(const TDietComp &) const = default;
};

/** Energy sources of a split, in the order the pies show them. */
enum TEnergySource { esProtein, esFat, esCarbs, esAlcohol };

struct TEnergyPart
{
    TEnergySource Source = esProtein;
    double Calories = 0;
    bool operator==(const TEnergyPart &) const = default;
};

/**
 * Energy by source for a pie: protein x 4, fat x 9, carbohydrate x 4,
 * alcohol x 7 kcal; a source with 0 or fewer grams is left out.
 */
std::vector<TEnergyPart> EnergySplit(const TDietComp &DC);

/** A unit in which a food can be measured: `Quant` units weigh `Grams` grams. */
struct TWeightItem
{
    QString Name;
    double Quant = 1;
    double Grams = 0;

    TWeightItem() = default;
    TWeightItem(QString N, double Q, double G) : Name(std::move(N)), Quant(Q), Grams(G) {}
    bool operator==(const TWeightItem &) const = default;
};

/** A food: its nutrients per 100 g, its units and, for a recipe, the recipe. */
class TFoodItem
{
public:
    /** A food named @p N with every nutrient 0, no units and no recipe. */
    explicit TFoodItem(QString N = QString());
    /** A deep copy: name, nutrients, units and a copy of the recipe. */
    TFoodItem(const TFoodItem &FItem);
    TFoodItem &operator=(const TFoodItem &FItem);
    TFoodItem(TFoodItem &&) noexcept = default;
    TFoodItem &operator=(TFoodItem &&) noexcept = default;
    virtual ~TFoodItem();

    /** Energy in kcal per 100 g (of the whole recipe for a recipe food). */
    double GetCalories() const { return Energy; }
    /** For a recipe food, sets every value to the sum over its ingredients. */
    void DietCompRecalc();

    /** The name in upper case, computed once per name and kept for searching. */
    const QString &UpperName() const
    {
        // The cache is keyed on the identity of the name's text buffer, which
        // m_upperSource keeps alive and shared: any change of Name (assignment,
        // or an in-place edit, which must detach) gives it another buffer.
        if (m_upperSource.constData() != Name.constData() || m_upperSource.size() != Name.size())
            RefreshUpperName();
        return m_upperName;
    }

    /**
     * The category index under which the food is searched when a search is
     * limited to one category; -1 for foods that are searched only in the
     * category holding them. Foods that users file under a category of
     * their choice override this.
     */
    virtual int SearchCategoryID() const { return -1; }

    QString Name;
    double Energy = 0;   ///< kcal
    double Proteins = 0; ///< g
    double Fats = 0;     ///< g
    double Carbs = 0;    ///< g
    double Alcohol = 0;  ///< g
    TExtraNutrients EN{};
    double Fiber = 0; ///< g
    /** Units in display order; copies are independent (copy on write). */
    QList<TWeightItem> Weights;
    /** The recipe, owned by the food; only search entries share it. */
    std::shared_ptr<TRecepta> Recepta;

protected:
    struct TShareRecipe
    {};
    /** A copy that shares the recipe instead of copying it. */
    TFoodItem(const TFoodItem &FItem, TShareRecipe);
    void CopyValuesFrom(const TFoodItem &FItem, bool WithUpperName = true);

private:
    void RefreshUpperName() const;

    mutable QString m_upperSource;
    mutable QString m_upperName;
};

/** A weighed portion of a food, as logged in a meal or used in a recipe. */
class TWFoodItem : public TFoodItem
{
public:
    /** An empty portion: no units, no recipe, unit 0, amount 0. */
    TWFoodItem();
    /** A portion of @p FItem (a deep copy) with no unit chosen yet. */
    explicit TWFoodItem(const TFoodItem &FItem);
    /** A deep copy of another portion, its amount included. */
    TWFoodItem(const TWFoodItem &WItem) = default;
    TWFoodItem &operator=(const TWFoodItem &WItem) = default;
    TWFoodItem(TWFoodItem &&) noexcept = default;
    TWFoodItem &operator=(TWFoodItem &&) noexcept = default;

    /** Weight of the portion in grams (pseudo-grams for a recipe). */
    double GetGrams() const;
    /** The nutrients of the portion. */
    TDietComp GetDietComp() const;
    /** The amount as typed, a blank and the unit ("grams" for plain grams). */
    QString GetWeightString() const;

    /** Unit index; the `Weights` count means grams, -1 means not chosen yet. */
    int WIndex = 0;
    /** Amount in that unit (number of units, or grams). */
    double WModifier = 0;
    /** The amount exactly as the user typed it. */
    QString WModifierString;
};

/** A search result or list entry standing for a food of the database. */
class TSFoodItem : public TFoodItem
{
public:
    /** Entry for @p FItem: name and values copied, units and recipe shared. */
    explicit TSFoodItem(TFoodItem &FItem);
    TSFoodItem(const TSFoodItem &other);
    TSFoodItem &operator=(const TSFoodItem &other);
    TSFoodItem(TSFoodItem &&) noexcept = default;
    TSFoodItem &operator=(TSFoodItem &&) noexcept = default;

    /** The database food this entry stands for (not owned). */
    TFoodItem *Original = nullptr;
    /** Sort key of the result. */
    int SearchIndex = 0;
};

/** The recipe part of a food. */
class TRecepta
{
public:
    /** A new recipe: not stored, one serving, no ingredients. */
    TRecepta() = default;
    /** A deep copy, record identifier included. */
    TRecepta(const TRecepta &R);
    TRecepta &operator=(const TRecepta &R);
    TRecepta(TRecepta &&) noexcept = default;
    TRecepta &operator=(TRecepta &&) noexcept = default;

    int RID = -1;
    QString Description;
    QString ServingsStr = QStringLiteral("1");
    double NumServings = 1.0;
    std::vector<std::unique_ptr<TWFoodItem>> Ingredients;
};

/** One category of the food database. */
class TFoodList
{
public:
    explicit TFoodList(QString CName) : Category(std::move(CName)) {}
    TFoodList(const TFoodList &) = delete;
    TFoodList &operator=(const TFoodList &) = delete;

    QString Category;
    std::vector<std::unique_ptr<TFoodItem>> FList;
};

class TFoodSearchIndex;

/** The whole food database: categories in display order. */
class TFoodTree
{
public:
    TFoodTree();
    TFoodTree(const TFoodTree &) = delete;
    TFoodTree &operator=(const TFoodTree &) = delete;
    ~TFoodTree();

    /** Appends an empty category. */
    TFoodList *AddCategory(QString CName);
    /** Index of the category whose list holds that very object, or -1. */
    int CategoryIndexOf(const TFoodItem *Food) const;
    /** The "User-Added Foods" category (second to last), or none. */
    TFoodList *UserFoodsCategory() const;
    int UserFoodsIndex() const { return Categories.size() >= 2 ? int(Categories.size()) - 2 : -1; }
    /** The "Recipes" category (the last one), or none. */
    TFoodList *RecipesCategory() const;
    /** Number of foods over all categories. */
    qsizetype FoodCount() const;

    /**
     * The word-start index of the foods' upper-case names, first brought in
     * line with the categories: built at the first call, then updated for
     * the foods added, renamed or removed since.
     */
    const TFoodSearchIndex &SearchIndex();

    std::vector<std::unique_ptr<TFoodList>> Categories;

private:
    std::unique_ptr<TFoodSearchIndex> m_searchIndex;
};

/** One meal of a day log or a menu. */
class TMeal
{
public:
    /** A meal named @p Name at the time of day of @p TimeOfDay, without portions. */
    TMeal(QString Name, double TimeOfDay);
    /** A deep copy with every portion. */
    TMeal(const TMeal &M);
    TMeal &operator=(const TMeal &M);
    TMeal(TMeal &&) noexcept = default;
    TMeal &operator=(TMeal &&) noexcept = default;

    /** The sum over the portions. */
    TDietComp GetDietComp() const;

    QString MealName;
    /** The time of day as a fraction of a day. */
    double TOD = 0;
    std::vector<std::unique_ptr<TWFoodItem>> WFL;
};

/** A meal of the user's default meal list: what every new day log starts with. */
struct TMealSlot
{
    QString Name;
    double TOD = 0;
};

/** A day's food log (`ForDate` not 0) or a menu (`ForDate` 0). */
class TDaysMeals
{
public:
    /** An empty log for the reader: no date, not stored, no meals. */
    TDaysMeals() = default;
    /** A food log for day @p D with one empty meal per default meal, in that order. */
    TDaysMeals(double D, const std::vector<TMealSlot> &DefaultMeals);
    /** A copy of @p M as a new menu: every meal and portion, no date, not stored. */
    static TDaysMeals CopyOf(const TDaysMeals &M);
    TDaysMeals(const TDaysMeals &) = delete;
    TDaysMeals &operator=(const TDaysMeals &) = delete;
    TDaysMeals(TDaysMeals &&) noexcept = default;
    TDaysMeals &operator=(TDaysMeals &&) noexcept = default;

    /** The sum over the meals. */
    TDietComp GetDietComp() const;
    /** Adds a meal after the meals of the same or an earlier time of day. */
    TMeal *InsertMeal(std::unique_ptr<TMeal> Meal);

    QString MenuName;
    QString MenuNotes;
    double ForDate = 0;
    std::vector<std::unique_ptr<TMeal>> Meals;
    int MID = -1;
};

// --- The stored Food and WFood elements ---------------------------------

/**
 * The shortest general decimal text of a value, as the "O" attribute stores
 * each extra nutrient: up to 15 significant digits without trailing zeros,
 * fixed notation from 0.00001 up to 15 integer digits, otherwise the
 * exponent form (1E-6, 2.5E20).
 */
QString FormatShortReal(double value);
/** The "O" text of the extra nutrients: the six values joined by ":". */
QString FormatExtraNutrients(const TExtraNutrients &EN);
/**
 * Reads an "O" text: at most six pieces separated by ":", a missing or empty
 * piece reading as 0. Throws EInvalidXMLFile on a piece that is not a number.
 */
TExtraNutrients ParseExtraNutrients(QStringView text);

/** Appends the Food element's attributes: "Name", "E" to "A", "FI", "O", "R". */
void AddFoodAttrs(XMLNode &Node, const TFoodItem &Food);
/** Reads the name and the nutrient attributes a food element carries ("E" derived when missing). */
void ReadFoodNutrients(const XMLNode &Node, TFoodItem &Food);
/** Appends the Food element's children: one "w" per unit, then the recipe. */
void AddFoodChildren(XMLNode &Node, const TFoodItem &Food);
/** A whole Food element named @p ElementName ("Food", "UFood", "FFood"). */
std::unique_ptr<XMLNode> FoodToXML(const TFoodItem &Food, const QString &ElementName);
/**
 * Reads a Food element of any name into @p Food, replacing its name,
 * values, units and recipe. Throws EInvalidXMLFile when the element is
 * damaged (a required attribute missing or not a number).
 */
void FoodFromXML(const XMLNode &Node, TFoodItem &Food);

/** A "WFood" element: the portion's amount, then the Food element's content. */
std::unique_ptr<XMLNode> WFoodToXML(const TWFoodItem &WFood);
/** Reads a WFood element; throws EInvalidXMLFile when it is damaged. */
void WFoodFromXML(const XMLNode &Node, TWFoodItem &WFood);

} // namespace korvane
