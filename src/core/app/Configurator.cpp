#include "Configurator.h"

#include <QString>

#include <algorithm>

namespace korvane {

namespace {

/** True when a Qt time format shows an AM/PM designator ('a' or 'A' outside quotes). */
bool UsesAmPm(QStringView timeFormat)
{
    bool quoted = false;
    for (QChar c : timeFormat) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

} // namespace

TDateOrder DateOrderOf(QStringView shortDateFormat)
{
    for (QChar c : shortDateFormat) {
        const QChar lower = c.toLower();
        if (lower == u'm')
            return doMonthFirst;
        if (lower == u'd')
            return doDayFirst;
    }
    return doDayFirst;
}

TLocaleDefaults LocaleDefaults(const QLocale &locale)
{
    TLocaleDefaults defaults;
    defaults.MetricSystem = locale.language() == QLocale::English ? msUS_Imperial : msMetric;
    // Qt gives every locale an AM text, even those whose clock never shows
    // one; the short time format tells whether the designator is used.
    defaults.TimeFormat = locale.amText().isEmpty() || !UsesAmPm(locale.timeFormat(QLocale::ShortFormat)) ? hr24 : hr12;
    // Qt::Monday is 1 ... Qt::Sunday is 7.
    defaults.FirstDOW = TWeekDays(std::clamp(int(locale.firstDayOfWeek()), 1, 7) - 1);
    defaults.DateOrder = DateOrderOf(locale.dateFormat(QLocale::ShortFormat));
    return defaults;
}

TConfigurator::TConfigurator(const QLocale &Locale)
    : m_locale(Locale),
      m_defaults(LocaleDefaults(Locale)),
      m_metricSystem(m_defaults.MetricSystem),
      m_timeFormat(m_defaults.TimeFormat),
      m_firstDOW(m_defaults.FirstDOW)
{}

void TConfigurator::SetMetricSystem(TMetricSystem Value)
{
    if (Value == m_metricSystem)
        return;
    m_metricSystem = Value;
    Notify(&m_metric);
}

void TConfigurator::SetFloatingChar(QChar Value)
{
    if (Value == m_floatingChar)
        return;
    m_floatingChar = Value;
    Notify(&m_floating);
}

void TConfigurator::SetTimeFormat(TTimeFormat Value)
{
    if (Value == m_timeFormat)
        return;
    m_timeFormat = Value;
    Notify(&m_time);
}

void TConfigurator::SetFirstDOW(TWeekDays Value)
{
    if (Value == m_firstDOW)
        return;
    m_firstDOW = Value;
    Notify(nullptr);
}

void TConfigurator::SetEnergySystem(TEnergySystem Value)
{
    if (Value == m_energySystem)
        return;
    m_energySystem = Value;
    Notify(nullptr);
}

void TConfigurator::Subscribe(TSubscriptionList &list, TNotifyEvent E, const void *Obj)
{
    list.push_back({std::move(E), Obj, m_nextSerial++});
}

void TConfigurator::Unsubscribe(TSubscriptionList &list, const void *Obj)
{
    const auto it = std::find_if(list.begin(), list.end(), [Obj](const TSubscription &s) { return s.Obj == Obj; });
    if (it != list.end())
        list.erase(it);
}

void TConfigurator::Notify(TSubscriptionList *list)
{
    if (list)
        Call(*list);
    Call(m_all);
}

void TConfigurator::Call(const TSubscriptionList &list)
{
    // A subscriber may subscribe or unsubscribe others (or itself) while
    // being notified: walk a snapshot of the serials and call only those
    // still subscribed, through a copy of the callback.
    std::vector<uint64_t> serials;
    serials.reserve(list.size());
    for (const TSubscription &s : list)
        serials.push_back(s.Serial);
    for (uint64_t serial : serials) {
        const auto it =
            std::find_if(list.begin(), list.end(), [serial](const TSubscription &s) { return s.Serial == serial; });
        if (it == list.end() || !it->E)
            continue;
        const TNotifyEvent callback = it->E;
        callback();
    }
}

TConfigurator &Configurator()
{
    static TConfigurator configurator;
    return configurator;
}

} // namespace korvane
