/*
 * Checks the diet composition goal window and the default meal editor through their widgets, for a
 * user set up by UserFixture before each test slot. Each test enters values, clicks the dialog
 * buttons or calls reject, and then compares the prompts shown with what was written, read back
 * through LatestGoal and DefaultMeals. Questions are answered from the ScopedPrompter's queue of
 * scripted answers.
 */
#include "ScriptedPrompter.h"
#include "NutritionWindowTest.h"
#include "UserFixture.h"

#include "core/nutrition/DietCompStat.h"
#include "core/nutrition/MenuDB.h"
#include "ui/nutrition/DietCompWindow.h"
#include "ui/nutrition/MealEditorWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using test::Child;

namespace {

// Both windows are expected to hold a QDialogButtonBox named "buttonBox"; the result is null when
// it lacks the requested button.
QPushButton *Button(QWidget &w, QDialogButtonBox::StandardButton which)
{
    return Child<QDialogButtonBox>(w, "buttonBox")->button(which);
}

} // namespace

class TestGoalsAndMeals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Each slot starts from a fresh fixture user; '.' as decimal separator and the 24-hour
        // format fix the text of the numbers and times compared below.
        m_user.SetUp(QDate(2025, 6, 1), QDate(2025, 6, 15), 80);
        Configurator().SetFloatingChar(u'.');
        Configurator().SetTimeFormat(hr24);
    }
    void cleanup() { m_user.TearDown(); }

    void dietGoalsAreCheckedAdoptedAndShownAgain()
    {
        test::ScopedPrompter prompts;
        {
            DietCompWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QCOMPARE(window.windowTitle(), QStringLiteral("Dietary Composition Goal Setting"));
            QCOMPARE(Button(window, QDialogButtonBox::Ok)->text(), QStringLiteral("Adopt Dietary Goals"));
            auto *proteinSwitch = Child<QComboBox>(window, "proteinSwitchCombo");
            QCOMPARE(proteinSwitch->currentText(), QStringLiteral("No Protein Goals Set"));
            QCOMPARE(Child<QComboBox>(window, "proteinMeasurementCombo")->currentText(), QStringLiteral("grams per kg"));
            QCOMPARE(Child<QComboBox>(window, "fatsMeasurementCombo")->currentText(),
                     QStringLiteral("% of the calories"));
            QVERIFY(!Child<QLineEdit>(window, "proteinQuantityEdit")->isEnabled());
            QCOMPARE(Child<QLineEdit>(window, "toleranceEdit")->text(), QStringLiteral("5"));
            QCOMPARE(test::UnnamedControls(&window), QStringList());
            test::MaybeGrab(&window, QStringLiteral("dietcomp"));

            // Index 1 turns the protein goal on, which enables its quantity field.
            proteinSwitch->setCurrentIndex(1);
            QVERIFY(Child<QLineEdit>(window, "proteinQuantityEdit")->isEnabled());
            Child<QLineEdit>(window, "proteinQuantityEdit")->setText(QStringLiteral("1.5"));
            Child<QComboBox>(window, "fatsSwitchCombo")->setCurrentIndex(1);
            // The fat goal is at most 40 percent of calories, and the carbohydrate goal is 70,
            // which together pass 100.
            Child<QComboBox>(window, "fatsQualifierCombo")->setCurrentIndex(dqAtMost);
            Child<QLineEdit>(window, "fatsQuantityEdit")->setText(QStringLiteral("40"));
            Child<QComboBox>(window, "carbsSwitchCombo")->setCurrentIndex(1);
            auto *carbs = Child<QLineEdit>(window, "carbsQuantityEdit");
            carbs->setText(QStringLiteral("70"));
            // Adopting is refused: the window stays open, one message is shown and focus goes to
            // the carbohydrate field.
            Button(window, QDialogButtonBox::Ok)->click();
            QVERIFY(window.isVisible());
            QCOMPARE(prompts->shown.takeFirst(),
                     QStringLiteral("The total sum of the percentages must be less than 100"));
            QCOMPARE(QApplication::focusWidget(), carbs);

            // With 40 + 60 the goals are accepted and the window closes without a prompt.
            carbs->setText(QStringLiteral("60"));
            Button(window, QDialogButtonBox::Ok)->click();
            QVERIFY(!window.isVisible());
            QCOMPARE(prompts->shown, QStringList());
        }
        // Three constraints are stored, one per nutrient switched on; index 1 holds the fat goal
        // with the default tolerance 5.
        const TDietCompStat *goals = LatestGoal();
        QVERIFY(goals);
        QCOMPARE(goals->DietCompList.size(), size_t(3));
        QCOMPARE(goals->DietCompList[1],
                 (TDietConstraint{dnFat, dqAtMost, 40, dmPercent, 5}));

        // A new window reads the stored goal back; the tolerance now shows with two decimals as
        // "5.00".
        DietCompWindow again;
        QCOMPARE(Child<QComboBox>(again, "fatsSwitchCombo")->currentIndex(), 1);
        QCOMPARE(Child<QComboBox>(again, "fatsQualifierCombo")->currentText(), QStringLiteral("at most"));
        QCOMPARE(Child<QLineEdit>(again, "proteinQuantityEdit")->text(), QStringLiteral("1.5"));
        QCOMPARE(Child<QLineEdit>(again, "toleranceEdit")->text(), QStringLiteral("5.00"));
    }

    void defaultMealsAreEditedAndWritten()
    {
        test::ScopedPrompter prompts;
        MealEditorWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Edit my default daily meals"));
        auto *table = Child<QTableWidget>(window, "mealTable");
        // The default meals give six rows, each with a QTimeEdit as the cell widget of column 1.
        QCOMPARE(table->rowCount(), 6);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Breakfast"));
        QCOMPARE(qobject_cast<QTimeEdit *>(table->cellWidget(0, 1))->time(), QTime(7, 30));
        QCOMPARE(test::UnnamedControls(&window), QStringList());
        test::MaybeGrab(&window, QStringLiteral("mealeditor"));

        // A new meal at the clock's time (12:00), renamed; Snack 1 deleted after Yes.
        Child<QPushButton>(window, "newMealButton")->click();
        // The new meal is added as the last row.
        QCOMPARE(table->rowCount(), 7);
        QCOMPARE(table->item(6, 0)->text(), QStringLiteral("A new meal"));
        table->item(6, 0)->setText(QStringLiteral("Brunch"));
        qobject_cast<QTimeEdit *>(table->cellWidget(6, 1))->setTime(QTime(10, 30));
        // Row 1 is Snack 1 at 10:00, as the delete question shows.
        table->setCurrentCell(1, 0);
        prompts->answers = {Prompter::Answer::Yes};
        Child<QPushButton>(window, "deleteMealButton")->click();
        QCOMPARE(prompts->shown.takeFirst(),
                 QStringLiteral("Do you really want to delete the selected meal \nMeal: \tSnack 1\nTime: \t10:00"));
        QCOMPARE(table->rowCount(), 6);

        // An empty name is refused with its row selected.
        table->item(2, 0)->setText(QStringLiteral(" "));
        // A name made only of spaces counts as empty: OK is refused and that row becomes current.
        Button(window, QDialogButtonBox::Ok)->click();
        QVERIFY(window.isVisible());
        QCOMPARE(prompts->shown.takeFirst(), QStringLiteral("Meal names are required!"));
        QCOMPARE(table->currentRow(), 2);
        table->item(2, 0)->setText(QStringLiteral("Snack 2"));
        window.resize(1280, 800);
        QTest::qWait(20);
        test::MaybeGrab(&window, QStringLiteral("mealeditor-1280"));
        Button(window, QDialogButtonBox::Ok)->click();
        QVERIFY(!window.isVisible());

        // The written list has Brunch second although it was added as the last row, so it is not
        // stored in row order.
        QStringList names;
        for (const TMealSlot &meal : DefaultMeals())
            names << meal.Name;
        QCOMPARE(names, (QStringList{QStringLiteral("Breakfast"), QStringLiteral("Brunch"), QStringLiteral("Lunch"),
                                     QStringLiteral("Snack 2"), QStringLiteral("Supper"), QStringLiteral("Snack 3")}));
    }

    void escapeAsksBeforeDroppingChangedMeals()
    {
        test::ScopedPrompter prompts;
        {
            // Rejecting an unchanged editor closes it without a question.
            MealEditorWindow window;
            window.reject(); // nothing changed: no question
            QVERIFY(prompts->shown.isEmpty());
        }
        MealEditorWindow window;
        window.show();
        auto *table = Child<QTableWidget>(window, "mealTable");
        table->item(0, 0)->setText(QStringLiteral("Early breakfast"));
        // Cancel keeps the window open with the edit; the second reject gets Yes, which saves like
        // OK and ends with Accepted.
        prompts->answers = {Prompter::Answer::Cancel, Prompter::Answer::Yes};
        window.reject();
        QVERIFY(window.isVisible());
        QCOMPARE(prompts->shown.last(), QStringLiteral("The meals dictionary is not saved. Do you want to save it now?"));
        window.reject(); // Yes saves, as OK does
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(DefaultMeals().front().Name, QStringLiteral("Early breakfast"));
    }

    void theLastMealCannotBeDeleted()
    {
        test::ScopedPrompter prompts;
        MealEditorWindow window;
        auto *table = Child<QTableWidget>(window, "mealTable");
        // Five Yes answers cover the five deletions that succeed; the sixth click finds one row
        // left and shows only the refusal.
        prompts->answers = {Prompter::Answer::Yes, Prompter::Answer::Yes, Prompter::Answer::Yes,
                            Prompter::Answer::Yes, Prompter::Answer::Yes};
        for (int i = 0; i < 6; ++i) {
            table->setCurrentCell(0, 0);
            Child<QPushButton>(window, "deleteMealButton")->click();
        }
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(prompts->shown.last(), QStringLiteral("At least 1 meal is required!"));
        // The deletions only change the table, and the window is never accepted, so the stored
        // default meals still number six.
        QCOMPARE(DefaultMeals().size(), size_t(6)); // Cancel would keep them all
    }

private:
    test::UserFixture m_user;
};

QTEST_MAIN(TestGoalsAndMeals)
#include "test_goalsandmeals.moc"
