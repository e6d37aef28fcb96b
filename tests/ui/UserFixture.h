// A window test's logged-in user: a data folder of its own, the program
// started, and "Alex" (a man born 1 January 1995, 180 cm) set up on one day
// while the clock then reads another.
#pragma once

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/storage/DayNumber.h"

#include <QTemporaryDir>

#include <memory>

namespace korvane::ui::test {

class UserFixture
{
public:
    void SetUp(QDate createdOn, QDate today, double weight, int32_t activityLevel = 0)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SetDataFolder(m_dir->path());
        SetPasswordHashCost(MinimalPasswordHashCost());
        StartProgram({.InstallShippedFiles = true});
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        m_clock = std::make_unique<TFixedClock>(createdOn);
        TNewUserData data;
        data.Name = QStringLiteral("Alex");
        data.BirthDate = DateToDayNumber(QDate(1995, 1, 1));
        data.Height = 180;
        data.Weight = weight;
        data.ActivityLevel = activityLevel;
        CreateNewUser(data);
        m_clock->Set(QDateTime(today, QTime(12, 0)));
    }

    void TearDown()
    {
        Logoff();
        FreeUserList();
        StopProgram();
        m_clock.reset();
        m_dir.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TFixedClock> m_clock;
};

} // namespace korvane::ui::test
