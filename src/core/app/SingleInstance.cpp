#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace korvane {

QString TSingleInstance::LockPathFor(const QString &dataFolder)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(folder).filePath(QStringLiteral("korvane-") + QString::fromLatin1(key) + QStringLiteral(".lock"));
}

TSingleInstance::TSingleInstance(const QString &dataFolder)
    : m_lock(std::make_unique<QLockFile>(LockPathFor(dataFolder)))
{
    m_lock->setStaleLockTime(0); // a lock of a process that died is stale at once
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::TryAcquire(int waitMs)
{
    return m_lock->isLocked() || m_lock->tryLock(waitMs);
}

bool TSingleInstance::IsHeld() const
{
    return m_lock->isLocked();
}

void TSingleInstance::Release()
{
    m_lock->unlock();
}

} // namespace korvane
