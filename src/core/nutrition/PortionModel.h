// The state and rules of the portion dialogs: how much of a food is eaten
// (the log dialog, which also picks the meal of the open log or menu) or
// used in a recipe (the ingredient dialog). The amount is typed as a whole,
// fraction or mixed number in one of the food's units, or derived backwards
// from the grams of protein, fat or carbohydrate or from the kilocalories
// wanted.
#pragma once

#include "FoodData.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace korvane {

/** The nutrient fields of a portion dialog, in the order they are shown. */
enum TPortionNutrient { pnProtein, pnFat, pnCarbs, pnCalories };
constexpr int PortionNutrientCount = 4;

/**
 * A portion of @p Food as a list offers it: the food's first unit with that
 * unit's amount (at most two decimals in the amount text); 100 grams for a
 * food without units.
 */
std::unique_ptr<TWFoodItem> MakeListPortion(const TFoodItem &Food);

/** One portion being measured; the ingredient dialog uses it as it is. */
class TPortionModel
{
public:
    /**
     * Edits @p Portion, whose unit and amount the caller prepared; one
     * without them starts as MakeListPortion would make it.
     */
    explicit TPortionModel(std::unique_ptr<TWFoodItem> Portion);
    virtual ~TPortionModel();
    TPortionModel(const TPortionModel &) = delete;
    TPortionModel &operator=(const TPortionModel &) = delete;

    const TWFoodItem &Portion() const { return *m_portion; }
    /** Hands the portion over (OK); the model is spent afterwards. */
    std::unique_ptr<TWFoodItem> TakePortion();

    /** A recipe: one "serving(s)" unit, no grams, no backward entry. */
    bool IsRecipe() const;

    /** The unit list: the food's unit names, then "grams" unless it is a recipe. */
    QStringList UnitNames() const;
    /** Position of the portion's unit in the unit list. */
    int UnitIndex() const;
    void SetUnitIndex(int Index);

    /** The amount text as stored (normalised). */
    QString QuantityText() const { return m_portion->WModifierString; }
    /**
     * The quantity field changed: a text that reads as an amount above 0
     * becomes the amount; any other text changes nothing. True when taken.
     */
    bool SetQuantityText(const QString &Text);
    /** True when @p Text reads as an amount above 0 (checked on leaving the field). */
    static bool IsValidQuantity(const QString &Text);

    /** The portion's composition. */
    TDietComp Composition() const;
    /** The weight shown in "grams" (at most two decimals). */
    QString GramsText() const;
    /** The value shown in a nutrient field (at most two decimals). */
    QString NutrientText(TPortionNutrient Nutrient) const;
    /** A nutrient field is enabled when the food has that nutrient and is not a recipe. */
    bool NutrientEnabled(TPortionNutrient Nutrient) const;
    /** The warning of a nutrient field for a value that is not above 0. */
    static QString InvalidNutrientMessage(TPortionNutrient Nutrient);
    /**
     * Backward entry: the amount in grams that holds the typed value of
     * @p Nutrient; the unit becomes grams and the amount text the grams with
     * at most two decimals. Returns the warning to show instead when the
     * text is not a number above 0 (nothing changes then).
     */
    std::optional<QString> EnterNutrient(TPortionNutrient Nutrient, const QString &Text);

    /** The energy of the portion by source, for the pie. */
    std::vector<TEnergyPart> EnergyParts() const;

private:
    double PerHundredGrams(TPortionNutrient Nutrient) const;

protected:
    std::unique_ptr<TWFoodItem> m_portion;
};

/**
 * The log dialog's model: a portion and the meal of the open log or menu it
 * goes into. Meal times and new meals change the log or menu at once.
 */
class TLogPortionModel : public TPortionModel
{
public:
    /**
     * Logs @p Portion into @p Target, the meal at @p PresetMeal chosen (the
     * first meal when the target has fewer).
     */
    TLogPortionModel(std::unique_ptr<TWFoodItem> Portion, TDaysMeals &Target, int PresetMeal);

    /** "Log " + the amount text + " " + the unit name cut to 36 characters. */
    QString LogButtonCaption() const;

    QStringList MealNames() const;
    /** Position of the chosen meal in the target's meals; -1 when it has none. */
    int MealIndex() const;
    void SelectMeal(int Index);
    /** Time of day of the chosen meal (a fraction of a day). */
    double MealTime() const;
    /** Sets the chosen meal's time and re-sorts the meals by time; the meal stays chosen. */
    void SetMealTime(double TimeOfDay);
    /**
     * Adds an empty meal to the target and re-sorts the meals by time; the
     * new meal becomes the chosen one. Returns its position.
     */
    int AddMeal(const QString &Name, double TimeOfDay);
    /** Appends the portion to the chosen meal (OK); returns it. */
    TWFoodItem *LogIntoMeal();

private:
    TDaysMeals &m_target;
    TMeal *m_meal = nullptr;
};

/** The new meal dialog's check of the name; the warning to show, or none. */
std::optional<QString> CheckNewMealName(const QString &Name);

} // namespace korvane
