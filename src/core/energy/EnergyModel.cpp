/*
 * Keeps each day's energy record in line with the bodyweight model. RecomputeProjection picks an
 * anchor weigh-in and walks every day from it through today, writing the projected weight, the
 * activity coefficient and the energy per kilogram. At a weigh-in the walk either restarts the
 * model or passes the accumulated TProjectionWindow to LearnEnergyModel. Only records whose model
 * values changed are saved, with one commit at the end. RefreshEnergyModel preloads recent records
 * before walking and stores the last weigh-in in LastReportedWeight, which CheckWeightDrift later
 * compares with today's projection.
 */
#include "EnergyModel.h"

#include "CalorieStat.h"
#include "EnergyUser.h"
#include "WeightStat.h"

#include "core/app/Clock.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace korvane {

// Starts at -1; RefreshEnergyModel overwrites it after each walk.
double LastReportedWeight = -1;
bool WeightDriftDetected = false;
bool WeightDriftAnnounced = false;

void ClearWeightDrift()
{
    WeightDriftDetected = false;
    WeightDriftAnnounced = false;
}

namespace {

/** The values the walk writes, to tell whether a record really changed. */
using TModelValues = std::tuple<float, double, int32_t>;

// AC is a float in the record, so the tuple keeps it as a float and compares exactly the stored
// value.
TModelValues ModelValuesOf(const TCalStat &r)
{
    return {r.AC, r.PW, r.CalsPerKg};
}

/** AC and PW are replaced only when they moved by more than this. */
constexpr double Tolerance = 0.001;
/** A weigh-in anchors the walk only when it lies more than this many days back. */
constexpr double AnchorMinAge = 20;

bool Differs(double a, double b)
{
    return std::fabs(a - b) > Tolerance;
}

// Opens a window with the given day as its first member. A day with food (E non-zero) counts as
// reported, with its TDEE and exercise at the record's own weight. Any other day counts as one
// unreported day.
void StartWindow(TProjectionWindow &window, TCalStat &day)
{
    window = {};
    if (day.E != 0) {
        window.nRep = 1;
        window.sumIn = day.E;
        window.sumTDEE = day.GetTDEE();
        window.sumSECE = day.GetSECE();
    } else {
        window.nNoRep = 1;
    }
}

/**
 * The newest weigh-in far enough back on whose day the coefficient was
 * re-learned or reset (it differs from the day before); else the oldest.
 */
size_t FindAnchor(TDatedRecords &index, double today)
{
    // Weigh-ins are walked newest first, skipping any after today or within 20 days of it. A match
    // needs energy records on both the weigh-in day and the day before.
    const auto &weighIns = index.List(TWeightStat::Kind);
    for (size_t i = weighIns.size(); i-- > 0;) {
        const double day = weighIns[i]->IDDate;
        if (day > today || today - day <= AnchorMinAge)
            continue;
        TDBC *on = index.FindDatedRecord(TCalStat::Kind, day);
        TDBC *before = on ? index.FindDatedRecord(TCalStat::Kind, day - 1) : nullptr;
        // Example: AC 1.55 on the weigh-in day and 1.45 the day before differ by 0.1, so this
        // weigh-in anchors the walk. Equal values mean the model only carried over on that day.
        if (before && std::fabs(double(CalStatOf(on).AC) - double(CalStatOf(before).AC)) >= Tolerance)
            return i;
    }
    return 0;
}

} // namespace

std::optional<TLearnedModel> LearnEnergyModel(const TProjectionWindow &Window, double Wref, double Wnew, double Wsim,
                                              double ACcur, int32_t CPK)
{
    // A window without reported days has no intake to compare, so nothing is learned.
    const int n = Window.nRep + Window.nNoRep;
    if (Window.nRep <= 0 || n <= 0)
        return std::nullopt;
    // Wmid weighs the scale's change by the share of days with food reports
    // and averages it with the simulation.
    const double Wmid = ((Wref - Wnew) * Window.nNoRep / n + Wnew + Wsim) / 2;
    const double change = Wref - Wmid;
    // Ravg is the non-exercise expenditure per reported day divided by the coefficient in force.
    const double Ravg = (Window.sumTDEE - Window.sumSECE) / (Window.nRep * ACcur);
    // Without a weight change or an expenditure the window says nothing
    // about either value; dividing anyway would store infinities or NaN.
    if (change == 0 || !std::isfinite(change) || Ravg == 0 || !std::isfinite(Ravg))
        return std::nullopt;
    // The energy surplus over the window divided by the weight change, truncated; e.g. a 3500 kcal
    // deficit with a change of 0.675 kg gives 5185.
    const double perKg = std::trunc(std::fabs((Window.sumIn - Window.sumTDEE) / change));
    const double X = (Wmid - Wref) * CPK;
    // The coefficient change that makes the intake, less the energy stored in the weight change
    // (X) and less exercise, equal the non-exercise expenditure of the reported days.
    double dAC = ((Window.sumIn - X - Window.sumSECE) - Ravg * ACcur * Window.nRep) / (Window.nRep * Ravg);
    if (std::isnan(perKg) || !std::isfinite(dAC))
        return std::nullopt;
    // The range clamp runs before the step limit. At ACcur 1.5, a raw dAC of 0.5 passes the range
    // clamp and becomes 0.2 below, giving 1.7.
    if (ACcur + dAC < 1.2)
        dAC = 1.2 - ACcur;
    if (ACcur + dAC > 3.0)
        dAC = 3.0 - ACcur;
    if (std::fabs(dAC) > 0.2)
        dAC = std::copysign(0.2, dAC);
    // Example for energy per kilogram: a raw 9000 is stored as 7700.
    return TLearnedModel{ACcur + dAC, int32_t(std::clamp(perKg, 4000.0, 7700.0))};
}

void RecomputeProjection()
{
    TDatedRecords &index = DatedRecords();
    const auto &weighIns = index.List(TWeightStat::Kind);
    if (weighIns.empty())
        return;
    const double today = Today();
    const TUser &user = EnergyUser();
    const float defaultAC = DefaultAC(user.USex, user.UActivityLevel);

    // Anchor day.
    const size_t anchorAt = FindAnchor(index, today);
    // The list is oldest first, so index 0 is the oldest weigh-in. If even the chosen anchor lies
    // after today there is nothing to walk, and nothing is committed.
    const double anchorDay = weighIns[anchorAt]->IDDate;
    if (anchorDay > today)
        return;
    const TWeightStat &anchor = WeighInOf(weighIns[anchorAt].get());
    TDBC *anchorHolder = index.GetDatedRecord(TCalStat::Kind, anchorDay);
    TCalStat &first = CalStatOf(anchorHolder);
    const TModelValues stored = ModelValuesOf(first);
    // Only the oldest weigh-in gets a fresh formula value; a later anchor keeps the energy per
    // kilogram learned on its day.
    if (anchorAt == 0)
        first.CalsPerKg = CalcCalsPerKg(AgeOn(anchorDay), user.USex, anchor.Weight, user.UHeight, anchor.BodyFatPerc);
    int32_t CPK = first.CalsPerKg;
    first.PW = anchor.Weight;
    // A coefficient below 1 is treated as unset.
    if (anchor.RestartCalorieEstimations || first.AC < 1)
        first.AC = defaultAC;
    if (ModelValuesOf(first) != stored)
        anchorHolder->Save();

    double Wproj = first.PW;
    double Wsim = first.PW;
    double Wref = anchor.Weight;
    double ACcur = first.AC;
    TProjectionWindow window;
    StartWindow(window, first);
    TCalStat *prev = &first;

    // The days through today.
    for (double D = anchorDay + 1; D <= today; ++D) {
        TDBC *weighIn = index.FindDatedRecord(TWeightStat::Kind, D);
        const TWeightStat *w = weighIn ? &WeighInOf(weighIn) : nullptr;
        TDBC *holder = index.GetDatedRecord(TCalStat::Kind, D);
        TCalStat &r = CalStatOf(holder);
        // A value replaced and later set back leaves the record as stored:
        // only a record whose values end up different is written.
        const TModelValues stored = ModelValuesOf(r);

        if (Differs(r.AC, ACcur))
            r.AC = float(ACcur);
        // Wsim follows the previous day's balance evaluated at the simulated weight. Wproj uses
        // the previous record's own balance, but jumps to any weigh-in on the day. Example: a
        // balance of -700 with CPK 7000 lowers the weight by 0.1 kg.
        Wsim += prev->GetCalBalancePW(Wsim) / CPK;
        Wproj = w ? w->Weight : Wproj + prev->GetCalBalance() / CPK;
        if (Differs(r.PW, Wproj))
            r.PW = Wproj;
        r.CalsPerKg = CPK;
        if (r.E != 0) {
            window.sumIn += r.E;
            window.sumTDEE += r.GetTDEEPW(Wsim);
            window.sumSECE += r.GetSECEPW(Wsim);
            ++window.nRep;
        } else {
            ++window.nNoRep;
        }

        // Restart at a weigh-in marked for it, or when more than 6 days went unreported against at
        // most 2 reported.
        if (w && (w->RestartCalorieEstimations || (window.nNoRep > 6 && window.nRep <= 2))) {
            // Restart: the logging before this weigh-in tells nothing.
            ACcur = defaultAC;
            if (Differs(r.AC, ACcur))
                r.AC = defaultAC;
            if (Differs(r.PW, w->Weight))
                r.PW = w->Weight;
            Wproj = Wsim = r.PW;
            CPK = CalcCalsPerKg(AgeOn(D), user.USex, r.PW, user.UHeight, w->BodyFatPerc);
            r.CalsPerKg = CPK;
            Wref = r.PW;
            StartWindow(window, r);
        } else if (w && window.nRep > 5) {
            const std::optional<TLearnedModel> learned = LearnEnergyModel(window, Wref, w->Weight, Wsim, ACcur, CPK);
            if (learned) {
                const double Wnew = w->Weight;
                ACcur = learned->AC;
                // CPK and Wref change only when the record differs from what was learned. Wproj,
                // Wsim and the window restart in either case.
                if (Differs(r.AC, ACcur) || Differs(r.PW, Wnew) || r.CalsPerKg != learned->CalsPerKg) {
                    r.AC = float(ACcur);
                    r.PW = Wnew;
                    r.CalsPerKg = learned->CalsPerKg;
                    CPK = learned->CalsPerKg;
                    Wref = Wnew;
                }
                Wproj = Wsim = Wnew;
                StartWindow(window, r);
            }
        }

        if (ModelValuesOf(r) != stored)
            holder->Save();
        prev = &r;
    }
    // One commit for every record saved during the walk; the early returns above commit nothing.
    index.CommitAll();
}

void RefreshEnergyModel()
{
    TDatedRecords &index = DatedRecords();
    const double from = DateToDayNumber(TodayDate().addMonths(-2));
    const auto &days = index.List(TCalStat::Kind);
    // Loads energy records from the newest back to two months before today, stopping at the first
    // older day.
    for (auto it = days.rbegin(); it != days.rend() && (*it)->IDDate >= from; ++it)
        (*it)->Load();
    RecomputeProjection();
    LastReportedWeight = LastReportedWeighIn();
}

void CheckWeightDrift()
{
    TDBC *holder = FindDatedRecord(TCalStat::Kind, Today());
    // A missing record, or one without a projection (-1), triggers a walk instead of a comparison.
    if (!holder || CalStatOf(holder).PW == -1) {
        RecomputeProjection();
        return;
    }
    const double pw = CalStatOf(holder).PW;
    // Example: with a last reported 80 kg and a projection of 76 kg, 4 is at least 4 (5 %), so
    // drift is flagged. The flag is only set here; ClearWeightDrift resets it.
    if (std::fabs(LastReportedWeight - pw) >= 0.05 * LastReportedWeight)
        WeightDriftDetected = true;
}

double CurrentProjectedWeight()
{
    TCalStat &today = CalStatOf(GetDatedRecord(TCalStat::Kind, Today()));
    // Recomputes once when today's projection is unset, and falls back to the last weigh-in when
    // it is still -1.
    if (today.PW == -1)
        RecomputeProjection();
    return today.PW != -1 ? today.PW : LastReportedWeighIn();
}

double RMROn(double Day)
{
    TDBC *holder = FindDatedRecord(TCalStat::Kind, Day);
    return holder ? CalStatOf(holder).GetRMR() : -1;
}

double ACOn(double Day)
{
    TDBC *holder = FindDatedRecord(TCalStat::Kind, Day);
    return holder ? double(CalStatOf(holder).AC) : -1;
}

} // namespace korvane
