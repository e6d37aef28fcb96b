// The training log window: which workouts it opens on a day, the tab limit,
// a workout typed into the grid with the keyboard alone, saving with the
// day's energy entry, deleting with renumbering, the section summary and
// the print-out.
#include "ScriptedPrompter.h"
#include "TrainingWindowSupport.h"

#include "core/app/Clock.h"
#include "core/app/DataFolder.h"
#include "core/app/DateTimeText.h"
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
#include "ui/training/OpenWorkoutDialog.h"
#include "ui/training/TrainLogWindow.h"
#include "ui/training/WorkoutGrid.h"
#include "ui_OpenWorkoutDialog.h"
#include "ui_TrainLogWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using korvane::ui::test::AddDrill;

namespace {

constexpr int32_t Curl = 30;
constexpr int32_t Bench = 31;
constexpr int32_t Lunge = 32;

double May(int day)
{
    return DateToDayNumber(QDate(2015, 5, day));
}

void LogWorkout(const QString &name, double day)
{
    TWorkout w;
    w.Name = name;
    w.WDate = day;
    w.Duration = 30;
    SaveLoggedWorkout(w, -1, -1);
}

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
    return std::make_unique<TrainLogWindow>(day, nullptr, [](double) { return 1440.0; });
}

} // namespace

class TestTrainLog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TFixedClock> m_clock;
    QList<double> m_dialogDays;

    static void Grab(QWidget *w, const QString &name)
    {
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
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, c.toLatin1());
            QCoreApplication::processEvents();
        }
    }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, key, modifiers);
        // The grid commits an edit ended by Enter through the event loop.
        QCoreApplication::processEvents();
    }

    static void Show(TrainLogWindow &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grid()->setFocus();
    }

    static QString Cell(TrainLogWindow &w, int row, int column)
    {
        return w.grid()->gridModel()->index(row, column).data().toString();
    }

    /** The visible column of a caption. */
    static int Column(TrainLogWindow &w, const QString &caption)
    {
        WorkoutGridModel *m = w.grid()->gridModel();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
                return c;
        }
        return -1;
    }

    /** Types a line into row @p row: exercise by type-ahead, then sets, reps and weight, each ended by Enter. */
    static void TypeLine(TrainLogWindow &w, int row, const QString &prefix, const QString &sets, const QString &reps,
                         const QString &weight)
    {
        w.grid()->setCurrentIndex(w.grid()->gridModel()->index(row, 0));
        Key(Qt::Key_Return);
        QVERIFY(w.grid()->IsEditing());
        Type(prefix);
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
        SetDataFolder(m_dir->path());
        QDir(m_dir->path()).mkpath(QStringLiteral("user"));
        m_clock = std::make_unique<TFixedClock>(QDate(2015, 5, 1));
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        RegisterEnergyRecordKinds();
        RegisterTrainingRecordKinds();
        OpenDatedRecords(m_dir->filePath(QStringLiteral("user")));
        TrainOptions() = TTrainOpt();
        AddDrill(Curl, QStringLiteral("Barbell Curl"), tdmWeight);
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(Lunge, QStringLiteral("Lunge"), tdmWeight, tlUnilateral);
        TDrillPR pr;
        pr.DrillID = Bench;
        pr.PRDate = May(1) - 30;
        pr.PRWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
        pr.PRReps = 5;
        StorePR(pr);
        m_dialogDays.clear();
        OpenWorkoutDialog::Runner() = [this](QWidget *, double day) -> std::optional<TWorkoutPick> {
            m_dialogDays << day;
            return TWorkoutPick{false, day, 1};
        };
        LineClipboard().clear();
    }

    void cleanup()
    {
        OpenWorkoutDialog::Runner() = [](QWidget *parent, double day) -> std::optional<TWorkoutPick> {
            OpenWorkoutDialog dialog(day, parent);
            return dialog.exec() == QDialog::Accepted ? dialog.Selected() : std::nullopt;
        };
        LineClipboard().clear();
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
            auto w = Window(May(3));
            QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Push"));
            QVERIFY(m_dialogDays.isEmpty());
        }
        LogWorkout(QStringLiteral("Pull"), May(3));
        {
            auto w = Window(May(3));
            QCOMPARE(m_dialogDays, QList<double>{May(3)});
            QCOMPARE(w->Model().Count(), 1);
            QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Pull"));
        }

        // The dialog itself lists the day's workouts and enables Open for one selection.
        OpenWorkoutDialog dialog(May(3));
        QCOMPARE(dialog.loggedList()->topLevelItemCount(), 2);
        QCOMPARE(dialog.loggedList()->topLevelItem(1)->text(1), QStringLiteral("30 mins"));
        dialog.loggedList()->clearSelection();
        QVERIFY(!dialog.openButton()->isEnabled());
        dialog.loggedList()->topLevelItem(1)->setSelected(true);
        QVERIFY(dialog.openButton()->isEnabled());
        QCOMPARE(dialog.Selected()->Position, 1);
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
        for (int i = 1; i < MaxOpenWorkouts; ++i) {
            QVERIFY(w->Command(QStringLiteral("New Workout Template"))->isEnabled());
            w->Command(QStringLiteral("New Workout Template"))->trigger();
        }
        QCOMPARE(w->Form().tabs->count(), MaxOpenWorkouts);
        for (const char *caption : {"New Workout", "New Workout Template", "Open a Workout/Template..."})
            QVERIFY(!w->Command(QString::fromLatin1(caption))->isEnabled());
        w->Command(QStringLiteral("Close"))->trigger();
        QCOMPARE(w->Form().tabs->count(), MaxOpenWorkouts - 1);
        QVERIFY(w->Command(QStringLiteral("New Workout"))->isEnabled());
        QVERIFY(prompts->shown.isEmpty());
    }

    void workoutTypedIntoTheGrid()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        Show(*w);
        const int exercise = Column(*w, QStringLiteral("SECTION/EXERCISE (Limb)"));
        const int weight = Column(*w, QStringLiteral("WEIGHT"));
        QCOMPARE(exercise, 0);
        QVERIFY(weight > 0);

        // "Ben" completes Bench Press (after Barbell Curl); Enter moves on to the sets.
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, 0));
        Key(Qt::Key_Return);
        Type(QStringLiteral("Bx"));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Barbell Curl"));
        // Backspace takes the completed part away; typing on completes again.
        Key(Qt::Key_Backspace);
        QCOMPARE(editor->text(), QStringLiteral("B"));
        Type(QStringLiteral("en"));
        QCOMPARE(editor->text(), QStringLiteral("Bench Press"));
        QCOMPARE(editor->selectedText(), QStringLiteral("ch Press"));
        test::MaybeGrab(w.get(), QStringLiteral("trainlog-typeahead"));
        Key(Qt::Key_Return);
        QCOMPARE(w->grid()->currentIndex().column(), Column(*w, QStringLiteral("SETS")));
        Type(QStringLiteral("3+1"));
        Key(Qt::Key_Return);
        Type(QStringLiteral("5"));
        Key(Qt::Key_Return);
        QCOMPARE(w->grid()->currentIndex().column(), weight);
        Type(QStringLiteral("100kg"));
        Key(Qt::Key_Return);

        TypeLine(*w, 1, QStringLiteral("Ben"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("80%1RM"));
        TypeLine(*w, 2, QStringLiteral("Bar"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("66 lbs"));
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
        QCOMPARE(Cell(*w, 0, Column(*w, QStringLiteral("VOLUME"))), QStringLiteral("2000 kg"));
        QVERIFY(w->Model().Cur().Changed);
        QCOMPARE(w->Form().liftsValue->text(), QStringLiteral("65 lifts"));
        QCOMPARE(w->Form().volumeValue->text(),
                 QStringLiteral("%1 kg").arg(std::llround(2000 + 5 * 90.009 + 2 * 10 * 66 / 2.2 + 2 * 10 * 20)));

        // Header: MET preset and duration give the energy.
        w->Form().metNameBox->setCurrentIndex(1);
        QCOMPARE(w->Form().metEdit->text(), QStringLiteral("6"));
        w->Form().durationEdit->setText(QStringLiteral("60"));
        Q_EMIT w->Form().durationEdit->textEdited(QStringLiteral("60"));
        QCOMPARE(w->Form().totalValue->text(), QStringLiteral("360 cals"));
        QCOMPARE(w->Form().additionalValue->text(), QStringLiteral("288 cals"));
        QCOMPARE(w->Form().densityValue->text(), QStringLiteral("%1 kg/min").arg(std::llround(3451.0 / 60)));
        Grab(w.get(), QStringLiteral("trainlog-typed"));

        // Saving gives the day its exercise entry.
        w->Command(QStringLiteral("Save"))->trigger();
        QVERIFY(!w->Model().Cur().Changed);
        QCOMPARE(Entries(May(3)), QStringList{QStringLiteral("1:Workout Log ") + FormatDateShort(May(3))});
        TDBC *energy = FindDatedRecord(TCalStat::Kind, May(3));
        QCOMPARE(CalStatOf(energy).SECE[0]->secMET, 6.0f);
        QCOMPARE(CalStatOf(energy).SECE[0]->secDUR, 60);
        QCOMPARE(LoggedWorkouts(May(3))->Workouts.at(0).LineCount(), 4);

        // A template keeps the relative weight.
        w->Command(QStringLiteral("New Workout Template"))->trigger();
        QVERIFY(!w->Form().dateEdit->isVisible());
        w->grid()->setFocus();
        TypeLine(*w, 0, QStringLiteral("Ben"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("80%1RM"));
        QCOMPARE(w->Model().Cur().W.SetAt(0)->WWeight.Quant, QStringLiteral("80%1RM"));
        QCOMPARE(Cell(*w, 0, weight), QStringLiteral("80%1RM"));

        // An exercise editor left for another field closes, keeping the exercise.
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));
        Key(Qt::Key_Return);
        Type(QStringLiteral("Lu"));
        QVERIFY(w->grid()->IsEditing());
        w->Form().notesEdit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(!w->grid()->IsEditing());
        QCOMPARE(Cell(*w, 1, exercise), QStringLiteral("Lunge (Left)"));
        QVERIFY(w->Form().notesEdit->hasFocus());
        QCOMPARE(w->Form().tabs->tabText(1), QStringLiteral("A New Workout Template"));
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
        QCOMPARE(picker->displayFormat(), QStringLiteral("H:mm:ss"));
        picker->setTime(QTime(0, 10, 0));
        Key(Qt::Key_Return);
        QCOMPARE(w->Model().Cur().W.SectionAt(0)->Duration, 600);
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));
        QCOMPARE(w->Form().sectionGroup->title(), QStringLiteral("Section A New Section (repeat 3 times)"));
        QCOMPARE(w->Form().secDurationValue->text(), QStringLiteral("10 mins"));
        QCOMPARE(w->Form().secVolumeValue->text(), QStringLiteral("9000 kg"));
        QCOMPARE(w->Form().secLiftsValue->text(), QStringLiteral("90 lifts"));
        QCOMPARE(w->Form().secDensityValue->text(), QStringLiteral("900 kg/min"));
        Grab(w.get(), QStringLiteral("trainlog-section"));

        // Up and Down leave the exercise cell for the rows around it.
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));
        Key(Qt::Key_Return);
        QVERIFY(w->grid()->IsEditing());
        QVERIFY(!w->Command(QStringLiteral("Repeat Row"))->isEnabled());
        Key(Qt::Key_Down);
        QVERIFY(!w->grid()->IsEditing());
        QCOMPARE(w->grid()->currentIndex(), w->grid()->gridModel()->index(2, 0));
        QCOMPARE(w->Model().Cur().W.SetAt(1)->WDrillID, Bench);
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));

        // Line commands need the grid's focus and no open editor.
        w->Form().nameEdit->setFocus();
        QVERIFY(!w->Command(QStringLiteral("Repeat Row"))->isEnabled());
        w->grid()->setFocus();
        QVERIFY(w->Command(QStringLiteral("Repeat Row"))->isEnabled());
        w->Command(QStringLiteral("Repeat Row"))->trigger();
        QCOMPARE(w->Model().Cur().W.LineCount(), 3);
        w->Command(QStringLiteral("Delete Row"))->trigger();
        QCOMPARE(w->Model().Cur().W.LineCount(), 2);
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, 0));
        w->Command(QStringLiteral("Copy Row/Section"))->trigger();
        QCOMPARE(LineClipboard().size(), size_t(2));
        w->grid()->setCurrentIndex(w->grid()->gridModel()->index(1, 0));
        w->Command(QStringLiteral("Move Row Down"))->trigger();
        QCOMPARE(w->grid()->CurrentLine(), 2);
        QCOMPARE(w->Model().Cur().W.SetAt(2)->WDrillID, Bench);

        // Dragging the tab onto a new template pastes its lines there.
        w->Command(QStringLiteral("New Workout Template"))->trigger();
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
        header->moveSection(Column(*w, QStringLiteral("SETS")), Column(*w, QStringLiteral("WEIGHT")));
        // The header keeps its order; the layout (and so the captions) moved.
        QCOMPARE(header->visualIndex(1), 1);
        QCOMPARE(Column(*w, QStringLiteral("REPS")), 1);
        QCOMPARE(Column(*w, QStringLiteral("WEIGHT")), 2);
        QCOMPARE(Column(*w, QStringLiteral("SETS")), 3);
        QCOMPARE(w->Model().Cur().W.WCols.ColMap[3].ColID, col_sets);
        QVERIFY(w->Model().Cur().Changed);
    }

    void headerWarningsAndClosing()
    {
        test::ScopedPrompter prompts;
        auto w = Window(May(3));
        Show(*w);
        w->Form().metEdit->setText(QStringLiteral("30"));
        w->Command(QStringLiteral("Save"))->trigger();
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Please, enter a valid MET value")});
        QCOMPARE(QApplication::focusWidget(), w->Form().metEdit);
        QCOMPARE(Entries(May(3)), QStringList());
        w->Form().metEdit->setText(QStringLiteral("5"));

        w->Form().durationEdit->setText(QStringLiteral("4x"));
        Q_EMIT w->Form().durationEdit->textEdited(QStringLiteral("4x"));
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please select a numeric value for the workout duration!"));
        w->Form().durationEdit->setText(QStringLiteral("40"));

        // A typed name stays when the date changes; the template needs a name.
        w->Form().nameEdit->setText(QStringLiteral("Legs"));
        Q_EMIT w->Form().nameEdit->textEdited(QStringLiteral("Legs"));
        w->Command(QStringLiteral("New Workout Template"))->trigger();
        w->Form().nameEdit->clear();
        w->Form().tabs->setCurrentIndex(0);
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter a name for the workout template!"));
        QCOMPARE(w->Form().tabs->currentIndex(), 1);
        w->Form().nameEdit->setText(QStringLiteral("Upper body"));
        Q_EMIT w->Form().nameEdit->textEdited(QStringLiteral("Upper body"));
        QCOMPARE(w->Form().tabs->tabText(1), QStringLiteral("Upper body"));
        w->Form().tabs->setCurrentIndex(0);
        QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Legs"));

        // OK asks about each changed workout, the last first.
        prompts->answers = {test::ScriptedPrompter::Answer::Yes, test::ScriptedPrompter::Answer::No};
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

        prompts->answers = {test::ScriptedPrompter::Answer::Yes};
        w->Command(QStringLiteral("Delete"))->trigger();
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Do you really want to delete Push?")});
        QCOMPARE(Entries(May(3)), QStringList{QStringLiteral("1:Pull")});
        QCOMPARE(LoggedWorkouts(May(3))->Workouts.size(), size_t(1));
        // The tab closed without a save question; a new workout took its place.
        QCOMPARE(w->Model().Count(), 1);
        QCOMPARE(w->Form().nameEdit->text(), QStringLiteral("Workout Log ") + FormatDateShort(May(3)));
    }
};

QTEST_MAIN(TestTrainLog)
#include "test_trainlog.moc"
