/*
 * Holds the log screen's unsaved edits, one TSaveRec per day touched. The first edit of a day
 * copies all its stored exercise entries into that record, workouts included. Log and Unlog change
 * that copy. Shown reads the copy, or the stored entries when there is none, and keeps only
 * secType 0. Save writes each copy back over the whole SECE list of its day, then recomputes the
 * projection once and commits. Days are floored, so every time within a day maps to the same
 * record, and PendingOf can compare the values exactly.
 */
#include "ActivityLog.h"

#include "core/energy/EnergyModel.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <cmath>

namespace korvane {

namespace {

double CalendarDay(double D)
{
    // For example, 45001.75 becomes 45001.
    return std::floor(D);
}

} // namespace

std::vector<TSECERec> StoredExerciseEntries(double Day)
{
    std::vector<TSECERec> entries;
    // A day with no energy record gives an empty list. Entries are copied by value, so edits stay
    // out of the stored record until Save.
    if (TDBC *holder = FindDatedRecord(TCalStat::Kind, CalendarDay(Day))) {
        for (const auto &e : CalStatOf(holder).SECE)
            entries.push_back(*e);
    }
    return entries;
}

TActivityLog::TActivityLog(double Day) : m_day(CalendarDay(Day)) {}

void TActivityLog::SelectDay(double Day)
{
    m_day = CalendarDay(Day);
}

TSaveRec *TActivityLog::PendingOf(double Day)
{
    for (TSaveRec &r : m_pending) {
        if (r.Date == Day)
            return &r;
    }
    return nullptr;
}

const TSaveRec *TActivityLog::PendingOf(double Day) const
{
    // The non-const lookup only searches, so calling it from a const method changes nothing.
    return const_cast<TActivityLog *>(this)->PendingOf(Day);
}

TSaveRec &TActivityLog::FetchPending(double Day)
{
    if (TSaveRec *r = PendingOf(Day))
        return *r;
    // The stored entries are copied first, workouts included. Save clears the day's whole SECE
    // list, so anything left out of the copy would be lost.
    m_pending.push_back({Day, StoredExerciseEntries(Day)});
    return m_pending.back();
}

std::vector<TSECERec> TActivityLog::Shown() const
{
    const TSaveRec *pending = PendingOf(m_day);
    const std::vector<TSECERec> all = pending ? pending->Entries : StoredExerciseEntries(m_day);
    std::vector<TSECERec> shown;
    for (const TSECERec &e : all) {
        // Workout entries stay in the copy but are never shown or counted by Unlog.
        if (e.secType == 0)
            shown.push_back(e);
    }
    return shown;
}

void TActivityLog::Log(TSECERec Entry)
{
    Entry.secName = Entry.secName.trimmed();
    Entry.secType = 0;
    FetchPending(m_day).Entries.push_back(std::move(Entry));
    // Only Log enables saving, and only Save turns it off again.
    m_saveEnabled = true;
}

void TActivityLog::Unlog(int ShownIndex)
{
    std::vector<TSECERec> &entries = FetchPending(m_day).Entries;
    int n = -1;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // n counts only activity entries, so ShownIndex follows the order of Shown(). An index out
        // of range erases nothing, but the day has still been made pending by FetchPending.
        if (it->secType == 0 && ++n == ShownIndex) {
            entries.erase(it);
            return;
        }
    }
}

void TActivityLog::Save()
{
    if (m_pending.empty())
        return;
    for (const TSaveRec &r : m_pending) {
        TDBC *holder = GetDatedRecord(TCalStat::Kind, r.Date);
        TCalStat &record = CalStatOf(holder);
        // The pending copy replaces the record's entries wholesale rather than merging with them.
        record.SECE.clear();
        for (const TSECERec &e : r.Entries)
            record.SECE.push_back(std::make_unique<TSECERec>(e));
        holder->Save();
    }
    m_pending.clear();
    m_saveEnabled = false;
    // The projection and the commit run once, after every pending day has been written.
    RecomputeProjection();
    CommitAll();
}

} // namespace korvane
