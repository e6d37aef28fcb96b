/*
 * Converts and formats the training log's distances and weights, and evaluates the typed weight
 * and repetition notations. Distance names and conversion factors come from two tables indexed by
 * the TDistType ordinal. The wrap types write their quantity and unit ordinal to XML and read them
 * back, falling back to the user's measurement system when no unit is stored. EvaluateWeight
 * splits a notation into signed terms and passes each to EvaluateWeightTerm, which resolves plain
 * numbers, percentages of an N-rep maximum and N-rep maxima through RepMaxTable. ClassifyWeight
 * and DependsOnMaximum probe EvaluateWeight with chosen references, and failures come back as -1
 * or an empty string rather than exceptions.
 */
#include "TrainUtils.h"

#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <cmath>
#include <limits>
#include <optional>

namespace korvane {

namespace {

// The four spellings of one distance unit: singular, plural, the word after " per " in a pace, and
// the speed unit.
struct TDistNames
{
    const char16_t *Singular;
    const char16_t *Plural;
    const char16_t *Pace;
    const char16_t *Speed;
};

// Rows follow the TDistType ordinals, so this order must match the enum's values.
constexpr std::array<TDistNames, DistTypeCount> DistNames = {{
    {u"mile", u"miles", u"mile", u"mph"},
    {u"foot", u"feet", u"foot", u"feet per hour"},
    {u"yard", u"yards", u"yard", u"yards per hour"},
    {u"inch", u"inches", u"inch", u"in per hour"},
    {u"meter", u"meters", u"meter", u"meters per hour"},
    {u"km", u"km", u"km", u"kph"},
    {u"cm", u"cm", u"cm", u"cm per hour"},
}};

// Row: the value's unit; column: the wanted unit. These are the published
// decimal constants, not factors derived from one another, so that a value
// converts exactly as it always has. Feet to yards divides by 3 instead.
constexpr double DistFactors[DistTypeCount][DistTypeCount] = {
    //   miles          feet        yards        inches       meters     km          cm
    {1, 5280, 1760, 63360, 1609.344, 1.609344, 160934.4},                 // miles
    {0.0001893939, 1, 1.0 / 3.0, 12, 0.3048, 0.0003048, 30.48},           // feet
    {0.0005681818, 3, 1, 36, 0.9144, 0.0009144, 91.44},                   // yards
    {0.00001578283, 0.08333333, 0.02777778, 1, 0.0254, 0.0000254, 2.54},  // inches
    {0.0006213712, 3.28084, 1.093613, 39.37008, 1, 0.001, 100},           // meters
    {0.6213712, 3280.84, 1093.613, 39370.08, 1000, 1, 100000},            // km
    {0.000006213712, 0.0328084, 0.01093613, 0.3937008, 0.01, 0.00001, 1}, // cm
};

// An ordinal outside 0 to 6 falls back to the meters row; for example 9 gives row 4, "meter".
const TDistNames &NamesOf(TDistType T)
{
    const int i = int(T);
    return DistNames[size_t(i >= 0 && i < DistTypeCount ? i : int(tdtMeters))];
}

// Only the ASCII digits 0 to 9 count.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Comma and point are both taken, so the number part is cut off whichever decimal character was
// typed; ParseUserNumber then reads it.
bool IsNumberChar(QChar c)
{
    return c == u',' || c == u'.' || IsDigit(c);
}

/** One term of a weight notation, or none when it is invalid. */
std::optional<double> EvaluateWeightTerm(const QString &Term, double Reference)
{
    // The leading run of digits, commas and points is the number and the rest is the suffix;
    // EvaluateWeight starts its first term with "0", so "80%1RM" arrives here as "080%1RM".
    qsizetype numberEnd = 0;
    while (numberEnd < Term.size() && IsNumberChar(Term.at(numberEnd)))
        ++numberEnd;
    const QString suffix = Term.mid(numberEnd);

    double number = 0;
    try {
        // A number ParseUserNumber rejects makes the term invalid, so the caller sees -1 instead
        // of the exception.
        number = ParseUserNumber(Term.left(numberEnd));
    } catch (const EConvertError &) {
        return std::nullopt;
    }
    if (suffix.isEmpty())
        return number;
    // A bare percent names no maximum to take it of.
    if (suffix == u"%")
        return std::nullopt;

    const TRepMaxTable &table = RepMaxTable;
    // Form "<p>%<n>RM": p percent of the n-rep maximum, which is table[n] times the 1RM. Example:
    // "80%5RM" with Reference 100 uses table[5] = (102.78 - 13.9) / 100 = 0.8888, giving 80 *
    // 0.8888 * 100 / 100 = 71.104.
    if (suffix.startsWith(u'%')) {
        qsizetype digitsEnd = 1;
        while (digitsEnd < suffix.size() && IsDigit(suffix.at(digitsEnd)))
            ++digitsEnd;
        bool ok = false;
        const int n = suffix.mid(1, digitsEnd - 1).toInt(&ok);
        if (!ok || suffix.mid(digitsEnd).toUpper() != u"RM")
            return std::nullopt;
        // The repetitions must lie on the strength curve and the 1RM must be known and positive;
        // the negated comparison also rejects NaN.
        if (n < 1 || n > MaxRepMaxReps || !(Reference > 0))
            return std::nullopt;
        return number * table[size_t(n)] * Reference / 100;
    }
    // Form "<n>RM": the n-rep maximum itself, so n must be a whole number. Example: "5RM" with
    // Reference 100 gives 0.8888 * 100 = 88.88.
    if (suffix.toUpper() == u"RM") {
        if (number != std::trunc(number) || number < 1 || number > MaxRepMaxReps || !(Reference > 0))
            return std::nullopt;
        return table[size_t(number)] * Reference;
    }
    // Any other suffix, such as "kg", makes the term invalid.
    return std::nullopt;
}

/** @p P / 100 rounded to the nearest integer, halves to the even neighbour (P >= 0). */
qint64 HundredthRoundedEven(qint64 P)
{
    // Works on whole hundredths, so a percentage of a count rounds without floating-point error.
    // Example: P 250 gives whole 2 and rest 50, and 2 is even, so 2; P 350 gives 4; P 251 gives 3.
    const qint64 whole = P / 100;
    const qint64 rest = P % 100;
    if (rest > 50 || (rest == 50 && (whole & 1) != 0))
        return whole + 1;
    return whole;
}

} // namespace

// ---------------------------------------------------------------------------
// Distances

QString DistUnitSingular(TDistType T)
{
    return QString::fromUtf16(NamesOf(T).Singular);
}

QString DistUnitPlural(TDistType T)
{
    return QString::fromUtf16(NamesOf(T).Plural);
}

QString DistPaceSuffix(TDistType T)
{
    return QString::fromUtf16(NamesOf(T).Pace);
}

QString DistSpeedUnit(TDistType T)
{
    return QString::fromUtf16(NamesOf(T).Speed);
}

double DistFactor(TDistType From, TDistType To)
{
    // Example: DistFactor(tdtMiles, tdtKM) is 1.609344.
    return DistFactors[int(From)][int(To)];
}

TDistType CurrentDistUnit()
{
    // Metric users get meters and everyone else miles; this is also the unit of a new TDistWrap
    // and the fallback for a stored distance with no unit.
    return Configurator().MetricSystem() == msMetric ? tdtMeters : tdtMiles;
}

TDistWrap::TDistWrap() : DMetric(CurrentDistUnit()) {}

QString TDistWrap::GetString() const
{
    // -1 means no distance was given, so only the unit's plural name is shown.
    if (Quant == -1)
        return DistUnitPlural(DMetric);
    // Only a quantity of exactly 1 takes the singular name, so 0.5 and 2 both read with the
    // plural.
    return FormatUserNumber(Quant, 4) + u' ' + (Quant == 1 ? DistUnitSingular(DMetric) : DistUnitPlural(DMetric));
}

double TDistWrap::GetQuantIn(TDistType DT) const
{
    if (Quant == -1)
        return -1;
    // Example: 30 feet gives 10 yards.
    if (DMetric == tdtFeet && DT == tdtYards)
        return Quant / 3;
    // Example: 2 miles in km is 2 * 1.609344 = 3.218688.
    return Quant * DistFactor(DMetric, DT);
}

std::unique_ptr<XMLNode> TDistWrap::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("DistWrap"));
    // Quant is written even when it is -1; an absent Q also reads back as -1, so both forms mean
    // no distance.
    x->AddAttrF(QStringLiteral("Q"), Quant);
    x->AddAttrI(QStringLiteral("M"), DMetric);
    return x;
}

void TDistWrap::CopyFromXML(const XMLNode &X)
{
    // A missing Q reads as no distance; an unreadable Q or an M outside 0 to 6 makes the whole
    // record unreadable.
    Quant = ReadReal(X, u"Q", -1);
    DMetric = TDistType(ReadOrdinal(X, u"M", DistTypeCount - 1, CurrentDistUnit()));
}

// ---------------------------------------------------------------------------
// Weights

QString WeightUnitText(TWeightType T)
{
    // Every value other than tdtLBS reads as "kg".
    return T == tdtLBS ? QStringLiteral("lbs") : QStringLiteral("kg");
}

TWeightType CurrentWeightUnit()
{
    return Configurator().MetricSystem() == msMetric ? tdtKG : tdtLBS;
}

TWeightWrap::TWeightWrap() : WMetric(CurrentWeightUnit()) {}

QString TWeightWrap::GetMetricStr() const
{
    return WeightUnitText(WMetric);
}

QString TWeightWrap::GetString() const
{
    // Quant is the notation as typed, for example "5RM+10", not a number, so it is shown
    // unchanged.
    return Quant + u' ' + GetMetricStr();
}

std::unique_ptr<XMLNode> TWeightWrap::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("WeightWrap"));
    // Quant is copied first because replace works in place and this method is const; writing the
    // point keeps the stored form independent of the user's decimal character.
    QString q = Quant;
    x->AddAttr(QStringLiteral("Q"), q.replace(u',', u'.'));
    x->AddAttrI(QStringLiteral("M"), WMetric);
    return x;
}

void TWeightWrap::CopyFromXML(const XMLNode &X)
{
    Quant = X.GetAttrS(u"Q");
    // Only a comma setting needs the swap, because the stored form always uses the point.
    if (Configurator().FloatingChar() == u',')
        Quant.replace(u'.', u',');
    // tdtKG is the last ordinal, so only 0 and 1 are accepted.
    WMetric = TWeightType(ReadOrdinal(X, u"M", tdtKG, CurrentWeightUnit()));
}

double ConvertWeight(double Value, TWeightType From, TWeightType To)
{
    if (From == To)
        return Value;
    // A fixed factor of 2.2. Example: 100 kg gives 220 lbs, and 220 lbs gives 100 kg.
    return To == tdtLBS ? Value * 2.2 : Value / 2.2;
}

double Estimate1RM(const QString &WeightText, TWeightType Unit, int Reps, TWeightType WantedUnit)
{
    // Example: 100 lifted 5 times gives 100 / 0.8888, about 112.51, before the unit conversion.
    if (Reps < 1 || Reps > MaxRepMaxReps)
        return -1;
    double weight = 0;
    try {
        weight = ParseUserNumber(WeightText);
    } catch (const EConvertError &) {
        return -1;
    }
    return ConvertWeight(weight / RepMaxTable[size_t(Reps)], Unit, WantedUnit);
}

// ---------------------------------------------------------------------------
// Notations

double EvaluateWeight(const QString &Text, int N, double Reference)
{
    QString text = Text;
    // Blanks are dropped first, so "80 % 1RM" reads like "80%1RM".
    text.remove(u' ');
    if (text.isEmpty() || N < 0 || N > MaxRepMaxReps)
        return -1;

    QString term = QStringLiteral("0"); // so that "100" and ".5" read as numbers
    double sum = 0;
    bool minus = false;
    // Adds the current term with the sign that came before it; one invalid term fails the whole
    // notation.
    auto addTerm = [&]() {
        const std::optional<double> value = EvaluateWeightTerm(term, Reference);
        if (!value)
            return false;
        sum += minus ? -*value : *value;
        return true;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar upper = c.toUpper();
        // M and R in either case join the term, so "5rm" is read; the suffix check in
        // EvaluateWeightTerm decides whether the letters make sense.
        if (IsNumberChar(upper) || upper == u'%' || upper == u'M' || upper == u'R') {
            term += c;
        } else if (c == u'+' || c == u'-') {
            // A sign needs a term before it and something after it. "+5" adds the starting "0" and
            // is valid, "-5" gives -5, while "5+" and "5+-3" give -1.
            if (term.isEmpty() || !addTerm() || i == text.size() - 1)
                return -1;
            minus = c == u'-';
            term.clear(); // not "0": two signs in a row are invalid
        } else {
            return -1;
        }
    }
    // Adds the last term, the one that no sign follows.
    if (!term.isEmpty() && !addTerm())
        return -1;

    // N 0 asks for the weight itself; a negative sum is returned as it is, so ClassifyWeight does
    // not count it as absolute.
    if (N == 0)
        return sum;
    if (!(Reference > 0))
        return -1;
    // Otherwise the sum is a percentage of the N-rep maximum. Example: "80" with N 5 and Reference
    // 100 gives 80 / 88.88 * 100, about 90.0.
    const double maximum = RepMaxTable[size_t(N)] * Reference;
    if (maximum == 0)
        return -1;
    return sum / maximum * 100;
}

int EvaluateReps(const QString &Text, int MaxReps)
{
    QString text = Text;
    text.remove(u' ');
    if (text.isEmpty())
        return -1;

    QString term = QStringLiteral("0");
    qint64 sum = 0;
    bool minus = false;
    int skip = 0;
    // toInt fails on a term that does not fit in an int, so an oversized term fails instead of
    // wrapping.
    auto termValue = [&term](qint64 &value) {
        if (term.isEmpty())
            return false;
        bool ok = false;
        value = term.toInt(&ok);
        return ok;
    };
    // The running sum is kept in 64 bits and checked after each addition, so the result always
    // fits the int that is returned.
    auto add = [&](qint64 value) {
        sum += minus ? -value : value;
        return sum >= std::numeric_limits<int>::min() && sum <= std::numeric_limits<int>::max();
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (skip > 0) {
            --skip;
            continue;
        }
        const QChar c = text.at(i);
        qint64 value = 0;
        if (IsDigit(c)) {
            term += c;
        } else if (c == u'+' || c == u'-') {
            if (!termValue(value) || i == n - 1 || !add(value))
                return -1;
            minus = c == u'-';
            term.clear();
        } else if (c == u'%') {
            if (i == 0 || !termValue(value))
                return -1;
            // An optional "MR" after the percent is skipped; "M" followed by anything but "R"
            // fails, and a lone trailing "M" reaches the last branch of the loop and fails there.
            if (n - 1 - i >= 2 && text.at(i + 1).toUpper() == u'M') {
                if (text.at(i + 2).toUpper() != u'R')
                    return -1;
                skip = 2;
            }
            // Without a known maximum a percentage cannot be computed.
            if (MaxReps <= 0)
                return -1;
            // The result is put back as text, so it is added like any other term at the next sign
            // or at the end.
            term = QString::number(HundredthRoundedEven(value * MaxReps));
        } else {
            return -1;
        }
    }
    if (!term.isEmpty()) {
        qint64 value = 0;
        if (!termValue(value) || !add(value))
            return -1;
    }
    return int(sum);
}

bool DependsOnMaximum(const QString &Text)
{
    // Evaluates as a percentage of the 2RM for 1RMs of 1000 and 100; a purely relative notation
    // gives the same percentage for both, while a fixed weight does not. Example: "10" gives 10 /
    // 972.2 * 100, about 1.03, against about 10.29. An invalid text gives -1 twice and so false.
    return std::fabs(EvaluateWeight(Text, 2, 1000) - EvaluateWeight(Text, 2, 100)) > 0.0001;
}

TWeightNotation ClassifyWeight(const QString &Text)
{
    // Reference -1 makes every term that refers to a maximum invalid, so only notations made of
    // plain numbers reach 0 or more here.
    if (EvaluateWeight(Text, 0, -1) >= 0)
        return wnAbsolute;
    return DependsOnMaximum(Text) ? wnMixed : wnRelative;
}

int TempoSeconds(QStringView Tempo)
{
    int seconds = 0;
    // Only the digits 1 to 9 count; 0 and other characters such as "X" add nothing.
    for (const QChar c : Tempo) {
        if (c >= u'1' && c <= u'9')
            seconds += c.unicode() - u'0';
    }
    return seconds;
}

// ---------------------------------------------------------------------------
// Pace and speed

QString PaceText(const TDistWrap &Dist, int Seconds)
{
    if (Dist.Quant <= 0 || Seconds <= 0)
        return {};
    // Seconds per unit, cut to whole seconds. Example: 1650 seconds over 5 km gives 330, shown as
    // 05:30 per km.
    const double perUnit = std::trunc(Seconds / Dist.Quant);
    if (perUnit >= 86400)
        return {};
    return FormatMinSec(SecondsToTime(int(perUnit))) + QStringLiteral(" per ") + DistPaceSuffix(Dist.DMetric);
}

QString SpeedText(const TDistWrap &Dist, int Seconds)
{
    if (Dist.Quant <= 0 || Seconds <= 0)
        return {};
    // Distance per hour. Example: 10 km in 2880 seconds gives 10 / 0.8 = 12.5 kph.
    return FormatUserNumber(Dist.Quant / (Seconds / 3600.0), 2) + u' ' + DistSpeedUnit(Dist.DMetric);
}

// ---------------------------------------------------------------------------

int CompareTextAscii(QStringView A, QStringView B)
{
    // Folds only A to Z to lower case, so accented letters and other scripts compare by their
    // UTF-16 code units.
    auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    };
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = fold(A.at(i));
        const char16_t b = fold(B.at(i));
        if (a != b)
            return a < b ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

} // namespace korvane
