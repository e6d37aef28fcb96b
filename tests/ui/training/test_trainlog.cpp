// The training log window: which workouts it opens on a day, the tab limit,
// a workout typed into the grid with the keyboard alone, saving with the
// day's energy entry, deleting with renumbering, the section summary and
// the print-out.
#include "ScriptedPrompter.h"
#include "TrainingWindowSupport.h"

#include "core/app/Clock.h"
#include "core/app/DataFolder.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyRecords.h"
#include "core/reports/MyReports.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/DrillPR.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainLogModel.h"
#include "core/training/TrainOpt.h"
#include "ui/controls/MyDate.h"
#include "ui/training/OpenWorkoutDialog.h"
#include "ui/training/PRWindows.h"
#include "ui/training/SelectDrillWindow.h"
#include "ui/training/TrainLogWindow.h"
#include "ui/training/WorkoutGrid.h"
#include "ui_OpenWorkoutDialog.h"
#include "ui_TrainLogWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using korvane::ui::test::AddDrill;

namespace {

// Ids of the drills added in init. Barbell Curl comes before Bench Press, so "B" alone completes
// to Barbell Curl in the type-ahead test.
constexpr int32_t Curl = 30;
constexpr int32_t Bench = 31;
constexpr int32_t Lunge = 32;

// Day number of a date in May 2015; init fixes the clock at 1 May.
double May(int day)
{
    return DateToDayNumber(QDate(2015, 5, day));
}

// Saves a named 30-minute workout with no lines through SaveLoggedWorkout. It puts one or more
// workouts on a day before a window opens.
void LogWorkout(const QString &name, double day)
{
    TWorkout w;
    w.Name = name;
    w.WDate = day;
    w.Duration = 30;
    SaveLoggedWorkout(w, -1, -1);
}

// The day's energy entries as "type:name", such as "1:Push". The list is empty when the day has no
// calorie record.
QStringList Entries(double day)
{
    QStringList entries;
    if (TDBC *holder = FindDatedRecord(TCalStat::Kind, day)) {
        for (const auto &e : CalStatOf(holder).SECE)
            entries.append(QString::number(e->secType) + u':' + e->secName);
    }
    return entries;
}

/** A window whose resting rate is 1440 kcal a day. */
std::unique_ptr<TrainLogWindow> Window(double day)
{
    // The rate callback returns 1440 for any day, which is 1 kcal a minute. So MET 6 for 60
    // minutes totals 360 and for 45 minutes 270, as the tests check.
    return std::make_unique<TrainLogWindow>(day, nullptr, [](double) { return 1440.0; });
}

} // namespace

// Each test function gets a fresh temporary data folder and a clock set to 1 May 2015. It also
// gets an open-workout runner that records the day asked for and returns a pick instead of showing
// the dialog.
class TestTrainLog : public QObject
{
    Q_OBJECT

private:
    // The temporary data folder, released in cleanup only after the dated records are closed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Created with 1 May 2015 in init and destroyed in cleanup.
    std::unique_ptr<TFixedClock> m_clock;
    // Days the open-workout runner was asked about. It stays empty when a window opens without
    // needing to choose.
    QList<double> m_dialogDays;

    static void Grab(QWidget *w, const QString &name)
    {
        // Grabs at the current size and at 1280x800, then restores the size so later checks see
        // the layout as it was.
        test::MaybeGrab(w, name);
        const QSize size = w->size();
        w->resize(1280, 800);
        test::MaybeGrab(w, name + QStringLiteral("-1280"));
        w->resize(size);
    }

    /** Types @p text key by key into whatever has the focus. */
    static void Type(const QString &text)
    {
        for (const QChar c : text) {
            // The focus is looked up for each character because a keystroke can move it. For
            // example, Return in a grid cell opens an editor that must receive the next key.
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, c.toLatin1());
            // Lets a keystroke's effects, such as a completion or a focus change, happen before
            // the next key is sent.
            QCoreApplication::processEvents();
        }
    }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        // Sent to whichever widget has the focus now, so the same helper drives the grid, its
        // editors and the header fields.
        QTest::keyClick(target, key, modifiers);
        // The grid commits an edit ended by Enter through the event loop.
        QCoreApplication::processEvents();
    }

    static void Show(TrainLogWindow &w)
    {
        // Activates the window and gives the grid the focus, which the keyboard-driven steps start
        // from.
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grid()->setFocus();
    }

    static QString Cell(TrainLogWindow &w, int row, int column)
    {
        // The cell's display text, for example "100 kg" for a weight or "Lunge (Left)" for an
        // exercise.
        return w.grid()->gridModel()->index(row, column).data().toString();
    }

    /** The visible column of a caption. */
    static int Column(TrainLogWindow &w, const QString &caption)
    {
        // Returns -1 when no caption matches. The captions follow the workout's column layout, so
        // moving a column changes the result.
        WorkoutGridModel *m = w.grid()->gridModel();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
                return c;
        }
        return -1;
    }

    /**
     * Runs @p script on the next modal window of class T once it shows; the
     * returned flag tells whether it ran.
     */
    template <class T>
    static std::shared_ptr<bool> WhenShown(std::function<void(T *)> script)
    {
        // The flag is shared with the timer's lambda, so it can be read after the modal call that
        // ran the script returns.
        auto ran = std::make_shared<bool>(false);
        // Polls every 10 ms because exec of the modal window blocks the caller. The timer is
        // parented to qApp, so it lives on after the calling scope ends.
        auto *timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, script, ran] {
            auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
            // Another class of window, or one not yet visible, is skipped, and polling goes on.
            if (!window || !window->isVisible())
                return;
            // Stops before the script runs. A script that opens a nested modal loop would
            // otherwise let this timer fire into it again.
            timer->stop();
            timer->deleteLater();
            QApplication::setActiveWindow(window);
            *ran = true;
            // Runs inside the modal window's event loop. Nested WhenShown calls made in the script
            // wait for the next window down.
            script(window);
        });
        timer->start();
        return ran;
    }

    /** Types a line into row @p row: exercise by type-ahead, then sets, reps and weight, each ended by Enter. */
    static void TypeLine(TrainLogWindow &w, int row, const QString &prefix, const QString &sets, const QString &reps,
                         const QString &weight)
    {
        w.grid()->setCurrentIndex(w.grid()->gridModel()->index(row, 0));
        // Return on the exercise cell opens its editor for typing.
        Key(Qt::Key_Return);
        QVERIFY(w.grid()->IsEditing());
        Type(prefix);
        // Return in the exercise editor takes the completed name, closes the editor and moves on
        // to the sets cell.
        Key(Qt::Key_Return);
        QVERIFY(!w.grid()->IsEditing());
        for (const QString &text : {sets, reps, weight}) {
            Type(text);
            Key(Qt::Key_Return);
        }
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Points the data folder at the temporary directory. The "user" subfolder made next holds
        // the dated records.
        SetDataFolder(m_dir->path());
        QDir(m_dir->path()).mkpath(QStringLiteral("user"));
        m_clock = std::make_unique<TFixedClock>(QDate(2015, 5, 1));
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        // The record kinds are registered before the dated records are opened from the folder.
        RegisterEnergyRecordKinds();
        RegisterTrainingRecordKinds();
        OpenDatedRecords(m_dir->filePath(QStringLiteral("user")));
        // Default training options, so no setting carries over from another test function.
        TrainOptions() = TTrainOpt();
        AddDrill(Curl, QStringLiteral("Barbell Curl"), tdmWeight);
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        // Lunge is unilateral, so its lines carry a limb and show as "Lunge (Left)".
        AddDrill(Lunge, QStringLiteral("Lunge"), tdmWeight, tlUnilateral);
        TDrillPR pr;
        pr.DrillID = Bench;
        // A 100 kg by 5 record dated 30 days before 1 May. The 80%1RM lines in the tests resolve
        // against it.
        pr.PRDate = May(1) - 30;
        pr.PRWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
        pr.PRReps = 5;
        StorePR(pr);
        m_dialogDays.clear();
        // Replaces the dialog. The lambda records the day and picks the workout at index 1, the
        // second of the day, so a day holding Push then Pull opens Pull.
        OpenWorkoutDialog::Runner() = [this](QWidget *, double day) -> std::optional<TWorkoutPick> {
            m_dialogDays << day;
            return TWorkoutPick{false, day, 1};
        };
        // Clears the copied lines, so no test function starts with rows left over from another.
        LineClipboard().clear();
    }

    void cleanup()
    {
        // Puts back a runner that shows the real dialog, so the lambda capturing this test object
        // doesn't stay installed after it.
        OpenWorkoutDialog::Runner() = [](QWidget *parent, double day) -> std::optional<TWorkoutPick> {
            OpenWorkoutDialog dialog(day, parent);
            return dialog.exec() == QDialog::Accepted ? dialog.Selected() : std::nullopt;
        };
        LineClipboard().clear();
        // Closed before the temporary folder is removed, then drills, templates, options, data
        // folder and clock are reset in turn.
        CloseDatedRecords();
        FreeDrillDB();
        FreeTemplates();
        TrainOptions() = TTrainOpt();
        SetDataFolder(QString());
        m_clock.reset();
        m_dir.reset();
    }

    void opensByTheNumberOfWorkoutsOnTheDay()
    {
        test::ScopedPrompter prompts;
        {
            // A day without workouts opens one new workout named after the date, without asking
            // the runner.
            auto w = Window(May(3));
            QCOMPARE(w->Model().Count(), 1);
            QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Workout Log ") + FormatDateShort(May(3)));
            QCOMPARE(w->Form().tabs->tabText(0), w->Form().nameEdit->text());
            QVERIFY(m_dialogDays.isEmpty());
            w->show();
            QCOMPARE(test::UnnamedControls(w.get()).join(u','), QString());
            Grab(w.get(), QStringLiteral("trainlog-new"));
        }
        LogWorkout(QStringLiteral("Push"), May(3));
        {
            // One logged workout opens directly, still without asking.
            auto w = Window(May(3));
            QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Push"));
            QVERIFY(m_dialogDays.isEmpty());
        }
        LogWorkout(QStringLiteral("Pull"), May(3));
        {
            // With two workouts the runner is asked once for the day, and its pick of index 1
            // opens Pull.
            auto w = Window(May(3));
            QCOMPARE(m_dialogDays, QList<double>{May(3)});
            QCOMPARE(w->Model().Count(), 1);
            QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Pull"));
        }

        // The dialog itself lists the day's workouts and enables Open for one selection.
        OpenWorkoutDialog dialog(May(3));
        QCOMPARE(dialog.loggedList()->topLevelItemCount(), 2);
        // Column 1 shows the duration, the 30 minutes set by LogWorkout.
        QCOMPARE(dialog.loggedList()->topLevelItem(1)->text(1), QStringLiteral("30 mins"));
        dialog.loggedList()->clearSelection();
        QVERIFY(!dialog.openButton()->isEnabled());
        dialog.loggedList()->topLevelItem(1)->setSelected(true);
        QVERIFY(dialog.openButton()->isEnabled());
        // Selecting the second item gives position 1.
        QCOMPARE(dialog.Selected()->Position, 1);
        // A day without workouts lists nothing and leaves Open disabled.
        dialog.SelectDay(May(4));
        QCOMPARE(dialog.loggedList()->topLevelItemCount(), 0);
        QVERIFY(!dialog.openButton()->isEnabled());
        dialog.show();
        QCOMPARE(test::UnnamedControls(&dialog).join(u','), QString());
        Grab(&dialog, QStringLiteral("trainlog-open"));
    }

    void fifteenTabsAtMost()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        // The window opens with one tab. MaxOpenWorkouts - 1 new templates bring it to the limit.
        for (int i = 1; i < MaxOpenWorkouts; ++i) {
            QVERIFY(w->Command(QStringLiteral("New Workout Template"))->isEnabled());
            w->Command(QStringLiteral("New Workout Template"))->trigger();
        }
        QCOMPARE(w->Form().tabs->count(), MaxOpenWorkouts);
        // At the limit, all three commands that open another tab are disabled.
        for (const char *caption : {"New Workout", "New Workout Template", "Open a Workout/Template..."})
            QVERIFY(!w->Command(QString::fromLatin1(caption))->isEnabled());
        w->Command(QStringLiteral("Close"))->trigger();
        QCOMPARE(w->Form().tabs->count(), MaxOpenWorkouts - 1);
        // Closing one tab frees a place, and New Workout is enabled again.
        QVERIFY(w->Command(QStringLiteral("New Workout"))->isEnabled());
        QVERIFY(prompts->shown.isEmpty());
    }

    void aWorkoutFromTheKeyboardAloneReachesTheDiskOnCtrlS()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The grid's first cell has the keyboard: "Ben", Return, 3, Return, 5, Return, 100, Return.
        QCOMPARE(QApplication::focusWidget(), w->grid());
        QCOMPARE(w->grid()->currentIndex(), w->grid()->gridModel()->index(0, 0));
        Type(QStringLiteral("Ben"));
        // Type-ahead has already completed "Ben" to Bench Press in the editor.
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QStringLiteral("Bench Press"));
        Key(Qt::Key_Return);
        Type(QStringLiteral("3"));
        Key(Qt::Key_Return);
        Type(QStringLiteral("5"));
        Key(Qt::Key_Return);
        Type(QStringLiteral("100"));
        Key(Qt::Key_Return);
        const TWorkout &workout = w->Model().Cur().W;
        QCOMPARE(workout.SetAt(0)->WDrillID, Bench);
        QCOMPARE(workout.SetAt(0)->WSets, 3);
        // The line holds drill, sets and weight exactly as typed.
        QCOMPARE(workout.SetAt(0)->WWeight.Quant, QStringLiteral("100"));

        // Escape asks; Cancel goes back with the workout as typed.
        prompts->answers = {test::ScriptedPrompter::Answer::Cancel};
        Key(Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(prompts->shown.last(), QStringLiteral("Workout Log %1 is not saved. Do you want to save it now?")
                                            .arg(FormatDateShort(May(3))));
        // Cancel kept the window open and the typed line intact.
        QCOMPARE(w->Model().Cur().W.LineCount(), 1);

        // Ctrl+S writes the day's record to its file while the screen stays open.
        Key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(w->isVisible());
        QCOMPARE(Entries(May(3)), QStringList{QStringLiteral("1:Workout Log ") + FormatDateShort(May(3))});
        {
            // A new file manager on the "user" folder checks that the day's calorie record exists
            // in its dated file.
            TDBFManager dated(m_dir->filePath(QStringLiteral("user")), QStringLiteral("PS"));
            QVERIFY(dated.GetDBF(May(3)).Exists(TCalStat::Kind, May(3)));
        }
        // Saved: Escape closes at once.
        Key(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        // Still the one question from before: closing a saved workout asked nothing.
        QCOMPARE(prompts->shown.size(), 1);
    }

    void workoutTypedIntoTheGrid()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        Show(*w);
        const int exercise = Column(*w, QStringLiteral("SECTION/EXERCISE (Limb)"));
        const int weight = Column(*w, QStringLiteral("WEIGHT"));
        // The exercise column is the first, and the weight column comes after it.
        QCOMPARE(exercise, 0);
        QVERIFY(weight > 0);

        // "Ben" completes Bench Press (after Barbell Curl); Enter moves on to the sets.
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, 0));
        Key(Qt::Key_Return);
        // After "Bx" the editor still shows Barbell Curl, the first exercise starting with "B".
        Type(QStringLiteral("Bx"));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Barbell Curl"));
        // Backspace takes the completed part away; typing on completes again.
        Key(Qt::Key_Backspace);
        // One Backspace removes the completed part together with the last typed letter, leaving
        // "B".
        QCOMPARE(editor->text(), QStringLiteral("B"));
        Type(QStringLiteral("en"));
        QCOMPARE(editor->text(), QStringLiteral("Bench Press"));
        // The completed part stays selected, so the next typed letter replaces it.
        QCOMPARE(editor->selectedText(), QStringLiteral("ch Press"));
        test::MaybeGrab(w.get(), QStringLiteral("trainlog-typeahead"));
        Key(Qt::Key_Return);
        QCOMPARE(w->grid()->currentIndex().column(), Column(*w, QStringLiteral("SETS")));
        // "3+1" is taken as 4 sets, as checked below.
        Type(QStringLiteral("3+1"));
        Key(Qt::Key_Return);
        Type(QStringLiteral("5"));
        Key(Qt::Key_Return);
        QCOMPARE(w->grid()->currentIndex().column(), weight);
        // The unit is typed with the number; the cell then shows "100 kg".
        Type(QStringLiteral("100kg"));
        Key(Qt::Key_Return);

        // In a log, 80%1RM resolves against the 100 kg by 5 record to 90.009 kg.
        TypeLine(*w, 1, QStringLiteral("Ben"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("80%1RM"));
        // The pound weight is kept in pounds, with tdtLBS as its unit.
        TypeLine(*w, 2, QStringLiteral("Bar"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("66 lbs"));
        // The unilateral Lunge gets the left limb on this line.
        TypeLine(*w, 3, QStringLiteral("Lun"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("20"));

        const TWorkout &workout = w->Model().Cur().W;
        QCOMPARE(workout.LineCount(), 4);
        QCOMPARE(workout.SetAt(0)->WDrillID, Bench);
        QCOMPARE(workout.SetAt(0)->WSets, 4);
        QCOMPARE(workout.SetAt(0)->WWeight.Quant, QStringLiteral("100"));
        QCOMPARE(workout.SetAt(1)->WWeight.Quant, QStringLiteral("90.009"));
        QCOMPARE(workout.SetAt(2)->WDrillID, Curl);
        QCOMPARE(workout.SetAt(2)->WWeight.Quant, QStringLiteral("66"));
        QCOMPARE(workout.SetAt(2)->WWeight.WMetric, tdtLBS);
        QCOMPARE(workout.SetAt(3)->WLimb, lLeft);
        QCOMPARE(Cell(*w, 0, weight), QStringLiteral("100 kg"));
        QCOMPARE(Cell(*w, 3, exercise), QStringLiteral("Lunge (Left)"));
        // Line volume: 4 sets by 5 reps by 100 kg = 2000 kg.
        QCOMPARE(Cell(*w, 0, Column(*w, QStringLiteral("VOLUME"))), QStringLiteral("2000 kg"));
        QVERIFY(w->Model().Cur().Changed);
        // Lifts: 4*5 + 1*5 + 2*10 + 2*10 = 65.
        QCOMPARE(w->Form().liftsValue->text(), QStringLiteral("65 lifts"));
        // Total volume in kilograms: 2000 + 5*90.009 + 2*10*30 (66 lb divided by 2.2) + 2*10*20,
        // about 3450.
        QCOMPARE(w->Form().volumeValue->text(),
                 QStringLiteral("%1 kg").arg(std::llround(2000 + 5 * 90.009 + 2 * 10 * 66 / 2.2 + 2 * 10 * 20)));

        // Header: MET preset and duration give the energy.
        w->Form().metNameBox->setCurrentIndex(1);
        QCOMPARE(w->Form().metEdit->text(), QStringLiteral("6"));
        w->Form().durationEdit->setText(QStringLiteral("60"));
        // setText doesn't emit textEdited, so the test emits it itself to make the window
        // recompute the energy.
        Q_EMIT w->Form().durationEdit->textEdited(QStringLiteral("60"));
        // 6 MET for 60 minutes at 1 kcal a minute gives 360.
        QCOMPARE(w->Form().totalValue->text(), QStringLiteral("360 cals"));
        QCOMPARE(w->Form().additionalValue->text(), QStringLiteral("288 cals"));
        QCOMPARE(w->Form().densityValue->text(), QStringLiteral("%1 kg/min").arg(std::llround(3451.0 / 60)));
        Grab(w.get(), QStringLiteral("trainlog-typed"));

        // Saving gives the day its exercise entry.
        w->Command(QStringLiteral("Save"))->trigger();
        QVERIFY(!w->Model().Cur().Changed);
        QCOMPARE(Entries(May(3)), QStringList{QStringLiteral("1:Workout Log ") + FormatDateShort(May(3))});
        TDBC *energy = FindDatedRecord(TCalStat::Kind, May(3));
        // The day's entry takes its MET and duration from the header.
        QCOMPARE(CalStatOf(energy).SECE[0]->secMET, 6.0f);
        QCOMPARE(CalStatOf(energy).SECE[0]->secDUR, 60);
        // All four lines reached the logged workouts of 3 May.
        QCOMPARE(LoggedWorkouts(May(3))->Workouts.at(0).LineCount(), 4);

        // A template keeps the relative weight.
        w->Command(QStringLiteral("New Workout Template"))->trigger();
        // A template has no date, so its date field is hidden.
        QVERIFY(!w->Form().dateEdit->isVisible());
        w->grid()->setFocus();
        TypeLine(*w, 0, QStringLiteral("Ben"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("80%1RM"));
        // In a template, 80%1RM is kept as typed instead of being resolved.
        QCOMPARE(w->Model().Cur().W.SetAt(0)->WWeight.Quant, QStringLiteral("80%1RM"));
        QCOMPARE(Cell(*w, 0, weight), QStringLiteral("80%1RM"));

        // An exercise editor left for another field closes, keeping the exercise.
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));
        Key(Qt::Key_Return);
        Type(QStringLiteral("Lu"));
        QVERIFY(w->grid()->IsEditing());
        // Moving the focus to the notes by mouse closes the open editor. "Lu" had already
        // completed to Lunge, and that name is kept.
        w->Form().notesEdit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(!w->grid()->IsEditing());
        QCOMPARE(Cell(*w, 1, exercise), QStringLiteral("Lunge (Left)"));
        QVERIFY(w->Form().notesEdit->hasFocus());
        // The template is the second tab and has its default name.
        QCOMPARE(w->Form().tabs->tabText(1), QStringLiteral("A New Workout Template"));
        QVERIFY(prompts->shown.isEmpty());
    }

    /**
     * A new user's first session from the keyboard: a bench press record in
     * the records window, a circuit of three exercises typed into the grid,
     * its summaries, saving, the print-out, a template made from it and the
     * next workout started from the template.
     */
    void firstSessionFromTheKeyboard()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        Show(*w);
        const int weight = Column(*w, QStringLiteral("WEIGHT"));

        // The record: New... in the list, Step 1 picks the exercise by its
        // filtered name, then date, weight and repetitions; Enter keeps it.
        auto history = WhenShown<PRHistoryWindow>([](PRHistoryWindow *list) {
            auto edited = WhenShown<PREditor>([](PREditor *editor) {
                // The editor opens with its select button focused.
                QCOMPARE(QApplication::focusWidget(), editor->selectButton());
                WhenShown<SelectDrillWindow>([](SelectDrillWindow *select) {
                    // "bench" filters the exercises, Down moves onto the match, and Return accepts
                    // the picker.
                    Type(QStringLiteral("bench"));
                    Key(Qt::Key_Down);
                    Key(Qt::Key_Return);
                    QCOMPARE(select->result(), int(QDialog::Accepted));
                });
                // Space presses the focused select button, which runs the picker. Afterwards the
                // focus lands on the date.
                Key(Qt::Key_Space);
                QApplication::setActiveWindow(editor);
                QCOMPARE(QApplication::focusWidget(), editor->date());
                editor->date()->selectAll();
                Type(FormatDateShort(May(2)));
                Key(Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), editor->weight());
                Type(QStringLiteral("105"));
                Key(Qt::Key_Tab);
                // Two Tabs, because one field lies between weight and repetitions.
                Key(Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), editor->reps());
                Type(QStringLiteral("5"));
                // Return accepts the editor and so ends its modal loop.
                Key(Qt::Key_Return);
            });
            // The button's mnemonic clicks it a moment later.
            Key(Qt::Key_N, Qt::AltModifier);
            // QTRY_VERIFY keeps processing events until the editor script has run.
            QTRY_VERIFY(*edited);
            QApplication::setActiveWindow(list);
            // Two records: the 100 kg one from init and the 105 kg one just added.
            QCOMPARE(list->records()->topLevelItemCount(), 2);
            Key(Qt::Key_Escape);
        });
        w->Command(QStringLiteral("My Records..."))->trigger();
        // trigger returns only after the list's modal loop ended, so the script must have run by
        // now.
        QVERIFY(*history);
        QApplication::setActiveWindow(w.get());
        const std::optional<TDrillPR> record = FindPRInEffect(Bench, lBiLateral, May(3));
        QVERIFY(record);
        QCOMPARE(record->PRWeight.Quant, QStringLiteral("105"));
        QCOMPARE(record->PRDate, May(2));
        // 80%1RM now means 80% of the 1RM from the 105 kg record, written with 3 decimals. Later
        // lines compare against this text.
        const QString resolved = FormatUserNumber(0.8 * record->Get1RM(tdtKG), 3);

        // The header: Tab from the name through the fields.
        Key(Qt::Key_N, Qt::AltModifier);
        Type(QStringLiteral("Circuit"));
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Form().dateEdit);
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Form().timeEdit);
        // The time moves on from the full hours to the minutes by itself.
        Type(QStringLiteral("0730"));
        Key(Qt::Key_Tab);
        QCOMPARE(w->Form().timeEdit->time(), QTime(7, 30));
        QCOMPARE(QApplication::focusWidget(), w->Form().durationEdit);
        Type(QStringLiteral("45"));
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Form().metEdit);
        Type(QStringLiteral("6"));
        // Alt+L takes the focus into the grid.
        Key(Qt::Key_L, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w->grid());

        // Three lines, then a section above them repeated three times.
        const auto line = [&](const QString &prefix, const QString &sets, const QString &reps, const QString &kg) {
            // From an exercise cell it types one line, then Down and Home move to the first cell
            // of the next row.
            Key(Qt::Key_Return);
            Type(prefix);
            Key(Qt::Key_Return);
            for (const QString &text : {sets, reps, kg}) {
                Type(text);
                Key(Qt::Key_Return);
            }
            Key(Qt::Key_Down);
            Key(Qt::Key_Home);
        };
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, 0));
        line(QStringLiteral("Ben"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("80%1RM"));
        line(QStringLiteral("Bar"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("30"));
        line(QStringLiteral("Lun"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("20"));
        // Ctrl+Home goes to the first cell, and Ctrl+Shift+Insert inserts a section row above the
        // three lines.
        Key(Qt::Key_Home, Qt::ControlModifier);
        Key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->grid());
        QCOMPARE(w->grid()->currentIndex(), w->grid()->gridModel()->index(0, 0));
        // The section's name, then its repeat count of 3.
        Type(QStringLiteral("Circuit"));
        Key(Qt::Key_Return);
        Type(QStringLiteral("3"));
        Key(Qt::Key_Return);
        const TWorkout &log = w->Model().Cur().W;
        // Four lines: the section row and the three exercises below it.
        QCOMPARE(log.LineCount(), 4);
        QCOMPARE(log.SectionAt(0)->Name, QStringLiteral("Circuit"));
        QCOMPARE(log.SectionAt(0)->Reps, 3);
        QCOMPARE(log.SetAt(1)->WWeight.Quant, resolved);
        QCOMPARE(Cell(*w, 3, 0), QStringLiteral("Lunge (Left)"));

        // Volume, lifts and intensity count the section three times; the energy follows MET and duration.
        const double volume = 3 * (5 * resolved.toDouble() + 10 * 30 + 10 * 20);
        QCOMPARE(w->Form().volumeValue->text(), QStringLiteral("%1 kg").arg(std::llround(volume)));
        // Lifts: (5 + 10 + 10) * 3 = 75.
        QCOMPARE(w->Form().liftsValue->text(), QStringLiteral("75 lifts"));
        QCOMPARE(w->Form().intensityValue->text(), QStringLiteral("80%"));
        QCOMPARE(w->Form().densityValue->text(), QStringLiteral("%1 kg/min").arg(std::llround(volume / 45)));
        // 6 MET for 45 minutes at 1 kcal a minute gives 270.
        QCOMPARE(w->Form().totalValue->text(), QStringLiteral("270 cals"));
        QCOMPARE(w->Form().additionalValue->text(), QStringLiteral("216 cals"));
        // Any row inside the section shows the section's summary.
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(2, 0));
        QCOMPARE(w->Form().sectionGroup->title(), QStringLiteral("Section Circuit (repeat 3 times)"));
        QCOMPARE(w->Form().secLiftsValue->text(), QStringLiteral("75 lifts"));
        Grab(w.get(), QStringLiteral("trainlog-circuit"));

        // Saving keeps the focus in the grid; the day gets its exercise entry.
        Key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w->Model().Cur().Changed);
        QCOMPARE(QApplication::focusWidget(), w->grid());
        QCOMPARE(Entries(May(3)), QStringList{QStringLiteral("1:Circuit")});
        QCOMPARE(LoggedWorkouts(May(3))->Workouts.at(0).SetAt(1)->WWeight.Quant, resolved);

        // The print-out goes to the report window.
        QString page;
        // The shower is put back right after Ctrl+P, so the lambda holding a reference to the
        // local page doesn't outlive this test.
        const TrainLogWindow::TShowReport viewer = TrainLogWindow::ReportShower();
        TrainLogWindow::ReportShower() = [&page](TMyReport &report, QWidget *) { page = report.PageText(); };
        Key(Qt::Key_P, Qt::ControlModifier);
        TrainLogWindow::ReportShower() = viewer;
        QVERIFY(page.contains(QStringLiteral("<h1>Circuit</h1>")));
        QVERIFY(page.contains(QStringLiteral("table_subheader")));
        for (const char *text : {"Bench Press", "Barbell Curl", "Lunge (Left)", "75 lifts", "80%"})
            QVERIFY2(page.contains(QString::fromLatin1(text)), text);

        // A template from it: copy the workout, paste it into a new template,
        // make the bench press relative again and save.
        Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // Ctrl+Shift+N opens a new template as tab 1.
        Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->Model().Current(), 1);
        Key(Qt::Key_N, Qt::AltModifier);
        Type(QStringLiteral("Circuit A"));
        Key(Qt::Key_L, Qt::AltModifier);
        // Pastes the copied workout's four lines into the template.
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->Model().Cur().W.LineCount(), 4);
        // Down to the bench line, then Right across to the weight column.
        Key(Qt::Key_Down);
        for (int c = 0; c < weight; ++c)
            Key(Qt::Key_Right);
        Type(QStringLiteral("80%1RM"));
        // Saved while the cell is still being typed in: the typed weight is saved.
        Key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w->Model().Cur().Changed);
        QCOMPARE(Templates().size(), size_t(1));
        QCOMPARE(Templates()[0].Name, QStringLiteral("Circuit A"));
        QCOMPARE(Templates()[0].SetAt(1)->WWeight.Quant, QStringLiteral("80%1RM"));

        // The next workout, two days on, from the template: the relative weight is resolved.
        Key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w->Model().Current(), 2);
        Key(Qt::Key_D, Qt::AltModifier);
        Type(FormatDateShort(May(5)));
        Key(Qt::Key_Tab);
        // The default name follows the new date, since no name was typed.
        QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Workout Log ") + FormatDateShort(May(5)));
        // Ctrl+PageUp moves to the template. Its lines are copied, then pasted into the new
        // workout after Ctrl+PageDown.
        Key(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(w->Model().Current(), 1);
        Key(Qt::Key_L, Qt::AltModifier);
        Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        Key(Qt::Key_PageDown, Qt::ControlModifier);
        Key(Qt::Key_L, Qt::AltModifier);
        Key(Qt::Key_V, Qt::ControlModifier);
        const TWorkout &next = w->Model().Cur().W;
        QCOMPARE(next.LineCount(), 4);
        QCOMPARE(next.SectionAt(0)->Reps, 3);
        // Pasted into a log, the template's 80%1RM resolves against the record again.
        QCOMPARE(next.SetAt(1)->WWeight.Quant, resolved);
        QCOMPARE(Cell(*w, 1, weight), resolved + QStringLiteral(" kg"));
        QCOMPARE(Cell(*w, 2, 0), QStringLiteral("Barbell Curl"));
        Key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Entries(May(5)), QStringList{QStringLiteral("1:Workout Log ") + FormatDateShort(May(5))});
        // Using the template left its relative weight unchanged.
        QCOMPARE(Templates()[0].SetAt(1)->WWeight.Quant, QStringLiteral("80%1RM"));
        QVERIFY(prompts->shown.isEmpty());
    }

    void timePickerAndLineCommands()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        Show(*w);
        TypeLine(*w, 0, QStringLiteral("Ben"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("100"));
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, 0));
        w->grid()->setFocus();
        // Insert Section on row 0 puts a section above the bench line.
        w->Command(QStringLiteral("Insert Section"))->trigger();
        QVERIFY(w->Model().Cur().W.SectionAt(0));
        QCOMPARE(w->Form().sectionGroup->title(), QStringLiteral("Section A New Section"));

        // The section repeats three times and takes ten minutes through the time picker.
        const int reps = Column(*w, QStringLiteral("REPS"));
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, reps));
        Type(QStringLiteral("3"));
        Key(Qt::Key_Return);
        const int duration = Column(*w, QStringLiteral("TIME"));
        QVERIFY(duration > 0);
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, duration));
        Key(Qt::Key_Return);
        auto *picker = qobject_cast<QTimeEdit *>(QApplication::focusWidget());
        QVERIFY(picker);
        // The time picker edits hours, minutes and seconds.
        QCOMPARE(picker->displayFormat(), QStringLiteral("H:mm:ss"));
        picker->setTime(QTime(0, 10, 0));
        Key(Qt::Key_Return);
        // Ten minutes is stored as 600 seconds.
        QCOMPARE(w->Model().Cur().W.SectionAt(0)->Duration, 600);
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));
        QCOMPARE(w->Form().sectionGroup->title(), QStringLiteral("Section A New Section (repeat 3 times)"));
        QCOMPARE(w->Form().secDurationValue->text(), QStringLiteral("10 mins"));
        // 3 repeats by 3 sets by 10 reps by 100 kg = 9000 kg. Lifts are 3*3*10 = 90, and density
        // is 9000 kg over 10 minutes = 900.
        QCOMPARE(w->Form().secVolumeValue->text(), QStringLiteral("9000 kg"));
        QCOMPARE(w->Form().secLiftsValue->text(), QStringLiteral("90 lifts"));
        QCOMPARE(w->Form().secDensityValue->text(), QStringLiteral("900 kg/min"));
        Grab(w.get(), QStringLiteral("trainlog-section"));

        // Up and Down leave the exercise cell for the rows around it.
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));
        Key(Qt::Key_Return);
        QVERIFY(w->grid()->IsEditing());
        // Line commands are disabled while an editor is open.
        QVERIFY(!w->Command(QStringLiteral("Repeat Row"))->isEnabled());
        Key(Qt::Key_Down);
        QVERIFY(!w->grid()->IsEditing());
        QCOMPARE(w->grid()->currentIndex(), w->grid()->gridModel()->index(2, 0));
        // Down left the line's exercise as it was.
        QCOMPARE(w->Model().Cur().W.SetAt(1)->WDrillID, Bench);
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));

        // Line commands need the grid's focus and no open editor.
        w->Form().nameEdit->setFocus();
        QVERIFY(!w->Command(QStringLiteral("Repeat Row"))->isEnabled());
        w->grid()->setFocus();
        QVERIFY(w->Command(QStringLiteral("Repeat Row"))->isEnabled());
        // Repeat Row duplicates the bench line, giving 3 lines with the section.
        w->Command(QStringLiteral("Repeat Row"))->trigger();
        QCOMPARE(w->Model().Cur().W.LineCount(), 3);
        w->Command(QStringLiteral("Delete Row"))->trigger();
        QCOMPARE(w->Model().Cur().W.LineCount(), 2);
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, 0));
        // Copying the section row copies the section and its line, so 2 entries.
        w->Command(QStringLiteral("Copy Row/Section"))->trigger();
        QCOMPARE(LineClipboard().size(), size_t(2));
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));
        w->Command(QStringLiteral("Move Row Down"))->trigger();
        QCOMPARE(w->grid()->CurrentLine(), 2);
        QCOMPARE(w->Model().Cur().W.SetAt(2)->WDrillID, Bench);

        // Dragging the tab onto a new template pastes its lines there.
        w->Command(QStringLiteral("New Workout Template"))->trigger();
        // Dropping tab 0 onto tab 1 pastes the log's lines into the new template.
        w->DropTab(0, 1);
        QCOMPARE(w->Model().Current(), 1);
        QCOMPARE(w->Model().Cur().W.LineCount(), 3);
        QVERIFY(prompts->shown.isEmpty());
    }

    void draggingAColumnMovesItInTheLayout()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        Show(*w);
        QHeaderView *header = w->grid()->horizontalHeader();
        // Drags the SETS header section to WEIGHT's place.
        header->moveSection(Column(*w, QStringLiteral("SETS")), Column(*w, QStringLiteral("WEIGHT")));
        // The header keeps its order; the layout (and so the captions) moved.
        QCOMPARE(header->visualIndex(1), 1);
        QCOMPARE(Column(*w, QStringLiteral("REPS")), 1);
        QCOMPARE(Column(*w, QStringLiteral("WEIGHT")), 2);
        QCOMPARE(Column(*w, QStringLiteral("SETS")), 3);
        // The workout's column map now holds the sets column at index 3, and the change marks the
        // workout as unsaved.
        QCOMPARE(w->Model().Cur().W.WCols.ColMap[3].ColID, col_sets);
        QVERIFY(w->Model().Cur().Changed);
    }

    void headerWarningsAndClosing()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        Show(*w);
        // A MET of 30 is refused on save: a message, the focus on MET, and no energy entry.
        w->Form().metEdit->setText(QStringLiteral("30"));
        w->Command(QStringLiteral("Save"))->trigger();
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Please, enter a valid MET value")});
        QCOMPARE(QApplication::focusWidget(), w->Form().metEdit);
        QCOMPARE(Entries(May(3)), QStringList());
        w->Form().metEdit->setText(QStringLiteral("5"));

        w->Form().durationEdit->setText(QStringLiteral("4x"));
        // A duration that isn't numeric is reported as soon as it is edited.
        Q_EMIT w->Form().durationEdit->textEdited(QStringLiteral("4x"));
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please select a numeric value for the workout duration!"));
        w->Form().durationEdit->setText(QStringLiteral("40"));

        // A typed name stays when the date changes; the template needs a name.
        w->Form().nameEdit->setText(QStringLiteral("Legs"));
        // textEdited marks the name as typed, so a date change doesn't replace it.
        Q_EMIT w->Form().nameEdit->textEdited(QStringLiteral("Legs"));
        w->Command(QStringLiteral("New Workout Template"))->trigger();
        // With the name cleared, leaving the template tab is refused with a message, and the tab
        // stays at 1.
        w->Form().nameEdit->clear();
        w->Form().tabs->setCurrentIndex(0);
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter a name for the workout template!"));
        QCOMPARE(w->Form().tabs->currentIndex(), 1);
        w->Form().nameEdit->setText(QStringLiteral("Upper body"));
        Q_EMIT w->Form().nameEdit->textEdited(QStringLiteral("Upper body"));
        QCOMPARE(w->Form().tabs->tabText(1), QStringLiteral("Upper body"));
        w->Form().tabs->setCurrentIndex(0);
        // The first workout kept its typed name.
        QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Legs"));

        // OK asks about each changed workout, the last first.
        prompts->answers = {test::ScriptedPrompter::Answer::Yes, test::ScriptedPrompter::Answer::No};
        // Yes answers the template's question and No answers Legs'. Only the template is saved,
        // and 3 May gets no entry.
        w->accept();
        QCOMPARE(prompts->shown.mid(prompts->shown.size() - 2),
                 (QStringList{QStringLiteral("Upper body is not saved. Do you want to save it now?"),
                              QStringLiteral("Legs is not saved. Do you want to save it now?")}));
        QCOMPARE(Templates().size(), size_t(1));
        QCOMPARE(Templates()[0].Name, QStringLiteral("Upper body"));
        QCOMPARE(Entries(May(3)), QStringList());
    }

    void deletingRenumbersAndPrinting()
    {
        LogWorkout(QStringLiteral("Push"), May(3));
        LogWorkout(QStringLiteral("Pull"), May(3));
        test::ScopedPrompter prompts;
        m_dialogDays.clear();
        // This runner picks index 0, so Push opens.
        OpenWorkoutDialog::Runner() = [](QWidget *, double day) -> std::optional<TWorkoutPick> {
            return TWorkoutPick{false, day, 0};
        };
        auto w = Window(May(3));
        QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Push"));

        // Printing shows the workout with its name and notes escaped.
        w->Form().notesEdit->setPlainText(QStringLiteral("<heavy> & fast"));
        QString page;
        const TrainLogWindow::TShowReport viewer = TrainLogWindow::ReportShower();
        TrainLogWindow::ReportShower() = [&page](TMyReport &report, QWidget *) { page = report.PageText(); };
        w->Command(QStringLiteral("Print"))->trigger();
        TrainLogWindow::ReportShower() = viewer;
        QVERIFY(page.contains(QStringLiteral("<h1>Push</h1>")));
        QVERIFY(page.contains(QStringLiteral("&lt;heavy&gt; &amp; fast<br>")));
        QVERIFY(page.contains(QStringLiteral("Total Volume")));

        // Yes confirms the deletion.
        prompts->answers = {test::ScriptedPrompter::Answer::Yes};
        w->Command(QStringLiteral("Delete"))->trigger();
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Do you really want to delete Push?")});
        // Only Pull remains, as the day's single entry and logged workout.
        QCOMPARE(Entries(May(3)), QStringList{QStringLiteral("1:Pull")});
        QCOMPARE(LoggedWorkouts(May(3))->Workouts.size(), size_t(1));
        // The tab closed without a save question; a new workout took its place.
        QCOMPARE(w->Model().Count(), 1);
        QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Workout Log ") + FormatDateShort(May(3)));
    }
};

QTEST_MAIN(TestTrainLog)
#include "test_trainlog.moc"
