/*
 * Formats dates and times for display and parses free-form date input into day numbers. Dates
 * print as the day, an English month name and a four-digit year; times are read from the
 * day-number fraction and printed on the 24- or 12-hour clock that the configurator selects.
 * ParseUserDate splits its text into upper-cased runs of letters and digits and assigns each run
 * to day, month or year by its size and position. It then fills a missing month or year with the
 * candidate nearest to today.
 */
#include "DateTimeText.h"

#include "Clock.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include <QList>

#include <array>
#include <cstdlib>
#include <utility>

namespace korvane {

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

constexpr std::array<const char16_t *, 12> MonthNames = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December",
};

QString TwoDigits(int n)
{
    // Zero-padded to two digits: 7 gives "07".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString DateText(const QDate &D, const QString &month)
{
    // Only the year is padded, to four digits: 987 gives "0987", and 5 March 2015 gives "5 March
    // 2015".
    return QString::number(D.day()) + u' ' + month + u' ' + QStringLiteral("%1").arg(D.year(), 4, 10, QLatin1Char('0'));
}

/** The month whose English name begins with @p token, searched outward from @p current. */
int FindMonth(const QString &token, int current)
{
    // Steps k from 0 to 6 reach all 12 months alternately forward and back. For token "JU" in
    // August (8): k=0 tries August twice; k=1 tries (8-1+1)%12+1=9, September, then
    // (8-1-1+12)%12+1=7, July, which matches.
    for (int k = 0; k <= 6; ++k) {
        for (int month : {(current - 1 + k) % 12 + 1, (current - 1 - k + 12) % 12 + 1}) {
            if (QString::fromUtf16(MonthNames[month - 1]).toUpper().startsWith(token))
                return month;
        }
    }
    return 0;
}

/** @p candidate when it is a real date strictly closer to @p today than @p chosen. */
QDate Closer(const QDate &chosen, const QDate &candidate, const QDate &today)
{
    // daysTo returns a 64-bit count, hence llabs; on a tie the earlier choice is kept.
    if (candidate.isValid() && std::llabs(today.daysTo(candidate)) < std::llabs(today.daysTo(chosen)))
        return candidate;
    return chosen;
}

} // namespace

QString LongMonthName(int Month)
{
    // Returns empty outside 1 to 12, so ShortMonthName is empty there too.
    return Month >= 1 && Month <= 12 ? QString::fromUtf16(MonthNames[Month - 1]) : QString();
}

QString ShortMonthName(int Month)
{
    return LongMonthName(Month).left(3);
}

QString FormatDateLong(const QDate &D)
{
    return DateText(D, LongMonthName(D.month()));
}

QString FormatDateLong(double D)
{
    return FormatDateLong(DayNumberToDate(D));
}

QString FormatDateShort(const QDate &D)
{
    return DateText(D, ShortMonthName(D.month()));
}

QString FormatDateShort(double D)
{
    return FormatDateShort(DayNumberToDate(D));
}

double ParseUserDate(const QString &S)
{
    return ParseUserDate(S, Configurator().DateOrder());
}

double ParseUserDate(const QString &S, TDateOrder Order)
{
    auto fail = [&S]() { return EConvertError({}, QStringLiteral("not a date: %1").arg(S)); };
    const QDate today = TodayDate();

    QList<QString> tokens;
    QString token;
    // Letters and digits next to each other form one token, so "5mar" fails at toInt while "5 mar"
    // parses.
    for (QChar c : S) {
        if (IsAsciiLetter(c) || IsAsciiDigit(c)) {
            token += c.toUpper();
        } else if (!token.isEmpty()) {
            tokens.append(token);
            token.clear();
        }
    }
    if (!token.isEmpty())
        tokens.append(token);

    int day = 0;
    int month = 0;
    int year = 0;
    for (const QString &t : std::as_const(tokens)) {
        // A month name that comes after both the day and the month were set is rejected.
        if (IsAsciiLetter(t.at(0))) {
            if (day != 0 && month != 0)
                throw fail();
            month = FindMonth(t, today.month());
            if (month == 0)
                throw fail();
            continue;
        }
        bool ok = false;
        const int c = t.toInt(&ok);
        if (!ok)
            throw fail();
        // Numbers are assigned in order. For "3/14/2015": 3 becomes the day; 14 is not above 1900
        // or 31, and since no month is set yet and it is above 12, the 3 moves to month and 14
        // becomes the day; 2015 becomes the year.
        if (day == 0 && c <= 31) {
            day = c;
        } else if (year == 0 && c > 1900) {
            year = c;
        } else if (c > 31) {
            throw fail();
        } else if (month == 0) {
            if (c > 12) {
                month = day;
                day = c;
                if (month > 12)
                    throw fail();
            } else {
                month = c;
                // Two numbers up to 12 read day first ("4/5" is 4 May) unless the order is month
                // first, which swaps them to 5 April.
                if (Order == doMonthFirst && day <= 12)
                    std::swap(day, month);
            }
        } else {
            if (year != 0)
                throw fail();
            // A third small number is a two-digit year: "5 3 15" gives 5 March 2015.
            year = 2000 + c;
        }
    }
    if (year > 9999)
        throw fail();

    QDate result;
    // With no month, today's month is tried, then the same day of the next month if that is
    // nearer. On 28 January, "2" gives 2 February (5 days away) rather than 2 January (26 days
    // away).
    if (month == 0) {
        const int y = year != 0 ? year : today.year();
        result = QDate(y, today.month(), day);
        if (!result.isValid())
            throw fail();
        const QDate next = QDate(y, today.month(), 1).addMonths(1);
        result = Closer(result, QDate(next.year(), next.month(), day), today);
    } else if (year == 0) {
        // With no year, this year is compared with next year only. On 20 December, "5 Jan" gives
        // the coming 5 January.
        result = QDate(today.year(), month, day);
        if (!result.isValid())
            throw fail();
        result = Closer(result, QDate(today.year() + 1, month, day), today);
    } else {
        result = QDate(year, month, day);
    }
    if (!result.isValid())
        throw fail();
    return DateToDayNumber(result);
}

QString FormatTimeOfDay(const QTime &T, TTimeFormat Format)
{
    if (Format == hr24)
        return TwoDigits(T.hour()) + u':' + TwoDigits(T.minute());
    // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 01 PM.
    const int hour = T.hour() % 12 == 0 ? 12 : T.hour() % 12;
    return TwoDigits(hour) + u':' + TwoDigits(T.minute())
           + (T.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString FormatTimeOfDay(double T)
{
    return FormatTimeOfDay(DayNumberToTime(T), Configurator().TimeFormat());
}

QString FormatMinSec(double T)
{
    const QTime time = DayNumberToTime(T);
    return TwoDigits(time.minute()) + u':' + TwoDigits(time.second());
}

QString FormatHMS(double T)
{
    const QTime time = DayNumberToTime(T);
    return TwoDigits(time.hour()) + u':' + TwoDigits(time.minute()) + u':' + TwoDigits(time.second());
}

int TimeToSeconds(double T)
{
    const QTime time = DayNumberToTime(T);
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

double SecondsToTime(int S)
{
    // 43200 seconds gives 0.5, half a day.
    return S < 0 ? 0.0 : S / 86400.0;
}

} // namespace korvane
