// The state and rules of the food editor and of the food weights library:
// the fields of a user food as typed (per serving, energy in the chosen
// unit, extra nutrients optionally as a percentage of the daily value), the
// rows of units with their amount rescaling, and the checks and saving of
// both screens.
#pragma once

#include "UserFoods.h"
#include "core/app/Configurator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

/** The fields of the food editor, in the order they are checked. */
enum TFoodField {
    ffNone,
    ffName,
    ffCategory,
    ffServingSize,
    ffEnergy,
    ffProteins,
    ffFats,
    ffCarbs,
    ffFiber,
    ffAlcohol,
    ffSaturatedFats,
    ffCholesterol,
    ffSugars,
    ffSodium,
    ffPotassium,
    ffCalcium,
    ffUnits, ///< a cell of the unit rows (see TFoodCheck::Row and Column)
};

/** The columns of a unit row. */
enum TUnitColumn { ucAmount, ucUnit, ucGrams };
constexpr int UnitColumnCount = 3;

/** The answer of a check: the warning to show and where the focus goes; no message when fine. */
struct TFoodCheck
{
    QString Message;
    TFoodField Focus = ffNone;
    int Row = -1;
    int Column = -1;
    bool Ok() const { return Message.isEmpty(); }
};

/** The column headers of the unit tables: "Amount", "Unit of measurement", "= grams". */
QStringList UnitColumnCaptions();

/** One unit row as shown: the three cells as typed. */
struct TUnitRow
{
    QString Amount;
    QString Unit;
    QString Grams;

    /** The row of a unit; grams not predefined show an empty cell. */
    static TUnitRow Of(const TWeightItem &Unit);
    bool operator==(const TUnitRow &other) const
    {
        return Amount == other.Amount && Unit == other.Unit && Grams == other.Grams;
    }

    // The exact values behind the shown texts while a cell is not retyped
    // (the cells show at most two decimals).
    std::optional<double> AmountValue;
    std::optional<double> GramsValue;
};

/**
 * The rows of units of the food editor or of the food weights library:
 * adding, deleting and moving rows, the amount rescaling, the checks before
 * saving and the units they make.
 */
class TUnitRows
{
public:
    /** @p GramsOptional: the library, where a unit may have no predefined grams. */
    explicit TUnitRows(bool GramsOptional) : m_gramsOptional(GramsOptional) {}

    int Count() const { return int(m_rows.size()); }
    const TUnitRow &Row(int Index) const { return m_rows[Index]; }
    const QList<TUnitRow> &Rows() const { return m_rows; }
    void SetRows(QList<TUnitRow> Rows);

    /** Appends a row; returns its position. */
    int Append(const TUnitRow &Row);
    /** The row "New" appends: "1", "unit", "grams" in a food, "1" and empty cells in the library. */
    TUnitRow NewRow() const;

    /** The cell text of @p Column in row @p Index. */
    QString Cell(int Index, TUnitColumn Column) const;
    /**
     * A cell was typed. A new amount of a row that was entered with a valid
     * amount and grams rescales the grams (two decimals); returns true when
     * it did.
     */
    bool SetCell(int Index, TUnitColumn Column, const QString &Text);
    /** The row @p Index became the current one; its amount and grams are noted for rescaling. */
    void EnterRow(int Index);

    /** "At least 1 food weight is required!" when @p Index is the only row; none otherwise. */
    std::optional<QString> CheckDelete(int Index) const;
    /** The question "Delete" asks about row @p Index. */
    QString DeleteQuestion(int Index) const;
    void Remove(int Index);

    bool CanMoveUp(int Index) const { return Index > 0 && Index < Count(); }
    bool CanMoveDown(int Index) const { return Index >= 0 && Index < Count() - 1; }
    /** Moves row @p Index one place up (-1) or down (+1); returns its new position. */
    int Move(int Index, int By);

    /** Every row top to bottom: valid amount, unit name and grams; the first failing cell. */
    TFoodCheck Check() const;
    /**
     * The units the rows make, in order (call after Check): the amount, the
     * unit's text and the grams; an empty grams cell in the library gives
     * grams not predefined.
     */
    QList<TWeightItem> Units() const;

private:
    std::optional<double> AmountOf(int Index) const;
    std::optional<double> GramsOf(int Index) const;

    QList<TUnitRow> m_rows;
    bool m_gramsOptional;
    int m_entered = -1;
    double m_enteredAmount = 0;
    double m_enteredGrams = 0;
};

/** The daily value that one percent of a field stands for; none for a field without one. */
std::optional<double> PercentOfDailyValue(TFoodField Field);

/** The food editor over one edit of a user food. */
class TFoodEditorModel
{
public:
    /** Shows the food of @p Edit per its serving size, energy in @p Energy. */
    TFoodEditorModel(TUserFoodEdit &Edit, TEnergySystem Energy);

    /** "New Food", or "Editing " + the name as it was opened. */
    QString Caption() const;

    /** Every category of the food tree except "Recipes", in tree order. */
    QStringList CategoryNames() const;
    int CategoryIndex() const { return m_categoryID; }
    void SetCategoryIndex(int Index);

    /** The text a field shows (at most two decimals; energy in the chosen unit). */
    QString FieldText(TFoodField Field) const;
    /**
     * A field was left with @p Text: parsed, checked and stored; the warning
     * when it was refused (nothing changes then). A text equal to what the
     * field shows changes nothing, so values are not rounded by display.
     */
    TFoodCheck SetFieldText(TFoodField Field, const QString &Text);

    TEnergySystem EnergyUnit() const { return m_energyUnit; }
    /**
     * "calories" or "kj" was chosen: @p BoxText, the energy box's text, is
     * read again in the new unit; the warning when it is not a valid number
     * (the unit changes anyway).
     */
    TFoodCheck SetEnergyUnit(TEnergySystem Unit, const QString &BoxText);

    /** The values per serving as they stand. */
    const TNutrientValues &Values() const { return m_values; }
    double ServingSize() const { return m_servingSize; }
    QString Name() const { return m_name; }

    /** The food's own units ("Default Serving Sizes"). */
    TUnitRows &Units() { return m_units; }
    const TUnitRows &Units() const { return m_units; }
    /** The predefined units ("Predefined units of measurement"): the food weights dictionary. */
    const QList<TUnitRow> &Predefined() const { return m_predefined; }
    /** "Copy <<": appends the predefined unit @p Index to the food's units; returns the new row. */
    int CopyPredefined(int Index);

    /**
     * OK's checks once every field was entered again (SetFieldText): the
     * saturated fats and sugars within the fat and carbohydrate they are
     * part of, energy only with a macronutrient, then the unit rows top to
     * bottom.
     */
    TFoodCheck CheckSave() const;
    /**
     * Saves the food (call after CheckSave): name, category, values per 100 g,
     * serving size and units; "UA.DAT" is written. A write failure passes
     * on; the edit can then be saved again or cancelled.
     */
    void Save();
    /** Drops the edit. */
    void Cancel();

private:
    double *ValueOf(TFoodField Field);
    double ValueOf(TFoodField Field) const;

    TUserFoodEdit &m_edit;
    QString m_caption;
    QString m_name;
    int m_categoryID = -1;
    double m_servingSize = 100;
    TNutrientValues m_values;
    TEnergySystem m_energyUnit = eCalories;
    TUnitRows m_units{false};
    QList<TUnitRow> m_predefined;
};

/** The food weights library: the dictionary's units as rows. */
class TFoodWeightsModel
{
public:
    /** The rows of the dictionary as it stands. */
    TFoodWeightsModel();

    TUnitRows &Rows() { return m_rows; }
    const TUnitRows &Rows() const { return m_rows; }

    TFoodCheck CheckSave() const { return m_rows.Check(); }
    /**
     * Replaces the dictionary by the rows and writes "FW.DAT" (call after
     * CheckSave). When the write fails the dictionary is put back as it was
     * before the error passes on; the rows stay as typed.
     */
    void Save();

private:
    TUnitRows m_rows{true};
};

} // namespace korvane
