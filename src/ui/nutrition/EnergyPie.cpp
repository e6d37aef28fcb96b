/*
 * Builds and fills the energy-by-source pie. MakeEnergyPie creates an empty, unanimated chart
 * view, and ShowEnergyPie replaces its series on each call. Each slice is labelled with its source
 * name and its rounded share of the total, and each source has a fixed colour.
 */
#include "EnergyPie.h"

#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>

#include <cmath>

namespace korvane::ui {

namespace {

QColor SourceColor(TEnergySource Source)
{
    switch (Source) {
    case esProtein: return QColor(0x4e, 0x79, 0xa7);
    case esFat: return QColor(0xf2, 0x8e, 0x2b);
    case esCarbs: return QColor(0x59, 0xa1, 0x4f);
    case esAlcohol: return QColor(0xb0, 0x7a, 0xa1);
    }
    // Gray covers a value outside the four listed sources.
    return Qt::gray;
}

} // namespace

QString EnergySourceName(TEnergySource Source)
{
    switch (Source) {
    case esProtein: return QStringLiteral("Protein");
    case esFat: return QStringLiteral("Fat");
    case esCarbs: return QStringLiteral("Carbs");
    case esAlcohol: return QStringLiteral("Alcohol");
    }
    return {};
}

QChartView *MakeEnergyPie(QWidget *parent, Qt::Alignment LegendAt)
{
    auto *chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setAlignment(LegendAt);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto *view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 170);
    view->setAccessibleName(QStringLiteral("Energy by source"));
    return view;
}

void ShowEnergyPie(QChartView *View, const std::vector<TEnergyPart> &Parts)
{
    QChart *chart = View->chart();
    // The old series is removed first so that repeated calls do not stack pies.
    chart->removeAllSeries();
    auto *series = new QPieSeries;
    double total = 0;
    for (const TEnergyPart &part : Parts)
        total += part.Calories;
    for (const TEnergyPart &part : Parts) {
        // Shares are rounded one by one, so they need not sum to 100. Three parts of 100 kcal each
        // show 33% each. With a total of 0, every label reads 0%.
        const int percent = total > 0 ? int(std::lround(part.Calories * 100 / total)) : 0;
        QPieSlice *slice =
            series->append(QStringLiteral("%1 %2%").arg(EnergySourceName(part.Source)).arg(percent), part.Calories);
        slice->setColor(SourceColor(part.Source));
        slice->setBorderColor(Qt::white);
    }
    series->setPieSize(0.95);
    chart->addSeries(series);
}

} // namespace korvane::ui
