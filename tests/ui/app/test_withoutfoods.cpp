// The program started on a data folder whose food database is missing or
// damaged: the main window says so once, the training and activity logs work
// as usual, and the food screens say why they have no foods instead of
// showing empty lists; "New Food" writes nothing.
#include "ScriptedPrompter.h"

#include "core/activity/ActivityLog.h"
#include "core/activity/SportsDB.h"
#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/nutrition/UserFoods.h"
#include "core/storage/DayNumber.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"
#include "ui/activity/ActivityLogWindow.h"
#include "ui/app/MainActions.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Screens.h"
#include "ui/nutrition/FoodLogWindow.h"
#include "ui/training/TrainLogWindow.h"
#include "ui/training/WorkoutGrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

// The date of the fixed clock and the day every log is opened on.
const QDate Day(2026, 3, 9);

// Presses a key on whatever widget has focus, then runs pending events, so a widget opened by the
// key can take focus before the next press.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

// Types one character at a time and looks up the focused widget before each one, since focus can
// move while typing. toLatin1 limits the text to Latin-1 characters.
void Type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

// Finds a named child of the given type and ends the whole run with qFatal when there is none, so
// callers never get null.
template <class T>
T *Child(QWidget &window, const char *name)
{
    T *child = window.findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

} // namespace

class TestWithoutFoods : public QObject
{
    Q_OBJECT

private:
    // Both are held by pointer so each data row can make a fresh folder and clock, and cleanup can
    // drop them after the program stops.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TFixedClock> m_clock;

private Q_SLOTS:
    void initTestCase() { RegisterAllScreens(); }

    // Undoes the start in order: log off, free the user list, stop the program, then drop the
    // clock and the folder.
    void cleanup()
    {
        Logoff();
        FreeUserList();
        StopProgram();
        m_clock.reset();
        m_dir.reset();
    }

    void startsAndWorksWithoutIt_data()
    {
        // QByteArray() is null, so the file is removed and not written again. The 200 bytes of 'x'
        // are written as a damaged file.
        QTest::addColumn<QByteArray>("foods"); // what "foods.dat" holds; null: there is none
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("The food database is missing: there is no foods.dat in ");
        QTest::newRow("damaged") << QByteArray(200, 'x') << QStringLiteral("The food database foods.dat in ");
    }

    void startsAndWorksWithoutIt()
    {
        QFETCH(QByteArray, foods);
        QFETCH(QString, problem);
        test::ScopedPrompter prompts;

        // An installation whose shipped files are all there but the foods.
        m_dir = std::make_unique<QTemporaryDir>();
        SetDataFolder(m_dir->path());
        SetPasswordHashCost(MinimalPasswordHashCost());
        m_clock = std::make_unique<TFixedClock>(QDateTime(Day, QTime(9, 0)));
        // The shipped files are installed first. Then foods.dat alone is removed or overwritten
        // before LoadSharedDictionaries reads them.
        StartProgram({.InstallShippedFiles = true});
        const QString foodsFile = DataFolder() + QStringLiteral("/foods.dat");
        QFile::remove(foodsFile);
        if (!foods.isNull()) {
            QFile file(foodsFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(foods);
        }
        LoadSharedDictionaries();
        // With no usable food file there is no food tree and there is a problem text, while the
        // exercise and sports lists still load.
        QVERIFY(!FoodTree());
        QVERIFY(FoodDatabaseProblem().startsWith(problem));
        QVERIFY(!ActiveDrills().empty());
        QVERIFY(!SportsList().empty());
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        TNewUserData data;
        data.Name = QStringLiteral("Sam");
        data.BirthDate = DateToDayNumber(QDate(1990, 3, 1));
        data.Height = 175;
        data.Weight = 78;
        CreateNewUser(data);
        const double today = DateToDayNumber(Day);

        // The main window tells it once, in plain words, and goes on.
        MainWindow main;
        // These hooks fail the test if the main window tries to open a new-user or login window.
        main.OpenNewUserWindow = [](QWidget *) { QFAIL("no new-user window expected"); };
        main.OpenLoginWindow = [](QWidget *) { QFAIL("no login window expected"); };
        main.show();
        // Activate is called twice so the check after it shows the notice appears only once.
        main.Activate();
        main.Activate();
        QCOMPARE(prompts->shown, QStringList{FoodDatabaseNotice()});
        // The notice starts with the problem text followed by a blank line.
        QVERIFY(prompts->shown.first().startsWith(FoodDatabaseProblem() + QStringLiteral("\n\n")));
        QVERIFY(main.action(TActionId::TrainAction)->isEnabled());
        QVERIFY(main.action(TActionId::PALogs)->isEnabled());
        prompts->shown.clear();

        // The training log: a line typed into the grid from the shipped exercises, saved.
        {
            // The line is entered as a user would type it: Return opens the cell, the exercise
            // name and Return fill it, then 3, 5 and 60, each followed by Return.
            TrainLogWindow log(today, &main, [](double) { return 1440.0; });
            log.show();
            QApplication::setActiveWindow(&log);
            QVERIFY(QTest::qWaitForWindowActive(&log));
            log.grid()->setFocus();
            log.grid()->setCurrentIndex(log.grid()->gridModel()->index(0, 0));
            Key(Qt::Key_Return);
            Type(QStringLiteral("Barbell Bench"));
            Key(Qt::Key_Return);
            for (const QString &text : {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("60")}) {
                Type(text);
                Key(Qt::Key_Return);
            }
            QCOMPARE(log.Model().Cur().W.LineCount(), 1);
            // Save must store, for today, one workout holding one line.
            log.Command(QStringLiteral("Save"))->trigger();
            QVERIFY(LoggedWorkouts(today));
            QCOMPARE(LoggedWorkouts(today)->Workouts.size(), size_t(1));
            QCOMPARE(LoggedWorkouts(today)->Workouts.front().LineCount(), 1);
            log.close();
        }

        // The activity log: an activity logged and kept with OK.
        {
            ActivityLogWindow log(today, [](double) { return 1440.0; }, &main);
            log.show();
            QVERIFY(QTest::qWaitForWindowActive(&log));
            Child<QLineEdit>(log, "activityEdit")->setText(QStringLiteral("Dancing"));
            Child<QLineEdit>(log, "metEdit")->setText(QStringLiteral("6"));
            Child<QLineEdit>(log, "durationEdit")->setText(QStringLiteral("20"));
            // Ctrl+Insert adds the activity entered in the three fields, and OK then stores it for
            // today.
            QTest::keySequence(&log, QKeySequence(Qt::CTRL | Qt::Key_Insert));
            log.accept();
            QStringList names;
            for (const TSECERec &entry : StoredExerciseEntries(today))
                names << entry.secName;
            QVERIFY2(names.contains(QStringLiteral("Dancing")), qPrintable(names.join(u',')));
        }
        // Neither log showed any message.
        QCOMPARE(prompts->shown, QStringList());

        // The food log opens on the day; its search list says why it is empty,
        // and "New Food" says why it makes nothing, before anything is typed.
        {
            FoodLogWindow log(today, &main);
            log.show();
            QVERIFY(QTest::qWaitForWindowActive(&log));
            auto *search = Child<QLineEdit>(log, "searchEdit");
            search->setText(QStringLiteral("oats"));
            // setText does not emit textEdited, so the signal is sent by hand to run the search.
            Q_EMIT search->textEdited(search->text());
            auto *list = Child<QTreeWidget>(log, "foodList");
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(0), FoodDatabaseProblem());
            // The only row holds the problem text and cannot be selected, so it cannot be picked
            // as a food.
            QVERIFY(!(list->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
            test::MaybeGrab(&log, QStringLiteral("withoutfoods-foodlog"));
            Child<QAction>(log, "actionNewFood")->trigger();
            QCOMPARE(prompts->shown, QStringList{QStringLiteral("A new food cannot be made.\n\nReason: ") +
                                                 FoodDatabaseProblem()});
            // New Food shows its reason and leaves no user foods file behind.
            QVERIFY(!QFile::exists(UserFoodsFile()));
            log.reject();
        }
        prompts->shown.clear();

        // The recipe book and the food weights say why they do not open.
        ScreenFor(TActionId::RecipeAction)(&main, today);
        // Each screen function is called directly. Both refuse with their own reason, shown in the
        // order they were called.
        ScreenFor(TActionId::FoodWeightsLib)(&main, today);
        QCOMPARE(prompts->shown,
                 (QStringList{QStringLiteral("The recipe book cannot be opened.\n\nReason: ") + FoodDatabaseProblem(),
                              QStringLiteral("The food weights dictionary cannot be opened.\n\nReason: ") +
                                  FoodDatabaseProblem()}));
        main.close();
    }
};

QTEST_MAIN(TestWithoutFoods)
#include "test_withoutfoods.moc"
