/*
 * Drives the activity screens through their widgets: the sports dictionary, the activity editor,
 * the MET picker, the activity log and the calories-burned calculator. They run against a
 * temporary data folder, a fixed clock and a logged-in user. initTestCase sets up the folder,
 * clock, user and dated records once for the whole run. init rewrites the same six sports and unit
 * settings before every test, so tests that add, delete or log do not depend on each other's
 * order. Each test scripts its questions through a ScopedPrompter, which fails the test on an
 * unscripted question or a leftover answer.
 */
#include "ScriptedPrompter.h"

#include "core/activity/ActivityLog.h"
#include "core/activity/SportsDB.h"
#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/StringUtils.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyRecords.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "ui/activity/ActivityEditorDialog.h"
#include "ui/activity/ActivityLogWindow.h"
#include "ui/activity/CaloriesBurnedWindow.h"
#include "ui/activity/SelectMETDialog.h"
#include "ui/activity/SportsDictionaryWindow.h"
#include "ui/controls/UnitEditFields.h"

#include "ui_ActivityEditorDialog.h"
#include "ui_ActivityLogWindow.h"
#include "ui_CaloriesBurnedWindow.h"
#include "ui_SelectMETDialog.h"
#include "ui_SportsDictionaryWindow.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

// Passed as the daily resting rate; dividing by the 1440 minutes of a day leaves one calorie per
// MET-minute, so every expected figure below is plain MET times minutes arithmetic.
const double Rate = 1440; // 1 kcal a minute: MET 8 for 30 minutes burns 240

// Texts of one column of the top-level items, in display order, so a test can compare the whole
// list or find a row with indexOf (-1 when absent).
QStringList Column(QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

/** Grabs a window at its own size and at 1280x800. */
void Grab(QWidget *w, const QString &name)
{
    // Shown first so the window's layout is in force for the first picture.
    w->show();
    test::MaybeGrab(w, name);
    w->resize(1280, 800);
    // Lets the resize be laid out before the second picture is taken.
    QCoreApplication::processEvents();
    test::MaybeGrab(w, name + QStringLiteral("-1280x800"));
}

} // namespace

class TestActivityWindows : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run: dated records written by one test stay for the next, which is
    // why each log test works on a day of its own.
    QTemporaryDir m_dir;
    std::unique_ptr<TFixedClock> m_clock;
    std::unique_ptr<TUser> m_user;

    // The fixed clock's day as a day number; the log tests use days before it (minus 1, 2, 4 and
    // 5), so none sees another's entries.
    static double Today() { return DateToDayNumber(QDate(2025, 6, 15)); }

private Q_SLOTS:
    void initTestCase()
    {
        // The data folder is set before anything that reads or writes files.
        SetDataFolder(m_dir.path());
        RegisterEnergyRecordKinds();
        m_clock = std::make_unique<TFixedClock>(QDate(2025, 6, 15));
        m_user = std::make_unique<TUser>();
        m_user->UName = QStringLiteral("Alex");
        m_user->UHeight = 180;
        m_user->UBirthDate = DateToDayNumber(QDate(1995, 1, 1));
        // Only name, height and birth date are set; Login makes this user current for the windows,
        // and cleanupTestCase clears it again.
        m_user->Login();
        OpenDatedRecords(m_dir.path());
    }

    // Runs before every test; the calculator test switches to kilojoules, so metric units,
    // calories and '.' are set here for the expected texts to hold.
    void init()
    {
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(u'.');
        // Removing the file and freeing the list before saving means the dictionary test's
        // additions and deletion never carry over: each test starts with exactly these six sports.
        QFile::remove(SportsDBFileName());
        FreeSports();
        // Three names use miles per hour, which the windows show converted to km/h; Sitting
        // quietly at MET 1.0 is the case whose added calories show as 0.
        for (const auto &[name, met, minutes] : std::initializer_list<std::tuple<const char *, double, int>>{
                 {"Running, 6 mph (10 min/mile)", 9.8, 30},
                 {"Running, cross country", 9, 45},
                 {"Bicycling, 12-13.9 mph, leisure, moderate effort", 8, 45},
                 {"Walking, 3.5 mph, level, brisk, firm surface, walking for exercise", 4.3, 30},
                 {"Rope jumping, fast pace, 120-160 skips/min", 12.3, 15},
                 {"Sitting quietly", 1.0, 60},
             }) {
            TSport s;
            s.Activity = QString::fromUtf8(name);
            s.METValue = met;
            s.DefaultPeriod = minutes;
            s.Save();
        }
        LoadSports();
    }

    void cleanupTestCase()
    {
        // Undoes initTestCase in reverse order.
        CloseDatedRecords();
        ClearCurrentUser();
        FreeSports();
        SetDataFolder(QString());
    }

    // -----------------------------------------------------------------------
    // "Physical Activities Dictionary"

    void dictionaryShowsMetricNamesAndFindsAsYouType()
    {
        // Declared before the window so it is destroyed after it, and its destructor can then
        // check that no scripted answer is left.
        test::ScopedPrompter prompts;
        SportsDictionaryWindow window(Rate);
        auto &f = window.Form();
        QCOMPARE(window.windowTitle(), QStringLiteral("Physical Activities Dictionary"));
        QCOMPARE(f.list->topLevelItemCount(), 6);
        // The stored mph name is shown in metric, so rows are looked up by the shown text.
        const int running = Column(f.list, 0).indexOf(QStringLiteral("Running, 9.7 km/h (6:13 min/km)"));
        QVERIFY(running >= 0);
        QCOMPARE(f.list->topLevelItem(running)->text(1), QStringLiteral("30 min"));
        // The expected added figures fit (MET - 1.2) x minutes: 9.8 x 30 = 294 burned and 8.6 x 30
        // = 258 added; for Sitting quietly that goes below zero and shows 0.
        QCOMPARE(f.list->topLevelItem(running)->text(2), QStringLiteral("294 cal"));
        QCOMPARE(f.list->topLevelItem(running)->text(3), QStringLiteral("258 cal"));
        const int sitting = Column(f.list, 0).indexOf(QStringLiteral("Sitting quietly"));
        QCOMPARE(f.list->topLevelItem(sitting)->text(3), QStringLiteral("0 cal"));
        // The find field starts with a hint text and nothing is selected, so Edit is off.
        QCOMPARE(f.findEdit->text(), QStringLiteral("Type here the Activity I look for"));
        QVERIFY(!f.actionEdit->isEnabled());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Typing selects the best match without filtering; km finds, mph does not.
        f.findEdit->setFocus();
        f.findEdit->selectAll();
        // Typed text selects the best match without removing rows, and the match is made against
        // the shown km wording.
        QTest::keyClicks(f.findEdit, QStringLiteral("run km"));
        QCOMPARE(f.list->topLevelItemCount(), 6);
        QVERIFY(window.SelectedSport());
        QCOMPARE(window.SelectedSport()->Activity, QStringLiteral("Running, 6 mph (10 min/mile)"));
        QVERIFY(f.actionEdit->isEnabled());
        // Find() on text that matches no shown name empties the list, because the stored mph
        // wording is not searched.
        f.findEdit->setText(QStringLiteral("run mph"));
        window.Find();
        QCOMPARE(f.list->topLevelItemCount(), 0);
        f.findEdit->setText(QStringLiteral("run"));
        // Return filters the list down to the matching rows.
        QTest::keyClick(f.findEdit, Qt::Key_Return);
        QCOMPARE(Column(f.list, 0), (QStringList{QStringLiteral("Running, 9.7 km/h (6:13 min/km)"),
                                                 QStringLiteral("Running, cross country")}));
        // A letter typed on the list starts a new search.
        f.list->setFocus();
        // A letter key on the list replaces the search text and hands focus to the find field.
        QTest::keyClick(f.list, Qt::Key_W);
        QCOMPARE(f.findEdit->text(), QStringLiteral("w"));
        QVERIFY(f.findEdit->hasFocus());
        // Show All brings back all six rows and clears the search text.
        f.actionShowAll->trigger();
        QCOMPARE(f.list->topLevelItemCount(), 6);
        QVERIFY(f.findEdit->text().isEmpty());
        Grab(&window, QStringLiteral("activity-dictionary"));
    }

    void dictionaryNewEditCopyAndDelete()
    {
        test::ScopedPrompter prompts;
        // Stands in for the editor: an empty optional acts as Cancel, and a value acts as OK with
        // that sport.
        std::optional<TSport> next;
        QStringList editorSaw;
        // Records what the editor was opened with, or "(new)" when no sport was passed.
        SportsDictionaryWindow window(Rate, [&](const TSport *editing, QWidget *) {
            editorSaw << (editing ? editing->Activity : QStringLiteral("(new)"));
            return next;
        });
        auto &f = window.Form();

        TSport made;
        made.Activity = QStringLiteral("Kettlebell circuit");
        made.METValue = 9.5;
        made.DefaultPeriod = 25;
        // New adds the returned sport, gives it an ID of at least FirstSportID and selects it.
        next = made;
        f.actionNew->trigger();
        QCOMPARE(f.list->topLevelItemCount(), 7);
        QCOMPARE(window.SelectedSport()->Activity, made.Activity);
        const int32_t id = window.SelectedSport()->SID;
        QVERIFY(id >= FirstSportID);

        // Edit: the changed activity keeps its ID.
        next->METValue = 10;
        // The editor returns the same sport with MET 10, and the selected sport keeps its SID.
        f.actionEdit->trigger();
        QCOMPARE(window.SelectedSport()->SID, id);
        QCOMPARE(window.SelectedSport()->METValue, 10.0);

        // Edit a copy: the editor starts from "A Copy of ..."; Cancel adds nothing.
        next.reset();
        // Copy opens the editor on a sport renamed "A Copy of ..."; with next empty nothing is
        // added.
        f.actionCopy->trigger();
        QCOMPARE(editorSaw.last(), QStringLiteral("A Copy of Kettlebell circuit"));
        QCOMPARE(f.list->topLevelItemCount(), 7);

        // Delete asks first; No keeps it.
        prompts->answers = {test::ScriptedPrompter::Answer::No, test::ScriptedPrompter::Answer::Yes};
        f.actionDelete->trigger();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete Kettlebell circuit?"));
        QCOMPARE(f.list->topLevelItemCount(), 7);
        f.actionDelete->trigger();
        QCOMPARE(f.list->topLevelItemCount(), 6);
        QVERIFY(!FindSport(id));

        // Everything was written: the file reloads the same list.
        LoadSports();
        QCOMPARE(int(SportsList().size()), 6);
    }

    // -----------------------------------------------------------------------
    // "Activity Editor"

    void editorValidatesInOrderAndFocusesTheField()
    {
        test::ScopedPrompter prompts;
        // A null sport opens the editor for a new activity.
        ActivityEditorDialog dialog(nullptr, Rate);
        auto &f = dialog.Form();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Activity Editor"));
        QCOMPARE(f.titleLabel->text(), QStringLiteral("New Physical Activity"));
        QCOMPARE(f.nameEdit->text(), QStringLiteral("New Activity..."));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // All three fields start invalid; each accept reports only the first failing field and
        // focuses it, so fixing them one at a time yields the three messages in order.
        f.nameEdit->setText(QStringLiteral("   "));
        f.durationEdit->setText(QStringLiteral("0"));
        f.metEdit->setText(QStringLiteral("25"));
        dialog.accept();
        QVERIFY(f.nameEdit->hasFocus());
        f.nameEdit->setText(QStringLiteral("  Hula hooping  "));
        dialog.accept();
        QVERIFY(f.durationEdit->hasFocus());
        // A duration of 1440 passes, so the next accept stops at MET 25.
        f.durationEdit->setText(QStringLiteral("1440"));
        dialog.accept();
        QVERIFY(f.metEdit->hasFocus());
        QCOMPARE(prompts->shown,
                 (QStringList{QStringLiteral("Please, provide a Name for the acitivity!"),
                              QStringLiteral("Invalid duration!"), QStringLiteral("Invalid MET value!")}));
        // A failed accept leaves the dialog open.
        QVERIFY(dialog.isVisible());

        // The figures follow the fields and stay empty while one is invalid.
        QVERIFY(f.burnedValue->text().isEmpty());
        f.metEdit->setText(QStringLiteral("8"));
        f.durationEdit->setText(QStringLiteral("30"));
        // 240 = 8 x 30 burned and 204 = (8 - 1.2) x 30 added, at one calorie per MET-minute.
        QCOMPARE(f.burnedValue->text(), QStringLiteral("240"));
        QCOMPARE(f.addedValue->text(), QStringLiteral("204"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The name comes back without its surrounding spaces.
        QCOMPARE(dialog.Result().Activity, QStringLiteral("Hula hooping"));
        QCOMPARE(dialog.Result().DefaultPeriod, 30);
        QCOMPARE(dialog.Result().METValue, 8.0);
        // A new activity comes back with SID -1, while an edited one keeps its own SID (next
        // test).
        QCOMPARE(dialog.Result().SID, -1);
    }

    void editorCalculatesMetAndKeepsTheShownName()
    {
        test::ScopedPrompter prompts;
        // Found by its stored mph name, while the dialog title shows the metric one.
        const TSport &running = **std::find_if(SportsList().begin(), SportsList().end(),
                                               [](const auto &s) { return s->Activity.startsWith(u"Running, 6"); });
        ActivityEditorDialog dialog(&running, Rate);
        auto &f = dialog.Form();
        QCOMPARE(f.titleLabel->text(), QStringLiteral("Edit Physical Activity Running, 9.7 km/h (6:13 min/km)"));
        QCOMPARE(f.metEdit->text(), QStringLiteral("9.8"));

        // Four calculations: letters fail as a number, 0 minutes fails as a duration, 300 calories
        // in 10 minutes gives MET 30 and is called impossible, and 300 in 40 gives 7.5.
        f.calcBurnedEdit->setText(QStringLiteral("abc"));
        f.calculateButton->click();
        f.calcBurnedEdit->setText(QStringLiteral("300"));
        f.calcMinutesEdit->setText(QStringLiteral("0"));
        f.calculateButton->click();
        f.calcMinutesEdit->setText(QStringLiteral("10"));
        f.calculateButton->click();
        f.calcMinutesEdit->setText(QStringLiteral("40"));
        f.calculateButton->click();
        QCOMPARE(prompts->shown,
                 (QStringList{QStringLiteral("Invalid Calories Burned Number!"), QStringLiteral("Invalid Duration!"),
                              QStringLiteral("The resulting MET value is impossible. Please, provide correct data!")}));
        QCOMPARE(f.resultValue->text(), QStringLiteral("7.5"));
        QCOMPARE(f.metEdit->text(), QStringLiteral("9.8")); // the result is not copied
        Grab(&dialog, QStringLiteral("activity-editor"));

        // Accepting without renaming returns the shown metric name under the same SID.
        dialog.accept();
        QCOMPARE(dialog.Result().Activity, QStringLiteral("Running, 9.7 km/h (6:13 min/km)"));
        QCOMPARE(dialog.Result().SID, running.SID);
    }

    // -----------------------------------------------------------------------
    // "Select MET"

    void selectMetFiltersAndReturnsTheChoice()
    {
        SelectMETDialog dialog;
        auto &f = dialog.Form();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select MET"));
        // OK stays off until an activity is chosen.
        QVERIFY(!f.buttons->button(QDialogButtonBox::Ok)->isEnabled());
        // Unlike the dictionary's find, this filter matches the stored mph wording; the single row
        // left fills the MET and activity fields and enables OK.
        QTest::keyClicks(f.filterEdit, QStringLiteral("run mph"));
        QCOMPARE(Column(f.list, 0), QStringList{QStringLiteral("Running, 6 mph (10 min/mile)")});
        QCOMPARE(f.metValue->text(), QStringLiteral("9.8"));
        QCOMPARE(f.activityValue->text(), QStringLiteral("Running, 6 mph (10 min/mile)"));
        QVERIFY(f.buttons->button(QDialogButtonBox::Ok)->isEnabled());
        // Cleared so the picture shows the whole list.
        f.filterEdit->clear();
        Grab(&dialog, QStringLiteral("select-met"));
    }

    // -----------------------------------------------------------------------
    // "Log Physical Activities"

    void logThenCancelAsksAndUnlogThenCancelDoesNot()
    {
        // The day before the clock's day, which no other test uses.
        const double day = Today() - 1;
        {
            // The walk is written straight into the stored record so the window opens on a saved
            // entry; clearing the list first keeps exactly one entry there.
            TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
            auto walk = std::make_unique<TSECERec>();
            walk->secName = QStringLiteral("Walking");
            walk->secMET = 3.5f;
            walk->secDUR = 30;
            // secTime is a fraction of a day: 0.5 is shown as 12:00.
            walk->secTime = 0.5;
            CalStatOf(holder).SECE.clear();
            CalStatOf(holder).SECE.push_back(std::move(walk));
            holder->Save();
            // Committed before the window is built over the same day.
            CommitAll();
        }
        test::ScopedPrompter prompts;
        {
            ActivityLogWindow window(day, [](double) { return Rate; });
            auto &f = window.Form();
            QCOMPARE(window.windowTitle(), QStringLiteral("Log Physical Activities"));
            QCOMPARE(f.loggedList->topLevelItemCount(), 1);
            QCOMPARE(f.loggedList->topLevelItem(0)->text(0), QStringLiteral("12:00 Walking"));
            // 105 = 3.5 x 30 at one calorie per MET-minute.
            QCOMPARE(f.loggedList->topLevelItem(0)->text(2), QStringLiteral("105 cal"));
            f.loggedList->setCurrentItem(f.loggedList->topLevelItem(0));
            // setCurrentItem does not emit itemClicked, so the click is emitted by hand, which
            // enables Unlog.
            Q_EMIT f.loggedList->itemClicked(f.loggedList->topLevelItem(0), 0);
            QVERIFY(f.unlogButton->isEnabled());
            prompts->answers = {test::ScriptedPrompter::Answer::Yes};
            f.unlogButton->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete(unlog)  Walking ?"));
            QCOMPARE(f.loggedList->topLevelItemCount(), 0);
            // Nothing is left in the list, so Save is off even though unlogging changed the day.
            QVERIFY(!f.saveButton->isEnabled());
            // An unlogged activity is a change too: leaving asks; Cancel stays, No drops it.
            prompts->answers = {test::ScriptedPrompter::Answer::Cancel, test::ScriptedPrompter::Answer::No};
            // The first reject takes Cancel and stays open; the second takes No and closes without
            // saving.
            window.reject();
            QCOMPARE(f.loggedList->topLevelItemCount(), 0);
            window.reject();
        }
        // The unlog question and the two save questions.
        QCOMPARE(prompts->shown.size(), 3);
        QCOMPARE(prompts->shown.last(), QStringLiteral("Would you like to save the logged activities?"));
        // No discarded the unlog, so the stored walk is still there.
        QCOMPARE(int(StoredExerciseEntries(day).size()), 1);

        // Logging enables saving; Cancel then asks, and Yes saves.
        {
            ActivityLogWindow window(day, [](double) { return Rate; });
            auto &f = window.Form();
            // Typing leaves the match as the current item, and emitting the click takes it into
            // the fields.
            QTest::keyClicks(f.filterEdit, QStringLiteral("bicycling"));
            Q_EMIT f.activityList->itemClicked(f.activityList->currentItem(), 0);
            // Shown converted to km/h with its default 45 minutes; 360 = 8 x 45 burned and 306 =
            // (8 - 1.2) x 45 added.
            QCOMPARE(f.activityEdit->text(), QStringLiteral("Bicycling, 19.3-22.4 km/h, leisure, moderate effort"));
            QCOMPARE(f.durationEdit->text(), QStringLiteral("45"));
            QCOMPARE(f.burnedEdit->text(), QStringLiteral("360"));
            QCOMPARE(f.addedEdit->text(), QStringLiteral("306"));
            // An out-of-range MET empties the figures and disables Log until a valid value
            // returns.
            f.metEdit->setText(QStringLiteral("30"));
            QVERIFY(!f.logButton->isEnabled());
            QVERIFY(f.burnedEdit->text().isEmpty());
            f.metEdit->setText(QStringLiteral("8"));
            QVERIFY(f.logButton->isEnabled());
            f.logButton->click();
            QCOMPARE(f.loggedList->topLevelItemCount(), 2);
            QVERIFY(f.saveButton->isEnabled());
            Grab(&window, QStringLiteral("activity-log"));
            // Yes answers the save question on close and writes the day.
            prompts->answers = {test::ScriptedPrompter::Answer::Yes};
            window.reject();
            QCOMPARE(prompts->shown.last(), QStringLiteral("Would you like to save the logged activities?"));
        }
        const std::vector<TSECERec> stored = StoredExerciseEntries(day);
        QCOMPARE(int(stored.size()), 2);
        // The new entry follows the walk that was already stored.
        QCOMPARE(stored[1].secName, QStringLiteral("Bicycling, 19.3-22.4 km/h, leisure, moderate effort"));
        QCOMPARE(stored[1].secDUR, 45);
    }

    void runningFromTheFilterByReturnIsLoggedAndSavedFromTheKeyboard()
    {
        test::ScopedPrompter prompts;
        // A day no other test writes, so the stored count starts at zero.
        const double day = Today() - 2;
        ActivityLogWindow window(day, [](double) { return Rate; });
        auto &f = window.Form();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The filter has the keyboard and finds the name as shown in kilometres.
        QCOMPARE(QApplication::focusWidget(), f.filterEdit);
        QTest::keyClicks(f.filterEdit, QStringLiteral("running 9.7"));
        QCOMPARE(Column(f.activityList, 0), QStringList{QStringLiteral("Running, 9.7 km/h (6:13 min/km)")});
        // Return takes it into the fields; the duration is ready to be typed over.
        QTest::keyClick(f.filterEdit, Qt::Key_Return);
        QVERIFY(window.isVisible());
        QCOMPARE(f.activityEdit->text(), QStringLiteral("Running, 9.7 km/h (6:13 min/km)"));
        QCOMPARE(QApplication::focusWidget(), f.durationEdit);
        QTest::keyClicks(f.durationEdit, QStringLiteral("30"));
        QCOMPARE(f.durationEdit->text(), QStringLiteral("30"));
        // Ctrl+Insert from the text field logs it, Ctrl+S writes it while the screen stays open.
        QTest::keyClick(f.durationEdit, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(f.loggedList->topLevelItemCount(), 1);
        QTest::keyClick(f.durationEdit, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(window.isVisible());
        QCOMPARE(int(StoredExerciseEntries(day).size()), 1);
        QCOMPARE(StoredExerciseEntries(day).at(0).secDUR, 30);

        // Down moves from the filter into the list, where Return takes the activity, not OK.
        f.filterEdit->setFocus();
        f.filterEdit->clear();
        QTest::keyClicks(f.filterEdit, QStringLiteral("run"));
        // Down leaves the filter for the list.
        QTest::keyClick(f.filterEdit, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), f.activityList);
        // Return in the list fills the fields too, rather than closing the window.
        QTest::keyClick(f.activityList, Qt::Key_Return);
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.durationEdit);

        // Saved: Escape closes without a question.
        QTest::keyClick(f.durationEdit, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QVERIFY(prompts->shown.isEmpty());
        // isVisibleTo is measured against the window itself, so this check still finds the
        // controls after the window has closed.
        QCOMPARE(test::UnnamedControls(&window).join(u','), QString());
    }

    void logOnTwoDaysAndOkSavesBoth()
    {
        test::ScopedPrompter prompts;
        ActivityLogWindow window(Today() - 5, [](double) { return Rate; });
        auto &f = window.Form();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Fills the three fields and sends Ctrl+Insert to the window as a shortcut.
        const auto log = [&](const char *name) {
            f.activityEdit->setText(QString::fromUtf8(name));
            f.metEdit->setText(QStringLiteral("6"));
            f.durationEdit->setText(QStringLiteral("20"));
            QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Insert));
        };
        log("Dancing");
        // Switching days keeps the first day's unsaved entry, which the final checks confirm, and
        // the label names the new day.
        window.SelectDay(Today() - 4);
        QCOMPARE(f.loggedLabel->text(), QStringLiteral("Logged Activities ") + FormatDateShort(Today() - 4));
        log("Skating");
        // OK saves both days without asking.
        window.accept();
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(StoredExerciseEntries(Today() - 5).at(0).secName, QStringLiteral("Dancing"));
        QCOMPARE(StoredExerciseEntries(Today() - 4).at(0).secName, QStringLiteral("Skating"));
    }

    // -----------------------------------------------------------------------
    // "How many calories does a person burn doing..?"

    void calculatorForTheAverageAndForASpecifiedPerson()
    {
        test::ScopedPrompter prompts;
        // The average person gives 240 and 204, the same figures as one calorie per MET-minute;
        // this person is used only once Specify is chosen.
        TCalorieBurnPerson user;
        user.Weight = 80;
        user.Height = 180;
        user.Age = 30;
        CaloriesBurnedWindow window(user);
        auto &f = window.Form();
        QCOMPARE(window.windowTitle(), QStringLiteral("How many calories does a person burn doing..?"));
        QVERIFY(!f.attributes->isEnabled());
        f.metEdit->setText(QStringLiteral("8"));
        f.durationEdit->setText(QStringLiteral("30"));
        QCOMPARE(f.totalValue->text(), QStringLiteral("240"));
        QCOMPARE(f.extraValue->text(), QStringLiteral("204"));
        f.metEdit->setText(QStringLiteral("20.5")); // above the calculator's 20
        QVERIFY(f.totalValue->text().isEmpty());
        f.metEdit->setText(QStringLiteral("8"));

        // Choosing Specify enables the attribute fields, filled from the person passed in.
        f.specifyRadio->setChecked(true);
        QVERIFY(f.attributes->isEnabled());
        QCOMPARE(f.heightEdit->text(), QStringLiteral("180"));
        QCOMPARE(f.bodyFatCombo->currentText(), QStringLiteral("Don't know"));
        // The expected total spreads the person's daily resting rate over 1440 minutes; -1 is
        // passed while body fat reads "Don't know", and 15 once it is typed.
        const double rate = CalcRMR(30, 0, -1, 180, 80);
        QCOMPARE(f.totalValue->text(), QString::number(qRound64(8 * 30 * rate / 1440)));
        // An age of 9, or a body fat that is not a number, leaves the total empty.
        f.ageEdit->setText(QStringLiteral("9"));
        QVERIFY(f.totalValue->text().isEmpty());
        f.ageEdit->setText(QStringLiteral("30"));
        f.bodyFatCombo->setEditText(QStringLiteral("lots"));
        QVERIFY(f.totalValue->text().isEmpty());
        f.bodyFatCombo->setEditText(QStringLiteral("15"));
        QCOMPARE(f.totalValue->text(), QString::number(qRound64(8 * 30 * CalcRMR(30, 0, 15, 180, 80) / 1440)));

        // In kilojoules, 240 calories x 4.184 = 1004.16, shown as 1004.
        Configurator().SetEnergySystem(eKJ);
        CaloriesBurnedWindow kj(TCalorieBurnPerson{});
        QCOMPARE(kj.Form().totalLabel->text(),
                 QStringLiteral("Total kilojoules burned <i>while doing</i> the activity"));
        kj.Form().metEdit->setText(QStringLiteral("8"));
        kj.Form().durationEdit->setText(QStringLiteral("30"));
        QCOMPARE(kj.Form().totalValue->text(), QStringLiteral("1004"));
        // Set back to calories before the picture; init restores it for the next test as well.
        Configurator().SetEnergySystem(eCalories);
        Grab(&window, QStringLiteral("calories-burned"));
    }
};

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestActivityWindows)
#include "test_activitywindows.moc"
