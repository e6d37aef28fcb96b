/*
 * Builds the export tables. ExportTable picks a builder by kind name. Each builder sets its column
 * names, then adds one row per record (or per day, set or entry) whose date passes InRange, with
 * both ends included. Weigh-ins, measurements and recovery are walked as copies of their lists.
 * Energy, activities, workouts and sets first collect their days with DaysOf and then look each
 * day up again, because working a day out may save its record. The food kind is handed to
 * FoodExport.
 */
#include "Export.h"

#include "CliDates.h"
#include "CliError.h"
#include "Foods.h"

#include "core/activity/ActivityRules.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/MeasureStat.h"
#include "core/energy/RecoveryStat.h"
#include "core/energy/TrendWeight.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/DrillPR.h"
#include "core/training/TrainDB.h"

namespace korvane::cli {

namespace {

// Both bounds are inclusive, and the record's stamp goes through DayOf before the comparison, just
// as FoodExport does with its dates.
bool InRange(double day, double from, double to)
{
    return DayOf(day) >= from && DayOf(day) <= to;
}

/**
 * The days of the records of @p kind between the two days, listed before any
 * is worked out: working out a day may save its record, which must not
 * disturb the walk over the index.
 */
std::vector<double> DaysOf(int32_t kind, double from, double to)
{
    std::vector<double> days;
    // Only the IDDate values are kept, so every later step fetches its record again through
    // FindDatedRecord rather than holding on to the index's holders.
    for (const auto &holder : DatedRecords().List(kind)) {
        if (InRange(holder->IDDate, from, to))
            days.push_back(holder->IDDate);
    }
    return days;
}

TTable Weights(double from, double to)
{
    TTable t;
    t.Columns = {QStringLiteral("date"), QStringLiteral("weight_kg"), QStringLiteral("body_fat_percent"),
                 QStringLiteral("restart_predictions"), QStringLiteral("trend_weight_kg")};
    // The copy is taken once, and the whole list is handed to TrendWeightOn for every row, not
    // just the weigh-ins inside the range.
    const TWeightDataList weighIns = CopyWeighIns();
    for (const TWeightData &w : weighIns) {
        if (InRange(w.WeighInDate, from, to))
            t.Add({IsoDate(w.WeighInDate), w.Weight, GivenFloat(w.BodyFatPerc), w.RestartCalorieEstimations,
                   TrendWeightOn(weighIns, w.WeighInDate)});
    }
    return t;
}

TTable Energy(double from, double to)
{
    TTable t;
    t.Columns = {QStringLiteral("date"),
                 QStringLiteral("eaten_kcal"),
                 QStringLiteral("protein_g"),
                 QStringLiteral("fat_g"),
                 QStringLiteral("carbs_g"),
                 QStringLiteral("alcohol_g"),
                 QStringLiteral("fiber_g"),
                 QStringLiteral("rmr_kcal"),
                 QStringLiteral("tef_kcal"),
                 QStringLiteral("daily_activity_kcal"),
                 QStringLiteral("exercise_kcal"),
                 QStringLiteral("tdee_kcal"),
                 QStringLiteral("balance_kcal"),
                 QStringLiteral("projected_weight_kg"),
                 QStringLiteral("activity_coefficient"),
                 QStringLiteral("kcal_per_kg")};
    const std::vector<double> days = DaysOf(TCalStat::Kind, from, to);
    for (const double day : days) {
        // A non-const reference is needed because the getters below may fill in fields of the
        // record, such as the activity coefficient.
        TCalStat &r = CalStatOf(FindDatedRecord(TCalStat::Kind, day));
        // The main window's order: the expenditure may fill in the activity coefficient.
        const double tef = r.GetTEF();
        const double rmr = r.GetRMR();
        const double pal = r.GetPAL();
        const double exercise = r.GetSECE();
        const double tdee = r.GetTDEE();
        const double balance = r.GetCalBalance();
        // A zero AC is written as null rather than 0. CalsPerKg is converted to double so the cell
        // holds a plain number.
        t.Add({IsoDate(day), r.GetCalsIn(), r.P, r.F, r.C, r.A, r.Fi, Given(rmr), tef, Given(pal), exercise,
               Given(tdee), balance, Given(r.PW), r.AC == 0 ? QJsonValue() : GivenFloat(r.AC), double(r.CalsPerKg)});
    }
    return t;
}

TTable Measurements(double from, double to)
{
    TTable t;
    t.Columns = {QStringLiteral("date"),
                 QStringLiteral("neck_cm"),
                 QStringLiteral("shoulders_cm"),
                 QStringLiteral("chest_cm"),
                 QStringLiteral("left_biceps_cm"),
                 QStringLiteral("right_biceps_cm"),
                 QStringLiteral("left_forearm_cm"),
                 QStringLiteral("right_forearm_cm"),
                 QStringLiteral("waist_cm"),
                 QStringLiteral("hips_cm"),
                 QStringLiteral("left_thigh_cm"),
                 QStringLiteral("right_thigh_cm"),
                 QStringLiteral("left_calf_cm"),
                 QStringLiteral("right_calf_cm")};
    // Each of the thirteen girths goes through Given, so the same test decides for every girth
    // whether it is written as a number.
    for (const TMeasureStat &m : CopyMeasurements()) {
        if (!InRange(m.MDate, from, to))
            continue;
        t.Add({IsoDate(m.MDate), Given(m.Neck), Given(m.Shoulders), Given(m.Chest), Given(m.LBiceps), Given(m.RBiceps),
               Given(m.LForeArm), Given(m.RForeArm), Given(m.Waist), Given(m.Hips), Given(m.LThigh), Given(m.RThigh),
               Given(m.LCalf), Given(m.RCalf)});
    }
    return t;
}

// -1 marks an unrated field and becomes null. Any other value, for example 3, is written as the
// number 3.
QJsonValue Rating(int32_t value)
{
    return value == -1 ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

TTable Recovery(double from, double to)
{
    TTable t;
    t.Columns = {QStringLiteral("date"),   QStringLiteral("hours_slept"), QStringLiteral("wake_up_time"),
                 QStringLiteral("colds"),  QStringLiteral("sleep"),       QStringLiteral("appetite"),
                 QStringLiteral("pulse"),  QStringLiteral("energy"),      QStringLiteral("performance"),
                 QStringLiteral("desire"), QStringLiteral("score")};
    for (const TRecoveryStat &r : CopyRecovery()) {
        if (!InRange(r.RDate, from, to))
            continue;
        // A wake-up time of -1 means none was logged. Any other value is a day-number time
        // formatted as HH:mm, for example 07:30.
        const QJsonValue wakeUp = r.RWakeUpTime == -1
                                      ? QJsonValue(QJsonValue::Null)
                                      : QJsonValue(DayNumberToTime(r.RWakeUpTime).toString(QStringLiteral("HH:mm")));
        // The colds column is true only when RColds equals RColdsReported; every other value gives
        // false.
        t.Add({IsoDate(r.RDate), Given(r.HoursSlept), wakeUp, r.RColds == RColdsReported, Rating(r.RSleep),
               Rating(r.RApetite), Rating(r.RPulse), Rating(r.REnergy), Rating(r.RPerformance), Rating(r.RDesire),
               Given(r.GetRecScore())});
    }
    return t;
}

TTable Workouts(double from, double to)
{
    TTable t;
    t.Columns = {QStringLiteral("date"),
                 QStringLiteral("number"),
                 QStringLiteral("name"),
                 QStringLiteral("time"),
                 QStringLiteral("duration_min"),
                 QStringLiteral("met"),
                 QStringLiteral("activity"),
                 QStringLiteral("exercises"),
                 QStringLiteral("set_lines"),
                 QStringLiteral("volume_kg"),
                 QStringLiteral("lifts"),
                 QStringLiteral("time_under_tension_s"),
                 QStringLiteral("intensity_percent"),
                 QStringLiteral("notes")};
    const std::vector<double> days = DaysOf(WorkoutsKind, from, to);
    for (const double day : days) {
        // A day can have a workouts record and still yield no logged workouts. Such a day adds no
        // rows.
        const TWWrapper *logged = LoggedWorkouts(day);
        if (!logged)
            continue;
        // Workouts are numbered within each day starting at 1, so a day with two workouts gives
        // rows 1 and 2.
        int number = 0;
        for (const TWorkout &w : logged->Workouts) {
            ++number;
            QStringList exercises;
            int setLines = 0;
            for (int i = 0; i < w.LineCount(); ++i) {
                const TDrillSet *line = w.SetAt(i);
                // Missing lines and lines with drill ID -1 are skipped. They add neither to
                // set_lines nor to the exercise list.
                if (!line || line->WDrillID == -1)
                    continue;
                ++setLines;
                const TDrill *drill = line->Drill();
                // A drill that cannot be found is named after its ID, for example "#42", so the
                // row still shows which drill it was.
                const QString name = drill ? drill->Name : QStringLiteral("#%1").arg(line->WDrillID);
                // Each exercise is listed once, in the order it first appears, and the list is
                // joined with "; ".
                if (!exercises.contains(name))
                    exercises << name;
            }
            // A negative TOD means the workout has no time of day, so the time cell is null.
            const QJsonValue time = w.TOD < 0 ? QJsonValue(QJsonValue::Null)
                                              : QJsonValue(DayNumberToTime(w.TOD).toString(QStringLiteral("HH:mm")));
            const double intensity = w.GetIntensity();
            // A zero intensity, an empty activity name and empty notes all come out as null rather
            // than 0 or "".
            t.Add({IsoDate(day), number, w.Name, time, Given(w.Duration), GivenFloat(w.MET),
                   w.METName.isEmpty() ? QJsonValue() : QJsonValue(w.METName), exercises.join(QStringLiteral("; ")),
                   setLines, w.GetVolume(tdtKG), w.GetLifts(), w.GetTTut(),
                   intensity == 0 ? QJsonValue() : QJsonValue(intensity),
                   w.Notes.isEmpty() ? QJsonValue() : QJsonValue(w.Notes)});
        }
    }
    return t;
}

/** The activity log's entries (not the workouts' entries), with the energy each burned. */
TTable Activities(double from, double to)
{
    TTable t;
    t.Columns = {QStringLiteral("date"),    QStringLiteral("time"), QStringLiteral("activity"),
                 QStringLiteral("minutes"), QStringLiteral("met"),  QStringLiteral("kcal")};
    const std::vector<double> days = DaysOf(TCalStat::Kind, from, to);
    for (const double day : days) {
        const TCalStat &r = CalStatOf(FindDatedRecord(TCalStat::Kind, day));
        // The resting rate is worked out once per day and shared by every entry of that day in
        // ActivityBurned.
        const double rate = RestingRateOn(day);
        for (const auto &entry : r.SECE) {
            // Only entries with secType 0 are exported. Entries of any other type are left out.
            if (entry->secType != 0)
                continue;
            t.Add({IsoDate(day), DayNumberToTime(entry->secTime).toString(QStringLiteral("HH:mm")), entry->secName,
                   entry->secDUR, GivenFloat(entry->secMET), ActivityBurned(entry->secMET, entry->secDUR, rate)});
        }
    }
    return t;
}

/** One row per set of the logged workouts' set lines (a line of three sets gives three rows). */
TTable Sets(double from, double to)
{
    TTable t;
    t.Columns = {QStringLiteral("date"), QStringLiteral("workout"),   QStringLiteral("exercise"),
                 QStringLiteral("set"),  QStringLiteral("reps"),      QStringLiteral("weight_kg"),
                 QStringLiteral("distance_m"), QStringLiteral("time_s")};
    const std::vector<double> days = DaysOf(WorkoutsKind, from, to);
    for (const double day : days) {
        const TWWrapper *logged = LoggedWorkouts(day);
        if (!logged)
            continue;
        for (const TWorkout &w : logged->Workouts) {
            // Sets are counted per drill ID across the whole workout. Two lines of drill 7, with 3
            // and 2 sets, give set numbers 1 to 5.
            QHash<int32_t, int> setsOf;
            for (int i = 0; i < w.LineCount(); ++i) {
                const TDrillSet *line = w.SetAt(i);
                if (!line || line->WDrillID == -1)
                    continue;
                const TDrill *drill = line->Drill();
                const QString name = drill ? drill->Name : QStringLiteral("#%1").arg(line->WDrillID);
                const std::optional<TDrillPR> pr = w.LinePR(*line);
                // The optional record becomes a pointer, which is null when the line has no PR,
                // for the reps and weight calculations.
                const TDrillPR *record = pr ? &*pr : nullptr;
                const int reps = line->CalculateReps(record);
                double weight = line->CalculateWeight(record);
                // Pound weights are divided by 2.2, so 220 lb is written as 100 kg. A negative
                // weight is left as it is.
                if (weight >= 0 && line->WWeight.WMetric == tdtLBS)
                    weight /= 2.2;
                const double meters = line->WDist.GetQuantIn(tdtMeters);
                // A line always gives at least one row, even when its WSets is 0 or negative.
                for (int s = 0; s < std::max(1, int(line->WSets)); ++s) {
                    const int number = ++setsOf[line->WDrillID];
                    // A negative reps value is written as null.
                    t.Add({IsoDate(day), w.Name, name, number, reps < 0 ? QJsonValue() : QJsonValue(reps),
                           Given(weight), Given(meters), Given(line->WDuration)});
                }
            }
        }
    }
    return t;
}

} // namespace

// The order of this list is also the order the error in ExportTable shows.
QStringList ExportKinds()
{
    return {QStringLiteral("weights"),      QStringLiteral("energy"),   QStringLiteral("food"),
            QStringLiteral("workouts"),     QStringLiteral("sets"),     QStringLiteral("activities"),
            QStringLiteral("measurements"), QStringLiteral("recovery")};
}

// Names must match exactly and in lower case. Any other name raises a UsageError that lists every
// kind ExportKinds gives.
TTable ExportTable(const QString &Kind, double From, double To)
{
    if (Kind == u"weights")
        return Weights(From, To);
    if (Kind == u"energy")
        return Energy(From, To);
    if (Kind == u"food")
        return FoodExport(From, To);
    if (Kind == u"workouts")
        return Workouts(From, To);
    if (Kind == u"sets")
        return Sets(From, To);
    if (Kind == u"activities")
        return Activities(From, To);
    if (Kind == u"measurements")
        return Measurements(From, To);
    if (Kind == u"recovery")
        return Recovery(From, To);
    throw UsageError(QStringLiteral("export knows %1, not \"%2\"").arg(ExportKinds().join(QStringLiteral(", ")), Kind));
}

} // namespace korvane::cli
