/*
 * Drives the food editor model the way a dialog would: typing field text, choosing an energy unit,
 * editing unit-of-measure rows and saving. It checks the messages, focus and stored values that
 * result. Values are typed per serving and stored per 100 g on a food in the sample food tree. The
 * fixture installs that tree, resets the weights library and forces '.' as the decimal character,
 * restoring the configured one afterwards. Further suites cover TUnitRows alone (checks,
 * rescaling, deleting, moving) and the weights library model, which saves to its file and reloads.
 */
#include "NutritionStores.h"

#include "core/nutrition/FoodEditorModel.h"
#include "core/storage/VarConsts.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Positions in CategoryNames of the sample tree; they equal the CategoryID values saved on foods.
constexpr int Dairy = 1, UserFoods = 2;

TUserFood &ListedUserFood(size_t index)
{
    // The cast to a reference throws std::bad_cast if the entry at that position is not a
    // TUserFood.
    return dynamic_cast<TUserFood &>(*FoodTree()->UserFoodsCategory()->FList.at(index));
}

class FoodEditor : public NutritionStoreTest
{
protected:
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        InstallSampleTree();
        // Every test starts from the default library, since one test saves a longer one.
        FoodWeights() = DefaultFoodWeights();
        // The decimal character is global configuration, so it is saved here and restored in
        // TearDown for later tests.
        m_floatChar = Configurator().FloatingChar();
        Configurator().SetFloatingChar(u'.');
    }
    void TearDown() override
    {
        Configurator().SetFloatingChar(m_floatChar);
        NutritionStoreTest::TearDown();
    }

    /** Enters every field in order; the first refusal fails the test. */
    static void Enter(TFoodEditorModel &model, std::initializer_list<std::pair<TFoodField, const char *>> fields)
    {
        for (const auto &[field, text] : fields)
            ASSERT_TRUE(model.SetFieldText(field, QString::fromUtf8(text)).Ok()) << field << " " << text;
    }

    /** Saves a new food named @p name with the given values per serving and one unit. */
    static TUserFood &MakeUserFood(const char *name, std::initializer_list<std::pair<TFoodField, const char *>> fields)
    {
        auto edit = TUserFoodEdit::NewFood();
        TFoodEditorModel model(*edit, eCalories);
        model.SetFieldText(ffName, QString::fromUtf8(name));
        Enter(model, fields);
        // A food needs a unit with grams before CheckSave accepts it.
        model.Units().SetCell(0, ucAmount, QStringLiteral("1"));
        model.Units().SetCell(0, ucUnit, QStringLiteral("cup"));
        model.Units().SetCell(0, ucGrams, QStringLiteral("240"));
        EXPECT_TRUE(model.CheckSave().Ok()) << model.CheckSave().Message.toStdString();
        model.Save();
        // The saved food is looked up as the last entry of the user foods category.
        return ListedUserFood(FoodTree()->UserFoodsCategory()->FList.size() - 1);
    }

private:
    QChar m_floatChar;
};

// --- Leaving a field ---------------------------------------------------------

struct FieldCase
{
    std::string name;
    TFoodField field;
    QString text;
    QString message; ///< empty: accepted
    double stored;   ///< the value per serving then
};

class FoodEditorField : public FoodEditor, public ::testing::WithParamInterface<FieldCase>
{};

TEST_P(FoodEditorField, IsCheckedAndStored)
{
    const FieldCase &c = GetParam();
    auto edit = TUserFoodEdit::NewFood();
    TFoodEditorModel model(*edit, eCalories);
    // Fat 5 g and carbs 20 g come first so saturated fats and sugars have wholes to be checked
    // against.
    Enter(model, {{ffFats, "5"}, {ffCarbs, "20"}});
    const TNutrientValues before = model.Values();

    const TFoodCheck check = model.SetFieldText(c.field, c.text);
    EXPECT_EQ(check.Message, c.message);
    if (c.message.isEmpty()) {
        // Serving size has its own accessor; every other field maps to its value, and an unlisted
        // field returns -1, which fails the comparison.
        EXPECT_DOUBLE_EQ(c.field == ffServingSize ? model.ServingSize() : [&] {
            const TNutrientValues &v = model.Values();
            switch (c.field) {
            case ffEnergy:
                return v.Energy;
            case ffProteins:
                return v.Proteins;
            case ffSaturatedFats:
                return v.EN[enSaturatedFat];
            case ffCholesterol:
                return v.EN[enCholesterol];
            case ffSugars:
                return v.EN[enSugars];
            case ffSodium:
                return v.EN[enSodium];
            case ffPotassium:
                return v.EN[enPotassium];
            case ffCalcium:
                return v.EN[enCalcium];
            default:
                return -1.0;
            }
        }(), c.stored);
    } else {
        // A refused value puts the focus on its own field.
        EXPECT_EQ(check.Focus, c.field);
        EXPECT_EQ(model.Values(), before) << "a refused value changes nothing";
    }
}

const QString InvalidCalories = QStringLiteral("Invalid number of calories specified");
const QString SaturatedAboveFats =
    QStringLiteral("Error: the amount of Saturated Fats must be lower than the amount of Total Fats");
const QString SugarsAboveCarbs =
    QStringLiteral("Error: the amount of Total Sugars must be lower than the amount of Total Carbs");

// Here 10% stands for 2 g saturated fat, 30 mg cholesterol, 240 mg sodium, 350 mg potassium and
// 100 mg calcium, while energy and sugars take no percent. A part may equal its whole (saturated 5
// of fats 5, sugars 20 of carbs 20) but not exceed it, so 30% saturated, 6 g, is over 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoodEditorField,
    ::testing::Values(
        FieldCase{"protein not a number", ffProteins, QStringLiteral("lots"), QStringLiteral("Invalid protein grams"),
                  0},
        FieldCase{"protein negative", ffProteins, QStringLiteral("-1"), QStringLiteral("Invalid protein grams"), 0},
        FieldCase{"protein 0", ffProteins, QStringLiteral("0"), {}, 0},
        FieldCase{"protein with blanks", ffProteins, QStringLiteral(" 12.5 "), {}, 12.5},
        FieldCase{"fat negative", ffFats, QStringLiteral("-0.5"), QStringLiteral("Invalid fat grams"), 0},
        FieldCase{"carbs empty", ffCarbs, QString(), QStringLiteral("Invalid carb grams"), 0},
        FieldCase{"fiber not a number", ffFiber, QStringLiteral("x"), QStringLiteral("Invalid fiber grams"), 0},
        FieldCase{"alcohol negative", ffAlcohol, QStringLiteral("-2"), QStringLiteral("Invalid alcohol grams"), 0},
        FieldCase{"energy negative", ffEnergy, QStringLiteral("-5"), InvalidCalories, 0},
        FieldCase{"energy percent", ffEnergy, QStringLiteral("10%"), InvalidCalories, 0},
        FieldCase{"energy", ffEnergy, QStringLiteral("250"), {}, 250},
        FieldCase{"serving 0", ffServingSize, QStringLiteral("0"),
                  QStringLiteral("Invalid Number Supplied For Portion Size"), 0},
        FieldCase{"serving negative", ffServingSize, QStringLiteral("-30"),
                  QStringLiteral("Invalid Number Supplied For Portion Size"), 0},
        FieldCase{"serving 30", ffServingSize, QStringLiteral("30"), {}, 30},
        FieldCase{"saturated percent", ffSaturatedFats, QStringLiteral("10%"), {}, 2},
        FieldCase{"saturated equal to fat", ffSaturatedFats, QStringLiteral("5"), {}, 5},
        FieldCase{"saturated above fat", ffSaturatedFats, QStringLiteral("5.1"), SaturatedAboveFats, 0},
        FieldCase{"saturated percent above fat", ffSaturatedFats, QStringLiteral("30%"), SaturatedAboveFats, 0},
        FieldCase{"saturated negative", ffSaturatedFats, QStringLiteral("-1"),
                  QStringLiteral("Invalid saturated fats grams"), 0},
        FieldCase{"sugars percent", ffSugars, QStringLiteral("10%"),
                  QStringLiteral("You have entered an invalid amount of Sugar grams"), 0},
        FieldCase{"sugars above carbs", ffSugars, QStringLiteral("21"), SugarsAboveCarbs, 0},
        FieldCase{"sugars", ffSugars, QStringLiteral("20"), {}, 20},
        FieldCase{"cholesterol percent", ffCholesterol, QStringLiteral("10%"), {}, 30},
        FieldCase{"cholesterol not a number", ffCholesterol, QStringLiteral("some"),
                  QStringLiteral("You have entered an invalid amount of Cholesterol miligrams"), 0},
        FieldCase{"sodium percent", ffSodium, QStringLiteral("10%"), {}, 240},
        FieldCase{"sodium percent with blank", ffSodium, QStringLiteral("10 %"), {}, 240},
        FieldCase{"sodium negative", ffSodium, QStringLiteral("-1"),
                  QStringLiteral("You have entered an invalid amount of Sodium miligrams"), 0},
        FieldCase{"potassium percent", ffPotassium, QStringLiteral("10%"), {}, 350},
        FieldCase{"potassium bare percent", ffPotassium, QStringLiteral("%"),
                  QStringLiteral("You have entered an invalid amount of Potassium miligrams"), 0},
        FieldCase{"calcium percent", ffCalcium, QStringLiteral("10%"), {}, 100},
        FieldCase{"calcium negative percent", ffCalcium, QStringLiteral("-10%"),
                  QStringLiteral("You have entered an invalid amount of Calcium miligrams"), 0}),
    RowName());

TEST_F(FoodEditor, NameIsRequiredAndStoredTrimmed)
{
    // A new food starts with the name "A new food"; blank text is refused with focus on the name,
    // and the stored name is trimmed.
    auto edit = TUserFoodEdit::NewFood();
    TFoodEditorModel model(*edit, eCalories);
    EXPECT_EQ(model.Caption(), QStringLiteral("New Food"));
    EXPECT_EQ(model.FieldText(ffName), QStringLiteral("A new food"));
    const TFoodCheck blank = model.SetFieldText(ffName, QStringLiteral("   "));
    EXPECT_EQ(blank.Message, QStringLiteral("Food name is required!"));
    EXPECT_EQ(blank.Focus, ffName);
    EXPECT_TRUE(model.SetFieldText(ffName, QStringLiteral("  Granola bar ")).Ok());
    EXPECT_EQ(model.FieldText(ffName), QStringLiteral("Granola bar"));
}

TEST_F(FoodEditor, NumbersFollowTheDecimalCharacterAndShowTwoDecimals)
{
    // With ',' set, both ',' and '.' are read, and fields show two decimals with ',' while the
    // value keeps every digit.
    Configurator().SetFloatingChar(u',');
    auto edit = TUserFoodEdit::NewFood();
    TFoodEditorModel model(*edit, eCalories);
    Enter(model, {{ffProteins, "2,5"}, {ffFats, "1.25"}, {ffCarbs, "3.14159"}});
    EXPECT_EQ(model.Values().Proteins, 2.5);
    EXPECT_EQ(model.FieldText(ffFats), QStringLiteral("1,25"));
    EXPECT_EQ(model.FieldText(ffCarbs), QStringLiteral("3,14"));
    EXPECT_EQ(model.Values().Carbs, 3.14159) << "display does not round the value";
}

TEST_F(FoodEditor, EnergyIsReadInTheChosenUnitAndSwitchingRereadsTheBox)
{
    auto edit = TUserFoodEdit::NewFood();
    // 418.4 kJ is 100 kcal at 4.184 kJ per kcal; Values holds kcal while the field shows the typed
    // number.
    TFoodEditorModel model(*edit, eKJ);
    Enter(model, {{ffEnergy, "418.4"}});
    EXPECT_DOUBLE_EQ(model.Values().Energy, 100);
    EXPECT_EQ(model.FieldText(ffEnergy), QStringLiteral("418.4"));

    // The box's number is taken in the newly chosen unit.
    EXPECT_TRUE(model.SetEnergyUnit(eCalories, QStringLiteral("418.4")).Ok());
    // SetEnergyUnit reads the given text in the new unit: 418.4 kcal, then 418.4 kJ, which is 100
    // kcal again.
    EXPECT_DOUBLE_EQ(model.Values().Energy, 418.4);
    EXPECT_TRUE(model.SetEnergyUnit(eKJ, QStringLiteral("418.4")).Ok());
    EXPECT_DOUBLE_EQ(model.Values().Energy, 100);
    // Text that is not a number is refused, yet the unit is switched, and energy stays at its last
    // value, 100.
    const TFoodCheck bad = model.SetEnergyUnit(eCalories, QStringLiteral("much"));
    EXPECT_EQ(bad.Message, InvalidCalories);
    EXPECT_EQ(model.EnergyUnit(), eCalories);
    EXPECT_DOUBLE_EQ(model.Values().Energy, 100);
}

// --- Saving the food ---------------------------------------------------------

TEST_F(FoodEditor, ValuesPerServingAreStoredPer100GramsAndShownAgainPerServing)
{
    // The serving is 50 g, so each value per serving doubles per 100 g: 200 kcal becomes 400, 10 g
    // fat becomes 20, and 10% sodium (240 mg) becomes 480 mg.
    TUserFood &food = MakeUserFood(
        "Trail mix", {{ffServingSize, "50"}, {ffEnergy, "200"}, {ffProteins, "5"}, {ffFats, "10"}, {ffSodium, "10%"}});
    EXPECT_EQ(food.Name, QStringLiteral("Trail mix"));
    EXPECT_EQ(food.CategoryID, UserFoods);
    EXPECT_EQ(food.Energy, 400);
    EXPECT_EQ(food.Fats, 20);
    EXPECT_EQ(food.EN[enSodium], 480);
    EXPECT_EQ(food.ServingSize, 50);
    EXPECT_EQ(food.Weights, QList<TWeightItem>({TWeightItem(QStringLiteral("cup"), 1, 240)}));

    // Editing the saved food converts back to per serving: 400 × 50 / 100 = 200 kcal and 480 mg
    // becomes 240.
    auto edit = TUserFoodEdit::EditFood(food);
    TFoodEditorModel model(*edit, eCalories);
    EXPECT_EQ(model.Caption(), QStringLiteral("Editing Trail mix"));
    EXPECT_EQ(model.FieldText(ffEnergy), QStringLiteral("200"));
    EXPECT_EQ(model.FieldText(ffServingSize), QStringLiteral("50"));
    EXPECT_EQ(model.FieldText(ffSodium), QStringLiteral("240"));
}

TEST_F(FoodEditor, EditingKeepsValuesTheFieldsShowRoundedAndFilesTheChosenCategory)
{
    TUserFood &food = MakeUserFood("Soup", {{ffEnergy, "52.345"}, {ffCarbs, "13.8"}});
    // Units are set on the food directly to show the editor reads them as stored, amount 3
    // included.
    food.Weights = {TWeightItem(QStringLiteral("bowl"), 3, 1000)};
    auto edit = TUserFoodEdit::EditFood(food);
    TFoodEditorModel model(*edit, eCalories);
    ASSERT_EQ(model.CategoryNames(),
              QStringList({QStringLiteral("Fruits"), QStringLiteral("Dairy"), UserFoodsCategoryName()}));
    EXPECT_EQ(model.CategoryIndex(), UserFoods);
    // Every field entered again as shown, as OK does.
    for (const TFoodField field : {ffName, ffServingSize, ffEnergy, ffCarbs})
        ASSERT_TRUE(model.SetFieldText(field, model.FieldText(field)).Ok());
    // Re-entering the shown, rounded text did not replace 52.345, as the check after Save proves;
    // the unit row shows 3 and 1000 as stored.
    EXPECT_EQ(model.Units().Row(0).Grams, QStringLiteral("1000"));
    EXPECT_EQ(model.Units().Row(0).Amount, QStringLiteral("3"));
    // Index 1 of CategoryNames is Dairy, and saving files the food under that category.
    model.SetCategoryIndex(Dairy);
    ASSERT_TRUE(model.CheckSave().Ok());
    model.Save();
    EXPECT_EQ(food.Energy, 52.345);
    EXPECT_EQ(food.CategoryID, Dairy);
    EXPECT_EQ(food.Weights, QList<TWeightItem>({TWeightItem(QStringLiteral("bowl"), 3, 1000)}));
}

TEST_F(FoodEditor, EnergyNeedsAMacronutrient)
{
    // The message ends in a blank and is compared as is.
    const QString refused =
        QStringLiteral("You cannot save a food that has calories but has no carbs, fats, protein and alcohol. ");
    auto edit = TUserFoodEdit::NewFood();
    TFoodEditorModel model(*edit, eCalories);
    model.Units().SetRows({TUnitRow::Of(TWeightItem(QStringLiteral("glass"), 1, 200))});
    // Zero energy with no macronutrients is accepted.
    EXPECT_TRUE(model.CheckSave().Ok()) << "no energy and no macronutrients may be saved";
    Enter(model, {{ffEnergy, "100"}});
    // With 100 kcal and no macronutrient, saving is refused with focus on energy; 14 g alcohol
    // then suffices.
    const TFoodCheck check = model.CheckSave();
    EXPECT_EQ(check.Message, refused);
    EXPECT_EQ(check.Focus, ffEnergy);
    Enter(model, {{ffAlcohol, "14"}});
    EXPECT_TRUE(model.CheckSave().Ok());
}

TEST_F(FoodEditor, SaveRefusesPartsAboveTheirWholeEvenWhenTheWholeWasLoweredLater)
{
    auto edit = TUserFoodEdit::NewFood();
    TFoodEditorModel model(*edit, eCalories);
    model.Units().SetRows({TUnitRow::Of(TWeightItem(QStringLiteral("glass"), 1, 200))});
    // Each value passes when typed (saturated 4 within fats 5, sugars 8 within carbs 10); lowering
    // fats to 3 afterwards is caught only by CheckSave.
    Enter(model, {{ffFats, "5"}, {ffSaturatedFats, "4"}, {ffCarbs, "10"}, {ffSugars, "8"}, {ffFats, "3"}});
    EXPECT_EQ(model.CheckSave().Message, SaturatedAboveFats);
    // Fats 4 now equals saturated, so the next fault found is sugars 8 above carbs 7, with focus
    // on sugars.
    Enter(model, {{ffFats, "4"}, {ffCarbs, "7"}});
    EXPECT_EQ(model.CheckSave().Message, SugarsAboveCarbs);
    EXPECT_EQ(model.CheckSave().Focus, ffSugars);
}

// --- Unit rows -------------------------------------------------------------

struct RowsCase
{
    std::string name;
    QList<TUnitRow> rows;
    // True as in the weights library, where a row may lack grams.
    bool gramsOptional;
    QString message;
    // Row and column of the first failing cell, compared only when a message is expected.
    int row;
    TUnitColumn column;
};

class UnitRowsCheck : public ::testing::TestWithParam<RowsCase>
{};

// Builds a row from three cell texts; the remaining two members are left default.
TUnitRow Cells(const char *amount, const char *unit, const char *grams)
{
    return TUnitRow{QString::fromUtf8(amount), QString::fromUtf8(unit), QString::fromUtf8(grams), {}, {}};
}

TEST_P(UnitRowsCheck, FirstFailingCellIsNamed)
{
    const RowsCase &c = GetParam();
    TUnitRows rows(c.gramsOptional);
    rows.SetRows(c.rows);
    // Check reports only the first failing cell, with focus on the units table.
    const TFoodCheck check = rows.Check();
    EXPECT_EQ(check.Message, c.message);
    if (!c.message.isEmpty()) {
        EXPECT_EQ(check.Focus, ffUnits);
        EXPECT_EQ(check.Row, c.row);
        EXPECT_EQ(check.Column, c.column);
    }
}

const QString ValidAmount = QStringLiteral("Enter a valid amount!");
const QString UnitRequired = QStringLiteral("Unit of measurement name is required!");
const QString ValidGrams = QStringLiteral("Enter a valid number of grams!");

// Amounts and grams accept fractions and mixed numbers. An amount must be above 0 and a unit name
// must not be blank. Grams must be above 0 and, unless optional, present. Cells are checked row by
// row, left to right, so in "top to bottom" the blank unit of row 0 wins over its grams "x" and
// over row 1's amount.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitRowsCheck,
    ::testing::Values(
        RowsCase{"fractions and mixed numbers",
                 {Cells("1/2", "cup", "120"), Cells("1 1/2", "slice", "45 1/2")},
                 false,
                 {},
                 -1,
                 ucAmount},
        RowsCase{"new row left as it came",
                 {Cells("1", "cup", "240"), Cells("1", "unit", "grams")},
                 false,
                 ValidGrams,
                 1,
                 ucGrams},
        RowsCase{"amount 0", {Cells("0", "cup", "240")}, false, ValidAmount, 0, ucAmount},
        RowsCase{"amount empty", {Cells("", "", "")}, false, ValidAmount, 0, ucAmount},
        RowsCase{"unit blank", {Cells("1", "  ", "240")}, false, UnitRequired, 0, ucUnit},
        RowsCase{"grams negative", {Cells("1", "cup", "-240")}, false, ValidGrams, 0, ucGrams},
        RowsCase{"food needs grams", {Cells("1", "slice", "")}, false, ValidGrams, 0, ucGrams},
        RowsCase{"library without grams", {Cells("1", "slice", "")}, true, {}, -1, ucAmount},
        RowsCase{"library grams 0", {Cells("1", "slice", "0")}, true, ValidGrams, 0, ucGrams},
        RowsCase{"top to bottom", {Cells("1", "", "x"), Cells("x", "cup", "240")}, true, UnitRequired, 0, ucUnit}),
    RowName());

TEST(UnitRows, ChangingTheAmountOfAnEnteredRowRescalesItsGrams)
{
    TUnitRows rows(false);
    rows.SetRows({Cells("1", "cup", "240"), Cells("3", "slice", "100")});
    // EnterRow records the row's amount and grams as the base a new amount scales from: 240 g per
    // 1 gives 480 for 2 and 120 for 1/2.
    rows.EnterRow(0);
    EXPECT_TRUE(rows.SetCell(0, ucAmount, QStringLiteral("2")));
    EXPECT_EQ(rows.Cell(0, ucGrams), QStringLiteral("480"));
    EXPECT_TRUE(rows.SetCell(0, ucAmount, QStringLiteral("1/2")));
    EXPECT_EQ(rows.Cell(0, ucGrams), QStringLiteral("120"));
    // An amount that is not a number returns false and leaves grams as they were.
    EXPECT_FALSE(rows.SetCell(0, ucAmount, QStringLiteral("none"))) << "not a number: grams stay";
    EXPECT_EQ(rows.Cell(0, ucGrams), QStringLiteral("120"));

    rows.EnterRow(1);
    EXPECT_TRUE(rows.SetCell(1, ucAmount, QStringLiteral("1")));
    // 100 g per 3 slices makes one slice 33.33 as shown, with 100/3 stored.
    EXPECT_EQ(rows.Cell(1, ucGrams), QStringLiteral("33.33"));
    EXPECT_EQ(rows.Units()[1].Grams, 100.0 / 3) << "the value behind the cell is not rounded";
    // Typed grams are the base of the next change.
    rows.SetCell(1, ucGrams, QStringLiteral("40"));
    // After 40 g is typed for amount 1, amount 2 gives 80.
    EXPECT_TRUE(rows.SetCell(1, ucAmount, QStringLiteral("2")));
    EXPECT_EQ(rows.Cell(1, ucGrams), QStringLiteral("80"));
}

TEST(UnitRows, ARowEnteredWithoutValidNumbersIsNotRescaled)
{
    TUnitRows rows(false);
    rows.SetRows({Cells("1", "cup", "240")});
    // A new food row is "1", "unit", "grams"; its grams are no number when entered, so no base is
    // recorded and a later amount change returns false even after 30 g is typed.
    const int added = rows.Append(rows.NewRow());
    EXPECT_EQ(rows.Row(added), Cells("1", "unit", "grams"));
    rows.EnterRow(added);
    rows.SetCell(added, ucGrams, QStringLiteral("30"));
    EXPECT_FALSE(rows.SetCell(added, ucAmount, QStringLiteral("2")));
    EXPECT_EQ(rows.Cell(added, ucGrams), QStringLiteral("30"));
    // Rescaling follows its row when the rows move.
    rows.EnterRow(0);
    // Move returns the row's new index, 1.
    EXPECT_EQ(rows.Move(0, 1), 1);
    EXPECT_TRUE(rows.SetCell(1, ucAmount, QStringLiteral("2")));
    EXPECT_EQ(rows.Cell(1, ucGrams), QStringLiteral("480"));
    EXPECT_EQ(rows.Cell(0, ucGrams), QStringLiteral("30"));
}

TEST(UnitRows, DeletingAndMoving)
{
    TUnitRows food(false);
    food.SetRows({Cells("1", "cup", "240")});
    // The only row of a food cannot be deleted; once another row exists, CheckDelete returns
    // nullopt.
    EXPECT_EQ(food.CheckDelete(0), QStringLiteral("At least 1 food weight is required!"));
    food.Append(Cells("2", "slice", ""));
    EXPECT_EQ(food.CheckDelete(0), std::nullopt);
    // The question lists the row's cells after tabs, one per line.
    EXPECT_EQ(food.DeleteQuestion(0),
              QStringLiteral("Do you really want to delete the selected\nAmount: \t1\nUnit: \t\tcup\nGrams: \t\t240"));
    EXPECT_TRUE(food.DeleteQuestion(1).endsWith(QStringLiteral("\nGrams: \t\t"))) << "an empty grams cell in a food";
    EXPECT_FALSE(food.CanMoveUp(0));
    EXPECT_TRUE(food.CanMoveDown(0));
    EXPECT_FALSE(food.CanMoveDown(1));
    // Move(1, -1) moves row 1 up and returns its new index, 0.
    EXPECT_EQ(food.Move(1, -1), 0);
    EXPECT_EQ(food.Row(0).Unit, QStringLiteral("slice"));
    food.Remove(0);
    EXPECT_EQ(food.Rows(), QList<TUnitRow>({Cells("1", "cup", "240")}));

    // A library table allows rows without grams: its new row is "1" with empty unit and grams, and
    // a missing grams cell reads "N/A" in the question.
    TUnitRows library(true);
    library.SetRows({Cells("1", "slice", "")});
    EXPECT_EQ(library.NewRow(), Cells("1", "", ""));
    EXPECT_TRUE(library.DeleteQuestion(0).endsWith(QStringLiteral("Grams: \t\tN/A")));
}

// --- The food weights library ----------------------------------------------

TEST_F(FoodEditor, LibraryRowWithoutGramsIsStoredNotPredefinedAndMustGetGramsInAFood)
{
    TFoodWeightsModel library;
    // The default library has 23 rows; pound(s) is 453 g and tablespoon(s) has no grams.
    ASSERT_EQ(library.Rows().Count(), 23);
    EXPECT_EQ(library.Rows().Row(2), Cells("1", "pound(s)", "453"));
    EXPECT_EQ(library.Rows().Row(3).Grams, QString()) << "tablespoon(s) has no predefined grams";
    const int added = library.Rows().Append(library.Rows().NewRow());
    // The blanks around the name are dropped when saved, as the reload below shows.
    library.Rows().SetCell(added, ucUnit, QStringLiteral(" handful "));
    ASSERT_TRUE(library.CheckSave().Ok());
    library.Save();

    // Clearing and reloading shows the row was written to the file, not only kept in memory.
    FoodWeights().clear();
    LoadFoodWeights();
    ASSERT_EQ(FoodWeights().size(), 24);
    // A row without grams is stored with amount 1 and GramsNotPredefined in place of grams.
    EXPECT_EQ(FoodWeights().last(), TWeightItem(QStringLiteral("handful"), 1, GramsNotPredefined));
    EXPECT_EQ(FoodWeights()[0], TWeightItem(QStringLiteral("oz"), 1, 28.35));

    auto edit = TUserFoodEdit::NewFood();
    TFoodEditorModel model(*edit, eCalories);
    ASSERT_EQ(model.Predefined().size(), 24);
    model.Units().SetRows({});
    // CopyPredefined appends the library row and returns its index; the copy's grams cell is
    // empty, and a food must fill it before saving.
    const int copied = model.CopyPredefined(23);
    EXPECT_EQ(model.Units().Row(copied), Cells("1", "handful", ""));
    EXPECT_EQ(model.CheckSave().Message, ValidGrams);
    model.Units().SetCell(copied, ucGrams, QStringLiteral("25"));
    EXPECT_TRUE(model.CheckSave().Ok());
}

TEST_F(FoodEditor, ALibraryThatCannotBeWrittenLeavesTheDictionaryAsItWas)
{
    // A folder at the library's file path makes writing the file fail.
    ASSERT_TRUE(QDir().mkpath(FoodWeightsFile())); // a folder where the file should go
    TFoodWeightsModel library;
    library.Rows().Remove(0);
    // Save throws EKorvaneError and leaves FoodWeights at the defaults, while the model keeps its
    // 22 typed rows.
    EXPECT_THROW(library.Save(), EKorvaneError);
    EXPECT_EQ(FoodWeights(), DefaultFoodWeights());
    EXPECT_EQ(library.Rows().Count(), 22) << "the rows stay as typed";
}

} // namespace
