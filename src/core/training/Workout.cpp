/*
 * Stores, copies and totals a workout, an ordered list of lines that are each either a section or
 * an exercise set. A section sets a repeat factor for the sets after it, until a set with no
 * exercise (WDrillID -1) ends that run. Walk and ForEachRepeatedLine apply the factor when they
 * sum volume, lifts, time under tension and intensity, and they look up the personal record in
 * effect for each line. The XML form leaves out trailing empty set lines, and reading rebuilds
 * each line from its element name. Weights can also be rounded to a minimum plus whole increments.
 */
#include "Workout.h"

#include "DrillPR.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

namespace korvane {

// ---------------------------------------------------------------------------
// TWSection

std::unique_ptr<XMLNode> TWSection::CopyToXML() const
{
    // Fields at -1 and empty Notes are left out; CopyFromXML reads an absent one back as -1 or
    // empty, so the round trip keeps them.
    auto x = std::make_unique<XMLNode>(QStringLiteral("WSec"));
    x->AddAttr(QStringLiteral("Name"), Name);
    if (Duration != -1)
        x->AddAttrI(QStringLiteral("Dur"), Duration);
    if (Reps != -1)
        x->AddAttrI(QStringLiteral("Reps"), Reps);
    if (Rest != -1)
        x->AddAttrI(QStringLiteral("Rest"), Rest);
    if (!Notes.isEmpty())
        x->AddAttr(QStringLiteral("Notes"), Notes);
    WriteUDCValues(*x);
    return x;
}

void TWSection::CopyFromXML(const XMLNode &X)
{
    Name = X.GetAttrS(u"Name");
    Duration = ReadInt(X, u"Dur", -1);
    Reps = ReadInt(X, u"Reps", -1);
    Rest = ReadInt(X, u"Rest", -1);
    Notes = X.GetAttrS(u"Notes");
    ReadUDCValues(X);
}

bool TWSection::operator==(const TWSection &Other) const
{
    return UDCValues == Other.UDCValues && Name == Other.Name && Duration == Other.Duration && Reps == Other.Reps
           && Rest == Other.Rest && Notes == Other.Notes;
}

// ---------------------------------------------------------------------------
// TWorkout: lines

TWorkout::TWorkout(const TWorkout &Other)
    : WID(Other.WID),
      Name(Other.Name),
      WDate(Other.WDate),
      TOD(Other.TOD),
      MET(Other.MET),
      METName(Other.METName),
      Duration(Other.Duration),
      Notes(Other.Notes),
      WCols(Other.WCols)
{
    // Lines are held by unique_ptr, so each one is cloned to give the copy lines of its own.
    WSets.reserve(Other.WSets.size());
    for (const auto &line : Other.WSets)
        WSets.push_back(line->Clone());
}

TWorkout &TWorkout::operator=(const TWorkout &Other)
{
    if (this != &Other)
        *this = TWorkout(Other);
    return *this;
}

TDrillSet *TWorkout::SetAt(int Index) const
{
    // Returns null for an index out of range or for a section, so callers can probe any index.
    if (Index < 0 || Index >= LineCount() || WSets[size_t(Index)]->IsSection())
        return nullptr;
    return static_cast<TDrillSet *>(WSets[size_t(Index)].get());
}

TWSection *TWorkout::SectionAt(int Index) const
{
    if (Index < 0 || Index >= LineCount() || !WSets[size_t(Index)]->IsSection())
        return nullptr;
    return static_cast<TWSection *>(WSets[size_t(Index)].get());
}

void TWorkout::AssertRows(int RowCnt)
{
    // Pads with empty set lines until there are at least RowCnt lines; it never shrinks the list.
    while (LineCount() < RowCnt)
        WSets.push_back(std::make_unique<TDrillSet>());
}

int TWorkout::StoredLineCount() const
{
    // Counts back over trailing empty set lines, stopping at a section or a non-empty set.
    // Example: set, section, empty set, empty set gives 2.
    int count = LineCount();
    while (count > 0) {
        const TDrillSet *line = SetAt(count - 1);
        if (!line || !line->IsEmpty())
            break;
        --count;
    }
    return count;
}

void TWorkout::DropTrailingEmptyLines()
{
    WSets.resize(size_t(StoredLineCount()));
}

void TWorkout::PrepareForStore()
{
    // Trailing empty lines go first, then ClearFields runs on each remaining set line; sections
    // are left as they are.
    DropTrailingEmptyLines();
    for (int i = 0; i < LineCount(); ++i) {
        if (TDrillSet *line = SetAt(i))
            line->ClearFields();
    }
}

// ---------------------------------------------------------------------------
// Stored form

std::unique_ptr<XMLNode> TWorkout::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("Workout"));
    x->AddAttr(QStringLiteral("Name"), Name);
    if (WDate != -1)
        x->AddAttrF(QStringLiteral("Date"), WDate);
    if (TOD != -1)
        x->AddAttrF(QStringLiteral("TOD"), TOD);
    // MET is a float and is widened to go through the real-number writer.
    if (MET != -1)
        x->AddAttrF(QStringLiteral("MET"), double(MET));
    if (!METName.isEmpty())
        x->AddAttr(QStringLiteral("METStr"), METName);
    if (Duration != -1)
        x->AddAttrI(QStringLiteral("Dur"), Duration);
    if (!Notes.isEmpty())
        x->AddAttr(QStringLiteral("Notes"), Notes);
    x->AddNode(WCols.CopyToXML());
    // Only lines up to the last non-empty set are written, with no WSets element when none remain.
    const int count = StoredLineCount();
    if (count > 0) {
        XMLNode *lines = x->AddNode(QStringLiteral("WSets"));
        for (int i = 0; i < count; ++i)
            lines->AddNode(WSets[size_t(i)]->CopyToXML());
    }
    return x;
}

void TWorkout::CopyFromXML(const XMLNode &X)
{
    RequireName(X, u"Workout");
    Name = X.GetAttrS(u"Name");
    WDate = ReadDate(X, u"Date", -1);
    TOD = ReadReal(X, u"TOD", -1);
    MET = float(ReadReal(X, u"MET", -1));
    METName = X.GetAttrS(u"METStr");
    Duration = ReadInt(X, u"Dur", -1);
    Notes = X.GetAttrS(u"Notes");
    // Reset before the optional SCOLMAP child, so a workout stored without one does not keep the
    // previous layout.
    WCols = TColMap();
    if (const XMLNode *cols = X.FindNode(u"SCOLMAP"))
        WCols.CopyFromXML(*cols);
    WSets.clear();
    if (const XMLNode *lines = X.FindNode(u"WSets")) {
        for (const auto &child : lines->Children) {
            std::unique_ptr<TWLine> line;
            // Any child not named DSet is read as a section.
            if (child->Name == u"DSet")
                line = std::make_unique<TDrillSet>();
            else
                line = std::make_unique<TWSection>();
            line->CopyFromXML(*child);
            WSets.push_back(std::move(line));
        }
    }
}

// ---------------------------------------------------------------------------
// Totals

std::optional<TDrillPR> TWorkout::LinePR(const TDrillSet &Line) const
{
    // No record is looked up for a template, for a line without an exercise, or while the dated
    // records are closed.
    if (IsTemplate() || Line.WDrillID == -1 || !DatedRecordsOpen())
        return std::nullopt;
    return FindPRInEffect(Line.WDrillID, Line.WLimb, WDate);
}

void TWorkout::AddLine(TTotals &T, const TDrillSet &Line, int Factor, TWeightType DW) const
{
    const TDrill *drill = Line.Drill();
    // Only weight and repetition exercises count; repetition exercises add time under tension
    // only.
    if (!drill || (drill->DrillTDM != tdmWeight && drill->DrillTDM != tdmReps))
        return;
    const std::optional<TDrillPR> record = LinePR(Line);
    const TDrillPR *pr = record ? &*record : nullptr;

    const int tut = Line.CalculateTUT(pr);
    if (tut != -1)
        T.Tut += qint64(Factor) * tut;
    if (drill->DrillTDM != tdmWeight)
        return;

    const double volume = Line.CalculateVolume(pr);
    if (volume != -1)
        T.Volume += Factor * ConvertWeight(volume, Line.WWeight.WMetric, DW);
    const int reps = Line.CalculateReps(pr);
    if (reps != -1)
        T.Lifts += qint64(Factor) * reps * (Line.WSets > 0 ? Line.WSets : 1);

    // Intensity is a mean percentage of the 1RM weighted by lifts. Example: 80 over 10 lifts and
    // 90 over 5 give (800 + 450) / 15, about 83.3.
    const double percent = Line.CalculatePNRM(1, pr);
    const int plainReps = Line.CalculateReps(nullptr);
    if (percent != -1 && plainReps != -1) {
        const double lifts = Line.WSets < 0 ? double(plainReps) * Factor : double(plainReps) * Factor * Line.WSets;
        T.IntensitySum += percent * lifts;
        T.IntensityCount += lifts;
    }
}

TWorkout::TTotals TWorkout::Walk(TWeightType DW, int SecIndex) const
{
    TTotals totals;
    // -1 walks the whole workout with every section's factor; any other index covers only the run
    // of sets right after that section.
    if (SecIndex == -1) {
        ForEachRepeatedLine([&](const TDrillSet &Line, int Factor) { AddLine(totals, Line, Factor, DW); });
        return totals;
    }
    const TWSection *section = SectionAt(SecIndex);
    if (!section)
        return totals;
    const int factor = section->RepeatFactor();
    // The run ends at the first line that is not a set or has no exercise.
    for (int i = SecIndex + 1; i < LineCount(); ++i) {
        const TDrillSet *set = SetAt(i);
        if (!set || set->WDrillID == -1)
            break;
        AddLine(totals, *set, factor, DW);
    }
    return totals;
}

void TWorkout::ForEachRepeatedLine(const std::function<void(const TDrillSet &Line, int Factor)> &Visit) const
{
    int factor = 1;
    for (const auto &line : WSets) {
        // A section sets the factor for the sets that follow; a set without an exercise resets it
        // to 1 and is not visited.
        if (line->IsSection()) {
            factor = static_cast<const TWSection &>(*line).RepeatFactor();
            continue;
        }
        const auto &set = static_cast<const TDrillSet &>(*line);
        if (set.WDrillID == -1)
            factor = 1;
        else
            Visit(set, factor);
    }
}

double TWorkout::GetVolume(TWeightType DW) const
{
    return Walk(DW, -1).Volume;
}

double TWorkout::GetSecVolume(TWeightType DW, int SecIndex) const
{
    return SecIndex < 0 ? 0 : Walk(DW, SecIndex).Volume;
}

int TWorkout::GetLifts() const
{
    // Lifts, time under tension and intensity do not depend on the weight unit, so any unit serves
    // for the walk.
    return int(Walk(tdtKG, -1).Lifts);
}

int TWorkout::GetSecLifts(int SecIndex) const
{
    return SecIndex < 0 ? 0 : int(Walk(tdtKG, SecIndex).Lifts);
}

int TWorkout::GetTTut() const
{
    return int(Walk(tdtKG, -1).Tut);
}

int TWorkout::GetSecTUT(int SecIndex) const
{
    return SecIndex < 0 ? 0 : int(Walk(tdtKG, SecIndex).Tut);
}

namespace {

double MeanIntensity(double Sum, double Count)
{
    // With nothing counted the result is 0 rather than a division by zero.
    return Sum != 0 && Count != 0 ? Sum / Count : 0;
}

} // namespace

double TWorkout::GetIntensity() const
{
    const TTotals t = Walk(tdtKG, -1);
    return MeanIntensity(t.IntensitySum, t.IntensityCount);
}

double TWorkout::GetSecIntensity(int SecIndex) const
{
    if (SecIndex < 0)
        return 0;
    const TTotals t = Walk(tdtKG, SecIndex);
    return MeanIntensity(t.IntensitySum, t.IntensityCount);
}

int TWorkout::GoverningSection(int Index) const
{
    // Walks back from Index to the section whose run holds it; a set without an exercise on the
    // way, or a negative Index, gives -1. Example: section, set, set with Index 2 gives 0.
    if (Index >= LineCount())
        return -1;
    for (int i = Index; i >= 0; --i) {
        if (SectionAt(i))
            return i;
        if (SetAt(i)->WDrillID == -1)
            return -1;
    }
    return -1;
}

void ForgetMissingExercises(TWorkout &W)
{
    for (int i = 0; i < W.LineCount(); ++i) {
        TDrillSet *line = W.SetAt(i);
        // A line whose exercise is no longer found loses it, which also ends any section run at
        // that line.
        if (line && line->WDrillID != -1 && !FindDrill(line->WDrillID))
            line->WDrillID = -1;
    }
}

// ---------------------------------------------------------------------------
// Weight rounding

TRoundOptions DefaultRoundOptions()
{
    TRoundOptions options;
    // Non-metric users get a minimum of 45 lbs and steps of 5 lbs; metric users keep the defaults
    // of TRoundOptions.
    if (Configurator().MetricSystem() != msMetric) {
        options.MinWeight = 45;
        options.Increment = 5;
        options.Unit = tdtLBS;
    }
    return options;
}

double RoundWeight(double W, double Min, double Increment)
{
    // Rounds to the nearest Min + k * Increment by stepping up from Min; a tie goes up, and W at
    // or below Min gives Min. Example: W 52, Min 45, Increment 5 steps upper to 55, lower is 50,
    // and 2 < 3 gives 50.
    if (Min >= W || !(Increment > 0))
        return Min;
    double upper = Min;
    for (int additions = 0; upper <= W && additions < 1000001; ++additions)
        upper += Increment;
    const double lower = upper - Increment;
    return W - lower < upper - W ? lower : upper;
}

int RoundWeights(TWorkout &W, const TRoundOptions &Options)
{
    int changed = 0;
    for (int i = 0; i < W.LineCount(); ++i) {
        if (Options.OnlyLine != -1 && i != Options.OnlyLine)
            continue;
        TDrillSet *line = W.SetAt(i);
        const TDrill *drill = line ? line->Drill() : nullptr;
        if (!drill || drill->DrillTDM != tdmWeight)
            continue;
        // Only notations that evaluate to a positive plain weight are rounded; relative ones such
        // as 80%1RM are left alone, and the rounded number replaces the notation.
        const double weight = EvaluateWeight(line->WWeight.Quant, 0, -1);
        if (!(weight > 0))
            continue;
        double k = 1;
        // Minimum and increment are in Options.Unit, so a line in the other unit scales them.
        // Example: 45 lbs on a kg line gives k = 1 / 2.2, a minimum of about 20.45 kg and steps of
        // about 2.27.
        if (line->WWeight.WMetric != Options.Unit)
            k = Options.Unit == tdtKG ? 2.2 : 1 / 2.2;
        const double rounded = RoundWeight(weight, Options.MinWeight * k, Options.Increment * k);
        line->WWeight.Quant = FormatUserNumber(rounded, 3);
        ++changed;
    }
    return changed;
}

QString ParseRoundOptions(const QString &MinText, const QString &IncrementText, TRoundOptions &Options)
{
    // A text that cannot be parsed is mapped to a value that fails its check, so parse errors and
    // out-of-range values share one message; Options changes only when both values are valid.
    double min = 0;
    double increment = 0;
    try {
        min = ParseUserNumber(MinText);
    } catch (const EConvertError &) {
        min = -1;
    }
    if (!(min >= 0))
        return QStringLiteral("Please, enter a valid minimal Weight");
    try {
        increment = ParseUserNumber(IncrementText);
    } catch (const EConvertError &) {
        increment = 0;
    }
    if (!(increment > 0))
        return QStringLiteral("Please, enter a valid minimal Increment");
    Options.MinWeight = min;
    Options.Increment = increment;
    return {};
}

} // namespace korvane
