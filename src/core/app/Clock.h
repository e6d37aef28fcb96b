// The program's notion of "now" and "today". Everything that depends on the
// date asks here, so tests can fix the clock.
#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

namespace korvane {

/** The current local date and time. */
QDateTime Now();
/** Today's calendar date. */
QDate TodayDate();
/** Today as a whole day number. */
double Today();
/** Now as a day number with the time of day as its fraction. */
double NowDayNumber();

/**
 * Replaces the clock (tests); an empty function restores the system clock.
 * Returns the previous replacement.
 */
std::function<QDateTime()> SetClock(std::function<QDateTime()> clock);

/** Fixes the clock for a scope, restoring the previous one on exit. */
class TFixedClock
{
public:
    explicit TFixedClock(const QDateTime &at);
    explicit TFixedClock(const QDate &day) : TFixedClock(QDateTime(day, QTime(12, 0))) {}
    ~TFixedClock();
    void Set(const QDateTime &at) { m_at = at; }

private:
    QDateTime m_at;
    std::function<QDateTime()> m_previous;
};

} // namespace korvane
