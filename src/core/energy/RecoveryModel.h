// The editing state of the recovery screen: a copy of every recovery
// record, the entry of the shown day, the wake-up time it shows, and the
// score of what the fields hold.
#pragma once

#include "RecoveryStat.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace korvane {

/** What the recovery screen's fields hold. */
struct TRecoveryFields
{
    /** The "Hours of sleep:" text. */
    QString Hours;
    /** Time of day. */
    double WakeUpTime = DefaultWakeUpTime;
    bool Colds = false;
    /** Sleep, appetite, waking pulse, energy, performance, desire: 0-4, -1 when no choice. */
    std::array<int32_t, 6> Ratings{-1, -1, -1, -1, -1, -1};
};

/** The score the fields give, always with two decimals; empty when the hours or a rating are missing. */
QString RecoveryScoreText(const TRecoveryFields &Fields);

class TRecoveryModel
{
public:
    /** Takes a copy of every record and shows @p Day (added empty when missing). */
    TRecoveryModel(QList<TRecoveryStat> Entries, double Day);

    const QList<TRecoveryStat> &Entries() const { return m_entries; }
    const TRecoveryStat &CurrentEntry() const { return m_entries[m_current]; }

    /** The fields of the shown entry. */
    TRecoveryFields Fields() const;
    /**
     * The wake-up time shown: the entry's own; else that of the most recent
     * earlier non-empty entry; else 06:30.
     */
    double ShownWakeUpTime() const;

    /** Stores the fields into the shown entry. */
    void Store(const TRecoveryFields &Fields);
    /** Shows another day (its entry added empty when missing). Store first. */
    void ShowDay(double Day);

    /** Stores every non-empty entry (ReplaceRecovery). */
    void Save() const;

private:
    int IndexOfDay(double Day) const;

    QList<TRecoveryStat> m_entries;
    int m_current = 0;
};

} // namespace korvane
