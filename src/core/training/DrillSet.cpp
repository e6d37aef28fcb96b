/*
 * Implements workout lines: the user-defined column values every line kind carries, the stored
 * "DSet" form of a set line, and the figures derived from one set line. A set line finds its
 * exercise by ID through FindDrill. The measurement kind decides which fields ClearFields keeps
 * and which figures apply. Weight and repetition notations are evaluated first without a
 * reference, then against a usable record's 1RM or repetitions. The string methods format those
 * numbers and give empty text, or the weight as typed, where there is none.
 */
#include "DrillSet.h"

#include "DrillPR.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/storage/XMLData.h"

#include <cmath>

namespace korvane {

bool UsablePR(const TDrillPR *PR)
{
    // ResolvesWeights asks for 1 to MaxRepMaxReps repetitions; a null record is never usable.
    return PR && PR->ResolvesWeights();
}

// ---------------------------------------------------------------------------
// TWLine

QString TWLine::GetUDCVal(const QString &ColName) const
{
    for (const TUDCVal &v : UDCValues) {
        // The comparison ignores ASCII letter case, and with duplicate names the first one wins.
        if (SameTextAscii(v.ColName, ColName))
            return v.ColValue;
    }
    return {};
}

void TWLine::SetUDCVal(const QString &ColName, const QString &Value)
{
    for (TUDCVal &v : UDCValues) {
        if (SameTextAscii(v.ColName, ColName)) {
            v.ColValue = Value;
            return;
        }
    }
    // A new name goes to the end, which keeps the order the values are written in.
    UDCValues.append({ColName, Value});
}

void TWLine::WriteUDCValues(XMLNode &X) const
{
    if (UDCValues.isEmpty())
        return;
    // Each value becomes a "u" child carrying ColName and ColVal attributes.
    XMLNode *list = X.AddNode(QStringLiteral("UDCS"));
    for (const TUDCVal &v : UDCValues) {
        XMLNode *u = list->AddNode(QStringLiteral("u"));
        u->AddAttr(QStringLiteral("ColName"), v.ColName);
        u->AddAttr(QStringLiteral("ColVal"), v.ColValue);
    }
}

void TWLine::ReadUDCValues(const XMLNode &X)
{
    // Clearing first means a node without "UDCS" leaves the line with no values.
    UDCValues.clear();
    const XMLNode *list = X.FindNode(u"UDCS");
    if (!list)
        return;
    for (const auto &u : list->Children)
        UDCValues.append({u->GetAttrS(u"ColName"), u->GetAttrS(u"ColVal")});
}

// ---------------------------------------------------------------------------
// Stored form

std::unique_ptr<XMLNode> TDrillSet::CopyToXML() const
{
    // Works on a copy, so the stored form leaves out the fields the measurement ignores while the
    // line itself keeps them.
    TDrillSet line(*this);
    line.ClearFields();

    auto x = std::make_unique<XMLNode>(QStringLiteral("DSet"));
    // Attributes at -1 or empty are left out, and CopyFromXML restores exactly those defaults. The
    // side, weight and distance are always written.
    if (line.WDrillID != -1)
        x->AddAttrI(QStringLiteral("DID"), line.WDrillID);
    if (line.WSets != -1)
        x->AddAttrI(QStringLiteral("Sets"), line.WSets);
    if (!line.WReps.isEmpty())
        x->AddAttr(QStringLiteral("Reps"), line.WReps);
    if (!line.WTempo.isEmpty())
        x->AddAttr(QStringLiteral("Tempo"), line.WTempo);
    if (line.WDuration != -1)
        x->AddAttrI(QStringLiteral("Dur"), line.WDuration);
    if (line.WRest != -1)
        x->AddAttrI(QStringLiteral("Rest"), line.WRest);
    if (!line.WNotes.isEmpty())
        x->AddAttr(QStringLiteral("Notes"), line.WNotes);
    x->AddAttrI(QStringLiteral("Limb"), line.WLimb);
    x->AddNode(line.WWeight.CopyToXML());
    x->AddNode(line.WDist.CopyToXML());
    line.WriteUDCValues(*x);
    return x;
}

void TDrillSet::CopyFromXML(const XMLNode &X)
{
    RequireName(X, u"DSet");
    WDrillID = ReadInt(X, u"DID", -1);
    WSets = ReadInt(X, u"Sets", -1);
    WReps = X.GetAttrS(u"Reps");
    WTempo = X.GetAttrS(u"Tempo");
    WDuration = ReadInt(X, u"Dur", -1);
    WRest = ReadInt(X, u"Rest", -1);
    WNotes = X.GetAttrS(u"Notes");
    WLimb = TLimb(ReadOrdinal(X, u"Limb", lBiLateral, lBiLateral));
    if (const XMLNode *w = X.FindNode(u"WeightWrap"))
        WWeight.CopyFromXML(*w);
    if (const XMLNode *d = X.FindNode(u"DistWrap"))
        WDist.CopyFromXML(*d);
    // Replaces the line's column values with the stored ones.
    ReadUDCValues(X);
}

// ---------------------------------------------------------------------------
// Line state

const TDrill *TDrillSet::Drill() const
{
    // The -1 check skips the lookup for a line without an exercise.
    return WDrillID == -1 ? nullptr : FindDrill(WDrillID);
}

void TDrillSet::ClearFields()
{
    const TDrill *drill = Drill();
    // Without an exercise nothing is cleared, and tdmNone keeps everything.
    if (!drill)
        return;
    const TDM kind = drill->DrillTDM;
    const bool keepWeight = kind == tdmNone || kind == tdmWeight;
    const bool keepDistance = kind == tdmNone || kind == tdmDistanceTime || kind == tdmDistance;
    const bool keepTime = kind == tdmNone || kind == tdmTime || kind == tdmDistanceTime;
    const bool keepTempo = kind == tdmNone || kind == tdmWeight || kind == tdmReps;
    // Example: tdmReps clears the weight, the distance and the duration, and keeps the tempo.
    // Sets, repetitions, rest and notes are never cleared.
    if (!keepWeight)
        WWeight.Quant.clear();
    if (!keepDistance)
        WDist.Quant = -1;
    if (!keepTime)
        WDuration = -1;
    if (!keepTempo)
        WTempo.clear();
}

bool TDrillSet::operator==(const TDrillSet &Other) const
{
    // Column values compare in order, so the same values in another order differ.
    return UDCValues == Other.UDCValues && WDrillID == Other.WDrillID && WLimb == Other.WLimb && WSets == Other.WSets
           && WReps == Other.WReps && WWeight == Other.WWeight && WTempo == Other.WTempo && WDist == Other.WDist
           && WDuration == Other.WDuration && WRest == Other.WRest && WNotes == Other.WNotes;
}

bool TDrillSet::IsEmpty() const
{
    // Sets, repetitions and weight do not count; a line with only these filled is still empty.
    return WDrillID == -1 && WNotes.isEmpty() && UDCValues.isEmpty();
}

// ---------------------------------------------------------------------------
// Calculations

int TDrillSet::CalculateReps(const TDrillPR *PR) const
{
    const TDrill *drill = Drill();
    if (!drill)
        return -1;
    // A positive result without a reference (-1) is used as it is.
    int reps = EvaluateReps(WReps, -1);
    if (reps > 0)
        return reps;
    // Only repetition exercises fall back on the record, and only on its PRReps; this works even
    // when the record cannot resolve weights. A result of zero or less gives -1.
    if (drill->DrillTDM == tdmReps && PR) {
        reps = EvaluateReps(WReps, PR->PRReps);
        if (reps > 0)
            return reps;
    }
    return -1;
}

double TDrillSet::CalculateWeight(const TDrillPR *PR) const
{
    // The absolute reading comes first. The record's 1RM, in the line's unit, is used only when
    // that reading fails and the weight text is not empty.
    double weight = EvaluateWeight(WWeight.Quant, 0, -1);
    if (weight >= 0)
        return weight;
    if (UsablePR(PR) && !WWeight.Quant.isEmpty()) {
        weight = EvaluateWeight(WWeight.Quant, 0, PR->Get1RM(WWeight.WMetric));
        if (weight >= 0)
            return weight;
    }
    return -1;
}

QString TDrillSet::ReturnWeight() const
{
    // Notations that depend on a maximum and positive absolute weights get their unit from
    // GetString. Anything else, such as zero or text that does not parse, is returned as typed.
    if (DependsOnMaximum(WWeight.Quant) || EvaluateWeight(WWeight.Quant, 0, -1) > 0)
        return WWeight.GetString();
    return WWeight.Quant;
}

QString TDrillSet::CalculateWeightStr(const TDrillPR *PR) const
{
    // Without a usable record or a weight text, the result matches ReturnWeight. A resolved weight
    // shows three decimals and the line's unit.
    if (!UsablePR(PR) || WWeight.Quant.isEmpty())
        return ReturnWeight();
    double weight = EvaluateWeight(WWeight.Quant, 0, -1);
    if (weight < 0)
        weight = EvaluateWeight(WWeight.Quant, 0, PR->Get1RM(WWeight.WMetric));
    if (weight < 0)
        return ReturnWeight();
    return FormatUserNumber(weight, 3) + u' ' + WWeight.GetMetricStr();
}

double TDrillSet::CalculatePNRM(int N, const TDrillPR *PR) const
{
    if (EvaluateWeight(WWeight.Quant, 0, -1) < 0) {
        // Purely relative notations carry their percentage themselves.
        const double p1 = EvaluateWeight(WWeight.Quant, N, 1000);
        const double p2 = EvaluateWeight(WWeight.Quant, N, 100);
        return std::fabs(p1 - p2) <= 0.0001 ? p1 : -1;
    }
    // An absolute weight needs the record's 1RM to become a percentage.
    if (!UsablePR(PR))
        return -1;
    return EvaluateWeight(WWeight.Quant, N, PR->Get1RM(WWeight.WMetric));
}

QString TDrillSet::CalculatePNRMStr(int N, const TDrillPR *PR) const
{
    const double p = CalculatePNRM(N, PR);
    // Example: 85 with N 5 gives "85%5RM"; the percentage is rounded to whole numbers.
    if (p == -1)
        return {};
    const QString percent = FormatUserNumber(p, 0) + u'%';
    return N == 1 ? percent : percent + QString::number(N) + QStringLiteral("RM");
}

double TDrillSet::CalculateVolume(const TDrillPR *PR) const
{
    const TDrill *drill = Drill();
    // Only weight and repetition exercises have a volume, and they need repetitions and a positive
    // set count.
    if (!drill || (drill->DrillTDM != tdmWeight && drill->DrillTDM != tdmReps))
        return -1;
    const int reps = CalculateReps(PR);
    if (reps == -1 || WSets <= 0)
        return -1;
    // Example: 10 repetitions × 3 sets gives 30. For a weight exercise, 100 kg × 5 × 3 gives 1500.
    if (drill->DrillTDM == tdmReps)
        return double(reps) * WSets;
    const double weight = CalculateWeight(PR);
    if (weight == -1)
        return -1;
    return weight * reps * WSets;
}

QString TDrillSet::CalculateVolumeStr(const TDrillPR *PR) const
{
    const TDrill *drill = Drill();
    const double volume = CalculateVolume(PR);
    if (!drill || volume == -1)
        return {};
    if (drill->DrillTDM == tdmReps)
        return QString::number(qint64(volume)) + QStringLiteral(" reps");
    return FormatUserNumber(volume, 0) + u' ' + WWeight.GetMetricStr();
}

int TDrillSet::CalculateTUT(const TDrillPR *PR) const
{
    const int reps = CalculateReps(PR);
    if (reps == -1)
        return -1;
    // Example: a tempo of 4 seconds per repetition, 10 repetitions and 3 sets gives 120. Zero sets
    // gives 0.
    const int perRep = TempoSeconds(WTempo);
    // Any negative count of sets is "not given", not a negative time.
    return WSets < 0 ? reps * perRep : reps * perRep * WSets;
}

QString TDrillSet::CalculateTUTStr(const TDrillPR *PR) const
{
    const TDrill *drill = Drill();
    // CalculateTUT does not check the kind, so the restriction to weight and repetition exercises
    // lives here.
    if (!drill || (drill->DrillTDM != tdmWeight && drill->DrillTDM != tdmReps))
        return {};
    const int tut = CalculateTUT(PR);
    return tut == -1 ? QString() : QString::number(tut);
}

void TDrillSet::FixMetrics()
{
    // The unit is reset only when the weight text neither evaluates absolutely nor depends on a
    // maximum.
    if (EvaluateWeight(WWeight.Quant, 0, -1) == -1 && !DependsOnMaximum(WWeight.Quant))
        WWeight.WMetric = CurrentWeightUnit();
}

} // namespace korvane
