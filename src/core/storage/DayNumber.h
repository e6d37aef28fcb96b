// Day numbers: whole days since 30 December 1899, the fraction being the
// time of day. Every stored date of the system is one.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace korvane {

/** The day whose number is 0. */
inline QDate DayNumberEpoch()
{
    return QDate(1899, 12, 30);
}

inline double DateToDayNumber(const QDate &date, const QTime &time = QTime())
{
    double day = double(DayNumberEpoch().daysTo(date));
    if (time.isValid())
        day += time.msecsSinceStartOfDay() / 86400000.0;
    return day;
}

inline double DateTimeToDayNumber(const QDateTime &dateTime)
{
    return DateToDayNumber(dateTime.date(), dateTime.time());
}

/** The calendar day of a day number (the time of day cut off). */
inline double DayOf(double dayNumber)
{
    return std::trunc(dayNumber);
}

inline QDate DayNumberToDate(double dayNumber)
{
    return DayNumberEpoch().addDays(qint64(DayOf(dayNumber)));
}

inline QTime DayNumberToTime(double dayNumber)
{
    const double fraction = std::fabs(dayNumber - DayOf(dayNumber));
    return QTime::fromMSecsSinceStartOfDay(int(std::lround(fraction * 86400000.0)) % 86400000);
}

/** True when both day numbers fall on the same calendar day. */
inline bool SameDay(double a, double b)
{
    return DayOf(a) == DayOf(b);
}

} // namespace korvane
