/*
 * Copies the configurator's five localization choices at construction, so the window edits the
 * copies, and Apply writes them back through the configurator's setters.
 */
#include "LocalizationModel.h"

namespace korvane {

TLocalizationModel::TLocalizationModel(TConfigurator &Config)
    : MetricSystem(Config.MetricSystem()),
      FirstDOW(Config.FirstDOW()),
      TimeFormat(Config.TimeFormat()),
      FloatingChar(Config.FloatingChar()),
      EnergySystem(Config.EnergySystem()),
      m_config(Config)
{}

void TLocalizationModel::Apply() const
{
    m_config.SetFloatingChar(FloatingChar);
    m_config.SetMetricSystem(MetricSystem);
    m_config.SetTimeFormat(TimeFormat);
    m_config.SetEnergySystem(EnergySystem);
    m_config.SetFirstDOW(FirstDOW);
}

} // namespace korvane
