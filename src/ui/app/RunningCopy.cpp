/*
 * Keeps one copy of the program per data folder. TakeDataFolder tries the folder's lock first;
 * when another copy holds it, AskRunningCopyToFront connects to a local socket named after the
 * folder and sends a one-line request, which that copy's TFrontDoor answers by raising its window
 * and replying. Request and reply are newline-ended lines, and both sides stop reading at 64
 * bytes.
 */
#include "RunningCopy.h"

#include "core/app/SingleInstance.h"
#include "ui/controls/Prompter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace korvane::ui {

namespace {

// Both sides compare these lines byte for byte, the newline included.
const QByteArray Request = "front\n";
const QByteArray Reply = "ok\n";

} // namespace

TFrontDoor::TFrontDoor(const QString &dataFolder, QWidget *window)
    : m_server(new QLocalServer(this)), m_window(window)
{
    const QString name = TSingleInstance::ServerNameFor(dataFolder);
    // Whoever holds the data folder's lock owns its name: a socket left by a
    // copy that crashed goes.
    QLocalServer::removeServer(name);
    // Only connections from the user who started this server are accepted.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The result of listen is not checked here; Listening reports whether it worked.
    m_server->listen(name);
    connect(m_server, &QLocalServer::newConnection, this, &TFrontDoor::OnConnection);
}

TFrontDoor::~TFrontDoor()
{
    m_server->close();
}

bool TFrontDoor::Listening() const
{
    return m_server->isListening();
}

void TFrontDoor::OnConnection()
{
    // One newConnection signal can cover several waiting clients, so the loop takes them until
    // none is left.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A line not yet complete waits for more data, but more than 64 bytes with no newline
            // (65, say) ends the connection.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64)
                    socket->abort();
                return;
            }
            // Any other line gets no reply and is just disconnected, so the asking side sees an
            // answer that is not the reply.
            if (socket->readLine(64) == Request) {
                BringToFront(m_window);
                socket->write(Reply);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

void BringToFront(QWidget *window)
{
    // A modal dialog open over the window is raised in its place, since the window under it would
    // take no input.
    QWidget *target = QApplication::activeModalWidget();
    if (!target)
        target = window;
    if (!target)
        return;
    if (target->isMinimized())
        target->showNormal();
    target->show();
    target->raise();
    target->activateWindow();
}

bool AskRunningCopyToFront(const QString &dataFolder, int timeoutMs)
{
    // One deadline covers connecting, writing and reading: with 3000 ms and a connect that takes
    // 1000, 2000 ms are left for the rest.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(TSingleInstance::ServerNameFor(dataFolder));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(Request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < 64) {
        // qMax keeps the wait at zero or more once the deadline has passed.
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 0))))
            break;
        answer += socket.read(64 - answer.size());
    }
    return answer == Reply;
}

TStartLock TakeDataFolder(TSingleInstance &lock, const QString &dataFolder, int commandWaitMs)
{
    // A wait of 0 tries once without waiting; a free folder is taken at once.
    if (lock.TryAcquire(0))
        return TStartLock::Taken;
    if (lock.Busy()) {
        if (AskRunningCopyToFront(dataFolder))
            return TStartLock::RunningCopyInFront;
        // A command of korvane-cli (a scale's weigh-in, a nightly backup)
        // holds the folder for moments; the program of another account or
        // one that does not answer will not let go so soon.
        if (!lock.Holder().IsProgram() && lock.TryAcquire(commandWaitMs))
            return TStartLock::Taken;
    }
    // Busy after the steps above means someone still holds the lock; otherwise taking it failed
    // for the reason the lock reports.
    if (lock.Busy()) {
        Prompts().Warning(nullptr, QStringLiteral("Korvane cannot start: its data folder %1 is in use by %2.\n\n"
                                                  "Start Korvane again when that has ended.")
                                       .arg(dataFolder, lock.Holder().Describe()));
    } else {
        Prompts().Warning(nullptr, QStringLiteral("Korvane cannot start: %1.").arg(lock.ErrorString()));
    }
    return TStartLock::Refused;
}

} // namespace korvane::ui
