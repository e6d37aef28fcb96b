// One running copy of the program per data folder: a later start asks the
// running one to bring its window to the front, and ends.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

namespace korvane {
class TSingleInstance;
}

namespace korvane::ui {

/**
 * Listens, while the program runs, for later starts on the same data folder
 * (by the same login account) and brings @p window, or the dialog open over
 * it, to the front for each.
 */
class TFrontDoor : public QObject
{
public:
    TFrontDoor(const QString &dataFolder, QWidget *window);
    ~TFrontDoor() override;
    bool Listening() const;

private:
    void OnConnection();

    QLocalServer *m_server;
    QPointer<QWidget> m_window;
};

/** Shows @p window (or the modal dialog over it) and gives it the keyboard. */
void BringToFront(QWidget *window);

/**
 * Asks the copy of the program running on @p dataFolder to come to the
 * front; true when it answered within @p timeoutMs.
 */
bool AskRunningCopyToFront(const QString &dataFolder, int timeoutMs = 3000);

enum class TStartLock { Taken, RunningCopyInFront, Refused };

/**
 * At start: takes the data folder's lock for the program. When a running
 * copy holds it, that copy comes to the front; when anything else holds it
 * (a korvane-cli command is waited for a few seconds) or it cannot be
 * taken, a window says who or why.
 */
TStartLock TakeDataFolder(TSingleInstance &lock, const QString &dataFolder, int commandWaitMs = 5000);

} // namespace korvane::ui
