/*
 * Drives the reports window end to end against a fixed today and a few saved records. The fixture
 * pins today to 15 June 2025 and, in May 2025, saves one weigh-in, one meal day, one sleep entry,
 * one measurement and one bench workout. Most tests swap the show-report hook through Capture, so
 * each built report is only recorded as title and page text and then checked as HTML. The export
 * test instead lets the real viewer open modally and drives it with ExportNextReport.
 * ScopedPrompter scripts file names and answers and records each message, so tests check both what
 * was said and that nothing else was.
 */
#include "ScriptedPrompter.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyRecords.h"
#include "core/energy/MeasureStat.h"
#include "core/energy/PhasesStat.h"
#include "core/energy/RecoveryStat.h"
#include "core/energy/WeightStat.h"
#include "core/reports/MyReports.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"
#include "ui/controls/MyDate.h"
#include "ui/reports/ReportViewer.h"
#include "ui/reports/ReportsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestReportsWindow : public QObject
{
    Q_OBJECT

private:
    // Holds the data folder and the dated record files for the whole run, and goes away with the
    // test object.
    QTemporaryDir m_dir;
    // Kept for the whole run so that "This week" and "Last month" always resolve against 15 June
    // 2025.
    std::unique_ptr<TFixedClock> m_clock;
    std::unique_ptr<TUser> m_user;
    /** The reports "Show Report" built, by title, with their page text. */
    QStringList m_titles;
    QStringList m_pages;

    // Turns a calendar date into the day number the records store, e.g. Day(2025, 5, 10) for the
    // weigh-in date.
    static double Day(int y, int m, int d) { return DateToDayNumber(QDate(y, m, d)); }

    static QByteArray Read(const QString &file)
    {
        QFile f(file);
        // A file that cannot be opened reads as empty, so the contains checks below fail instead
        // of the test stopping on an error.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /**
     * Waits for the report window that "Show Report" opens, presses its
     * "Export to HTML" button (the file name is scripted) and closes it.
     */
    static void ExportNextReport(const QString &grab)
    {
        // This is queued before the click that opens the viewer, because the viewer runs modally
        // and the click returns only after it closes. The queued call therefore runs inside the
        // viewer's own event loop.
        QTimer::singleShot(0, [grab] {
            auto *viewer = qobject_cast<ReportViewer *>(QApplication::activeModalWidget());
            // Until the viewer is the active modal widget, the call requeues itself and tries
            // again on the next event loop pass.
            if (!viewer) {
                ExportNextReport(grab); // not open yet
                return;
            }
            // An empty name skips the screenshot, as the kilojoule export below does.
            if (!grab.isEmpty())
                test::MaybeGrab(viewer, grab);
            // Export takes the next file name scripted in the prompter. Closing the viewer
            // afterwards lets the Show Report click return to the test.
            viewer->findChild<QPushButton *>(QStringLiteral("exportButton"))->click();
            viewer->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        });
    }

    void Capture(ReportsWindow &window)
    {
        // Replaces what Show Report does with the built report, so no viewer opens. Each report's
        // title and page land at the same index in m_titles and m_pages.
        window.SetShowReport([this](TMyReport &report, QWidget *) {
            m_titles << report.ReportTitle;
            m_pages << report.PageText();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Units, energy system and first weekday are fixed before any window is built, and the
        // expected texts such as "kilometers", "Calories Eaten" and the week dates rely on them.
        SetDataFolder(m_dir.path());
        RegisterEnergyRecordKinds();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFirstDOW(Monday);
        m_clock = std::make_unique<TFixedClock>(QDate(2025, 6, 15));
        m_user = std::make_unique<TUser>();
        m_user->UName = QStringLiteral("Alex");
        m_user->UHeight = 180;
        m_user->UBirthDate = Day(1995, 1, 1);
        m_user->USex = sexMale;
        m_user->UActivityLevel = 1;
        // Makes this user current for the records; cleanupTestCase clears it again.
        m_user->Login();
        OpenDatedRecords(m_dir.path());

        auto w = std::make_unique<TWeightStat>();
        w->Weight = 80;
        w->BodyFatPerc = 18;
        // 80 kg at 18% body fat gives the bodyweight report's lean mass: 80 × 0.82 = 65.60 kg.
        AddDatedRecord(std::move(w), TWeightStat::Kind, Day(2025, 5, 10))->Save();
        auto c = std::make_unique<TCalStat>();
        // 150 g protein × 4 = 600 cal, and 600 / 2200 ≈ 27%, which are the figures the nutrition
        // report shows.
        c->E = 2200;
        c->P = 150;
        c->F = 70;
        c->C = 240;
        AddDatedRecord(std::move(c), TCalStat::Kind, Day(2025, 5, 12))->Save();
        auto r = std::make_unique<TRecoveryStat>();
        r->HoursSlept = 7.5;
        // Half past six in the morning, expressed as a fraction of a day.
        r->RWakeUpTime = 6.5 / 24;
        AddDatedRecord(std::move(r), TRecoveryStat::Kind, Day(2025, 5, 14))->Save();
        auto m = std::make_unique<TMeasureStat>();
        m->Neck = 38;
        m->LBiceps = 35.5;
        m->RBiceps = 36;
        AddDatedRecord(std::move(m), TMeasureStat::Kind, Day(2025, 5, 16))->Save();

        // A bench press workout on 20 May: 3 sets of 5 at 100 kg.
        RegisterTrainingRecordKinds();
        auto bench = std::make_unique<TDrill>();
        // The logged set below refers to this exercise by DID 30.
        bench->DID = 30;
        bench->Name = QStringLiteral("Bench Press");
        bench->DrillTDM = tdmWeight;
        AddDrillToLists(std::move(bench));
        TWorkout workout;
        workout.Name = QStringLiteral("Push");
        workout.WDate = Day(2025, 5, 20);
        workout.Duration = 50;
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = 30;
        line->WSets = 3;
        line->WReps = QStringLiteral("5");
        line->WWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
        workout.WSets.push_back(std::move(line));
        // 3 sets of 5 reps at 100 kg give the training report's 3 × 5 × 100 = 1500 kg and 15
        // lifts.
        SaveLoggedWorkout(workout, -1, -1);
    }

    void cleanupTestCase()
    {
        // Closes the dated records, then drops the user and the exercise dictionary that
        // initTestCase set up.
        CloseDatedRecords();
        ClearCurrentUser();
        FreeDrillDB();
    }

    void opensOnThisWeekWithEveryBoxTicked()
    {
        ReportsWindow window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Reports"));
        QCOMPARE(window.period()->count(), 7);
        QCOMPARE(window.period()->currentText(), QStringLiteral("This week"));
        // 15 June 2025 is a Sunday and weeks start on Monday, so this week runs from 9 to 15 June.
        QCOMPARE(window.fromDate()->text(), QStringLiteral("9 June 2025"));
        QCOMPARE(window.toDate()->text(), QStringLiteral("15 June 2025"));
        QVERIFY(!window.phasesButton()->isEnabled()); // no phases yet
        // There are five pages, one per report kind, in the order the other tests index them:
        // nutrition, bodyweight, training, recovery, measurements.
        QCOMPARE(window.pages()->count(), 5);
        QCOMPARE(window.tick(rkNutrition, 0)->text(), QStringLiteral("Calories Eaten"));
        QCOMPARE(window.tick(rkNutrition, 8)->text(), QStringLiteral("Protein Grams per kg"));
        QCOMPARE(window.tick(rkTraining, 6)->text(), QStringLiteral("Time/Duration"));
        QCOMPARE(window.distanceUnit()->currentText(), QStringLiteral("kilometers"));
        for (TReportKind kind : {rkNutrition, rkBodyweight, rkTraining, rkRecovery, rkMeasurements}) {
            // Ticks on each page are numbered from 0 until tick returns null.
            for (int i = 0; window.tick(kind, i); ++i)
                QVERIFY(window.tick(kind, i)->isChecked());
        }
        QVERIFY(window.showButton()->isDefault());
        QCOMPARE(test::UnnamedControls(&window), QStringList());
        test::MaybeGrab(&window, QStringLiteral("reports-default"));
        // On the Training page a wider window widens the exercise list; the
        // tick boxes keep their place at the right.
        window.pages()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        const auto fromRight = [&window] {
            // Gives the distance from the window's right edge to the first training tick box.
            return window.width() - window.tick(rkTraining, 0)->mapTo(&window, QPoint()).x();
        };
        const int ticksAt = fromRight();
        const int listWidth = window.exerciseList()->width();
        const int windowWidth = window.width();
        window.pages()->setCurrentIndex(0);
        // The window is resized while another page is current, so the Training page meets the new
        // size only when it is shown again.
        window.resize(1280, 800);
        test::MaybeGrab(&window, QStringLiteral("reports-1280x800"));
        window.pages()->setCurrentIndex(4);
        test::MaybeGrab(&window, QStringLiteral("reports-measurements"));
        window.pages()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        test::MaybeGrab(&window, QStringLiteral("reports-training"));
        // The page shown again is laid out for the new size once its events ran.
        QTRY_COMPARE(fromRight(), ticksAt);
        // The exercise list takes the whole width gain: 1280 − windowWidth more pixels.
        QTRY_COMPARE(window.exerciseList()->width(), listWidth + 1280 - windowWidth);
    }

    void keyboardPeriodTicksAndEachReport()
    {
        test::ScopedPrompter prompts;
        ReportsWindow window;
        Capture(window);
        window.show();
        // Key clicks only reach the combo box and tick boxes once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // "Last month" from the keyboard: four steps down the period list.
        window.period()->setFocus();
        // From "This week", four steps down reach "Last month". The dates follow at once: 1 to 31
        // May, since today is in June.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(window.period(), Qt::Key_Down);
        QCOMPARE(window.period()->currentText(), QStringLiteral("Last month"));
        QCOMPARE(window.fromDate()->text(), QStringLiteral("1 May 2025"));
        QCOMPARE(window.toDate()->text(), QStringLiteral("31 May 2025"));

        // Untick "Calories Eaten" with the space bar.
        window.tick(rkNutrition, 0)->setFocus();
        QTest::keyClick(window.tick(rkNutrition, 0), Qt::Key_Space);
        QVERIFY(!window.tick(rkNutrition, 0)->isChecked());
        // Return triggers the default Show Report button, which builds only the current page's
        // report.
        QTest::keyClick(&window, Qt::Key_Return); // the default button
        QCOMPARE(m_titles, QStringList{QStringLiteral("Nutrition Report")});
        QVERIFY(m_pages[0].contains(QStringLiteral("<td class=\"trl\">12 May 2025</td>")));
        // This is the protein cell from the fixture's meal: 150 g, 600 cal, 27% of 2200.
        QVERIFY(m_pages[0].contains(QStringLiteral("150(gr), 600(cal), 27%")));
        // The unticked Calories Eaten column is left out of the page.
        QVERIFY(!m_pages[0].contains(QStringLiteral(">Eaten<")));

        const QStringList titles = {QStringLiteral("Bodyweight Report"), QStringLiteral("Training Report"),
                                    QStringLiteral("Recovery Report"), QStringLiteral("Measurements Report")};
        // Pages 1 to 4 each add one report, so m_pages[1] is the bodyweight page.
        for (int page = 1; page < 5; ++page) {
            window.pages()->setCurrentIndex(page);
            window.showButton()->click();
            QCOMPARE(m_titles.last(), titles[page - 1]);
        }
        // 31 days of bodyweight rows, the weigh-in among them.
        QCOMPARE(m_pages[1].count(QStringLiteral("<td class=\"trl\">")), 32);
        // 18.00% is the weigh-in's body fat.
        QVERIFY(m_pages[1].contains(QStringLiteral("<td class=\"trc\">18.00%</td>")));
        // No warning came up for any of the five reports.
        QVERIFY(prompts->shown.isEmpty());
        // The shared lists are emptied so the next capturing test starts fresh.
        m_titles.clear();
        m_pages.clear();
    }

    void trainingPageListsThePeriodsExercises()
    {
        test::ScopedPrompter prompts;
        ReportsWindow window;
        Capture(window);
        window.show();
        window.period()->setCurrentIndex(rpLastMonth);
        // setCurrentIndex does not emit activated, so the signal is sent by hand to apply the
        // period as a user's choice would.
        Q_EMIT window.period()->activated(rpLastMonth);
        window.pages()->setCurrentIndex(2);
        // The list stays disabled until "chosen exercises" is picked.
        QVERIFY(!window.exerciseList()->isEnabled());
        window.chosenExercises()->click();
        // Only exercises done in the period are listed, which for May is the one bench workout.
        QCOMPARE(window.exerciseList()->topLevelItemCount(), 1);
        QCOMPARE(window.exerciseList()->topLevelItem(0)->text(0), QStringLiteral("Bench Press"));
        QCOMPARE(window.exerciseList()->headerItem()->text(0),
                 QStringLiteral("Exercises done from 1 May 2025 to 31 May 2025"));
        test::MaybeGrab(&window, QStringLiteral("reports-training-chosen"));

        // Nothing chosen: the header row only.
        window.showButton()->click();
        QCOMPARE(m_titles.last(), QStringLiteral("Training Report"));
        // With no exercise selected no exercise rows appear, so "lifts" never shows.
        QVERIFY(!m_pages.last().contains(QStringLiteral("lifts")));
        window.exerciseList()->topLevelItem(0)->setSelected(true);
        window.distanceUnit()->setCurrentIndex(0);
        window.showButton()->click();
        QVERIFY(m_pages.last().contains(QStringLiteral("<h2>Exercises: Bench Press; </h2>")));
        QVERIFY(m_pages.last().contains(QStringLiteral("<td class=\"trl\">20 May 2025</td>")));
        // 3 × 5 × 100 kg = 1500 kg moved in 15 lifts.
        QVERIFY(m_pages.last().contains(QStringLiteral("<td class=\"trc\">1500 kg</td>")));
        QVERIFY(m_pages.last().contains(QStringLiteral("<td class=\"trc\">15 lifts</td>")));

        // Another period lists its own exercises: none in June.
        window.period()->setCurrentIndex(rpThisWeek);
        Q_EMIT window.period()->activated(rpThisWeek);
        // June holds no workouts, so switching the period empties the list.
        QCOMPARE(window.exerciseList()->topLevelItemCount(), 0);
        window.findChild<QRadioButton *>(QStringLiteral("allExercises"))->click();
        // Choosing all exercises resets the header to plain "Exercises".
        QCOMPARE(window.exerciseList()->headerItem()->text(0), QStringLiteral("Exercises"));
        QVERIFY(prompts->shown.isEmpty());
        m_titles.clear();
        m_pages.clear();
    }

    void wrongPeriodsAreRefused()
    {
        test::ScopedPrompter prompts;
        ReportsWindow window;
        Capture(window);
        window.show();
        // 20 June is after the To date of 15 June, so Show Report is refused with a warning.
        window.fromDate()->setText(QStringLiteral("20 June 2025"));
        window.showButton()->click();
        QCOMPARE(prompts->shown,
                 QStringList{QStringLiteral("Please, select a \"From Date\" that is before \"To Date\"")});
        window.fromDate()->setText(QStringLiteral("xyz"));
        window.showButton()->click();
        // A From date that does not parse is named in the warning.
        QCOMPARE(prompts->shown.last(), QStringLiteral("'xyz' is not a valid date"));
        QVERIFY(m_titles.isEmpty());

        // The same day is a period of one day.
        window.fromDate()->setText(QStringLiteral("15 June 2025"));
        // From and To are both 15 June here: the report is built and no third warning appears.
        window.showButton()->click();
        QCOMPARE(m_titles.size(), 1);
        QCOMPARE(prompts->shown.size(), 2);
        m_titles.clear();
        m_pages.clear();
    }

    void phasesGiveTheirDates()
    {
        TPhaseStat phase;
        phase.StartDate = Day(2025, 4, 1);
        phase.EndDate = Day(2025, 4, 30);
        phase.PhaseName = QStringLiteral("Base");
        // A single April phase is enough to make the Phases button active on a newly built window.
        ReplacePhases({phase});
        ReportsWindow window;
        window.show();
        QVERIFY(window.phasesButton()->isEnabled());
        // This is queued before the click because the chooser runs modally. Return accepts the
        // chooser, and the period then takes the phase's dates.
        QTimer::singleShot(0, &window, [] {
            QWidget *chooser = QApplication::activeModalWidget();
            QVERIFY(chooser);
            QCOMPARE(chooser->windowTitle(), QStringLiteral("Select Phase..."));
            QCOMPARE(test::UnnamedControls(chooser).join(u','), QString());
            QTest::keyClick(chooser, Qt::Key_Return);
        });
        window.phasesButton()->click();
        QCOMPARE(window.fromDate()->text(), QStringLiteral("1 April 2025"));
        QCOMPARE(window.toDate()->text(), QStringLiteral("30 April 2025"));
    }

    void eachReportOfLastMonthExportedFromTheReportWindow()
    {
        // The rows each exported page must hold, by report.
        struct TExpected
        {
            const char *file;
            QList<QByteArray> texts;
        };
        // Lists, per page in page order, the file stem and the texts its export must hold. 65.60
        // kg is 80 kg less its 18% fat.
        const QList<TExpected> expected = {
            {"nutrition",
             {"<h1>Nutrition Report</h1>", "<td class=\"trl\">12 May 2025</td>", "<td class=\"trc\">2200</td>",
              "150(gr), 600(cal), 27%"}},
            {"bodyweight",
             {"<h1>Bodyweight Report</h1>", "<h2>From: 1 May 2025</h2>", "<h2>To: 31 May 2025</h2>",
              "<td class=\"trc\">65.60 kg</td>"}}, // lean body mass on 10 May
            {"training", {"<h1>Training Report</h1>", "<td class=\"trl\">20 May 2025</td>"}},
            {"recovery",
             {"<h1>Recovery Report</h1>", "<td class=\"trl\">14 May 2025</td>", "<td class=\"trc\">7.5 hours</td>"}},
            {"measurements",
             {"<h1>Measurements Report</h1>", "<td class=\"trl\">16 May 2025</td>", "<td class=\"trc\">38.00 cm</td>",
              "<td class=\"trc\">35.50 cm</td>"}},
        };
        test::ScopedPrompter prompts;
        ReportsWindow window; // the real report window opens modally
        window.show();
        window.period()->setCurrentIndex(rpLastMonth);
        Q_EMIT window.period()->activated(rpLastMonth);
        for (int page = 0; page < 5; ++page) {
            const QString exported = m_dir.filePath(QString::fromLatin1(expected[page].file));
            // Queues the file name for the viewer's export prompt. Export appends .html, which is
            // why the Read below adds it.
            prompts->fileNames.push_back(exported); // the extension is added
            // Scheduled before the click, since the click returns only after ExportNextReport has
            // closed the viewer.
            ExportNextReport(QStringLiteral("report-") + QString::fromLatin1(expected[page].file));
            window.pages()->setCurrentIndex(page);
            window.showButton()->click();
            const QByteArray html = Read(exported + QStringLiteral(".html"));
            QVERIFY2(html.contains("<table"), expected[page].file);
            for (const QByteArray &text : expected[page].texts)
                QVERIFY2(html.contains(text), text.constData());
        }
        // Each of the five exports asked once for a file name.
        QCOMPARE(prompts->shown.count(QStringLiteral("Export report to HTML file")), 5);
        QCOMPARE(prompts->shown.size(), 5); // nothing else was said

        // In kilojoules: the captions and the energy cells change, the headers stay.
        Configurator().SetEnergySystem(eKJ);
        {
            ReportsWindow kj;
            kj.show();
            QCOMPARE(kj.tick(rkNutrition, 0)->text(), QStringLiteral("Kilojoules Eaten"));
            QCOMPARE(kj.tick(rkNutrition, 5)->text(),
                     QStringLiteral("Protein Grams, Kilojoules and % of the Kilojoules"));
            kj.period()->setCurrentIndex(rpLastMonth);
            Q_EMIT kj.period()->activated(rpLastMonth);
            const QString exported = m_dir.filePath(QStringLiteral("nutrition-kj.html"));
            prompts->fileNames.push_back(exported);
            ExportNextReport(QString());
            kj.showButton()->click();
            const QByteArray html = Read(exported);
            // 2200 kcal × 4.184 = 9204.8, shown as 9205.
            QVERIFY(html.contains("<td class=\"trc\">9205</td>")); // 2200 kcal
            // 600 cal × 4.184 = 2510.4, shown as 2510 kJ, while the percentage stays 27%.
            QVERIFY(html.contains("150(gr), 2510(kj), 27%"));
            // The Eaten column is back because every box starts ticked in a new window.
            QVERIFY(html.contains(">Eaten<"));
        }
        Configurator().SetEnergySystem(eCalories);
    }
};

QTEST_MAIN(TestReportsWindow)
#include "test_reportswindow.moc"
