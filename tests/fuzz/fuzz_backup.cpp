// The backup verifier and the restore: a backup either is refused with the
// data folder untouched, or is restored with every byte inside the data
// folder (the trash aside); nothing outside ever changes.

#include "FuzzSupport.h"

#include "core/app/BackupsManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace korvane;

namespace {
QString g_root;
QString g_backup;
QString g_data;
QString g_canary;

/** Every path below the root but the data folder and the trash, with its size. */
QStringList Outside()
{
    QStringList out;
    QDirIterator it(g_root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(g_data + u'/') || path == g_data || path.startsWith(g_root + QStringLiteral("/home")))
            continue;
        out << path + u' ' + QString::number(it.fileInfo().size());
    }
    out.sort();
    return out;
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_root = fuzz::Scratch() + QStringLiteral("/root");
    g_backup = g_root + QStringLiteral("/in.kvb");
    g_data = g_root + QStringLiteral("/a/data");
    g_canary = g_root + QStringLiteral("/a/canary.dat");
    QDir().mkpath(g_root + QStringLiteral("/home"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(g_root + QStringLiteral("/home")));
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 != 0)
        fuzz::ResealBackup(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir(g_root + QStringLiteral("/a")).removeRecursively();
    QDir().mkpath(g_data + QStringLiteral("/usr1"));
    fuzz::WriteInput(g_canary, reinterpret_cast<const uint8_t *>("canary"), 6);
    fuzz::WriteInput(g_data + QStringLiteral("/usr1/LI.DAT"), reinterpret_cast<const uint8_t *>("account"), 7);
    fuzz::WriteInput(g_backup, data, size);
    const QStringList before = Outside();

    const bool sound = VerifyBackup(g_backup).has_value();
    const TRestoreResult result = RestoreBackup(g_backup, g_data);
    if (!sound && result.Status != rsCorrupt)
        fuzz::Violation("restore", QStringLiteral("a backup the check refuses was restored: %1").arg(result.Detail));
    if (sound && result.Status == rsCorrupt)
        fuzz::Violation("restore", QStringLiteral("a backup the check accepts is corrupt: %1").arg(result.Detail));
    if (result.Status == rsCorrupt && Read(g_data + QStringLiteral("/usr1/LI.DAT")) != "account")
        fuzz::Violation("restore", QStringLiteral("a refused backup changed the data: %1").arg(result.Detail));
    if (Outside() != before || Read(g_canary) != "canary")
        fuzz::Violation("sink", QStringLiteral("a path outside the data folder changed"));
    // The restore never makes a link: nothing below the data folder can lead out.
    QDirIterator it(g_data, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink())
            fuzz::Violation("sink", QStringLiteral("a link in the data folder: ") + it.filePath());
    }
    QDir(g_root + QStringLiteral("/home")).removeRecursively();
    return 0;
}
