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

/** 31 December 9999, the last day a date field of the program can hold. */
constexpr double LastDayNumber = 2958465;

/**
 * True for a day number the program can have stored: finite, from 0 (30
 * December 1899, also the date of undated records and below the small
 * numeric keys some dated records use) through the end of 31 December 9999.
 * Anything else in a file is damage.
 */
inline bool IsStoredDayNumber(double dayNumber)
{
    return std::isfinite(dayNumber) && dayNumber >= 0 && dayNumber < LastDayNumber + 1;
}

/** True when both day numbers fall on the same calendar day. */
inline bool SameDay(double a, double b)
{
    return DayOf(a) == DayOf(b);
}

} // namespace korvane
