/*
 * Reads values typed on the command line using the checks of the program's entry fields, and
 * formats weights and energy back for output. A bodyweight goes through a TWeightEditCore set up
 * like the bodyweight log's field, in the unit the text names. Body fat is checked against fixed
 * bounds, and MET and minutes go through the activity readers. Each failure throws a TCliError
 * that states the accepted range.
 */
#include "Values.h"

#include "CliError.h"

#include "core/activity/ActivityRules.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/WeightEdit.h"
#include "core/energy/WeightStat.h"
#include "core/storage/VarConsts.h"

#include <QRegularExpression>

namespace korvane::cli {

double ParseWeightArgument(const QString &Text)
{
    // The lazy first group leaves any spaces and the optional unit to the end: "176.4 lbs" gives
    // "176.4" and "lbs", while "80" gives "80" and no unit.
    static const QRegularExpression form(QStringLiteral("^(.*?)\\s*(kg|lbs?)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(Text.trimmed());
    const QString unit = m.captured(2).toLower();
    // A typed unit overrides the configured system: kg means metric, and lb or lbs means US
    // imperial.
    TMetricSystem system = Configurator().MetricSystem();
    if (unit == u"kg")
        system = msMetric;
    else if (!unit.isEmpty())
        system = msUS_Imperial;

    // The bodyweight log's field, in the unit the text was given in.
    TConfigurator units(Configurator().Locale());
    units.SetMetricSystem(system);
    units.SetFloatingChar(Configurator().FloatingChar());
    TWeightEditCore field(units);
    field.MinWeight = MinBodyWeight;
    field.MaxWeight = MaxBodyWeight;
    field.SetText(m.captured(1));
    // An empty number, as with "kg" alone, is refused, and so is any warning from CheckWeight. The
    // bounds in the message are shown in the unit used, multiplied by LbsPerKg for pounds.
    if (m.captured(1).trimmed().isEmpty() || !field.CheckWeight(false).Warning.isEmpty()) {
        const QString label = WeightUnitLabel(system);
        const double factor = system == msMetric ? 1.0 : LbsPerKg;
        throw TCliError(QStringLiteral("\"%1\" is not a bodyweight from %2 to %3 %4")
                            .arg(Text, FormatUserNumber(MinBodyWeight * factor, 2),
                                 FormatUserNumber(MaxBodyWeight * factor, 2), label));
    }
    return field.Weight();
}

double ParseBodyFatArgument(const QString &Text)
{
    try {
        const double value = ParseUserNumber(Text);
        // A value out of range falls through to the same error as text that is not a number.
        if (value >= MinBodyFatPerc && value <= MaxBodyFatPerc)
            return value;
    } catch (const EConvertError &) {
    }
    throw TCliError(QStringLiteral("\"%1\" is not a body fat percentage from %2 to %3")
                        .arg(Text, FormatUserNumber(MinBodyFatPerc, 0), FormatUserNumber(MaxBodyFatPerc, 0)));
}

double ParseMetArgument(const QString &Text)
{
    if (const std::optional<double> met = ReadActivityMET(Text))
        return *met;
    throw TCliError(QStringLiteral("\"%1\" is not a MET value from %2 to %3")
                        .arg(Text, FormatUserNumber(MinActivityMET, 1), FormatUserNumber(MaxActivityMET, 1)));
}

int ParseMinutesArgument(const QString &Text)
{
    if (const std::optional<int> minutes = ReadActivityMinutes(Text))
        return *minutes;
    throw TCliError(QStringLiteral("\"%1\" is not a duration of whole minutes from %2 to %3")
                        .arg(Text, QString::number(MinActivityMinutes), QString::number(MaxActivityMinutes)));
}

QString WeightText(double Kg)
{
    // Pounds are shown only for US imperial; every other system shows kg.
    const bool imperial = Configurator().MetricSystem() == msUS_Imperial;
    return FormatUserNumber(imperial ? KgToLbs(Kg) : Kg, 2) + u' ' + WeightUnitLabel(Configurator().MetricSystem());
}

QString EnergyText(double Kcal)
{
    return ActivityEnergyText(Kcal);
}

} // namespace korvane::cli
