// Helpers of the energy model tests: a logged-in user with a fixed "today"
// and an empty user folder, and shortcuts for weigh-ins and energy records.
#pragma once

#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/EnergyRecords.h"
#include "core/energy/EnergyUser.h"
#include "core/energy/WeightStat.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <memory>

namespace korvane::test {

inline double Day(int y, int m, int d)
{
    return DateToDayNumber(QDate(y, m, d));
}

/** The day every energy test calls today. */
inline QDate TestToday()
{
    return QDate(2025, 6, 15);
}

/** A user folder with its dated index open, a fixed today and a logged-in user. */
class EnergyTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        RegisterEnergyRecordKinds();
        m_clock = std::make_unique<TFixedClock>(TestToday());
        LogIn(180, Day(1995, 1, 1), sexMale, 1); // a man of 30, moderately active
        OpenDatedRecords(Folder());
        LastReportedWeight = -1;
        ClearWeightDrift();
    }

    void TearDown() override
    {
        CloseDatedRecords();
        ClearCurrentUser();
        m_clock.reset();
    }

    /** Makes an account without folder the current user. */
    TUser &LogIn(double height, double birth, TSex sex, int32_t level)
    {
        m_user = std::make_unique<TUser>();
        m_user->UName = QStringLiteral("Alex");
        m_user->UHeight = height;
        m_user->UBirthDate = birth;
        m_user->USex = sex;
        m_user->UActivityLevel = level;
        m_user->Login();
        return *m_user;
    }

    /** Closes and reopens the index, as a logoff and login do. */
    void Reopen()
    {
        CloseDatedRecords();
        OpenDatedRecords(Folder());
    }

    double Today() const { return DateToDayNumber(TestToday()); }

    void AddWeighIn(double day, double weight, float bodyFat = -1, bool restart = false)
    {
        auto w = std::make_unique<TWeightStat>();
        w->Weight = weight;
        w->BodyFatPerc = bodyFat;
        w->RestartCalorieEstimations = restart;
        AddDatedRecord(std::move(w), TWeightStat::Kind, day)->Save();
    }

    /** The energy record of a day, created when missing. */
    TCalStat &Cal(double day) { return CalStatOf(GetDatedRecord(TCalStat::Kind, day)); }
    TCalStat *FindCal(double day)
    {
        TDBC *holder = FindDatedRecord(TCalStat::Kind, day);
        return holder ? &CalStatOf(holder) : nullptr;
    }

    void SetFood(double day, double E)
    {
        TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
        CalStatOf(holder).E = E;
        holder->Save();
    }

    /** The bytes of every period file, by name. */
    QMap<QString, QByteArray> PeriodFiles() const
    {
        QMap<QString, QByteArray> files;
        const QStringList names = QDir(Folder()).entryList({QStringLiteral("PS*.dat")}, QDir::Files);
        for (const QString &name : names)
            files.insert(name, ReadFile(Path(name)));
        return files;
    }

    std::unique_ptr<TUser> m_user;

private:
    std::unique_ptr<TFixedClock> m_clock;
};

/** Sets the units and energy system for one test and puts the previous ones back. */
class TUnitsScope
{
public:
    TUnitsScope(TMetricSystem metric, TEnergySystem energy)
        : m_metric(Configurator().MetricSystem()),
          m_energy(Configurator().EnergySystem()),
          m_float(Configurator().FloatingChar())
    {
        Configurator().SetMetricSystem(metric);
        Configurator().SetEnergySystem(energy);
        Configurator().SetFloatingChar(u'.');
    }
    ~TUnitsScope()
    {
        Configurator().SetMetricSystem(m_metric);
        Configurator().SetEnergySystem(m_energy);
        Configurator().SetFloatingChar(m_float);
    }
    TUnitsScope(const TUnitsScope &) = delete;
    TUnitsScope &operator=(const TUnitsScope &) = delete;

private:
    TMetricSystem m_metric;
    TEnergySystem m_energy;
    QChar m_float;
};

} // namespace korvane::test
