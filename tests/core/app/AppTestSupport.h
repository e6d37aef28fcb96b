// Helpers of the settings and value-helper tests.
#pragma once

#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/StringTable.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace korvane::test {

/**
 * Sets the process-wide settings for one test and puts the previous ones
 * back afterwards, so the tests do not depend on each other's choices.
 */
class TSettingsScope
{
public:
    TSettingsScope(TMetricSystem metric, QChar floatChar, TTimeFormat time = hr24)
        : m_metric(Configurator().MetricSystem()),
          m_floatChar(Configurator().FloatingChar()),
          m_time(Configurator().TimeFormat()),
          m_firstDOW(Configurator().FirstDOW()),
          m_energy(Configurator().EnergySystem())
    {
        Configurator().SetMetricSystem(metric);
        Configurator().SetFloatingChar(floatChar);
        Configurator().SetTimeFormat(time);
    }
    TSettingsScope(const TSettingsScope &) = delete;
    TSettingsScope &operator=(const TSettingsScope &) = delete;
    ~TSettingsScope()
    {
        Configurator().SetMetricSystem(m_metric);
        Configurator().SetFloatingChar(m_floatChar);
        Configurator().SetTimeFormat(m_time);
        Configurator().SetFirstDOW(m_firstDOW);
        Configurator().SetEnergySystem(m_energy);
    }

private:
    TMetricSystem m_metric;
    QChar m_floatChar;
    TTimeFormat m_time;
    TWeekDays m_firstDOW;
    TEnergySystem m_energy;
};

/**
 * A temporary data folder whose string table holds the two messages of a
 * password change ("wrong current", "differ"), with password hashes cheap
 * enough for tests.
 */
class TAccountFolderTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetDataFolder(Folder());
        SetPasswordHashCost(MinimalPasswordHashCost());
        WriteStringTable(Path(QStringLiteral("rs.dat")), {{sidWrongCurrentPassword, QStringLiteral("wrong current")},
                                                          {sidPasswordsDiffer, QStringLiteral("differ")}});
        OpenStringTable();
    }
    void TearDown() override
    {
        CloseStringTable();
        SetPasswordHashCost(InteractivePasswordHashCost());
        SetDataFolder({});
    }
};

/** A test name made of the row's name: letters and digits kept, the rest '_'. */
struct RowName
{
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param> &info) const
    {
        std::string name = info.param.name;
        for (char &c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name + '_' + std::to_string(info.index);
    }
};

} // namespace korvane::test
