// Workouts: named lists of set lines and section headers, dated (a training
// log entry) or not (a template), with the totals over a whole workout or
// one section, and weight rounding.
#pragma once

#include "ColMap.h"
#include "DrillSet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class TDrillPR;

/** A section header: the set lines below it, up to the next header or exercise-less line, done Reps times. */
class TWSection : public TWLine
{
public:
    TWSection() = default;
    TWSection(const TWSection &) = default;
    TWSection &operator=(const TWSection &) = default;

    std::unique_ptr<TWLine> Clone() const override { return std::make_unique<TWSection>(*this); }
    bool IsSection() const override { return true; }
    std::unique_ptr<XMLNode> CopyToXML() const override;
    void CopyFromXML(const XMLNode &X) override;

    /** How often the section's lines are done: Reps, or 1 when unset. */
    int RepeatFactor() const { return Reps == -1 ? 1 : Reps; }

    bool operator==(const TWSection &Other) const;

    QString Name;
    /** Seconds. */
    int32_t Duration = -1;
    int32_t Reps = -1;
    /** Seconds. */
    int32_t Rest = -1;
    QString Notes;
};

using TWLineList = std::vector<std::unique_ptr<TWLine>>;

class TWorkout
{
public:
    TWorkout() = default;
    TWorkout(const TWorkout &Other);
    TWorkout &operator=(const TWorkout &Other);
    TWorkout(TWorkout &&) = default;
    TWorkout &operator=(TWorkout &&) = default;

    /** A template has no date. */
    bool IsTemplate() const { return WDate == -1; }

    /** The line at @p Index as a set line or a section; none for the other kind or out of range. */
    TDrillSet *SetAt(int Index) const;
    TWSection *SectionAt(int Index) const;
    int LineCount() const { return int(WSets.size()); }

    /** Appends empty set lines until there are at least @p RowCnt lines. */
    void AssertRows(int RowCnt);
    /** Drops trailing empty set lines, stopping at a section header or a non-empty line. */
    void DropTrailingEmptyLines();
    /** The trailing lines dropped and each set line's unused fields cleared: the form that is stored. */
    void PrepareForStore();

    /** The stored form, as PrepareForStore would leave the workout. */
    std::unique_ptr<XMLNode> CopyToXML() const;
    void CopyFromXML(const XMLNode &X);

    /** The record in effect for a line: logged workouts only, while the user's records are open. */
    std::optional<TDrillPR> LinePR(const TDrillSet &Line) const;

    /** Total load in unit @p DW. */
    double GetVolume(TWeightType DW) const;
    double GetSecVolume(TWeightType DW, int SecIndex) const;
    /** Total repetitions of weight exercises. */
    int GetLifts() const;
    int GetSecLifts(int SecIndex) const;
    /** Time under tension in seconds. */
    int GetTTut() const;
    int GetSecTUT(int SecIndex) const;
    /** Lift-weighted mean %1RM; 0 when there is none. */
    double GetIntensity() const;
    double GetSecIntensity(int SecIndex) const;

    /**
     * Calls @p Visit with every set line that names an exercise and the
     * repeat factor of the section it stands in (1 outside sections; a
     * line without an exercise ends a section).
     */
    void ForEachRepeatedLine(const std::function<void(const TDrillSet &Line, int Factor)> &Visit) const;

    /** The section governing line @p Index (walking up; an exercise-less line ends the search), or -1. */
    int GoverningSection(int Index) const;

    int32_t WID = -1;
    QString Name;
    double WDate = -1;
    double TOD = -1;
    float MET = -1;
    QString METName;
    /** Minutes. */
    int32_t Duration = -1;
    QString Notes;
    TColMap WCols;
    TWLineList WSets;

private:
    struct TTotals
    {
        double Volume = 0;
        qint64 Lifts = 0;
        qint64 Tut = 0;
        double IntensitySum = 0;
        double IntensityCount = 0;
    };
    void AddLine(TTotals &T, const TDrillSet &Line, int Factor, TWeightType DW) const;
    /** Every line of the workout (@p SecIndex -1) or the scope of one section. */
    TTotals Walk(TWeightType DW, int SecIndex) const;
    int StoredLineCount() const;
};

/** Set lines whose exercise no longer exists lose it. */
void ForgetMissingExercises(TWorkout &W);

/** The choices of the weight-rounding command. */
struct TRoundOptions
{
    double MinWeight = 20;
    double Increment = 2.5;
    TWeightType Unit = tdtKG;
    /** Only this line (a position in the workout); -1 for every line. */
    int OnlyLine = -1;
};
/** The defaults of the user's measurement system: 20, 2.5 kg or 45, 5 lbs. */
TRoundOptions DefaultRoundOptions();
/**
 * Reads the typed minimal weight (a number, 0 or more) and increment (above
 * 0) into @p Options; the warning for the first that fails, else empty.
 */
QString ParseRoundOptions(const QString &MinText, const QString &IncrementText, TRoundOptions &Options);
/** The member of m, m + i, m + 2i, ... nearest to @p W (m when m >= W; ties go up). */
double RoundWeight(double W, double Min, double Increment);
/**
 * Snaps the absolute weights above 0 of the workout's weight exercises to
 * loadable values; relative, zero and invalid weights stay. Returns the
 * number of lines changed.
 */
int RoundWeights(TWorkout &W, const TRoundOptions &Options);

} // namespace korvane
