#include "EnergyModel.h"

#include "CalorieStat.h"
#include "EnergyUser.h"
#include "WeightStat.h"

#include "app/Clock.h"
#include "storage/DayNumber.h"
#include "storage/PData.h"

#include <algorithm>
#include <cmath>

namespace korvane {

double LastReportedWeight = -1;
bool WeightDriftDetected = false;
bool WeightDriftAnnounced = false;

void ClearWeightDrift()
{
    WeightDriftDetected = false;
    WeightDriftAnnounced = false;
}

namespace {

/** AC and PW are replaced only when they moved by more than this. */
constexpr double Tolerance = 0.001;
/** A weigh-in anchors the walk only when it lies more than this many days back. */
constexpr double AnchorMinAge = 20;

bool Differs(double a, double b)
{
    return std::fabs(a - b) > Tolerance;
}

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
    const auto &weighIns = index.List(TWeightStat::Kind);
    for (size_t i = weighIns.size(); i-- > 0;) {
        const double day = weighIns[i]->IDDate;
        if (day > today || today - day <= AnchorMinAge)
            continue;
        TDBC *on = index.FindDatedRecord(TCalStat::Kind, day);
        TDBC *before = on ? index.FindDatedRecord(TCalStat::Kind, day - 1) : nullptr;
        if (before && std::fabs(double(CalStatOf(on).AC) - double(CalStatOf(before).AC)) >= Tolerance)
            return i;
    }
    return 0;
}

} // namespace

std::optional<TLearnedModel> LearnEnergyModel(const TProjectionWindow &Window, double Wref, double Wnew, double Wsim,
                                              double ACcur, int32_t CPK)
{
    const int n = Window.nRep + Window.nNoRep;
    if (Window.nRep <= 0 || n <= 0)
        return std::nullopt;
    // Wmid weighs the scale's change by the share of days with food reports
    // and averages it with the simulation.
    const double Wmid = ((Wref - Wnew) * Window.nNoRep / n + Wnew + Wsim) / 2;
    const double change = Wref - Wmid;
    const double Ravg = (Window.sumTDEE - Window.sumSECE) / (Window.nRep * ACcur);
    // Without a weight change or an expenditure the window says nothing
    // about either value; dividing anyway would store infinities or NaN.
    if (change == 0 || !std::isfinite(change) || Ravg == 0 || !std::isfinite(Ravg))
        return std::nullopt;
    const double perKg = std::trunc(std::fabs((Window.sumIn - Window.sumTDEE) / change));
    const double X = (Wmid - Wref) * CPK;
    double dAC = ((Window.sumIn - X - Window.sumSECE) - Ravg * ACcur * Window.nRep) / (Window.nRep * Ravg);
    if (std::isnan(perKg) || !std::isfinite(dAC))
        return std::nullopt;
    if (ACcur + dAC < 1.2)
        dAC = 1.2 - ACcur;
    if (ACcur + dAC > 3.0)
        dAC = 3.0 - ACcur;
    if (std::fabs(dAC) > 0.2)
        dAC = std::copysign(0.2, dAC);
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
    const double anchorDay = weighIns[anchorAt]->IDDate;
    if (anchorDay > today)
        return;
    const TWeightStat &anchor = WeighInOf(weighIns[anchorAt].get());
    TDBC *anchorHolder = index.GetDatedRecord(TCalStat::Kind, anchorDay);
    TCalStat &first = CalStatOf(anchorHolder);
    bool changed = false;
    if (anchorAt == 0) {
        const int32_t cpk = CalcCalsPerKg(AgeOn(anchorDay), user.USex, anchor.Weight, user.UHeight,
                                          anchor.BodyFatPerc);
        if (first.CalsPerKg != cpk) {
            first.CalsPerKg = cpk;
            changed = true;
        }
    }
    int32_t CPK = first.CalsPerKg;
    if (first.PW != anchor.Weight) {
        first.PW = anchor.Weight;
        changed = true;
    }
    if (anchor.RestartCalorieEstimations && first.AC != defaultAC) {
        first.AC = defaultAC;
        changed = true;
    }
    if (first.AC < 1) {
        first.AC = defaultAC;
        changed = true;
    }
    if (changed)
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
        changed = false;

        if (Differs(r.AC, ACcur)) {
            r.AC = float(ACcur);
            changed = true;
        }
        Wsim += prev->GetCalBalancePW(Wsim) / CPK;
        Wproj = w ? w->Weight : Wproj + prev->GetCalBalance() / CPK;
        if (Differs(r.PW, Wproj)) {
            r.PW = Wproj;
            changed = true;
        }
        if (r.CalsPerKg != CPK) {
            r.CalsPerKg = CPK;
            changed = true;
        }
        if (r.E != 0) {
            window.sumIn += r.E;
            window.sumTDEE += r.GetTDEEPW(Wsim);
            window.sumSECE += r.GetSECEPW(Wsim);
            ++window.nRep;
        } else {
            ++window.nNoRep;
        }

        if (w && (w->RestartCalorieEstimations || (window.nNoRep > 6 && window.nRep <= 2))) {
            // Restart: the logging before this weigh-in tells nothing.
            ACcur = defaultAC;
            if (Differs(r.AC, ACcur)) {
                r.AC = defaultAC;
                changed = true;
            }
            if (Differs(r.PW, w->Weight)) {
                r.PW = w->Weight;
                changed = true;
            }
            Wproj = Wsim = r.PW;
            CPK = CalcCalsPerKg(AgeOn(D), user.USex, r.PW, user.UHeight, w->BodyFatPerc);
            if (r.CalsPerKg != CPK) {
                r.CalsPerKg = CPK;
                changed = true;
            }
            Wref = r.PW;
            StartWindow(window, r);
        } else if (w && window.nRep > 5) {
            if (const std::optional<TLearnedModel> learned = LearnEnergyModel(window, Wref, w->Weight, Wsim, ACcur, CPK)) {
                const double Wnew = w->Weight;
                ACcur = learned->AC;
                if (Differs(r.AC, ACcur) || Differs(r.PW, Wnew) || r.CalsPerKg != learned->CalsPerKg) {
                    r.AC = float(ACcur);
                    r.PW = Wnew;
                    r.CalsPerKg = learned->CalsPerKg;
                    CPK = learned->CalsPerKg;
                    Wref = Wnew;
                }
                Wproj = Wsim = Wnew;
                StartWindow(window, r);
                changed = true;
            }
        }

        if (changed)
            holder->Save();
        prev = &r;
    }
    index.CommitAll();
}

void RefreshEnergyModel()
{
    TDatedRecords &index = DatedRecords();
    const double from = DateToDayNumber(TodayDate().addMonths(-2));
    const auto &days = index.List(TCalStat::Kind);
    for (auto it = days.rbegin(); it != days.rend() && (*it)->IDDate >= from; ++it)
        (*it)->Load();
    RecomputeProjection();
    LastReportedWeight = LastReportedWeighIn();
}

void CheckWeightDrift()
{
    TDBC *holder = FindDatedRecord(TCalStat::Kind, Today());
    if (!holder || CalStatOf(holder).PW == -1) {
        RecomputeProjection();
        return;
    }
    const double pw = CalStatOf(holder).PW;
    if (std::fabs(LastReportedWeight - pw) >= 0.05 * LastReportedWeight)
        WeightDriftDetected = true;
}

double CurrentProjectedWeight()
{
    TCalStat &today = CalStatOf(GetDatedRecord(TCalStat::Kind, Today()));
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
