// Every window the main window opens, walked from its menu with a user
// logged in: each input must have an accessible name (tables and lists
// included) and each mnemonic letter must be used once within its window
// and once within each menu. A window added later is walked as well.
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FoodLogModel.h"
#include "core/nutrition/SharedDictionaries.h"
#include "ui/app/MainActions.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Screens.h"
#include "ui/controls/MyBigCalendar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTimer>
#include <QtTest>

#include <exception>
#include <functional>

using namespace korvane;
using namespace korvane::ui;

namespace {

/**
 * Calls @p inspect with the modal window that opens next (waiting for it
 * through the event loop), then closes that window.
 */
void WhenModalOpens(QWidget *below, const std::function<void(QWidget *)> &inspect, int tries = 200)
{
    QTimer::singleShot(5, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == below) {
            if (tries > 0)
                WhenModalOpens(below, inspect, tries - 1);
            return;
        }
        inspect(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
}

/**
 * Two letters typed into the food log's find box on the shipped food
 * database: the best matches are listed and a line says how many matched.
 */
void ShortSearchOnTheShippedFoods(QWidget *screen, QStringList &problems)
{
    auto *find = screen->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    auto *list = screen->findChild<QTreeWidget *>(QStringLiteral("foodList"));
    auto *count = screen->findChild<QLabel *>(QStringLiteral("matchCountLabel"));
    if (!find || !list || !count) {
        problems << QStringLiteral("FoodLog: no find box, list or match count");
        return;
    }
    // A build without the USDA tables ships no food database: then there is nothing to count.
    std::vector<TSFoodItem> found;
    TSearchCount matched;
    matched.KeepBest = 1;
    SearchFoods(found, QStringLiteral("ch"), -1, false, {}, &matched);
    if (matched.Matched <= TFoodLogModel::ListedWhileTyping) {
        qInfo("no shipped food database with more than %d matches for \"ch\": the count line is not checked",
              TFoodLogModel::ListedWhileTyping);
        return;
    }
    QTest::keyClicks(find, QStringLiteral("ch"));
    static const QRegularExpression line(QStringLiteral("^[1-9][0-9,]* foods match \u2014 keep typing to narrow$"));
    if (list->topLevelItemCount() == 0 || !count->isVisibleTo(screen) || !line.match(count->text()).hasMatch())
        problems << QStringLiteral("FoodLog: \"ch\" listed %1 rows with the line \"%2\"")
                        .arg(list->topLevelItemCount())
                        .arg(count->text());
    test::MaybeGrab(screen, QStringLiteral("every-FoodLog-ch"));
    find->clear();
}

} // namespace

class TestEveryWindow : public QObject
{
    Q_OBJECT

private:
    test::UserFixture m_user;

private Q_SLOTS:
    void init()
    {
        m_user.SetUp(QDate(2025, 6, 1), QDate(2025, 6, 15), 82);
        LoadSharedDictionaries(); // the shipped foods, as the program loads them at start-up
    }
    void cleanup()
    {
        FreeSharedDictionaries();
        m_user.TearDown();
    }

    void everyWindowNamesItsInputsAndUsesEachMnemonicOnce()
    {
        RegisterAllScreens();
        test::ScopedPrompter prompts;
        MainWindow window;
        window.SetUserName(QStringLiteral("Alex"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QStringList problems;
        const auto check = [&problems](QWidget *w, const QString &name) {
            for (const QString &unnamed : test::UnnamedControls(w))
                problems << name + QStringLiteral(": no accessible name: ") + unnamed;
            for (const QString &repeated : test::RepeatedMnemonics(w))
                problems << name + QStringLiteral(": mnemonic used twice: ") + repeated;
        };
        window.calendar()->setSelectedDate(QDate(2025, 6, 15));
        check(&window, QStringLiteral("main window"));

        for (const TMainAction &a : MainActions()) {
            QAction *action = window.action(a.Name);
            QVERIFY2(action && action->isEnabled(), qPrintable(a.Name));
            bool opened = false;
            WhenModalOpens(&window, [&](QWidget *screen) {
                opened = true;
                check(screen, a.Name);
                test::MaybeGrab(screen, QStringLiteral("every-") + a.Name);
                if (a.Id == TActionId::FoodLog)
                    ShortSearchOnTheShippedFoods(screen, problems);
            });
            try {
                action->trigger();
            } catch (const std::exception &error) {
                QFAIL(qPrintable(a.Name + QStringLiteral(": ") + QString::fromUtf8(error.what())));
            }
            QVERIFY2(opened, qPrintable(a.Name + QStringLiteral(" opened no window")));
            // Closing an untouched screen asks nothing and gives the keyboard back to the main window.
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
        }
        for (const QString &problem : problems)
            qWarning("%s", qPrintable(problem));
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems (listed above)").arg(problems.size())));
        // Messages a screen shows on opening (a day without food, say) are fine; a question would have failed.
    }

    void theCalendarAndTheDailyShortcutsFromTheKeyboard()
    {
        RegisterAllScreens();
        test::ScopedPrompter prompts;
        MainWindow window;
        window.SetUserName(QStringLiteral("Alex"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        MyBigCalendar *calendar = window.calendar();
        auto *grid = calendar->findChild<QAbstractItemView *>();
        QVERIFY(grid);
        grid->setFocus();
        calendar->setSelectedDate(QDate(2025, 6, 15));

        // Arrows move the day, Page Up and Down the month, Home back to today.
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(window.selectedDay(), QDate(2025, 6, 14));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(window.selectedDay(), QDate(2025, 6, 21));
        QTest::keyClick(grid, Qt::Key_PageUp);
        QCOMPARE(window.selectedDay(), QDate(2025, 5, 21));
        QCOMPARE(calendar->monthShown(), 5);
        QTest::keyClick(grid, Qt::Key_PageDown);
        QTest::keyClick(grid, Qt::Key_PageDown);
        QCOMPARE(window.selectedDay(), QDate(2025, 7, 21));
        QTest::keyClick(grid, Qt::Key_Home);
        QCOMPARE(window.selectedDay(), QDate(2025, 6, 15));

        // Return opens the day's food log; the daily screens have their shortcuts.
        const struct
        {
            TActionId Id;
            QKeySequence Keys;
        } daily[] = {{TActionId::FoodLog, QKeySequence(Qt::Key_Return)},
                     {TActionId::FoodLog, QKeySequence(Qt::CTRL | Qt::Key_1)},
                     {TActionId::WeightLogAction, QKeySequence(Qt::CTRL | Qt::Key_2)},
                     {TActionId::PALogs, QKeySequence(Qt::CTRL | Qt::Key_3)},
                     {TActionId::TrainAction, QKeySequence(Qt::CTRL | Qt::Key_4)}};
        for (const auto &d : daily) {
            QString title;
            double openedOn = 0;
            RegisterScreen(d.Id, [&](QWidget *, double day) {
                title = MainAction(d.Id).Caption;
                openedOn = day;
            });
            QTest::keySequence(grid, d.Keys);
            QCOMPARE(title, MainAction(d.Id).Caption);
            QCOMPARE(openedOn, double(DateToDayNumber(QDate(2025, 6, 15))));
            if (d.Keys != QKeySequence(Qt::Key_Return))
                QCOMPARE(window.action(d.Id)->shortcut(), d.Keys);
            // The keyboard is back on the calendar.
            QCOMPARE(QApplication::focusWidget(), grid);
        }
    }
};

QTEST_MAIN(TestEveryWindow)
#include "test_everywindow.moc"
