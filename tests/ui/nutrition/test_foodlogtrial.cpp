// A new user's first days with the food log, on the food database the build
// ships: every step goes through the windows (from the keyboard where a user
// would use it), and everything is found again after the program was closed
// and started anew.
#include "NutritionWindowTest.h"
#include "ScriptedPrompter.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/MenuDB.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/nutrition/UserFoods.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/nutrition/DietCompStat.h"
#include "ui/nutrition/DietCompWindow.h"
#include "ui/nutrition/FoodEditorWindow.h"
#include "ui/nutrition/FoodLogWindow.h"
#include "ui/nutrition/MenuOptionsDialog.h"
#include "ui/nutrition/PortionDialog.h"
#include "ui/nutrition/RecipeBookWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace korvane;
using namespace korvane::ui;
using korvane::ui::test::Child;
using korvane::ui::test::Column;

namespace {

const QDate TrialDay(2025, 6, 16);
const QString RolledOats = QStringLiteral("Cereals, oats, regular and quick, not fortified, dry");
const QString Porridge = QStringLiteral("Porridge with banana");
const QString Granola = QStringLiteral("Granola, my own mix");

QAction *Action(QWidget &window, const char *name)
{
    auto *action = window.findChild<QAction *>(QString::fromLatin1(name));
    if (!action)
        qFatal("no action %s", name);
    return action;
}

/**
 * Runs @p act on the modal dialog of type T that opens next; @p problem
 * tells what went wrong (empty when it ran). A dialog of another type is
 * closed so that the test goes on.
 */
template <typename T>
void WhenShown(std::function<void(T &)> act, QString *problem)
{
    *problem = QStringLiteral("no dialog opened");
    QTimer::singleShot(0, [act, problem] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<T *>(modal);
        if (!dialog) {
            if (modal && !qobject_cast<FoodLogWindow *>(modal)) {
                *problem = QStringLiteral("another window opened: ") + modal->windowTitle();
                modal->close();
            }
            return;
        }
        problem->clear();
        const QStringList unnamed = test::UnnamedControls(dialog);
        if (!unnamed.isEmpty())
            *problem = QStringLiteral("unnamed controls: ") + unnamed.join(u' ');
        act(*dialog);
        if (dialog->isVisible()) {
            if (problem->isEmpty())
                *problem = QStringLiteral("the dialog stayed open");
            dialog->reject();
        }
    });
}

/** Grabs @p window at the size it opened with and at 1280x800. */
void GrabBothSizes(QWidget *window, const QString &name)
{
    test::MaybeGrab(window, name);
    if (qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR"))
        return;
    const QSize size = window->size();
    window->resize(1280, 800);
    QTest::qWait(20);
    test::MaybeGrab(window, name + QStringLiteral("-1280"));
    window->resize(size);
}

/** The log dialog: @p quantity typed over the preset amount, @p meal chosen (when given), Enter. */
void AnswerLogDialog(const QString &quantity, const QString &meal, const QString &grab, QString *problem)
{
    WhenShown<PortionDialog>(
        [quantity, meal, grab, problem](PortionDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("quantityEdit"));
            if (edit->selectedText() != edit->text())
                *problem = QStringLiteral("the preset amount is not selected");
            if (!meal.isEmpty()) {
                auto *meals = dialog.findChild<QComboBox *>(QStringLiteral("mealCombo"));
                meals->setFocus();
                QTest::keyClick(meals, Qt::Key_Home);
                while (!meals->currentText().endsWith(meal) && meals->currentIndex() + 1 < meals->count())
                    QTest::keyClick(meals, Qt::Key_Down);
                if (!meals->currentText().endsWith(meal))
                    *problem = QStringLiteral("no meal ") + meal;
                edit->setFocus();
                edit->selectAll();
            }
            QTest::keyClicks(edit, quantity);
            if (!grab.isEmpty())
                GrabBothSizes(&dialog, grab);
            QTest::keyClick(edit, Qt::Key_Return);
        },
        problem);
}

/** Types @p text key by key into whatever has the focus, as a keyboard does. */
void TypeToFocus(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

/** Types @p text on the current cell of @p table: the first key opens its editor, Enter closes it. */
void TypeIntoCell(QTableWidget *table, const QString &text)
{
    QTest::keyClicks(table, text.left(1));
    // The editor of the current cell (an editor just closed may still be
    // around until the event loop deletes it).
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(table->currentIndex()));
    if (!editor)
        qFatal("typing did not open the cell");
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // Enter commits the cell from the event loop
}

/** Types @p text over a field's text. */
void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

/** Moves the current row of @p list with the arrow keys to the row whose first column is @p text. */
bool ArrowTo(QTreeWidget *list, const QString &text)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->currentItem() && list->currentItem()->text(0).trimmed() == text)
            return true;
        QTest::keyClick(list, Qt::Key_Down);
    }
    return false;
}

/** Moves @p combo with the arrow keys to the item @p text. */
bool ChooseInCombo(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    const int wanted = combo->findText(text);
    while (wanted >= 0 && combo->currentIndex() != wanted)
        QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    return wanted >= 0;
}

/** The nutrition plan panel's goal lines, each led by its mark: "+" met, "-" missed, "?" not judged. */
QStringList JudgedGoals(FoodLogWindow &window)
{
    QStringList lines;
    for (const TPlanLine &line : window.model().Panels().Plan.GoalLines)
        lines << (line.Mark == pmSuccess ? u'+' : line.Mark == pmFailure ? u'-' : u'?') + QString(u' ') + line.Text;
    return lines;
}

TUser *UserNamed(const QString &name)
{
    for (const auto &user : UserList())
        if (user->UName == name)
            return user.get();
    return nullptr;
}

} // namespace

class TestFoodLogTrial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
#ifdef KORVANE_FOODS_SKIP_REASON
        QSKIP(KORVANE_FOODS_SKIP_REASON);
#endif
        QVERIFY(m_dir.isValid());
        // A new user's data folder: the program installs the shipped files into it.
        qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
        SetDataFolder(QString());
        SetPasswordHashCost(MinimalPasswordHashCost());
        m_clock = std::make_unique<TFixedClock>(QDateTime(TrialDay, QTime(8, 15)));
        StartProgram({.InstallShippedFiles = true});
        QVERIFY2(QFileInfo::exists(DataFolder() + QStringLiteral("/foods.dat")), "the build made no foods.dat");
        LoadSharedDictionaries();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(u'.');
        TNewUserData data;
        data.Name = QStringLiteral("Sam");
        data.BirthDate = DateToDayNumber(QDate(1990, 3, 1));
        data.Height = 175;
        data.Weight = 78;
        data.ActivityLevel = 1;
        CreateNewUser(data);
    }
    void cleanup()
    {
        if (!m_clock)
            return; // skipped before the program started
        Logoff();
        FreeUserList();
        StopProgram();
        m_clock.reset();
    }

    void aNewUsersFirstMorning()
    {
        test::ScopedPrompter prompts;
        const double today = DateToDayNumber(TrialDay);
        QString problem;
        // Diet goals: at least 1.2 g of protein per kg, fat at most 35 % of the calories.
        {
            DietCompWindow goals;
            goals.show();
            QVERIFY(QTest::qWaitForWindowActive(&goals));
            GrabBothSizes(&goals, QStringLiteral("trial-dietgoals"));
            QVERIFY(ChooseInCombo(Child<QComboBox>(goals, "proteinSwitchCombo"), QStringLiteral("Set Protein Goals to")));
            QVERIFY(ChooseInCombo(Child<QComboBox>(goals, "proteinQualifierCombo"), QStringLiteral("at least")));
            TypeInto(Child<QLineEdit>(goals, "proteinQuantityEdit"), QStringLiteral("1.2"));
            QVERIFY(ChooseInCombo(Child<QComboBox>(goals, "proteinMeasurementCombo"), QStringLiteral("grams per kg")));
            QVERIFY(ChooseInCombo(Child<QComboBox>(goals, "fatsSwitchCombo"), QStringLiteral("Set Fats Goals to")));
            QVERIFY(ChooseInCombo(Child<QComboBox>(goals, "fatsQualifierCombo"), QStringLiteral("at most")));
            TypeInto(Child<QLineEdit>(goals, "fatsQuantityEdit"), QStringLiteral("35"));
            QVERIFY(ChooseInCombo(Child<QComboBox>(goals, "fatsMeasurementCombo"), QStringLiteral("% of the calories")));
            QTest::keyClick(Child<QLineEdit>(goals, "fatsQuantityEdit"), Qt::Key_Return);
            QVERIFY(!goals.isVisible());
            QCOMPARE(prompts->shown, QStringList());
        }

        // A recipe of three shipped foods, two servings, from the recipe book.
        {
            RecipeBookWindow book;
            book.show();
            QVERIFY(QTest::qWaitForWindowActive(&book));
            auto *search = Child<QLineEdit>(book, "searchEdit");
            auto *foods = Child<QTreeWidget>(book, "foodList");
            Child<QPushButton>(book, "newButton")->click();
            TypeInto(Child<QLineEdit>(book, "nameEdit"), Porridge);
            TypeInto(Child<QLineEdit>(book, "servingsEdit"), QStringLiteral("2"));
            const struct
            {
                const char *search, *food, *amount;
            } ingredients[] = {{"oats", "Cereals, oats, regular and quick, not fortified, dry", "1"},
                               {"milk whole 3.25", "Milk, whole, 3.25% milkfat, with added vitamin D", "1"},
                               {"bananas raw", "Bananas, raw", "1"}};
            for (const auto &ingredient : ingredients) {
                TypeInto(search, QString::fromLatin1(ingredient.search));
                QTest::keyClick(search, Qt::Key_Return);
                QVERIFY2(ArrowTo(foods, QString::fromLatin1(ingredient.food)), ingredient.food);
                AnswerLogDialog(QString::fromLatin1(ingredient.amount), QString(), QStringLiteral("trial-ingredient"),
                                &problem);
                QTest::keyClick(foods, Qt::Key_Return);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
            QCOMPARE(Child<QTreeWidget>(book, "ingredientList")->topLevelItemCount(), 3);
            Child<QTabWidget>(book, "tabs")->setCurrentWidget(Child<QWidget>(book, "ingredientsPage"));
            GrabBothSizes(&book, QStringLiteral("trial-recipebook"));
            Child<QDialogButtonBox>(book, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(Column(Child<QTreeWidget>(book, "recipeList"), 0), QStringList{Porridge});
            book.reject();
            QVERIFY(!book.isVisible());
            QCOMPARE(prompts->shown, QStringList());
        }

        {
            FoodLogWindow window(today);
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            auto *tabs = Child<QTabBar>(window, "tabBar");
            auto *list = Child<QTreeWidget>(window, "foodList");
            auto *search = Child<QLineEdit>(window, "searchEdit");
            GrabBothSizes(&window, QStringLiteral("trial-foodlog-empty"));

            // "oats" typed on the list: the shipped rolled oats are among the results.
            list->setFocus();
            TypeToFocus(QStringLiteral("oats"));
            QCOMPARE(search->text(), QStringLiteral("oats"));
            QCOMPARE(tabs->currentIndex(), int(FoodLogWindow::SearchTab));
            QVERIFY2(Column(list, 0).contains(RolledOats), qPrintable(Column(list, 0).join(u'\n')));
            GrabBothSizes(&window, QStringLiteral("trial-foodlog-search"));

            // Arrows to the rolled oats, Enter, breakfast chosen, one cup, Enter.
            QTest::keyClick(search, Qt::Key_Down);
            QVERIFY(ArrowTo(list, RolledOats));
            AnswerLogDialog(QStringLiteral("1"), QStringLiteral("Breakfast"), QStringLiteral("trial-logdialog"),
                            &problem);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(tabs->currentIndex(), int(FoodLogWindow::FirstDocumentTab));
            QVERIFY(ArrowTo(list, RolledOats));
            QCOMPARE(list->currentItem()->text(1), QStringLiteral("1 cup"));
            QVERIFY(list->itemAbove(list->currentItem())->text(0).endsWith(QStringLiteral("Breakfast")));

            // Its quantity changed to 1 1/2 cups in the same dialog.
            AnswerLogDialog(QStringLiteral("1 1/2"), QString(), QString(), &problem);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QVERIFY(ArrowTo(list, RolledOats));
            QCOMPARE(list->currentItem()->text(1), QStringLiteral("1 1/2 cup"));
            QCOMPARE(Column(list, 0).count(QStringLiteral("     ") + RolledOats), 1);
            QCOMPARE(Child<QLabel>(window, "eatenValue")->text(), QStringLiteral("460"));

            // The breakfast copied (Ctrl+C) and pasted (Ctrl+V) into a new menu, which is saved.
            QVERIFY(ArrowTo(list, list->itemAbove(list->currentItem())->text(0).trimmed()));
            QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
            WhenShown<MenuOptionsDialog>(
                [](MenuOptionsDialog &dialog) {
                    TypeInto(dialog.findChild<QLineEdit *>(QStringLiteral("nameEdit")), QStringLiteral("Oat mornings"));
                    GrabBothSizes(&dialog, QStringLiteral("trial-menuoptions"));
                    dialog.accept();
                },
                &problem);
            Action(window, "actionNewMenu")->trigger();
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Oat mornings"));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(Column(list, 0).contains(QStringLiteral("     ") + RolledOats),
                     qPrintable(Column(list, 0).join(u'\n')));
            Action(window, "actionMenuSave")->trigger();
            QVERIFY(!window.model().Document(window.model().DocumentCount() - 1).Changed);
            GrabBothSizes(&window, QStringLiteral("trial-foodlog-menu"));

            // A food of the user's own, given per 30 g serving, found by the search at once.
            WhenShown<FoodEditorWindow>(
                [](FoodEditorWindow &editor) {
                    TypeInto(editor.findChild<QLineEdit *>(QStringLiteral("nameEdit")), Granola);
                    TypeInto(editor.findChild<QLineEdit *>(QStringLiteral("servingEdit")), QStringLiteral("30"));
                    TypeInto(editor.findChild<QLineEdit *>(QStringLiteral("energyEdit")), QStringLiteral("141"));
                    TypeInto(editor.findChild<QLineEdit *>(QStringLiteral("proteinEdit")), QStringLiteral("3.6"));
                    TypeInto(editor.findChild<QLineEdit *>(QStringLiteral("fatEdit")), QStringLiteral("6"));
                    TypeInto(editor.findChild<QLineEdit *>(QStringLiteral("carbsEdit")), QStringLiteral("18.3"));
                    // Its one unit: 1 serving of 30 g, typed cell by cell.
                    auto *units = editor.findChild<QTableWidget *>(QStringLiteral("unitsTable"));
                    units->setFocus();
                    units->setCurrentCell(0, 0);
                    for (const char *cell : {"1", "serving", "30"}) {
                        TypeIntoCell(units, QString::fromLatin1(cell));
                        QTest::keyClick(units, Qt::Key_Right);
                    }
                    GrabBothSizes(&editor, QStringLiteral("trial-foodeditor"));
                    editor.accept();
                },
                &problem);
            Action(window, "actionNewFood")->trigger();
            QVERIFY2(problem.isEmpty(), qPrintable(problem + QLatin1Char(' ') + prompts->shown.join(u'|')));
            tabs->setCurrentIndex(FoodLogWindow::SearchTab);
            TypeInto(search, QStringLiteral("granola own"));
            QCOMPARE(Column(list, 0), QStringList{Granola});
            QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("470")); // per 100 g

            // One serving of the recipe to lunch of the day (the new menu was the logging target).
            QVERIFY(ChooseInCombo(Child<QComboBox>(window, "targetCombo"), QStringLiteral("16 Jun 2025")));
            QCOMPARE(window.model().Target(), 0);
            TypeInto(search, QStringLiteral("porridge banana"));
            QCOMPARE(Column(list, 0), QStringList{Porridge});
            QTest::keyClick(search, Qt::Key_Down);
            AnswerLogDialog(QStringLiteral("1"), QStringLiteral("Lunch"), QString(), &problem);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QVERIFY(ArrowTo(list, Porridge));
            QCOMPARE(list->currentItem()->text(1), QStringLiteral("1 serving(s)"));
            QVERIFY(list->itemAbove(list->currentItem())->text(0).endsWith(QStringLiteral("Lunch")));

            // The goals judged on the day: too little protein for 78 kg, fat within its share.
            m_judged = JudgedGoals(window);
            QCOMPARE(m_judged.size(), 2);
            QVERIFY2(m_judged[0].startsWith(QStringLiteral("- ")), qPrintable(m_judged.join(u'\n')));
            QVERIFY2(m_judged[1].startsWith(QStringLiteral("+ ")), qPrintable(m_judged.join(u'\n')));
            for (const QString &line : std::as_const(m_judged))
                QVERIFY(Child<QLabel>(window, "planText")->text().contains(line.mid(2).toHtmlEscaped()));
            m_eaten = Child<QLabel>(window, "eatenValue")->text();
            tabs->setCurrentIndex(FoodLogWindow::FirstDocumentTab);
            GrabBothSizes(&window, QStringLiteral("trial-foodlog-day"));

            // OK saves the day and closes.
            Child<QDialogButtonBox>(window, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            QVERIFY(!window.isVisible());
            QCOMPARE(prompts->shown, QStringList());
        }

        // The program closed and started again; the user logs in.
        Logoff();
        FreeUserList();
        StopProgram();
        StartProgram({.InstallShippedFiles = true});
        LoadSharedDictionaries();
        TUser *user = UserNamed(QStringLiteral("Sam"));
        QVERIFY(user);
        LoginStart(*user);

        FoodLogWindow again(today);
        again.show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        auto *tabs = Child<QTabBar>(again, "tabBar");
        auto *list = Child<QTreeWidget>(again, "foodList");
        QCOMPARE(tabs->currentIndex(), int(FoodLogWindow::FirstDocumentTab));
        QVERIFY(ArrowTo(list, RolledOats));
        QCOMPARE(list->currentItem()->text(1), QStringLiteral("1 1/2 cup"));
        QVERIFY(list->itemAbove(list->currentItem())->text(0).endsWith(QStringLiteral("Breakfast")));
        QCOMPARE(Child<QLabel>(again, "eatenValue")->text(), m_eaten);
        QVERIFY(ArrowTo(list, Porridge));
        QCOMPARE(list->currentItem()->text(1), QStringLiteral("1 serving(s)"));
        QCOMPARE(JudgedGoals(again), m_judged);
        QCOMPARE(RecipesCategory()->FList.size(), size_t(1));
        QCOMPARE(RecipesCategory()->FList.front()->Recepta->Ingredients.size(), size_t(3));

        QCOMPARE(QString::number(qRound(CalStatOf(FindDatedRecord(TCalStat::Kind, today)).E)), m_eaten);
        QCOMPARE(MenuList().size(), size_t(1));
        QCOMPARE(MenuList().front()->MenuName, QStringLiteral("Oat mornings"));
        QCOMPARE(MenuList().front()->Meals.front()->WFL.size(), size_t(1));

        tabs->setCurrentIndex(FoodLogWindow::SearchTab);
        TypeInto(Child<QLineEdit>(again, "searchEdit"), QStringLiteral("granola own"));
        QCOMPARE(Column(list, 0), QStringList{Granola});
        QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("470"));
        again.reject();
        QCOMPARE(prompts->shown, QStringList());
    }

private:
    QTemporaryDir m_dir;
    QStringList m_judged;
    QString m_eaten;
    std::unique_ptr<TFixedClock> m_clock;
};

QTEST_MAIN(TestFoodLogTrial)
#include "test_foodlogtrial.moc"
