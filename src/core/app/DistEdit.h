// The length entry field without its widget: centimetres shown and typed in
// centimetres or inches.
#pragma once

#include "UnitEdit.h"
#include "Units.h"

namespace korvane {

/** "cm" or "inches". */
QString DistUnitLabel(TMetricSystem System);
/** @p Dist (cm) as the length field shows it in the current units; empty for -1. */
QString DistToText(double Dist);

/** A length in centimetres, -1 when empty; accepted between MinDist and MaxDist inclusive. */
class TDistEditCore : public TUnitEditCore
{
public:
    explicit TDistEditCore(TConfigurator &Config = Configurator()) : TUnitEditCore(Config) {}

    double Dist() const { return Value(); }
    void SetDist(double Value) { SetValue(Value); }
    /** Run as the field is left (@p HasSender) or by a window before it uses the length. */
    TUnitCheck CheckDist(bool HasSender) { return Check(HasSender); }

    double MinDist = 0;
    double MaxDist = 250;
    /** Names the field in its warnings. */
    QString DistString = QStringLiteral("Height");

protected:
    QString UnitLabelIn(TMetricSystem System) const override { return DistUnitLabel(System); }
    double ToImperial(double cm) const override { return CmToInches(cm); }
    double FromImperial(double inches) const override { return InchesToCm(inches); }
    double MinValue() const override { return MinDist; }
    double MaxValue() const override { return MaxDist; }
    QString EmptyWarning() const override { return QStringLiteral("Please enter a ") + DistString; }
    QString FieldName() const override { return DistString; }
};

} // namespace korvane
