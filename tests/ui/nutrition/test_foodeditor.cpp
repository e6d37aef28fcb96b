/*
 * Drives the user food editor and the food weights library through their controls, with a fixed
 * date, calories, '.' as the decimal sign and a small food tree installed for each slot. The first
 * slot checks how fields are checked on leaving and on OK, and how unit rows are checked, added,
 * deleted and rescaled. The second slot saves a food entered per 30 g, finds it by search and
 * checks the values stored per 100 g, then edits a copy of a food and deletes the new food.
 * Windows that the free functions open modally are worked from inside by WhenOpen's queued
 * callback. The library slot edits, adds and moves units, then reloads them from disk.
 */
#include "ScriptedPrompter.h"
#include "NutritionWindowTest.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/Program.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FoodWeights.h"
#include "core/nutrition/UserFoods.h"
#include "ui/app/MainActions.h"
#include "ui/app/Screens.h"
#include "ui/nutrition/FoodEditorWindow.h"
#include "ui/nutrition/FoodWeightsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace korvane;
using namespace korvane::ui;
using test::Child;

namespace {

// Installs a tree of four categories. Only the first holds a food: rolled oats with one "cup" unit
// of 81 g. The other three are empty.
void InstallFoods()
{
    auto tree = std::make_unique<TFoodTree>();
    TFoodList *cereals = tree->AddCategory(QStringLiteral("Cereal Grains and Pasta"));
    auto oats = std::make_unique<TFoodItem>(QStringLiteral("Oats, rolled"));
    oats->Energy = 379;
    oats->Proteins = 13.2;
    oats->Fats = 6.5;
    oats->Carbs = 67.7;
    oats->Weights = {TWeightItem(QStringLiteral("cup"), 1, 81)};
    cereals->FList.push_back(std::move(oats));
    tree->AddCategory(QStringLiteral("Fruits"));
    tree->AddCategory(UserFoodsCategoryName());
    tree->AddCategory(RecipesCategoryName());
    SetFoodTree(std::move(tree));
}

// The window's standard button from its "buttonBox". Child stops the test with qFatal when the box
// is missing.
QPushButton *Button(QWidget &w, QDialogButtonBox::StandardButton which)
{
    return Child<QDialogButtonBox>(w, "buttonBox")->button(which);
}

/** Types @p text over a field's text as a user would. */
void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Selecting all first makes the typed text replace the field's text instead of being appended
    // to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Reads every cell of the row, so each column of that row must hold an item.
QStringList RowTexts(QTableWidget *table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << table->item(row, c)->text();
    return texts;
}

/** Runs @p answer on the modal window that opens next (as the user would work it). */
void WhenOpen(std::function<void(QDialog &)> answer, bool *ran)
{
    // A zero-delay timer fires on the next pass of the event loop, and the nested loop of the
    // modal window opened next is that pass. So the callback runs with that window active. If no
    // modal window is open, ran stays false.
    QTimer::singleShot(0, [answer, ran] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *ran = true;
        answer(*dialog);
        // If the answer left the window open, it is rejected, so the call that opened it returns.
        // That call then reports that nothing was stored.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Wraps SearchFoods with the text converted from Latin-1 and returns the results found.
std::vector<TSFoodItem> Search(const char *text)
{
    std::vector<TSFoodItem> results;
    SearchFoods(results, QString::fromLatin1(text), -1, false);
    return results;
}

} // namespace

class TestFoodEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The clock is fixed and the data folder is set before StartProgram, so the program starts on
    // 15 Jun 2025 in the temporary folder.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_clock = std::make_unique<TFixedClock>(QDate(2025, 6, 15));
        korvane::SetDataFolder(m_dir.path());
        StartProgram();
        Configurator().SetEnergySystem(eCalories);
        // With '.' as the decimal sign, typed values such as 4.5 and 19.5 are read as intended.
        Configurator().SetFloatingChar(u'.');
        InstallFoods();
        // Resets the weights library to its defaults, which give the 23 predefined rows the tests
        // expect.
        FoodWeights() = DefaultFoodWeights();
    }
    void cleanup()
    {
        // The program is stopped before the clock it was started with is released.
        StopProgram();
        m_clock.reset();
    }

    void everyFieldIsCheckedOnLeavingAndOnOk()
    {
        test::ScopedPrompter prompts;
        // A new food opens as "New Food", named "A new food", in the user foods category, with a
        // 100 g serving and one empty unit row.
        auto edit = TUserFoodEdit::NewFood();
        FoodEditorWindow window(*edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("New Food"));
        QCOMPARE(test::UnnamedControls(&window), QStringList());
        auto *name = Child<QLineEdit>(window, "nameEdit");
        QCOMPARE(QApplication::focusWidget(), name);
        QCOMPARE(name->text(), QStringLiteral("A new food"));
        QCOMPARE(Child<QComboBox>(window, "categoryCombo")->currentText(), UserFoodsCategoryName());
        // Three entries out of the four categories, because "Recipes" is left out.
        QCOMPARE(Child<QComboBox>(window, "categoryCombo")->count(), 3); // no "Recipes"
        QCOMPARE(Child<QLineEdit>(window, "servingEdit")->text(), QStringLiteral("100"));
        auto *units = Child<QTableWidget>(window, "unitsTable");
        QCOMPARE(units->rowCount(), 1);
        QCOMPARE(Child<QTableWidget>(window, "predefinedTable")->rowCount(), 23);

        // Enter on a refused value warns and keeps the focus.
        auto *protein = Child<QLineEdit>(window, "proteinEdit");
        TypeInto(protein, QStringLiteral("abc"));
        // Return on a refused value warns, but leaves the window open and the focus in the field.
        QTest::keyClick(protein, Qt::Key_Return);
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Invalid protein grams")});
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget(), protein);

        // Leaving a field for another checks it; the accepted value is shown again from the food.
        TypeInto(protein, QStringLiteral("3"));
        auto *fat = Child<QLineEdit>(window, "fatEdit");
        TypeInto(fat, QStringLiteral("5"));
        auto *saturated = Child<QLineEdit>(window, "saturatedFatsEdit");
        TypeInto(saturated, QStringLiteral("5.1"));
        auto *sodium = Child<QLineEdit>(window, "sodiumEdit");
        sodium->setFocus();
        // The check on leaving is reached through the event loop, so QTRY waits for it. Saturated
        // fats of 5.1 against 5 g of total fat is refused, and the focus goes back to the
        // saturated fats field.
        QTRY_COMPARE(prompts->shown.size(), 2);
        QCOMPARE(prompts->shown.last(),
                 QStringLiteral("Error: the amount of Saturated Fats must be lower than the amount of Total Fats"));
        QCOMPARE(QApplication::focusWidget(), saturated);
        TypeInto(saturated, QStringLiteral("10%"));
        TypeInto(sodium, QStringLiteral("10%"));
        Child<QLineEdit>(window, "calciumEdit")->setFocus();
        // A percentage is turned into an amount when the field is left. 10% is shown again as 240
        // for sodium and as 2 for saturated fats, with no new message.
        QTRY_COMPARE(sodium->text(), QStringLiteral("240"));
        QCOMPARE(saturated->text(), QStringLiteral("2"));
        QCOMPARE(prompts->shown.size(), 2);

        // Leaving a field for Cancel does not check it.
        TypeInto(Child<QLineEdit>(window, "carbsEdit"), QStringLiteral("-1"));
        // Moving the focus to Cancel skips the check, so −1 in carbs brings no message.
        Button(window, QDialogButtonBox::Cancel)->setFocus();
        QTest::qWait(20);
        QCOMPARE(prompts->shown.size(), 2);

        // OK enters every field again, then checks the rows top to bottom.
        TypeInto(Child<QLineEdit>(window, "carbsEdit"), QStringLiteral("12"));
        Button(window, QDialogButtonBox::Ok)->click();
        // Every field now passes, so the first row fails: its empty amount is refused, and cell
        // (0, 0) is made current.
        QCOMPARE(prompts->shown.last(), QStringLiteral("Enter a valid amount!"));
        QCOMPARE(units->currentRow(), 0);
        QCOMPARE(units->currentColumn(), 0);
        units->setCurrentCell(0, 0);
        units->item(0, 0)->setText(QStringLiteral("1"));
        units->item(0, 1)->setText(QStringLiteral("cup"));
        units->item(0, 2)->setText(QStringLiteral("240"));
        // A new row starts as amount 1, unit "unit", and the literal text "grams". The grams cell
        // is refused by the next OK, which selects cell (1, 2).
        Child<QPushButton>(window, "newButton")->click();
        QCOMPARE(units->rowCount(), 2);
        QCOMPARE(RowTexts(units, 1),
                 (QStringList{QStringLiteral("1"), QStringLiteral("unit"), QStringLiteral("grams")}));
        Button(window, QDialogButtonBox::Ok)->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Enter a valid number of grams!"));
        QCOMPARE(units->currentRow(), 1);
        QCOMPARE(units->currentColumn(), 2);

        // The only row cannot go; another is deleted after the question.
        prompts->answers.push_back(Prompter::Answer::Yes);
        Child<QPushButton>(window, "deleteButton")->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete the selected\nAmount: \t1\n"
                                                       "Unit: \t\tunit\nGrams: \t\tgrams"));
        QCOMPARE(units->rowCount(), 1);
        // With one row left, delete is refused with a message and asks no question.
        Child<QPushButton>(window, "deleteButton")->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("At least 1 food weight is required!"));

        // A new amount of an entered row rescales its grams.
        units->setCurrentCell(0, 0);
        // Changing the amount rescales the grams: 240 g × 2 / 1 = 480 g.
        units->item(0, 0)->setText(QStringLiteral("2"));
        QCOMPARE(units->item(0, 2)->text(), QStringLiteral("480"));

        // Energy without any macronutrient is refused.
        for (const char *field : {"proteinEdit", "fatEdit", "carbsEdit", "saturatedFatsEdit"})
            TypeInto(Child<QLineEdit>(window, field), QStringLiteral("0"));
        TypeInto(Child<QLineEdit>(window, "energyEdit"), QStringLiteral("100"));
        // Energy with zero protein, fats, carbs and saturated fats is refused on OK, and the
        // window stays open.
        Button(window, QDialogButtonBox::Ok)->click();
        QCOMPARE(
            prompts->shown.last(),
            QStringLiteral("You cannot save a food that has calories but has no carbs, fats, protein and alcohol. "));
        QVERIFY(window.isVisible());

        // Cancel with typed work asks first; Cancel there goes back, No drops the food.
        prompts->answers = {Prompter::Answer::Cancel, Prompter::Answer::No};
        Button(window, QDialogButtonBox::Cancel)->click();
        QVERIFY(window.isVisible());
        QVERIFY2(prompts->shown.last().endsWith(QStringLiteral(" is not saved. Do you want to save it now?")),
                 qPrintable(prompts->shown.last()));
        Button(window, QDialogButtonBox::Cancel)->click();
        QVERIFY(!window.isVisible());
        QVERIFY(FoodTree()->UserFoodsCategory()->FList.empty());
    }

    void aFoodOfMyOwnPer30GramsIsFoundBySearch()
    {
        test::ScopedPrompter prompts;
        bool ran = false;
        // Queued before NewUserFood, which opens the editor modally. The callback fills in the new
        // food, and clicking OK inside it ends the modal loop.
        WhenOpen(
            [](QDialog &window) {
                TypeInto(Child<QLineEdit>(window, "nameEdit"), QStringLiteral("Crunchy granola"));
                // A 30 g serving means the values typed next are per 30 g.
                TypeInto(Child<QLineEdit>(window, "servingEdit"), QStringLiteral("30"));
                TypeInto(Child<QLineEdit>(window, "energyEdit"), QStringLiteral("135"));
                TypeInto(Child<QLineEdit>(window, "proteinEdit"), QStringLiteral("3"));
                TypeInto(Child<QLineEdit>(window, "fatEdit"), QStringLiteral("4.5"));
                TypeInto(Child<QLineEdit>(window, "carbsEdit"), QStringLiteral("19.5"));
                auto *predefined = Child<QTableWidget>(window, "predefinedTable");
                predefined->setCurrentCell(14, 0); // "serving", grams not predefined
                // Copy adds the predefined unit as row 1 and makes it current. Its grams are set
                // to 30, and Up moves it to row 0.
                Child<QPushButton>(window, "copyButton")->click();
                auto *units = Child<QTableWidget>(window, "unitsTable");
                QCOMPARE(units->rowCount(), 2);
                QCOMPARE(units->currentRow(), 1);
                units->item(1, 2)->setText(QStringLiteral("30"));
                Child<QPushButton>(window, "upButton")->click();
                QCOMPARE(units->currentRow(), 0);
                units->setCurrentCell(1, 0); // the empty row the food started with
                // Deleting the starting empty row asks a question, which the Yes queued below
                // answers.
                Child<QPushButton>(window, "deleteButton")->click();
                QCOMPARE(units->rowCount(), 1);
                QTest::qWait(20);
                test::MaybeGrab(&window, QStringLiteral("foodeditor"));
                window.resize(1280, 800);
                QTest::qWait(20);
                test::MaybeGrab(&window, QStringLiteral("foodeditor-1280"));
                Button(window, QDialogButtonBox::Ok)->click();
            },
            &ran);
        prompts->answers.push_back(Prompter::Answer::Yes);
        // Returns true because the window was closed with OK and the food was stored.
        QVERIFY(NewUserFood(nullptr));
        QVERIFY(ran);
        QCOMPARE(prompts->shown.size(), 1); // the question of the deleted empty row

        const std::vector<TSFoodItem> found = Search("granola");
        QCOMPARE(found.size(), size_t(1));
        TUserFood *food = UserFoodOf(found.front());
        QVERIFY(food);
        // Values are stored per 100 g. Energy is 135 × 100 / 30 = 450, and fats are 4.5 × 100 / 30
        // = 15.
        QCOMPARE(food->Energy, 450.0);
        QCOMPARE(food->Fats, 15.0);
        QCOMPARE(food->ServingSize, 30.0);
        QCOMPARE(food->Weights, QList<TWeightItem>({TWeightItem(QStringLiteral("serving"), 1, 30)}));
        TFoodList stored(QStringLiteral("read back"));
        // Reading the user foods back from disk shows the food was written there, also at 450 per
        // 100 g.
        LoadUserFoods(stored);
        QCOMPARE(stored.FList.size(), size_t(1));
        QCOMPARE(stored.FList.front()->Energy, 450.0);

        // Reopened, it shows its values per serving again; a database food has no "Edit Food".
        ran = false;
        WhenOpen(
            [](QDialog &window) {
                QCOMPARE(window.windowTitle(), QStringLiteral("Editing Crunchy granola"));
                QCOMPARE(Child<QLineEdit>(window, "energyEdit")->text(), QStringLiteral("135"));
            },
            &ran);
        // The editor opens with the per-serving value 135. The callback only checks and then
        // rejects, so EditUserFood returns false.
        QVERIFY(!EditUserFood(nullptr, found.front()));
        QVERIFY(ran);
        // A database food has no user food behind it, and EditUserFood returns false for it.
        QVERIFY(!UserFoodOf(Search("oats").front()));
        QVERIFY(!EditUserFood(nullptr, Search("oats").front()));

        // "Edit a Copy" cancelled leaves nothing; "Delete Food" after Yes removes the food.
        ran = false;
        WhenOpen(
            [](QDialog &window) { QCOMPARE(window.windowTitle(), QStringLiteral("Editing A Copy of Oats, rolled")); },
            &ran);
        QVERIFY(CanEditACopy(Search("oats").front()));
        // The copy window is rejected by WhenOpen, so nothing named with "copy" is stored.
        QVERIFY(!EditACopyOfFood(nullptr, Search("oats").front()));
        QVERIFY(ran);
        QCOMPARE(Search("copy").size(), size_t(0));
        prompts->answers.push_back(Prompter::Answer::Yes);
        // The Yes queued just before answers the delete question, and the food is then gone from
        // search.
        QVERIFY(DeleteUserFoodAsked(nullptr, Search("granola").front()));
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete Crunchy granola?"));
        QCOMPARE(Search("granola").size(), size_t(0));
    }

    void aFoodWeightEditedAndSaved()
    {
        // Registering all screens makes the food weights action resolvable through ScreenFor.
        RegisterAllScreens();
        QVERIFY(ScreenFor(TActionId::FoodWeightsLib));
        test::ScopedPrompter prompts;
        {
            FoodWeightsWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QCOMPARE(window.windowTitle(), QStringLiteral("Food weights library"));
            QCOMPARE(test::UnnamedControls(&window), QStringList());
            auto *table = Child<QTableWidget>(window, "unitsTable");
            QCOMPARE(table->rowCount(), 23);
            // Row 2 of the defaults is 1 pound(s) at 453 g. Row 3 has no grams until 15 is entered
            // below.
            QCOMPARE(RowTexts(table, 2),
                     (QStringList{QStringLiteral("1"), QStringLiteral("pound(s)"), QStringLiteral("453")}));
            QCOMPARE(table->item(3, 2)->text(), QString());
            test::MaybeGrab(&window, QStringLiteral("foodweights"));
            window.resize(1280, 800);
            QTest::qWait(20);
            test::MaybeGrab(&window, QStringLiteral("foodweights-1280"));

            table->setCurrentCell(3, 2);
            table->item(3, 2)->setText(QStringLiteral("15"));
            // New appends row 23 with amount 1, an empty unit and empty grams, and makes it
            // current.
            Child<QPushButton>(window, "newButton")->click();
            QCOMPARE(table->currentRow(), 23);
            QCOMPARE(RowTexts(table, 23), (QStringList{QStringLiteral("1"), QString(), QString()}));
            // No keeps the row. Its empty grams show as N/A in the question.
            prompts->answers.push_back(Prompter::Answer::No);
            Child<QPushButton>(window, "deleteButton")->click();
            QVERIFY(prompts->shown.last().endsWith(QStringLiteral("Grams: \t\tN/A")));
            // OK refuses the unnamed row 23 and makes cell (23, 1) current.
            Button(window, QDialogButtonBox::Ok)->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("Unit of measurement name is required!"));
            QCOMPARE(table->currentRow(), 23);
            QCOMPARE(table->currentColumn(), 1);
            table->item(23, 1)->setText(QStringLiteral("handful"));
            // Up swaps "handful" into row 22, so the unit that was there moves down to row 23.
            // After the reload, that unit is "meal".
            Child<QPushButton>(window, "upButton")->click();
            QCOMPARE(table->currentRow(), 22);
            // Grams still being typed when OK is clicked count.
            table->setFocus();
            table->setCurrentCell(22, 2);
            // The first key opens a cell editor. The second key goes into that editor, and OK
            // still takes the pending 40.
            QTest::keyClicks(table, QStringLiteral("4"));
            QVERIFY(table->indexWidget(table->currentIndex()));
            QTest::keyClicks(table->indexWidget(table->currentIndex()), QStringLiteral("0"));
            Button(window, QDialogButtonBox::Ok)->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
        }
        // Only two messages came up: the delete question and the missing name.
        QCOMPARE(prompts->shown.size(), 2);
        // The library is cleared before loading, so the 24 units read back come from disk alone.
        FoodWeights().clear();
        LoadFoodWeights();
        QCOMPARE(FoodWeights().size(), 24);
        QCOMPARE(FoodWeights()[3], TWeightItem(QStringLiteral("tablespoon(s)"), 1, 15));
        QCOMPARE(FoodWeights()[22], TWeightItem(QStringLiteral("handful"), 1, 40));
        QCOMPARE(FoodWeights()[23].Name, QStringLiteral("meal"));
    }

private:
    // One temporary folder serves every slot as the data folder.
    QTemporaryDir m_dir;
    // The fixed clock is created in init and released in cleanup after the program stops.
    std::unique_ptr<TFixedClock> m_clock;
};

QTEST_MAIN(TestFoodEditor)
#include "test_foodeditor.moc"
