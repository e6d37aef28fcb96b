/*
 * Drives the food log window end to end through keyboard, menu, pop-up and tab events, with a
 * fixed clock and a fresh user, and checks what reaches the lists, labels, prompts and stored
 * records. The helpers in the anonymous namespace queue a zero-delay timer before the step that
 * opens a modal dialog or pop-up, so the timer callback runs inside that dialog's own event loop
 * and can answer it. Each test slot builds its own FoodLogWindow on the state set up by init and
 * taken down by cleanup. Questions to the user are answered from the ScopedPrompter's queued
 * answers and are recorded in its shown list.
 */
#include "ScriptedPrompter.h"
#include "NutritionWindowTest.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/energy/CalorieStat.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FoodLogFiles.h"
#include "core/storage/XMLDatabase.h"
#include "core/app/UsersData.h"
#include "core/nutrition/FrequentFoods.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "ui/app/MainActions.h"
#include "ui/app/Screens.h"
#include "core/nutrition/MenuDB.h"
#include "ui/nutrition/FoodEditorWindow.h"
#include "ui/nutrition/FoodLogWindow.h"
#include "ui/reports/ReportViewer.h"
#include "ui/nutrition/MenuOptionsDialog.h"
#include "ui/nutrition/OpenLogDialog.h"
#include "ui/nutrition/OpenMenuDialog.h"
#include "ui/nutrition/PortionDialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using test::Child;
using test::Column;

namespace {

// Fixed "today" handed to TFixedClock in init; the tab title "Food Log 15 Jun 2025" and every
// addDays offset in the tests are derived from it.
const QDate TestToday(2025, 6, 15);

/**
 * Answers the log dialog that opens next: types the quantity over the
 * preset amount and presses Enter. @p seen tells what was found ("ok").
 */
void AnswerLogDialog(const QString &quantity, QString *seen)
{
    // The zero-delay timer fires only once an event loop runs, which here is the log dialog's exec
    // started by the next key press, so the dialog is already the active modal widget.
    QTimer::singleShot(0, [quantity, seen] {
        // If some other widget is modal, or none at all, the callback reports that in seen and
        // sends no keys, so the caller's comparison with "ok" fails instead of typing into the
        // wrong window.
        auto *dialog = qobject_cast<PortionDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            *seen = QStringLiteral("no log dialog");
            return;
        }
        // The offscreen platform does not activate a dialog opened from a key
        // press, so the keys go to the field directly.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("quantityEdit"));
        // The quantity must replace the preset amount, so the whole text has to be selected;
        // otherwise the typed characters would be appended to it.
        if (edit->selectedText() != edit->text()) {
            *seen = QStringLiteral("the preset amount is not selected");
            dialog->reject();
            return;
        }
        *seen = QStringLiteral("ok");
        // For example, typing "1 1/2" over the preset amount and then pressing Return should log
        // one and a half of the dialog's current unit.
        QTest::keyClicks(edit, quantity);
        test::MaybeGrab(dialog, QStringLiteral("foodlog-logdialog"));
        QTest::keyClick(edit, Qt::Key_Return);
        // A dialog that stays open after Enter is rejected here, so its event loop ends and the
        // test fails on the message instead of hanging.
        if (dialog->isVisible()) {
            *seen = QStringLiteral("Enter did not log");
            dialog->reject();
        }
    });
}

/** Runs @p act on the dialog of type T that opens next; @p seen tells whether it opened. */
template <typename T>
void WhenShown(std::function<void(T *)> act, bool *seen)
{
    *seen = false;
    // Same zero-delay technique as AnswerLogDialog, but for any dialog type T; seen is cleared
    // first so a dialog that never opens leaves it false.
    QTimer::singleShot(0, [act, seen] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog) {
            // An unexpected modal widget is closed so the blocked call returns and the test can
            // fail on seen; the food log window itself is left open because it may be the modal
            // widget under test.
            if (QWidget *other = QApplication::activeModalWidget(); other && !qobject_cast<FoodLogWindow *>(other))
                other->close();
            return;
        }
        *seen = true;
        act(dialog);
    });
}

// Looks actions up by object name; qFatal ends the whole run when the name is missing, so a
// renamed action shows up at once rather than as a null dereference.
QAction *Action(QWidget &window, const char *name)
{
    auto *action = window.findChild<QAction *>(QString::fromLatin1(name));
    if (!action)
        qFatal("no action %s", name);
    return action;
}

/** Selects the first row of @p list whose first column is @p text. */
bool SelectRow(QTreeWidget *list, const QString &text)
{
    // Only top-level rows are searched and the first match wins; nested items are never visited,
    // and false is returned when no row matches.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text) {
            list->setCurrentItem(list->topLevelItem(i));
            return true;
        }
    return false;
}

/** Opens the log of @p date through "Open..." of the food log menu. */
bool OpenLogOf(QWidget &window, const QDate &date)
{
    // seen reports only that the dialog appeared; a refused date still returns true, and the
    // refusal shows up as a prompt afterwards.
    bool seen = false;
    WhenShown<OpenLogDialog>(
        [date](OpenLogDialog *dialog) {
            test::MaybeGrab(dialog, QStringLiteral("foodlog-openlog"));
            if (!test::UnnamedControls(dialog).isEmpty())
                qWarning("unnamed: %s", qPrintable(test::UnnamedControls(dialog).join(u' ')));
            dialog->setChosenDate(date);
            dialog->accept();
        },
        &seen);
    Action(window, "actionOpenLog")->trigger();
    return seen;
}

/** Chooses @p text in the pop-up menu of the current row of @p list. */
bool ChooseFromPopup(QTreeWidget *list, const QString &text)
{
    bool chosen = false;
    // chosen is captured by reference, so the callback has to run while this function is still on
    // the stack, which holds when the signal handler shows the pop-up in its own event loop. Each
    // enabled action whose text matches is triggered, and the menu is closed whether or not one
    // matched.
    QTimer::singleShot(0, [text, &chosen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            if (action->text() == text && action->isEnabled()) {
                action->trigger();
                chosen = true;
            }
        menu->close();
    });
    // The signal is emitted directly at the centre of the current row's rectangle, the point a
    // right-click would give, so no real mouse event is needed.
    Q_EMIT list->customContextMenuRequested(list->visualItemRect(list->currentItem()).center());
    return chosen;
}

} // namespace

class TestFoodLogWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test slot: fixed clock, data folder in the temporary directory, program
    // start, calorie units, '.' as the decimal separator, the sample foods, and finally a new user
    // who becomes the current one.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The clock must exist before StartProgram so everything the program dates is based on
        // TestToday.
        m_clock = std::make_unique<TFixedClock>(TestToday);
        korvane::SetDataFolder(m_dir.path());
        StartProgram();
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(u'.');
        test::InstallSampleFoods();
        TNewUserData user;
        user.Name = QStringLiteral("Alex");
        user.BirthDate = DateToDayNumber(QDate(1990, 1, 1));
        user.Height = 180;
        user.Weight = 80;
        user.ActivityLevel = 1;
        // Creating the user comes last because it needs the started program and the configured
        // units.
        CreateNewUser(user);
    }
    // Undoes init in the opposite order: the user is logged off before the program stops, and the
    // clock is dropped last.
    void cleanup()
    {
        Logoff();
        StopProgram();
        m_clock.reset();
    }

    // Covers the keyboard path from an empty day to a saved one, and checks that saving clears the
    // changed flag, writes the day to the food log file, updates the energy record and counts the
    // food as used.
    void loggingAFoodFromTheKeyboardAndSavingTheDay()
    {
        test::ScopedPrompter prompts;
        const double today = DateToDayNumber(TestToday);
        {
            FoodLogWindow window(today);
            window.resize(1100, 680);
            window.show();
            // Keyboard tests need an active window, because key events are only sent to the
            // focused widget.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            auto *tabs = Child<QTabBar>(window, "tabBar");
            auto *list = Child<QTreeWidget>(window, "foodList");
            QCOMPARE(window.windowTitle(), QStringLiteral("Log your daily eating..."));
            QCOMPARE(tabs->count(), 3);
            QCOMPARE(tabs->tabText(2), QStringLiteral("Food Log 15 Jun 2025"));
            QCOMPARE(tabs->currentIndex(), 2);
            QCOMPARE(list->topLevelItemCount(), 0);
            QCOMPARE(Child<QLabel>(window, "eatenValue")->text(), QStringLiteral("N/R"));

            // A letter typed anywhere starts a search; the results follow every keystroke.
            list->setFocus();
            // One letter typed into the list moves focus to the search field and switches to the
            // search tab; the two rows are the sample foods that match "o".
            QTest::keyClicks(list, QStringLiteral("o"));
            auto *search = Child<QLineEdit>(window, "searchEdit");
            QCOMPARE(QApplication::focusWidget(), search);
            QCOMPARE(tabs->currentIndex(), int(FoodLogWindow::SearchTab));
            QCOMPARE(list->topLevelItemCount(), 2);
            QTest::keyClicks(search, QStringLiteral("ats"));
            QCOMPARE(search->text(), QStringLiteral("oats"));
            QCOMPARE(Column(list, 0), QStringList{QStringLiteral("Oats, rolled")});
            QCOMPARE(list->headerItem()->text(4), QStringLiteral("Calories"));

            // Down, Enter, the quantity, Enter.
            QTest::keyClick(search, Qt::Key_Down);
            // Down in the search field hands focus to the result list, so the following Return
            // acts on the selected result.
            QCOMPARE(QApplication::focusWidget(), list);
            QString seen;
            // The answer is queued before Return because Return opens the modal dialog and blocks
            // until it closes.
            AnswerLogDialog(QStringLiteral("1 1/2"), &seen);
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(seen, QStringLiteral("ok"));
            QVERIFY(window.isVisible());
            QCOMPARE(tabs->currentIndex(), 2);
            // The logged portion lands under the breakfast meal and is indented beneath it,
            // followed by the total row; the list shows the log tab again.
            QCOMPARE(Column(list, 0).mid(0, 3),
                     (QStringList{QStringLiteral("07:30 Breakfast"), QStringLiteral("     Oats, rolled"),
                                  QStringLiteral("Total")}));
            QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("1 1/2 cup"));
            QCOMPARE(Child<QLabel>(window, "eatenValue")->text(), QStringLiteral("460"));
            QVERIFY(Child<QLabel>(window, "burnedValue")->text() != QStringLiteral("N/A"));
            QCOMPARE(Child<QLabel>(window, "compProteinGrams")->text(), QStringLiteral("16 gr"));
            // A short wait lets the layout settle before the optional screenshot and again after
            // the resize.
            QTest::qWait(20);
            test::MaybeGrab(&window, QStringLiteral("foodlog"));
            window.resize(1280, 800);
            QTest::qWait(20);
            test::MaybeGrab(&window, QStringLiteral("foodlog-1280"));

            // "Print..." shows the log in the report window.
            QString printed;
            bool shown = false;
            // The report viewer is rejected from inside its own event loop after its plain text
            // has been copied out.
            WhenShown<ReportViewer>(
                [&printed](ReportViewer *viewer) {
                    printed = viewer->browser()->toPlainText();
                    viewer->reject();
                },
                &shown);
            Action(window, "actionLogPrint")->trigger();
            QVERIFY(shown);
            QVERIFY2(printed.contains(QStringLiteral("Food Log for")), qPrintable(printed));
            QVERIFY(printed.contains(QStringLiteral("07:30 Breakfast")));
            QVERIFY(printed.contains(QStringLiteral("1 1/2 cup")));

            // One logging through the dialog adds one frequent-food entry; the fast log in a later
            // test adds none.
            QCOMPARE(FrequentFoods().size(), size_t(1));
            // Ctrl+S writes the day to disk while the screen stays open: another reader sees it.
            QVERIFY(window.model().Document(0).Changed);
            // (The offscreen platform does not give the window back its activation after the report closed.)
            QApplication::setActiveWindow(&window);
            // Ctrl+S only reaches the list once the window is active again.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(window.isVisible());
            QVERIFY(!window.model().Document(0).Changed);
            {
                // A separate XMLDB opened on the user's current food log file has to find the
                // record of today, which proves the day was written to disk and not just kept in
                // memory.
                XMLDB logs(CurrentFoodLogFile(CurrentUser()->UDir), FoodLogSubSign);
                QVERIFY(logs.Exists(FoodLogRecordID, today));
            }
            // Saved: Escape closes without a question.
            QTest::keyClick(list, Qt::Key_Escape);
            // Escape closes the window; since nothing is unsaved, the prompter's shown list stays
            // empty.
            QVERIFY(!window.isVisible());
            QVERIFY(prompts->shown.isEmpty());
        }
        // OK saved the day: its energy record holds the totals.
        const TCalStat &record = CalStatOf(FindDatedRecord(TCalStat::Kind, today));
        QCOMPARE(qRound(record.E), 460);
        QCOMPARE(FrequentFoods().front()->UsageCount, 1);

        // Reopened: everything is as left; closing unchanged asks nothing.
        FoodLogWindow again(today);
        QCOMPARE(Column(Child<QTreeWidget>(again, "foodList"), 0).at(1), QStringLiteral("     Oats, rolled"));
        again.reject();
        QVERIFY(prompts->shown.isEmpty());
    }

    void closingAChangedLogOtherwiseAsks()
    {
        test::ScopedPrompter prompts;
        const double today = DateToDayNumber(TestToday);
        {
            FoodLogWindow window(today);
            // The model is driven directly, with no window shown: search for banana and fast-log
            // the first result into meal 0.
            window.model().Search(QStringLiteral("banana"), 0, false);
            window.model().FastLog(window.model().SearchResults().front(), 0);
            // Cancel goes back to the screen with the work; No then drops it.
            prompts->answers = {test::ScriptedPrompter::Answer::Cancel, test::ScriptedPrompter::Answer::No};
            window.reject();
            QCOMPARE(window.model().DocumentCount(), 1);
            QVERIFY(window.model().Document(0).Changed);
            QVERIFY(window.model().AnyChanged());
            // The same question is asked on both closes, hence the two identical entries in shown.
            window.reject();
            QCOMPARE(prompts->shown,
                     QStringList(2, QStringLiteral("Food Log 15 Jun 2025 is not saved. Do you want to save it now?")));
        }
        // After No, today either has no energy record or one with zero energy.
        QVERIFY(!FindDatedRecord(TCalStat::Kind, today) || CalStatOf(FindDatedRecord(TCalStat::Kind, today)).E == 0);
        // No frequent-food entry exists, as nothing was saved and fast logging counts no use.
        QCOMPARE(FrequentFoods().size(), size_t(0));
    }

    void fastLoggingCountsNothingAndTheEleventhLoggingMakesAFavourite()
    {
        test::ScopedPrompter prompts;
        FoodLogWindow window(DateToDayNumber(TestToday));
        window.resize(1100, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *tabs = Child<QTabBar>(window, "tabBar");
        auto *list = Child<QTreeWidget>(window, "foodList");
        auto *search = Child<QLineEdit>(window, "searchEdit");
        // Typing straight into the search field filters the list to the single banana entry.
        QTest::keyClicks(search, QStringLiteral("banana"));
        QCOMPARE(Column(list, 0), QStringList{QStringLiteral("Banana, raw")});
        test::MaybeGrab(&window, QStringLiteral("foodlog-search"));

        // The pop-up's fast log: a medium banana into the default meal, no dialog, no use counted.
        QVERIFY(ChooseFromPopup(list, QStringLiteral("Log 1 medium")));
        // After the fast log the view returns to the log tab; the "medium" unit comes from the
        // pop-up entry "Log 1 medium".
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("     Banana, raw"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("1 medium"));
        QCOMPARE(FrequentFoods().size(), size_t(0));

        // Enter on the portion edits it in place: still one portion, counted nothing.
        list->setCurrentItem(list->topLevelItem(1));
        // Return on a logged portion opens the same log dialog in edit mode; answering "3"
        // replaces the amount in that row instead of adding a new one.
        list->setFocus();
        QString edited;
        AnswerLogDialog(QStringLiteral("3"), &edited);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(edited, QStringLiteral("ok"));
        QCOMPARE(Column(list, 1).mid(0, 3), (QStringList{QString(), QStringLiteral("3 medium"), QString()}));
        QCOMPARE(FrequentFoods().size(), size_t(0));

        // Ten loggings through the dialog leave the favourites empty; the eleventh makes it one.
        for (int use = 1; use <= 11; ++use) {
            // The search tab still shows the banana result, so each Return opens the log dialog
            // for banana again.
            tabs->setCurrentIndex(FoodLogWindow::SearchTab);
            list->setFocus();
            QString seen;
            AnswerLogDialog(QStringLiteral("2"), &seen);
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(seen, QStringLiteral("ok"));
            tabs->setCurrentIndex(FoodLogWindow::FavouritesTab);
            // The favourites tab stays empty through the tenth logging and lists banana after the
            // eleventh; the fast log and the edit in place did not add to the count.
            QCOMPARE(list->topLevelItemCount(), use < 11 ? 0 : 1);
        }
        QCOMPARE(Column(list, 0), QStringList{QStringLiteral("Banana, raw")});
        // UsageCount equals the eleven dialog loggings, confirming the earlier fast log and edit
        // counted nothing.
        QCOMPARE(FrequentFoods().front()->UsageCount, 11);
        // A favourite is not offered as one again; deleting it asks first.
        QVERIFY(!Action(window, "actionAddFavourite")->isEnabled());
        // No is queued so the delete question is asked and then declined, leaving the favourite in
        // the list.
        prompts->answers.push_back(test::ScriptedPrompter::Answer::No);
        Action(window, "actionDeleteFavourite")->trigger();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete Banana, raw?"));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(test::UnnamedControls(&window), QStringList());
        window.accept();
    }

    void openingLogsUpToFiveDocuments()
    {
        test::ScopedPrompter prompts;
        FoodLogWindow window(DateToDayNumber(TestToday));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *tabs = Child<QTabBar>(window, "tabBar");

        // A second log of the same day is refused.
        QVERIFY(OpenLogOf(window, TestToday));
        // The first call returned true because the open dialog did appear, but the duplicate date
        // is refused with this single prompt, and no tab is added.
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("You have already opened this food log!")});
        QCOMPARE(tabs->count(), 3);

        // Four earlier days plus today's log reach the document limit.
        for (int back = 1; back <= 4; ++back)
            QVERIFY(OpenLogOf(window, TestToday.addDays(-back)));
        // The tab bar holds two fixed tabs plus one per document, so with one log there were 3
        // tabs and with the limit there are 2 + MaxDocuments.
        QCOMPARE(tabs->count(), 2 + TFoodLogModel::MaxDocuments);
        // The last opened log (15 Jun minus 4 days, 11 Jun) is at tab 6 and is also chosen in the
        // target combo.
        QCOMPARE(tabs->currentIndex(), 6);
        QCOMPARE(tabs->tabText(6), QStringLiteral("Food Log 11 Jun 2025"));
        QCOMPARE(Child<QComboBox>(window, "targetCombo")->currentText(), QStringLiteral("11 Jun 2025"));
        // Every action that would add a document is disabled once the limit is reached.
        for (const char *name : {"actionOpenLog", "actionOpenMenu", "actionNewMenu", "actionLogCopy"})
            QVERIFY2(!Action(window, name)->isEnabled(), name);

        // Closing an unchanged log asks nothing; the first log is the target again.
        Action(window, "actionLogClose")->trigger();
        // Closing the current unchanged log removes its tab without a question; focus and target
        // go back to the first log at tab 2 and model index 0.
        QCOMPARE(tabs->count(), 6);
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(window.model().Target(), 0);
        QVERIFY(Action(window, "actionOpenLog")->isEnabled());
        QVERIFY(!Action(window, "actionLogClose")->isEnabled()); // the first log stays
        QCOMPARE(prompts->shown.size(), 1);
        window.reject();
    }

    void closingAChangedMenuAndAnsweringNoRestoresIt()
    {
        test::ScopedPrompter prompts;
        {
            FoodLogWindow window(DateToDayNumber(TestToday));
            window.resize(1280, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            auto *tabs = Child<QTabBar>(window, "tabBar");
            auto *list = Child<QTreeWidget>(window, "foodList");

            // "New..." names the menu in the notes dialog; it becomes a changed tab and the target.
            bool seen = false;
            // The options dialog is filled in from within its own event loop; giving the menu a
            // name is what creates the new tab.
            WhenShown<MenuOptionsDialog>(
                [](MenuOptionsDialog *dialog) {
                    test::MaybeGrab(dialog, QStringLiteral("foodlog-menuoptions"));
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("nameEdit"));
                    if (!test::UnnamedControls(dialog).isEmpty())
                        name->setText(QString()); // fails the test below with a message
                    else
                        name->setText(QStringLiteral("Light day"));
                    dialog->accept();
                },
                &seen);
            // The new menu becomes document 1, tab 3 and the target for new portions; no prompt is
            // shown.
            Action(window, "actionNewMenu")->trigger();
            QVERIFY(seen);
            QCOMPARE(prompts->shown, QStringList());
            QCOMPARE(tabs->count(), 4);
            QCOMPARE(tabs->tabText(3), QStringLiteral("Light day"));
            QCOMPARE(window.model().Target(), 1);

            // With the menu as target, the oats logged next go into the menu, and its tab becomes
            // current.
            QTest::keyClicks(Child<QLineEdit>(window, "searchEdit"), QStringLiteral("oats"));
            list->setFocus();
            QString logged;
            AnswerLogDialog(QStringLiteral("1"), &logged);
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(logged, QStringLiteral("ok"));
            QCOMPARE(tabs->currentIndex(), 3);
            // Saving writes the menu to the menu list, so the later reload can find it.
            Action(window, "actionMenuSave")->trigger();
            QCOMPARE(MenuList().size(), size_t(1));

            // Copied, pasted into the day's log as a meal (from the keyboard): the log gets the breakfast.
            QVERIFY(SelectRow(list, QStringLiteral("07:30 Breakfast")));
            // Ctrl+C on a meal row puts the whole meal on the food clipboard; Ctrl+V on the log
            // tab pastes it as a meal, which marks the log as changed.
            list->setFocus();
            QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
            QVERIFY(FoodClipboard().Meal);
            tabs->setCurrentIndex(2);
            QVERIFY(Action(window, "actionPaste")->isEnabled());
            QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(Column(list, 0).mid(0, 2),
                     (QStringList{QStringLiteral("07:30 Breakfast"), QStringLiteral("     Oats, rolled")}));
            QVERIFY(window.model().Document(0).Changed);

            // The menu's tab dragged onto the log's: the log's breakfast gets the menu's oats too.
            QTest::mousePress(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
            // Press on the menu tab and release on the log tab adds the menu's portions to the
            // log; the breakfast then holds the pasted oats and the merged oats.
            QTest::mouseRelease(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            QCOMPARE(tabs->currentIndex(), 2);
            QCOMPARE(Column(list, 0).mid(0, 3),
                     (QStringList{QStringLiteral("07:30 Breakfast"), QStringLiteral("     Oats, rolled"),
                                  QStringLiteral("     Oats, rolled")}));

            // The menu's portion removed, then the menu closed without saving.
            tabs->setCurrentIndex(3);
            // Deleting the only portion empties the menu's view, so the menu now differs from its
            // saved state.
            QVERIFY(SelectRow(list, QStringLiteral("     Oats, rolled")));
            QTest::keyClick(list, Qt::Key_Delete);
            QCOMPARE(list->topLevelItemCount(), 0);
            // No to the save question closes the menu and drops the deletion; the stored menu
            // still has one portion.
            prompts->answers.push_back(test::ScriptedPrompter::Answer::No);
            Action(window, "actionMenuClose")->trigger();
            QCOMPARE(prompts->shown, QStringList{QStringLiteral("Light day is not saved. Do you want to save it now?")});
            QCOMPARE(tabs->count(), 3);
            QCOMPARE(MenuList().front()->Meals.front()->WFL.size(), size_t(1));

            // Opened again, the menu is as saved.
            WhenShown<OpenMenuDialog>(
                [](OpenMenuDialog *dialog) {
                    test::MaybeGrab(dialog, QStringLiteral("foodlog-openmenu"));
                    dialog->accept();
                },
                &seen);
            // The open dialog is accepted with its default choice, which reopens the saved "Light
            // day" in tab 3.
            Action(window, "actionOpenMenu")->trigger();
            QVERIFY(seen);
            QCOMPARE(tabs->currentIndex(), 3);
            QCOMPARE(Column(list, 0).mid(0, 2),
                     (QStringList{QStringLiteral("07:30 Breakfast"), QStringLiteral("     Oats, rolled")}));
            test::MaybeGrab(&window, QStringLiteral("foodlog-menu-1280"));
            // The log still has unsaved pasted and merged portions, so closing asks about it; No
            // discards them.
            prompts->answers.push_back(test::ScriptedPrompter::Answer::No);
            window.reject();
            QCOMPARE(prompts->shown.last(),
                     QStringLiteral("Food Log 15 Jun 2025 is not saved. Do you want to save it now?"));
        }
        // Freeing and reloading the menus reads them again from storage, which confirms the saved
        // menu kept its name.
        FreeMenus();
        LoadMenus();
        QCOMPARE(MenuList().size(), size_t(1));
        QCOMPARE(MenuList().front()->MenuName, QStringLiteral("Light day"));
    }

    // A copy of a database food becomes editable and deletable, and both editing and deleting
    // repeat the current search.
    void editingACopyOfAFoodRepeatsTheSearch()
    {
        test::ScopedPrompter prompts;
        FoodLogWindow window(DateToDayNumber(TestToday));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *list = Child<QTreeWidget>(window, "foodList");
        QTest::keyClicks(Child<QLineEdit>(window, "searchEdit"), QStringLiteral("oats"));
        QCOMPARE(Column(list, 0), QStringList{QStringLiteral("Oats, rolled")});
        // A database food can be copied, not edited or deleted.
        QVERIFY(Action(window, "actionEditFoodCopy")->isEnabled());
        // Edit and delete are disabled for the database food shown in the list.
        QVERIFY(!Action(window, "actionEditFood")->isEnabled());
        QVERIFY(!Action(window, "actionDeleteFood")->isEnabled());
        bool seen = false;
        // The food editor is accepted unchanged from inside its event loop, which creates the
        // copy.
        WhenShown<FoodEditorWindow>([](FoodEditorWindow *editor) { editor->accept(); }, &seen);
        Action(window, "actionEditFoodCopy")->trigger();
        QVERIFY(seen);
        // The repeated "oats" search now lists the original and its copy.
        QCOMPARE(Column(list, 0).size(), 2);
        QVERIFY(SelectRow(list, QStringLiteral("A Copy of Oats, rolled")));
        QVERIFY(Action(window, "actionEditFood")->isEnabled());
        // Yes confirms the delete, and the list goes back to the original food alone.
        prompts->answers.push_back(test::ScriptedPrompter::Answer::Yes);
        Action(window, "actionDeleteFood")->trigger();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete A Copy of Oats, rolled?"));
        QCOMPARE(Column(list, 0), QStringList{QStringLiteral("Oats, rolled")});
        window.reject();
    }

    void theMainWindowCommandHasTheScreen()
    {
        // Only the screen registry is checked; no window is opened.
        RegisterAllScreens();
        QVERIFY(bool(ScreenFor(TActionId::FoodLog)));
    }

private:
    // Kept for the test object's lifetime, so every test slot shares this directory as its data
    // folder.
    QTemporaryDir m_dir;
    // Held here so the fixed clock lasts from init until cleanup resets it.
    std::unique_ptr<TFixedClock> m_clock;
};

QTEST_MAIN(TestFoodLogWindow)
#include "test_foodlogwindow.moc"
