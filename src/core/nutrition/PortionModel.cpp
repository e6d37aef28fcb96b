/*
 * Holds the portion being measured in a dialog and edits its unit index (WIndex), amount
 * (WModifier) and amount text (WModifierString) in place. The unit list is the food's weights
 * followed by "grams" for anything that is not a recipe, so for a plain food the grams entry is
 * always at index Weights.size(). Typed amounts and nutrient values go through one parser that
 * accepts only finite values above 0. The log variant also keeps a pointer to the chosen meal of
 * the target log or menu. It changes that target at once when meal times change or meals are
 * added, and hands the portion to the meal on OK.
 */
#include "PortionModel.h"

#include "MenuDB.h"
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"

#include <cmath>

namespace korvane {

namespace {

/** Decimals of every number the portion dialogs show. */
constexpr int ShownDecimals = 2;
/** Characters of the unit name in the log button's caption. */
constexpr int CaptionUnitLength = 36;

// Gives none for text ParseQuantity rejects with EConvertError, and for zero, negative, infinite
// or NaN values (NaN fails "> 0"). Callers therefore never store or divide by such an amount.
// Other exceptions pass through.
std::optional<double> PositiveQuantity(const QString &Text)
{
    try {
        const double value = ParseQuantity(Text);
        if (value > 0 && std::isfinite(value))
            return value;
    } catch (const EConvertError &) {
    }
    return std::nullopt;
}

/** The first unit and its amount; 100 grams for a food without units. */
void PresetListAmount(TWFoodItem &Portion)
{
    Portion.WIndex = 0;
    // Index 0 is the first weight. For a food with no weights, index 0 is the "grams" entry, so
    // the preset means 100 grams.
    Portion.WModifier = Portion.Weights.isEmpty() ? 100 : Portion.Weights.front().Quant;
    Portion.WModifierString = FormatUserNumber(Portion.WModifier, ShownDecimals);
}

double TimeOfDayOnly(double TimeOfDay)
{
    // Drops whole days and keeps the fraction. For example, 1.75 becomes 0.75, and -0.25 also
    // becomes 0.75 because floor(-0.25) is -1.
    return TimeOfDay - std::floor(TimeOfDay);
}

} // namespace

std::unique_ptr<TWFoodItem> MakeListPortion(const TFoodItem &Food)
{
    auto portion = std::make_unique<TWFoodItem>(Food);
    PresetListAmount(*portion);
    return portion;
}

// ---------------------------------------------------------------------------
// One portion

TPortionModel::TPortionModel(std::unique_ptr<TWFoodItem> Portion) : m_portion(std::move(Portion))
{
    if (!m_portion)
        throw EInternalError(QStringLiteral("A portion dialog needs a portion"));
    // A portion without a unit or amount yet starts as a list offers it.
    const int last = int(UnitNames().size()) - 1;
    // The range comes from the unit list, so a recipe (no grams entry) accepts only weight
    // indexes. "!(x > 0)" also catches a NaN amount.
    if (m_portion->WIndex < 0 || m_portion->WIndex > last || !(m_portion->WModifier > 0))
        PresetListAmount(*m_portion);
}

TPortionModel::~TPortionModel() = default;

std::unique_ptr<TWFoodItem> TPortionModel::TakePortion()
{
    // Afterwards m_portion is null. Every accessor dereferences it, so the model must not be used
    // again.
    return std::move(m_portion);
}

bool TPortionModel::IsRecipe() const
{
    return m_portion->Recepta != nullptr;
}

QStringList TPortionModel::UnitNames() const
{
    QStringList names;
    for (const TWeightItem &unit : m_portion->Weights)
        names << unit.Name;
    // Only non-recipes get the grams entry. EnterNutrient and the constructor's range check rely
    // on this.
    if (!IsRecipe())
        names << QStringLiteral("grams");
    return names;
}

int TPortionModel::UnitIndex() const
{
    return m_portion->WIndex;
}

void TPortionModel::SetUnitIndex(int Index)
{
    // An out-of-range index is ignored, so the unit stays as it was.
    if (Index >= 0 && Index < UnitNames().size())
        m_portion->WIndex = Index;
}

bool TPortionModel::SetQuantityText(const QString &Text)
{
    const std::optional<double> amount = PositiveQuantity(Text);
    if (!amount)
        return false;
    // The normalised text and the parsed value are stored together, so QuantityText always matches
    // WModifier.
    m_portion->WModifierString = NormalizeQuantityText(Text);
    m_portion->WModifier = *amount;
    return true;
}

bool TPortionModel::IsValidQuantity(const QString &Text)
{
    return PositiveQuantity(Text).has_value();
}

TDietComp TPortionModel::Composition() const
{
    return m_portion->GetDietComp();
}

QString TPortionModel::GramsText() const
{
    return FormatUserNumber(Composition().G, ShownDecimals);
}

QString TPortionModel::NutrientText(TPortionNutrient Nutrient) const
{
    const TDietComp dc = Composition();
    switch (Nutrient) {
    case pnProtein: return FormatUserNumber(dc.P, ShownDecimals);
    case pnFat: return FormatUserNumber(dc.F, ShownDecimals);
    case pnCarbs: return FormatUserNumber(dc.C, ShownDecimals);
    case pnCalories: return FormatUserNumber(dc.Calories, ShownDecimals);
    }
    // Reached only for a value outside the enumeration.
    return {};
}

double TPortionModel::PerHundredGrams(TPortionNutrient Nutrient) const
{
    switch (Nutrient) {
    // Reads the food's stored values. EnterNutrient treats them as amounts per 100 grams.
    case pnProtein: return m_portion->Proteins;
    case pnFat: return m_portion->Fats;
    case pnCarbs: return m_portion->Carbs;
    case pnCalories: return m_portion->Energy;
    }
    return 0;
}

bool TPortionModel::NutrientEnabled(TPortionNutrient Nutrient) const
{
    // Recipes never allow backward entry, and a zero stored value would make EnterNutrient divide
    // by zero.
    return !IsRecipe() && PerHundredGrams(Nutrient) != 0;
}

QString TPortionModel::InvalidNutrientMessage(TPortionNutrient Nutrient)
{
    switch (Nutrient) {
    case pnProtein: return QStringLiteral("Invalid protein number");
    case pnFat: return QStringLiteral("Invalid fats number");
    case pnCarbs: return QStringLiteral("Invalid carbs number");
    case pnCalories: return QStringLiteral("Invalid calories number");
    }
    return {};
}

std::optional<QString> TPortionModel::EnterNutrient(TPortionNutrient Nutrient, const QString &Text)
{
    const std::optional<double> value = PositiveQuantity(Text);
    const double perHundred = PerHundredGrams(Nutrient);
    // The "<= 0" test also turns away a negative stored value, which NutrientEnabled alone would
    // let through.
    if (!value || !NutrientEnabled(Nutrient) || perHundred <= 0)
        return InvalidNutrientMessage(Nutrient);
    // For example, wanting 20 g of protein from a food with 25 per 100 gives 20·100/25 = 80 grams.
    const double grams = *value * 100 / perHundred;
    m_portion->WModifierString = FormatUserNumber(grams, ShownDecimals);
    m_portion->WModifier = grams;
    // This index exists only because recipes were refused above.
    m_portion->WIndex = int(m_portion->Weights.size()); // grams, the last unit
    return std::nullopt;
}

std::vector<TEnergyPart> TPortionModel::EnergyParts() const
{
    return EnergySplit(Composition());
}

// ---------------------------------------------------------------------------
// The log dialog

TLogPortionModel::TLogPortionModel(std::unique_ptr<TWFoodItem> Portion, TDaysMeals &Target, int PresetMeal)
    : TPortionModel(std::move(Portion)),
      m_target(Target)
{
    // A target without meals leaves no meal chosen. MealIndex is then -1, MealTime is 0,
    // SetMealTime does nothing and LogIntoMeal throws.
    if (!m_target.Meals.empty()) {
        const bool inRange = PresetMeal >= 0 && PresetMeal < int(m_target.Meals.size());
        // A preset outside the meal list falls back to the first meal.
        m_meal = m_target.Meals[inRange ? PresetMeal : 0].get();
    }
}

QString TLogPortionModel::LogButtonCaption() const
{
    const QStringList units = UnitNames();
    // An index outside the unit list gives an empty unit name instead of failing.
    const QString unit = UnitIndex() >= 0 && UnitIndex() < units.size() ? units[UnitIndex()] : QString();
    return QStringLiteral("Log ") + QuantityText() + u' ' + Ellipsize(unit, CaptionUnitLength);
}

QStringList TLogPortionModel::MealNames() const
{
    QStringList names;
    for (const auto &meal : m_target.Meals)
        names << meal->MealName;
    return names;
}

int TLogPortionModel::MealIndex() const
{
    // Sorting moves the owning pointers, not the meals, so the chosen meal is found again by
    // address after each sort.
    for (int i = 0; i < int(m_target.Meals.size()); ++i)
        if (m_target.Meals[i].get() == m_meal)
            return i;
    return -1;
}

void TLogPortionModel::SelectMeal(int Index)
{
    if (Index >= 0 && Index < int(m_target.Meals.size()))
        m_meal = m_target.Meals[Index].get();
}

double TLogPortionModel::MealTime() const
{
    return m_meal ? m_meal->TOD : 0;
}

void TLogPortionModel::SetMealTime(double TimeOfDay)
{
    if (!m_meal)
        return;
    m_meal->TOD = TimeOfDayOnly(TimeOfDay);
    // The chosen pointer survives the re-sort because each meal itself stays where it was
    // allocated.
    SortMealsByTime(m_target);
}

int TLogPortionModel::AddMeal(const QString &Name, double TimeOfDay)
{
    m_target.Meals.push_back(std::make_unique<TMeal>(Name, TimeOfDayOnly(TimeOfDay)));
    // The new meal itself is chosen, even when an older meal of that name
    // sorts after it.
    m_meal = m_target.Meals.back().get();
    // Any meal may sort after the new one, so the position is looked up again rather than taken as
    // the last index.
    SortMealsByTime(m_target);
    return MealIndex();
}

TWFoodItem *TLogPortionModel::LogIntoMeal()
{
    // A second call fails here, because the first one took the portion.
    if (!m_meal || !m_portion)
        throw EInternalError(QStringLiteral("No meal to log the portion into"));
    // The meal now owns the portion; the returned pointer stays valid only as long as that meal
    // holds it.
    m_meal->WFL.push_back(TakePortion());
    return m_meal->WFL.back().get();
}

std::optional<QString> CheckNewMealName(const QString &Name)
{
    // Only a blank name is refused; a name an existing meal already has is accepted.
    if (Name.trimmed().isEmpty())
        return QStringLiteral("Please, specify a meal name");
    return std::nullopt;
}

} // namespace korvane
