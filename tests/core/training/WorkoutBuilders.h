// Workouts for tests, a line each: set lines, sections, empty lines, and a
// logged workout of them stored on a day.
#pragma once

#include "core/training/TrainDB.h"
#include "core/training/Workout.h"

#include <memory>

namespace korvane::test_workouts {

/** A weight or repetition line: sets, repetitions and weight as typed. */
inline std::unique_ptr<TWLine> Lift(int32_t drill, int32_t sets, const char *reps, const char *weight,
                                    TWeightType unit = tdtKG)
{
    auto line = std::make_unique<TDrillSet>();
    line->WDrillID = drill;
    line->WSets = sets;
    line->WReps = QString::fromLatin1(reps);
    line->WWeight = TWeightWrap(QString::fromLatin1(weight), unit);
    return line;
}

/** A distance or time line: sets, distance (-1: none) and seconds (-1: none). */
inline std::unique_ptr<TWLine> Cover(int32_t drill, int32_t sets, double distance, TDistType unit, int seconds)
{
    auto line = std::make_unique<TDrillSet>();
    line->WDrillID = drill;
    line->WSets = sets;
    line->WDist = TDistWrap(distance, unit);
    line->WDuration = seconds;
    return line;
}

inline std::unique_ptr<TWLine> Section(int32_t reps)
{
    auto section = std::make_unique<TWSection>();
    section->Reps = reps;
    return section;
}

/** A line without an exercise. */
inline std::unique_ptr<TWLine> Blank()
{
    return std::make_unique<TDrillSet>();
}

/** Stores a workout of @p minutes made of @p lines as logged on @p day. */
template<typename... Lines>
void Log(double day, int32_t minutes, Lines... lines)
{
    TWorkout w;
    w.Name = QStringLiteral("Workout");
    w.WDate = day;
    w.Duration = minutes;
    (w.WSets.push_back(std::move(lines)), ...);
    SaveLoggedWorkout(w, -1, -1);
}

} // namespace korvane::test_workouts
