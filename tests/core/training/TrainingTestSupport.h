// Helpers of the training tests: a fixture with a data folder, a logged-in
// user's dated records, metric settings and a fixed day, and a small
// exercise dictionary built in memory.
#pragma once

#include "core/app/Clock.h"
#include "core/app/DataFolder.h"
#include "core/energy/CalorieStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/DrillPR.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainOpt.h"
#include "core/training/TrainUtils.h"

#include "../app/AppTestSupport.h"
#include "TestSupport.h"

#include <QDir>

#include <memory>

namespace korvane::test {

inline double Day(int y, int m, int d)
{
    return DateToDayNumber(QDate(y, m, d));
}

/** The day's energy entries as "type:name", in list order. */
inline QStringList EnergyEntries(double day)
{
    QStringList entries;
    if (TDBC *holder = FindDatedRecord(TCalStat::Kind, day)) {
        for (const auto &e : CalStatOf(holder).SECE)
            entries.append(QString::number(e->secType) + u':' + e->secName);
    }
    return entries;
}

/** Metric units, a point as decimal character, 15 March 2015 as today. */
class TrainingTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_settings = std::make_unique<TSettingsScope>(msMetric, QChar(u'.'));
        m_clock = std::make_unique<TFixedClock>(QDate(2015, 3, 15));
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("data"))));
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("user"))));
        SetDataFolder(Path(QStringLiteral("data")));
        RegisterTrainingRecordKinds();
        OpenDatedRecords(UserFolder());
        TrainOptions() = TTrainOpt();
    }

    void TearDown() override
    {
        if (DatedRecordsOpen())
            CloseDatedRecords();
        FreeDrillDB();
        CloseDrillDB();
        FreeTemplates();
        CloseTemplateDB();
        TrainOptions() = TTrainOpt();
        SetDataFolder(QString());
        m_clock.reset();
        m_settings.reset();
    }

    QString UserFolder() const { return Path(QStringLiteral("user")); }

    /** Logs off and on again: every record is read back from the period files. */
    void Relogin()
    {
        CloseDatedRecords();
        OpenDatedRecords(UserFolder());
    }

    /** An exercise in the in-memory dictionary only. */
    static TDrill *AddDrill(int32_t id, const QString &name, TDM kind, TLat lat = tlBilateral,
                            const QString &shorter = QString())
    {
        auto drill = std::make_unique<TDrill>();
        drill->DID = id;
        drill->Name = name;
        drill->ShorterName = shorter;
        drill->DrillTDM = kind;
        drill->Lat = lat;
        return AddDrillToLists(std::move(drill));
    }

    /** A weight record stored on @p day. */
    static void AddWeightPR(int32_t drill, double day, const QString &weight, int reps, TLimb limb = lBiLateral,
                            TWeightType unit = tdtKG)
    {
        TDrillPR pr;
        pr.DrillID = drill;
        pr.PRLimb = limb;
        pr.PRDate = day;
        pr.PRWeight = TWeightWrap(weight, unit);
        pr.PRReps = reps;
        StorePR(pr);
    }

    static void AddRepsPR(int32_t drill, double day, int reps, TLimb limb = lBiLateral)
    {
        TDrillPR pr;
        pr.DrillID = drill;
        pr.PRLimb = limb;
        pr.PRDate = day;
        pr.PRReps = reps;
        StorePR(pr);
    }

private:
    std::unique_ptr<TSettingsScope> m_settings;
    std::unique_ptr<TFixedClock> m_clock;
};

} // namespace korvane::test
