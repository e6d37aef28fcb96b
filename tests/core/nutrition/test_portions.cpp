/*
 * Tests the portion model behind the portion dialogs. It converts between an amount in a chosen
 * unit, the weight in grams and nutrient values, and can work backwards from a typed nutrient.
 * TLogPortionModel adds the choice of a meal in a day's log. Adding a meal or changing a meal's
 * time re-sorts the log while keeping the chosen meal. LogIntoMeal appends the portion to that
 * meal. The unit list is the food's own units followed by grams, or servings alone for a recipe.
 */
#include "NutritionStores.h"

#include "core/nutrition/PortionModel.h"

using namespace korvane;
using namespace korvane::test;

namespace {

/** Bread: 12.5 g protein, 3 g fat, 49 g carbohydrate, 265 kcal per 100 g; a slice of 30 g. */
std::unique_ptr<TFoodItem> Bread()
{
    // Its units are a slice of 30 g and a loaf of 500 g, so "grams" is unit 2.
    return MakeFood(QStringLiteral("Bread"), 265, 12.5, 3, 49, {}, 2.7,
                    {TWeightItem(QStringLiteral("slice"), 1, 30), TWeightItem(QStringLiteral("loaf"), 1, 500)});
}

// A list portion of the food, starting on its first unit.
TPortionModel OnSlices(const TFoodItem &food)
{
    return TPortionModel(MakeListPortion(food));
}

double At(int hours, int minutes)
{
    return (hours * 60 + minutes) / 1440.0;
}

TDaysMeals ThreeMeals()
{
    // A log on day 45000 with three meals in time order.
    TDaysMeals log(45000, {{QStringLiteral("Breakfast"), At(7, 30)},
                           {QStringLiteral("Lunch"), At(12, 0)},
                           {QStringLiteral("Supper"), At(18, 0)}});
    return log;
}

QStringList Names(const TDaysMeals &log)
{
    QStringList names;
    for (const auto &m : log.Meals)
        names << m->MealName;
    return names;
}

} // namespace

TEST(PortionModel, AListPortionTakesTheFirstUnitAndItsAmount)
{
    auto food =
        MakeFood(QStringLiteral("Oats"), 379, 13, 6.5, 68, {}, 10,
                 {TWeightItem(QStringLiteral("cup"), 1.0 / 3, 27), TWeightItem(QStringLiteral("oz"), 1, 28.35)});
    TPortionModel model(MakeListPortion(*food));
    EXPECT_EQ(model.UnitIndex(), 0);
    // A list portion starts with the first unit's own amount, 1/3 cup. That is shown to two
    // decimals and weighs the unit's 27 g.
    EXPECT_EQ(model.QuantityText(), QStringLiteral("0.33"));
    EXPECT_DOUBLE_EQ(model.Composition().G, 27);
    // "grams" is added after the food's units.
    EXPECT_EQ(model.UnitNames(), (QStringList{QStringLiteral("cup"), QStringLiteral("oz"), QStringLiteral("grams")}));

    // A portion made without unit and amount starts the same way.
    TPortionModel unprepared(std::make_unique<TWFoodItem>(*food));
    EXPECT_EQ(unprepared.QuantityText(), QStringLiteral("0.33"));
    EXPECT_DOUBLE_EQ(unprepared.Composition().G, 27);

    TFoodItem bare(QStringLiteral("No units"));
    TPortionModel grams(MakeListPortion(bare));
    EXPECT_EQ(grams.UnitNames(), QStringList{QStringLiteral("grams")});
    // A food without units is measured in grams, starting at 100 g.
    EXPECT_DOUBLE_EQ(grams.Composition().G, 100);
}

TEST(PortionModel, QuantityAsWholeFractionOrMixedNumber)
{
    auto bread = Bread();
    TPortionModel model = OnSlices(*bread);
    ASSERT_TRUE(model.SetQuantityText(QStringLiteral("1 1/2")));
    // One and a half slices of 30 g give 45 g.
    EXPECT_EQ(model.GramsText(), QStringLiteral("45"));
    EXPECT_EQ(model.QuantityText(), QStringLiteral("1 1/2"));
    // Extra spaces around the whole number and the fraction are read and written back in normal
    // form.
    ASSERT_TRUE(model.SetQuantityText(QStringLiteral("  1  1 / 2 ")));
    EXPECT_EQ(model.QuantityText(), QStringLiteral("1 1/2"));
    EXPECT_DOUBLE_EQ(model.Portion().WModifier, 1.5);
    ASSERT_TRUE(model.SetQuantityText(QStringLiteral("3/4")));
    EXPECT_EQ(model.GramsText(), QStringLiteral("22.5"));
    // Three quarters of a slice is 22.5 g. At 12.5 g protein per 100 g that is 2.8125 g, shown as
    // 2.81.
    EXPECT_EQ(model.NutrientText(pnProtein), QStringLiteral("2.81"));

    model.SetUnitIndex(2); // grams
    // Changing the unit keeps the amount of 0.75, so the weight becomes 0.75 g.
    EXPECT_EQ(model.GramsText(), QStringLiteral("0.75"));
}

TEST(PortionModel, TextsThatAreNoAmountAboveZeroChangeNothing)
{
    auto bread = Bread();
    TPortionModel model = OnSlices(*bread);
    ASSERT_TRUE(model.SetQuantityText(QStringLiteral("2")));
    // Empty, zero, negative, division by zero, too many slashes, bad numbers and trailing words
    // are all refused.
    for (const char *text : {"", " ", "0", "-1", "0/3", "1/0", "abc", "1 1/2/3", "1..5", "2 slices"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TPortionModel::IsValidQuantity(QString::fromLatin1(text)));
        EXPECT_FALSE(model.SetQuantityText(QString::fromLatin1(text)));
        // After each refusal the amount is still 2 slices, or 60 g.
        EXPECT_EQ(model.QuantityText(), QStringLiteral("2"));
        EXPECT_EQ(model.GramsText(), QStringLiteral("60"));
    }
}

TEST(PortionModel, BackwardEntryFromEachNutrient)
{
    struct Case
    {
        TPortionNutrient nutrient;
        const char *typed;
        const char *quantity;
    };
    // Bread holds 12.5 g protein, 3 g fat, 49 g carbohydrate and 265 kcal per 100 g.
    const Case cases[] = {
        {pnProtein, "25", "200"},
        {pnFat, "1 1/2", "50"},
        {pnCarbs, "10", "20.41"},
        {pnCalories, "530", "200"},
    };
    auto bread = Bread();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TPortionModel model = OnSlices(*bread);
        // An accepted value returns no message and switches the unit to grams.
        EXPECT_EQ(model.EnterNutrient(c.nutrient, QString::fromLatin1(c.typed)), std::nullopt);
        EXPECT_EQ(model.QuantityText(), QString::fromLatin1(c.quantity));
        EXPECT_EQ(model.UnitIndex(), 2);
        EXPECT_EQ(model.UnitNames().at(model.UnitIndex()), QStringLiteral("grams"));
    }
    TPortionModel model = OnSlices(*bread);
    ASSERT_EQ(model.EnterNutrient(pnProtein, QStringLiteral("25")), std::nullopt);
    EXPECT_EQ(model.NutrientText(pnProtein), QStringLiteral("25"));
    // After working backwards, the other nutrients follow the new 200 g: 265 × 2 gives 530 kcal.
    EXPECT_EQ(model.NutrientText(pnCalories), QStringLiteral("530"));
}

TEST(PortionModel, BackwardEntryRefusesNoValueAndMissingNutrients)
{
    const struct
    {
        TPortionNutrient nutrient;
        const char *message;
    } messages[] = {{pnProtein, "Invalid protein number"},
                    {pnFat, "Invalid fats number"},
                    {pnCarbs, "Invalid carbs number"},
                    {pnCalories, "Invalid calories number"}};
    auto bread = Bread();
    for (const auto &m : messages) {
        TPortionModel model = OnSlices(*bread);
        for (const char *text : {"0", "-3", "x", ""}) {
            SCOPED_TRACE(text);
            // Zero, negative, non-numeric and empty values return the nutrient's message and leave
            // the 30 g slice unchanged.
            EXPECT_EQ(model.EnterNutrient(m.nutrient, QString::fromLatin1(text)), QString::fromLatin1(m.message));
            EXPECT_EQ(model.UnitIndex(), 0);
            EXPECT_EQ(model.GramsText(), QStringLiteral("30"));
        }
    }
    // No fat in the food: the field is disabled and refuses a value.
    auto sugar = MakeFood(QStringLiteral("Sugar"), 387, 0, 0, 100);
    TPortionModel model = OnSlices(*sugar);
    EXPECT_FALSE(model.NutrientEnabled(pnProtein));
    EXPECT_FALSE(model.NutrientEnabled(pnFat));
    EXPECT_TRUE(model.NutrientEnabled(pnCarbs));
    EXPECT_EQ(model.EnterNutrient(pnFat, QStringLiteral("5")), QStringLiteral("Invalid fats number"));
}

TEST(PortionModel, ARecipeIsMeasuredInServingsOnly)
{
    auto bread = Bread();
    std::vector<std::unique_ptr<TWFoodItem>> ingredients;
    ingredients.push_back(Grams(*bread, 300));
    auto toast = MakeRecipe(QStringLiteral("Toast"), 4, std::move(ingredients));
    // A recipe's only unit is servings, and backward entry is disabled for every nutrient.
    TPortionModel model(MakeListPortion(*toast));
    EXPECT_TRUE(model.IsRecipe());
    EXPECT_EQ(model.UnitNames(), QStringList{QStringLiteral("serving(s)")});
    for (TPortionNutrient n : {pnProtein, pnFat, pnCarbs, pnCalories})
        EXPECT_FALSE(model.NutrientEnabled(n));
    ASSERT_TRUE(model.SetQuantityText(QStringLiteral("2")));
    // Two of four servings: half of the 300 g of bread.
    EXPECT_EQ(model.NutrientText(pnProtein), QStringLiteral("18.75"));
}

TEST(PortionModel, ThePieLeavesOutSourcesOfNothing)
{
    auto bread = Bread();
    TPortionModel model = OnSlices(*bread);
    const std::vector<TEnergyPart> parts = model.EnergyParts();
    // Bread has no alcohol, so the pie has only three parts, in the order protein, fat,
    // carbohydrate.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].Source, esProtein);
    // The protein part is 3.75 g in a 30 g slice at 4 kcal per gram, which gives 15 kcal.
    EXPECT_DOUBLE_EQ(parts[0].Calories, 12.5 * 0.3 * 4);
    EXPECT_EQ(parts[1].Source, esFat);
    EXPECT_EQ(parts[2].Source, esCarbs);
    for (const TEnergyPart &p : parts)
        EXPECT_NE(p.Source, esAlcohol);
}

TEST(LogPortionModel, TheLogButtonNamesAmountAndUnit)
{
    const QString longUnit = QStringLiteral("cup, chopped or diced, loosely packed!"); // 38 characters
    const QString fortyChars = QStringLiteral("piece (about two and a half inches long)");
    ASSERT_EQ(fortyChars.size(), 40);
    auto food = MakeFood(QStringLiteral("Carrot"), 41, 0.9, 0.2, 9.6, {}, 2.8,
                         {TWeightItem(fortyChars, 1, 61), TWeightItem(longUnit, 1, 128)});
    TDaysMeals log = ThreeMeals();
    // The portion starts on the first unit, the forty-character one, in the first meal.
    TLogPortionModel model(MakeListPortion(*food), log, 0);
    ASSERT_TRUE(model.SetQuantityText(QStringLiteral("1  1/2")));
    // The unit text is cut to its first 33 characters and "..." is added. The amount is shown in
    // normal form.
    EXPECT_EQ(model.LogButtonCaption(), QStringLiteral("Log 1 1/2 ") + fortyChars.left(33) + QStringLiteral("..."));
    model.SetUnitIndex(2);
    // The short unit name "grams" is shown in full.
    EXPECT_EQ(model.LogButtonCaption(), QStringLiteral("Log 1 1/2 grams"));
}

TEST(LogPortionModel, ThePresetMealFallsBackToTheFirst)
{
    auto bread = Bread();
    TDaysMeals log = ThreeMeals();
    EXPECT_EQ(TLogPortionModel(MakeListPortion(*bread), log, 2).MealIndex(), 2);
    // A preset index outside the log's meals falls back to the first meal. An empty log has no
    // meal to choose, so the index is -1.
    EXPECT_EQ(TLogPortionModel(MakeListPortion(*bread), log, 3).MealIndex(), 0);
    EXPECT_EQ(TLogPortionModel(MakeListPortion(*bread), log, -1).MealIndex(), 0);
    TDaysMeals empty;
    EXPECT_EQ(TLogPortionModel(MakeListPortion(*bread), empty, 0).MealIndex(), -1);
}

TEST(LogPortionModel, AMealTimeChangeResortsAndKeepsTheMealChosen)
{
    auto bread = Bread();
    TDaysMeals log = ThreeMeals();
    TLogPortionModel model(MakeListPortion(*bread), log, 0);
    // Breakfast moves from 7:30 to 13:00, and the log is re-sorted at once.
    model.SetMealTime(At(13, 0));
    EXPECT_EQ(Names(log),
              (QStringList{QStringLiteral("Lunch"), QStringLiteral("Breakfast"), QStringLiteral("Supper")}));
    // The model follows the moved meal to its new row.
    EXPECT_EQ(model.MealIndex(), 1);
    EXPECT_DOUBLE_EQ(model.MealTime(), At(13, 0));
    EXPECT_EQ(model.MealNames(), Names(log));
}

TEST(LogPortionModel, ANewMealJoinsTheLogAtOnceAndIsChosen)
{
    auto bread = Bread();
    TDaysMeals log = ThreeMeals();
    {
        TLogPortionModel model(MakeListPortion(*bread), log, 2);
        // A second "Lunch" earlier than the first one is still the one chosen.
        EXPECT_EQ(model.AddMeal(QStringLiteral("Lunch"), 45000 + At(10, 0)), 1);
        EXPECT_NEAR(model.MealTime(), At(10, 0), 1e-9);
        // Brunch, also at 10:00, goes after the Lunch added first, at row 2.
        model.AddMeal(QStringLiteral("Brunch"), At(10, 0));
        EXPECT_EQ(model.MealIndex(), 2);
        // Cancelled: the portion goes, the meals stay.
    }
    // Both added meals stay in the log after the model is destroyed without logging.
    EXPECT_EQ(Names(log), (QStringList{QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Brunch"),
                                       QStringLiteral("Lunch"), QStringLiteral("Supper")}));
}

TEST(LogPortionModel, OkAppendsThePortionToTheChosenMeal)
{
    auto bread = Bread();
    TDaysMeals log = ThreeMeals();
    log.Meals[1]->WFL.push_back(Grams(*bread, 10));
    TLogPortionModel model(MakeListPortion(*bread), log, 0);
    model.SelectMeal(1);
    ASSERT_TRUE(model.SetQuantityText(QStringLiteral("2")));
    // The portion is appended after the 10 g already in Lunch. The pointer returned is the one the
    // log now holds.
    TWFoodItem *logged = model.LogIntoMeal();
    ASSERT_EQ(log.Meals[1]->WFL.size(), 2u);
    EXPECT_EQ(log.Meals[1]->WFL.back().get(), logged);
    EXPECT_EQ(logged->GetWeightString(), QStringLiteral("2 slice"));
    // 10 g plus two slices of 30 g gives 70 g for the day.
    EXPECT_DOUBLE_EQ(log.GetDietComp().G, 70);
}

TEST(NewMealDialog, TheNameIsRequired)
{
    // A blank or null name gets the message. A real name gets none.
    EXPECT_EQ(CheckNewMealName(QStringLiteral("  ")), QStringLiteral("Please, specify a meal name"));
    EXPECT_EQ(CheckNewMealName(QString()), QStringLiteral("Please, specify a meal name"));
    EXPECT_EQ(CheckNewMealName(QStringLiteral("Tea")), std::nullopt);
}
