/*
 * Active rest time is never counted up; it is derived from the clock on each query as now minus
 * start minus paused time, so any number of queries costs no state. Start resets all fields,
 * TogglePause folds each finished pause into m_pausedMs, Add stretches the length, and Remaining,
 * Taken and Tick read the derived time.
 */
#include "RestTimer.h"

#include "DrillSet.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

// Precedence runs line, exercise, general, then DefaultRestSeconds; zero or a negative value
// counts as unset at every level.
int32_t RestFor(const TDrillSet &Line, int32_t DrillRest, int32_t General)
{
    if (Line.WRest > 0)
        return Line.WRest;
    if (DrillRest > 0)
        return DrillRest;
    return General > 0 ? General : DefaultRestSeconds;
}

QString RestText(int64_t Seconds)
{
    // The sign is printed apart from the absolute value, so -65 becomes "-1:05" and 90 becomes
    // "1:30".
    const int64_t s = std::llabs(Seconds);
    return QStringLiteral("%1%2:%3")
        .arg(Seconds < 0 ? QStringLiteral("-") : QString())
        .arg(s / 60)
        .arg(s % 60, 2, 10, QChar(u'0'));
}

TRestTimer::TRestTimer(TClock Clock) : m_clock(std::move(Clock)) {}

void TRestTimer::Start(int32_t Seconds, const TRestOrigin &Origin)
{
    m_state = rsRunning;
    // Clamping happens before the multiplication, so a huge Seconds cannot overflow, and 0 or a
    // negative value gives a 1 s countdown.
    m_lengthMs = int64_t(std::clamp(Seconds, 1, MaxRestSeconds)) * 1000;
    m_startMs = m_clock();
    m_pausedMs = 0;
    m_announced = false;
    m_origin = Origin;
}

void TRestTimer::TogglePause()
{
    if (m_state == rsRunning) {
        m_state = rsPaused;
        m_pauseStartMs = m_clock();
    } else if (m_state == rsPaused) {
        // Resuming adds the pause that just ended to the total, so ActiveMs leaves it out.
        m_pausedMs += m_clock() - m_pauseStartMs;
        m_state = rsRunning;
    }
}

void TRestTimer::Add(int32_t Seconds)
{
    if (m_state == rsIdle)
        return;
    // The length may reach at most the time rested so far plus an hour. For example, 200 s in with
    // a 3590 s length, +15 gives min(3605, 3800) = 3605.
    m_lengthMs = std::min<int64_t>(m_lengthMs + int64_t(Seconds) * 1000, ActiveMs() + int64_t(MaxRestSeconds) * 1000);
    // Time added after the end starts a new end to announce.
    if (ActiveMs() < m_lengthMs)
        m_announced = false;
}

int64_t TRestTimer::Skip()
{
    const int64_t taken = Taken();
    m_state = rsIdle;
    return taken;
}

int64_t TRestTimer::ActiveMs() const
{
    switch (m_state) {
    case rsIdle: return 0;
    // While paused, active time stays frozen at the moment the pause began.
    case rsPaused: return m_pauseStartMs - m_startMs - m_pausedMs;
    case rsRunning: break;
    }
    return m_clock() - m_startMs - m_pausedMs;
}

int64_t TRestTimer::Remaining() const
{
    if (m_state == rsIdle)
        return 0;
    const int64_t leftMs = m_lengthMs - ActiveMs();
    // Whole seconds, rounded up while time is left and down after the end.
    return leftMs > 0 ? (leftMs + 999) / 1000 : -((-leftMs) / 1000);
}

int64_t TRestTimer::Taken() const
{
    return ActiveMs() / 1000;
}

bool TRestTimer::Tick()
{
    // A paused timer past its end does not announce until it is resumed.
    if (m_state != rsRunning || m_announced || ActiveMs() < m_lengthMs)
        return false;
    m_announced = true;
    return true;
}

} // namespace korvane
