/*
 * Supplies the length field's unit label and its display text, turning stored centimetres into
 * inches whenever the configuration is not metric.
 */
#include "DistEdit.h"

#include "StringUtils.h"

namespace korvane {

QString DistUnitLabel(TMetricSystem System)
{
    return System == msMetric ? QStringLiteral("cm") : QStringLiteral("inches");
}

QString DistToText(double Dist)
{
    if (Dist == -1)
        return {};
    return FormatUserNumber(Configurator().MetricSystem() == msMetric ? Dist : CmToInches(Dist), 2);
}

} // namespace korvane
