// Personal records: the best a user has done in one exercise (and side) as
// of a day, kept per day as dated records. The record in effect on a day
// resolves relative weights and repetitions of that day's workouts.
#pragma once

#include "TrainRecord.h"
#include "TrainUtils.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class TDrillPR
{
public:
    /** Dated today, with the units of the user's measurement system. */
    TDrillPR();

    /** The 1RM estimate of a weight record in unit @p M; -1 when it has none. */
    double Get1RM(TWeightType M) const;
    /** The exercise exists and the fields its measurement needs are set, for a fitting side. */
    bool IsValid() const;
    /** "Dumbbell Curl(Left)": the exercise name, with the side for a unilateral one. */
    QString GetDrillName() const;
    /** "5 reps x 100 kg", "20 repetitions", "05:30", "5 km in 25:00", "7.5 meters". */
    QString GetRecordStr() const;
    /** Repetitions 1 to 20: the record can resolve relative weights. */
    bool ResolvesWeights() const { return PRReps >= 1 && PRReps <= MaxRepMaxReps; }

    std::unique_ptr<XMLNode> CopyToXML() const;
    void CopyFromXML(const XMLNode &X);

    bool operator==(const TDrillPR &) const = default;

    int32_t DrillID = -1;
    TLimb PRLimb = lBiLateral;
    TWeightWrap PRWeight;
    int32_t PRReps = -1;
    /** Time taken, as a fraction of a day. */
    double PRTime = -1;
    TDistWrap PRDistance;
    QString PRNotes;
    double PRDate = -1;
};

/** The records set on one day. */
class TPRWrapper : public TTrainRecord
{
public:
    TPRWrapper() = default;
    TPRWrapper(const TPRWrapper &Other);
    TPRWrapper &operator=(const TPRWrapper &Other);

    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** The day of its holder; -1 while it has none. */
    double Day() const;
    /** The position of the record of the same exercise and side, when @p PR is dated this day; else -1. */
    int GetPRIndex(const TDrillPR &PR) const;

    std::vector<std::unique_ptr<TDrillPR>> PRList;
};

/** The newest valid record of that exercise and side dated on or before @p Day. */
std::optional<TDrillPR> FindPRInEffect(int32_t DrillID, TLimb Limb, double Day);
/** Adds @p PR to its day, replacing that day's record of the same exercise and side. */
void StorePR(const TDrillPR &PR);
/** Removes a record of a day; a day left without records loses its dated record. */
void RemovePR(double Day, int Index);

/** One row of the strength profile of the maximal-strength calculator. */
struct TStrengthRow
{
    int Reps = 0;
    /** Weight that can be lifted @p Reps times, in the display unit. */
    double Weight = 0;
    /** Share of the 1RM in percent. */
    double Percent = 0;
    QString WeightText;  ///< "112.51 kg"
    QString RepsText;    ///< "5"
    QString PercentText; ///< "88.88%"
};

/** The 1RM of @p Weight lifted to failure @p Reps times (1 to 20); -1 otherwise. */
double MaxStrength1RM(double Weight, int Reps);
/** The share of the 1RM that can be lifted @p Reps times, in percent. */
double StrengthPercent(int Reps);
/** Rows 1 to 20 for a 1RM in kilograms, in the user's unit (" kg" or " lbs"). */
std::vector<TStrengthRow> StrengthProfile(double OneRM);

} // namespace korvane
