// Chart views made by a form come with a chart of their own; QChartView only
// lets go of that chart when it is given another, so it would stay behind.
#pragma once

#include <QChart>
#include <QChartView>

namespace korvane::ui {

/** Gives @p View @p Chart to show and own, and deletes the chart it had. */
inline void SetOwnChart(QChartView *View, QChart *Chart)
{
    QChart *previous = View->chart();
    View->setChart(Chart);
    if (previous != Chart)
        delete previous;
}

} // namespace korvane::ui
