// "Log Bodyweight and Body Fat %" driven as a user would, with the
// screen's refusals and questions.
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "ui/controls/MyDate.h"
#include "ui/controls/UnitEditFields.h"
#include "ui/energy/WeightLogWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using Answer = test::ScriptedPrompter::Answer;

// Each slot starts from a user whose only weigh-in is 82 kg on Day(-14), which is 1 Jun 2025. That
// is why each window starts with one row and the store starts with one record.
class TestWeightLogWindow : public QObject
{
    Q_OBJECT

private:
    test::UserFixture m_user;
    const QDate m_today = QDate(2025, 6, 15);

    // An offset from the fixed 15 Jun 2025 as a day number. Day(0) shows as "15 Jun 2025" and
    // Day(-14) as "1 June 2025" in the texts.
    double Day(int offset) const { return DateToDayNumber(m_today.addDays(offset)); }

    /** The screen's controls, found by their names. */
    struct Form
    {
        // Looks up the controls by object name. A missing one is null, and each test checks all
        // seven pointers before using them.
        explicit Form(QWidget &w)
            : date(w.findChild<TMyDate *>(QStringLiteral("date"))),
              weight(w.findChild<TWeightEdit *>(QStringLiteral("weight"))),
              bodyFat(w.findChild<QComboBox *>(QStringLiteral("bodyFat"))),
              restart(w.findChild<QCheckBox *>(QStringLiteral("restart"))),
              logButton(w.findChild<QPushButton *>(QStringLiteral("logButton"))),
              deleteButton(w.findChild<QPushButton *>(QStringLiteral("deleteButton"))),
              list(w.findChild<QTreeWidget *>(QStringLiteral("list")))
        {}
        TMyDate *date;
        TWeightEdit *weight;
        QComboBox *bodyFat;
        QCheckBox *restart;
        QPushButton *logButton;
        QPushButton *deleteButton;
        QTreeWidget *list;
    };

private Q_SLOTS:
    void init() { m_user.SetUp(m_today.addDays(-14), m_today, 82); }
    // Removes the user after every slot, so weigh-ins logged in one slot do not reach the next.
    void cleanup() { m_user.TearDown(); }

    void logReplaceAndRefuse()
    {
        test::ScopedPrompter prompts;
        // The window is opened on today, so the date field starts at Day(0).
        WeightLogWindow w(Day(0));
        w.show();
        Form f(w);
        QVERIFY(f.date && f.weight && f.bodyFat && f.restart && f.logButton && f.deleteButton && f.list);
        QCOMPARE(w.windowTitle(), QStringLiteral("Log Bodyweight and Body Fat %"));
        QCOMPARE(f.list->topLevelItemCount(), 1);
        QVERIFY(f.weight->lineEdit()->text().isEmpty());
        QCOMPARE(f.bodyFat->currentText(), QStringLiteral("I don't know"));
        QVERIFY(!f.deleteButton->isEnabled());

        // Typed from the keyboard: weight, then a body fat out of range.
        f.weight->lineEdit()->setFocus();
        QTest::keyClicks(f.weight->lineEdit(), QStringLiteral("80"));
        // The body fat combo takes typed text as well as its listed choices. 60.5 is refused when
        // Log is clicked, and no row is added.
        f.bodyFat->setCurrentText(QStringLiteral("60.5"));
        f.logButton->click();
        QCOMPARE(prompts->shown,
                 QStringList({QStringLiteral("Please, enter a valid body fat percentage or select \"I don't know\"")}));
        QCOMPARE(f.list->topLevelItemCount(), 1);
        f.bodyFat->setCurrentText(QStringLiteral("20"));
        // Log puts the new row first, because the list shows the newest weigh-in at the top.
        QTest::keyClick(f.weight->lineEdit(), Qt::Key_Return); // Enter logs
        QCOMPARE(f.list->topLevelItemCount(), 2);
        const QTreeWidgetItem *top = f.list->topLevelItem(0);
        QCOMPARE(top->text(0), QStringLiteral("15 Jun 2025"));
        QCOMPARE(top->text(1), QStringLiteral("80 kg"));
        // At 20% body fat, 80 kg splits into 16 kg of fat (80 × 0.20) in column 4 and 64 kg of the
        // rest in column 3.
        QCOMPARE(top->text(3), QStringLiteral("64kg"));
        QCOMPARE(top->text(4), QStringLiteral("16kg"));
        QVERIFY(f.deleteButton->isEnabled());

        // Logging the same day again replaces the entry.
        f.weight->SetWeight(79.6);
        // The restart flag is stored with the weigh-in: it is the last field of the record checked
        // after accept.
        f.restart->setChecked(true);
        f.logButton->click();
        QCOMPARE(f.list->topLevelItemCount(), 2);
        QCOMPARE(f.list->topLevelItem(0)->text(1), QStringLiteral("79.6 kg"));

        // Tomorrow is refused before the weight is looked at.
        f.date->SetDate(Day(1));
        f.logButton->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("You cannot log bodyweight for a future date!"));
        QCOMPARE(f.list->topLevelItemCount(), 2);
        test::MaybeGrab(&w, QStringLiteral("weight-log"));
        w.resize(1280, 800);
        test::MaybeGrab(&w, QStringLiteral("weight-log-1280x800"));

        // Accept writes the screen's log to the store. The new record comes after the fixture's
        // record, with body fat 20 and restart set.
        w.accept();
        const TWeightDataList stored = CopyWeighIns();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1], (TWeightData{79.6, 20, Day(0), true}));
        // The projection starts again from the new weigh-in.
        QCOMPARE(CalStatOf(FindDatedRecord(TCalStat::Kind, Day(0))).PW, 79.6);
    }

    void aWeighInFromTheKeyboardReachesTheDiskOnCtrlSAndEscapeGuardsTypedWork()
    {
        test::ScopedPrompter prompts;
        WeightLogWindow w(Day(0));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Form f(w);
        // The weight field has the keyboard: 81.4, Return logs, Ctrl+S writes.
        QCOMPARE(QApplication::focusWidget(), f.weight->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("81.4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.list->topLevelItemCount(), 2);
        // Return logs only into the screen's list. The store still holds just the fixture's
        // weigh-in until the log is saved.
        QCOMPARE(CopyWeighIns().size(), 1); // only in the screen so far
        // Ctrl+S writes the log without closing the window and clears its changed flag.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(w.isVisible());
        QCOMPARE(CopyWeighIns().size(), 2);
        QCOMPARE(CopyWeighIns()[1].Weight, 81.4);
        QVERIFY(!w.log().Changed());

        // Saved: Escape closes at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(prompts->shown.isEmpty());

        // A weight typed but neither logged nor saved: Escape asks, Yes logs and saves it.
        WeightLogWindow again(Day(-1));
        again.show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        Form g(again);
        QTest::keyClicks(g.weight->lineEdit(), QStringLiteral("81.9"));
        // The Yes answer is queued before Escape, because the question is asked while the key is
        // handled.
        prompts->answers = {Answer::Yes};
        QTest::keyClick(g.weight->lineEdit(), Qt::Key_Escape);
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("The bodyweight log is not saved. Do you want to save it now?")});
        QVERIFY(!again.isVisible());
        QCOMPARE(CopyWeighIns().size(), 3);
        QCOMPARE(CopyWeighIns()[1], (TWeightData{81.9, -1, Day(-1), false}));
    }

    void deleteAsksAndKeepsTheLast()
    {
        test::ScopedPrompter prompts;
        WeightLogWindow w(Day(0));
        w.show();
        Form f(w);
        QVERIFY(f.date && f.weight && f.bodyFat && f.restart && f.logButton && f.deleteButton && f.list);
        f.weight->SetWeight(81);
        f.logButton->click();
        QCOMPARE(f.list->topLevelItemCount(), 2);

        // Choosing the older row shows it; deleting asks.
        f.list->setCurrentItem(f.list->topLevelItem(1));
        QCOMPARE(f.date->Date(), Day(-14));
        QCOMPARE(f.weight->Weight(), 82.0);
        // No keeps the record, so the list still has two rows after the question.
        prompts->answers = {Answer::No};
        f.deleteButton->click();
        QCOMPARE(prompts->shown.last(),
                 QStringLiteral("Do you really want to delete the bodyweight log record for 1 June 2025?"));
        QCOMPARE(f.list->topLevelItemCount(), 2);
        prompts->answers = {Answer::Yes};
        f.deleteButton->click();
        // Once only one row is left, the delete button is disabled.
        QCOMPARE(f.list->topLevelItemCount(), 1);
        QVERIFY(!f.deleteButton->isEnabled());

        f.list->setCurrentItem(f.list->topLevelItem(0));
        // After the remaining row is chosen, deleting it is refused with a message instead of a
        // question, and the row stays.
        f.deleteButton->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("You cannot delete all bodyweight data, because the program "
                                                       "cannot function without knowing your bodyweight."));
        QCOMPARE(f.list->topLevelItemCount(), 1);

        // Leaving with unsaved changes asks; Cancel stays with the work, No drops it.
        prompts->answers = {Answer::Cancel};
        // With Cancel, reject asks to save and keeps the window open.
        w.reject();
        QVERIFY(w.isVisible());
        QCOMPARE(prompts->shown.last(), QStringLiteral("The bodyweight log is not saved. Do you want to save it now?"));
        prompts->answers = {Answer::No};
        // With No, the window closes and nothing is written. The store still holds only the
        // fixture's weigh-in.
        w.reject();
        QVERIFY(!w.isVisible());
        QCOMPARE(CopyWeighIns().size(), 1); // nothing was written
        QCOMPARE(CopyWeighIns()[0].WeighInDate, Day(-14));
    }
};

QTEST_MAIN(TestWeightLogWindow)
#include "test_weightlogwindow.moc"
