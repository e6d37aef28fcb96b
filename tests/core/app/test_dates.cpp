/*
 * Tests the date and time text helpers. It covers free-form date parsing relative to a fixed
 * today, English month names in long and short dates, clock formatting in 12- and 24-hour form,
 * and conversions between seconds and day fractions. Parse cases run as a table, and each row has
 * its own today and date order. The formatting helpers that take no explicit clock format read it
 * from the configurator, which TSettingsScope sets for one block.
 */
#include "core/app/Clock.h"
#include "core/app/StringUtils.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include "AppTestSupport.h"

#include <ostream>

using namespace korvane;
using korvane::test::TSettingsScope;

namespace {

struct DateCase
{
    const char *name;
    const char *text;
    QDate today;
    QDate expected; // invalid: the text is rejected
    // Day first unless a row asks for month first.
    TDateOrder order = doDayFirst;
};

// Prints the row's name, text and today, so a failing row can be read on its own.
void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.name << ": \"" << c.text << "\" on " << c.today.toString(Qt::ISODate).toStdString();
}

class ParseUserDateOf : public ::testing::TestWithParam<DateCase>
{};

// The default today for the table; rows that test a month or year rollover give their own.
const QDate June10(2015, 6, 10);

} // namespace

TEST_P(ParseUserDateOf, ReadsFreeFormDatesNearToday)
{
    const DateCase &c = GetParam();
    // ParseUserDate reads today from this clock while it exists, so each row gets its own today.
    const TFixedClock clock(c.today);
    const QString text = QString::fromLatin1(c.text);
    // An invalid expected date marks a row that must throw EConvertError.
    if (c.expected.isValid())
        EXPECT_EQ(DayNumberToDate(ParseUserDate(text, c.order)), c.expected);
    else
        EXPECT_THROW(ParseUserDate(text, c.order), EConvertError);
}

// Examples of the outward search with today June 10: "A 1" matches April and August, both two
// months away, and the later one wins, while "Ma 1" finds May one month back. For a day alone with
// today June 28, "2" is 26 days back in June but 4 ahead in July, so July wins; "13" is 15 days
// either way, so June stays. "31" in June is rejected rather than moved to another month.
INSTANTIATE_TEST_SUITE_P(
    StringUtils, ParseUserDateOf,
    ::testing::Values(
        // Day-first reading.
        DateCase{"dayMonth", "5/3", June10, QDate(2015, 3, 5)},
        DateCase{"secondAboveTwelveIsTheDay", "5 13", June10, QDate(2015, 5, 13)},
        DateCase{"twoDigitYear", "3/5/15", June10, QDate(2015, 5, 3)},
        DateCase{"fullYear", "3.5.2014", June10, QDate(2014, 5, 3)},
        DateCase{"monthNameFirst", "March 5 2014", June10, QDate(2014, 3, 5)},
        DateCase{"monthNameAfterDay", "5-mar", June10, QDate(2015, 3, 5)},
        DateCase{"lowerCaseName", "4 july", June10, QDate(2015, 7, 4)},
        // Month-first reading swaps only when both could be the month.
        DateCase{"monthFirst", "5/3", June10, QDate(2015, 5, 3), doMonthFirst},
        DateCase{"monthFirstDayAboveTwelve", "13/5", June10, QDate(2015, 5, 13), doMonthFirst},
        DateCase{"monthFirstWithYear", "12/31/2014", June10, QDate(2014, 12, 31), doMonthFirst},
        // Month names are searched outward from the current month.
        DateCase{"currentMonthFirst", "Ju 4", June10, QDate(2015, 6, 4)},
        DateCase{"laterBeforeEarlier", "A 1", June10, QDate(2015, 8, 1)},
        DateCase{"earlierAtSameDistance", "Ma 1", June10, QDate(2015, 5, 1)},
        DateCase{"fiveMonthsOn", "N 1", June10, QDate(2015, 11, 1)},
        DateCase{"januaryNearDecember", "J 8", QDate(2015, 12, 20), QDate(2016, 1, 8)},
        // A day alone: this month, or the next one when that is strictly closer.
        DateCase{"dayThisMonth", "12", June10, QDate(2015, 6, 12)},
        DateCase{"dayNextMonth", "2", QDate(2015, 6, 28), QDate(2015, 7, 2)},
        DateCase{"dayEquallyFar", "13", QDate(2015, 6, 28), QDate(2015, 6, 13)},
        DateCase{"dayNextYear", "2", QDate(2015, 12, 30), QDate(2016, 1, 2)},
        // Day and month: this year, or next year when that is strictly closer.
        DateCase{"pastDateThisYear", "5 Jan", June10, QDate(2015, 1, 5)},
        DateCase{"laterDateThisYear", "1 Dec", June10, QDate(2015, 12, 1)},
        DateCase{"earlyNextYear", "5 Jan", QDate(2015, 12, 20), QDate(2016, 1, 5)},
        DateCase{"lateLastYearNotChosen", "28 Dec", QDate(2016, 1, 3), QDate(2016, 12, 28)},
        DateCase{"leapDay", "29 feb", QDate(2016, 6, 10), QDate(2016, 2, 29)},
        // Rejected.
        DateCase{"noSuchDay", "31", June10, QDate()}, DateCase{"leapDayInCommonYear", "29 feb", June10, QDate()},
        DateCase{"yearTooEarly", "1899", June10, QDate()}, DateCase{"dayAbove31", "32 5", June10, QDate()},
        DateCase{"unknownMonth", "Foo 5", June10, QDate()},
        DateCase{"secondMonthName", "5 March April", June10, QDate()},
        DateCase{"letterInNumber", "5th March", June10, QDate()}, DateCase{"bothAboveTwelve", "13 13", June10, QDate()},
        DateCase{"secondYear", "5/3/15/1", June10, QDate()}, DateCase{"monthOnly", "March", June10, QDate()},
        DateCase{"dayZero", "0 March", June10, QDate()}, DateCase{"empty", "", June10, QDate()},
        DateCase{"yearTooLate", "1 1 10000", June10, QDate()}),
    korvane::test::RowName());

TEST(StringUtils, ParseUserDateFollowsTheConfiguredOrder)
{
    const TFixedClock clock(June10);
    // The expected date depends on whatever order the shared configurator holds, so the check
    // passes under either setting.
    const QDate expected = Configurator().DateOrder() == doMonthFirst ? QDate(2015, 5, 3) : QDate(2015, 3, 5);
    EXPECT_EQ(DayNumberToDate(ParseUserDate(QStringLiteral("5/3"))), expected);
}

TEST(StringUtils, DatesUseEnglishMonthNames)
{
    EXPECT_EQ(FormatDateLong(QDate(2015, 3, 5)), QStringLiteral("5 March 2015"));
    EXPECT_EQ(FormatDateShort(QDate(2015, 3, 5)), QStringLiteral("5 Mar 2015"));
    EXPECT_EQ(FormatDateLong(QDate(2016, 12, 31)), QStringLiteral("31 December 2016"));
    EXPECT_EQ(FormatDateShort(QDate(2016, 9, 1)), QStringLiteral("1 Sep 2016"));
    // From a day number, the time of day is ignored.
    EXPECT_EQ(FormatDateShort(DateToDayNumber(QDate(2015, 5, 1), QTime(23, 59))), QStringLiteral("1 May 2015"));
    EXPECT_EQ(FormatDateLong(DateToDayNumber(QDate(2015, 5, 1))), QStringLiteral("1 May 2015"));
    QStringList shortNames;
    for (int m = 1; m <= 12; ++m)
        shortNames.append(ShortMonthName(m));
    EXPECT_EQ(shortNames.join(u' '), QStringLiteral("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"));
    // Month 0 is out of range and gives an empty name rather than throwing.
    EXPECT_EQ(LongMonthName(0), QString());
}

namespace {

struct ClockCase
{
    const char *name;
    QTime time;
    // The expected text for the same time under hr12 and under hr24.
    const char *hr12Text;
    const char *hr24Text;
};

void PrintTo(const ClockCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatTimeOfDayOf : public ::testing::TestWithParam<ClockCase>
{};

} // namespace

TEST_P(FormatTimeOfDayOf, FollowsTheClockFormat)
{
    const ClockCase &c = GetParam();
    EXPECT_EQ(FormatTimeOfDay(c.time, hr12), QString::fromLatin1(c.hr12Text));
    EXPECT_EQ(FormatTimeOfDay(c.time, hr24), QString::fromLatin1(c.hr24Text));
    // The same time as a day number on an arbitrary date, for the overload that reads the clock
    // format from the configurator.
    const double value = DateToDayNumber(QDate(2015, 6, 10), c.time);
    {
        // Sets metric units, the point and the 12-hour clock for this block only.
        TSettingsScope settings(msMetric, u'.', hr12);
        EXPECT_EQ(FormatTimeOfDay(value), QString::fromLatin1(c.hr12Text));
    }
    {
        TSettingsScope settings(msMetric, u'.', hr24);
        EXPECT_EQ(FormatTimeOfDay(value), QString::fromLatin1(c.hr24Text));
    }
}

// Seconds are dropped, not rounded: 20:34:59 shows as 20:34 and as 08:34 PM. Midnight is 12:00 AM
// and half past noon is 12:30 PM.
INSTANTIATE_TEST_SUITE_P(StringUtils, FormatTimeOfDayOf,
                         ::testing::Values(ClockCase{"midnight", QTime(0, 0), "12:00 AM", "00:00"},
                                           ClockCase{"morning", QTime(8, 5), "08:05 AM", "08:05"},
                                           ClockCase{"halfPastNoon", QTime(12, 30), "12:30 PM", "12:30"},
                                           ClockCase{"evening", QTime(20, 34, 59), "08:34 PM", "20:34"},
                                           ClockCase{"lastMinute", QTime(23, 59), "11:59 PM", "23:59"}),
                         korvane::test::RowName());

TEST(StringUtils, MinutesSecondsAndWholeTimes)
{
    // 3600 + 7 × 60 + 5 = 4025 seconds, which is one hour, seven minutes and five seconds;
    // FormatMinSec leaves the hour out.
    const double t = SecondsToTime(3600 + 7 * 60 + 5);
    EXPECT_EQ(FormatMinSec(t), QStringLiteral("07:05"));
    EXPECT_EQ(FormatHMS(t), QStringLiteral("01:07:05"));
    EXPECT_EQ(FormatHMS(SecondsToTime(86399)), QStringLiteral("23:59:59"));
    // Negative seconds clamp to zero.
    EXPECT_EQ(SecondsToTime(-1), 0.0);
    EXPECT_EQ(FormatMinSec(SecondsToTime(-1)), QStringLiteral("00:00"));
    // Whole seconds survive the trip through a day fraction.
    for (int s : {0, 1, 59, 60, 3599, 3600, 4025, 43200, 86399})
        EXPECT_EQ(TimeToSeconds(SecondsToTime(s)), s) << s;
    // The day part of a value is not counted.
    EXPECT_EQ(TimeToSeconds(3.5), 43200);
}
