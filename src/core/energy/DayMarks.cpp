/*
 * Builds a calendar day's marks from the dated records and a phase list passed in by the caller.
 * It also walks the newest energy and workout records to warm them for the day panels, counting
 * only to know when to stop. DayMarksOf compares phases by day number, inclusive at both ends,
 * then checks four record kinds for the icons in their drawing order.
 */
#include "DayMarks.h"

#include "core/energy/CalorieStat.h"
#include "core/energy/MeasureStat.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainUtils.h"

#include <algorithm>

namespace korvane {

TDayMarks DayMarksOf(double D, const QList<TPhaseStat> &Phases)
{
    const double day = DayOf(D);
    TDayMarks marks;
    for (const TPhaseStat &phase : Phases) {
        // Flags past MaxPhaseFlags are dropped, so the first phases in list order win.
        if (marks.PhaseColors.size() == MaxPhaseFlags)
            break;
        if (DayOf(phase.StartDate) <= day && day <= DayOf(phase.EndDate) && phase.PhaseColor != PhaseColorNone)
            marks.PhaseColors.append(phase.PhaseColor);
    }

    if (FindDatedRecord(TWeightStat::Kind, day))
        marks.Icons.append(diWeighIn);
    if (FindDatedRecord(TMeasureStat::Kind, day))
        marks.Icons.append(diMeasurements);
    if (const TWWrapper *workouts = LoggedWorkouts(day); workouts && !workouts->Workouts.empty())
        marks.Icons.append(diWorkout);
    if (TDBC *holder = FindDatedRecord(TCalStat::Kind, day)) {
        TCalStat &r = CalStatOf(holder);
        // Activity counts only an entry of type 0 above resting MET with a positive duration, and
        // only when the day's summed exercise energy is also above zero.
        const bool logged = std::any_of(r.SECE.begin(), r.SECE.end(), [](const auto &e) {
            return e->secType == 0 && e->secMET > RestingMET && e->secDUR > 0;
        });
        if (logged && r.GetSECE() > 0)
            marks.Icons.append(diActivity);
    }
    return marks;
}

void WarmDayCaches()
{
    int seen = 0;
    const auto &energy = DatedRecords().List(TCalStat::Kind);
    // The count only bounds the walk and nothing is returned; the records touched along the way
    // are the point.
    for (auto it = energy.rbegin(); it != energy.rend() && seen < 10; ++it) {
        if (CalStatOf(it->get()).E != 0)
            ++seen;
    }
    seen = 0;
    const auto &workouts = DatedRecords().List(WorkoutsKind);
    for (auto it = workouts.rbegin(); it != workouts.rend() && seen < 10; ++it) {
        const TWWrapper *w = LoggedWorkouts((*it)->IDDate);
        if (w && !w->Workouts.empty())
            ++seen;
    }
}

} // namespace korvane
