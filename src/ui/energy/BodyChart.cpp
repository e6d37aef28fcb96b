#include "BodyChart.h"

#include "core/storage/DayNumber.h"
#include "ui/controls/Printing.h"
#include "ui/controls/Prompter.h"

#include <QChart>
#include <QChartView>
#include <QPrinter>

namespace korvane::ui {

qreal DayAxisValue(double Day)
{
    const QDateTime moment(DayNumberToDate(Day), DayNumberToTime(Day));
    return qreal(moment.toMSecsSinceEpoch());
}

void ScrollChartBy(QChart *Chart, qreal Dx, qreal Dy)
{
    const QRectF area = Chart->plotArea();
    // QChart::scroll moves the view: a positive dy shows higher values.
    Chart->scroll(Dx * area.width(), Dy * area.height());
}

void PrintChart(QWidget *Parent, QChartView *View)
{
    bool failed = false;
    const TPaintPages page = WidgetPage(*View);
    PrintPages(Parent, [&](QPrinter *printer) {
        page(printer);
        failed = printer->printerState() == QPrinter::Error;
    });
    if (failed)
        Prompts().Warning(Parent, QStringLiteral("There was an error trying to print the graph!"));
}

} // namespace korvane::ui
