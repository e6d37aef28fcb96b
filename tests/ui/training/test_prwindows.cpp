// The personal-record windows: the list's delete confirmation, the editor's
// warnings in order and the fields of the chosen exercise, the calculator's
// profile and Prilepin's table opened once without blocking.
#include "ScriptedPrompter.h"
#include "TrainingWindowSupport.h"

#include "core/app/DataFolder.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"
#include "ui/controls/MyDate.h"
#include "ui/controls/UnitEditFields.h"
#include "ui/training/PRWindows.h"
#include "ui/training/StrengthCalcWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using korvane::ui::test::AddDrill;

// Each slot gets a fresh data folder holding three drills and one stored record: Bench Press, 5
// reps at 100 kg on 1 March 2015. Drill 31 is a one-sided weight drill and 32 is distance and
// time, so the editor's fields and warnings can be checked per kind.
class TestPRWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    // Captures at the widget's size and at 1280x800, without restoring the size.
    static void Grab(QWidget *w, const QString &name)
    {
        w->show();
        test::MaybeGrab(w, name);
        w->resize(1280, 800);
        test::MaybeGrab(w, name + QStringLiteral("-1280"));
    }

private Q_SLOTS:
    // Records are opened before StorePR, which writes the single bench record every test starts
    // from.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SetDataFolder(m_dir->path());
        QDir(m_dir->path()).mkpath(QStringLiteral("user"));
        RegisterTrainingRecordKinds();
        OpenDatedRecords(m_dir->filePath(QStringLiteral("user")));
        AddDrill(30, QStringLiteral("Bench Press"), tdmWeight);
        AddDrill(31, QStringLiteral("Lunge"), tdmWeight, tlUnilateral);
        AddDrill(32, QStringLiteral("Run"), tdmDistanceTime);
        TDrillPR pr;
        pr.DrillID = 30;
        pr.PRDate = DateToDayNumber(QDate(2015, 3, 1));
        pr.PRWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
        pr.PRReps = 5;
        StorePR(pr);
    }

    // Records close before the drills are freed and the folder cleared, and the temporary
    // directory goes last.
    void cleanup()
    {
        CloseDatedRecords();
        FreeDrillDB();
        SetDataFolder(QString());
        m_dir.reset();
    }

    void historyDeletesOnlyAfterYesAndStoresNew()
    {
        test::ScopedPrompter prompts;
        PRHistoryWindow w;
        QCOMPARE(test::UnnamedControls(&w).join(u','), QString());
        QCOMPARE(w.records()->topLevelItemCount(), 1);
        QCOMPARE(w.records()->topLevelItem(0)->text(2), QStringLiteral("5 reps x 100 kg"));
        QVERIFY(!w.deleteButton()->isEnabled());

        // The editor is replaced so New stores a Lunge left record at once, without a modal
        // window.
        w.SetEditorRun([](const TDrillPR &, QWidget *) -> std::optional<TDrillPR> {
            TDrillPR pr;
            pr.DrillID = 31;
            pr.PRLimb = lLeft;
            pr.PRDate = DateToDayNumber(QDate(2015, 3, 2));
            pr.PRWeight = TWeightWrap(QStringLiteral("40"), tdtKG);
            pr.PRReps = 8;
            return pr;
        });
        w.filter()->setText(QStringLiteral("bench"));
        w.newButton()->click();
        // New clears the "bench" filter, so both records are listed, with Lunge(Left) second.
        QVERIFY(w.filter()->text().isEmpty());
        QCOMPARE(w.records()->topLevelItemCount(), 2);
        QCOMPARE(w.records()->topLevelItem(1)->text(0), QStringLiteral("Lunge(Left)"));
        Grab(&w, QStringLiteral("pr-history"));

        w.records()->setCurrentItem(w.records()->topLevelItem(0));
        QVERIFY(w.deleteButton()->isEnabled());
        // The first delete is answered No and keeps 2 records. The second is answered Yes and
        // removes Bench Press.
        prompts->answers = {test::ScriptedPrompter::Answer::No, test::ScriptedPrompter::Answer::Yes};
        w.deleteButton()->click();
        QCOMPARE(w.records()->topLevelItemCount(), 2);
        w.records()->setCurrentItem(w.records()->topLevelItem(0));
        w.deleteButton()->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete the Bench Press Record?"));
        QCOMPARE(w.records()->topLevelItemCount(), 1);
        w.reject();
        CloseDatedRecords();
        // Reopening the records and building a new window shows 1 record, so the delete was
        // stored.
        OpenDatedRecords(m_dir->filePath(QStringLiteral("user")));
        QCOMPARE(PRHistoryWindow().records()->topLevelItemCount(), 1);
    }

    void editorWarnsInOrderForTheChosenExercise()
    {
        test::ScopedPrompter prompts;
        PREditor w{TDrillPR()};
        // Before an exercise is chosen the date field is hidden. Choosing drill 32 shows time and
        // distance and hides weight and side.
        QVERIFY(!w.date()->isVisibleTo(&w));
        w.SetChooser([](QWidget *) { return 32; });
        w.selectButton()->click();
        QVERIFY(w.time()->isVisibleTo(&w) && w.distance()->isVisibleTo(&w));
        QVERIFY(!w.weight()->isVisibleTo(&w) && !w.side()->isVisibleTo(&w));
        QCOMPARE(test::UnnamedControls(&w).join(u','), QString());
        Grab(&w, QStringLiteral("pr-editor"));

        // Warnings come in order: time first, then, once time is set, distance. With 5 km the
        // record reads "5 km in 27:30".
        w.accept();
        w.time()->setTime(QTime(0, 27, 30));
        w.accept();
        QCOMPARE(prompts->shown, QStringList({QStringLiteral("Please, enter a valid time(duration)"),
                                              QStringLiteral("Please, enter a valid distance")}));
        w.distance()->setText(QStringLiteral("5"));
        w.distUnit()->setCurrentIndex(int(tdtKM));
        w.accept();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.Record().has_value());
        QCOMPARE(w.Record()->GetRecordStr(), QStringLiteral("5 km in 27:30"));

        // One-sided drill 31 shows the side field. It is checked for weight first, then
        // repetitions.
        PREditor unilateral{TDrillPR()};
        unilateral.SetChooser([](QWidget *) { return 31; });
        unilateral.selectButton()->click();
        QVERIFY(unilateral.side()->isVisibleTo(&unilateral));
        unilateral.accept();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter a valid Weight"));
        unilateral.weight()->setText(QStringLiteral("40"));
        unilateral.accept();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter a valid number of repetitions"));

        PREditor empty{TDrillPR()};
        // With no exercise chosen, accept leaves the result Rejected and no record.
        empty.accept();
        QCOMPARE(empty.result(), int(QDialog::Rejected));
        QVERIFY(!empty.Record().has_value());
    }

    void calculatorAndPrilepin()
    {
        test::ScopedPrompter prompts;
        StrengthCalcWindow w;
        QCOMPARE(test::UnnamedControls(&w).join(u','), QString());
        QCOMPARE(w.profile()->rowCount(), 20);
        w.weight()->SetWeight(100);
        // Without repetitions a message is shown and the profile stays empty. With reps index 10,
        // 100 kg gives 129.08 kg in the first cell.
        w.Calculate();
        QCOMPARE(prompts->shown, QStringList({QStringLiteral("Please, provide the number of repetitions")}));
        QVERIFY(w.profile()->item(0, 0)->text().isEmpty());
        w.reps()->setCurrentIndex(10);
        w.Calculate();
        QCOMPARE(w.profile()->item(0, 0)->text(), QStringLiteral("129.08 kg"));
        QCOMPARE(w.profile()->item(9, 2)->text(), QStringLiteral("77.47%"));
        Grab(&w, QStringLiteral("strength-calculator"));

        // Lifts up to 1000 kg are taken; beyond, the field refuses the weight.
        prompts->shown.clear();
        w.weight()->lineEdit()->clear();
        QTest::keyClicks(w.weight()->lineEdit(), QStringLiteral("1000"));
        // 1000 kg passes the check with no message and gives 1290.75 kg. 1000.5 fails with one
        // message.
        QVERIFY(w.weight()->CheckWeight());
        QVERIFY(prompts->shown.isEmpty());
        w.Calculate();
        QCOMPARE(w.profile()->item(0, 0)->text(), QStringLiteral("1290.75 kg"));
        w.weight()->lineEdit()->clear();
        QTest::keyClicks(w.weight()->lineEdit(), QStringLiteral("1000.5"));
        QVERIFY(!w.weight()->CheckWeight());
        QCOMPARE(prompts->shown.size(), 1);

        // The table opens non-modal, and a second call returns the same window instead of opening
        // another.
        PrilepinWindow *table = PrilepinWindow::ShowTable(&w);
        QVERIFY(!table->isModal());
        QCOMPARE(PrilepinWindow::ShowTable(&w), table);
        QVERIFY(test::UnnamedControls(table).isEmpty());
        QCOMPARE(table->table()->item(0, 0)->text(), QStringLiteral("70% and below"));
        Grab(table, QStringLiteral("prilepin"));
        table->close();
    }
};

QTEST_MAIN(TestPRWindows)
#include "test_prwindows.moc"
