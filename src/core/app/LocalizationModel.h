// The state and rule of the "Localization options" window: the five choices,
// taken from the settings broadcaster when the window opens and given back
// to it, in a fixed order, on "OK".
#pragma once

#include "Configurator.h"

namespace korvane {

class TLocalizationModel
{
public:
    /** The choices as @p Config holds them now. */
    explicit TLocalizationModel(TConfigurator &Config);

    /**
     * Gives the choices to the broadcaster in this order: decimal character,
     * measurement system, time format, energy unit, first day of the week
     * (each notifies only when it changed).
     */
    void Apply() const;

    TMetricSystem MetricSystem;
    TWeekDays FirstDOW;
    TTimeFormat TimeFormat;
    QChar FloatingChar; ///< '.' or ','
    TEnergySystem EnergySystem;

private:
    TConfigurator &m_config;
};

} // namespace korvane
