// A file of records keyed by (identifier, date), each record an enciphered
// container preceded by a plain 16-byte header.
//
// Changes are collected in memory and written in one pass by Commit, which
// rebuilds the file through a temporary file and replaces the old one only
// when the new one is complete and on disk.
#pragma once

#include "XMLData.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

enum THandleOperation {
    xmlToAdd,  ///< in memory only, to be written
    xmlToDel,  ///< on disk, to be dropped
    xmlToKeep, ///< on disk, unchanged
};

/** One record version known to a database. */
struct XMLHandle
{
    static constexpr int32_t NotWritten = 2147483647;

    int32_t hXMLID = 0;
    double hXMLDate = 0;
    int32_t hXMLSize = 0;
    int32_t hFilePosition = NotWritten;
    std::unique_ptr<XMLNode> hXMLNode;
    THandleOperation hOperation = xmlToAdd;
    QString hPassword;
};

class XMLDB
{
public:
    static constexpr int32_t Magic = 12345679;
    static constexpr qint64 FileHeaderSize = 8;
    static constexpr qint64 RecordHeaderSize = 16;

    /**
     * Opens the file (reading its record index) or creates it with the 8-byte
     * header. EXMLIOError when it is no record database of this kind or its
     * record headers are broken; EInvalidXMLFile when a record carries a
     * date that is not a stored day number (IsStoredDayNumber).
     */
    XMLDB(const QString &DBFileName, int32_t SubSign);
    XMLDB(const XMLDB &) = delete;
    XMLDB &operator=(const XMLDB &) = delete;
    /**
     * Writes nothing: changes reach the file only through Commit. Destroying
     * a database with uncommitted changes is a programming error and stops
     * the program, except while an exception unwinds (a failed Commit or
     * the work before it), which keeps the file as it was.
     */
    ~XMLDB();

    /** Records a new version of a record; the database takes the tree. */
    void Save(std::unique_ptr<XMLNode> Node, int32_t xmlID, const QString &xmlPassword, double xmlDate);
    /** The record's tree (owned by the database), or none when absent or deleted. */
    XMLNode *Load(int32_t xmlID, const QString &xmlPassword, double xmlDate);
    /** Marks a record deleted; nothing happens when it does not exist. */
    void Delete(int32_t xmlID, double xmlDate);
    /** A random identifier in [LowRange, HighRange) used by no handle. */
    int32_t GetFreeID(int32_t LowRange, int32_t HighRange);
    /** Writes every pending change. */
    void Commit();
    /** Drops the cached trees of all records that are on disk. */
    void FreeComitted();

    /** True when a current, not deleted record has this key. */
    bool Exists(int32_t xmlID, double xmlDate) const;
    /** True when changes wait for Commit. */
    bool HasPendingChanges() const;

    const QString &FileName() const { return m_fileName; }
    int32_t SubSign() const { return m_subSign; }
    /** Handles in list order: file order, then records added since. */
    const std::vector<std::unique_ptr<XMLHandle>> &XMList() const { return m_list; }

    /** The kind tag of a record database file; EXMLIOError when it is none. */
    static int32_t ReadSubSign(const QString &fileName);

private:
    struct Key
    {
        int32_t id;
        double date;
        bool operator==(const Key &o) const { return id == o.id && date == o.date; }
    };
    friend size_t qHash(const Key &k, size_t seed) noexcept;

    void Open();
    void Create();
    XMLHandle *Current(int32_t id, double date) const;
    void AppendHandle(std::unique_ptr<XMLHandle> handle);
    void RebuildIndex();

    QString m_fileName;
    int32_t m_subSign = 0;
    std::vector<std::unique_ptr<XMLHandle>> m_list;
    QHash<Key, XMLHandle *> m_current; // latest handle of each key
    QHash<int32_t, int> m_idUse;       // handles per identifier, any date
};

} // namespace korvane
