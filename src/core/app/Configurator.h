// The user's units and locale choices, held once for the whole run, and the
// broadcast that lets open windows and fields follow a change at once.
#pragma once

#include <QChar>
#include <QLocale>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

namespace korvane {

// Stored by their ordinals: keep the values.
enum TMetricSystem { msUS_Imperial = 0, msMetric = 1 };
enum TEnergySystem { eCalories = 0, eKJ = 1 };
enum TTimeFormat { hr12 = 0, hr24 = 1 };
enum TWeekDays { Monday = 0, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

/** How a date typed as two numbers is read when both could be the day. */
enum TDateOrder { doDayFirst, doMonthFirst };

/** The choices a fresh run starts with, taken from a system locale. */
struct TLocaleDefaults
{
    TMetricSystem MetricSystem = msMetric;
    TTimeFormat TimeFormat = hr24;
    TWeekDays FirstDOW = Monday;
    TDateOrder DateOrder = doDayFirst;

    bool operator==(const TLocaleDefaults &) const = default;
};

/**
 * English speakers get US/Imperial units, everyone else metric; the clock is
 * 24-hour unless the locale writes times with an AM/PM designator; the week
 * starts where the locale says; numeric dates follow its short date format.
 */
TLocaleDefaults LocaleDefaults(const QLocale &locale);

/** Month-first when the first 'd' or 'm' (any case) of @p shortDateFormat is an 'm'. */
TDateOrder DateOrderOf(QStringView shortDateFormat);

/**
 * The current units and locale choices. Each Set* stores a different value
 * and notifies: the list of that kind (Metric, Floating, Time) in order, then
 * the All list. Setting the current value again notifies nobody.
 *
 * A subscription is a callback bound to an owner object; the owner is the
 * token that removes it again. An owner subscribes one callback per list, and
 * must unsubscribe before it is destroyed.
 */
class TConfigurator
{
public:
    using TNotifyEvent = std::function<void()>;

    explicit TConfigurator(const QLocale &Locale = QLocale::system());
    TConfigurator(const TConfigurator &) = delete;
    TConfigurator &operator=(const TConfigurator &) = delete;

    TMetricSystem MetricSystem() const { return m_metricSystem; }
    /** The decimal character shown and accepted besides the point. */
    QChar FloatingChar() const { return m_floatingChar; }
    TTimeFormat TimeFormat() const { return m_timeFormat; }
    TWeekDays FirstDOW() const { return m_firstDOW; }
    TEnergySystem EnergySystem() const { return m_energySystem; }

    /** The locale the defaults came from; also used for case-insensitive matching. */
    const QLocale &Locale() const { return m_locale; }
    const TLocaleDefaults &Defaults() const { return m_defaults; }
    TDateOrder DateOrder() const { return m_defaults.DateOrder; }

    void SetMetricSystem(TMetricSystem Value);
    void SetFloatingChar(QChar Value);
    void SetTimeFormat(TTimeFormat Value);
    void SetFirstDOW(TWeekDays Value);
    void SetEnergySystem(TEnergySystem Value);

    void SubscribeMetric(TNotifyEvent E, const void *Obj) { Subscribe(m_metric, std::move(E), Obj); }
    void SubscribeFloating(TNotifyEvent E, const void *Obj) { Subscribe(m_floating, std::move(E), Obj); }
    void SubscribeTime(TNotifyEvent E, const void *Obj) { Subscribe(m_time, std::move(E), Obj); }
    void SubscribeAll(TNotifyEvent E, const void *Obj) { Subscribe(m_all, std::move(E), Obj); }

    /** Each removes the first subscription of @p Obj in its list, if there is one. */
    void UnsubscribeMetric(const void *Obj) { Unsubscribe(m_metric, Obj); }
    void UnsubscribeFloating(const void *Obj) { Unsubscribe(m_floating, Obj); }
    void UnsubscribeTime(const void *Obj) { Unsubscribe(m_time, Obj); }
    void UnsubscribeAll(const void *Obj) { Unsubscribe(m_all, Obj); }

private:
    struct TSubscription
    {
        TNotifyEvent E;
        const void *Obj = nullptr;
        uint64_t Serial = 0;
    };
    using TSubscriptionList = std::vector<TSubscription>;

    void Subscribe(TSubscriptionList &list, TNotifyEvent E, const void *Obj);
    static void Unsubscribe(TSubscriptionList &list, const void *Obj);
    /** Calls the subscribers of @p list (if any) and then those of All. */
    void Notify(TSubscriptionList *list);
    static void Call(const TSubscriptionList &list);

    QLocale m_locale;
    TLocaleDefaults m_defaults;
    TMetricSystem m_metricSystem;
    QChar m_floatingChar = u'.';
    TTimeFormat m_timeFormat;
    TWeekDays m_firstDOW;
    TEnergySystem m_energySystem = eCalories;

    TSubscriptionList m_metric;
    TSubscriptionList m_floating;
    TSubscriptionList m_time;
    TSubscriptionList m_all;
    uint64_t m_nextSerial = 1;
};

/** The one configurator of the run, made from the system locale on first use. */
TConfigurator &Configurator();

} // namespace korvane
