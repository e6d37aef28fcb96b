/*
 * Implements personal records, the per-day container that holds them, their lookup and storage
 * among the dated records, and the maximal-strength calculator. A TDrillPR looks up its exercise
 * through FindDrill on every call, so its validity and texts follow the exercise's current
 * measurement kind and laterality. TPRWrapper keeps one day's records and is stored as a
 * "PRWrapper" node with one "DrillPR" child per record. FindPRInEffect walks the PRKind dated
 * records from the end backward, while StorePR and RemovePR edit one day's wrapper and then save
 * it or drop the day. The calculator uses a linear curve up to 7 repetitions and an exponential
 * one above.
 */
#include "DrillPR.h"

#include "DrillDB.h"
#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/storage/DayNumber.h"
#include "core/storage/XMLData.h"

#include <cmath>

namespace korvane {

// ---------------------------------------------------------------------------
// TDrillPR

TDrillPR::TDrillPR() : PRDate(Today()) {}

// The weight text, its unit and the repetitions go to Estimate1RM, which converts the result to @p
// M.
double TDrillPR::Get1RM(TWeightType M) const
{
    return Estimate1RM(PRWeight.Quant, PRWeight.WMetric, PRReps, M);
}

// First checks the fields that the exercise's measurement kind needs, then the side. A weight made
// only of blanks trims to empty and fails. A time record needs its distance unset (-1), and a
// distance record needs its time unset.
bool TDrillPR::IsValid() const
{
    const TDrill *drill = FindDrill(DrillID);
    if (!drill)
        return false;
    bool valid = false;
    switch (drill->DrillTDM) {
    case tdmNone: valid = true; break;
    case tdmWeight: valid = !PRWeight.Quant.trimmed().isEmpty() && PRReps >= 1; break;
    case tdmReps: valid = PRReps > 0; break;
    case tdmTime: valid = PRTime >= 0 && PRDistance.Quant == -1; break;
    case tdmDistanceTime: valid = PRTime >= 0 && PRDistance.Quant > 0; break;
    case tdmDistance: valid = PRDistance.Quant > 0 && PRTime == -1; break;
    }
    if (!valid)
        return false;
    // A unilateral exercise needs lLeft or lRight; any other laterality accepts only lBiLateral.
    if (drill->Lat == tlUnilateral)
        return PRLimb == lLeft || PRLimb == lRight;
    return PRLimb == lBiLateral;
}

QString TDrillPR::GetDrillName() const
{
    const TDrill *drill = FindDrill(DrillID);
    if (!drill)
        return {};
    // Only lLeft gives "(Left)"; any other side of a unilateral exercise gives "(Right)". No space
    // is put before the parenthesis.
    if (drill->Lat != tlUnilateral)
        return drill->Name;
    return drill->Name + (PRLimb == lLeft ? QStringLiteral("(Left)") : QStringLiteral("(Right)"));
}

QString TDrillPR::GetRecordStr() const
{
    // A missing exercise and the tdmNone kind both give empty text.
    const TDrill *drill = FindDrill(DrillID);
    if (!drill)
        return {};
    switch (drill->DrillTDM) {
    case tdmWeight: return QString::number(PRReps) + QStringLiteral(" reps x ") + PRWeight.GetString();
    case tdmReps: return QString::number(PRReps) + QStringLiteral(" repetitions");
    case tdmTime: return FormatMinSec(PRTime);
    case tdmDistanceTime: return PRDistance.GetString() + QStringLiteral(" in ") + FormatMinSec(PRTime);
    case tdmDistance: return PRDistance.GetString();
    case tdmNone: break;
    }
    return {};
}

std::unique_ptr<XMLNode> TDrillPR::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("DrillPR"));
    x->AddAttrI(QStringLiteral("DID"), DrillID);
    x->AddAttrI(QStringLiteral("Limb"), PRLimb);
    x->AddAttrI(QStringLiteral("Reps"), PRReps);
    x->AddAttrF(QStringLiteral("Time"), PRTime);
    // Notes are written only when present, and the weight and distance go in as child nodes.
    if (!PRNotes.isEmpty())
        x->AddAttr(QStringLiteral("Notes"), PRNotes);
    x->AddAttrF(QStringLiteral("Date"), PRDate);
    x->AddNode(PRWeight.CopyToXML());
    x->AddNode(PRDistance.CopyToXML());
    return x;
}

void TDrillPR::CopyFromXML(const XMLNode &X)
{
    // Missing attributes fall back to -1, or to lBiLateral for the side. The date keeps its
    // current value, which is today after construction. A missing weight or distance child leaves
    // that field unchanged.
    RequireName(X, u"DrillPR");
    DrillID = ReadInt(X, u"DID", -1);
    PRLimb = TLimb(ReadOrdinal(X, u"Limb", lBiLateral, lBiLateral));
    PRReps = ReadInt(X, u"Reps", -1);
    PRTime = ReadReal(X, u"Time", -1);
    PRNotes = X.GetAttrS(u"Notes");
    PRDate = ReadDate(X, u"Date", PRDate);
    if (const XMLNode *w = X.FindNode(u"WeightWrap"))
        PRWeight.CopyFromXML(*w);
    if (const XMLNode *d = X.FindNode(u"DistWrap"))
        PRDistance.CopyFromXML(*d);
}

// ---------------------------------------------------------------------------
// TPRWrapper

TPRWrapper::TPRWrapper(const TPRWrapper &Other) : TTrainRecord(Other)
{
    // Each record is copied, so two wrappers never share a TDrillPR.
    for (const auto &pr : Other.PRList)
        PRList.push_back(std::make_unique<TDrillPR>(*pr));
}

TPRWrapper &TPRWrapper::operator=(const TPRWrapper &Other)
{
    if (this != &Other) {
        // The full copy is built first, so a copy that throws leaves this list untouched; only
        // PRList is taken over.
        TPRWrapper copy(Other);
        PRList = std::move(copy.PRList);
    }
    return *this;
}

void TPRWrapper::CopyFromXML(const XMLNode &X)
{
    RequireName(X, u"PRWrapper");
    // Every child is parsed as a record, in document order.
    PRList.clear();
    for (const auto &child : X.Children) {
        auto pr = std::make_unique<TDrillPR>();
        pr->CopyFromXML(*child);
        PRList.push_back(std::move(pr));
    }
}

std::unique_ptr<XMLNode> TPRWrapper::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("PRWrapper"));
    for (const auto &pr : PRList)
        x->AddNode(pr->CopyToXML());
    return x;
}

double TPRWrapper::Day() const
{
    return Parent ? Parent->IDDate : -1;
}

int TPRWrapper::GetPRIndex(const TDrillPR &PR) const
{
    // Without a holder, or when the record's date is another day (SameDay), no match is possible.
    // Otherwise the first record with the same exercise and side is returned.
    if (!Parent || !SameDay(PR.PRDate, Parent->IDDate))
        return -1;
    for (size_t i = 0; i < PRList.size(); ++i) {
        if (PRList[i]->DrillID == PR.DrillID && PRList[i]->PRLimb == PR.PRLimb)
            return int(i);
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Records in the dated files

std::optional<TDrillPR> FindPRInEffect(int32_t DrillID, TLimb Limb, double Day)
{
    const auto &days = DatedRecords().List(PRKind);
    // Both sides go through DayOf, so the time of day does not matter.
    const double day = DayOf(Day);
    // The first match going backward is returned. Within a wrapper, invalid records are skipped,
    // so an invalid record cannot hide an older valid one.
    for (auto it = days.rbegin(); it != days.rend(); ++it) {
        if (DayOf((*it)->IDDate) > day)
            continue;
        // Holders of another record type give no wrapper and are passed over.
        const TPRWrapper *wrapper = TDatedRecords::As<TPRWrapper>(it->get());
        if (!wrapper)
            continue;
        for (const auto &pr : wrapper->PRList) {
            if (pr->DrillID == DrillID && pr->PRLimb == Limb && pr->IsValid())
                return *pr;
        }
    }
    return std::nullopt;
}

void StorePR(const TDrillPR &PR)
{
    TDBC *holder = GetDatedRecord(PRKind, PR.PRDate);
    TPRWrapper *wrapper = TDatedRecords::As<TPRWrapper>(holder);
    // A record of the same exercise and side on that day is erased, and the new one is appended. A
    // replaced record therefore moves to the end of the day's list.
    const int index = wrapper->GetPRIndex(PR);
    if (index >= 0)
        wrapper->PRList.erase(wrapper->PRList.begin() + index);
    wrapper->PRList.push_back(std::make_unique<TDrillPR>(PR));
    holder->Save();
}

void RemovePR(double Day, int Index)
{
    // Only finds a record and never creates one; a missing day or an out-of-range index changes
    // nothing.
    TDBC *holder = FindDatedRecord(PRKind, Day);
    TPRWrapper *wrapper = TDatedRecords::As<TPRWrapper>(holder);
    if (!wrapper || Index < 0 || size_t(Index) >= wrapper->PRList.size())
        return;
    wrapper->PRList.erase(wrapper->PRList.begin() + Index);
    // An emptied day deletes its dated record instead of saving an empty wrapper.
    if (wrapper->PRList.empty())
        DeleteDatedRecord(PRKind, Day);
    else
        holder->Save();
}

// ---------------------------------------------------------------------------
// Maximal-strength calculator

double StrengthPercent(int Reps)
{
    // Example for 5 repetitions: 102.78 − 13.9 = 88.88. Example for 10: 41.9·e^−0.55 ≈ 24.17, plus
    // 53.3 gives ≈ 77.47.
    return Reps <= 7 ? 102.78 - 2.78 * Reps : 41.9 * std::exp(-0.055 * Reps) + 53.3;
}

double MaxStrength1RM(double Weight, int Reps)
{
    // This is the inverse of StrengthPercent: the weight divided by the percentage as a fraction.
    // Example: 100 kg × 5 gives 100 / 0.8888 ≈ 112.51.
    if (Reps < 1 || Reps > MaxRepMaxReps)
        return -1;
    if (Reps <= 7)
        return Weight / (1.0278 - 0.0278 * Reps);
    return Weight * 100 / (41.9 * std::exp(-0.055 * Reps) + 53.3);
}

std::vector<TStrengthRow> StrengthProfile(double OneRM)
{
    // Weights are computed in kilograms and multiplied by 2.2 for the imperial display.
    const bool metric = Configurator().MetricSystem() == msMetric;
    const double factor = metric ? 1 : 2.2;
    const QString unit = metric ? QStringLiteral(" kg") : QStringLiteral(" lbs");
    std::vector<TStrengthRow> rows;
    for (int r = 1; r <= MaxRepMaxReps; ++r) {
        TStrengthRow row;
        row.Reps = r;
        row.Percent = StrengthPercent(r);
        double weight = OneRM;
        // Row 1 keeps the 1RM unchanged, which agrees with 1.0278 − 0.0278 = 1. Example: a 1RM of
        // 112.51 kg on row 5 gives ≈ 100 kg, or 220 lbs.
        if (r >= 2 && r <= 7)
            weight = OneRM * (1.0278 - 0.0278 * r);
        else if (r >= 8)
            weight = OneRM * row.Percent / 100;
        row.Weight = weight * factor;
        row.WeightText = FormatUserNumber(row.Weight, 2) + unit;
        row.RepsText = QString::number(r);
        row.PercentText = FormatUserNumber(row.Percent, 2) + u'%';
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace korvane
