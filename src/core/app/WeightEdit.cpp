/*
 * Turns kilograms into the weight field's text and unit label, showing pounds unless the
 * configuration is metric.
 */
#include "WeightEdit.h"

#include "StringUtils.h"

namespace korvane {

QString WeightUnitLabel(TMetricSystem System)
{
    return System == msMetric ? QStringLiteral("kg") : QStringLiteral("lbs");
}

QString WeightToText(double Weight)
{
    if (Weight == -1)
        return {};
    return FormatUserNumber(Configurator().MetricSystem() == msMetric ? Weight : KgToLbs(Weight), 2);
}

} // namespace korvane
