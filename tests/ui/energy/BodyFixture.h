// Two months of a user's records in a temporary folder, for the windows
// that draw them: weigh-ins with noise, food, exercise, recovery ratings,
// phases and a bodyweight goal.
#pragma once

#include "core/app/Clock.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/EnergyRecords.h"
#include "core/energy/PhasesStat.h"
#include "core/energy/RecoveryStat.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <QTemporaryDir>

#include <memory>

namespace korvane::ui::test {

// Tests create one on the stack; the constructor logs in a user and saves 61 days of records
// ending on a fixed today, and the destructor closes them again.
class BodyFixture
{
public:
    static constexpr int Days = 61;

    // The clock is built in the initializer list, so Today() in the body already returns 15 June
    // 2025.
    BodyFixture() : clock(std::make_unique<TFixedClock>(QDate(2025, 6, 15)))
    {
        // Record kinds are registered before any dated record is opened or added.
        RegisterEnergyRecordKinds();
        user.UName = QStringLiteral("Alex");
        user.UHeight = 180;
        user.UBirthDate = DateToDayNumber(QDate(1995, 1, 1));
        user.USex = sexMale;
        user.UActivityLevel = 1;
        user.Login();
        OpenDatedRecords(dir.path());
        today = Today();
        // first is 60 days before today, so i from 0 to 60 covers 16 April to 15 June 2025
        // inclusive.
        first = today - (Days - 1);
        for (int i = 0; i < Days; ++i) {
            const double day = first + i;
            // A steady loss of 50 g a day under +-0.8 kg of day-to-day noise; a weigh-in most days.
            if (i % 7 != 3) {
                auto w = std::make_unique<TWeightStat>();
                // The noise factor ((i*37 % 11) − 5) / 5 runs from −1 to 1 and is scaled by 0.8
                // kg; i = 0 gives 88 − 0.8 = 87.2 kg, and i = 1 gives 88 − 0.05 − 0.16 = 87.79 kg.
                w->Weight = 88 - 0.05 * i + 0.8 * ((i * 37 % 11) - 5) / 5.0;
                // Body fat is set on every tenth day only; the other days store −1.
                w->BodyFatPerc = i % 10 == 0 ? 22.0f - 0.05f * float(i) : -1.0f;
                AddDatedRecord(std::move(w), TWeightStat::Kind, day)->Save();
            }
            if (i % 9 != 5) {
                // Food is edited in place through the holder that GetDatedRecord returns, and the
                // holder is then saved.
                TDBC *holder = GetDatedRecord(TCalStat::Kind, day);
                TCalStat &c = CalStatOf(holder);
                c.P = 140 + (i % 5) * 8;
                c.F = 70 + (i % 3) * 6;
                c.C = 230 + (i % 4) * 20;
                c.E = MacroEnergy(c.P, c.F, c.C, 0);
                c.SECE.push_back(std::make_unique<TSECERec>(
                    TSECERec{18.0 / 24, QStringLiteral("Running"), 8.0f, 20 + i % 4 * 10, 0}));
                holder->Save();
            }
            if (i % 3 != 1) {
                auto r = std::make_unique<TRecoveryStat>();
                r->HoursSlept = 5.5 + (i % 5) * 0.75;
                r->RColds = i % 13 == 0 ? RColdsReported : -1;
                r->RSleep = i % 4;
                r->RApetite = 1;
                r->RPulse = 1 + i % 3;
                r->REnergy = i % 5;
                r->RPerformance = 1;
                r->RDesire = i % 3;
                r->RWakeUpTime = 6.5 / 24;
                AddDatedRecord(std::move(r), TRecoveryStat::Kind, day)->Save();
            }
        }
        auto phase = std::make_unique<TPhaseStat>();
        phase->PhaseName = QStringLiteral("Cutting Phase");
        // The phase and the goal both start 10 days after first; the phase ends 20 days after
        // today, and the goal aims for 82 kg 40 days after today.
        phase->EndDate = today + 20;
        phase->PhaseColor = 0x00A5FF;
        AddDatedRecord(std::move(phase), TPhaseStat::Kind, first + 10)->Save();
        auto goal = std::make_unique<TWeightGoalStat>();
        goal->WeightGoal = wgLose;
        goal->TargetWeight = 82;
        goal->TargetDate = today + 40;
        AddDatedRecord(std::move(goal), TWeightGoalStat::Kind, first + 10)->Save();
        // Runs only after every record above has been saved.
        RecomputeProjection();
    }

    ~BodyFixture()
    {
        // Records are closed before the user is cleared; dir, declared first, is destroyed last,
        // so the folder outlives both steps.
        CloseDatedRecords();
        ClearCurrentUser();
    }

    QTemporaryDir dir;
    std::unique_ptr<TFixedClock> clock;
    TUser user;
    double today = 0;
    double first = 0;
};

} // namespace korvane::ui::test
