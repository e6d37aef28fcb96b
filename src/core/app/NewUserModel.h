// The state and rules of the "Quick User Setup" window: a new account's
// fields as the window shows them, their checks in the window's order with
// the warnings it shows, and the creation of the account.
#pragma once

#include "Configurator.h"
#include "Session.h"
#include "UserChecks.h"

#include <QString>

namespace korvane {

class TNewUserModel
{
public:
    static constexpr int FirstBirthYear = 1900;
    static constexpr int LastBirthYear = 2000;
    static constexpr int DefaultBirthYear = 1980;

    /** The unit choices start from @p Config and are written to it as soon as they change. */
    explicit TNewUserModel(TConfigurator &Config = Configurator());

    TMetricSystem MetricSystem() const { return m_config.MetricSystem(); }
    void SetMetricSystem(TMetricSystem System) { m_config.SetMetricSystem(System); }
    TEnergySystem EnergySystem() const { return m_config.EnergySystem(); }
    void SetEnergySystem(TEnergySystem System) { m_config.SetEnergySystem(System); }
    /** True when the height is one field in centimetres, false for feet and inches. */
    bool Metric() const { return MetricSystem() == msMetric; }

    /**
     * "OK" checks, in order: the name, the birth date, then the weight field
     * (which checks itself and shows its own warning), then the height, the
     * passwords and the sex. The first two are CheckBeforeWeight, the last
     * three CheckAfterWeight; each returns the first failure.
     */
    TEntryCheck CheckBeforeWeight();
    TEntryCheck CheckAfterWeight();

    /** What the account is created from; valid once both checks passed. */
    TNewUserData Data() const;
    /** Creates the account from Data(), logs it in and stores its first records. */
    TUser &Create() const;

    QString Name;
    int BirthDay = 1;   ///< 1 to 31
    int BirthMonth = 1; ///< 1 to 12
    QString BirthYear = QString::number(DefaultBirthYear);
    bool Protect = false; ///< the password box is ticked
    QString Password;
    QString Confirmation;
    bool Male = false;
    bool Female = false;
    double Weight = -1; ///< kilograms, from the weight field
    QString HeightCm;
    QString HeightFeet;
    QString HeightInches;
    int ActivityLevel = 0; ///< 0 light, 1 moderate, 2 heavy

private:
    TConfigurator &m_config;
    double m_birth = 0;
    double m_height = 0;
};

} // namespace korvane
