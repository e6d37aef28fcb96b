// A record database that is open only at times: while a screen that uses it
// is shown, or else just for one save or delete. The shared nutrition stores
// (user foods, recipes, menus) and the per-user frequent foods share this.
#pragma once

#include "core/storage/XMLDatabase.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace korvane {

/** Identifiers of ordinary records: 0 to 9 are reserved. */
constexpr int32_t FirstRecordID = 10;
constexpr int32_t LastRecordIDBound = 2147483642;

class TRecordStore
{
public:
    /** @p FileName gives the file's path when it is opened. */
    TRecordStore(std::function<QString()> FileName, int32_t SubSign);
    TRecordStore(const TRecordStore &) = delete;
    TRecordStore &operator=(const TRecordStore &) = delete;

    /** Opens the file (created when missing) unless it is open. */
    void Open();
    /** Closes the file, which commits it. */
    void Close();
    /** Writes pending changes when the file is open. */
    void Commit();
    bool IsOpen() const { return m_db != nullptr; }
    /** The open database, or none. */
    XMLDB *Database() const { return m_db.get(); }
    QString FileName() const { return m_fileName(); }

    /**
     * Runs @p Work on the open database, or opens the file for the call and
     * closes it again afterwards (which commits the change).
     */
    void Use(const std::function<void(XMLDB &)> &Work);

private:
    std::function<QString()> m_fileName;
    int32_t m_subSign;
    std::unique_ptr<XMLDB> m_db;
};

/**
 * Calls @p Read for every ordinary record of @p DB (identifier 10 or more) in
 * record order, with its identifier and tree. A record that cannot be read,
 * or whose reader finds a required value missing or malformed, raises
 * EInvalidXMLFile.
 */
void ForEachRecord(XMLDB &DB, const std::function<void(int32_t ID, const XMLNode &Node)> &Read);

/** A new identifier for a record of @p DB. */
int32_t NewRecordID(XMLDB &DB);

} // namespace korvane
