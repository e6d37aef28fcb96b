// Set lines of a workout and every figure derived from one line: absolute
// weight, intensity, repetitions, volume and time under tension. Relative
// notations are resolved against the personal record in effect for the
// line (none for templates).
#pragma once

#include "DrillDB.h"
#include "TrainUtils.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace korvane {

class TDrillPR;

/** One value of a user-defined column. */
struct TUDCVal
{
    QString ColName;
    QString ColValue;

    bool operator==(const TUDCVal &) const = default;
};

/** A line of a workout: a set line or a section header. */
class TWLine
{
public:
    virtual ~TWLine() = default;
    virtual std::unique_ptr<TWLine> Clone() const = 0;
    virtual bool IsSection() const = 0;
    /** The stored form ("DSet" or "WSec"). */
    virtual std::unique_ptr<XMLNode> CopyToXML() const = 0;
    virtual void CopyFromXML(const XMLNode &X) = 0;

    /** The value of the first column of that name (letter case ignored), else empty. */
    QString GetUDCVal(const QString &ColName) const;
    /** Replaces that value, or appends one. */
    void SetUDCVal(const QString &ColName, const QString &Value);

    QList<TUDCVal> UDCValues;

protected:
    TWLine() = default;
    TWLine(const TWLine &) = default;
    TWLine &operator=(const TWLine &) = default;

    /** The "UDCS" child, only when there are values. */
    void WriteUDCValues(XMLNode &X) const;
    void ReadUDCValues(const XMLNode &X);
};

/** One set line. */
class TDrillSet : public TWLine
{
public:
    TDrillSet() = default;
    TDrillSet(const TDrillSet &) = default;
    TDrillSet &operator=(const TDrillSet &) = default;

    std::unique_ptr<TWLine> Clone() const override { return std::make_unique<TDrillSet>(*this); }
    bool IsSection() const override { return false; }
    /** Written as if ClearFields had run. */
    std::unique_ptr<XMLNode> CopyToXML() const override;
    void CopyFromXML(const XMLNode &X) override;

    /** The line's exercise, deleted ones included; none without or when missing. */
    const TDrill *Drill() const;
    /** Clears the measured fields the exercise's measurement kind does not use. */
    void ClearFields();
    /** No exercise, no notes, no column values. */
    bool IsEmpty() const;

    /** Repetitions per set, or -1; zero counts as not given. */
    int CalculateReps(const TDrillPR *PR) const;
    /** The absolute weight in the line's unit, or -1. */
    double CalculateWeight(const TDrillPR *PR) const;
    /** The weight as shown with a record at hand. */
    QString CalculateWeightStr(const TDrillPR *PR) const;
    /** The weight as typed, with its unit where it has one. */
    QString ReturnWeight() const;
    /** The weight as a percentage of the @p N-rep maximum, or -1. */
    double CalculatePNRM(int N, const TDrillPR *PR) const;
    /** "80%" for N 1, "85%5RM" otherwise; empty when there is none. */
    QString CalculatePNRMStr(int N, const TDrillPR *PR) const;
    /** Total load (weight exercises) or total repetitions (repetition exercises), or -1. */
    double CalculateVolume(const TDrillPR *PR) const;
    QString CalculateVolumeStr(const TDrillPR *PR) const;
    /** Time under tension in seconds, or -1. */
    int CalculateTUT(const TDrillPR *PR) const;
    QString CalculateTUTStr(const TDrillPR *PR) const;
    /** A purely relative weight takes the unit of the user's measurement system. */
    void FixMetrics();

    bool operator==(const TDrillSet &Other) const;

    int32_t WDrillID = -1;
    TLimb WLimb = lBiLateral;
    int32_t WSets = -1;
    QString WReps;
    TWeightWrap WWeight;
    QString WTempo;
    TDistWrap WDist;
    /** Seconds. */
    int32_t WDuration = -1;
    /** Seconds. */
    int32_t WRest = -1;
    QString WNotes;
};

/** True when the record gives a 1RM: present with 1 to 20 repetitions. */
bool UsablePR(const TDrillPR *PR);

} // namespace korvane
