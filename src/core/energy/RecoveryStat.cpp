/*
 * Reads and writes the SRecovery XML node of a day's recovery record, tests for an empty record,
 * and computes the recovery score as 5 minus the root mean square of up to eight penalty terms.
 */
#include "RecoveryStat.h"

#include "EnergyRecords.h"

#include <algorithm>
#include <cmath>

namespace korvane {

void TRecoveryStat::CopyFromXML(const XMLNode &X)
{
    // The day is taken from the parent's date rather than from an attribute.
    if (Parent)
        RDate = Parent->IDDate;
    HoursSlept = X.GetAttrF(u"HSlept");
    RColds = X.GetAttrI(u"RColds");
    RSleep = X.GetAttrI(u"RSleep");
    RApetite = X.GetAttrI(u"RApetite");
    RPulse = X.GetAttrI(u"RPulse");
    REnergy = X.GetAttrI(u"REnergy");
    RPerformance = X.GetAttrI(u"RPerformance");
    RDesire = X.GetAttrI(u"RDesire");
    RWakeUpTime = ReadReal(X, u"RWakeUpTime", DefaultWakeUpTime, evAbsent);
}

std::unique_ptr<XMLNode> TRecoveryStat::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SRecovery"));
    x->AddAttrF(QStringLiteral("HSlept"), HoursSlept);
    x->AddAttrI(QStringLiteral("RColds"), RColds);
    x->AddAttrI(QStringLiteral("RSleep"), RSleep);
    x->AddAttrI(QStringLiteral("RApetite"), RApetite);
    x->AddAttrI(QStringLiteral("RPulse"), RPulse);
    x->AddAttrI(QStringLiteral("REnergy"), REnergy);
    x->AddAttrI(QStringLiteral("RPerformance"), RPerformance);
    x->AddAttrI(QStringLiteral("RDesire"), RDesire);
    x->AddAttrF(QStringLiteral("RWakeUpTime"), RWakeUpTime);
    return x;
}

bool TRecoveryStat::Empty() const
{
    return HoursSlept == -1 && RColds == -1 && RSleep == -1 && RApetite == -1 && RPulse == -1 && REnergy == -1
           && RPerformance == -1 && RDesire == -1 && RWakeUpTime == -1;
}

double RecoveryScore(double Hours, bool Colds, int32_t Sleep, int32_t Apetite, int32_t Pulse, int32_t Energy,
                     int32_t Performance, int32_t Desire)
{
    const float h = float(std::clamp(Hours, 0.0, 9.5));
    float terms[8];
    int n = 0;
    // Hours term: 9.5 hours or more gives 0, 8 hours gives 1, and 0 hours gives about 6.33.
    terms[n++] = (9.5f - h) / 1.5f;
    terms[n++] = Colds ? 2.0f : 0.0f;
    terms[n++] = float(Sleep);
    terms[n++] = float(Apetite);
    // A pulse rating of 1 adds a term of 0; a pulse of 0 drops the term, so the mean is taken over
    // 7 terms instead of 8.
    if (Pulse != 0)
        terms[n++] = float(Pulse - 1);
    terms[n++] = float(Energy);
    terms[n++] = float(Performance);
    terms[n++] = float(Desire);
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += double(terms[i]) * double(terms[i]);
    // Example: 8 hours, no colds, every rating 1 and pulse 2 give seven squared terms of 1 and one
    // of 0, so 5 - sqrt(7 / 8) ≈ 4.06.
    return 5 - std::sqrt(sum / n);
}

double TRecoveryStat::GetRecScore() const
{
    // RColds is not required; an absent value counts as not reported.
    if (HoursSlept == -1 || RSleep == -1 || RApetite == -1 || RPulse == -1 || REnergy == -1 || RPerformance == -1
        || RDesire == -1)
        return -1;
    return RecoveryScore(HoursSlept, RColds == RColdsReported, RSleep, RApetite, RPulse, REnergy, RPerformance,
                         RDesire);
}

QList<TRecoveryStat> CopyRecovery()
{
    return CopyDatedRecords(&TRecoveryStat::RDate);
}

void ReplaceRecovery(const QList<TRecoveryStat> &List)
{
    ReplaceDatedRecords(List, &TRecoveryStat::RDate, [](const TRecoveryStat &r) { return !r.Empty(); });
}

} // namespace korvane
