// Dates and times as the user sees and types them: English month names
// whatever the system language, the clock format of the settings, and the
// free-form date entry of every date field. Dates and times of day are day
// numbers (storage/DayNumber.h).
#pragma once

#include "Configurator.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace korvane {

/** "January" ... "December" for 1 ... 12, whatever the system language. */
QString LongMonthName(int Month);
/** "Jan" ... "Dec" for 1 ... 12. */
QString ShortMonthName(int Month);

/** 5 March 2015. */
QString FormatDateLong(const QDate &D);
QString FormatDateLong(double D);
/** 5 Mar 2015. */
QString FormatDateShort(const QDate &D);
QString FormatDateShort(double D);

/**
 * A date typed freely: numbers and (beginnings of) English month names in
 * any order, missing month or year chosen close to today. Throws
 * EConvertError when the text names no possible date.
 */
double ParseUserDate(const QString &S);
double ParseUserDate(const QString &S, TDateOrder Order);

/** 20:34 on the 24-hour clock, 08:34 PM on the 12-hour clock. */
QString FormatTimeOfDay(const QTime &T, TTimeFormat Format);
QString FormatTimeOfDay(double T);
/** Minutes of the hour and seconds (07:05); the hours are not shown. */
QString FormatMinSec(double T);
/** Hours, minutes and seconds of the day (01:07:05). */
QString FormatHMS(double T);
/** The time of day of @p T in whole seconds. */
int TimeToSeconds(double T);
/** The time value of @p S seconds; a negative count (-1 is "not given") gives 0. */
double SecondsToTime(int S);

} // namespace korvane
