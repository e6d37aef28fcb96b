// The backup verifier and the restore: a backup either is refused with the
// data folder untouched, or is restored with every byte inside the data
// folder (the trash aside); nothing outside ever changes.

#include "FuzzSupport.h"

#include "core/app/BackupsManager.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;

namespace {
QString g_root;
QString g_backup;
QString g_data;
QString g_canary;
QString g_home;

/** What stat tells of a path: enough to see an entry added, removed or written. */
struct TStat
{
    dev_t dev;
    ino_t ino;
    nlink_t links;
    off_t size;
    timespec modified;
    timespec changed;
    bool operator==(const TStat &o) const
    {
        return dev == o.dev && ino == o.ino && links == o.links && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

/** The folders and files of the set-up, as stat sees them: root, a, data, usr1, LI.DAT, canary, trash. */
std::vector<TStat> SetUpState()
{
    static std::vector<QByteArray> paths;
    if (paths.empty()) {
        for (const QString &p : {g_root, g_root + QStringLiteral("/a"), g_data, g_data + QStringLiteral("/usr1"),
                                 g_data + QStringLiteral("/usr1/LI.DAT"), g_canary, g_home})
            paths.push_back(QFile::encodeName(p));
    }
    std::vector<TStat> state;
    for (const QByteArray &p : paths) {
        struct stat st = {};
        if (::lstat(p.constData(), &st) != 0)
            st.st_ino = 0;
        state.push_back({st.st_dev, st.st_ino, st.st_nlink, st.st_size, st.st_mtim, st.st_ctim});
    }
    return state;
}

std::vector<TStat> g_setUp;

/**
 * True when the set-up is as it was: what a refused backup must leave. The
 * folders' times and sizes show any entry added or removed (a run that adds
 * and removes an entry within one tick of the clock leaves it as it was).
 */
bool Untouched()
{
    return SetUpState() == g_setUp;
}
/**
 * Walks below the folder open as @p dir (closed here), calling @p onLink for
 * every link and removing everything when @p remove is set: readdir and
 * unlinkat, no allocation per entry.
 */
void Walk(int dir, bool remove, const char *path)
{
    DIR *d = ::fdopendir(dir);
    if (!d) {
        ::close(dir);
        return;
    }
    while (const dirent *entry = ::readdir(d)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st = {};
        if (::fstatat(::dirfd(d), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(st.st_mode) && !remove)
            fuzz::Violation("sink", QStringLiteral("a link in the data folder: %1/%2").arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(entry->d_name)));
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(::dirfd(d), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (sub >= 0)
                Walk(sub, remove, path);
        }
        if (remove)
            ::unlinkat(::dirfd(d), entry->d_name, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
    }
    ::closedir(d);
}

/** Everything below @p folder (kept itself) removed, or, without @p remove, checked for links. */
void WalkBelow(const QString &folder, bool remove)
{
    const QByteArray path = QFile::encodeName(folder);
    const int dir = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (dir >= 0)
        Walk(dir, remove, path.constData());
}

/** The data folder with one account, the canary beside it, an empty trash. */
void SetUp()
{
    WalkBelow(g_data, true);
    WalkBelow(g_home, true);
    QDir().mkpath(g_home);
    QDir().mkpath(g_data + QStringLiteral("/usr1"));
    fuzz::WriteInput(g_canary, reinterpret_cast<const uint8_t *>("canary"), 6);
    fuzz::WriteInput(g_data + QStringLiteral("/usr1/LI.DAT"), reinterpret_cast<const uint8_t *>("account"), 7);
    g_setUp = SetUpState();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_root = fuzz::Scratch() + QStringLiteral("/root");
    g_backup = g_root + QStringLiteral("/in.kvb");
    g_data = g_root + QStringLiteral("/a/data");
    g_canary = g_root + QStringLiteral("/a/canary.dat");
    g_home = g_root + QStringLiteral("/home");
    qputenv("XDG_DATA_HOME", QFile::encodeName(g_home));
    SetUp();
    fuzz::WriteInput(g_backup, reinterpret_cast<const uint8_t *>(""), 0);
    g_setUp = SetUpState();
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
    fuzz::WriteInput(g_backup, data, size);
    // The restore checks first with the same walk as VerifyBackup: a backup it
    // does not call corrupt passed the check. One it calls corrupt must fail
    // the check too (else the extraction found what the check let through).
    const TRestoreResult result = RestoreBackup(g_backup, g_data);
    if (result.Status == rsCorrupt && VerifyBackup(g_backup).has_value())
        fuzz::Violation("restore", QStringLiteral("a backup the check accepts is corrupt: %1").arg(result.Detail));
    static const QByteArray backup = QFile::encodeName(g_backup);
    struct stat st = {};
    if (::stat(backup.constData(), &st) != 0 || st.st_size != off_t(size))
        fuzz::Violation("restore", QStringLiteral("the backup file changed"));
    if (result.Status == rsCorrupt) {
        // Refused: the set-up stays as it is for the next input.
        if (!Untouched())
            fuzz::Violation("restore", QStringLiteral("a refused backup changed something: %1").arg(result.Detail));
        return 0;
    }
    // Outside the data folder and the trash: the root, the data folder's parent and the canary beside it.
    const std::vector<TStat> now = SetUpState();
    for (const size_t outside : {size_t(0), size_t(1), size_t(5)}) {
        if (!(now[outside] == g_setUp[outside]))
            fuzz::Violation("sink", QStringLiteral("a path outside the data folder changed"));
    }
    // The restore never makes a link: nothing below the data folder can lead out.
    WalkBelow(g_data, false);
    SetUp();
    return 0;
}
