// Keeps two copies of the program (or the program and a writing command-line
// tool) from working on the same data folder at once.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace korvane {

class TSingleInstance
{
public:
    /** A lock for the data folder @p dataFolder; nothing is taken yet. */
    explicit TSingleInstance(const QString &dataFolder);
    ~TSingleInstance();

    /**
     * Takes the lock, waiting at most @p waitMs. False when another process
     * holds it (or it cannot be created). The lock lives outside the data
     * folder, so a refused copy touches no file of it.
     */
    bool TryAcquire(int waitMs = 100);
    bool IsHeld() const;
    void Release();

    /** The lock file's path for a data folder. */
    static QString LockPathFor(const QString &dataFolder);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace korvane
