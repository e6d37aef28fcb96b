// Body measurements: circumferences taken on a day (dated kind 115).
#pragma once

#include "core/storage/PData.h"

#include <QList>

#include <cstdint>

namespace korvane {

class TMeasureStat : public TDBD
{
public:
    static constexpr int32_t Kind = 115;

    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** True when nothing was measured. */
    bool Empty() const;

    // Centimetres; -1 when not measured.
    double Neck = -1;
    double Shoulders = -1;
    double Chest = -1;
    double LBiceps = -1;
    double RBiceps = -1;
    double LForeArm = -1;
    double RForeArm = -1;
    double Waist = -1;
    double Hips = -1;
    double LThigh = -1;
    double RThigh = -1;
    double LCalf = -1;
    double RCalf = -1;
    /** The day of the measurements; set in editing copies (the stored key otherwise). */
    double MDate = 0;
};

/** Copies of every measurement record, oldest first, with MDate set. */
QList<TMeasureStat> CopyMeasurements();
/** Replaces every stored measurement record by the non-empty entries of @p List and commits. */
void ReplaceMeasurements(const QList<TMeasureStat> &List);

} // namespace korvane
