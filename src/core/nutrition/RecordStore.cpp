#include "RecordStore.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include <QSet>

namespace korvane {

TRecordStore::TRecordStore(std::function<QString()> FileName, int32_t SubSign)
    : m_fileName(std::move(FileName)),
      m_subSign(SubSign)
{}

void TRecordStore::Open()
{
    if (!m_db)
        m_db = std::make_unique<XMLDB>(m_fileName(), m_subSign);
}

void TRecordStore::Close()
{
    if (!m_db)
        return;
    // Commit first so that a failure reaches the caller; the destructor
    // would only report it.
    std::unique_ptr<XMLDB> db = std::move(m_db);
    db->Commit();
}

void TRecordStore::Commit()
{
    if (m_db)
        m_db->Commit();
}

void TRecordStore::Use(const std::function<void(XMLDB &)> &Work)
{
    if (m_db) {
        Work(*m_db);
        return;
    }
    XMLDB db(m_fileName(), m_subSign);
    Work(db);
    db.Commit();
}

void ForEachRecord(XMLDB &DB, const std::function<void(int32_t ID, const XMLNode &Node)> &Read)
{
    // Collect the keys first: a reader may save records, which grows the list.
    // A key stands once, at the place of its current version.
    std::vector<std::pair<int32_t, double>> keys;
    keys.reserve(DB.XMList().size());
    for (const auto &handle : DB.XMList()) {
        if (handle->hXMLID >= FirstRecordID && handle->hOperation != xmlToDel)
            keys.emplace_back(handle->hXMLID, handle->hXMLDate);
    }
    if (keys.size() > 1) {
        QSet<std::pair<int32_t, double>> seen;
        std::vector<std::pair<int32_t, double>> unique;
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            if (!seen.contains(*it)) {
                seen.insert(*it);
                unique.push_back(*it);
            }
        }
        keys.assign(unique.rbegin(), unique.rend());
    }
    for (const auto &[id, date] : keys) {
        const XMLNode *node = DB.Load(id, DataPassString(), date);
        if (!node)
            continue;
        try {
            Read(id, *node);
        } catch (const EInvalidXMLFile &e) {
            throw EInvalidXMLFile({}, QStringLiteral("record %1 of %2: %3").arg(id).arg(DB.FileName(), e.detail()));
        }
    }
    // The records now live in their readers; the trees are not needed.
    DB.FreeComitted();
}

int32_t NewRecordID(XMLDB &DB)
{
    return DB.GetFreeID(FirstRecordID, LastRecordIDBound);
}

} // namespace korvane
