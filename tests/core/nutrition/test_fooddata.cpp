/*
 * Checks the food model against hand-worked numbers. It covers how a portion turns its chosen unit
 * and amount into grams and scales every value given per 100 grams, how meals, days and recipes
 * add up, and how copies share or own their parts. It also covers how foods and portions are
 * written to and read back from XML elements. MakeFood and Portion build the inputs, and
 * MakeRecipe builds a two-ingredient recipe whose totals several tests reuse. Parameterized suites
 * cover portion grams, the short number form, the colon-separated extra-nutrient text and XML
 * elements that must be refused.
 */
#include "core/nutrition/FoodData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include "TestSupport.h"

#include <cmath>

using namespace korvane;

namespace {

// Builds a food from its energy and three macronutrients per 100 grams; every other value keeps
// what the TFoodItem constructor gives it.
TFoodItem MakeFood(const QString &name, double energy, double protein, double fat, double carbs)
{
    TFoodItem food(name);
    food.Energy = energy;
    food.Proteins = protein;
    food.Fats = fat;
    food.Carbs = carbs;
    return food;
}

// Wraps a copy of the food as a logged portion. The index picks an entry of Weights; per the
// PortionGrams cases, an index at or past its end means the amount is in grams. The amount counts
// that unit, and the typed text is left empty where a test does not read it.
std::unique_ptr<TWFoodItem> Portion(const TFoodItem &food, int index, double amount, const QString &typed = {})
{
    auto portion = std::make_unique<TWFoodItem>(food);
    portion->WIndex = index;
    portion->WModifier = amount;
    portion->WModifierString = typed;
    return portion;
}

// A recipe food of two ingredients whose totals are 2000 kcal, for four servings.
TFoodItem MakeRecipe()
{
    TFoodItem oats = MakeFood(QStringLiteral("Oats"), 400, 10, 5, 60);
    oats.Fiber = 10;
    oats.EN = {1, 50, 400, 2, 1, 0};
    // One cup of oats weighs 80 g, so the five cups below are 400 g.
    oats.Weights = {TWeightItem(QStringLiteral("cup"), 1, 80)};
    TFoodItem milk = MakeFood(QStringLiteral("Milk"), 50, 3, 2, 5);
    milk.EN = {5, 120, 150, 40, 1.2, 8};

    TFoodItem recipe(QStringLiteral("Porridge"));
    recipe.Recepta = std::make_shared<TRecepta>();
    recipe.Recepta->NumServings = 4;
    recipe.Recepta->ServingsStr = QStringLiteral("4");
    recipe.Recepta->Description = QStringLiteral("<p>Boil &amp; stir.</p>");
    recipe.Recepta->Ingredients.push_back(Portion(oats, 0, 5, QStringLiteral("5")));     // 400 g: 1600 kcal
    recipe.Recepta->Ingredients.push_back(Portion(milk, 0, 800, QStringLiteral("800"))); // grams: 400 kcal
    // Four servings weigh 100 g, so the recipe's totals act as its values per 100 g, and one
    // serving of 25 g carries a quarter of them.
    recipe.Weights = {TWeightItem(QStringLiteral("serving(s)"), 4, 100)};
    // Fills the recipe's own values from its ingredients;
    // RecipeTotalsAndOneServingIsAQuarterOfFour reads these sums.
    recipe.DietCompRecalc();
    return recipe;
}

} // namespace

// --- Portion arithmetic ---------------------------------------------------------

struct PortionCase
{
    const char *name;
    // Units given to the food before the portion is built.
    QList<TWeightItem> weights;
    int index;
    double amount;
    // Grams the portion must weigh; every nutrient is checked against its per-100-g value times
    // this divided by 100.
    double grams;
};

// Lets gtest show a failing case by its name instead of its raw bytes.
void PrintTo(const PortionCase &c, std::ostream *os)
{
    *os << c.name;
}

class PortionGrams : public ::testing::TestWithParam<PortionCase>
{};

// The bread has a value in every field, so any field the scaling skips shows up as a mismatch.
TEST_P(PortionGrams, ScalesEveryValueByTheGrams)
{
    const PortionCase &c = GetParam();
    TFoodItem food = MakeFood(QStringLiteral("Bread"), 250, 20, 4, 48);
    food.Alcohol = 1;
    food.Fiber = 6;
    food.EN = {5, 100, 200, 480, 0.8, 2};
    food.Weights = c.weights;
    const auto portion = Portion(food, c.index, c.amount);

    const TDietComp dc = portion->GetDietComp();
    // In FourUnitsPerQuant, 2 × 113.4 g / 4 = 56.7 g, so x is 0.567 and protein is 20 × 0.567 =
    // 11.34.
    const double x = c.grams / 100;
    EXPECT_NEAR(dc.G, c.grams, 1e-9);
    EXPECT_NEAR(dc.P, 20 * x, 1e-9);
    EXPECT_NEAR(dc.F, 4 * x, 1e-9);
    EXPECT_NEAR(dc.C, 48 * x, 1e-9);
    EXPECT_NEAR(dc.A, 1 * x, 1e-9);
    EXPECT_NEAR(dc.Fi, 6 * x, 1e-9);
    EXPECT_NEAR(dc.Calories, 250 * x, 1e-9);
    for (int i = 0; i < ExtraNutrientCount; ++i)
        EXPECT_NEAR(dc.EN[i], food.EN[i] * x, 1e-9) << "EN " << i;
}

// Each case traces one rule. A unit's grams are divided by its count (113.4 / 4 × 2 = 56.7 for the
// same weight as 28.35 × 2). An index equal to or past the number of units means the amount is
// grams. Index -1 with amount -1, as a fresh portion has, weighs 0.
INSTANTIATE_TEST_SUITE_P(
    Nutrition, PortionGrams,
    ::testing::Values(
        PortionCase{"PlainGrams", {TWeightItem(QStringLiteral("slice"), 1, 30)}, 1, 150, 150},
        PortionCase{"OneUnitPerQuant", {TWeightItem(QStringLiteral("oz"), 1, 28.35)}, 0, 2, 56.7},
        PortionCase{"FourUnitsPerQuant", {TWeightItem(QStringLiteral("oz"), 4, 113.4)}, 0, 2, 56.7},
        PortionCase{"SecondUnit",
                    {TWeightItem(QStringLiteral("slice"), 1, 30), TWeightItem(QStringLiteral("loaf"), 1, 500)},
                    1,
                    0.5,
                    250},
        PortionCase{"IndexBeyondUnitsIsGrams", {TWeightItem(QStringLiteral("slice"), 1, 30)}, 5, 40, 40},
        PortionCase{"NoUnitChosenWeighsNothing", {TWeightItem(QStringLiteral("slice"), 1, 30)}, -1, -1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FoodData, FreshPortionHasNoUnitAndCopiesKeepTheAmount)
{
    TFoodItem food = MakeFood(QStringLiteral("Rice"), 130, 2.7, 0.3, 28);
    food.Weights = {TWeightItem(QStringLiteral("cup"), 1, 158)};
    // Built from a food, a portion has no unit yet: index -1 and amount -1, which weigh 0 g, with
    // the food's units copied.
    const TWFoodItem fresh(food);
    EXPECT_EQ(fresh.WIndex, -1);
    EXPECT_EQ(fresh.WModifier, -1.0);
    EXPECT_TRUE(fresh.WModifierString.isEmpty());
    EXPECT_EQ(fresh.Weights, food.Weights);

    // A default-built portion starts at index 0 and amount 0 instead.
    const TWFoodItem empty;
    EXPECT_EQ(empty.WIndex, 0);
    EXPECT_EQ(empty.WModifier, 0);

    const auto logged = Portion(food, 0, 1.5, QStringLiteral("1 1/2"));
    const TWFoodItem copy(*logged);
    EXPECT_EQ(copy.WIndex, 0);
    EXPECT_EQ(copy.WModifier, 1.5);
    EXPECT_EQ(copy.WModifierString, QStringLiteral("1 1/2"));
    // The weight string joins the typed amount text and the chosen unit's name.
    EXPECT_EQ(copy.GetWeightString(), QStringLiteral("1 1/2 cup"));
}

TEST(FoodData, WeightStringNamesTheUnitOrGrams)
{
    TFoodItem food(QStringLiteral("Bread"));
    food.Weights = {TWeightItem(QStringLiteral("slice"), 1, 30)};
    // Index 1 is past the single unit, so the amount counts grams and the unit word is "grams".
    EXPECT_EQ(Portion(food, 1, 250, QStringLiteral("250"))->GetWeightString(), QStringLiteral("250 grams"));
    EXPECT_EQ(Portion(food, 0, 1.5, QStringLiteral("1 1/2"))->GetWeightString(), QStringLiteral("1 1/2 slice"));
}

// --- Sums, recipes, energy split ------------------------------------------------

TEST(FoodData, MealAndDaySumsAddEveryFieldIncludingGrams)
{
    // At breakfast, a gives 200 g, 200 kcal and 20 g protein, and b gives 50 g, 150 kcal, 2 g
    // alcohol and 250 mg sodium. At lunch, b's 100 g gives 300 kcal.
    const TFoodItem a = MakeFood(QStringLiteral("A"), 100, 10, 1, 5);
    TFoodItem b = MakeFood(QStringLiteral("B"), 300, 2, 20, 10);
    b.EN[enSodium] = 500;
    b.Alcohol = 4;

    TMeal breakfast(QStringLiteral("Breakfast"), 45000.25);
    breakfast.WFL.push_back(Portion(a, 0, 200));
    breakfast.WFL.push_back(Portion(b, 0, 50));
    TMeal lunch(QStringLiteral("Lunch"), 0.5);
    lunch.WFL.push_back(Portion(b, 0, 100));

    const TDietComp meal = breakfast.GetDietComp();
    EXPECT_DOUBLE_EQ(meal.G, 250);
    EXPECT_DOUBLE_EQ(meal.Calories, 200 + 150);
    EXPECT_DOUBLE_EQ(meal.P, 20 + 1);
    EXPECT_DOUBLE_EQ(meal.A, 2);
    EXPECT_DOUBLE_EQ(meal.EN[enSodium], 250);

    TDaysMeals day;
    day.Meals.push_back(std::make_unique<TMeal>(breakfast));
    day.Meals.push_back(std::make_unique<TMeal>(lunch));
    const TDietComp total = day.GetDietComp();
    EXPECT_DOUBLE_EQ(total.G, 350);
    EXPECT_DOUBLE_EQ(total.Calories, 650);
    // Fat is 1 × 2 from a, plus 20 × 0.5 and 20 × 1 from b.
    EXPECT_DOUBLE_EQ(total.F, 2 + 10 + 20);
    EXPECT_DOUBLE_EQ(total.EN[enSodium], 750);
    // A day without meals sums to an all-zero TDietComp.
    EXPECT_EQ(TDaysMeals().GetDietComp(), TDietComp());
}

TEST(FoodData, RecipeTotalsAndOneServingIsAQuarterOfFour)
{
    const TFoodItem recipe = MakeRecipe();
    // Oats are 5 cups × 80 g = 400 g, four times their per-100-g values (1600 kcal, 40 g protein,
    // 40 g fiber, 200 calcium). Milk is 800 g, eight times its values (400 kcal, 24 g protein, 960
    // calcium, 64 cholesterol).
    EXPECT_DOUBLE_EQ(recipe.GetCalories(), 2000);
    EXPECT_DOUBLE_EQ(recipe.Proteins, 40 + 24);
    EXPECT_DOUBLE_EQ(recipe.Fiber, 40);
    EXPECT_DOUBLE_EQ(recipe.EN[enCalcium], 200 + 960);
    EXPECT_DOUBLE_EQ(recipe.EN[enCholesterol], 64);

    // One serving is 1 × 100 g / 4 = 25 g, so 2000 × 25 / 100 = 500 kcal.
    const TDietComp serving = Portion(recipe, 0, 1)->GetDietComp();
    EXPECT_DOUBLE_EQ(serving.Calories, 500);
    EXPECT_DOUBLE_EQ(serving.G, 25);

    // Without Recepta, DietCompRecalc keeps the food's own energy.
    TFoodItem plain = MakeFood(QStringLiteral("Plain"), 10, 1, 1, 1);
    plain.DietCompRecalc();
    EXPECT_EQ(plain.Energy, 10);
}

TEST(FoodData, EnergySplitLeavesOutEmptySources)
{
    // Energy per source is grams times 4 for protein and carbs, 9 for fat and 7 for alcohol: 10 g
    // protein gives 40, 20 g carbs 80, 2 g fat 18 and 3 g alcohol 21.
    TDietComp dc;
    dc.P = 10;
    dc.F = 0;
    dc.C = 20;
    // A source at zero or below gets no entry at all, not a zero entry.
    dc.A = -1;
    EXPECT_EQ(EnergySplit(dc), (std::vector<TEnergyPart>{{esProtein, 40}, {esCarbs, 80}}));
    dc.F = 2;
    dc.A = 3;
    // Parts keep the order protein, fat, carbs, alcohol.
    EXPECT_EQ(EnergySplit(dc),
              (std::vector<TEnergyPart>{{esProtein, 40}, {esFat, 18}, {esCarbs, 80}, {esAlcohol, 21}}));
    // An all-zero composition gives an empty split.
    EXPECT_TRUE(EnergySplit(TDietComp()).empty());
}

// --- Copies and sharing ---------------------------------------------------------

TEST(FoodData, FoodCopiesAreDeepSearchEntriesShare)
{
    // Copying a TFoodItem gives the copy its own recipe, ingredients and units, so changing the
    // copy leaves the source at WModifier 5 and 100 g.
    TFoodItem recipe = MakeRecipe();
    TFoodItem copy(recipe);
    ASSERT_TRUE(copy.Recepta);
    EXPECT_NE(copy.Recepta.get(), recipe.Recepta.get());
    EXPECT_NE(copy.Recepta->Ingredients[0].get(), recipe.Recepta->Ingredients[0].get());
    copy.Recepta->Ingredients[0]->WModifier = 1;
    copy.Weights[0].Grams = 1;
    EXPECT_EQ(recipe.Recepta->Ingredients[0]->WModifier, 5);
    EXPECT_EQ(recipe.Weights[0].Grams, 100);

    // A search entry instead points Original at its source and shares the recipe and the unit
    // list's storage with it; copying the entry keeps both.
    TSFoodItem entry(recipe);
    EXPECT_EQ(entry.Original, &recipe);
    EXPECT_EQ(entry.Recepta.get(), recipe.Recepta.get());
    // QList is implicitly shared, so equal constData means the unit list was not copied.
    EXPECT_EQ(entry.Weights.constData(), recipe.Weights.constData());
    EXPECT_EQ(entry.Energy, recipe.Energy);
    const TSFoodItem second(entry);
    EXPECT_EQ(second.Recepta.get(), recipe.Recepta.get());
    EXPECT_EQ(second.Original, &recipe);
}

TEST(FoodData, MenuCopyHasNoDateNorRecordAndOwnPortions)
{
    // A logged day takes its date and a name and time per meal; as 46000.75 becomes 0.75, a meal
    // keeps only the fraction of the time it is given.
    TDaysMeals log(46000, {{QStringLiteral("Breakfast"), 0.3}, {QStringLiteral("Dinner"), 46000.75}});
    EXPECT_EQ(log.ForDate, 46000);
    EXPECT_EQ(log.MID, -1);
    ASSERT_EQ(log.Meals.size(), 2u);
    EXPECT_EQ(log.Meals[1]->MealName, QStringLiteral("Dinner"));
    EXPECT_DOUBLE_EQ(log.Meals[1]->TOD, 0.75);
    EXPECT_TRUE(log.Meals[1]->WFL.empty());

    log.MID = 42;
    log.MenuName = QStringLiteral("Heavy day");
    log.MenuNotes = QStringLiteral("notes");
    log.Meals[0]->WFL.push_back(Portion(MakeFood(QStringLiteral("Egg"), 143, 12.6, 9.5, 0.7), 0, 50));
    // CopyOf makes a copy with date 0 and MID -1, keeping name and notes and copying portions into
    // new objects whose sums match.
    const TDaysMeals copy = TDaysMeals::CopyOf(log);
    EXPECT_EQ(copy.ForDate, 0);
    EXPECT_EQ(copy.MID, -1);
    EXPECT_EQ(copy.MenuName, log.MenuName);
    EXPECT_EQ(copy.MenuNotes, log.MenuNotes);
    ASSERT_EQ(copy.Meals.size(), 2u);
    ASSERT_EQ(copy.Meals[0]->WFL.size(), 1u);
    EXPECT_NE(copy.Meals[0]->WFL[0].get(), log.Meals[0]->WFL[0].get());
    EXPECT_EQ(copy.GetDietComp(), log.GetDietComp());
}

// InsertMeal keeps meals sorted by time; a meal at the same time as one already there, Snack at
// 0.5, goes after it.
TEST(FoodData, InsertedMealsStayInTimeOrder)
{
    TDaysMeals day;
    day.InsertMeal(std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.5));
    day.InsertMeal(std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3));
    day.InsertMeal(std::make_unique<TMeal>(QStringLiteral("Snack"), 0.5));
    day.InsertMeal(std::make_unique<TMeal>(QStringLiteral("Dinner"), 0.8));
    QStringList names;
    for (const auto &meal : day.Meals)
        names << meal->MealName;
    EXPECT_EQ(names, QStringList({QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Snack"),
                                  QStringLiteral("Dinner")}));
}

// UpperName is checked after whole assignment, after an in-place change of one character and after
// an append, so it must reflect every change made through Name.
TEST(FoodData, UpperNameFollowsEveryChangeOfTheName)
{
    TFoodItem food(QStringLiteral("Crème brûlée"));
    EXPECT_EQ(food.UpperName(), QStringLiteral("CRÈME BRÛLÉE"));
    food.Name = QStringLiteral("Eggs, whole");
    EXPECT_EQ(food.UpperName(), QStringLiteral("EGGS, WHOLE"));
    food.Name[0] = u'L';
    EXPECT_EQ(food.UpperName(), QStringLiteral("LGGS, WHOLE"));
    food.Name += QStringLiteral(" raw");
    EXPECT_EQ(food.UpperName(), QStringLiteral("LGGS, WHOLE RAW"));
    const TFoodItem copy(food);
    EXPECT_EQ(copy.UpperName(), QStringLiteral("LGGS, WHOLE RAW"));
}

// --- Numbers of the "O" attribute --------------------------------------------------

struct ShortRealCase
{
    // Number to format and the exact text it must give.
    double value;
    const char *text;
};

void PrintTo(const ShortRealCase &c, std::ostream *os)
{
    *os << c.text;
}

class ShortReal : public ::testing::TestWithParam<ShortRealCase>
{};

// Each value must format to exactly its text; for 0 the tolerance is 0, so it must read back
// exactly.
TEST_P(ShortReal, WritesTheShortestGeneralFormAndReadsItBack)
{
    const QString text = FormatShortReal(GetParam().value);
    EXPECT_EQ(text, QString::fromLatin1(GetParam().text));
    // Fifteen significant digits come back within their last digit.
    EXPECT_NEAR(ParseXMLReal(text), GetParam().value, std::fabs(GetParam().value) * 1e-14);
}

// The form has at most 15 significant digits: 0.1 + 0.2 prints "0.3" and 1/3 stops at 15 threes.
// 0.00001 is still plain, while 1e-6 becomes "1E-6". 123456789012345 is plain, while 1e15 and a
// 16-digit number use exponent form rounded to 15 digits (…3456 becomes …346E15).
INSTANTIATE_TEST_SUITE_P(
    Nutrition, ShortReal,
    ::testing::Values(ShortRealCase{0, "0"}, ShortRealCase{1, "1"}, ShortRealCase{100, "100"},
                      ShortRealCase{61.924, "61.924"}, ShortRealCase{-2.5, "-2.5"}, ShortRealCase{0.1 + 0.2, "0.3"},
                      ShortRealCase{1.0 / 3, "0.333333333333333"}, ShortRealCase{0.00001, "0.00001"},
                      ShortRealCase{0.000031, "0.000031"}, ShortRealCase{1e-6, "1E-6"}, ShortRealCase{2.5e-7, "2.5E-7"},
                      ShortRealCase{123456789012345, "123456789012345"}, ShortRealCase{1e15, "1E15"},
                      ShortRealCase{1234567890123456, "1.23456789012346E15"}, ShortRealCase{2e20, "2E20"}));

struct ExtraCase
{
    const char *text;
    // The six extra-nutrient values the text must give.
    TExtraNutrients values;
};

void PrintTo(const ExtraCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class ExtraNutrientsText : public ::testing::TestWithParam<ExtraCase>
{};

TEST_P(ExtraNutrientsText, ReadsPiecesLeftToRight)
{
    EXPECT_EQ(ParseExtraNutrients(QString::fromLatin1(GetParam().text)), GetParam().values);
}

// Pieces are colon-separated and fill the six extra nutrients in order. An empty or missing piece
// is 0, pieces past the sixth are dropped, and blanks and either exponent letter are allowed
// around a number.
INSTANTIATE_TEST_SUITE_P(Nutrition, ExtraNutrientsText,
                         ::testing::Values(ExtraCase{"1.5:20", {1.5, 20, 0, 0, 0, 0}},
                                           ExtraCase{"", {0, 0, 0, 0, 0, 0}}, ExtraCase{"::3::", {0, 0, 3, 0, 0, 0}},
                                           ExtraCase{"1:2:3:4:5:6", {1, 2, 3, 4, 5, 6}},
                                           ExtraCase{"1:2:3:4:5:6:7:8", {1, 2, 3, 4, 5, 6}},
                                           ExtraCase{"1E-6: 2.5e2 :0", {1e-6, 250, 0, 0, 0, 0}}));

TEST(FoodData, ExtraNutrientsPieceThatIsNoNumberIsDamage)
{
    // A piece that is neither empty nor a number throws EInvalidXMLFile instead of becoming 0.
    EXPECT_THROW(ParseExtraNutrients(u"1:x:3"), EInvalidXMLFile);
}

// --- Food and WFood elements ------------------------------------------------------

TEST(FoodData, FoodElementWritesAttributesInOrderAndOmitsEmptyOnes)
{
    // A food with no fiber, extra nutrients or recipe gets only the first six attributes, and the
    // element takes its name from the caller.
    TFoodItem food = MakeFood(QStringLiteral("Tea"), 1, 0, 0, 0.2);
    food.Weights = {TWeightItem(QStringLiteral("cup"), 1, 237)};
    const auto node = FoodToXML(food, QStringLiteral("UFood"));
    EXPECT_EQ(node->Name, QStringLiteral("UFood"));
    QStringList keys;
    for (const XMLAttr &a : node->Attrs)
        keys << a.Key;
    EXPECT_EQ(keys, QStringList({QStringLiteral("Name"), QStringLiteral("E"), QStringLiteral("P"), QStringLiteral("F"),
                                 QStringLiteral("C"), QStringLiteral("A")}));
    // E is written in a fixed exponent form: a leading blank, a 15-digit mantissa and a four-digit
    // exponent.
    EXPECT_EQ(node->GetAttrS(u"E"), QStringLiteral(" 1.00000000000000E+0000"));
    ASSERT_EQ(node->Children.size(), 1u);
    // Each unit becomes a child "w" with mod, desc and gr in that number form; Render ends each
    // line with CR LF.
    EXPECT_EQ(
        node->Children[0]->Render(),
        QByteArray("<w mod=\" 1.00000000000000E+0000\" desc=\"cup\" gr=\" 2.37000000000000E+0002\">\r\n</w>\r\n"));

    food.Fiber = 0.5;
    food.EN[enSodium] = 3;
    food.Recepta = std::make_shared<TRecepta>();
    const auto full = FoodToXML(food, QStringLiteral("Food"));
    keys.clear();
    for (const XMLAttr &a : full->Attrs)
        keys << a.Key;
    // With fiber, one nonzero extra nutrient and an empty recipe, FI, O and R follow the first six
    // in that order. O lists all six values even when only sodium is set, and the R child comes
    // last.
    EXPECT_EQ(keys.mid(6), QStringList({QStringLiteral("FI"), QStringLiteral("O"), QStringLiteral("R")}));
    EXPECT_EQ(full->GetAttrS(u"O"), QStringLiteral("0:0:0:3:0:0"));
    EXPECT_EQ(full->GetAttrS(u"R"), QStringLiteral("1"));
    EXPECT_EQ(full->Children.back()->Name, QStringLiteral("R"));
}

TEST(FoodData, RecipeFoodRoundTripsThroughItsStoredText)
{
    TFoodItem recipe = MakeRecipe();
    // A non-Latin letter and quotes in the name must survive escaping in the saved bytes.
    recipe.Name = QStringLiteral("Porridge \u0416 \"best\"");
    recipe.Recepta->Ingredients[1]->Recepta = std::make_shared<TRecepta>(*recipe.Recepta); // a nested recipe
    const auto parsed = XMLNode::Parse(FoodToXML(recipe, QStringLiteral("Food"))->SaveToBytes());

    // back starts with a stale name and unit, so the checks show that reading replaces them rather
    // than adding to them.
    TFoodItem back(QStringLiteral("old"));
    back.Weights = {TWeightItem(QStringLiteral("stale"), 1, 1)};
    FoodFromXML(*parsed, back);
    EXPECT_EQ(back.Name, recipe.Name);
    EXPECT_EQ(back.Energy, recipe.Energy);
    EXPECT_EQ(back.Proteins, recipe.Proteins);
    EXPECT_EQ(back.Fiber, recipe.Fiber);
    EXPECT_EQ(back.EN, recipe.EN);
    EXPECT_EQ(back.Weights, recipe.Weights);
    ASSERT_TRUE(back.Recepta);
    // The stored text carries no RID, so the read recipe has -1.
    EXPECT_EQ(back.Recepta->RID, -1);
    EXPECT_EQ(back.Recepta->Description, recipe.Recepta->Description);
    EXPECT_EQ(back.Recepta->ServingsStr, QStringLiteral("4"));
    EXPECT_EQ(back.Recepta->NumServings, 4);
    ASSERT_EQ(back.Recepta->Ingredients.size(), 2u);
    const TWFoodItem &oats = *back.Recepta->Ingredients[0];
    EXPECT_EQ(oats.Name, QStringLiteral("Oats"));
    EXPECT_EQ(oats.WIndex, 0);
    EXPECT_EQ(oats.WModifier, 5);
    EXPECT_EQ(oats.WModifierString, QStringLiteral("5"));
    EXPECT_EQ(oats.GetDietComp(), recipe.Recepta->Ingredients[0]->GetDietComp());
    ASSERT_TRUE(back.Recepta->Ingredients[1]->Recepta);
    EXPECT_EQ(back.Recepta->Ingredients[1]->Recepta->Ingredients.size(), 2u);
    // Writing the read food again gives the same element as writing the source.
    EXPECT_EQ(*FoodToXML(back, QStringLiteral("Food")), *FoodToXML(recipe, QStringLiteral("Food")));
}

TEST(FoodData, WFoodElementPutsTheAmountAfterTheName)
{
    TFoodItem food = MakeFood(QStringLiteral("Bread"), 250, 9, 3, 49);
    food.Weights = {TWeightItem(QStringLiteral("slice"), 1, 30)};
    const auto node = WFoodToXML(*Portion(food, 0, 1.5, QStringLiteral("1 1/2")));
    EXPECT_EQ(node->Name, QStringLiteral("WFood"));
    QStringList keys;
    for (const XMLAttr &a : node->Attrs)
        keys << a.Key;
    // The portion's WI, WM and WMStr follow Name and come before the food's values, which start at
    // E.
    EXPECT_EQ(keys.mid(0, 5), QStringList({QStringLiteral("Name"), QStringLiteral("WI"), QStringLiteral("WM"),
                                           QStringLiteral("WMStr"), QStringLiteral("E")}));
    EXPECT_EQ(node->GetAttrS(u"WI"), QStringLiteral("0"));

    TWFoodItem back;
    // Reading a portion back restores its typed text and, through index and amount, the same
    // composition.
    WFoodFromXML(*XMLNode::Parse(node->SaveToBytes()), back);
    EXPECT_EQ(back.WModifierString, QStringLiteral("1 1/2"));
    EXPECT_EQ(back.GetDietComp(), Portion(food, 0, 1.5)->GetDietComp());
}

TEST(FoodData, ReadingRulesForMissingValuesAndChildren)
{
    // No "E": energy from the factors; no "FI" and "O": zero; children of any
    // name are units, except the last one when "R" is set.
    const auto node = XMLNode::Parse(QByteArray(
        "<FFood Name=\"Mix\" P=\"10\" F=\"5\" C=\"20\" A=\"0\" R=\"1\" UsageCount=\"3\">"
        "<w mod=\"1\" desc=\"cup\" gr=\"50\"></w><unit mod=\"2\" desc=\"spoon\" gr=\"10\"></unit>"
        "<R ServStr=\"2 1/2\" NumServ=\"2.5\">"
        "<WFood Name=\"Sugar\" WI=\"1\" WM=\"30\" WMStr=\"30\" P=\"0\" F=\"0\" C=\"100\" A=\"0\" O=\"100\"></WFood>"
        "</R></FFood>"));
    TFoodItem food;
    FoodFromXML(*node, food);
    // With E missing, energy is 10 × 4 + 5 × 9 + 20 × 4 = 165, with A at 0.
    EXPECT_EQ(food.Energy, 165);
    EXPECT_EQ(food.Fiber, 0);
    EXPECT_EQ(food.EN, TExtraNutrients{});
    EXPECT_EQ(food.Weights, QList<TWeightItem>({TWeightItem(QStringLiteral("cup"), 1, 50),
                                                TWeightItem(QStringLiteral("spoon"), 2, 10)}));
    ASSERT_TRUE(food.Recepta);
    // A recipe element without a description leaves Description empty.
    EXPECT_TRUE(food.Recepta->Description.isEmpty());
    EXPECT_EQ(food.Recepta->NumServings, 2.5);
    ASSERT_EQ(food.Recepta->Ingredients.size(), 1u);
    const TWFoodItem &sugar = *food.Recepta->Ingredients[0];
    // Sugar's 100 g carbs give 400 kcal, and its single O piece fills the first extra nutrient,
    // which here is sugars.
    EXPECT_EQ(sugar.Energy, 400);
    EXPECT_EQ(sugar.EN[enSugars], 100);
    EXPECT_EQ(sugar.WIndex, 1);
    // Sugar has no units, so WI 1 means grams: 30 g give 120 kcal.
    EXPECT_EQ(sugar.GetDietComp().Calories, 120);
}

struct DamagedCase
{
    const char *name;
    const char *xml;
    // True reads the element as a portion with WFoodFromXML, false as a food with FoodFromXML.
    bool portion;
};

void PrintTo(const DamagedCase &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedFoodElement : public ::testing::TestWithParam<DamagedCase>
{};

// Each case lacks or spoils one required value, and reading must throw EInvalidXMLFile.
TEST_P(DamagedFoodElement, IsNotRead)
{
    const auto node = XMLNode::Parse(QByteArray(GetParam().xml));
    if (GetParam().portion) {
        TWFoodItem portion;
        EXPECT_THROW(WFoodFromXML(*node, portion), EInvalidXMLFile);
    } else {
        TFoodItem food;
        EXPECT_THROW(FoodFromXML(*node, food), EInvalidXMLFile);
    }
}

// A food needs Name, P, F, C and A, and E must be a number if present. A unit needs gr, and a
// recipe element needs ServStr and NumServ and must exist when R is set. Ingredients are read as
// portions, so like any portion they need WI, WM and WMStr.
INSTANTIATE_TEST_SUITE_P(
    Nutrition, DamagedFoodElement,
    ::testing::Values(
        DamagedCase{"NoName", "<Food P=\"1\" F=\"1\" C=\"1\" A=\"0\"></Food>", false},
        DamagedCase{"NoProtein", "<Food Name=\"x\" F=\"1\" C=\"1\" A=\"0\"></Food>", false},
        DamagedCase{"NoFat", "<Food Name=\"x\" P=\"1\" C=\"1\" A=\"0\"></Food>", false},
        DamagedCase{"NoCarbs", "<Food Name=\"x\" P=\"1\" F=\"1\" A=\"0\"></Food>", false},
        DamagedCase{"NoAlcohol", "<Food Name=\"x\" P=\"1\" F=\"1\" C=\"1\"></Food>", false},
        DamagedCase{"EnergyNotANumber", "<Food Name=\"x\" E=\"lots\" P=\"1\" F=\"1\" C=\"1\" A=\"0\"></Food>", false},
        DamagedCase{"UnitWithoutGrams",
                    "<Food Name=\"x\" P=\"1\" F=\"1\" C=\"1\" A=\"0\"><w mod=\"1\" desc=\"cup\"></w></Food>", false},
        DamagedCase{"RecipeWithoutServings",
                    "<Food Name=\"x\" P=\"1\" F=\"1\" C=\"1\" A=\"0\" R=\"1\"><R NumServ=\"1\"></R></Food>", false},
        DamagedCase{"RecipeWithoutNumber",
                    "<Food Name=\"x\" P=\"1\" F=\"1\" C=\"1\" A=\"0\" R=\"1\"><R ServStr=\"1\"></R></Food>", false},
        DamagedCase{"RecipeMarkWithoutRecipe", "<Food Name=\"x\" P=\"1\" F=\"1\" C=\"1\" A=\"0\" R=\"1\"></Food>",
                    false},
        DamagedCase{"DamagedIngredient",
                    "<Food Name=\"x\" P=\"1\" F=\"1\" C=\"1\" A=\"0\" R=\"1\"><R ServStr=\"1\" NumServ=\"1\">"
                    "<WFood Name=\"y\" WI=\"0\" WM=\"1\" P=\"1\" F=\"1\" C=\"1\" A=\"0\"></WFood></R></Food>",
                    false},
        DamagedCase{"PortionWithoutIndex",
                    "<WFood Name=\"x\" WM=\"1\" WMStr=\"1\" P=\"1\" F=\"1\" C=\"1\" A=\"0\"></WFood>", true},
        DamagedCase{"PortionWithoutAmount",
                    "<WFood Name=\"x\" WI=\"0\" WMStr=\"1\" P=\"1\" F=\"1\" C=\"1\" A=\"0\"></WFood>", true},
        DamagedCase{"PortionWithoutTypedAmount",
                    "<WFood Name=\"x\" WI=\"0\" WM=\"1\" P=\"1\" F=\"1\" C=\"1\" A=\"0\"></WFood>", true}),
    [](const auto &info) { return std::string(info.param.name); });
