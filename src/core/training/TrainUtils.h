// Weight, distance and repetition values of the training log: the unit-aware
// value types, the notations in which weights (100, 80%1RM, 5RM+10) and
// repetitions (12, 10+2, 50%MR) are typed, and the strength curve that turns
// a weight lifted for some repetitions into a one-repetition maximum.
//
// Everything here is computation on values; a failed evaluation is -1,
// never an exception.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>

namespace korvane {

class XMLNode;

// Stored by their ordinals: keep the values.
enum TDistType {
    tdtMiles = 0,
    tdtFeet = 1,
    tdtYards = 2,
    tdtInches = 3,
    tdtMeters = 4,
    tdtKM = 5,
    tdtCentimeters = 6,
};
constexpr int DistTypeCount = 7;

enum TWeightType { tdtLBS = 0, tdtKG = 1 };

/** Which side a set line or record is for. */
enum TLimb { lLeft = 0, lRight = 1, lBiLateral = 2 };

QString DistUnitSingular(TDistType T);
QString DistUnitPlural(TDistType T);
/** The word after " per " in a pace ("km", "mile"). */
QString DistPaceSuffix(TDistType T);
/** The unit of a speed ("kph", "mph", "meters per hour"). */
QString DistSpeedUnit(TDistType T);
/** The factor that converts a distance in @p From to @p To. */
double DistFactor(TDistType From, TDistType To);

/** A distance with its unit; Quant -1 means no distance given. */
class TDistWrap
{
public:
    /** No distance, in meters (metric system) or miles (imperial). */
    TDistWrap();
    TDistWrap(double vQuant, TDistType vMetric) : Quant(vQuant), DMetric(vMetric) {}

    /** "2.5 km", "1 mile"; only the plural unit name when no distance is given. */
    QString GetString() const;
    /** The distance in unit @p DT; -1 when none is given. */
    double GetQuantIn(TDistType DT) const;

    /** Element "DistWrap" with "Q" and "M". */
    std::unique_ptr<XMLNode> CopyToXML() const;
    void CopyFromXML(const XMLNode &X);

    bool operator==(const TDistWrap &) const = default;

    double Quant = -1;
    TDistType DMetric = tdtMeters;
};

/** A weight notation as typed, with its unit. */
class TWeightWrap
{
public:
    /** Empty, in kilograms (metric system) or pounds (imperial). */
    TWeightWrap();
    TWeightWrap(QString vQuant, TWeightType vMetric) : Quant(std::move(vQuant)), WMetric(vMetric) {}

    /** "kg" or "lbs". */
    QString GetMetricStr() const;
    /** The notation, a blank and the unit. */
    QString GetString() const;

    /** Element "WeightWrap"; "Q" is always written with a point. */
    std::unique_ptr<XMLNode> CopyToXML() const;
    /** Reads "Q" back with the user's decimal character. */
    void CopyFromXML(const XMLNode &X);

    bool operator==(const TWeightWrap &) const = default;

    QString Quant;
    TWeightType WMetric = tdtKG;
};

QString WeightUnitText(TWeightType T);
/** The unit of the user's measurement system. */
TWeightType CurrentWeightUnit();
TDistType CurrentDistUnit();

/** Highest repetition count of the strength curve. */
constexpr int MaxRepMaxReps = 20;
/** Entry r (1 to 20) is the fraction of the 1RM that can be lifted r times; entry 0 is unused. */
using TRepMaxTable = std::array<double, MaxRepMaxReps + 1>;

namespace detail {

/** e^x for the small arguments of the strength curve, evaluated by the compiler. */
constexpr double ConstExp(double x)
{
    // e^x = (e^(x/2^k))^(2^k): halve until the series converges fast, then square back.
    int halvings = 0;
    long double y = x;
    while (y > 0.125L || y < -0.125L) {
        y /= 2;
        ++halvings;
    }
    long double term = 1, sum = 1;
    for (int n = 1; n < 30; ++n) {
        term *= y / n;
        sum += term;
    }
    for (int i = 0; i < halvings; ++i)
        sum *= sum;
    return double(sum);
}

constexpr TRepMaxTable MakeRepMaxTable()
{
    TRepMaxTable table{};
    for (int r = 1; r <= MaxRepMaxReps; ++r)
        table[size_t(r)] = r <= 7 ? (102.78 - 2.78 * r) / 100 : (41.9 * ConstExp(-0.055 * r) + 53.3) / 100;
    return table;
}

} // namespace detail

/**
 * The strength curve, fixed when the program is built: for r up to 7
 * (102.78 - 2.78 r) / 100, beyond (41.9 e^(-0.055 r) + 53.3) / 100.
 */
inline constexpr TRepMaxTable RepMaxTable = detail::MakeRepMaxTable();
static_assert(RepMaxTable[1] == 1.0, "100%1RM is the 1RM");

/**
 * A weight notation: a sum of terms (100, 80%1RM, 85%5RM, 5RM). With @p N 0
 * the absolute weight, with @p N 1 to 20 the weight as a percentage of the
 * N-rep maximum. @p Reference is the 1RM in the weight's unit, -1 when
 * unknown. -1 for anything invalid or not computable.
 */
double EvaluateWeight(const QString &Text, int N, double Reference);
/**
 * A repetition notation: a sum of whole numbers and percentages of
 * @p MaxReps (50%, 50%MR). -1 when invalid.
 */
int EvaluateReps(const QString &Text, int MaxReps);

/** How a weight notation depends on the lifter's maximum. */
enum TWeightNotation {
    wnAbsolute, ///< a weight of its own (100, 50+2.5), also 0
    wnRelative, ///< only a share of the maximum (80%1RM, 5RM); also an invalid text
    wnMixed,    ///< both (5RM+10), or a sum below zero
};
TWeightNotation ClassifyWeight(const QString &Text);
/** The percentages of the 2RM for maxima of 1000 and 100 differ: a weight of its own is in it. */
bool DependsOnMaximum(const QString &Text);

/** The seconds of one repetition of a tempo (3010 gives 4): the sum of its digits 1 to 9. */
int TempoSeconds(QStringView Tempo);

/** Pounds to kilograms divide by 2.2, kilograms to pounds multiply by 2.2. */
double ConvertWeight(double Value, TWeightType From, TWeightType To);
/**
 * The 1RM of @p WeightText (a plain number) lifted @p Reps times (1 to 20),
 * in @p WantedUnit; -1 when the text is no number or @p Reps is out of range.
 */
double Estimate1RM(const QString &WeightText, TWeightType Unit, int Reps, TWeightType WantedUnit);

/** "05:30 per km"; empty without a distance or time, or at 24 hours or more per unit. */
QString PaceText(const TDistWrap &Dist, int Seconds);
/** "12.5 kph"; empty without a distance or time. */
QString SpeedText(const TDistWrap &Dist, int Seconds);

/** Dated record kinds of the training log. */
constexpr int32_t UDCKind = 118;      ///< a user-defined column, keyed by its ID
constexpr int32_t ColMapKind = 119;   ///< the default column layout, key 79
constexpr int32_t WorkoutsKind = 120; ///< the day's logged workouts
constexpr int32_t PRKind = 121;       ///< the day's personal records
constexpr int32_t TrainOptKind = 122; ///< the training options, key 20

/** Case-insensitive comparison folding only the letters A to Z. */
int CompareTextAscii(QStringView A, QStringView B);
inline bool SameTextAscii(QStringView A, QStringView B)
{
    return CompareTextAscii(A, B) == 0;
}

} // namespace korvane
