/*
 * Turns the cells of a workout grid into display text, decides which cells may be edited, supplies
 * the editor's starting text, and reads typed text or picked seconds back into section or set
 * lines. Each public entry point first asks the workout whether a position holds a section
 * (SectionAt) or a set line (SetAt), then switches on the column id and hands off to a per-kind
 * helper. CanEditCell gates both commit paths. KindLocksColumn is the shared table of columns that
 * an exercise's measurement kind leaves alone, and it decides both editing and whether duration is
 * shown. Set lines use the record from TWorkout::LinePR to resolve relative reps and weights,
 * while templates keep the notation as typed.
 */
#include "TrainGrid.h"

#include "DrillPR.h"
#include "TrainOpt.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"

#include <optional>

namespace korvane {

namespace {

// Bilateral, and any value the switch does not list, gives no suffix, so only a side adds "
// (Left)" or " (Right)" to a name.
QString LimbSuffix(TLimb Limb)
{
    switch (Limb) {
    case lLeft: return QStringLiteral(" (Left)");
    case lRight: return QStringLiteral(" (Right)");
    case lBiLateral: break;
    }
    return {};
}

// -1 marks an unset count, and it shows as an empty cell rather than "-1".
QString NumberOrBlank(int32_t Value)
{
    return Value == -1 ? QString() : QString::number(Value);
}

// Only A–Z and a–z count, so the unit scan in CommitDistance stops at digits, spaces, separators
// and non-ASCII letters.
bool IsAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

/** The columns a set line of each measurement kind does not edit. */
bool KindLocksColumn(TDM Kind, TPredefinedCols Col)
{
    // For example, a tdmDistanceTime line locks reps, weight and tempo, so distance and duration
    // stay editable. tdmNone locks nothing.
    switch (Kind) {
    case tdmNone: return false;
    case tdmWeight: return Col == col_distance || Col == col_duration;
    case tdmReps: return Col == col_weight || Col == col_distance || Col == col_duration;
    case tdmTime: return Col == col_reps || Col == col_weight || Col == col_tempo || Col == col_distance;
    case tdmDistanceTime: return Col == col_reps || Col == col_weight || Col == col_tempo;
    case tdmDistance: return Col == col_reps || Col == col_weight || Col == col_tempo || Col == col_duration;
    }
    return false;
}

// A section row fills only name, reps, duration, rest, notes and user columns; an unset duration
// (-1) shows blank.
QString SectionCellText(const TWSection &S, const TColRec &Col)
{
    switch (Col.ColID) {
    case col_section_drill: return S.Name;
    case col_reps: return NumberOrBlank(S.Reps);
    case col_duration: return S.Duration == -1 ? QString() : FormatHMS(SecondsToTime(S.Duration));
    case col_rest: return FormatMinSec(SecondsToTime(S.Rest));
    case col_notes: return S.Notes;
    case col_user_def: return S.GetUDCVal(Col.UDCName);
    default: return {};
    }
}

QString SetCellText(const TWorkout &W, const TDrillSet &L, const TColRec &Col, const TDrillPR *PR)
{
    // With no exercise the kind is tdmNone, so every column gated on a kind comes out empty for an
    // exercise-less line.
    const TDrill *drill = L.Drill();
    const TDM kind = drill ? drill->DrillTDM : tdmNone;
    switch (Col.ColID) {
    case col_section_drill: return drill ? DrillDisplayName(*drill) + LimbSuffix(L.WLimb) : QString();
    case col_sets: return NumberOrBlank(L.WSets);
    case col_reps:
        // Templates show reps as typed, so a relative notation stays visible until a logged
        // workout resolves it.
        if (W.IsTemplate())
            return L.WReps;
        if (!drill)
            return {};
        // Only a reps exercise with a positive maximal-reps record evaluates the notation against
        // PRReps; every other case shows the stored text.
        if (kind == tdmReps && PR && PR->PRReps > 0) {
            if (L.WReps.isEmpty())
                return {};
            const int reps = EvaluateReps(L.WReps, PR->PRReps);
            // A text that does not evaluate is shown as typed rather than as -1.
            return reps == -1 ? L.WReps : QString::number(reps);
        }
        return L.WReps;
    case col_weight:
        if (kind != tdmWeight)
            return {};
        // A template shows the stored weight text, and a logged line shows the weight computed
        // from its record.
        return W.IsTemplate() ? L.ReturnWeight() : L.CalculateWeightStr(PR);
    case col_1RM: return kind == tdmWeight ? L.CalculatePNRMStr(1, PR) : QString();
    case col_NRM: {
        if (kind != tdmWeight)
            return {};
        const int reps = L.CalculateReps(PR);
        // The NRM percentage appears only while the computed reps lie from 1 to MaxRepMaxReps.
        return reps >= 1 && reps <= MaxRepMaxReps ? L.CalculatePNRMStr(reps, PR) : QString();
    }
    // For distance-time exercises the tempo column shows speed derived from distance and duration
    // instead of the tempo text.
    case col_tempo: return kind == tdmDistanceTime ? SpeedText(L.WDist, L.WDuration) : L.WTempo;
    case col_tut: return drill ? L.CalculateTUTStr(PR) : QString();
    case col_volume: return kind == tdmWeight || kind == tdmReps ? L.CalculateVolumeStr(PR) : QString();
    case col_pace: return kind == tdmDistanceTime ? PaceText(L.WDist, L.WDuration) : QString();
    case col_distance: return kind == tdmDistanceTime || kind == tdmDistance ? L.WDist.GetString() : QString();
    case col_duration:
        // Duration shows only for an exercise whose kind does not lock it, which includes tdmTime
        // and tdmDistanceTime.
        return drill && !KindLocksColumn(kind, col_duration) ? FormatHMS(SecondsToTime(L.WDuration)) : QString();
    // Rest stays blank on a line without an exercise or with rest unset (-1).
    case col_rest: return L.WDrillID == -1 || L.WRest == -1 ? QString() : FormatMinSec(SecondsToTime(L.WRest));
    case col_notes: return L.WNotes;
    case col_user_def: return L.GetUDCVal(Col.UDCName);
    case col_undef: break;
    }
    return {};
}

// The unit is read from the suffix before any letters are stripped: "100 kg" sets kg, "225lbs"
// sets lbs. Text without a recognised suffix keeps the line's unit.
void CommitWeight(const TWorkout &W, TDrillSet &L, const QString &Typed)
{
    QString text = Typed.trimmed();
    const TWeightType previous = L.WWeight.WMetric;
    const QString lower = text.toLower();
    if (lower.endsWith(u"kg") || lower.endsWith(u"k"))
        L.WWeight.WMetric = tdtKG;
    else if (lower.endsWith(u"lbs") || lower.endsWith(u"lb") || lower.endsWith(u"l"))
        L.WWeight.WMetric = tdtLBS;
    // Strips the whole trailing run of B, G, K, L or S in any case, so "225lbs" leaves "225".
    while (!text.isEmpty() && QStringView(u"BGKLS").contains(text.back().toUpper()))
        text.chop(1);
    text = text.trimmed();

    // First try: the text evaluated with -1 as the third argument. Any result from 0 to 2000 is
    // stored as an absolute weight through FormatUserNumber with 3.
    const double absolute = EvaluateWeight(text, 0, -1);
    if (absolute >= 0 && absolute <= 2000) {
        L.WWeight.Quant = FormatUserNumber(absolute, 3);
        return;
    }
    // Next, a line whose record resolves weights and has a PR weight evaluates the notation
    // against that record's 1RM, in the unit the suffix may just have set. A result outside 0–2000
    // puts the previous unit back.
    const std::optional<TDrillPR> record = W.LinePR(L);
    if (record && record->ResolvesWeights() && !record->PRWeight.Quant.isEmpty()) {
        // A logged workout resolves the notation now and keeps the weight.
        const double weight = EvaluateWeight(text, 0, record->Get1RM(L.WWeight.WMetric));
        if (weight >= 0 && weight <= 2000)
            L.WWeight.Quant = FormatUserNumber(weight, 3);
        else
            L.WWeight.WMetric = previous;
        return;
    }
    // Last, the notation is only checked for a plausible result with 1000 as the reference, and
    // the typed text itself is stored so the relative form survives.
    const double relative = EvaluateWeight(text, 0, 1000);
    if (relative >= 0 && relative <= 2000)
        L.WWeight.Quant = text;
    else
        L.WWeight.WMetric = previous;
}

// Trailing ASCII letters form the unit and the rest is the number: "5km" gives number "5" and
// suffix "KM", which selects kilometers.
void CommitDistance(TDrillSet &L, const QString &Typed)
{
    const QString text = Typed.trimmed();
    qsizetype numberEnd = text.size();
    while (numberEnd > 0 && IsAsciiLetter(text.at(numberEnd - 1)))
        --numberEnd;
    const QString suffix = text.mid(numberEnd).toUpper();
    const TDistType previous = L.WDist.DMetric;
    if (suffix.startsWith(u'C'))
        L.WDist.DMetric = tdtCentimeters;
    else if (suffix.startsWith(u'F'))
        L.WDist.DMetric = tdtFeet;
    else if (suffix.startsWith(u'I'))
        L.WDist.DMetric = tdtInches;
    else if (suffix.startsWith(u'K'))
        L.WDist.DMetric = tdtKM;
    else if (suffix.startsWith(u'Y'))
        L.WDist.DMetric = tdtYards;
    else if (suffix == u"M")
        L.WDist.DMetric = Configurator().MetricSystem() == msMetric ? tdtMeters : tdtMiles;
    else if (suffix.startsWith(u"ME"))
        L.WDist.DMetric = tdtMeters;
    else if (suffix.startsWith(u"MI"))
        L.WDist.DMetric = tdtMiles;

    // Unlike weight, zero is refused: only values above 0 and up to 100000 are stored, and
    // otherwise the previous unit returns.
    const double value = EvaluateWeight(text.left(numberEnd), 0, -1);
    if (value > 0 && value <= 100000)
        L.WDist.Quant = value;
    else
        L.WDist.DMetric = previous;
}

// A line with no exercise, or one that is not a reps exercise, accepts only a plain count from 1
// to 1000 and stores it normalised.
void CommitSetReps(const TWorkout &W, TDrillSet &L, const QString &Text)
{
    const int absolute = EvaluateReps(Text, -1);
    const bool absoluteFits = absolute >= 1 && absolute <= 1000;
    const TDrill *drill = L.Drill();
    if (!drill || drill->DrillTDM != tdmReps) {
        if (absoluteFits)
            L.WReps = QString::number(absolute);
        return;
    }
    // Templates store a plain count normalised. Other text is kept trimmed when it evaluates to a
    // positive number against a maximum of 1000.
    if (W.IsTemplate()) {
        if (absoluteFits)
            L.WReps = QString::number(absolute);
        else if (EvaluateReps(Text, 1000) > 0)
            L.WReps = Text.trimmed(); // kept as a share of the maximum (50%MR)
        return;
    }
    const std::optional<TDrillPR> record = W.LinePR(L);
    // A logged line with a maximal-reps record keeps the trimmed text, notation included, when it
    // evaluates to 1–1000 against PRReps.
    if (record && record->PRReps > 0) {
        const int reps = EvaluateReps(Text, record->PRReps);
        if (reps >= 1 && reps <= 1000)
            L.WReps = Text.trimmed();
        return;
    }
    if (absoluteFits)
        L.WReps = QString::number(absolute);
}

void CommitSetLine(TWorkout &W, TDrillSet &L, const TColRec &Col, const QString &Text)
{
    switch (Col.ColID) {
    case col_section_drill:
        // Blank text clears the exercise. Otherwise the type-ahead result is put in, and text that
        // matches nothing leaves the line unchanged.
        if (Text.trimmed().isEmpty()) {
            ClearExercise(L);
        } else if (const TExerciseMatch match = CompleteExercise(Text); match.Found) {
            PutExercise(L, match.DrillID, match.Limb);
        }
        break;
    case col_sets: {
        // Sets accept only 1 to 100; anything else leaves the count as it was.
        const int sets = EvaluateReps(Text, -1);
        if (sets >= 1 && sets <= 100)
            L.WSets = sets;
        break;
    }
    case col_reps: CommitSetReps(W, L, Text); break;
    case col_weight: CommitWeight(W, L, Text); break;
    case col_tempo: L.WTempo = Text; break;
    case col_distance: CommitDistance(L, Text); break;
    case col_notes: L.WNotes = Text; break;
    case col_user_def: L.SetUDCVal(Col.UDCName, Text); break;
    default: break;
    }
}

void CommitSection(TWSection &S, const TColRec &Col, const QString &Text)
{
    switch (Col.ColID) {
    case col_section_drill:
        // A blank name is ignored, so a section never loses its name.
        if (!Text.trimmed().isEmpty())
            S.Name = Text;
        break;
    case col_reps: {
        // Reps from 1 to 1000 are stored. Blank text resets reps to unset (-1), and any other text
        // is ignored.
        const int reps = EvaluateReps(Text, -1);
        if (reps >= 1 && reps <= 1000)
            S.Reps = reps;
        else if (Text.trimmed().isEmpty())
            S.Reps = -1;
        break;
    }
    case col_notes: S.Notes = Text; break;
    case col_user_def: S.SetUDCVal(Col.UDCName, Text); break;
    default: break;
    }
}

} // namespace

// ---------------------------------------------------------------------------

QString CellText(const TWorkout &W, int Line, const TColRec &Col)
{
    // Section positions are tested first. A position past the last line has neither a section nor
    // a set, so it shows empty.
    if (const TWSection *section = W.SectionAt(Line))
        return SectionCellText(*section, Col);
    const TDrillSet *line = W.SetAt(Line);
    if (!line)
        return {};
    const std::optional<TDrillPR> record = W.LinePR(*line);
    return SetCellText(W, *line, Col, record ? &*record : nullptr);
}

bool CanEditCell(const TWorkout &W, int Line, const TColRec &Col)
{
    // These column-only rules come first, so exercise, notes and user columns are editable even on
    // the empty row past the last line, and computed columns never are.
    switch (Col.ColID) {
    case col_section_drill:
    case col_notes:
    case col_user_def: return true;
    case col_1RM:
    case col_NRM:
    case col_tut:
    case col_volume:
    case col_pace:
    case col_undef: return false;
    default: break;
    }
    // A section edits only reps, duration and rest.
    if (W.SectionAt(Line))
        return Col.ColID == col_reps || Col.ColID == col_duration || Col.ColID == col_rest;
    const TDrillSet *line = W.SetAt(Line);
    const TDrill *drill = line ? line->Drill() : nullptr;
    // A set line needs an exercise, so on an empty row the kind-gated columns stay read-only.
    return drill && !KindLocksColumn(drill->DrillTDM, Col.ColID);
}

QString EditText(const TWorkout &W, int Line, const TColRec &Col)
{
    if (const TWSection *section = W.SectionAt(Line)) {
        // An unset section reps (-1) starts the editor blank.
        if (Col.ColID == col_reps)
            return NumberOrBlank(section->Reps);
        return SectionCellText(*section, Col);
    }
    const TDrillSet *line = W.SetAt(Line);
    if (!line)
        return {};
    switch (Col.ColID) {
    case col_section_drill: return ExerciseEditText(*line);
    case col_reps: {
        // Reps that evaluate to a plain number start the editor as that number; a relative
        // notation starts as typed.
        const int reps = EvaluateReps(line->WReps, -1);
        return reps == -1 ? line->WReps : QString::number(reps);
    }
    case col_weight: return line->WWeight.Quant;
    case col_distance: return line->WDist.Quant == -1 ? QString() : FormatUserNumber(line->WDist.Quant, 4);
    case col_tempo: return line->WTempo;
    case col_duration: return FormatHMS(SecondsToTime(line->WDuration));
    case col_rest: return FormatMinSec(SecondsToTime(line->WRest));
    // Columns not listed here start with their display text.
    default: return CellText(W, Line, Col);
    }
}

int EditSeconds(const TWorkout &W, int Line, TPredefinedCols Col)
{
    int seconds = -1;
    if (const TWSection *section = W.SectionAt(Line))
        seconds = Col == col_duration ? section->Duration : (Col == col_rest ? section->Rest : -1);
    else if (const TDrillSet *line = W.SetAt(Line))
        seconds = Col == col_duration ? line->WDuration : (Col == col_rest ? line->WRest : -1);
    // Unset values (-1), and columns other than duration and rest, start the picker at 0.
    return seconds < 0 ? 0 : seconds;
}

bool CommitCellText(TWorkout &W, int Line, const TColRec &Col, const QString &Text)
{
    // Time columns go through CommitCellSeconds instead. CanEditCell runs before AssertRows, so a
    // refused edit never adds lines.
    if (Line < 0 || !CanEditCell(W, Line, Col) || Col.ColID == col_duration || Col.ColID == col_rest)
        return false;
    // Creates empty lines up to this position, so typing on the row past the last line turns it
    // into a real line.
    W.AssertRows(Line + 1);
    if (TWSection *section = W.SectionAt(Line))
        CommitSection(*section, Col, Text);
    else
        CommitSetLine(W, *W.SetAt(Line), Col, Text);
    return true;
}

bool CommitCellSeconds(TWorkout &W, int Line, TPredefinedCols Col, int Seconds)
{
    // Builds a bare record of the column to reuse CanEditCell. Without an AssertRows call, an
    // empty row fails the exercise test and nothing is stored.
    if ((Col != col_duration && Col != col_rest) || !CanEditCell(W, Line, TColRec{false, Col, {}, 0}))
        return false;
    if (TWSection *section = W.SectionAt(Line))
        (Col == col_duration ? section->Duration : section->Rest) = Seconds;
    else if (TDrillSet *line = W.SetAt(Line))
        (Col == col_duration ? line->WDuration : line->WRest) = Seconds;
    return true;
}

// ---------------------------------------------------------------------------
// Exercise cell

QString ExerciseEditText(const TDrillSet &Line)
{
    const TDrill *drill = Line.Drill();
    if (!drill)
        return {};
    // The side suffix is added only when the exercise is unilateral, while the cell text adds it
    // for any side stored on the line.
    return DrillDisplayName(*drill) + (drill->Lat == tlUnilateral ? LimbSuffix(Line.WLimb) : QString());
}

bool ExerciseEditReadOnly(const TDrillSet &Line)
{
    const TDrill *drill = Line.Drill();
    // A line without an exercise stays editable.
    return drill && drill->Deleted;
}

TExerciseMatch CompleteExercise(const QString &Prefix)
{
    QString prefix = Prefix;
    // Each pass scans every active exercise's full and shorter names, including side variants,
    // then drops one character. "Bench Pxx" fails, "Bench Px" fails, and "Bench P" matches "Bench
    // Press" with PrefixLength 7. An empty prefix finds nothing.
    while (!prefix.isEmpty()) {
        for (const auto &drill : ActiveDrills()) {
            const bool unilateral = drill->Lat == tlUnilateral;
            QStringList names{drill->Name};
            if (!drill->ShorterName.isEmpty())
                names.append(drill->ShorterName);
            for (const QString &name : names) {
                struct TCandidate
                {
                    QString Text;
                    TLimb Limb;
                };
                QList<TCandidate> candidates;
                if (unilateral)
                    candidates = {{name + LimbSuffix(lLeft), lLeft}, {name + LimbSuffix(lRight), lRight}};
                else
                    candidates = {{name, lBiLateral}};
                for (const TCandidate &c : candidates) {
                    if (c.Text.startsWith(prefix, Qt::CaseInsensitive))
                        return {true, c.Text, int(prefix.size()), drill->DID, c.Limb};
                }
            }
        }
        prefix.chop(1);
    }
    return {};
}

void PutExercise(TDrillSet &Line, int32_t DrillID, TLimb Limb)
{
    // Only the exercise, the side and, when unset, the sets change; the measured values stay.
    Line.WDrillID = DrillID;
    Line.WLimb = Limb;
    if (Line.WSets == -1)
        Line.WSets = 1;
}

void PutExercise(TDrillSet &Line, int32_t DrillID)
{
    const TDrill *drill = FindDrill(DrillID);
    // An id that FindDrill does not know is put in as bilateral.
    PutExercise(Line, DrillID, drill && drill->Lat == tlUnilateral ? lLeft : lBiLateral);
}

void ClearExercise(TDrillSet &Line)
{
    // Every measured field returns to its unset marker: -1 for numbers, empty for text.
    Line.WDrillID = -1;
    Line.WLimb = lBiLateral;
    Line.WSets = -1;
    Line.WReps.clear();
    Line.WWeight.Quant.clear();
    Line.WTempo.clear();
    Line.WDist.Quant = -1;
    Line.WDuration = -1;
    Line.WRest = -1;
}

TRowShade RowShade(const TWorkout &W, int Line)
{
    if (W.SectionAt(Line))
        return rsSection;
    const TDrillSet *line = W.SetAt(Line);
    const TDrill *drill = line ? line->Drill() : nullptr;
    // Only logged weight lines can be shaded as unresolved; templates and other kinds are always
    // normal.
    if (W.IsTemplate() || !drill || drill->DrillTDM != tdmWeight)
        return rsNormal;
    const std::optional<TDrillPR> record = W.LinePR(*line);
    // Pink marks a weight line whose CalculateWeight gives -1 with the record available.
    return line->CalculateWeight(record ? &*record : nullptr) == -1 ? rsUnresolvedWeight : rsNormal;
}

} // namespace korvane
