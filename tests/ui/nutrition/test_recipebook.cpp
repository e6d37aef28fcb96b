/*
 * Drives the recipe book window through Qt Test as a user would. A scripted prompter records every
 * message, print request and opened link, and replays queued answers, so each prompt can be
 * checked in order. init gives each test a fresh fixture user, a dot as decimal separator and the
 * sample foods, and cleanup tears the user down. The first test builds a recipe from the keyboard,
 * then checks its totals, the servings parsing, the directions formatting and printing, and
 * finally saves, edits, cancels and deletes it. The second test closes an unsaved recipe and
 * checks that the save offered on exit reaches the recipe box on disk.
 */
#include "ScriptedPrompter.h"
#include "NutritionWindowTest.h"
#include "UserFixture.h"

#include "core/nutrition/FoodDB.h"
#include "core/nutrition/RecipeDB.h"
#include "ui/nutrition/PortionDialog.h"
#include "ui/nutrition/RecipeBookWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using test::Child;
using test::Column;

namespace {

/** Answers the ingredient dialog that opens next with @p quantity and OK; @p seen gets its caption. */
void AnswerIngredientDialog(const QString &quantity, QString *seen)
{
    // A zero-delay timer fires only once control returns to an event loop. Here that is the nested
    // loop of the modal dialog opened by the caller's next key press, so this must be armed before
    // that key press, or the press would block with nobody to answer.
    QTimer::singleShot(0, [quantity, seen] {
        auto *dialog = qobject_cast<PortionDialog *>(QApplication::activeModalWidget());
        // With no PortionDialog active, a marker text goes into seen, so the caller's comparison
        // with the food name fails instead of dereferencing a null dialog.
        if (!dialog) {
            *seen = QStringLiteral("no ingredient dialog");
            return;
        }
        *seen = dialog->windowTitle();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("quantityEdit"));
        // Selecting first makes the typed quantity replace any text already in the field instead
        // of being appended to it.
        edit->selectAll();
        QTest::keyClicks(edit, quantity);
        test::MaybeGrab(dialog, QStringLiteral("recipebook-ingredient"));
        // Clicking OK ends the dialog's modal loop, which lets the caller's key click return.
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

// Each private slot is one test case, and Qt Test runs init before and cleanup after every one, so
// no test sees another's user data or recipes.
class TestRecipeBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_user.SetUp(QDate(2025, 6, 1), QDate(2025, 6, 15), 80);
        // A dot as decimal separator keeps the expected "613.36 kcal" text the same on any machine
        // locale.
        Configurator().SetFloatingChar(u'.');
        // The sample foods give exactly one match for each of the searches "banana", "oats" and
        // "milk" made below.
        test::InstallSampleFoods();
    }
    void cleanup() { m_user.TearDown(); }

    void aRecipeMadeFromTheKeyboardIsSavedPrintedAndDeleted()
    {
        test::ScopedPrompter prompts;
        RecipeBookWindow window;
        window.show();
        // Key clicks reach only the focused widget of an active window, so the test waits for
        // activation first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Recipe Book"));
        auto *tabs = Child<QTabWidget>(window, "tabs");
        auto *recipes = Child<QTreeWidget>(window, "recipeList");
        auto *search = Child<QLineEdit>(window, "searchEdit");
        auto *foods = Child<QTreeWidget>(window, "foodList");
        auto *ingredients = Child<QTreeWidget>(window, "ingredientList");
        QCOMPARE(recipes->topLevelItemCount(), 0);
        QVERIFY(!Child<QWidget>(window, "recipeBox")->isVisible());
        QVERIFY(!Child<QPushButton>(window, "editButton")->isEnabled());
        // Every control must carry an object name, because the Child lookups find them by name;
        // the same check is repeated after New.
        QCOMPARE(test::UnnamedControls(&window), QStringList());
        test::MaybeGrab(&window, QStringLiteral("recipebook-browse"));

        // New switches to working mode: the search page is current, the recipes tab is hidden, the
        // name and servings take their defaults, and Save stays disabled until an ingredient is
        // added.
        Child<QPushButton>(window, "newButton")->click();
        QCOMPARE(tabs->currentWidget(), Child<QWidget>(window, "searchPage"));
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(Child<QWidget>(window, "recipesPage"))));
        QCOMPARE(Child<QLineEdit>(window, "nameEdit")->text(), QStringLiteral("A new recipe"));
        QCOMPARE(Child<QLineEdit>(window, "servingsEdit")->text(), QStringLiteral("1"));
        QVERIFY(!Child<QPushButton>(window, "saveButton")->isEnabled());
        QCOMPARE(test::UnnamedControls(&window), QStringList());

        // Three ingredients: search, Enter on the result, the amount, OK.
        const std::pair<const char *, const char *> picks[] = {{"banana", "1 1/2"}, {"oats", "1"}, {"milk", "1"}};
        // Return in the search field runs the search, which must leave exactly one food. The
        // dialog answerer is armed next, and only then does Return on that food open the
        // PortionDialog, whose caption must be the food's name.
        for (const auto &[text, amount] : picks) {
            search->setFocus();
            search->clear();
            QTest::keyClicks(search, QString::fromLatin1(text));
            QTest::keyClick(search, Qt::Key_Return);
            QCOMPARE(foods->topLevelItemCount(), 1);
            QString seen;
            AnswerIngredientDialog(QString::fromLatin1(amount), &seen);
            QTest::keyClick(foods, Qt::Key_Return);
            QCOMPARE(seen, foods->topLevelItem(0)->text(0));
        }
        QCOMPARE(Column(ingredients, 0), (QStringList{QStringLiteral("Banana, raw"), QStringLiteral("Oats, rolled"),
                                                      QStringLiteral("Milk, whole")}));
        // Amounts keep the fraction as typed and gain the food's unit, for example "1 1/2" becomes
        // "1 1/2 medium".
        QCOMPARE(Column(ingredients, 1), (QStringList{QStringLiteral("1 1/2 medium"), QStringLiteral("1 cup"),
                                                      QStringLiteral("1 cup")}));
        // 157.53 + 306.99 + 148.84 kcal
        QCOMPARE(Child<QLabel>(window, "energyValue")->text(), QStringLiteral("613.36 kcal"));
        QVERIFY(Child<QPushButton>(window, "saveButton")->isEnabled());

        // Servings: refused out of range, taken normalised.
        auto *servings = Child<QLineEdit>(window, "servingsEdit");
        servings->setFocus();
        servings->setText(QStringLiteral("0"));
        // Return validates the servings: 0 is refused with a prompt, and "2  1/2" with a double
        // space is accepted and rewritten with a single space.
        QTest::keyClick(servings, Qt::Key_Return);
        QCOMPARE(prompts->shown.takeFirst(), QStringLiteral("Invalid serving size"));
        servings->setText(QStringLiteral("2  1/2"));
        QTest::keyClick(servings, Qt::Key_Return);
        QCOMPARE(servings->text(), QStringLiteral("2 1/2"));
        auto *name = Child<QLineEdit>(window, "nameEdit");
        name->setFocus();
        // The name is selected so that typing replaces the default name instead of extending it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Porridge"));

        // Directions: the ingredients pasted under a bold line, then printed.
        tabs->setCurrentWidget(Child<QWidget>(window, "directionsPage"));
        auto *directions = Child<QTextEdit>(window, "directionsEdit");
        // The placeholder is real document text. Bolding the whole selection and then pasting adds
        // one line per ingredient after it, written as amount, three spaces, then the name.
        QCOMPARE(directions->toPlainText(), QStringLiteral("Type recipe directions here..."));
        directions->selectAll();
        Child<QToolButton>(window, "boldButton")->click();
        Child<QPushButton>(window, "pasteIngredientsButton")->click();
        QCOMPARE(directions->toPlainText(),
                 QStringLiteral("Type recipe directions here...\n1 1/2 medium   Banana, raw\n1 cup   Oats, rolled\n"
                                "1 cup   Milk, whole"));
        QTemporaryDir printDir;
        // The prompter prints to this PDF path. A non-empty file proves output was written, and
        // the "Print" prompt is taken off the record.
        prompts->printFile = printDir.filePath(QStringLiteral("directions.pdf"));
        Child<QPushButton>(window, "printButton")->click();
        QVERIFY(QFileInfo(prompts->printFile).size() > 0);
        QCOMPARE(prompts->shown.takeFirst(), QStringLiteral("Print"));
        // The short waits let layout and repaint finish before each window grab.
        QTest::qWait(20);
        test::MaybeGrab(&window, QStringLiteral("recipebook-directions"));
        tabs->setCurrentWidget(Child<QWidget>(window, "ingredientsPage"));
        QTest::qWait(20);
        test::MaybeGrab(&window, QStringLiteral("recipebook-work"));
        window.resize(1280, 800);
        QTest::qWait(20);
        test::MaybeGrab(&window, QStringLiteral("recipebook-work-1280"));

        // OK while working saves and returns to browsing.
        Child<QDialogButtonBox>(window, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QVERIFY(window.isVisible());
        QCOMPARE(prompts->shown, QStringList());
        QCOMPARE(Column(recipes, 0), QStringList{QStringLiteral("Porridge")});
        QCOMPARE(recipes->topLevelItem(0)->text(1), QStringLiteral("2 1/2 serving(s)"));
        const TFoodItem &stored = *RecipesCategory()->FList.at(0);
        QCOMPARE(stored.Recepta->Ingredients.size(), size_t(3));
        QVERIFY(stored.Recepta->Description.contains(QStringLiteral("font-weight")));
        test::MaybeGrab(&window, QStringLiteral("recipebook-browse-1280"));

        // Editing it: the recipe itself is refused as its own ingredient.
        recipes->setFocus();
        // Return on a listed recipe reopens it for editing, and the directions must come back as
        // exactly the stored HTML.
        QTest::keyClick(recipes, Qt::Key_Return);
        QCOMPARE(tabs->currentWidget(), Child<QWidget>(window, "ingredientsPage"));
        QCOMPARE(directions->toHtml(), stored.Recepta->Description); // round trip
        Child<QComboBox>(window, "categoryCombo")->setCurrentIndex(5); // Recipes
        search->setText(QStringLiteral("porr"));
        // Finding the open recipe itself and pressing Return on it must be refused with a prompt.
        Child<QPushButton>(window, "findButton")->click();
        QCOMPARE(foods->topLevelItemCount(), 1);
        QTest::keyClick(foods, Qt::Key_Return);
        QCOMPARE(prompts->shown.takeFirst(), QStringLiteral("You cannot add to a recipe its own ingredients!"));
        // A header click orders the ingredients themselves; a second one reverses them.
        Q_EMIT ingredients->header()->sectionClicked(TRecipeBookModel::icEnergy);
        QCOMPARE(Column(ingredients, 0), (QStringList{QStringLiteral("Milk, whole"), QStringLiteral("Banana, raw"),
                                                      QStringLiteral("Oats, rolled")}));
        Q_EMIT ingredients->header()->sectionClicked(TRecipeBookModel::icEnergy);
        QCOMPARE(Column(ingredients, 0).first(), QStringLiteral("Oats, rolled"));
        QCOMPARE(ingredients->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        // Delete key drops an ingredient; Cancel drops the change.
        ingredients->setFocus();
        ingredients->setCurrentItem(ingredients->topLevelItem(0));
        // Delete removes the current row, oats, leaving 2. Cancel then discards the change, so the
        // stored recipe still has 3 ingredients.
        QTest::keyClick(ingredients, Qt::Key_Delete);
        QCOMPARE(ingredients->topLevelItemCount(), 2);
        Child<QDialogButtonBox>(window, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(window.isVisible());
        QCOMPARE(RecipesCategory()->FList.at(0)->Recepta->Ingredients.size(), size_t(3));

        // Delete asks first.
        recipes->setCurrentItem(recipes->topLevelItem(0));
        // Queued answers are used in order: the first delete gets No and keeps the recipe, the
        // second gets Yes and removes it, and the same question is recorded both times.
        prompts->answers = {Prompter::Answer::No, Prompter::Answer::Yes};
        Child<QPushButton>(window, "deleteButton")->click();
        QCOMPARE(recipes->topLevelItemCount(), 1);
        Child<QPushButton>(window, "deleteButton")->click();
        QCOMPARE(prompts->shown, (QStringList{QStringLiteral("Do you really want to delete Porridge?"),
                                              QStringLiteral("Do you really want to delete Porridge?")}));
        QCOMPARE(recipes->topLevelItemCount(), 0);
        QVERIFY(RecipesCategory()->FList.empty());
    }

    void closingWhileWorkingOffersToSave()
    {
        test::ScopedPrompter prompts;
        {
            RecipeBookWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            Child<QPushButton>(window, "newButton")->click();
            // The first food of category 1 is added through the model directly, without the
            // portion dialog, so the recipe has an ingredient to save.
            window.model().AddIngredient(TRecipeBookModel::NewIngredient(*FoodTree()->Categories[1]->FList[0]));
            auto *name = Child<QLineEdit>(window, "nameEdit");
            name->setText(QString());
            // Return on an empty name is refused with the required-name prompt.
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(prompts->shown.takeFirst(), QStringLiteral("Recipe name is required!"));
            name->setText(QStringLiteral("Banana bowl"));
            // Web addresses typed in the directions become links.
            auto *directions = Child<QTextEdit>(window, "directionsEdit");
            directions->clear();
            // A typed web address becomes a link whose target gains an http prefix in the HTML,
            // while the plain text stays exactly as typed.
            QTest::keyClicks(directions, QStringLiteral("See www.example.org/bowl for more."));
            QVERIFY(directions->toHtml().contains(QStringLiteral("href=\"http://www.example.org/bowl\"")));
            QCOMPARE(directions->toPlainText(), QStringLiteral("See www.example.org/bowl for more."));
            // A link opens with Ctrl+click or Ctrl+Enter on it; a plain click only places the cursor,
            // and a stored link to a file is not followed.
            Child<QTabWidget>(window, "tabs")->setCurrentWidget(Child<QWidget>(window, "directionsPage"));
            QTextCursor at(directions->document());
            // "See " is 4 characters, so position 8 lies inside the address. The 2-pixel shift
            // puts the click on a glyph rather than on the caret edge.
            at.setPosition(8);
            const QPoint onLink = directions->cursorRect(at).center() + QPoint(2, 0);
            QTest::mouseClick(directions->viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
            QCOMPARE(prompts->opened, QStringList());
            // Only a Ctrl+click opens the link, and it opens once. Ctrl+Return at the cursor opens
            // it a second time and leaves the text unchanged, so no newline is inserted.
            QTest::mouseClick(directions->viewport(), Qt::LeftButton, Qt::ControlModifier, onLink);
            QCOMPARE(prompts->opened, QStringList{QStringLiteral("http://www.example.org/bowl")});
            directions->setTextCursor(at);
            QTest::keyClick(directions, Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(prompts->opened.size(), 2);
            QCOMPARE(directions->toPlainText(), QStringLiteral("See www.example.org/bowl for more."));
            QTextCursor end(directions->document());
            end.movePosition(QTextCursor::End);
            // The inserted file link's text is "notes", and 2 positions before the end falls
            // inside it. A Ctrl+click there leaves the count of opened links at 2.
            end.insertHtml(QStringLiteral(" <a href=\"file:///etc/passwd\">notes</a>"));
            end.setPosition(end.position() - 2);
            QTest::mouseClick(directions->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              directions->cursorRect(end).center() + QPoint(2, 0));
            QCOMPARE(prompts->opened.size(), 2);
            // Escape while working asks whether to save; Yes saves the recipe, and the window
            // closes.
            prompts->answers = {Prompter::Answer::Yes};
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(!window.isVisible());
            QCOMPARE(prompts->shown,
                     QStringList{QStringLiteral("Would you like to save the recipe before exiting?")});
        }
        QCOMPARE(RecipesCategory()->FList.size(), size_t(1));
        // The box was written and closed: a new run reads the recipe.
        RecipesCategory()->FList.clear();
        OpenRecipeBox();
        LoadRecipes();
        CloseRecipeBox();
        QCOMPARE(RecipesCategory()->FList.at(0)->Name, QStringLiteral("Banana bowl"));
        QVERIFY(RecipesCategory()->FList.at(0)->Recepta->Description.contains(QStringLiteral("www.example.org/bowl")));
    }

private:
    // The fixture user is set up in init and torn down in cleanup around every test.
    test::UserFixture m_user;
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestRecipeBook)
#include "test_recipebook.moc"
