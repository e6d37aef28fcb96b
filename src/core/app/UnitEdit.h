// What lies behind the unit-aware entry fields: a metric value shown and
// typed in the unit of the current measurement system. The widgets only
// mirror Text() and UnitLabel() and hand over the typing and the moment
// the field is left.
#pragma once

#include "Configurator.h"

#include <QString>

#include <functional>

namespace korvane {

/** What leaving a unit field asks of its window. */
struct TUnitCheck
{
    /** A warning to show with an OK button; none when empty. */
    QString Warning;
    /** The focus must go back to the field. */
    bool Refocus = false;

    bool operator==(const TUnitCheck &) const = default;
};

/**
 * A metric value with its text in the current unit. -1 means empty. A change
 * of measurement system or decimal character redisplays a non-empty value at
 * once and calls OnDisplayChange.
 */
class TUnitEditCore
{
public:
    explicit TUnitEditCore(TConfigurator &Config);
    TUnitEditCore(const TUnitEditCore &) = delete;
    TUnitEditCore &operator=(const TUnitEditCore &) = delete;
    virtual ~TUnitEditCore();

    /** The text to show: the value in the current unit with at most two decimals. */
    const QString &Text() const { return m_text; }
    /** The user typed: the text is read again when the field is left. */
    void SetText(const QString &Text);
    QString UnitLabel() const { return UnitLabelIn(m_config.MetricSystem()); }

    /** Set by every stored value and by typing; windows clear it themselves. */
    bool Modified() const { return m_modified; }
    void SetModified(bool Value) { m_modified = Value; }

    /** Called whenever Text() or UnitLabel() changed for another reason than SetText. */
    std::function<void()> OnDisplayChange;

    /** The text of @p metricValue in the current unit; empty for -1. */
    QString DisplayTextOf(double metricValue) const;

protected:
    double Value() const { return m_value; }
    /** Stores, redisplays and marks the field as modified. */
    void SetValue(double Value);
    /**
     * Validates the field as it is left (@p HasSender) or before a window uses
     * its value (no sender: an empty field is refused too).
     */
    TUnitCheck Check(bool HasSender);
    /** The range warning with the limits in the current unit. */
    QString RangeWarning() const;

    virtual QString UnitLabelIn(TMetricSystem System) const = 0;
    /** Metric to US/Imperial and back. */
    virtual double ToImperial(double metricValue) const = 0;
    virtual double FromImperial(double imperialValue) const = 0;
    virtual double MinValue() const = 0;
    virtual double MaxValue() const = 0;
    virtual QString EmptyWarning() const = 0;
    /** The words before " field requires values between ". */
    virtual QString FieldName() const = 0;

private:
    void Redisplay();
    /** @p metricValue in the current unit, at most two decimals. */
    QString InCurrentUnit(double metricValue) const;
    void OnMetricChange();
    void OnFloatingChange();

    TConfigurator &m_config;
    double m_value = -1;
    QString m_text;
    /** The text last displayed for the stored value: an unchanged text is not read again. */
    QString m_shownText;
    bool m_modified = false;
};

} // namespace korvane
