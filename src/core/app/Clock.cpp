/*
 * Every "now" comes from one function-local replacement clock when one is set, otherwise from the
 * system clock. SetClock swaps the replacement, and TFixedClock installs one for its lifetime.
 */
#include "Clock.h"

#include "core/storage/DayNumber.h"

namespace korvane {

namespace {
std::function<QDateTime()> &Replacement()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime Now()
{
    return Replacement() ? Replacement()() : QDateTime::currentDateTime();
}

QDate TodayDate()
{
    return Now().date();
}

double Today()
{
    return DateToDayNumber(TodayDate());
}

double NowDayNumber()
{
    return DateTimeToDayNumber(Now());
}

std::function<QDateTime()> SetClock(std::function<QDateTime()> clock)
{
    std::swap(Replacement(), clock);
    return clock;
}

TFixedClock::TFixedClock(const QDateTime &at) : m_at(at)
{
    // The lambda reads m_at through this, so Set changes what Now returns while the object lives.
    m_previous = SetClock([this] { return m_at; });
}

TFixedClock::~TFixedClock()
{
    SetClock(std::move(m_previous));
}

} // namespace korvane
