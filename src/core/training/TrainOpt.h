// The user's training options: short exercise names, exercise information
// on print-outs, the pace form, and the rest timer's default rest. Kept as a dated record of the user under
// the key 20.
#pragma once

#include "TrainRecord.h"

namespace korvane {

class TDrill;

/** Stored by its ordinal. */
enum TPaceType { tdtDistPerTime = 0, tdtTimePerDist = 1 };

class TTrainOpt : public TTrainRecord
{
public:
    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    bool operator==(const TTrainOpt &Other) const
    {
        return UseShortNames == Other.UseShortNames && PrintDrills == Other.PrintDrills && PaceType == Other.PaceType
               && RestSeconds == Other.RestSeconds && KeepRestTaken == Other.KeepRestTaken;
    }

    bool UseShortNames = false;
    bool PrintDrills = false;
    /** Kept as read; nothing uses it yet. */
    TPaceType PaceType = tdtDistPerTime;
    /** The rest timer's rest between sets when neither the line nor the exercise gives one (seconds). */
    int32_t RestSeconds = 90;
    /** The rest timer writes the rest actually taken into the REST of the line it followed. */
    bool KeepRestTaken = false;
};

/** Key of the options record. */
constexpr double TrainOptKey = 20;

/** The current options (defaults until loaded). */
TTrainOpt &TrainOptions();
/** Reads the user's options (or the defaults when none are stored) into TrainOptions(). */
void LoadTrainOptions();
/** Stores TrainOptions() and commits the period files. */
void SaveTrainOptions();

/** The shorter name when the options ask for it and one is set, else the name. */
QString DrillDisplayName(const TDrill &Drill);

} // namespace korvane
