// What the body screens' charts share: date-time axes over day numbers,
// zooming and scrolling by steps, and printing a chart.
#pragma once

#include <QDateTime>
#include <QString>

class QAbstractButton;
class QAbstractSeries;
class QChart;
class QChartView;
class QValueAxis;
class QWidget;

namespace korvane::ui {

/** The moment of a day number (the fraction is the time of day), for a date-time axis. */
qreal DayAxisValue(double Day);
/**
 * Empties @p Chart (series and axes) and titles it @p Title, with a date
 * axis below for the days from @p From to @p To and a value axis on the left
 * titled @p ValueTitle, which it returns.
 */
QValueAxis *ResetDayChart(QChart *Chart, const QString &Title, double From, double To, const QString &ValueTitle);
/** Adds @p Series to the chart on its date and value axes. */
void AddDaySeries(QChart *Chart, QAbstractSeries *Series);
/** Shows the days from @p From to @p To with half a day either side, and values from @p Bottom to @p Top. */
void ShowDayRange(QChart *Chart, double From, double To, double Bottom, double Top);
/** Moves the visible range by @p Dx and @p Dy of its width and height (positive: right, up). */
void ScrollChartBy(QChart *Chart, qreal Dx, qreal Dy);
/** The four arrow buttons scroll the chart of @p View by a tenth of the visible range. */
void ConnectScrollButtons(QChartView *View, QAbstractButton *Left, QAbstractButton *Right, QAbstractButton *Up,
                          QAbstractButton *Down);
/** Prints the chart on a page; "There was an error trying to print the graph!" when the printer fails. */
void PrintChart(QWidget *Parent, QChartView *View);

} // namespace korvane::ui
