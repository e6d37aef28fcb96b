// "Training Graphs" over a scripted month of workouts: every graph plots the
// points the core computes, for all exercises and for a chosen one; the
// period from presets and dates, the refusals, zoom, scroll and printing.
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "../../core/training/WorkoutBuilders.h"

#include "core/energy/PhasesStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/DrillPR.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainGraphs.h"
#include "ui/app/MainActions.h"
#include "ui/controls/MyDate.h"
#include "ui/energy/BodyChart.h"
#include "ui/training/TrainGraphsWindow.h"
#include "ui/training/TrainingScreens.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QChart>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using namespace korvane::test_workouts;

namespace {

// Ids of the three exercises that init adds as drills; the same ids form the exercise list passed
// to BuildTrainGraph.
constexpr int32_t Bench = 900001;
constexpr int32_t Run = 900002;
constexpr int32_t Plank = 900003;

// Day number of a May 2025 date. May(1) and May(31) bound the "Last month" period that every graph
// is checked over.
double May(int d)
{
    return DateToDayNumber(QDate(2025, 5, d));
}

// Puts one exercise into the drill lists, and ownership of the new TDrill moves to
// AddDrillToLists. The TDM kind (weight, distance and time, or time) decides which values its
// logged lines carry into the graphs.
void AddDrill(int32_t id, const QString &name, TDM kind)
{
    auto drill = std::make_unique<TDrill>();
    drill->DID = id;
    drill->Name = name;
    drill->DrillTDM = kind;
    AddDrillToLists(std::move(drill));
}

/** The points a chart's series shows: a line's points, or each bar's top, at the days they stand in. */
std::vector<TGraphPoint> Plotted(QChart *chart)
{
    // Stays empty unless the chart has exactly one series, so SamePoints fails against any
    // non-empty expected list.
    std::vector<TGraphPoint> points;
    const QList<QAbstractSeries *> series = chart->series();
    if (series.size() != 1)
        return points;
    // Line series keep x as milliseconds since the epoch. Converting back to a day number and
    // through DayOf gives the day the core's points use.
    if (auto *line = qobject_cast<QLineSeries *>(series.first())) {
        for (const QPointF &p : line->points())
            points.push_back({DayOf(DateTimeToDayNumber(QDateTime::fromMSecsSinceEpoch(qint64(p.x())))), p.y()});
    } else if (auto *bars = qobject_cast<QAreaSeries *>(series.first())) {
        // Each bar is four points: up at its left, across its top, down at its right.
        const QList<QPointF> outline = bars->upperSeries()->points();
        // Reads only whole groups of four points: an outline of 9 points yields two bars, and the
        // ninth point is ignored.
        for (qsizetype i = 0; i + 3 < outline.size(); i += 4) {
            // A bar stands at the middle of its top edge. A top running from x=a to x=b is read at
            // (a+b)/2, then turned into a day.
            const double centre = (outline[i + 1].x() + outline[i + 2].x()) / 2;
            const double day = DateTimeToDayNumber(QDateTime::fromMSecsSinceEpoch(qint64(centre)));
            // The bar's value is the height of its top-left corner.
            points.push_back({DayOf(day), outline[i + 1].y()});
        }
    }
    return points;
}

} // namespace

// Before each test function, init builds a user, three exercises, a bench record and a month of
// logged workouts. After each one, cleanup frees the drill database and tears the user down again.
class TestTrainGraphs : public QObject
{
    Q_OBJECT

private:
    // Sets up the user data in init and removes it in cleanup, so each test function starts from
    // the same data.
    test::UserFixture m_user;

    // Finds the window's controls by object name. A name that isn't found leaves a null pointer,
    // which the first test checks for all eleven at once.
    struct Form
    {
        explicit Form(QWidget &w)
            : from(w.findChild<TMyDate *>(QStringLiteral("fromField"))),
              to(w.findChild<TMyDate *>(QStringLiteral("toField"))),
              presets(w.findChild<QListWidget *>(QStringLiteral("presetList"))),
              phases(w.findChild<QPushButton *>(QStringLiteral("phasesButton"))),
              all(w.findChild<QRadioButton *>(QStringLiteral("allRadio"))),
              specify(w.findChild<QRadioButton *>(QStringLiteral("specifyRadio"))),
              listCaption(w.findChild<QLabel *>(QStringLiteral("exercisesLabel"))),
              exercises(w.findChild<QListWidget *>(QStringLiteral("exerciseList"))),
              graph(w.findChild<QComboBox *>(QStringLiteral("graphCombo"))),
              distance(w.findChild<QComboBox *>(QStringLiteral("distanceCombo"))),
              graphButton(w.findChild<QPushButton *>(QStringLiteral("graphButton")))
        {}
        TMyDate *from;
        TMyDate *to;
        QListWidget *presets;
        QPushButton *phases;
        QRadioButton *all;
        QRadioButton *specify;
        QLabel *listCaption;
        QListWidget *exercises;
        QComboBox *graph;
        QComboBox *distance;
        QPushButton *graphButton;
    };

    /** The chart shows @p expected: same days and values, in order. */
    static bool SamePoints(const std::vector<TGraphPoint> &shown, const std::vector<TGraphPoint> &expected)
    {
        // A size mismatch fails at once. Days may differ by up to 1e-6 and values by up to 1e-9,
        // which absorbs rounding from the millisecond round trip.
        if (shown.size() != expected.size())
            return false;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (std::abs(shown[i].Day - expected[i].Day) > 1e-6 || std::abs(shown[i].Value - expected[i].Value) > 1e-9)
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void init()
    {
        // Data runs from 1 April to 15 June 2025. With Monday as the first weekday, the window's
        // "This week" opens on 9 to 15 June, as the first test checks.
        m_user.SetUp(QDate(2025, 4, 1), QDate(2025, 6, 15), 82);
        // The "This week" dates checked in the first test depend on weeks starting on Monday.
        Configurator().SetFirstDOW(Monday);
        // Emptied before the three exercises are added, so no drill from an earlier test function
        // shows up in the lists.
        FreeDrillDB();
        AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(Run, QStringLiteral("Run"), tdmDistanceTime);
        AddDrill(Plank, QStringLiteral("Plank"), tdmTime);
        // A 100 kg by 5 record dated 1 May. The 80%1RM lift on 12 May resolves against it, so that
        // lift has a weight the graphs can plot.
        TDrillPR pr;
        pr.DrillID = Bench;
        pr.PRDate = May(1);
        pr.PRWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
        pr.PRReps = 5;
        StorePR(pr);

        // Bench is logged on 5, 7, 12 and 28 May and on 2 June. Run is logged on 5, 12 and 20 May,
        // and Plank on 7 May. 5 May and 28 May each hold two workouts.
        Log(May(5), 45, Lift(Bench, 3, "5", "100"));
        Log(May(5), 30, Cover(Run, -1, 5000, tdtMeters, 1650));
        Log(May(7), 40, korvane::test_workouts::Section(2), Lift(Bench, 2, "8", "80"),
            Cover(Plank, 3, -1, tdtMeters, 60));
        Log(May(12), 60, Lift(Bench, 5, "5", "80%1RM"), Cover(Run, -1, 10000, tdtMeters, 3300));
        Log(May(20), 25, Cover(Run, 3, 400, tdtMeters, 90));
        Log(May(28), 30, Lift(Bench, 1, "5", "105"));
        // A second workout on the same day. The volume graph shows it as its own bar carrying the
        // day's total, 5*105 + 3*110 = 855.
        Log(May(28), 20, Lift(Bench, 1, "3", "110"));
        // 2 June lies outside "Last month", so it appears in none of the May graphs but still sets
        // the right end of the date axis.
        Log(DateToDayNumber(QDate(2025, 6, 2)), 30, Lift(Bench, 1, "1", "115"));
    }

    void cleanup()
    {
        // Frees the drills before the user's data goes, matching the order of init in reverse.
        FreeDrillDB();
        m_user.TearDown();
    }

    void everyGraphPlotsTheCorePoints()
    {
        test::ScopedPrompter prompts;
        // Registers the training screens, so the graph action has a screen to open.
        RegisterTrainingScreens();
        QVERIFY(bool(ScreenFor(TActionId::TrainGraphAction)));

        TrainGraphsWindow w;
        Form f(w);
        // All eleven named controls must exist; the later steps dereference them without further
        // checks.
        QVERIFY(f.from && f.to && f.presets && f.phases && f.all && f.specify && f.listCaption && f.exercises
                && f.graph && f.distance && f.graphButton);
        QCOMPARE(w.windowTitle(), QStringLiteral("Training Graphs"));
        QCOMPARE(f.from->text(), QStringLiteral("9 June 2025")); // "This week", Monday to Sunday
        QCOMPARE(f.to->text(), QStringLiteral("15 June 2025"));
        QCOMPARE(f.graph->currentText(), QStringLiteral("Volume"));
        QCOMPARE(f.distance->currentText(), QStringLiteral("kilometers"));
        QVERIFY(!f.phases->isEnabled()); // no phases
        QVERIFY(f.all->isChecked());
        QVERIFY(!f.exercises->isEnabled());
        // "This week" holds no workouts, so the exercise list is empty and disabled while "All" is
        // checked.
        QCOMPARE(f.exercises->count(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Every control in the window carries an object name.
        QCOMPARE(test::UnnamedControls(&w), QStringList());
        QVERIFY(f.graphButton->isDefault());

        // "Last month": May, and the exercises done in it.
        f.presets->setCurrentRow(4);
        QCOMPARE(f.from->text(), QStringLiteral("1 May 2025"));
        QCOMPARE(f.to->text(), QStringLiteral("31 May 2025"));
        QCOMPARE(f.listCaption->text(), QStringLiteral("&Exercises done from 1 May 2025 to 31 May 2025"));
        // Bench Press, Run and Plank are all done in May, so all three are listed.
        QCOMPARE(f.exercises->count(), 3);
        QCOMPARE(f.exercises->item(0)->text(), QStringLiteral("Bench Press"));
        QCOMPARE(f.exercises->item(1)->text(), QStringLiteral("Run"));
        QCOMPARE(f.exercises->item(2)->text(), QStringLiteral("Plank"));

        const QList<int32_t> all = {Bench, Run, Plank};
        // Each graph kind is drawn through the window and compared with BuildTrainGraph for May,
        // all three exercises, metric units and kilometres, the window's defaults checked above.
        for (int g = 0; g < TrainGraphCount; ++g) {
            f.graph->setCurrentIndex(g);
            f.graphButton->click();
            const TTrainGraphData expected =
                BuildTrainGraph(TTrainGraph(g), May(1), May(31), all, msMetric, tdtKM);
            // An empty expected list would let an empty chart pass, so each graph must have points
            // of its own.
            QVERIFY2(!expected.Points.empty(), qPrintable(expected.Title));
            QVERIFY2(SamePoints(Plotted(w.Chart()), expected.Points), qPrintable(expected.Title));
            QCOMPARE(w.Chart()->title(), expected.Title);
            QCOMPARE(w.Chart()->series().first()->name(), expected.SeriesTitle);
            auto *y = qobject_cast<QValueAxis *>(w.Chart()->axes(Qt::Vertical).first());
            QCOMPARE(y->titleText(), expected.AxisTitle);
            // The value axis starts at zero for every graph.
            QCOMPARE(y->min(), 0.0);
            auto *x = qobject_cast<QDateTimeAxis *>(w.Chart()->axes(Qt::Horizontal).first());
            // From the start of 1 May over 8 steps of 4 days, a tick at each step.
            QCOMPARE(x->min(), QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
            // 1 May plus 8 steps of 4 days is 2 June, 32 days on, one day past the period's end.
            QCOMPARE(x->max(), QDateTime(QDate(2025, 6, 2), QTime(0, 0)));
            // Nine ticks: one at the start and one after each of the 8 steps.
            QCOMPARE(x->tickCount(), 9);
            QTest::qWait(20); // the chart lays itself out
            test::MaybeGrab(&w, QStringLiteral("traingraphs-%1").arg(g));
        }
        // No graph raised a message.
        QVERIFY(prompts->shown.isEmpty());

        // The volume graph, looked at in both sizes.
        w.ChooseGraph(TTrainGraph::Volume);
        QVERIFY(w.DrawGraph());
        QCOMPARE(w.Drawn().Points.size(), size_t(6)); // 28 May: two bars, the second the day's total
        // The second 28 May bar carries the day's total: 5*105 + 3*110 = 855.
        QCOMPARE(w.Drawn().Points[5].Value, 5 * 105.0 + 3 * 110);
        QTest::qWait(20);
        test::MaybeGrab(&w, QStringLiteral("traingraphs"));
        // The same graph is grabbed again at a larger size to check the layout.
        w.resize(1280, 800);
        QTest::qWait(20);
        test::MaybeGrab(&w, QStringLiteral("traingraphs-1280x800"));

        // Zooming in and scrolling change the visible range; resetting restores it.
        auto *x = qobject_cast<QDateTimeAxis *>(w.Chart()->axes(Qt::Horizontal).first());
        const QDateTime min = x->min();
        w.ZoomIn();
        // Zooming in moves the left edge of the axis later.
        QVERIFY(x->min() > min);
        w.findChild<QPushButton *>(QStringLiteral("leftButton"))->click();
        w.ZoomOut();
        // Reset must bring back the exact minimum, even after a scroll left and a zoom out.
        w.findChild<QPushButton *>(QStringLiteral("resetZoomButton"))->click();
        QCOMPARE(x->min(), min);

        QTemporaryDir out;
        // The scripted prompter answers the print dialog with a PDF path in the temporary folder.
        prompts->printFile = out.filePath(QStringLiteral("graph.pdf"));
        w.findChild<QPushButton *>(QStringLiteral("printButton"))->click();
        // A file of more than 1000 bytes rules out an empty or failed write.
        QVERIFY(QFileInfo(prompts->printFile).size() > 1000);
        // The only message is the print dialog itself.
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Print")}); // no printing error
    }

    void chosenExercisesAndRefusals()
    {
        test::ScopedPrompter prompts;
        TrainGraphsWindow w;
        Form f(w);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The same refusal is used both for a period with no workouts and for "Specify" with
        // nothing selected.
        const QString none = QStringLiteral("There are no selected or logged exercises for the selected period");

        // "This week" has no workouts.
        QVERIFY(!w.DrawGraph());
        QCOMPARE(prompts->shown, QStringList{none});

        // Typed dates list the exercises of their period.
        f.from->setText(QStringLiteral("1 May 2025"));
        // ReadField takes the typed text as the date, which refreshes the caption and the exercise
        // list.
        f.from->ReadField();
        // "To Date" keeps its 15 June default, and the caption gives it a short month name.
        QCOMPARE(f.listCaption->text(), QStringLiteral("&Exercises done from 1 May 2025 to 15 Jun 2025"));
        QCOMPARE(f.exercises->count(), 3);
        f.to->setText(QStringLiteral("10 May 2025"));
        f.to->ReadField();
        QCOMPARE(f.listCaption->text(), QStringLiteral("&Exercises done from 1 May 2025 to 10 May 2025"));
        // All three exercises fall by 10 May: Bench and Run on 5 May, Plank on 7 May.
        QCOMPARE(f.exercises->count(), 3);

        // Specified but none selected, then the run alone, in miles.
        f.specify->setChecked(true);
        QVERIFY(f.exercises->isEnabled());
        f.graph->setCurrentIndex(int(TTrainGraph::Distance));
        f.distance->setCurrentIndex(0); // miles
        // "Specify" with no selection counts as no exercises, so the drawing is refused. The focus
        // goes to the list so a choice can be made.
        QVERIFY(!w.DrawGraph());
        QCOMPARE(prompts->shown.last(), none);
        QCOMPARE(QApplication::focusWidget(), f.exercises);
        // Row 1 is Run, in the listing order checked in the first test.
        f.exercises->item(1)->setSelected(true);
        QVERIFY(w.DrawGraph());
        // The expected points for Run alone up to 10 May, with distances in miles.
        const TTrainGraphData run = BuildTrainGraph(TTrainGraph::Distance, May(1), May(10), {Run}, msMetric, tdtMiles);
        QCOMPARE(run.Points.size(), size_t(1)); // 5 May: none after the bench workout, one after the run
        QVERIFY(SamePoints(Plotted(w.Chart()), run.Points));
        QCOMPARE(w.Chart()->axes(Qt::Vertical).first()->titleText(), QStringLiteral("Distance in miles"));

        // A later period keeps the selection of an exercise it still lists.
        f.to->SetDate(May(31));
        f.to->ReadField();
        // Run is still listed for the longer period, so its selection survives the list being
        // rebuilt.
        QVERIFY(f.exercises->item(1)->isSelected());
        QVERIFY(w.DrawGraph());
        QVERIFY(SamePoints(Plotted(w.Chart()),
                           BuildTrainGraph(TTrainGraph::Distance, May(1), May(31), {Run}, msMetric, tdtMiles).Points));

        // Turned round: refused, the focus on "From Date", the chart kept.
        const qsizetype shown = prompts->shown.size();
        // "From Date" is now after "To Date", a turned-round period.
        f.from->SetDate(May(31));
        f.to->SetDate(May(1));
        QVERIFY(!w.DrawGraph());
        // Exactly one new message: the date refusal, and no "no exercises" message after it.
        QCOMPARE(prompts->shown.size(), shown + 1);
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, select a \"From Date\" that is before \"To Date\""));
        QCOMPARE(QApplication::focusWidget(), f.from);
        // With the dates turned round, the caption drops its period.
        QCOMPARE(f.listCaption->text(), QStringLiteral("&Exercises"));
        // The chart still shows the last graph drawn, the miles axis of the run.
        QCOMPARE(w.Chart()->axes(Qt::Vertical).first()->titleText(), QStringLiteral("Distance in miles"));
    }

    void aPhaseSetsThePeriod()
    {
        // A phase from 3 to 14 May, saved as a dated record on 3 May. Its presence enables the
        // phases button.
        auto phase = std::make_unique<TPhaseStat>();
        phase->PhaseName = QStringLiteral("Base");
        phase->EndDate = May(14);
        AddDatedRecord(std::move(phase), TPhaseStat::Kind, May(3))->Save();
        TrainGraphsWindow w;
        Form f(w);
        QVERIFY(f.phases->isEnabled());
        // The selector offers the one phase; OK takes it.
        QTimer::singleShot(0, &w, [] {
            // Queued with singleShot(0), so it runs inside the modal loop that the click starts.
            // Accepting the selector takes its one phase.
            if (auto *selector = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                selector->accept();
        });
        f.phases->click();
        QCOMPARE(f.from->text(), QStringLiteral("3 May 2025"));
        QCOMPARE(f.to->text(), QStringLiteral("14 May 2025"));
        QCOMPARE(f.listCaption->text(), QStringLiteral("&Exercises done from 3 May 2025 to 14 May 2025"));
        // All three exercises were done between 3 and 14 May.
        QCOMPARE(f.exercises->count(), 3);
    }
};

// Qt Test creates the application and runs each private slot, with init before and cleanup after
// each test function.
QTEST_MAIN(TestTrainGraphs)
#include "test_traingraphs.moc"
