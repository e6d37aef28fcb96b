// What the body screens' charts share: date-time axes over day numbers,
// zooming and scrolling by steps, and printing a chart.
#pragma once

#include <QDateTime>

class QChart;
class QChartView;
class QWidget;

namespace korvane::ui {

/** The moment of a day number (the fraction is the time of day), for a date-time axis. */
qreal DayAxisValue(double Day);
/** Moves the visible range by @p Dx and @p Dy of its width and height (positive: right, up). */
void ScrollChartBy(QChart *Chart, qreal Dx, qreal Dy);
/** Prints the chart on a page; "There was an error trying to print the graph!" when the printer fails. */
void PrintChart(QWidget *Parent, QChartView *View);

} // namespace korvane::ui
