// The rest timer of the training log: a countdown of the rest between sets
// that starts when a set line is entered. The time comes from a clock the
// owner gives (milliseconds), so the timer itself never waits; whoever shows
// it asks Tick() now and then and gets told once when the rest is over.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace korvane {

class TDrillSet;

/** Seconds of rest when neither the line nor the exercise says otherwise. */
constexpr int32_t DefaultRestSeconds = 90;
/** The longest rest the timer counts down (an hour). */
constexpr int32_t MaxRestSeconds = 3600;
/** What the "+15 s" command adds. */
constexpr int32_t RestExtraSeconds = 15;

/**
 * The rest of a set line: the line's REST when it is set, else the
 * exercise's own rest (@p DrillRest, -1 when it has none), else @p General.
 */
int32_t RestFor(const TDrillSet &Line, int32_t DrillRest, int32_t General);

/** "1:30"; "-0:05" once the rest is over. */
QString RestText(int64_t Seconds);

/** Where a rest was started: the workout (by its address) and line it follows. */
struct TRestOrigin
{
    const void *Workout = nullptr;
    int Line = -1;
    int32_t DrillID = -1;
};

class TRestTimer
{
public:
    using TClock = std::function<int64_t()>;

    enum TState {
        rsIdle,    ///< nothing counting
        rsRunning, ///< counting down (or past the end)
        rsPaused,
    };

    /** @p Clock gives milliseconds from any fixed point. */
    explicit TRestTimer(TClock Clock);

    /** Starts a countdown of @p Seconds (clamped to 1..MaxRestSeconds), replacing any running one. */
    void Start(int32_t Seconds, const TRestOrigin &Origin = {});
    /** Pauses a running countdown or resumes a paused one. */
    void TogglePause();
    /** Adds @p Seconds to the countdown (running or paused). */
    void Add(int32_t Seconds);
    /** Ends the countdown; the rest taken so far is returned (seconds). */
    int64_t Skip();

    TState State() const { return m_state; }
    /** The countdown's whole length, extras included (seconds). */
    int64_t Length() const { return m_lengthMs / 1000; }
    /** Seconds left, rounded up; negative once the rest is over. */
    int64_t Remaining() const;
    /** Seconds rested since the start, pauses left out. */
    int64_t Taken() const;
    const TRestOrigin &Origin() const { return m_origin; }

    /**
     * True exactly once per countdown: on the first call after the rest is
     * over (the moment to sound and notify).
     */
    bool Tick();

private:
    int64_t ActiveMs() const;

    TClock m_clock;
    TState m_state = rsIdle;
    int64_t m_lengthMs = 0;
    int64_t m_startMs = 0;
    int64_t m_pausedMs = 0;     ///< paused time before the current pause
    int64_t m_pauseStartMs = 0; ///< when the current pause began
    bool m_announced = false;
    TRestOrigin m_origin;
};

} // namespace korvane
