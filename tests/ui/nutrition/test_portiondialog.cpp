/*
 * Tests PortionDialog on its own, with a made-up bread item and a three-meal day log, for both
 * logging a portion into a meal and setting a recipe ingredient's amount. The dialog works out
 * grams and nutrients from the typed quantity, and can work back from a nutrient to a quantity in
 * grams. Accepting it writes into the log passed in, and the meal changes made in the dialog are
 * applied to that same log at once, before any portion is accepted. Prompts are collected by
 * ScopedPrompter for comparison.
 */
#include "ScriptedPrompter.h"
#include "NutritionWindowTest.h"

#include "core/app/Configurator.h"
#include "core/nutrition/RecipeDB.h"
#include "ui/nutrition/NewMealDialog.h"
#include "ui/nutrition/PortionDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using test::Child;

namespace {

// Time of day as a fraction of a day, e.g. At(7, 30) = 450 / 1440 = 0.3125.
double At(int hours, int minutes)
{
    return (hours * 60 + minutes) / 1440.0;
}

/** Bread: 12.5 g protein, 3 g fat, 49 g carbohydrate, 265 kcal per 100 g; a slice of 30 g. */
TFoodItem Bread()
{
    // The weight list offers a 30 g slice and a 500 g loaf; the tests expect "slice" as the preset
    // unit.
    TFoodItem bread(QStringLiteral("Bread, whole wheat"));
    bread.Energy = 265;
    bread.Proteins = 12.5;
    bread.Fats = 3;
    bread.Carbs = 49;
    bread.Weights = {TWeightItem(QStringLiteral("slice"), 1, 30), TWeightItem(QStringLiteral("loaf"), 1, 500)};
    return bread;
}

// Meals in time order: Breakfast 07:30, Lunch 12:00, Supper 18:00; every test gets its own copy.
TDaysMeals Log()
{
    return TDaysMeals(45000, {{QStringLiteral("Breakfast"), At(7, 30)},
                              {QStringLiteral("Lunch"), At(12, 0)},
                              {QStringLiteral("Supper"), At(18, 0)}});
}

// Returns the OK button of the dialog's "buttonBox", whose text also shows the portion that would
// be logged.
QPushButton *Ok(QWidget &dialog)
{
    return Child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

} // namespace

class TestPortionDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // '.' as decimal separator fixes texts such as "5.63" and "198.75".
    void init() { Configurator().SetFloatingChar(u'.'); }

    void loggingFromTheKeyboardAlone()
    {
        test::ScopedPrompter prompts;
        TFoodItem bread = Bread();
        TDaysMeals log = Log();
        // The last argument picks the meal to log into, here index 1, Lunch.
        PortionDialog dialog(std::make_unique<TWFoodItem>(bread), log, 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Log Bread, whole wheat"));
        auto *quantity = Child<QLineEdit>(dialog, "quantityEdit");
        // Focus starts in the quantity field, so typing needs no click.
        QCOMPARE(QApplication::focusWidget(), quantity);
        QCOMPARE(Child<QComboBox>(dialog, "mealCombo")->currentText(), QStringLiteral("Lunch"));

        // Extra spaces in the quantity are accepted and normalized, as the OK text "1 1/2" shows.
        QTest::keyClicks(quantity, QStringLiteral("1  1 / 2"));
        // One and a half 30 g slices give 45 g, and 12.5 g protein per 100 g gives 5.625, shown as
        // "5.63".
        QCOMPARE(Child<QLineEdit>(dialog, "gramsEdit")->text(), QStringLiteral("45"));
        QCOMPARE(Child<QLineEdit>(dialog, "proteinEdit")->text(), QStringLiteral("5.63"));
        QCOMPARE(Ok(dialog)->text(), QStringLiteral("Log 1 1/2 slice"));
        QTest::qWait(300);
        test::MaybeGrab(&dialog, QStringLiteral("portion-log"));
        dialog.resize(1280, 800);
        QTest::qWait(10);
        test::MaybeGrab(&dialog, QStringLiteral("portion-log-1280"));

        // Return in the quantity field accepts the dialog when the quantity is valid.
        QTest::keyClick(quantity, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(prompts->shown.isEmpty());
        // The portion goes into the meal at index 1, keeping the typed text and its 45 g.
        QCOMPARE(log.Meals[1]->WFL.size(), size_t(1));
        QCOMPARE(log.Meals[1]->WFL.front()->WModifierString, QStringLiteral("1 1/2"));
        QCOMPARE(log.Meals[1]->WFL.front()->GetGrams(), 45.0);
    }

    void anInvalidQuantityKeepsTheDialogOpen()
    {
        test::ScopedPrompter prompts;
        TFoodItem bread = Bread();
        TDaysMeals log = Log();
        // Meal index 0, Breakfast; nothing may be logged into it.
        PortionDialog dialog(std::make_unique<TWFoodItem>(bread), log, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *quantity = Child<QLineEdit>(dialog, "quantityEdit");
        // The field is cleared first so "0" is the whole quantity.
        quantity->clear();
        QTest::keyClicks(quantity, QStringLiteral("0"));
        QTest::keyClick(quantity, Qt::Key_Return);
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Invalid serving size")});
        QVERIFY(dialog.isVisible());
        QVERIFY(Child<QLineEdit>(dialog, "gramsEdit")->text().isEmpty());

        // Leaving the field for another one warns too; leaving it for Cancel does not.
        Child<QComboBox>(dialog, "unitCombo")->setFocus();
        // Moving focus to the unit combo shows the warning a second time and puts focus back in
        // the quantity field; QTRY waits because this happens after the focus change.
        QTRY_COMPARE(prompts->shown.size(), 2);
        QCOMPARE(QApplication::focusWidget(), quantity);
        // Moving focus to Cancel shows no warning, so the count stays at 2.
        Child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->setFocus();
        QTest::qWait(20);
        QCOMPARE(prompts->shown.size(), 2);
        // OK checks the quantity again, giving a third warning and leaving the log empty.
        Ok(dialog)->click();
        QCOMPARE(prompts->shown.size(), 3);
        QVERIFY(log.Meals[0]->WFL.empty());
    }

    void backwardEntryFromProtein()
    {
        test::ScopedPrompter prompts;
        TFoodItem bread = Bread();
        TDaysMeals log = Log();
        PortionDialog dialog(std::make_unique<TWFoodItem>(bread), log, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *protein = Child<QLineEdit>(dialog, "proteinEdit");
        // Selecting everything first makes the typed value replace the field's contents.
        protein->setFocus();
        protein->selectAll();
        // 25 g protein at 12.5 g per 100 g works back to 200 g, and the unit switches to grams.
        QTest::keyClicks(protein, QStringLiteral("25"));
        QTest::keyClick(protein, Qt::Key_Return);
        QVERIFY(dialog.isVisible()); // Enter in a nutrient field never closes the dialog
        QCOMPARE(Child<QLineEdit>(dialog, "quantityEdit")->text(), QStringLiteral("200"));
        QCOMPARE(Child<QComboBox>(dialog, "unitCombo")->currentText(), QStringLiteral("grams"));
        QCOMPARE(Ok(dialog)->text(), QStringLiteral("Log 200 grams"));

        protein->selectAll();
        // A value that is not a number is refused with a message, and the quantity keeps its last
        // valid value.
        QTest::keyClicks(protein, QStringLiteral("none"));
        QTest::keyClick(protein, Qt::Key_Return);
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Invalid protein number")});
        QCOMPARE(Child<QLineEdit>(dialog, "quantityEdit")->text(), QStringLiteral("200"));

        // A nutrient the food lacks cannot be typed.
        TFoodItem sugar(QStringLiteral("Sugar"));
        // Sugar sets only energy and carbohydrates, so only the carbohydrate field of the three
        // checked is enabled.
        sugar.Energy = 387;
        sugar.Carbs = 100;
        // Built but never shown; checking which fields are enabled does not need a visible dialog.
        PortionDialog other(std::make_unique<TWFoodItem>(sugar), log, 0);
        QVERIFY(!Child<QLineEdit>(other, "proteinEdit")->isEnabled());
        QVERIFY(!Child<QLineEdit>(other, "fatEdit")->isEnabled());
        QVERIFY(Child<QLineEdit>(other, "carbsEdit")->isEnabled());
    }

    void mealTimesAndNewMealsChangeTheLogAtOnce()
    {
        test::ScopedPrompter prompts;
        TFoodItem bread = Bread();
        TDaysMeals log = Log();
        {
            // A scope around the dialog, so the log is checked after the dialog has been
            // destroyed.
            PortionDialog dialog(std::make_unique<TWFoodItem>(bread), log, 0);
            // mealsChanged fires each time the dialog changes the log's meals.
            QSignalSpy changed(&dialog, &PortionDialog::mealsChanged);
            auto *meals = Child<QComboBox>(dialog, "mealCombo");
            // Breakfast moved to 13:00 falls after Lunch, so the log reorders to Lunch, Breakfast,
            // Supper, and the combo follows Breakfast to index 1.
            Child<QTimeEdit>(dialog, "mealTimeEdit")->setTime(QTime(13, 0));
            QCOMPARE(changed.count(), 1);
            QCOMPARE(log.Meals[1]->MealName, QStringLiteral("Breakfast"));
            QCOMPARE(meals->currentIndex(), 1);
            QCOMPARE(meals->currentText(), QStringLiteral("Breakfast"));

            // Picking Supper shows that meal's stored time.
            meals->setCurrentIndex(2);
            QCOMPARE(Child<QTimeEdit>(dialog, "mealTimeEdit")->time(), QTime(18, 0));

            // "New Meal...": an empty name is refused, then a named meal is added.
            QTimer::singleShot(0, [&prompts] {
                // Runs inside the new-meal dialog's event loop started by the button click below.
                auto *newMeal = qobject_cast<NewMealDialog *>(QApplication::activeModalWidget());
                QVERIFY(newMeal);
                QCOMPARE(newMeal->windowTitle(), QStringLiteral("New meal"));
                auto *name = newMeal->findChild<QLineEdit *>(QStringLiteral("nameEdit"));
                QCOMPARE(name->text(), QStringLiteral("A new meal"));
                // A name of spaces is refused with a message and the dialog stays open for a
                // second try.
                name->setText(QStringLiteral("  "));
                newMeal->accept();
                QCOMPARE(prompts->shown, QStringList{QStringLiteral("Please, specify a meal name")});
                // Tea at 16:00 fits between Breakfast (13:00) and Supper (18:00), giving four
                // meals, and the combo selects it.
                name->setText(QStringLiteral("Tea"));
                newMeal->findChild<QTimeEdit *>(QStringLiteral("timeEdit"))->setTime(QTime(16, 0));
                newMeal->accept();
            });
            Child<QPushButton>(dialog, "newMealButton")->click();
            QCOMPARE(changed.count(), 2);
            QCOMPARE(meals->currentText(), QStringLiteral("Tea"));
            QCOMPARE(meals->count(), 4);
            dialog.reject();
        }
        // Cancelled: the new meal and the new time stay, no portion was logged.
        QStringList names;
        // Cancelling logged no portion, but the new time and the new meal remain in the log, in
        // time order.
        for (const auto &m : log.Meals) {
            names << m->MealName;
            QVERIFY(m->WFL.empty());
        }
        QCOMPARE(names, (QStringList{QStringLiteral("Lunch"), QStringLiteral("Breakfast"), QStringLiteral("Tea"),
                                     QStringLiteral("Supper")}));
    }

    void theIngredientDialogOnARecipe()
    {
        test::ScopedPrompter prompts;
        // A recipe named Toast with one bread ingredient and four servings.
        std::unique_ptr<TFoodItem> recipe = NewRecipe();
        recipe->Name = QStringLiteral("Toast");
        TFoodItem bread = Bread();
        auto ingredient = std::make_unique<TWFoodItem>(bread);
        // Ingredient amount: unit index 2 with a modifier of 300.
        ingredient->WIndex = 2;
        ingredient->WModifier = 300;
        recipe->Recepta->Ingredients.push_back(std::move(ingredient));
        // Four servings, so a portion of 1 holds a quarter of the recipe.
        SetRecipeServings(*recipe, QStringLiteral("4"));
        recipe->DietCompRecalc();

        // Built without a log: the meal box and grams field are hidden, one unit is offered and
        // all nutrient fields are read-only.
        PortionDialog dialog(MakeListPortion(*recipe));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Toast"));
        QVERIFY(!Child<QGroupBox>(dialog, "mealBox")->isVisible());
        QVERIFY(!Child<QLineEdit>(dialog, "gramsEdit")->isVisible());
        QCOMPARE(Child<QComboBox>(dialog, "unitCombo")->count(), 1);
        for (const char *name : {"proteinEdit", "fatEdit", "carbsEdit", "caloriesEdit"})
            QVERIFY(!Child<QLineEdit>(dialog, name)->isEnabled());
        auto *quantity = Child<QLineEdit>(dialog, "quantityEdit");
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("1"));
        // 198.75 matches 300 × 265 / 100 = 795 kcal divided by the 4 servings.
        QCOMPARE(Child<QLineEdit>(dialog, "caloriesEdit")->text(), QStringLiteral("198.75"));
        test::MaybeGrab(&dialog, QStringLiteral("portion-ingredient"));
        QTest::keyClick(quantity, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // TakePortion hands over the accepted portion, which keeps the typed amount as "1".
        std::unique_ptr<TWFoodItem> portion = dialog.model().TakePortion();
        QCOMPARE(portion->WModifierString, QStringLiteral("1"));
    }
};

QTEST_MAIN(TestPortionDialog)
#include "test_portiondialog.moc"
