/*
 * Fault injection for the storage tests, loaded with LD_PRELOAD.
 *
 * Counts the file operations a process makes below one folder and makes the
 * Nth of them fail, write short or kill the process, and can log every
 * counted operation (with the bytes written, for the power-loss replay).
 *
 * Environment:
 *   KORVANE_FI_ROOT    only paths below this folder count (default: all)
 *   KORVANE_FI_AT      the number (from 1) of the operation to act on (0: none)
 *   KORVANE_FI_ACTION  enospc | eio | short | kill
 *   KORVANE_FI_PERSIST 1: keep failing every operation from KORVANE_FI_AT on
 *   KORVANE_FI_SPARE   comma-separated kinds a persistent failure leaves alone
 *                      after the first (a full disk still removes and closes)
 *   KORVANE_FI_OPS     comma-separated kinds that count (default: all of
 *                      open,write,fsync,close,rename,unlink,mkdir,rmdir,hardlink)
 *   KORVANE_FI_LOG     file the counted operations are appended to, one a line:
 *                      seq kind fd writable result errno offset length dataoffset path [path2]
 *   KORVANE_FI_DATA    file the bytes of every counted write are appended to
 *
 * The descriptors opened below the root are tracked, so writes, syncs and
 * closes count only for them.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* Descriptors numbered at or above this limit are never tracked. Their writes, syncs and closes
   pass through uncounted, although the open that made them is still counted. */
#define MAX_FDS 4096

/* The order must match kind_names, since a kind indexes that table, counted_kinds and
   spared_kinds. K_COUNT sizes all three. */
enum kind { K_OPEN, K_WRITE, K_FSYNC, K_CLOSE, K_RENAME, K_UNLINK, K_MKDIR, K_RMDIR, K_LINK, K_COUNT };
/* These names appear in the log and are matched against KORVANE_FI_OPS and KORVANE_FI_SPARE.
   K_LINK is spelt "hardlink". */
static const char *const kind_names[K_COUNT] = {"open",   "write", "fsync", "close", "rename",
                                                "unlink", "mkdir", "rmdir", "hardlink"};

/* A_SHORT halves a write. On fsync, close, rename and the path operations it becomes an EIO
   failure instead. */
enum action { A_NONE, A_ENOSPC, A_EIO, A_SHORT, A_KILL };

/* This is set on the first call of any wrapper, so the environment is read only once per process. */
static int initialised;
static char root[PATH_MAX];
/* A length of zero means no root was given, and every path counts. */
static size_t root_len;
static long at;
static enum action act;
static int persist;
static int counted_kinds[K_COUNT];
static int spared_kinds[K_COUNT];
static int log_fd = -1;
static int data_fd = -1;
/* This numbers counted operations from 1 in the order they happen. Uncounted kinds do not advance
   it. */
static long seq;
/* This tracks the end of the data file, so each logged write can say where its bytes start. */
static off_t data_offset;

/* Indexed by descriptor number. do_open sets an entry for paths below the root, and close clears
   it. */
static struct {
    char tracked;
    char writable;
} fds[MAX_FDS];

/* The next definitions after this library, normally the C library's. The wrappers call these to do
   the real work, and use them for their own log writes so that logging is never counted. */
static int (*real_open)(const char *, int, ...);
static int (*real_open64)(const char *, int, ...);
static int (*real_openat)(int, const char *, int, ...);
static int (*real_openat64)(int, const char *, int, ...);
static int (*real_creat)(const char *, mode_t);
static ssize_t (*real_write)(int, const void *, size_t);
static ssize_t (*real_pwrite)(int, const void *, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void *, size_t, off_t);
static ssize_t (*real_writev)(int, const struct iovec *, int);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static int (*real_close)(int);
static int (*real_rename)(const char *, const char *);
static int (*real_renameat)(int, const char *, int, const char *);
static int (*real_renameat2)(int, const char *, int, const char *, unsigned int);
static int (*real_link)(const char *, const char *);
static int (*real_unlink)(const char *);
static int (*real_unlinkat)(int, const char *, int);
static int (*real_remove)(const char *);
static int (*real_mkdir)(const char *, mode_t);
static int (*real_rmdir)(const char *);

#define LOAD(name) real_##name = dlsym(RTLD_NEXT, #name)

/* Each wrapper calls this first. The first call loads the real functions and reads the
   environment. */
static void init(void)
{
    if (initialised)
        return;
    initialised = 1;
    LOAD(open);
    LOAD(open64);
    LOAD(openat);
    LOAD(openat64);
    LOAD(creat);
    LOAD(write);
    LOAD(pwrite);
    LOAD(pwrite64);
    LOAD(writev);
    LOAD(fsync);
    LOAD(fdatasync);
    LOAD(close);
    LOAD(rename);
    LOAD(renameat);
    LOAD(renameat2);
    LOAD(link);
    LOAD(unlink);
    LOAD(unlinkat);
    LOAD(remove);
    LOAD(mkdir);
    LOAD(rmdir);

    const char *r = getenv("KORVANE_FI_ROOT");
    if (r && *r) {
        snprintf(root, sizeof root, "%s", r);
        root_len = strlen(root);
        /* Trailing slashes are dropped, so "/w/" becomes "/w" and below_root's boundary test
           works. A root of "/" alone is kept. */
        while (root_len > 1 && root[root_len - 1] == '/')
            root[--root_len] = 0;
    }
    const char *a = getenv("KORVANE_FI_AT");
    /* A missing or zero number means nothing is injected; operations are only counted and logged. */
    at = a ? atol(a) : 0;
    const char *x = getenv("KORVANE_FI_ACTION");
    /* An unknown action is treated as none. */
    act = !x ? A_NONE
          : !strcmp(x, "enospc") ? A_ENOSPC
          : !strcmp(x, "eio")    ? A_EIO
          : !strcmp(x, "short")  ? A_SHORT
          : !strcmp(x, "kill")   ? A_KILL
                                 : A_NONE;
    const char *p = getenv("KORVANE_FI_PERSIST");
    persist = p && *p == '1';
    const char *ops = getenv("KORVANE_FI_OPS");
    for (int k = 0; k < K_COUNT; ++k)
        counted_kinds[k] = !ops || !*ops || strstr(ops, kind_names[k]) != NULL;
    const char *spare = getenv("KORVANE_FI_SPARE");
    for (int k = 0; k < K_COUNT; ++k)
        spared_kinds[k] = spare && strstr(spare, kind_names[k]) != NULL;
    const char *l = getenv("KORVANE_FI_LOG");
    /* The log is opened through the real open, so it is neither counted nor tracked. O_APPEND
       keeps lines whole at the end, and O_CLOEXEC keeps the descriptor out of programs this
       process executes. */
    if (l && *l)
        log_fd = real_open(l, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const char *d = getenv("KORVANE_FI_DATA");
    if (d && *d) {
        data_fd = real_open(d, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        /* Offsets start at the file's current end, so data offsets stay valid when several runs
           append to the same file. */
        if (data_fd >= 0)
            data_offset = lseek(data_fd, 0, SEEK_END);
    }
}

/* The absolute form of a path (not resolved through links). */
static void absolute(int dirfd, const char *path, char *out, size_t size)
{
    /* Relative paths are joined to the working directory, or to the folder behind dirfd as read
       from /proc/self/fd. Components such as ".." are left as they are. For example, a dirfd on
       /w/data and the path "x" give "/w/data/x". */
    if (path[0] == '/') {
        snprintf(out, size, "%s", path);
        return;
    }
    char base[PATH_MAX] = "";
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            base[0] = 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        base[n > 0 ? n : 0] = 0;
    }
    snprintf(out, size, "%s/%s", base, path);
}

static int below_root(const char *abs)
{
    if (!root_len)
        return 1;
    /* The prefix must end at a path boundary. With root "/w", both "/w" and "/w/a" match, but
       "/wx" does not. */
    return strncmp(abs, root, root_len) == 0 && (abs[root_len] == '/' || abs[root_len] == 0);
}

static int tracked(int fd)
{
    return fd >= 0 && fd < MAX_FDS && fds[fd].tracked;
}

/* Numbers a counted operation; returns the action to take on it. */
static enum action begin(enum kind k, long *number)
{
    /* An uncounted kind gets number 0, which log_op skips. */
    if (!counted_kinds[k]) {
        *number = 0;
        return A_NONE;
    }
    *number = ++seq;
    if (act == A_NONE || at <= 0)
        return A_NONE;
    /* The action fires at operation at. With persist it also fires on every later operation except
       spared kinds. For example, with at=5 and close spared, operation 5 fails even if it is a
       close, but a close at operation 7 goes through. A kill is never repeated. */
    if (seq == at || (persist && seq > at && act != A_KILL && !spared_kinds[k]))
        return act;
    return A_NONE;
}

static void log_op(long number, enum kind k, int fd, int writable, long result, int err, long long offset,
                   long long length, long long dataoff, const char *path, const char *path2)
{
    /* Nothing is logged without a log file, or for an uncounted operation. */
    if (log_fd < 0 || number == 0)
        return;
    char line[2 * PATH_MAX + 200];
    /* The fields follow the order documented at the top. A missing path is written as "-", and the
       second path is appended only for renames and links. */
    const int n = snprintf(line, sizeof line, "%ld %s %d %d %ld %d %lld %lld %lld %s%s%s\n", number, kind_names[k], fd,
                           writable, result, err, offset, length, dataoff, path ? path : "-", path2 ? " " : "",
                           path2 ? path2 : "");
    if (n > 0)
        real_write(log_fd, line, (size_t)(n < (int)sizeof line ? n : (int)sizeof line - 1));
}

/* A self-inflicted SIGKILL stops the process with no exit handlers and no stdio flush, as a real
   kill would. The driver classifies this as Killed. */
static void die(void)
{
    /* Nothing of this process may run after the chosen operation. */
    kill(getpid(), SIGKILL);
    _exit(137);
}

/* EIO for A_EIO, otherwise ENOSPC. */
static int fail_errno(enum action a)
{
    return a == A_EIO ? EIO : ENOSPC;
}

static int do_open(int dirfd, const char *path, int flags, mode_t mode, int use_at)
{
    init();
    char abs[PATH_MAX];
    absolute(dirfd, path, abs, sizeof abs);
    /* Paths outside the root are opened directly, without counting or tracking. */
    if (!below_root(abs))
        return use_at ? real_openat(dirfd, path, flags, mode) : real_open(path, flags, mode);
    /* Any write access, or O_CREAT or O_TRUNC even with O_RDONLY, marks the descriptor writable.
       The driver uses this flag to decide whether a failed open or close must be reported. */
    const int writable = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC));
    long number;
    const enum action a = begin(K_OPEN, &number);
    if (a == A_KILL)
        die();
    if (a == A_ENOSPC || a == A_EIO) {
        /* An injected failure logs fd -1 and carries the open flags in the length field. */
        log_op(number, K_OPEN, -1, writable, -1, fail_errno(a), 0, flags, -1, abs, NULL);
        errno = fail_errno(a);
        return -1;
    }
    const int fd = use_at ? real_openat(dirfd, path, flags, mode) : real_open(path, flags, mode);
    /* errno is saved because logging could change it before the wrapper returns. */
    const int err = errno;
    if (fd >= 0 && fd < MAX_FDS) {
        fds[fd].tracked = 1;
        fds[fd].writable = (char)writable;
    }
    log_op(number, K_OPEN, fd, writable, fd, fd < 0 ? err : 0, 0, flags, -1, abs, NULL);
    errno = err;
    return fd;
}

/* The mode argument is read only when O_CREAT or O_TMPFILE is set, following open's variadic
   convention. It is read as an int because of argument promotion. */
#define MODE_ARG(flags)                                                                                                \
    mode_t mode = 0;                                                                                                   \
    if ((flags) & (O_CREAT | O_TMPFILE)) {                                                                             \
        va_list ap;                                                                                                    \
        va_start(ap, flags);                                                                                           \
        mode = (mode_t)va_arg(ap, int);                                                                                \
        va_end(ap);                                                                                                    \
    }

int open(const char *path, int flags, ...)
{
    MODE_ARG(flags)
    return do_open(AT_FDCWD, path, flags, mode, 0);
}
int open64(const char *path, int flags, ...)
{
    MODE_ARG(flags)
    return do_open(AT_FDCWD, path, flags, mode, 0);
}
/* These are the checking entry points used by fortified builds. They take no mode. */
int __open_2(const char *path, int flags)
{
    return do_open(AT_FDCWD, path, flags, 0, 0);
}
int __open64_2(const char *path, int flags)
{
    return do_open(AT_FDCWD, path, flags, 0, 0);
}
int openat(int dirfd, const char *path, int flags, ...)
{
    MODE_ARG(flags)
    return do_open(dirfd, path, flags, mode, 1);
}
int openat64(int dirfd, const char *path, int flags, ...)
{
    MODE_ARG(flags)
    return do_open(dirfd, path, flags, mode, 1);
}
/* creat is handled as open with O_CREAT, O_WRONLY and O_TRUNC. */
int creat(const char *path, mode_t mode)
{
    return do_open(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, 0);
}

/* A write of a tracked descriptor; offset -1 means at the file position. */
static ssize_t do_write(int fd, const void *buffer, size_t count, off_t offset, int positioned)
{
    init();
    if (!tracked(fd))
        return positioned ? real_pwrite(fd, buffer, count, offset) : real_write(fd, buffer, count);
    long number;
    const enum action a = begin(K_WRITE, &number);
    /* The logged offset is the given one for pwrite. Otherwise it is the descriptor's current
       position, taken before the write. */
    const off_t at_offset = positioned ? offset : lseek(fd, 0, SEEK_CUR);
    if (a == A_KILL)
        die();
    if (a == A_ENOSPC || a == A_EIO) {
        log_op(number, K_WRITE, fd, 1, -1, fail_errno(a), at_offset, (long long)count, -1, NULL, NULL);
        errno = fail_errno(a);
        return -1;
    }
    size_t n = count;
    /* A short write passes half the bytes, for example 2048 of 4096. A one-byte write is left
       whole. */
    if (a == A_SHORT && count > 1)
        n = count / 2;
    const ssize_t done = positioned ? real_pwrite(fd, buffer, n, offset) : real_write(fd, buffer, n);
    const int err = errno;
    long long dataoff = -1;
    /* The bytes actually written are copied to the data file, and their starting offset goes in
       the log. dataoff stays -1 when nothing was written or there is no data file. */
    if (done > 0 && data_fd >= 0 && number) {
        dataoff = data_offset;
        const char *p = buffer;
        for (ssize_t left = done; left > 0;) {
            const ssize_t w = real_write(data_fd, p, (size_t)left);
            if (w <= 0)
                break;
            p += w;
            left -= w;
        }
        data_offset += done;
    }
    /* Both result and length record the bytes actually written. */
    log_op(number, K_WRITE, fd, 1, (long)done, done < 0 ? err : 0, at_offset, (long long)done, dataoff, NULL, NULL);
    errno = err;
    return done;
}

/* An offset of 0 is ignored here, because positioned is 0. */
ssize_t write(int fd, const void *buffer, size_t count)
{
    return do_write(fd, buffer, count, 0, 0);
}
ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    return do_write(fd, buffer, count, offset, 1);
}
ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset)
{
    return do_write(fd, buffer, count, offset, 1);
}
/* Only the first non-empty buffer goes through do_write, so the call returns at most that buffer's
   length. If every buffer is empty, the result is 0. */
ssize_t writev(int fd, const struct iovec *iov, int iovcnt)
{
    init();
    if (!tracked(fd))
        return real_writev(fd, iov, iovcnt);
    /* Counted as one write of its first buffer; callers loop on short writes. */
    for (int i = 0; i < iovcnt; ++i) {
        if (iov[i].iov_len > 0)
            return do_write(fd, iov[i].iov_base, iov[i].iov_len, 0, 0);
    }
    return 0;
}

static int do_sync(int fd, int data_only)
{
    init();
    if (!tracked(fd))
        return data_only ? real_fdatasync(fd) : real_fsync(fd);
    long number;
    const enum action a = begin(K_FSYNC, &number);
    if (a == A_KILL)
        die();
    /* Any injected action on a sync fails it without syncing; a short sync becomes EIO. */
    if (a == A_ENOSPC || a == A_EIO || a == A_SHORT) {
        const int e = a == A_SHORT ? EIO : fail_errno(a);
        log_op(number, K_FSYNC, fd, fds[fd].writable, -1, e, 0, 0, -1, NULL, NULL);
        errno = e;
        return -1;
    }
    const int rc = data_only ? real_fdatasync(fd) : real_fsync(fd);
    const int err = errno;
    log_op(number, K_FSYNC, fd, fds[fd].writable, rc, rc ? err : 0, 0, 0, -1, NULL, NULL);
    errno = err;
    return rc;
}

int fsync(int fd)
{
    return do_sync(fd, 0);
}
int fdatasync(int fd)
{
    return do_sync(fd, 1);
}

int close(int fd)
{
    init();
    if (!tracked(fd))
        return real_close(fd);
    const int writable = fds[fd].writable;
    long number;
    const enum action a = begin(K_CLOSE, &number);
    if (a == A_KILL)
        die();
    /* Tracking is cleared before the real close, so a later open that reuses the same number
       starts untracked. */
    fds[fd].tracked = 0;
    /* Linux releases the descriptor even when close reports an error. */
    const int rc = real_close(fd);
    int err = errno;
    /* An injected failure still closes the descriptor and then reports an error, matching the note
       above. A kill instead happens before the descriptor is closed. */
    if (a == A_ENOSPC || a == A_EIO || a == A_SHORT) {
        err = a == A_SHORT ? EIO : fail_errno(a);
        log_op(number, K_CLOSE, fd, writable, -1, err, 0, 0, -1, NULL, NULL);
        errno = err;
        return -1;
    }
    log_op(number, K_CLOSE, fd, writable, rc, rc ? err : 0, 0, 0, -1, NULL, NULL);
    errno = err;
    return rc;
}

/* rename, renameat, renameat2 and link (a rename without replacing). */
static int do_rename(int olddirfd, const char *from, int newdirfd, const char *to, unsigned int flags, int which)
{
    init();
    char a1[PATH_MAX], a2[PATH_MAX];
    absolute(olddirfd, from, a1, sizeof a1);
    absolute(newdirfd, to, a2, sizeof a2);
    /* The call counts if either path lies below the root, so moves into or out of the folder are
       both numbered. */
    if (!below_root(a1) && !below_root(a2)) {
        switch (which) {
        case 0: return real_rename(from, to);
        case 1: return real_renameat(olddirfd, from, newdirfd, to);
        case 2: return real_renameat2(olddirfd, from, newdirfd, to, flags);
        default: return real_link(from, to);
        }
    }
    long number;
    /* which picks the real call: 0 is rename, 1 renameat, 2 renameat2 and 3 link. Only link is
       logged as "hardlink". */
    const enum action a = begin(which == 3 ? K_LINK : K_RENAME, &number);
    if (a == A_KILL)
        die();
    /* Every injected action other than kill fails without touching the files. Short becomes EIO. */
    if (a != A_NONE) {
        const int e = a == A_SHORT ? EIO : fail_errno(a);
        /* For renames and links, the log's offset field holds the flags and its length field holds
           which. */
        log_op(number, which == 3 ? K_LINK : K_RENAME, -1, 1, -1, e, flags, which, -1, a1, a2);
        errno = e;
        return -1;
    }
    int rc;
    switch (which) {
    case 0: rc = real_rename(from, to); break;
    case 1: rc = real_renameat(olddirfd, from, newdirfd, to); break;
    case 2: rc = real_renameat2(olddirfd, from, newdirfd, to, flags); break;
    default: rc = real_link(from, to); break;
    }
    const int err = errno;
    log_op(number, which == 3 ? K_LINK : K_RENAME, -1, 1, rc, rc ? err : 0, flags, which, -1, a1, a2);
    errno = err;
    return rc;
}

int rename(const char *from, const char *to)
{
    return do_rename(AT_FDCWD, from, AT_FDCWD, to, 0, 0);
}
int renameat(int olddirfd, const char *from, int newdirfd, const char *to)
{
    return do_rename(olddirfd, from, newdirfd, to, 0, 1);
}
int renameat2(int olddirfd, const char *from, int newdirfd, const char *to, unsigned int flags)
{
    return do_rename(olddirfd, from, newdirfd, to, flags, 2);
}
int link(const char *from, const char *to)
{
    return do_rename(AT_FDCWD, from, AT_FDCWD, to, 0, 3);
}

/* unlink, unlinkat, remove, mkdir and rmdir. */
static int do_path_op(enum kind k, int dirfd, const char *path, int flags, mode_t mode, int which)
{
    init();
    char abs[PATH_MAX];
    absolute(dirfd, path, abs, sizeof abs);
    if (!below_root(abs)) {
        switch (which) {
        case 0: return real_unlink(path);
        case 1: return real_unlinkat(dirfd, path, flags);
        case 2: return real_remove(path);
        case 3: return real_mkdir(path, mode);
        default: return real_rmdir(path);
        }
    }
    long number;
    const enum action a = begin(k, &number);
    if (a == A_KILL)
        die();
    if (a != A_NONE) {
        const int e = a == A_SHORT ? EIO : fail_errno(a);
        /* The offset field holds the flags and the length field holds which, as in do_rename. */
        log_op(number, k, -1, 1, -1, e, flags, which, -1, abs, NULL);
        errno = e;
        return -1;
    }
    int rc;
    switch (which) {
    case 0: rc = real_unlink(path); break;
    case 1: rc = real_unlinkat(dirfd, path, flags); break;
    case 2: rc = real_remove(path); break;
    case 3: rc = real_mkdir(path, mode); break;
    default: rc = real_rmdir(path); break;
    }
    const int err = errno;
    log_op(number, k, -1, 1, rc, rc ? err : 0, flags, which, -1, abs, NULL);
    errno = err;
    return rc;
}

int unlink(const char *path)
{
    return do_path_op(K_UNLINK, AT_FDCWD, path, 0, 0, 0);
}
int unlinkat(int dirfd, const char *path, int flags)
{
    /* Removing a directory through unlinkat counts as rmdir. That matters for KORVANE_FI_SPARE and
       for the driver, which never requires a failed rmdir to be reported. */
    return do_path_op((flags & AT_REMOVEDIR) ? K_RMDIR : K_UNLINK, dirfd, path, flags, 0, 1);
}
int remove(const char *path)
{
    /* remove always counts as an unlink, even when the path is a directory. */
    return do_path_op(K_UNLINK, AT_FDCWD, path, 0, 0, 2);
}
int mkdir(const char *path, mode_t mode)
{
    return do_path_op(K_MKDIR, AT_FDCWD, path, 0, mode, 3);
}
int rmdir(const char *path)
{
    return do_path_op(K_RMDIR, AT_FDCWD, path, 0, 0, 4);
}
