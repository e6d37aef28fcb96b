// The storage operations of the fault sweeps and the comparison of a
// folder's state with its states before and after an operation.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <vector>

namespace korvane::fault {

/** One storage operation on a work folder (data/, in/, out/, home/). */
struct TOperation
{
    const char *Name;
    /** Builds the state before the operation. */
    void (*Prepare)(const QString &work);
    /** The operation; true when it acknowledged success, an exception when it reported an error. */
    bool (*Run)(const QString &work);
    /** What the next start of the program does first (may be none). */
    void (*Recover)(const QString &work);
    /** The data folder as a whole must be as before or as after (else each file on its own). */
    bool WholeFolder;
    /** New records get identifiers at random: snapshots compare them by their place, not their number. */
    bool RandomIDs = false;
};

const std::vector<TOperation> &Operations();
const TOperation *FindOperation(const QString &name);
/** Registers the dated record kind the dated operation uses. */
void RegisterProbeKind();

/** Every file below a folder as its readers see it, and its bytes. */
struct TSnapshot
{
    QMap<QString, QByteArray> Semantic;
    QMap<QString, QByteArray> Raw;
};
TSnapshot Snapshot(const QString &work, bool randomIDs);

/**
 * Empty when @p trial is a state the operation may leave; else why not.
 * @p leftoversAllowed lets temporary files of an interrupted run pass.
 */
QString Compare(const TOperation &op, const TSnapshot &before, const TSnapshot &after, const TSnapshot &trial,
                bool acknowledged, bool leftoversAllowed);
/** True for the name of a temporary file an interrupted operation can leave. */
bool IsLeftover(const QString &relative);

/**
 * Writers of a data folder killed at random moments under load, each
 * followed by another writer that must find the folder free.
 */
int LockSoak(const QString &root, int trials, unsigned seed);

void CopyTree(const QString &from, const QString &to);
void Wipe(const QString &folder);
QByteArray ReadRaw(const QString &path);
void WriteRaw(const QString &path, const QByteArray &bytes);

} // namespace korvane::fault
