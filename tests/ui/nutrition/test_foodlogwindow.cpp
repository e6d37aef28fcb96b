#include "ScriptedPrompter.h"
#include "NutritionWindowTest.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/energy/CalorieStat.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FrequentFoods.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "ui/app/MainActions.h"
#include "ui/app/Screens.h"
#include "ui/nutrition/FoodLogWindow.h"
#include "ui/nutrition/PortionDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;
using test::Child;
using test::Column;

namespace {

const QDate TestToday(2025, 6, 15);

/**
 * Answers the log dialog that opens next: types the quantity over the
 * preset amount and presses Enter. @p seen tells what was found ("ok").
 */
void AnswerLogDialog(const QString &quantity, QString *seen)
{
    QTimer::singleShot(0, [quantity, seen] {
        auto *dialog = qobject_cast<PortionDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            *seen = QStringLiteral("no log dialog");
            return;
        }
        // The offscreen platform does not activate a dialog opened from a key
        // press, so the keys go to the field directly.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("quantityEdit"));
        if (edit->selectedText() != edit->text()) {
            *seen = QStringLiteral("the preset amount is not selected");
            dialog->reject();
            return;
        }
        *seen = QStringLiteral("ok");
        QTest::keyClicks(edit, quantity);
        test::MaybeGrab(dialog, QStringLiteral("foodlog-logdialog"));
        QTest::keyClick(edit, Qt::Key_Return);
        if (dialog->isVisible()) {
            *seen = QStringLiteral("Enter did not log");
            dialog->reject();
        }
    });
}

} // namespace

class TestFoodLogWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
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
        CreateNewUser(user);
    }
    void cleanup()
    {
        Logoff();
        StopProgram();
        m_clock.reset();
    }

    void loggingAFoodFromTheKeyboardAndSavingTheDay()
    {
        test::ScopedPrompter prompts;
        const double today = DateToDayNumber(TestToday);
        {
            FoodLogWindow window(today);
            window.resize(1100, 680);
            window.show();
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
            QCOMPARE(QApplication::focusWidget(), list);
            QString seen;
            AnswerLogDialog(QStringLiteral("1 1/2"), &seen);
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(seen, QStringLiteral("ok"));
            QVERIFY(window.isVisible());
            QCOMPARE(tabs->currentIndex(), 2);
            QCOMPARE(Column(list, 0).mid(0, 3),
                     (QStringList{QStringLiteral("07:30 Breakfast"), QStringLiteral("     Oats, rolled"),
                                  QStringLiteral("Total")}));
            QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("1 1/2 cup"));
            QCOMPARE(Child<QLabel>(window, "eatenValue")->text(), QStringLiteral("460"));
            QVERIFY(Child<QLabel>(window, "burnedValue")->text() != QStringLiteral("N/A"));
            QCOMPARE(Child<QLabel>(window, "compProteinGrams")->text(), QStringLiteral("16 gr"));
            QTest::qWait(20);
            test::MaybeGrab(&window, QStringLiteral("foodlog"));
            window.resize(1280, 800);
            QTest::qWait(20);
            test::MaybeGrab(&window, QStringLiteral("foodlog-1280"));

            QCOMPARE(FrequentFoods().size(), size_t(1));
            Child<QDialogButtonBox>(window, "buttonBox")->button(QDialogButtonBox::Ok)->click();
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
            window.model().Search(QStringLiteral("banana"), 0, false);
            window.model().FastLog(window.model().SearchResults().front(), 0);
            prompts->answers.push_back(test::ScriptedPrompter::Answer::No);
            window.reject();
            QCOMPARE(prompts->shown,
                     QStringList{QStringLiteral("Food Log 15 Jun 2025 is not saved. Do you want to save it now?")});
        }
        QVERIFY(!FindDatedRecord(TCalStat::Kind, today) || CalStatOf(FindDatedRecord(TCalStat::Kind, today)).E == 0);
        QCOMPARE(FrequentFoods().size(), size_t(0));
    }

    void theMainWindowCommandHasTheScreen()
    {
        RegisterAllScreens();
        QVERIFY(bool(ScreenFor(TActionId::FoodLog)));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TFixedClock> m_clock;
};

QTEST_MAIN(TestFoodLogWindow)
#include "test_foodlogwindow.moc"
