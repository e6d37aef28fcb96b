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

/** The days since the last restart or learning step. */
struct TWindow
{
    int nRep = 0;
    int nNoRep = 0;
    double sumIn = 0;
    double sumTDEE = 0;
    double sumSECE = 0;

    void Start(TCalStat &day)
    {
        *this = {};
        if (day.E != 0) {
            nRep = 1;
            sumIn = day.E;
            sumTDEE = day.GetTDEE();
            sumSECE = day.GetSECE();
        } else {
            nNoRep = 1;
        }
    }
};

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

void RecomputeProjection()
{
    TDatedRecords &index = DatedRecords();
    const auto &weighIns = index.List(TWeightStat::Kind);
    if (weighIns.empty())
        return;
    const double today = Today();
    const TEnergyUser user = EnergyUser();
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
    TWindow window;
    window.Start(first);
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
            window.Start(r);
        } else if (w && window.nRep > 5) {
            // Learning. Wmid weighs the scale's change by the share of days
            // with food reports and averages it with the simulation.
            const double Wnew = w->Weight;
            const int n = window.nRep + window.nNoRep;
            const double Wmid = ((Wref - Wnew) * window.nNoRep / n + Wnew + Wsim) / 2;
            const double change = Wref - Wmid;
            const double Ravg = (window.sumTDEE - window.sumSECE) / (window.nRep * ACcur);
            const double X = (Wmid - Wref) * CPK;
            double dAC = ((window.sumIn - X - window.sumSECE) - Ravg * ACcur * window.nRep) / (window.nRep * Ravg);
            const double perKg = std::fabs((window.sumIn - window.sumTDEE) / change);
            // Without a weight change or an expenditure the window says
            // nothing about either value: keep the window open instead of
            // storing a division by zero.
            const bool learnable = change != 0 && std::isfinite(change) && Ravg != 0 && std::isfinite(Ravg)
                                   && std::isfinite(dAC) && !std::isnan(perKg);
            if (learnable) {
                const int32_t CPKnew = int32_t(std::clamp(std::trunc(perKg), 4000.0, 7700.0));
                if (ACcur + dAC < 1.2)
                    dAC = 1.2 - ACcur;
                if (ACcur + dAC > 3.0)
                    dAC = 3.0 - ACcur;
                if (std::fabs(dAC) > 0.2)
                    dAC = std::copysign(0.2, dAC);
                ACcur += dAC;
                if (Differs(r.AC, ACcur) || Differs(r.PW, Wnew) || r.CalsPerKg != CPKnew) {
                    r.AC = float(ACcur);
                    r.PW = Wnew;
                    r.CalsPerKg = CPKnew;
                    CPK = CPKnew;
                    Wref = Wnew;
                }
                Wproj = Wsim = Wnew;
                window.Start(r);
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
