/*
 * Tests how the ConfigInfo settings file round-trips between a TConfigurator and TConfigData.
 * Saving writes one ConfigInfo element whose attributes follow the configurator. Loading pushes
 * each attribute into the given configurator in a fixed order, and uses the locale's or fixed
 * defaults for values that are missing or unreadable. After loading, the data object keeps
 * following later configurator changes. A missing, corrupted or wrongly named file makes the load
 * throw, and the weekly check-in attributes are written only when they differ from their defaults.
 */
#include "core/app/ConfData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include "AppTestSupport.h"
#include "TestSupport.h"

#include <QStringList>

using namespace korvane;

namespace {

class ConfData : public korvane::test::TempFolderTest
{
protected:
    // Every test reads and writes this one file name inside the fixture's temporary folder.
    QString File() const { return Path(ConfigInfoFileName()); }

    // Writes a ConfigInfo element with exactly the given attributes, in list order, using the same
    // encoded save the program uses, so tests can feed hand-made or invalid values to the loader.
    void WriteSettings(std::initializer_list<std::pair<const char *, const char *>> attrs)
    {
        XMLNode node(QStringLiteral("ConfigInfo"));
        for (const auto &[key, value] : attrs)
            node.AddAttr(QString::fromLatin1(key), QString::fromLatin1(value));
        SaveNodeToFile(node, File(), DataPassString());
    }

    /** A configurator with US defaults (Sunday, 12-hour clock). */
    TConfigurator config{QLocale(QStringLiteral("en_US"))};
};

} // namespace

TEST_F(ConfData, SavedSettingsBecomeCurrentAtTheNextLogin)
{
    config.SetMetricSystem(msMetric);
    config.SetTimeFormat(hr24);
    config.SetFloatingChar(u',');
    config.SetFirstDOW(Wednesday);
    config.SetEnergySystem(eKJ);
    // Each value differs from the en_US defaults, so every attribute proves that the saved value
    // came through rather than a default.
    TConfigData(config).SaveToXML(File());

    // The file holds one element with its attributes in their order.
    const auto node = LoadNodeFromFile(File(), DataPassString());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Name, QStringLiteral("ConfigInfo"));
    QStringList attrs;
    for (const XMLAttr &attr : node->Attrs)
        attrs.append(attr.Key + u'=' + attr.Value);
    // The save code fixes this order; the numbers show msMetric and hr24 stored as 1, and
    // Wednesday stored as 2, with the week counted from Monday as 0.
    EXPECT_EQ(attrs.join(u' '),
              QStringLiteral("MetricSystem=1 TimeFormat=1 FloatChar=, FirstDayOfWeek=2 EnergySystem=1"));
    EXPECT_TRUE(node->Children.empty());

    // A fresh configurator with US defaults shows that the load, not the construction, sets these
    // values.
    TConfigurator next(QLocale(QStringLiteral("en_US")));
    const TConfigData data(File(), next);
    EXPECT_EQ(next.MetricSystem(), msMetric);
    EXPECT_EQ(next.TimeFormat(), hr24);
    EXPECT_EQ(next.FloatingChar(), u',');
    EXPECT_EQ(next.FirstDOW(), Wednesday);
    EXPECT_EQ(next.EnergySystem(), eKJ);
    EXPECT_EQ(data.FloatChar, u',');
}

TEST_F(ConfData, LoginPushesTheValuesInOrderThenFollowsTheConfigurator)
{
    WriteSettings({{"MetricSystem", "1"},
                   {"TimeFormat", "1"},
                   {"FloatChar", ","},
                   {"FirstDayOfWeek", "0"},
                   {"EnergySystem", "1"}});
    QStringList log;
    int owner = 0;
    config.SubscribeMetric([&] { log.append(QStringLiteral("Metric")); }, &owner);
    config.SubscribeFloating([&] { log.append(QStringLiteral("Floating")); }, &owner);
    config.SubscribeTime([&] { log.append(QStringLiteral("Time")); }, &owner);
    config.SubscribeAll([&] { log.append(QStringLiteral("All")); }, &owner);

    TConfigData data(File(), config);
    // Each attribute is pushed in turn: MetricSystem notifies Metric then All, TimeFormat notifies
    // Time then All, and FloatChar notifies Floating then All, while FirstDayOfWeek and
    // EnergySystem notify only All. All five values differ from the en_US start values, so none is
    // skipped as unchanged.
    EXPECT_EQ(log.join(u' '), QStringLiteral("Metric All Time All Floating All All All"));

    config.SetMetricSystem(msUS_Imperial);
    config.SetFirstDOW(Friday);
    config.SetFloatingChar(u'.');
    // The data object reflects configurator changes made after loading and saves them; Friday is
    // stored as 4.
    EXPECT_EQ(data.MetricSystem, msUS_Imperial);
    EXPECT_EQ(data.FirstDOW, Friday);
    EXPECT_EQ(data.FloatChar, u'.');
    data.SaveToXML(File());
    EXPECT_EQ(LoadNodeFromFile(File(), DataPassString())->GetAttrS(u"FirstDayOfWeek"), QStringLiteral("4"));
}

TEST_F(ConfData, MissingOrUnknownValuesTakeTheDefaults)
{
    // Without EnergySystem: kilocalories, the rest as written.
    WriteSettings({{"MetricSystem", "1"}, {"TimeFormat", "1"}, {"FloatChar", ","}, {"FirstDayOfWeek", "3"}});
    // Set to kilojoules first, so the assertion proves that a missing attribute resets the
    // configurator rather than leaving it alone.
    config.SetEnergySystem(eKJ);
    {
        const TConfigData data(File(), config);
        EXPECT_EQ(data.EnergySystem, eCalories);
        EXPECT_EQ(config.EnergySystem(), eCalories);
        EXPECT_EQ(data.FirstDOW, Thursday);
    }

    // Nothing readable: the locale's choices, the point and kilocalories.
    WriteSettings({{"MetricSystem", "7"}, {"TimeFormat", "x"}, {"FloatChar", ";"}, {"EnergySystem", "-1"}});
    // These values would survive if unreadable attributes were simply skipped; the checks below
    // show they are overwritten with the en_US defaults instead.
    config.SetMetricSystem(msMetric);
    config.SetFloatingChar(u',');
    const TConfigData data(File(), config);
    EXPECT_EQ(data.MetricSystem, msUS_Imperial);
    EXPECT_EQ(data.TimeFormat, hr12);
    EXPECT_EQ(data.FloatChar, u'.');
    // FirstDayOfWeek is absent here, so it falls back to the locale's Sunday, not to the Monday
    // that 0 would mean.
    EXPECT_EQ(data.FirstDOW, Sunday);
    EXPECT_EQ(data.EnergySystem, eCalories);
    EXPECT_EQ(config.MetricSystem(), msUS_Imperial);
    EXPECT_EQ(config.FloatingChar(), u'.');
}

TEST_F(ConfData, AMissingOrDamagedFileFailsTheLogin)
{
    // No file has been written yet, so this is a read failure; the next two cases are files that
    // open but fail validation.
    EXPECT_THROW(TConfigData(File(), config), EXMLIOError);

    WriteSettings({{"MetricSystem", "1"}});
    // A single flipped byte in the encoded file must be caught as an invalid file rather than read
    // as other values.
    korvane::test::FlipByte(File(), 20);
    EXPECT_THROW(TConfigData(File(), config), EInvalidXMLFile);

    // A readable file whose root element is not ConfigInfo is rejected the same way.
    SaveNodeToFile(XMLNode(QStringLiteral("LogInfo")), File(), DataPassString());
    EXPECT_THROW(TConfigData(File(), config), EInvalidXMLFile);
}

TEST_F(ConfData, AFailedSaveIsReported)
{
    const TConfigData data(config);
    // The folder does not exist, so the write fails and is reported as an exception.
    EXPECT_THROW(data.SaveToXML(Path(QStringLiteral("missing/CI.DAT"))), EXMLIOError);
}

TEST_F(ConfData, WeeklyCheckInSettingsAreWrittenOnlyWhenSet)
{
    {
        TConfigData data(config);
        // False is not the default, so it is written, as "0".
        data.WeeklyCheckIn = false;
        data.CheckInShown = 45823;
        data.SaveToXML(File());
    }
    const auto node = LoadNodeFromFile(File(), DataPassString());
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->FindAttr(u"WeeklyCheckIn"));
    EXPECT_EQ(node->FindAttr(u"WeeklyCheckIn")->Value, u"0");
    {
        const TConfigData data(File(), config);
        EXPECT_FALSE(data.WeeklyCheckIn);
        EXPECT_EQ(data.CheckInShown, 45823);
    }

    // Absent, or a day that is none: offered, never shown yet.
    WriteSettings({{"MetricSystem", "1"}, {"WeeklyCheckIn", "yes"}, {"CheckInShown", "-3"}});
    // "yes" is not read as a flag and "-3" is not a valid day, so both fall back to their
    // defaults.
    const TConfigData data(File(), config);
    EXPECT_TRUE(data.WeeklyCheckIn);
    EXPECT_EQ(data.CheckInShown, 0);
    // A configuration left at its defaults leaves out both attributes entirely.
    TConfigData(config).SaveToXML(File());
    EXPECT_FALSE(LoadNodeFromFile(File(), DataPassString())->FindAttr(u"CheckInShown"));
    EXPECT_FALSE(LoadNodeFromFile(File(), DataPassString())->FindAttr(u"WeeklyCheckIn"));
}
