/*
 * Keeps a user's units and locale settings in step with the configurator and stores them as a
 * "ConfigInfo" element. Both constructors fill the fields, from a file or from the configurator.
 * Startup then pushes the fields into the configurator and subscribes to its All list, so later
 * changes are copied back, and the destructor removes that subscription. CopyToXML and CopyFromXML
 * map the fields to attributes, with defaults for values that cannot be read.
 */
#include "ConfData.h"

#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include <new>
#include <optional>

namespace korvane {

namespace {

const QString &RootName()
{
    static const QString name = QStringLiteral("ConfigInfo");
    return name;
}

/** The attribute as an integer from 0 to @p last, or none when absent or out of range. */
std::optional<int> SettingOrdinal(const XMLNode &node, QStringView key, int last)
{
    const XMLAttr *attr = node.FindAttr(key);
    if (!attr)
        return std::nullopt;
    try {
        const int value = ParseXMLInt(attr->Value);
        // With last msMetric (1), a stored 2 or -1 gives none, so the caller's default applies.
        if (value >= 0 && value <= last)
            return value;
    } catch (const EConvertError &) {
    }
    return std::nullopt;
}

} // namespace

TConfigData::TConfigData(const QString &FileName, TConfigurator &Config) : m_config(Config)
{
    const std::unique_ptr<XMLNode> node = LoadNodeFromFile(FileName, DataPassString());
    // A readable file whose root element has another name is refused as well.
    if (!node || node->Name != RootName())
        throw EInvalidXMLFile({}, QStringLiteral("%1 holds no settings").arg(FileName));
    CopyFromXML(*node);
    Startup();
}

TConfigData::TConfigData(TConfigurator &Config) : m_config(Config)
{
    CopyFromConfigurator();
    Startup();
}

TConfigData::~TConfigData()
{
    // Removes the All subscription made in Startup, whose callback captures this.
    m_config.UnsubscribeAll(this);
}

void TConfigData::CopyFromConfigurator()
{
    MetricSystem = m_config.MetricSystem();
    TimeFormat = m_config.TimeFormat();
    FloatChar = m_config.FloatingChar();
    FirstDOW = m_config.FirstDOW();
    EnergySystem = m_config.EnergySystem();
}

void TConfigData::Startup()
{
    // Not subscribed yet: the pushes notify every other subscriber only.
    m_config.SetMetricSystem(MetricSystem);
    m_config.SetTimeFormat(TimeFormat);
    m_config.SetFloatingChar(FloatChar);
    m_config.SetFirstDOW(FirstDOW);
    m_config.SetEnergySystem(EnergySystem);
    // From here on, any Set* call reaches this object through All, whichever list it notifies, and
    // refreshes every field.
    m_config.SubscribeAll([this] { OnConfigChange(); }, this);
}

std::unique_ptr<XMLNode> TConfigData::CopyToXML() const
{
    auto node = std::make_unique<XMLNode>(RootName());
    node->AddAttrI(QStringLiteral("MetricSystem"), MetricSystem);
    node->AddAttrI(QStringLiteral("TimeFormat"), TimeFormat);
    node->AddAttr(QStringLiteral("FloatChar"), QString(FloatChar));
    node->AddAttrI(QStringLiteral("FirstDayOfWeek"), FirstDOW);
    node->AddAttrI(QStringLiteral("EnergySystem"), EnergySystem);
    // Only non-default check-in values are written, so a file without them reads as on and never
    // shown.
    if (!WeeklyCheckIn)
        node->AddAttrI(QStringLiteral("WeeklyCheckIn"), 0);
    if (CheckInShown > 0)
        node->AddAttrF(QStringLiteral("CheckInShown"), CheckInShown);
    return node;
}

void TConfigData::CopyFromXML(const XMLNode &Node)
{
    const TLocaleDefaults &defaults = m_config.Defaults();
    MetricSystem = TMetricSystem(SettingOrdinal(Node, u"MetricSystem", msMetric).value_or(defaults.MetricSystem));
    TimeFormat = TTimeFormat(SettingOrdinal(Node, u"TimeFormat", hr24).value_or(defaults.TimeFormat));
    const QString floatChar = Node.GetAttrS(u"FloatChar");
    // Any stored text other than exactly "," gives the point.
    FloatChar = floatChar == u"," ? QChar(u',') : QChar(u'.');
    FirstDOW = TWeekDays(SettingOrdinal(Node, u"FirstDayOfWeek", Sunday).value_or(defaults.FirstDOW));
    // Energy has no locale default: an absent or out-of-range value means kcal.
    EnergySystem = TEnergySystem(SettingOrdinal(Node, u"EnergySystem", eKJ).value_or(eCalories));
    WeeklyCheckIn = SettingOrdinal(Node, u"WeeklyCheckIn", 1).value_or(1) != 0;
    // A day that cannot be read only brings the check-in's offer a week early.
    CheckInShown = 0;
    if (const XMLAttr *shown = Node.FindAttr(u"CheckInShown")) {
        try {
            const double day = StoredReal(shown->Value);
            // Only a valid day number above 0 is kept; anything else leaves 0, meaning never
            // shown.
            if (IsStoredDayNumber(day) && day > 0)
                CheckInShown = day;
        } catch (const EKorvaneError &) {
        }
    }
}

void TConfigData::SaveToXML(const QString &FileName) const
{
    try {
        SaveNodeToFile(*CopyToXML(), FileName, DataPassString());
    } catch (const std::bad_alloc &) {
        // The settings stay in effect for this run; nothing to tell the user.
    }
}

} // namespace korvane
