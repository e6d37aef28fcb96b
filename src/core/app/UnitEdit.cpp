/*
 * TUnitEditCore keeps a metric value, with -1 for empty, and the text shown for it. For its whole
 * lifetime it follows the configurator's measurement system and decimal character through
 * subscriptions. Typing lands in m_text through SetText. Check reads that text back, converting
 * from imperial when needed, and either stores it through SetValue or empties the field and
 * returns the range warning. Subclasses supply the unit label, conversions, limits and warnings.
 */
#include "UnitEdit.h"

#include "StringUtils.h"
#include "core/storage/VarConsts.h"

namespace korvane {

TUnitEditCore::TUnitEditCore(TConfigurator &Config) : m_config(Config)
{
    // Both subscriptions are registered under this and removed in the destructor, since the
    // lambdas capture this.
    m_config.SubscribeMetric([this] { OnMetricChange(); }, this);
    m_config.SubscribeFloating([this] { OnFloatingChange(); }, this);
}

TUnitEditCore::~TUnitEditCore()
{
    m_config.UnsubscribeMetric(this);
    m_config.UnsubscribeFloating(this);
}

void TUnitEditCore::SetText(const QString &Text)
{
    m_text = Text;
    m_modified = true;
}

QString TUnitEditCore::DisplayTextOf(double metricValue) const
{
    return metricValue == -1 ? QString() : InCurrentUnit(metricValue);
}

QString TUnitEditCore::InCurrentUnit(double metricValue) const
{
    // With two decimals, a stored 1.234 is shown as "1.23".
    const double shown = m_config.MetricSystem() == msMetric ? metricValue : ToImperial(metricValue);
    return FormatUserNumber(shown, 2, m_config.FloatingChar());
}

void TUnitEditCore::SetValue(double Value)
{
    m_value = Value;
    m_modified = true;
    Redisplay();
}

void TUnitEditCore::Redisplay()
{
    m_text = DisplayTextOf(m_value);
    // Remembers the text displayed, so Check can tell an untouched field from a typed one.
    m_shownText = m_text;
    if (OnDisplayChange)
        OnDisplayChange();
}

void TUnitEditCore::OnMetricChange()
{
    // The label changes even for an empty field.
    if (m_value != -1) {
        Redisplay();
    } else if (OnDisplayChange) {
        OnDisplayChange();
    }
}

void TUnitEditCore::OnFloatingChange()
{
    if (m_value != -1)
        Redisplay();
}

QString TUnitEditCore::RangeWarning() const
{
    return FieldName() + QStringLiteral(" field requires values between ") + InCurrentUnit(MinValue())
           + QStringLiteral(" and ") + InCurrentUnit(MaxValue()) + u' ' + UnitLabel();
}

TUnitCheck TUnitEditCore::Check(bool HasSender)
{
    // An empty field becomes -1 without a redisplay or the modified flag. Leaving the field
    // accepts this silently; a check without a sender refuses it with EmptyWarning.
    if (m_text.trimmed().isEmpty()) {
        m_value = -1;
        if (HasSender)
            return {};
        return {EmptyWarning(), true};
    }
    // An untouched text is not read again, so 1.234 shown as "1.23" keeps its full value.
    if (m_text == m_shownText)
        return {};

    try {
        const double typed = ParseUserNumber(m_text, m_config.FloatingChar());
        // The range is checked on the metric value, whichever unit was typed.
        const double value = m_config.MetricSystem() == msMetric ? typed : FromImperial(typed);
        if (value >= MinValue() && value <= MaxValue()) {
            SetValue(value);
            return {};
        }
    } catch (const EConvertError &) {
    }
    // An unreadable number and an out-of-range one give the same warning. SetValue(-1) then
    // empties the text and calls OnDisplayChange.
    const TUnitCheck result{RangeWarning(), true};
    SetValue(-1);
    return result;
}

} // namespace korvane
