/*
 * Exercises the graphs window over the body-records fixture: the period fields, the preset list,
 * the graph lists on each tab, the drawn chart and printing. ChooseGraph picks a tab and row.
 * DrawGraph builds a TGraphData for the period and renders it into the chart. Drawn returns that
 * data, so the tests can compare series with the chart's axes and with core figures from
 * ComputeCheckIn and MetabolismSeries. Zoom, scroll and print act on the last drawn graph, and
 * printing writes to the file the prompter names.
 */
#include "BodyFixture.h"
#include "ScriptedPrompter.h"

#include "core/app/Configurator.h"
#include "ui/controls/MyDate.h"
#include "ui/energy/GraphsWindow.h"
#include "core/energy/CheckInModel.h"

#include <QAbstractAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestGraphs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Monday as the first day of the week puts the "This week" preset at 9–15 June. Metric units
    // and calories fix the axis titles.
    void initTestCase()
    {
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFirstDOW(Monday);
    }

    void everyGraphDrawsTheChosenPeriodAndPrints()
    {
        test::BodyFixture records;
        test::ScopedPrompter prompts;
        GraphsWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Nutrition, Bodyweight and Recovery Graphs"));
        auto *from = w.findChild<TMyDate *>(QStringLiteral("fromField"));
        auto *to = w.findChild<TMyDate *>(QStringLiteral("toField"));
        QCOMPARE(from->text(), QStringLiteral("9 June 2025")); // "This week" (Monday to Sunday)
        QCOMPARE(to->text(), QStringLiteral("15 June 2025"));
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("phasesButton"))->isEnabled());

        // A preset row is chosen first and then both dates are overwritten, so the period drawn is
        // the fixture's full span whatever the preset set.
        w.findChild<QListWidget *>(QStringLiteral("presetList"))->setCurrentRow(5); // "Last 3 months"
        from->SetDate(records.first);
        to->SetDate(records.today);
        w.resize(1280, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // These are the graph counts per tab, in tab order; each bounds the row loop for its tab.
        const int lists[] = {5, 2, 1, 5};
        QTemporaryDir out;
        for (int tab = 0; tab < 4; ++tab) {
            for (int row = 0; row < lists[tab]; ++row) {
                w.ChooseGraph(tab, row);
                QVERIFY(w.DrawGraph());
                const TGraphData &g = w.Drawn();
                QCOMPARE(w.Chart()->title(), g.Title);
                QVERIFY(g.Title.endsWith(QStringLiteral(" Graph")));
                QVERIFY(!g.Lines.empty() || !g.Bars.empty());
                for (const TGraphSeries &line : g.Lines) {
                    for (const TGraphPoint &p : line.Points)
                        QVERIFY(p.Day >= records.first && p.Day <= records.today);
                }
                auto *x = qobject_cast<QDateTimeAxis *>(w.Chart()->axes(Qt::Horizontal).first());
                QVERIFY(x);
                // The horizontal axis starts one day before the first record and ends on the last
                // one.
                QCOMPARE(x->min().date(), DayNumberToDate(records.first - 1));
                QCOMPARE(x->max().date(), DayNumberToDate(records.today));
                auto *y = qobject_cast<QValueAxis *>(w.Chart()->axes(Qt::Vertical).first());
                QCOMPARE(y->titleText(), g.AxisTitle);
                // Graphs whose axis is not taken from the data start their vertical axis at zero.
                // The others may start higher, but not below zero.
                if (!g.AxisFromData)
                    QCOMPARE(y->min(), 0.0);
                QVERIFY(y->min() >= 0);
                QVERIFY(!w.Chart()->series().isEmpty());
                QTest::qWait(20); // the chart lays itself out
                test::MaybeGrab(&w, QStringLiteral("graphs-%1-%2").arg(tab).arg(row));
            }
        }
        // The bodyweight graph carries the trend and the goal.
        w.ChooseGraph(1, 1);
        QVERIFY(w.DrawGraph());
        // The third line carries one point for each of the fixture's days, and exactly one arrow
        // is drawn.
        QCOMPARE(w.Drawn().Lines[2].Points.size(), size_t(test::BodyFixture::Days));
        QCOMPARE(w.Drawn().Arrows.size(), size_t(1));
        QTest::qWait(20);
        test::MaybeGrab(&w, QStringLiteral("graphs-bodyweight"));

        // Zooming in and scrolling change the visible range; resetting restores it.
        auto *x = qobject_cast<QDateTimeAxis *>(w.Chart()->axes(Qt::Horizontal).first());
        const QDateTime min = x->min();
        w.ZoomIn();
        QVERIFY(x->min() > min);
        w.findChild<QPushButton *>(QStringLiteral("leftButton"))->click();
        w.ResetZoom();
        QCOMPARE(x->min(), min);

        // The prompter supplies the output file in place of a print dialog. More than 1000 bytes
        // shows the graph was written, and the print error prompt must not appear.
        prompts->printFile = out.filePath(QStringLiteral("graph.pdf"));
        w.PrintGraph();
        QVERIFY(QFileInfo(prompts->printFile).size() > 1000);
        QVERIFY(!prompts->shown.contains(QStringLiteral("There was an error trying to print the graph!")));

        // A period turned round is refused.
        from->SetDate(records.today);
        to->SetDate(records.first);
        QVERIFY(!w.DrawGraph());
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, select a \"From Date\" that is before \"To Date\""));
    }

    void metabolismPageDrawsTheCheckInsFigures()
    {
        test::BodyFixture records;
        test::ScopedPrompter prompts;
        GraphsWindow w;
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabs"));
        // The fourth tab holds the metabolism graphs; rows 0 and 3 are checked by their text.
        QCOMPARE(tabs->tabText(3), QStringLiteral("Metabolism"));
        auto *list = w.findChild<QListWidget *>(QStringLiteral("metabolismList"));
        QCOMPARE(list->item(0)->text(), QStringLiteral("Model and Observed Expenditure against Intake"));
        QCOMPARE(list->item(3)->text(), QStringLiteral("Learned Energy per kg"));
        w.findChild<TMyDate *>(QStringLiteral("fromField"))->SetDate(records.first);
        w.findChild<TMyDate *>(QStringLiteral("toField"))->SetDate(records.today);

        // From the keyboard: the tab, the list, the "Graph" button.
        w.resize(1280, 800);
        w.show();
        // The test waits for the window to be active, not just exposed, because the next steps
        // send real key events.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        tabs->setCurrentIndex(3);
        list->setFocus();
        // Home selects the first metabolism graph, and Space on the focused Graph button draws it.
        QTest::keyClick(list, Qt::Key_Home);
        auto *graph = w.findChild<QPushButton *>(QStringLiteral("graphButton"));
        graph->setFocus();
        QTest::keyClick(graph, Qt::Key_Space);
        const TGraphData &g = w.Drawn();
        QCOMPARE(g.Title, QStringLiteral("Model and Observed Expenditure against Intake Graph"));
        QCOMPARE(g.Lines[1].Title, QStringLiteral("Observed Expenditure"));
        // Today's observed expenditure is the check-in's of the week ending today.
        const TCheckIn week = ComputeCheckIn(records.today);
        QVERIFY(week.Observed.Expenditure);
        QVERIFY(!g.Lines[1].Points.empty());
        QCOMPARE(g.Lines[1].Points.back().Day, records.today);
        QCOMPARE(g.Lines[1].Points.back().Value, *week.Observed.Expenditure);
        // The model line has one point per day of the metabolism series for the period, starting
        // with that series' first TDEE.
        const std::vector<TMetabolismDay> days = MetabolismSeries(records.first, records.today);
        QCOMPARE(g.Lines[0].Points.size(), days.size());
        QCOMPARE(g.Lines[0].Points.front().Value, days.front().TDEE);
        QTest::qWait(20);
        test::MaybeGrab(&w, QStringLiteral("metabolism-1280x800"));

        // Row 2 plots the activity coefficient, whose last point equals the check-in's ACAfter.
        // Row 4 is only drawn and grabbed.
        w.ChooseGraph(3, 2);
        QVERIFY(w.DrawGraph());
        QCOMPARE(w.Drawn().AxisTitle, QStringLiteral("Activity Coefficient (times RMR)"));
        QCOMPARE(w.Drawn().Lines[0].Points.back().Value, week.ACAfter);
        w.ChooseGraph(3, 4);
        QVERIFY(w.DrawGraph());
        QTest::qWait(20);
        test::MaybeGrab(&w, QStringLiteral("metabolism-weight-1280x800"));
        w.resize(1000, 640);
        w.ChooseGraph(3, 0);
        QVERIFY(w.DrawGraph());
        QTest::qWait(20);
        test::MaybeGrab(&w, QStringLiteral("metabolism"));
        // After all the drawing, the helper must still list nothing for the window.
        QCOMPARE(test::UnnamedControls(&w), QStringList());

        QTemporaryDir out;
        prompts->printFile = out.filePath(QStringLiteral("metabolism.pdf"));
        w.PrintGraph();
        QVERIFY(QFileInfo(prompts->printFile).size() > 1000);
    }

    void kilojoulesNameTheGraphs()
    {
        test::BodyFixture records;
        // Kilojoules are set before the window is built, which renames the first nutrition graph
        // and the axis title. Calories are set back afterwards so later tests keep their texts.
        Configurator().SetEnergySystem(eKJ);
        GraphsWindow w;
        QCOMPARE(w.findChild<QListWidget *>(QStringLiteral("nutritionList"))->item(0)->text(),
                 QStringLiteral("Protein/Fats/Carbs/Total KJ"));
        QVERIFY(w.DrawGraph());
        QCOMPARE(w.Drawn().AxisTitle, QStringLiteral("Kilojoules"));
        Configurator().SetEnergySystem(eCalories);
    }
};

QTEST_MAIN(TestGraphs)
#include "test_graphs.moc"
