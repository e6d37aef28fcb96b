// The bodyweight log: one weigh-in per day (dated kind 111), with optional
// body fat and the user's word that the logging before it went badly wrong,
// and the list operations of the bodyweight log screen.
#pragma once

#include "core/storage/PData.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace korvane {

/** The bodyweights a weigh-in (and every bodyweight field) accepts, kg. */
constexpr double MinBodyWeight = 30;
constexpr double MaxBodyWeight = 600;
/** The body fat percentages a weigh-in accepts. */
constexpr double MinBodyFatPerc = 1;
constexpr double MaxBodyFatPerc = 60;

/** A weigh-in: the ground truth the energy model restarts from and learns against. */
class TWeightStat : public TDBD
{
public:
    static constexpr int32_t Kind = 111;

    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** kg. */
    double Weight = 0;
    /** -1 when not reported. */
    float BodyFatPerc = -1;
    /** Restart the learned energy model on this day. */
    bool RestartCalorieEstimations = false;
    /** Fingerprint of the row of another tracker's file this weigh-in was imported from; empty for one logged here. */
    QString Source;
};

/** The bodyweight log screen's editing copy of one weigh-in. */
struct TWeightData
{
    double Weight = 0;
    float BodyFatPerc = -1;
    double WeighInDate = 0;
    bool RestartCalorieEstimations = false;
    /** Fingerprint of the imported row it came from; empty for one logged here. */
    QString Source;

    bool operator==(const TWeightData &) const = default;
};

using TWeightDataList = QList<TWeightData>;

/** Every weigh-in of the logged-in user, oldest first. */
TWeightDataList CopyWeighIns();
/** Replaces every stored weigh-in by the entries of @p List and commits. */
void ReplaceWeighIns(const TWeightDataList &List);
/** The entry of that calendar day, or none. */
TWeightData *FindWeighInData(TWeightDataList &List, double Date);
/** Removes the entry of that calendar day; true when there was one. */
bool DeleteWeighInData(TWeightDataList &List, double Date);
void SortWeighInData(TWeightDataList &List, bool Ascending);

/**
 * The weight of the newest weigh-in dated today or earlier; when every
 * weigh-in lies after today, that of the newest; -1 without weigh-ins.
 */
double LastReportedWeighIn();

/** The weigh-in holders of the logged-in user, oldest first. */
const std::vector<std::unique_ptr<TDBC>> &WeighInList();
/** The loaded weigh-in of a holder. */
TWeightStat &WeighInOf(TDBC *Holder);

} // namespace korvane
