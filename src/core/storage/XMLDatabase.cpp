/*
 * Keeps a file of tree records keyed by an id and a day number, loading payloads lazily and
 * rewriting the whole file on commit. Open reads only the record headers into XMLHandle entries.
 * Save, Load and Delete then act on those entries, marking each as kept, added or deleted, without
 * touching the file. Commit builds the new file in memory from copied kept bytes and freshly
 * sealed added trees, replaces the file, and updates the entries to match it. m_list holds every
 * entry in order, m_current maps each key to its newest entry, and m_idUse counts entries per id.
 */
#include "XMLDatabase.h"

#include "DayNumber.h"
#include "FileIO.h"
#include "VarConsts.h"
#include "XMLUtil.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QtDebug>

#include <cstring>
#include <exception>

namespace korvane {

namespace {

// Assembles the value from explicit little-endian bytes, so it reads the same on any host, unlike
// GetF64 below.
int32_t GetI32(const unsigned char *p)
{
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

void PutI32(char *p, int32_t value)
{
    const uint32_t v = uint32_t(value);
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
    p[2] = char((v >> 16) & 0xFF);
    p[3] = char(v >> 24);
}

double GetF64(const unsigned char *p)
{
    double d;
    std::memcpy(&d, p, 8); // little-endian hosts only, as the file format
    return d;
}

// Lays out one record header: the id at byte 0, the date's eight raw bytes at 4, and the payload
// size at 12.
void AppendRecordHeader(QByteArray &out, int32_t id, double date, int32_t size)
{
    char header[XMLDB::RecordHeaderSize];
    PutI32(header, id);
    std::memcpy(header + 4, &date, 8);
    PutI32(header + 12, size);
    out.append(header, sizeof header);
}

// Structural damage is raised as EXMLIOError prefixed with the file name; the impossible-date
// check in Open raises EInvalidXMLFile instead.
[[noreturn]] void Damaged(const QString &fileName, const QString &why)
{
    throw EXMLIOError({}, QStringLiteral("%1: %2").arg(fileName, why));
}

} // namespace

// Equal keys need equal hashes, and 0.0 == -0.0 although their bits differ, so the date is
// normalised before hashing.
size_t qHash(const XMLDB::Key &k, size_t seed) noexcept
{
    const double date = k.date == 0 ? 0.0 : k.date; // -0 and 0 are one key
    return qHashMulti(seed, k.id, date);
}

// A missing file is created at once holding just the file header, so the database exists on disk
// from the start.
XMLDB::XMLDB(const QString &DBFileName, int32_t SubSign) : m_fileName(DBFileName), m_subSign(SubSign)
{
    if (QFileInfo::exists(m_fileName))
        Open();
    else
        Create();
}

XMLDB::~XMLDB()
{
    // Dropping unsaved edits is fatal, except while an exception unwinds, when the pending state
    // is abandoned instead of aborting.
    if (std::uncaught_exceptions() == 0 && HasPendingChanges())
        qFatal("XMLDB: %s is destroyed with uncommitted changes", qPrintable(m_fileName));
}

// Reads only the kind stored after the magic number, without indexing any record.
int32_t XMLDB::ReadSubSign(const QString &fileName)
{
    TPosixFile file(fileName, TPosixFile::Access::Read);
    unsigned char header[FileHeaderSize];
    if (file.ReadSomeAt(0, header, FileHeaderSize) != FileHeaderSize || GetI32(header) != Magic)
        Damaged(fileName, QStringLiteral("not a record database"));
    return GetI32(header + 4);
}

void XMLDB::Open()
{
    TPosixFile file(m_fileName, TPosixFile::Access::Read);
    const qint64 fileSize = file.Size();
    unsigned char header[FileHeaderSize];
    if (file.ReadSomeAt(0, header, FileHeaderSize) != FileHeaderSize || GetI32(header) != Magic)
        Damaged(m_fileName, QStringLiteral("not a record database"));
    if (GetI32(header + 4) != m_subSign) {
        Damaged(m_fileName,
                QStringLiteral("record database of kind %1, expected kind %2").arg(GetI32(header + 4)).arg(m_subSign));
    }
    // Record positions and sizes are held as int32_t, so a larger file cannot be indexed.
    if (fileSize > INT32_MAX)
        Damaged(m_fileName, QStringLiteral("file too large"));

    // Only the record headers are read; a window of the file is kept so that
    // small records cost no system call each.
    constexpr qint64 Window = 64 * 1024;
    QByteArray buffer(Window, Qt::Uninitialized);
    qint64 bufferStart = 0;
    qint64 bufferSize = 0;
    qint64 pos = FileHeaderSize;
    while (pos < fileSize) {
        if (fileSize - pos < RecordHeaderSize)
            Damaged(m_fileName, QStringLiteral("truncated record header at byte %1").arg(pos));
        // Refills the window, starting at pos, only when the record header is not wholly inside
        // it, so one read serves many small records in a row.
        if (pos < bufferStart || pos + RecordHeaderSize > bufferStart + bufferSize) {
            bufferStart = pos;
            bufferSize = file.ReadSomeAt(pos, buffer.data(), Window);
        }
        const auto *h = reinterpret_cast<const unsigned char *>(buffer.constData()) + (pos - bufferStart);
        auto handle = std::make_unique<XMLHandle>();
        handle->hXMLID = GetI32(h);
        handle->hXMLDate = GetF64(h + 4);
        handle->hXMLSize = GetI32(h + 12);
        // The payload must fit in what follows its header: in a 1000-byte file, a record at byte
        // 900 may hold at most 1000 - 900 - RecordHeaderSize bytes.
        if (handle->hXMLSize < 0 || handle->hXMLSize > fileSize - pos - RecordHeaderSize) {
            Damaged(m_fileName,
                    QStringLiteral("record at byte %1 has an invalid size %2").arg(pos).arg(handle->hXMLSize));
        }
        // A date no date field can produce would send every walk over the
        // days somewhere absurd, and a NaN cannot even be looked up again.
        if (!IsStoredDayNumber(handle->hXMLDate)) {
            throw EInvalidXMLFile({}, QStringLiteral("%1: record at byte %2 has the impossible date %3")
                                          .arg(m_fileName)
                                          .arg(pos)
                                          .arg(handle->hXMLDate, 0, 'g', 17));
        }
        // Positions point past the header, at the payload; Commit subtracts RecordHeaderSize again
        // to copy the whole record.
        handle->hFilePosition = int32_t(pos + RecordHeaderSize);
        handle->hOperation = xmlToKeep;
        pos += RecordHeaderSize + handle->hXMLSize;
        AppendHandle(std::move(handle));
    }
}

void XMLDB::Create()
{
    QByteArray header(FileHeaderSize, Qt::Uninitialized);
    PutI32(header.data(), Magic);
    PutI32(header.data() + 4, m_subSign);
    ReplaceFileSafely(m_fileName, header);
}

XMLHandle *XMLDB::Current(int32_t id, double date) const
{
    return m_current.value(Key{id, date}, nullptr);
}

void XMLDB::AppendHandle(std::unique_ptr<XMLHandle> handle)
{
    // A later entry with the same key replaces the earlier one in m_current, so the newest is
    // current while both stay in m_list.
    m_current.insert(Key{handle->hXMLID, handle->hXMLDate}, handle.get());
    ++m_idUse[handle->hXMLID];
    m_list.push_back(std::move(handle));
}

void XMLDB::RebuildIndex()
{
    m_current.clear();
    m_idUse.clear();
    // Walks m_list in order so that, as in AppendHandle, the last entry with a key wins.
    for (const auto &h : m_list) {
        m_current.insert(Key{h->hXMLID, h->hXMLDate}, h.get());
        ++m_idUse[h->hXMLID];
    }
}

void XMLDB::Save(std::unique_ptr<XMLNode> Node, int32_t xmlID, const QString &xmlPassword, double xmlDate)
{
    XMLHandle *current = Current(xmlID, xmlDate);
    // An uncommitted add is overwritten in place, so saving one key twice before a commit writes
    // it once.
    if (current && current->hOperation == xmlToAdd) {
        current->hXMLNode = std::move(Node);
        current->hPassword = xmlPassword;
        return;
    }
    // A kept record is marked deleted and shadowed by a new add, and Commit drops its old bytes;
    // an entry already deleted stays deleted.
    if (current && current->hOperation == xmlToKeep)
        current->hOperation = xmlToDel;
    auto handle = std::make_unique<XMLHandle>();
    handle->hXMLID = xmlID;
    handle->hXMLDate = xmlDate;
    handle->hXMLNode = std::move(Node);
    handle->hOperation = xmlToAdd;
    handle->hPassword = xmlPassword;
    handle->hFilePosition = XMLHandle::NotWritten;
    AppendHandle(std::move(handle));
}

XMLNode *XMLDB::Load(int32_t xmlID, const QString &xmlPassword, double xmlDate)
{
    XMLHandle *current = Current(xmlID, xmlDate);
    if (!current || current->hOperation == xmlToDel)
        return nullptr;
    // A cached tree is reused only when read with the same password, or when it is an uncommitted
    // add, whose tree exists only in memory; otherwise the payload is read again and the cache
    // replaced.
    if (current->hXMLNode && (current->hPassword == xmlPassword || current->hOperation == xmlToAdd))
        return current->hXMLNode.get();
    std::unique_ptr<XMLNode> node =
        LoadNodeFromFileAt(m_fileName, xmlPassword, current->hFilePosition, current->hXMLSize);
    if (!node) {
        throw EInvalidXMLFile({}, QStringLiteral("record %1 of %2 is not a valid tree").arg(xmlID).arg(m_fileName));
    }
    current->hXMLNode = std::move(node);
    current->hPassword = xmlPassword;
    return current->hXMLNode.get();
}

void XMLDB::Delete(int32_t xmlID, double xmlDate)
{
    XMLHandle *current = Current(xmlID, xmlDate);
    if (!current)
        return;
    // An entry with a file position still owns bytes there, so it is only marked and Commit leaves
    // those bytes out.
    if (current->hFilePosition != XMLHandle::NotWritten) {
        current->hOperation = xmlToDel;
        return;
    }
    // An uncommitted add has nothing on disk and is erased; the rebuilt index makes any older
    // entry with that key current again, so a kept record that Save marked deleted stays deleted.
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
        if (it->get() == current) {
            m_list.erase(it);
            break;
        }
    }
    RebuildIndex();
}

bool XMLDB::Exists(int32_t xmlID, double xmlDate) const
{
    const XMLHandle *current = Current(xmlID, xmlDate);
    return current && current->hOperation != xmlToDel;
}

bool XMLDB::HasPendingChanges() const
{
    for (const auto &h : m_list) {
        if (h->hOperation != xmlToKeep)
            return true;
    }
    return false;
}

int32_t XMLDB::GetFreeID(int32_t LowRange, int32_t HighRange)
{
    if (HighRange <= LowRange)
        throw EInternalError(QStringLiteral("XMLDB: cannot allocated a free ID in the specified range"));
    // Seeded from the clock mixed with the system generator, so separate calls draw different
    // sequences.
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()) ^ QRandomGenerator::system()->generate());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // HighRange itself is never drawn: bounded returns values from LowRange up to but
        // excluding HighRange.
        const auto candidate = int32_t(random.bounded(qint64(LowRange), qint64(HighRange)));
        // m_idUse counts entries in every state, so an id whose records are only marked deleted
        // stays taken until a commit drops them.
        if (m_idUse.contains(candidate))
            continue;
        // A range containing 0 or -1 can throw here when one of them is drawn, instead of drawing
        // again.
        if (candidate == 0 || candidate == -1)
            throw EInternalError(QStringLiteral("XMLDB: invalid database ID allocated"));
        return candidate;
    }
    throw EInternalError(QStringLiteral("XMLDB: cannot allocated a free ID in the specified range"));
}

void XMLDB::Commit()
{
    if (!HasPendingChanges())
        return;

    // The old bytes are needed only to copy kept records; a commit of only adds and deletes skips
    // reading the file.
    bool needsOldFile = false;
    for (const auto &h : m_list)
        needsOldFile = needsOldFile || h->hOperation == xmlToKeep;
    const QByteArray old = needsOldFile ? ReadWholeFile(m_fileName) : QByteArray();

    struct Placement
    {
        XMLHandle *handle;
        int32_t position;
        int32_t size;
    };
    std::vector<Placement> placements;
    placements.reserve(m_list.size());

    QByteArray out;
    out.reserve(old.size() + 4096);
    out.resize(FileHeaderSize);
    PutI32(out.data(), Magic);
    PutI32(out.data() + 4, m_subSign);
    // Records are written in m_list order, so placements is an ordered subsequence of m_list,
    // which the callback below relies on.
    for (const auto &h : m_list) {
        switch (h->hOperation) {
        case xmlToDel: break;
        case xmlToAdd: {
            const QByteArray container = SealContainer(h->hXMLNode->SaveToBytes(), h->hPassword);
            if (out.size() + RecordHeaderSize + container.size() > INT32_MAX)
                Damaged(m_fileName, QStringLiteral("the file would grow beyond 2 GiB"));
            AppendRecordHeader(out, h->hXMLID, h->hXMLDate, int32_t(container.size()));
            // The recorded position is the payload offset: with out at 5000 bytes, the header
            // fills from 5000 and the payload starts at 5000 + RecordHeaderSize.
            placements.push_back({h.get(), int32_t(out.size()), int32_t(container.size())});
            out.append(container);
            break;
        }
        case xmlToKeep: {
            // Checks the stored position against the bytes actually read, so a file shortened
            // meanwhile fails instead of copying out of range.
            const qint64 from = qint64(h->hFilePosition) - RecordHeaderSize;
            const qint64 length = RecordHeaderSize + h->hXMLSize;
            if (from < FileHeaderSize || from + length > old.size())
                Damaged(m_fileName, QStringLiteral("the file changed while it was open"));
            if (out.size() + length > INT32_MAX)
                Damaged(m_fileName, QStringLiteral("the file would grow beyond 2 GiB"));
            placements.push_back({h.get(), int32_t(out.size() + RecordHeaderSize), h->hXMLSize});
            out.append(old.constData() + from, length);
            break;
        }
        }
    }

    // The handle list follows the file as soon as the new file has replaced
    // the old one, even if making the folder entry durable fails afterwards.
    ReplaceFileSafely(
        m_fileName, [&out](TPosixFile &file) { file.WriteAt(0, out.constData(), out.size()); },
        [this, &placements]() {
            // Walks m_list and placements in step: entries with a placement take their new
            // position and become kept; entries without one, the deleted, are dropped.
            std::vector<std::unique_ptr<XMLHandle>> kept;
            kept.reserve(placements.size());
            size_t next = 0;
            for (auto &h : m_list) {
                if (next < placements.size() && placements[next].handle == h.get()) {
                    h->hFilePosition = placements[next].position;
                    h->hXMLSize = placements[next].size;
                    h->hOperation = xmlToKeep;
                    // With the password cleared, Load reuses a still-cached tree only for an empty
                    // password.
                    h->hPassword.clear();
                    kept.push_back(std::move(h));
                    ++next;
                }
            }
            m_list = std::move(kept);
            RebuildIndex();
        });
}

// Releases cached trees except those of pending adds, whose tree is their only copy; kept ones are
// read back from the file by Load.
void XMLDB::FreeComitted()
{
    for (const auto &h : m_list) {
        if (h->hOperation != xmlToAdd)
            h->hXMLNode.reset();
    }
}

} // namespace korvane
