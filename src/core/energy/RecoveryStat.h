// Daily recovery: sleep, wake-up time, susceptibility to colds and six
// five-step ratings (dated kind 117), condensed into a score from 0 to 5.
#pragma once

#include "core/storage/PData.h"

#include <QList>

#include <cstdint>

namespace korvane {

/** 06:30, the wake-up time of a record that has none stored. */
constexpr double DefaultWakeUpTime = 6.5 / 24.0;
/** RColds when the user reports a higher susceptibility to colds. */
constexpr int32_t RColdsReported = 2;

class TRecoveryStat : public TDBD
{
public:
    static constexpr int32_t Kind = 117;

    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** True when all nine values, wake-up time included, are not given. */
    bool Empty() const;
    /** The recovery score, 5 being best, or -1 when a value it needs is not given. */
    double GetRecScore() const;

    /** The day; set in editing copies. */
    double RDate = 0;
    double HoursSlept = -1;
    int32_t RColds = -1;
    int32_t RSleep = -1;
    int32_t RApetite = -1;
    int32_t RPulse = -1;
    int32_t REnergy = -1;
    int32_t RPerformance = -1;
    int32_t RDesire = -1;
    /** Time of day (fraction of a day), -1 when not given. */
    double RWakeUpTime = -1;
};

/**
 * The score of the ratings: @p Hours limited to 0 ... 9.5, @p Colds adds the
 * term 2, a pulse of 0 ("don't know") adds no term. Every rating must be
 * given (0 to 4).
 */
double RecoveryScore(double Hours, bool Colds, int32_t Sleep, int32_t Apetite, int32_t Pulse, int32_t Energy,
                     int32_t Performance, int32_t Desire);

/** Copies of every recovery record, oldest first, with RDate set. */
QList<TRecoveryStat> CopyRecovery();
/** Replaces every stored recovery record by the non-empty entries of @p List and commits. */
void ReplaceRecovery(const QList<TRecoveryStat> &List);

} // namespace korvane
