// The daily energy record (dated kind 112): what was eaten, the exercise done
// and the three values of the energy model (projected weight, activity
// coefficient, energy per kilogram), and the body formulas the energy model
// shares: resting metabolic rate, default activity coefficient, body fat on
// a day and energy per kilogram of weight change.
//
// Every energy value is in kilocalories, weights in kg, heights in cm and
// durations in minutes.
#pragma once

#include "core/storage/PData.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

/** One exercise entry of a day. */
struct TSECERec
{
    /** Time of day of the activity. */
    double secTime = 0;
    QString secName;
    float secMET = 0;
    /** Minutes. */
    int32_t secDUR = 0;
    /** 0: made in the activity log; n >= 1: the n-th workout of the day. */
    int32_t secType = 0;

    bool operator==(const TSECERec &) const = default;
};

/** Energy per kilogram of weight change of a record that has none of its own. */
constexpr int32_t DefaultCalsPerKg = 7700;
/** Exercise above this MET value adds to the day's expenditure. */
constexpr float RestingMET = 1.2f;

class TCalStat : public TDBD
{
public:
    static constexpr int32_t Kind = 112;

    TCalStat() = default;
    TCalStat(const TCalStat &) = delete;
    TCalStat &operator=(const TCalStat &) = delete;

    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;
    /**
     * Fills in a missing activity coefficient as GetTDEE does, so that a
     * record is never written without it inside the projection range.
     */
    void CompleteForSave() override;

    /** The record's day: its holder's, or today for a record outside the index. */
    double Day() const;

    double GetCalsIn() const { return E; }
    /** Thermic effect of food. */
    double GetTEF() const { return 0.1 * E; }
    /** Resting metabolic rate, -1 without a projected weight. */
    double GetRMR() const;
    /** Daily physical activity: -1 without PW or AC, 0 for an AC below 1. */
    double GetPAL() const;
    /** Exercise calories (1 kcal per MET-minute above rest when RMR is unknown). */
    double GetSECE() const;
    /**
     * Total daily energy expenditure, or -1. A missing AC is filled in (and
     * the record saved) when the day lies in the projection range.
     */
    double GetTDEE();
    /** Eaten minus expended; 0 without food reports or without a TDEE. */
    double GetCalBalance();

    /**
     * The workout at 1-based position @p Position of the day's workout list
     * was deleted: its entry goes and the entries of later workouts move up.
     */
    void RemoveWorkoutEntry(int32_t Position);

    // The same, computed as if the projected weight were SimPW.
    double GetTDEEPW(double SimPW);
    double GetCalBalancePW(double SimPW);
    double GetSECEPW(double SimPW);

    /** Energy eaten, kcal; 0 means no food was reported for the day. */
    double E = 0;
    /** Protein, fats, carbohydrates, alcohol and fiber eaten, grams. */
    double P = 0;
    double F = 0;
    double C = 0;
    double A = 0;
    double Fi = 0;
    /** Further nutrient totals, kept unchanged. */
    std::array<double, 6> EN{};
    /** Activity coefficient; 0 when not set yet. */
    float AC = 0;
    int32_t CalsPerKg = DefaultCalsPerKg;
    /** Projected (or on a weigh-in day, weighed) bodyweight; -1 when not given. */
    double PW = -1;
    std::vector<std::unique_ptr<TSECERec>> SECE;

private:
    /**
     * Steps 1-2 of GetTDEE: false when no TDEE can be computed. @p filled
     * tells whether a missing coefficient was filled in.
     */
    bool FillAC(bool &filled);
    /** Hands the record to its holder's period file when the holder holds it. */
    void SaveToHolder();
    double ExerciseAt(double R) const;
    double TDEEAt(double R) const;
    /** Runs @p compute with PW set to @p SimPW, keeping what is stored consistent. */
    template <class F>
    double WithPW(double SimPW, F compute);
};

/** Energy from the macronutrients: (P + C) x 4 + F x 9 + A x 7. */
double MacroEnergy(double P, double F, double C, double A);

/** Mifflin-St Jeor, averaged with Katch-McArdle when @p BodyFat is given (not -1). */
double CalcRMR(int Age, int32_t Sex, double BodyFat, double Height, double Weight);
/** The activity coefficient of a sex (0 male, 1 female) and activity level (0-2). */
float DefaultAC(int32_t Sex, int32_t ActivityLevel);
/** kcal per kg of weight change by Forbes' rule; 7700 when the inputs give no finite value. */
int32_t CalcCalsPerKg(int Age, int32_t Sex, double Weight, double Height, double BodyFat);

// The following read the logged-in user and the dated records.

/** The user's age in whole years (of 365.25 days) on a day. */
int AgeOn(double Day);
/** Body fat percentage on a day, carried from the governing weigh-in; -1 when unknown. */
double BodyFatOn(double X);
/** The activity coefficient at the newest weigh-in up to today, or the default. */
float CurrentAC();
/** True when the day lies between the projection's anchor weigh-in and today. */
bool InProjectionRange(double X);

/** The loaded energy record of a holder. */
TCalStat &CalStatOf(TDBC *Holder);

} // namespace korvane
