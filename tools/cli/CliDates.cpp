/*
 * Reads dates and times of day given on the command line into the program's day numbers and day
 * fractions, and writes day numbers back as ISO dates. Both parsers throw TCliError quoting the
 * text as it was typed, before trimming.
 */
#include "CliDates.h"

#include "CliError.h"

#include "core/app/Clock.h"
#include "core/app/DateTimeText.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include <QRegularExpression>

namespace korvane::cli {

double ParseCliDate(const QString &Text, const QString &What)
{
    const QString text = Text.trimmed();
    const auto refuse = [&] {
        return TCliError(
            QStringLiteral("\"%1\" is not a %2 (write 2025-06-15, 15 June 2025, 15/6 or today)").arg(Text, What));
    };
    if (text.compare(u"today", Qt::CaseInsensitive) == 0)
        return Today();
    if (text.compare(u"yesterday", Qt::CaseInsensitive) == 0)
        return Today() - 1;
    // ISO 8601 first: the free-form rule would read 2025-06-15 as 15 June
    // only by luck of the date order.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch()) {
        // QDate rejects impossible dates such as 2025-02-30, which the pattern alone lets through.
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!date.isValid())
            throw refuse();
        return DateToDayNumber(date);
    }
    if (text.isEmpty())
        throw refuse();
    try {
        // Only a conversion failure becomes the command-line message; any other exception from the
        // date parser passes through unchanged.
        return ParseUserDate(text);
    } catch (const EConvertError &) {
        throw refuse();
    }
}

double ParseCliTime(const QString &Text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    const QRegularExpressionMatch m = form.match(Text.trimmed());
    const auto refuse = [&] {
        return TCliError(QStringLiteral("\"%1\" is not a time of day (write 18:30 or 6:30 PM)").arg(Text));
    };
    if (!m.hasMatch())
        throw refuse();
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            throw refuse();
        // 12 AM gives 0, 12 PM gives 12 and 6 PM gives 18.
        hour = hour % 12 + (half == u"PM" ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    // Without AM/PM the hour is checked only here, so 24:00 or 7:60 is refused.
    if (!time.isValid())
        throw refuse();
    // 18:30 is 66600000 ms, which is 0.7708 of a day.
    return time.msecsSinceStartOfDay() / 86400000.0;
}

QString IsoDate(double Day)
{
    return DayNumberToDate(Day).toString(Qt::ISODate);
}

} // namespace korvane::cli
