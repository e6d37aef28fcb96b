/*
 * Backs the screen that edits one user food and the screen that edits the shared library of units.
 * TUnitRows keeps a unit table as typed text cells, each with an optional exact value, and follows
 * one "entered" row whose amount-to-grams ratio rescales the grams cell when the amount is
 * retyped. TFoodEditorModel copies a TUserFood's name, category, serving size, per-serving values
 * and units out of a TUserFoodEdit when built, and checks each field as it is set. Save writes
 * everything back through the edit and does no checking of its own, so CheckSave is the step that
 * refuses bad data. TFoodWeightsModel loads FoodWeights() into rows and, when storing fails, puts
 * the old list back.
 */
#include "FoodEditorModel.h"

#include "FoodDB.h"
#include "FoodWeights.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/storage/VarConsts.h"

namespace korvane {

namespace {

// Decimals of every number shown in a field or cell; the model itself keeps the full values.
constexpr int ShownDecimals = 2;

QString NumberText(double Value)
{
    return FormatUserNumber(Value, ShownDecimals);
}

/** A typed number, or none. */
std::optional<double> ReadNumber(const QString &Text)
{
    try {
        // The text is trimmed first, and a parse failure becomes "no value" so that each caller
        // can pick its own warning.
        return ParseUserNumber(Text.trimmed());
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

/** A typed amount or grams cell (whole, decimal, fraction or mixed number), or none. */
std::optional<double> ReadQuantity(const QString &Text)
{
    try {
        // Unlike ReadNumber, the text reaches ParseQuantity untrimmed.
        return ParseQuantity(Text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

/** The warning of a field whose text is not a valid amount. */
QString InvalidFieldMessage(TFoodField Field)
{
    // Fields that are not numbers (name, category, units) get an empty message.
    switch (Field) {
    case ffServingSize: return QStringLiteral("Invalid Number Supplied For Portion Size");
    case ffEnergy: return QStringLiteral("Invalid number of calories specified");
    case ffProteins: return QStringLiteral("Invalid protein grams");
    case ffFats: return QStringLiteral("Invalid fat grams");
    case ffCarbs: return QStringLiteral("Invalid carb grams");
    case ffFiber: return QStringLiteral("Invalid fiber grams");
    case ffAlcohol: return QStringLiteral("Invalid alcohol grams");
    case ffSaturatedFats: return QStringLiteral("Invalid saturated fats grams");
    case ffSugars: return QStringLiteral("You have entered an invalid amount of Sugar grams");
    case ffCholesterol: return QStringLiteral("You have entered an invalid amount of Cholesterol miligrams");
    case ffSodium: return QStringLiteral("You have entered an invalid amount of Sodium miligrams");
    case ffPotassium: return QStringLiteral("You have entered an invalid amount of Potassium miligrams");
    case ffCalcium: return QStringLiteral("You have entered an invalid amount of Calcium miligrams");
    default: return {};
    }
}

QString SaturatedFatsAboveFatsMessage()
{
    return QStringLiteral("Error: the amount of Saturated Fats must be lower than the amount of Total Fats");
}

QString SugarsAboveCarbsMessage()
{
    return QStringLiteral("Error: the amount of Total Sugars must be lower than the amount of Total Carbs");
}

/** The extra nutrient a field holds, or -1. */
int ExtraNutrientOf(TFoodField Field)
{
    // Only the six extra-nutrient fields map to an index; -1 tells ValueOf and PercentOfDailyValue
    // that the field is something else.
    switch (Field) {
    case ffSaturatedFats: return enSaturatedFat;
    case ffCholesterol: return enCholesterol;
    case ffSugars: return enSugars;
    case ffSodium: return enSodium;
    case ffPotassium: return enPotassium;
    case ffCalcium: return enCalcium;
    default: return -1;
    }
}

TFoodCheck Refused(const QString &Message, TFoodField Field)
{
    // Row and column -1 mark a refusal of a whole field rather than of a unit cell.
    return TFoodCheck{Message, Field, -1, -1};
}

TFoodCheck RefusedCell(const QString &Message, int Row, TUnitColumn Column)
{
    // A refused cell is reported as ffUnits, together with the row and column that locate it.
    return TFoodCheck{Message, ffUnits, Row, int(Column)};
}

} // namespace

QStringList UnitColumnCaptions()
{
    return {QStringLiteral("Amount"), QStringLiteral("Unit of measurement"), QStringLiteral("= grams")};
}

// ---------------------------------------------------------------------------
// Unit rows

TUnitRow TUnitRow::Of(const TWeightItem &Unit)
{
    // The exact values are kept beside the rounded text, so a quantity of 1/3 shows "0.33" while
    // AmountOf still returns 0.333…; grams stay blank for a unit without predefined grams.
    TUnitRow row;
    row.Amount = NumberText(Unit.Quant);
    row.AmountValue = Unit.Quant;
    row.Unit = Unit.Name;
    if (!HasNoPredefinedGrams(Unit)) {
        row.Grams = NumberText(Unit.Grams);
        row.GramsValue = Unit.Grams;
    }
    return row;
}

void TUnitRows::SetRows(QList<TUnitRow> Rows)
{
    // The row indexes change, so the remembered entered row no longer applies.
    m_rows = std::move(Rows);
    m_entered = -1;
}

int TUnitRows::Append(const TUnitRow &Row)
{
    m_rows.append(Row);
    return Count() - 1;
}

TUnitRow TUnitRows::NewRow() const
{
    // A new row shows amount "1"; when grams are required, "unit" and "grams" are filled in as
    // placeholder texts.
    TUnitRow row;
    row.Amount = QStringLiteral("1");
    if (!m_gramsOptional) {
        row.Unit = QStringLiteral("unit");
        row.Grams = QStringLiteral("grams");
    }
    return row;
}

QString TUnitRows::Cell(int Index, TUnitColumn Column) const
{
    const TUnitRow &row = m_rows[Index];
    switch (Column) {
    case ucAmount: return row.Amount;
    case ucUnit: return row.Unit;
    case ucGrams: return row.Grams;
    }
    return {};
}

std::optional<double> TUnitRows::AmountOf(int Index) const
{
    const TUnitRow &row = m_rows[Index];
    // A cached exact value wins over the text until SetCell resets it when that cell is retyped.
    return row.AmountValue ? row.AmountValue : ReadQuantity(row.Amount);
}

std::optional<double> TUnitRows::GramsOf(int Index) const
{
    const TUnitRow &row = m_rows[Index];
    return row.GramsValue ? row.GramsValue : ReadQuantity(row.Grams);
}

// The row's amount and grams become the base for scaling, but only when both read as positive;
// otherwise no row is entered.
void TUnitRows::EnterRow(int Index)
{
    m_entered = -1;
    if (Index < 0 || Index >= Count())
        return;
    const std::optional<double> amount = AmountOf(Index);
    const std::optional<double> grams = GramsOf(Index);
    if (amount && grams && *amount > 0 && *grams > 0) {
        m_entered = Index;
        m_enteredAmount = *amount;
        m_enteredGrams = *grams;
    }
}

bool TUnitRows::SetCell(int Index, TUnitColumn Column, const QString &Text)
{
    // Returns true only when the grams cell was rewritten by scaling, so the view knows to refresh
    // it; a unit-name edit always returns false.
    TUnitRow &row = m_rows[Index];
    switch (Column) {
    case ucAmount:
        if (Text == row.Amount)
            return false;
        row.Amount = Text;
        row.AmountValue.reset();
        break;
    case ucUnit: row.Unit = Text; return false;
    case ucGrams:
        if (Text == row.Grams)
            return false;
        row.Grams = Text;
        row.GramsValue.reset();
        // Typed grams become the base of later amount changes.
        if (Index == m_entered) {
            const std::optional<double> grams = GramsOf(Index);
            if (grams && *grams > 0)
                m_enteredGrams = *grams;
            else
                m_entered = -1;
        }
        return false;
    }
    // Only the entered row rescales; typing an amount in any other row leaves its grams alone.
    if (Index != m_entered)
        return false;
    const std::optional<double> amount = AmountOf(Index);
    if (!amount || !(*amount > 0) || *amount == m_enteredAmount)
        return false;
    // Entered as 2 units = 60 g, typing 3 gives 3 × (60 / 2) = 90 g, and 3/90 becomes the base for
    // the next change.
    const double grams = *amount * (m_enteredGrams / m_enteredAmount);
    row.Grams = NumberText(grams);
    row.GramsValue = grams;
    m_enteredAmount = *amount;
    m_enteredGrams = grams;
    return true;
}

std::optional<QString> TUnitRows::CheckDelete(int Index) const
{
    // Only deleting the last remaining row is refused.
    if (Count() == 1 && Index == 0)
        return QStringLiteral("At least 1 food weight is required!");
    return std::nullopt;
}

QString TUnitRows::DeleteQuestion(int Index) const
{
    const TUnitRow &row = m_rows[Index];
    // Blank grams, which are allowed only when grams are optional, are shown as "N/A".
    const QString grams = m_gramsOptional && row.Grams.trimmed().isEmpty() ? QStringLiteral("N/A") : row.Grams;
    return QStringLiteral("Do you really want to delete the selected") + QStringLiteral("\nAmount: \t") + row.Amount
           + QStringLiteral("\nUnit: \t\t") + row.Unit + QStringLiteral("\nGrams: \t\t") + grams;
}

void TUnitRows::Remove(int Index)
{
    // The entered index is shifted or cleared so that it keeps pointing at the same row.
    m_rows.removeAt(Index);
    if (m_entered == Index)
        m_entered = -1;
    else if (m_entered > Index)
        --m_entered;
}

int TUnitRows::Move(int Index, int By)
{
    const int to = Index + By;
    if (Index < 0 || Index >= Count() || to < 0 || to >= Count())
        return Index;
    // Swaps with the row By steps away and returns the row's new index; an out-of-range move
    // returns Index unchanged.
    m_rows.swapItemsAt(Index, to);
    if (m_entered == Index)
        m_entered = to;
    else if (m_entered == to)
        m_entered = Index;
    return to;
}

TFoodCheck TUnitRows::Check() const
{
    // Reports the first bad cell in row order, checking amount, then unit, then grams; blank grams
    // pass only when grams are optional.
    for (int i = 0; i < Count(); ++i) {
        const std::optional<double> amount = AmountOf(i);
        if (!amount || !(*amount > 0))
            return RefusedCell(QStringLiteral("Enter a valid amount!"), i, ucAmount);
        if (m_rows[i].Unit.trimmed().isEmpty())
            return RefusedCell(QStringLiteral("Unit of measurement name is required!"), i, ucUnit);
        if (m_gramsOptional && m_rows[i].Grams.trimmed().isEmpty())
            continue;
        const std::optional<double> grams = GramsOf(i);
        if (!grams || !(*grams > 0))
            return RefusedCell(QStringLiteral("Enter a valid number of grams!"), i, ucGrams);
    }
    return {};
}

QList<TWeightItem> TUnitRows::Units() const
{
    QList<TWeightItem> units;
    units.reserve(Count());
    for (int i = 0; i < Count(); ++i) {
        // Nothing is validated here, so an unreadable amount becomes 0; run Check first. Blank
        // optional grams become GramsNotPredefined.
        const std::optional<double> grams =
            m_gramsOptional && m_rows[i].Grams.trimmed().isEmpty() ? std::nullopt : GramsOf(i);
        units.append(
            TWeightItem(m_rows[i].Unit.trimmed(), AmountOf(i).value_or(0), grams.value_or(GramsNotPredefined)));
    }
    return units;
}

// ---------------------------------------------------------------------------
// The food editor

std::optional<double> PercentOfDailyValue(TFoodField Field)
{
    // Gives the quantity that 1 % stands for, e.g. calcium 1000 / 100 = 10 mg; sugars have a daily
    // value of 0 and get none.
    const int en = ExtraNutrientOf(Field);
    if (en < 0 || ExtraNutrientDailyValues[size_t(en)] <= 0)
        return std::nullopt;
    return ExtraNutrientDailyValues[size_t(en)] / 100;
}

// A serving size that is not positive falls back to DefaultServingSize. An out-of-range category
// falls back to the user-foods index, or to -1 when there is no tree. An empty unit list gets one
// blank row, so at least one row exists.
TFoodEditorModel::TFoodEditorModel(TUserFoodEdit &Edit, TEnergySystem Energy) : m_edit(Edit), m_energyUnit(Energy)
{
    const TUserFood &food = Edit.Food();
    m_caption = Edit.IsNewFood() ? QStringLiteral("New Food") : QStringLiteral("Editing ") + food.Name;
    m_name = food.Name;
    m_servingSize = food.ServingSize > 0 ? food.ServingSize : DefaultServingSize;
    m_values = ValuesPerServing(food, m_servingSize);
    const int categories = int(CategoryNames().size());
    m_categoryID = food.CategoryID;
    if (m_categoryID < 0 || m_categoryID >= categories)
        m_categoryID = FoodTree() && FoodTree()->UserFoodsIndex() < categories ? FoodTree()->UserFoodsIndex() : -1;

    QList<TUnitRow> rows;
    for (const TWeightItem &unit : food.Weights)
        rows.append(TUnitRow::Of(unit));
    if (rows.isEmpty())
        rows.append(TUnitRow());
    m_units.SetRows(std::move(rows));
    for (const TWeightItem &unit : FoodWeights())
        m_predefined.append(TUnitRow::Of(unit));
}

QString TFoodEditorModel::Caption() const
{
    return m_caption;
}

QStringList TFoodEditorModel::CategoryNames() const
{
    // Every category except Recipes, in tree order; Recipes is the last category, so each index
    // here equals its index in the tree.
    QStringList names;
    const TFoodTree *tree = FoodTree();
    if (!tree)
        return names;
    const TFoodList *recipes = tree->RecipesCategory();
    for (const auto &category : tree->Categories) {
        if (category.get() != recipes)
            names.append(category->Category);
    }
    return names;
}

void TFoodEditorModel::SetCategoryIndex(int Index)
{
    // An index outside the list is ignored and the previous category is kept.
    if (Index >= 0 && Index < CategoryNames().size())
        m_categoryID = Index;
}

// A pointer into the model's own values; null for fields that hold no number (name, category,
// units).
double *TFoodEditorModel::ValueOf(TFoodField Field)
{
    switch (Field) {
    case ffServingSize: return &m_servingSize;
    case ffEnergy: return &m_values.Energy;
    case ffProteins: return &m_values.Proteins;
    case ffFats: return &m_values.Fats;
    case ffCarbs: return &m_values.Carbs;
    case ffFiber: return &m_values.Fiber;
    case ffAlcohol: return &m_values.Alcohol;
    default: {
        const int en = ExtraNutrientOf(Field);
        return en >= 0 ? &m_values.EN[size_t(en)] : nullptr;
    }
    }
}

double TFoodEditorModel::ValueOf(TFoodField Field) const
{
    // The const_cast only reuses the field mapping; the pointer is only read.
    const double *value = const_cast<TFoodEditorModel *>(this)->ValueOf(Field);
    return value ? *value : 0;
}

QString TFoodEditorModel::FieldText(TFoodField Field) const
{
    switch (Field) {
    case ffName: return m_name;
    case ffCategory:
        return m_categoryID >= 0 && m_categoryID < CategoryNames().size() ? CategoryNames().at(m_categoryID)
                                                                          : QString();
    // Energy is always stored in kcal and converted only for display.
    case ffEnergy: return NumberText(m_energyUnit == eKJ ? KcalToKJ(m_values.Energy) : m_values.Energy);
    default: return NumberText(ValueOf(Field));
    }
}

TFoodCheck TFoodEditorModel::SetFieldText(TFoodField Field, const QString &Text)
{
    if (Field == ffName) {
        const QString name = Text.trimmed();
        if (name.isEmpty())
            return Refused(QStringLiteral("Food name is required!"), ffName);
        m_name = name;
        return {};
    }
    double *value = ValueOf(Field);
    // Text equal to what is shown is ignored, so leaving a field unedited never replaces 0.333
    // with the rounded 0.33.
    if (!value || Text == FieldText(Field))
        return {};

    const QString text = Text.trimmed();
    std::optional<double> typed;
    // "25%" for calcium reads 25 × 10 = 250 mg; a % sign on a field without a daily value makes
    // the text unreadable.
    if (const std::optional<double> percent = PercentOfDailyValue(Field); percent && text.endsWith(u'%')) {
        typed = ReadNumber(text.chopped(1));
        if (typed)
            *typed *= *percent;
    } else {
        typed = ReadNumber(text);
    }
    // Serving size must be above 0; every other value may be 0.
    if (Field == ffServingSize) {
        if (!typed || !(*typed > 0))
            return Refused(InvalidFieldMessage(Field), Field);
    } else if (!typed || *typed < 0) {
        return Refused(InvalidFieldMessage(Field), Field);
    }
    if (Field == ffEnergy && m_energyUnit == eKJ)
        *typed = KJToKcal(*typed);
    // Compared with the fats and carbs as they stand now, so entering them in a different order
    // can refuse here; CheckSave repeats the comparison.
    if (Field == ffSaturatedFats && *typed > m_values.Fats)
        return Refused(SaturatedFatsAboveFatsMessage(), Field);
    if (Field == ffSugars && *typed > m_values.Carbs)
        return Refused(SugarsAboveCarbsMessage(), Field);
    *value = *typed;
    return {};
}

TFoodCheck TFoodEditorModel::SetEnergyUnit(TEnergySystem Unit, const QString &BoxText)
{
    // The number in the box is kept and read in the new unit: after switching to kJ, "100" becomes
    // KJToKcal(100). The unit changes even when the text is refused.
    if (Unit == m_energyUnit)
        return {};
    m_energyUnit = Unit;
    const std::optional<double> typed = ReadNumber(BoxText);
    if (!typed || *typed < 0)
        return Refused(InvalidFieldMessage(ffEnergy), ffEnergy);
    m_values.Energy = Unit == eKJ ? KJToKcal(*typed) : *typed;
    return {};
}

int TFoodEditorModel::CopyPredefined(int Index)
{
    // Returns the index of the appended copy, or -1 for a bad index.
    if (Index < 0 || Index >= m_predefined.size())
        return -1;
    return m_units.Append(m_predefined[Index]);
}

TFoodCheck TFoodEditorModel::CheckSave() const
{
    // Refuses in this order: name, saturated fats, sugars, energy without any macronutrient, then
    // the unit cells.
    if (m_name.trimmed().isEmpty())
        return Refused(QStringLiteral("Food name is required!"), ffName);
    const TNutrientValues &v = m_values;
    if (v.EN[enSaturatedFat] > v.Fats)
        return Refused(SaturatedFatsAboveFatsMessage(), ffSaturatedFats);
    if (v.EN[enSugars] > v.Carbs)
        return Refused(SugarsAboveCarbsMessage(), ffSugars);
    if (v.Energy > 0 && v.Proteins == 0 && v.Fats == 0 && v.Carbs == 0 && v.Alcohol == 0)
        return Refused(
            QStringLiteral("You cannot save a food that has calories but has no carbs, fats, protein and alcohol. "),
            ffEnergy);
    return m_units.Check();
}

void TFoodEditorModel::Save()
{
    // Name and category go onto the food directly; the values, serving size and units go through
    // the edit's Save.
    TUserFood &food = m_edit.Food();
    food.Name = m_name;
    food.CategoryID = m_categoryID;
    m_edit.Save(m_values, m_servingSize, m_units.Units());
}

void TFoodEditorModel::Cancel()
{
    m_edit.Cancel();
}

// ---------------------------------------------------------------------------
// The food weights library

TFoodWeightsModel::TFoodWeightsModel()
{
    QList<TUnitRow> rows;
    for (const TWeightItem &unit : FoodWeights())
        rows.append(TUnitRow::Of(unit));
    m_rows.SetRows(std::move(rows));
}

void TFoodWeightsModel::Save()
{
    // The old list is kept so that a failed store leaves memory matching what was stored before;
    // the error is rethrown to the caller.
    QList<TWeightItem> old = FoodWeights();
    FoodWeights() = m_rows.Units();
    try {
        SaveFoodWeights();
    } catch (...) {
        FoodWeights() = std::move(old);
        throw;
    }
}

} // namespace korvane
