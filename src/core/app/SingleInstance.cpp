#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace korvane {

QString TSingleInstance::LockPathFor(const QString &dataFolder)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // One folder reached through a link or spelled another way is still one
    // data folder, and must have one lock.
    const QFileInfo info(dataFolder);
    const QString path = info.exists() ? info.canonicalFilePath() : QDir(dataFolder).absolutePath();
    const QByteArray key = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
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
