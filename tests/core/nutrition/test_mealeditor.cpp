/*
 * Tests the meal editor: it works on a copy of the default meals and writes them only when Apply
 * is called. Each test starts with the default meals loaded from the user folder and the 24-hour
 * time format. The original time format is put back afterwards. Apply sorts the meals by time and
 * saves them, so a fresh load returns the same list.
 */
#include "NutritionStores.h"

#include "core/app/Configurator.h"
#include "core/nutrition/MealEditorModel.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Turns a clock time into a fraction of a day, as meal times are stored; At(16, 45) gives 1005 /
// 1440.
double At(int hours, int minutes)
{
    return (hours * 60 + minutes) / 1440.0;
}

class MealEditorTest : public NutritionStoreTest
{
protected:
    // Saves the configured time format and forces 24-hour, so that time texts such as "16:45" do
    // not depend on the machine. TearDown restores the saved format.
    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        m_format = Configurator().TimeFormat();
        Configurator().SetTimeFormat(hr24);
        LoadDefaultMeals(UserFolder());
    }
    void TearDown() override
    {
        Configurator().SetTimeFormat(m_format);
        NutritionStoreTest::TearDown();
    }
    static QStringList Names(const std::vector<TMealSlot> &meals)
    {
        QStringList names;
        for (const TMealSlot &meal : meals)
            names << meal.Name;
        return names;
    }

private:
    TTimeFormat m_format = hr24;
};

} // namespace

TEST_F(MealEditorTest, EditsACopyThatOkSortsAndWrites)
{
    TMealEditorModel editor;
    ASSERT_EQ(editor.Count(), 6);
    // The new meal goes to the end at row 6. It keeps only the 16:45 part of the whole-day value.
    const int added = editor.NewMeal(45000 + At(16, 45)); // the day is dropped
    EXPECT_EQ(added, 6);
    EXPECT_EQ(editor.Meals()[6].Name, QStringLiteral("A new meal"));
    EXPECT_EQ(editor.TimeText(6), QStringLiteral("16:45"));
    editor.SetName(6, QStringLiteral("Tea"));
    editor.SetTime(0, At(6, 0));
    editor.Delete(1); // Snack 1
    EXPECT_EQ(DefaultMeals().size(), 6u); // only a copy so far

    // A name of spaces alone counts as missing, so RowWithoutName reports that row.
    editor.SetName(2, QStringLiteral("   "));
    EXPECT_EQ(editor.RowWithoutName(), 2);
    EXPECT_EQ(TMealEditorModel::NameRequiredText(), QStringLiteral("Meal names are required!"));
    editor.SetName(2, QStringLiteral("Afternoon snack"));
    EXPECT_FALSE(editor.RowWithoutName());

    editor.Apply();
    // After Delete(1), row 2 is Snack 2 at 15:00, now renamed. Sorting puts Breakfast at 6:00
    // first and Tea at 16:45 between it and Supper at 18:00.
    const QStringList expected{QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Afternoon snack"),
                               QStringLiteral("Tea"),       QStringLiteral("Supper"), QStringLiteral("Snack 3")};
    EXPECT_EQ(Names(DefaultMeals()), expected);
    FreeDefaultMeals();
    LoadDefaultMeals(UserFolder());
    EXPECT_EQ(Names(DefaultMeals()), expected);
    EXPECT_DOUBLE_EQ(DefaultMeals()[0].TOD, At(6, 0));
}

TEST_F(MealEditorTest, DeletingAsksWithNameAndTimeAndKeepsTheLastMeal)
{
    // The meals are given out of order so that SortByTime has work to do.
    TMealEditorModel editor({{QStringLiteral("Lunch"), At(12, 0)}, {QStringLiteral("Breakfast"), At(7, 30)}});
    // With two meals a delete is allowed, so CheckDelete returns nothing.
    EXPECT_FALSE(editor.CheckDelete());
    EXPECT_EQ(editor.DeleteQuestion(1),
              QStringLiteral("Do you really want to delete the selected meal \nMeal: \tBreakfast\nTime: \t07:30"));
    editor.SortByTime();
    EXPECT_EQ(Names(editor.Meals()), QStringList({QStringLiteral("Breakfast"), QStringLiteral("Lunch")}));
    editor.Delete(0);
    // Only one meal is left, so CheckDelete returns the refusal text.
    EXPECT_EQ(editor.CheckDelete(), QStringLiteral("At least 1 meal is required!"));
}
