/*
 * Tests the configurator: the unit, clock, week-start and date-order defaults it derives from a
 * locale, the letter rule that picks a date order from a date pattern, and its change
 * notifications. A setter calls its own subscriber list, if it has one, in subscription order and
 * then the All list. It calls nobody when the value does not change. Unsubscribing removes one
 * subscription of one owner from one list, and it may happen during a notification. Configurator()
 * returns one shared instance.
 */
#include "core/app/Configurator.h"

#include "AppTestSupport.h"

#include <QStringList>

#include <ostream>

using namespace korvane;

namespace {

// One row of the locale table: the name passed to QLocale and the choices expected from that
// locale.
struct LocaleCase
{
    const char *name;
    TLocaleDefaults expected;
};

// Lets gtest print a row by its locale name instead of its raw bytes.
void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

class LocaleDefaultsOf : public ::testing::TestWithParam<LocaleCase>
{};

} // namespace

TEST_P(LocaleDefaultsOf, ChooseUnitsClockWeekAndDateOrder)
{
    const QLocale locale(QString::fromLatin1(GetParam().name));
    // The two fields not derived from the locale, the decimal point and the energy unit, are
    // checked below against fixed values.
    EXPECT_EQ(LocaleDefaults(locale), GetParam().expected);

    // A configurator made from the locale starts with those choices.
    const TConfigurator config(locale);
    EXPECT_EQ(config.MetricSystem(), GetParam().expected.MetricSystem);
    EXPECT_EQ(config.TimeFormat(), GetParam().expected.TimeFormat);
    EXPECT_EQ(config.FirstDOW(), GetParam().expected.FirstDOW);
    EXPECT_EQ(config.DateOrder(), GetParam().expected.DateOrder);
    EXPECT_EQ(config.FloatingChar(), u'.');
    EXPECT_EQ(config.EnergySystem(), eCalories);
}

// en_GB and en_AU keep US/Imperial units but differ in clock and first day, which shows that each
// field is decided separately from the locale.
INSTANTIATE_TEST_SUITE_P(Configurator, LocaleDefaultsOf,
                         ::testing::Values(LocaleCase{"en_US", {msUS_Imperial, hr12, Sunday, doMonthFirst}},
                                           LocaleCase{"en_GB", {msUS_Imperial, hr24, Monday, doDayFirst}},
                                           LocaleCase{"en_AU", {msUS_Imperial, hr12, Monday, doDayFirst}},
                                           LocaleCase{"de_DE", {msMetric, hr24, Monday, doDayFirst}},
                                           LocaleCase{"fr_FR", {msMetric, hr24, Monday, doDayFirst}},
                                           LocaleCase{"pt_BR", {msMetric, hr24, Sunday, doDayFirst}},
                                           LocaleCase{"ar_EG", {msMetric, hr12, Saturday, doDayFirst}},
                                           LocaleCase{"ja_JP", {msMetric, hr24, Sunday, doMonthFirst}}),
                         korvane::test::RowName());

TEST(Configurator, DateOrderFollowsTheFirstDayOrMonthLetter)
{
    // The first d or M in the pattern decides; in "yyyy. MM. dd." the M comes first, so the order
    // is month first even though the year leads.
    EXPECT_EQ(DateOrderOf(u"M/d/yy"), doMonthFirst);
    EXPECT_EQ(DateOrderOf(u"dd.MM.yy"), doDayFirst);
    EXPECT_EQ(DateOrderOf(u"yyyy. MM. dd."), doMonthFirst);
    // When neither letter appears, day first is the fallback.
    EXPECT_EQ(DateOrderOf(u"yyyy"), doDayFirst);
    EXPECT_EQ(DateOrderOf(u""), doDayFirst);
}

namespace {

/** A configurator with two subscribers on every list, logging who is called. */
class Notifications : public ::testing::Test
{
protected:
    // Subscribes first and then second to each list, so every list holds owner 1 before owner 2
    // and the logs below show call order.
    Notifications() : config(QLocale(QStringLiteral("de_DE")))
    {
        for (const char *list : {"Metric", "Floating", "Time", "All"}) {
            for (const void *owner : {static_cast<const void *>(&first), static_cast<const void *>(&second)})
                Subscribe(list, owner);
        }
    }

    void Subscribe(const char *list, const void *owner)
    {
        // Each log entry is the list name plus 1 or 2 for the owner, for example "Metric1".
        const QString entry = QString::fromLatin1(list) + (owner == &first ? u'1' : u'2');
        auto callback = [this, entry] { log.append(entry); };
        const QByteArray which(list);
        // Any name other than the first three goes to the All list.
        if (which == "Metric")
            config.SubscribeMetric(callback, owner);
        else if (which == "Floating")
            config.SubscribeFloating(callback, owner);
        else if (which == "Time")
            config.SubscribeTime(callback, owner);
        else
            config.SubscribeAll(callback, owner);
    }

    TConfigurator config;
    // Only the addresses of these two ints are used, as owner keys.
    int first = 0;
    int second = 0;
    QStringList log;
};

QStringList Entries(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

} // namespace

TEST_F(Notifications, EachSetterCallsItsListInOrderThenAll)
{
    config.SetMetricSystem(msUS_Imperial);
    EXPECT_EQ(log, Entries({"Metric1", "Metric2", "All1", "All2"}));
    EXPECT_EQ(config.MetricSystem(), msUS_Imperial);

    log.clear();
    config.SetFloatingChar(u',');
    EXPECT_EQ(log, Entries({"Floating1", "Floating2", "All1", "All2"}));
    EXPECT_EQ(config.FloatingChar(), u',');

    log.clear();
    config.SetTimeFormat(hr12);
    EXPECT_EQ(log, Entries({"Time1", "Time2", "All1", "All2"}));
    EXPECT_EQ(config.TimeFormat(), hr12);

    log.clear();
    config.SetFirstDOW(Sunday);
    // The first day of week and the energy unit have no list of their own, so only All subscribers
    // hear of them.
    EXPECT_EQ(log, Entries({"All1", "All2"}));
    EXPECT_EQ(config.FirstDOW(), Sunday);

    log.clear();
    config.SetEnergySystem(eKJ);
    EXPECT_EQ(log, Entries({"All1", "All2"}));
    EXPECT_EQ(config.EnergySystem(), eKJ);
}

TEST_F(Notifications, SettingTheCurrentValueCallsNobody)
{
    // Each setter is given the value it already holds.
    config.SetMetricSystem(config.MetricSystem());
    config.SetFloatingChar(config.FloatingChar());
    config.SetTimeFormat(config.TimeFormat());
    config.SetFirstDOW(config.FirstDOW());
    config.SetEnergySystem(config.EnergySystem());
    EXPECT_TRUE(log.isEmpty()) << log.join(u' ').toStdString();
}

TEST_F(Notifications, UnsubscribeRemovesOnlyThatOwnersFirstSubscriptionOfThatList)
{
    config.UnsubscribeMetric(&first);
    config.UnsubscribeAll(&second);
    config.SetMetricSystem(msUS_Imperial);
    // Metric still calls owner 2 and All still calls owner 1, because each removal touched only
    // its own list and owner.
    EXPECT_EQ(log, Entries({"Metric2", "All1"}));

    // Subscribed twice, an owner keeps one subscription after one removal.
    Subscribe("Time", &first);
    config.UnsubscribeTime(&first);
    log.clear();
    config.SetTimeFormat(hr12);
    // The Time list was Time1, Time2, Time1. Removing owner 1's first entry leaves Time2 then
    // Time1, so the later subscription keeps its place at the end.
    EXPECT_EQ(log, Entries({"Time2", "Time1", "All1"}));

    // Removing what is not there changes nothing.
    config.UnsubscribeFloating(&log);
    log.clear();
    config.SetFloatingChar(u',');
    EXPECT_EQ(log, Entries({"Floating1", "Floating2", "All1"}));
}

TEST(Configurator, SubscribersMayUnsubscribeWhileBeingNotified)
{
    TConfigurator config(QLocale(QStringLiteral("de_DE")));
    int a = 0, b = 0, c = 0;
    QStringList log;
    // a removes itself and b, which must then not be called; c still is.
    config.SubscribeMetric(
        [&] {
            log.append(QStringLiteral("a"));
            config.UnsubscribeMetric(&a);
            config.UnsubscribeMetric(&b);
        },
        &a);
    config.SubscribeMetric([&] { log.append(QStringLiteral("b")); }, &b);
    config.SubscribeMetric([&] { log.append(QStringLiteral("c")); }, &c);
    config.SetMetricSystem(msUS_Imperial);
    // b was still on the list when the notification began, yet it is skipped because a removed it
    // first; c, later in the list, is still called.
    EXPECT_EQ(log, Entries({"a", "c"}));

    log.clear();
    config.SetMetricSystem(msMetric);
    // a and b stay removed for later changes.
    EXPECT_EQ(log, Entries({"c"}));
}

TEST(Configurator, OneInstanceForTheRun)
{
    // Two calls return the same address.
    EXPECT_EQ(&Configurator(), &Configurator());
}
