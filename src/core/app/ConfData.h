// The logged-in user's stored copy of the units and locale settings.
#pragma once

#include "Configurator.h"
#include "core/storage/XMLData.h"

#include <QChar>
#include <QString>

#include <memory>

namespace korvane {

/** The settings file in a user folder. */
inline QString ConfigInfoFileName()
{
    return QStringLiteral("CI.DAT");
}

/**
 * The user's settings while logged in. Creating one makes its values current
 * in the configurator and from then on follows every change made there, so
 * that saving writes what the user sees.
 */
class TConfigData
{
public:
    /**
     * Reads a settings file (EXMLIOError when it is missing, EInvalidXMLFile
     * when it cannot be read) and makes its values current. A missing or
     * unknown value takes its default: the locale's choice, the point, kcal.
     */
    explicit TConfigData(const QString &FileName, TConfigurator &Config = Configurator());
    /** Takes the current values (a new account). */
    explicit TConfigData(TConfigurator &Config = Configurator());
    TConfigData(const TConfigData &) = delete;
    TConfigData &operator=(const TConfigData &) = delete;
    ~TConfigData();

    /** Writes the settings file; running out of memory on the way is not an error. */
    void SaveToXML(const QString &FileName) const;

    /** The "ConfigInfo" element. */
    std::unique_ptr<XMLNode> CopyToXML() const;
    /** Reads a "ConfigInfo" element, defaults for what is missing or unknown. */
    void CopyFromXML(const XMLNode &Node);

    TMetricSystem MetricSystem = msMetric;
    TTimeFormat TimeFormat = hr24;
    QChar FloatChar = u'.';
    TWeekDays FirstDOW = Monday;
    TEnergySystem EnergySystem = eCalories;

    /** Offer the weekly check-in at login (stored only when turned off). */
    bool WeeklyCheckIn = true;
    /** The day the weekly check-in was last shown; 0 never (stored only when set). */
    double CheckInShown = 0;

private:
    void CopyFromConfigurator();
    /** Makes the values current, then follows the configurator. */
    void Startup();
    void OnConfigChange() { CopyFromConfigurator(); }

    TConfigurator &m_config;
};

} // namespace korvane
