/*
 * Tests what happens when the program starts on a data folder that another holder already locks
 * through TSingleInstance, where each lock is named after its holder. TakeDataFolder either takes
 * the lock, reports that a running copy was brought to the front, or refuses and shows one message
 * naming the holder. TFrontDoor is the running copy's listener that shows its window when asked.
 * With no front door the start is refused with a message naming the program.
 */
#include "ScriptedPrompter.h"

#include "core/app/SingleInstance.h"
#include "ui/app/RunningCopy.h"

#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <chrono>
#include <future>

using namespace korvane;
using namespace korvane::ui;

class TestRunningCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSecondStartBringsTheRunningWindowToTheFront()
    {
        QTemporaryDir data;
        TSingleInstance running(data.path(), QStringLiteral("Korvane"));
        // TryAcquire(0) takes the lock without waiting and must succeed on a fresh folder.
        QVERIFY(running.TryAcquire(0));
        QWidget window;
        window.setWindowTitle(QStringLiteral("Korvane"));
        window.showMinimized();
        const TFrontDoor door(data.path(), &window);
        QVERIFY(door.Listening());

        // The later start blocks on its socket; the running copy answers from its event loop.
        test::ScopedPrompter prompts;
        TSingleInstance second(data.path(), QStringLiteral("Korvane"));
        // TakeDataFolder runs on another thread because it blocks on its socket, while this
        // thread's event loop lets the front door answer. QTRY_VERIFY keeps that loop running
        // until the future is ready, for up to 10 seconds.
        std::future<TStartLock> start =
            std::async(std::launch::async, [&] { return TakeDataFolder(second, data.path(), 0); });
        QTRY_VERIFY_WITH_TIMEOUT(start.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 10000);
        QCOMPARE(start.get(), TStartLock::RunningCopyInFront);
        // The second start does not take the lock. The minimized window comes back visible, and no
        // message is shown.
        QVERIFY(!second.IsHeld());
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        QCOMPARE(prompts->shown, QStringList());
    }

    void aFolderHeldByAnotherProgramIsNamedInAWindow()
    {
        QTemporaryDir data;
        TSingleInstance command(data.path(), QStringLiteral("korvane-cli"));
        QVERIFY(command.TryAcquire(0));

        test::ScopedPrompter prompts;
        TSingleInstance program(data.path(), QStringLiteral("Korvane"));
        // The holder korvane-cli is this same process, so the message names this process's id and
        // the folder path.
        QCOMPARE(TakeDataFolder(program, data.path(), 100), TStartLock::Refused);
        QCOMPARE(prompts->shown.size(), 1);
        const QString text = prompts->shown.first();
        QVERIFY2(text.contains(QStringLiteral("is in use by korvane-cli (process %1, since ")
                                   .arg(QCoreApplication::applicationPid())),
                 qPrintable(text));
        QVERIFY(text.contains(data.path()));

        // Once the command has ended, the program starts.
        command.Release();
        prompts->shown.clear();
        // After Release, the same call takes the folder and shows nothing.
        QCOMPARE(TakeDataFolder(program, data.path(), 100), TStartLock::Taken);
        QVERIFY(program.IsHeld());
        QCOMPARE(prompts->shown, QStringList());
    }

    void aProgramThatDoesNotAnswerIsNamedWithoutWaiting()
    {
        QTemporaryDir data;
        TSingleInstance other(data.path(), QStringLiteral("Korvane")); // no front door: another account's copy
        QVERIFY(other.TryAcquire(0));
        test::ScopedPrompter prompts;
        TSingleInstance program(data.path(), QStringLiteral("Korvane"));
        // Even with 60000 allowed, a holder with no front door gives Refused and exactly one
        // message.
        QCOMPARE(TakeDataFolder(program, data.path(), 60000), TStartLock::Refused);
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY2(prompts->shown.first().contains(QStringLiteral("in use by the Korvane program (process")),
                 qPrintable(prompts->shown.first()));
    }
};

QTEST_MAIN(TestRunningCopy)
#include "test_runningcopy.moc"
