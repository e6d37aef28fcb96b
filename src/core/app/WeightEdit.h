// The weight entry field without its widget: kilograms shown and typed in
// kilograms or pounds.
#pragma once

#include "UnitEdit.h"
#include "Units.h"

namespace korvane {

/** "kg" or "lbs". */
QString WeightUnitLabel(TMetricSystem System);
/** @p Weight (kg) as the weight field shows it in the current units; empty for -1. */
QString WeightToText(double Weight);

/** A weight in kilograms, -1 when empty; accepted between MinWeight and MaxWeight inclusive. */
class TWeightEditCore : public TUnitEditCore
{
public:
    explicit TWeightEditCore(TConfigurator &Config = Configurator()) : TUnitEditCore(Config) {}

    double Weight() const { return Value(); }
    void SetWeight(double Value) { SetValue(Value); }
    /** Run as the field is left (@p HasSender) or by a window before it uses the weight. */
    TUnitCheck CheckWeight(bool HasSender) { return Check(HasSender); }

    double MinWeight = 0;
    double MaxWeight = 600;

protected:
    QString UnitLabelIn(TMetricSystem System) const override { return WeightUnitLabel(System); }
    double ToImperial(double kg) const override { return KgToLbs(kg); }
    double FromImperial(double lbs) const override { return LbsToKg(lbs); }
    double MinValue() const override { return MinWeight; }
    double MaxValue() const override { return MaxWeight; }
    QString EmptyWarning() const override { return QStringLiteral("Please enter a weight"); }
    QString FieldName() const override { return QStringLiteral("This Weight"); }
};

} // namespace korvane
