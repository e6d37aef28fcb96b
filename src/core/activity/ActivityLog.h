// The activity log: physical activities done on a day beyond ordinary daily
// activity, kept as exercise entries (secType 0) of the day's energy record.
// Workout entries (secType 1 and up) belong to the training log and are
// never changed here.
#pragma once

#include "core/energy/CalorieStat.h"

#include <QString>

#include <vector>

namespace korvane {

/** A touched day of the log screen: its date and a full copy of its exercise entries. */
struct TSaveRec
{
    double Date = 0;
    std::vector<TSECERec> Entries;
};

/** The stored exercise entries of a day, workouts included (none without an energy record). */
std::vector<TSECERec> StoredExerciseEntries(double Day);

/**
 * What the log screen holds while it is open: the selected day, the
 * pending days and whether "Save Changes" is enabled.
 */
class TActivityLog
{
public:
    explicit TActivityLog(double Day);

    double Day() const { return m_day; }
    void SelectDay(double Day);

    /** The activity entries (secType 0) of the selected day: its pending copy, else the stored ones. */
    std::vector<TSECERec> Shown() const;

    /**
     * Appends an activity entry (made secType 0, name trimmed) to the
     * selected day's pending copy and enables saving.
     */
    void Log(TSECERec Entry);
    /** Removes the @p ShownIndex-th entry of Shown() from the pending copy; saving stays as it was. */
    void Unlog(int ShownIndex);

    bool HasPending() const { return !m_pending.empty(); }
    bool SaveEnabled() const { return m_saveEnabled; }
    const std::vector<TSaveRec> &Pending() const { return m_pending; }

    /**
     * Writes every pending day into its energy record, drops the pending
     * days, recomputes the projection and commits the dated files.
     */
    void Save();

    /** Closing with Cancel asks whether to save only when this is true. */
    bool AskOnClose() const { return HasPending() && m_saveEnabled; }

private:
    TSaveRec *PendingOf(double Day);
    const TSaveRec *PendingOf(double Day) const;
    TSaveRec &FetchPending(double Day);

    double m_day;
    std::vector<TSaveRec> m_pending;
    bool m_saveEnabled = false;
};

} // namespace korvane
