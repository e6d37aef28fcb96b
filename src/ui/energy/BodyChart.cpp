/*
 * Helpers for the body screens' charts, where the x axis holds milliseconds since the epoch
 * derived from day numbers. A chart is rebuilt with ResetDayChart, filled with AddDaySeries and
 * framed with ShowDayRange. AddDaySeries must come after ResetDayChart, since it attaches each
 * axis the chart has at that moment. ScrollChartBy and the arrow buttons move the visible range by
 * fractions of the plot area, and PrintChart warns when the printer ends in an error state.
 */
#include "BodyChart.h"

#include "core/storage/DayNumber.h"
#include "ui/controls/Printing.h"
#include "ui/controls/Prompter.h"

#include <QAbstractButton>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QPrinter>
#include <QValueAxis>

#include <algorithm>

namespace korvane::ui {

qreal DayAxisValue(double Day)
{
    // The whole part of the day number gives the date and the fraction gives the time of day; the
    // moment is taken in local time.
    const QDateTime moment(DayNumberToDate(Day), DayNumberToTime(Day));
    return qreal(moment.toMSecsSinceEpoch());
}

QValueAxis *ResetDayChart(QChart *Chart, const QString &Title, double From, double To, const QString &ValueTitle)
{
    Chart->removeAllSeries();
    for (QAbstractAxis *axis : Chart->axes()) {
        Chart->removeAxis(axis);
        delete axis; // the chart gives up the axes it removes
    }
    Chart->setTitle(Title);
    auto *x = new QDateTimeAxis;
    x->setTitleText(QStringLiteral("Date"));
    // Spans longer than 120 days are labelled by month and year, shorter ones by day and month.
    x->setFormat(To - From > 120 ? QStringLiteral("MMM yyyy") : QStringLiteral("d MMM"));
    // Span plus two, clamped to 2..9: a 3-day span gives 5 ticks, a 30-day span 9, and From equal
    // to To gives 2.
    x->setTickCount(int(std::clamp(To - From + 2, 2.0, 9.0)));
    auto *y = new QValueAxis;
    y->setTitleText(ValueTitle);
    y->setLabelFormat(QStringLiteral("%.4g"));
    Chart->addAxis(x, Qt::AlignBottom);
    Chart->addAxis(y, Qt::AlignLeft);
    return y;
}

void AddDaySeries(QChart *Chart, QAbstractSeries *Series)
{
    Chart->addSeries(Series);
    for (QAbstractAxis *axis : Chart->axes())
        Series->attachAxis(axis);
}

void ShowDayRange(QChart *Chart, double From, double To, double Bottom, double Top)
{
    Chart->zoomReset();
    const QList<QAbstractAxis *> x = Chart->axes(Qt::Horizontal);
    const QList<QAbstractAxis *> y = Chart->axes(Qt::Vertical);
    if (x.isEmpty() || y.isEmpty())
        return;
    // Half a day either side keeps the points of the first and last day off the plot's edges.
    x.first()->setRange(QDateTime::fromMSecsSinceEpoch(qint64(DayAxisValue(From - 0.5))),
                        QDateTime::fromMSecsSinceEpoch(qint64(DayAxisValue(To + 0.5))));
    y.first()->setRange(Bottom, Top);
    if (auto *values = qobject_cast<QValueAxis *>(y.first()))
        values->applyNiceNumbers();
}

void ScrollChartBy(QChart *Chart, qreal Dx, qreal Dy)
{
    // The plot area's size turns fractions into pixels, so Dx of 0.1 moves by a tenth of the
    // visible width.
    const QRectF area = Chart->plotArea();
    // QChart::scroll moves the view: a positive dy shows higher values.
    Chart->scroll(Dx * area.width(), Dy * area.height());
}

void ConnectScrollButtons(QChartView *View, QAbstractButton *Left, QAbstractButton *Right, QAbstractButton *Up,
                          QAbstractButton *Down)
{
    const auto scroll = [View](QAbstractButton *Button, qreal Dx, qreal Dy) {
        QObject::connect(Button, &QAbstractButton::clicked, View,
                         [View, Dx, Dy] { ScrollChartBy(View->chart(), Dx, Dy); });
    };
    scroll(Left, -0.1, 0);
    scroll(Right, 0.1, 0);
    scroll(Up, 0, 0.1);
    scroll(Down, 0, -0.1);
}

void PrintChart(QWidget *Parent, QChartView *View)
{
    bool failed = false;
    const TPaintPages page = WidgetPage(*View);
    PrintPages(Parent, [&](QPrinter *printer) {
        page(printer);
        // The state is read inside the callback, while the printer exists; failed is captured by
        // reference and read after printing.
        failed = printer->printerState() == QPrinter::Error;
    });
    if (failed)
        Prompts().Warning(Parent, QStringLiteral("There was an error trying to print the graph!"));
}

} // namespace korvane::ui
