/*
 * Holds the state behind the personal-record screens. TPRHistoryModel copies each valid record
 * from the dated PR lists into m_all, remembering its day and position, and ApplyFilter derives
 * m_shown from that. Every change goes through the store and then Reload, so a row number always
 * indexes m_shown as last rebuilt. TPREditModel keeps the editor fields as typed, and Check turns
 * them into a TDrillPR. Free functions supply the unit lists, the strength-calculator rows and
 * Prilepin's table.
 */
#include "PRHistoryModel.h"

#include "DrillDB.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"

#include <cmath>

namespace korvane {

namespace {
constexpr double SecsPerDay = 86400;
}

// ---------------------------------------------------------------------------
// The record list

void TPRHistoryModel::Reload()
{
    m_all.clear();
    // With the dated records closed, m_all stays empty, but ApplyFilter still runs, so m_shown is
    // cleared as well.
    if (DatedRecordsOpen()) {
        for (const auto &holder : DatedRecords().List(PRKind)) {
            const TPRWrapper *wrapper = TDatedRecords::As<TPRWrapper>(holder.get());
            if (!wrapper)
                continue;
            for (size_t i = 0; i < wrapper->PRList.size(); ++i) {
                const TDrillPR &pr = *wrapper->PRList[i];
                // Invalid records are skipped, but i still counts them, so Place.__index is the
                // record's position in the stored list as RemovePR expects it.
                if (!pr.IsValid())
                    continue;
                TPRRow row;
                row.Place = {holder->IDDate, int(i)};
                row.Record = pr;
                row.Exercise = pr.GetDrillName();
                row.Date = FormatDateShort(holder->IDDate);
                row.Text = pr.GetRecordStr();
                row.Notes = pr.PRNotes;
                m_all.push_back(std::move(row));
            }
        }
    }
    ApplyFilter();
}

void TPRHistoryModel::SetFilter(const QString &Filter)
{
    m_filter = Filter;
    ApplyFilter();
}

void TPRHistoryModel::ApplyFilter()
{
    m_shown.clear();
    for (const TPRRow &row : m_all) {
        // Only the exercise text is matched against the filter words.
        if (MatchesFilterWords(row.Exercise, m_filter))
            m_shown.push_back(row);
    }
}

QString TPRHistoryModel::DeleteQuestion(int Row) const
{
    return QStringLiteral("Do you really want to delete the ") + m_shown.at(size_t(Row)).Exercise
           + QStringLiteral(" Record?");
}

void TPRHistoryModel::Delete(int Row)
{
    // Row indexes m_shown, not m_all, so a filtered view still removes the intended record. at()
    // throws for a row out of range.
    const TPRIndex place = m_shown.at(size_t(Row)).Place;
    RemovePR(place.__date, place.__index);
    Reload();
}

void TPRHistoryModel::Add(const TDrillPR &PR)
{
    StorePR(PR);
    // Clearing the filter makes sure the new record is listed whatever exercise it belongs to.
    m_filter.clear();
    Reload();
}

void TPRHistoryModel::Replace(int Row, const TDrillPR &PR)
{
    const TPRIndex place = m_shown.at(size_t(Row)).Place;
    // Editing is a removal followed by a fresh store, so a changed date moves the record to its
    // new day. Place is read before RemovePR shifts that day's list.
    RemovePR(place.__date, place.__index);
    StorePR(PR);
    m_filter.clear();
    Reload();
}

void TPRHistoryModel::Close()
{
    // Writes the dated records only when they are open; otherwise it does nothing.
    if (DatedRecordsOpen())
        CommitAll();
}

// ---------------------------------------------------------------------------
// The record editor

TPREditModel::TPREditModel(const TDrillPR &PR)
    : DrillID(PR.DrillID),
      Date(PR.PRDate),
      Weight(PR.PRWeight.Quant),
      WeightUnit(PR.PRWeight.WMetric),
      Reps(PR.PRReps > 0 ? QString::number(PR.PRReps) : QString()),
      Seconds(PR.PRTime >= 0 ? int(std::lround(PR.PRTime * SecsPerDay)) % 3600 : 0),
      Distance(PR.PRDistance.Quant > 0 ? FormatUserNumber(PR.PRDistance.Quant, 4) : QString()),
      DistUnit(PR.PRDistance.DMetric),
      Side(PR.PRLimb == lRight ? 1 : 0),
      Notes(PR.PRNotes)
{}

const TDrill *TPREditModel::Drill() const
{
    // DrillID -1 means no exercise has been chosen, so Kind and Unilateral then report tdmNone and
    // false without a lookup.
    return DrillID == -1 ? nullptr : FindDrill(DrillID);
}

TDM TPREditModel::Kind() const
{
    const TDrill *drill = Drill();
    return drill ? drill->DrillTDM : tdmNone;
}

bool TPREditModel::Unilateral() const
{
    const TDrill *drill = Drill();
    return drill && drill->Lat == tlUnilateral;
}

void TPREditModel::SetDrill(int32_t DID)
{
    // Choosing the same exercise again keeps what was typed; only a change clears the values.
    if (DID == DrillID)
        return;
    DrillID = DID;
    ResetValues();
}

void TPREditModel::ResetValues()
{
    const TDrillPR fresh;
    Weight.clear();
    WeightUnit = fresh.PRWeight.WMetric;
    Reps.clear();
    Seconds = 0;
    Distance.clear();
    DistUnit = fresh.PRDistance.DMetric;
    Side = 0;
}

namespace {

/** A typed number greater than 0, or -1. */
double PositiveNumber(const QString &Text)
{
    try {
        const double value = ParseUserNumber(Text.trimmed());
        // Zero, negative and unparsable text all map to -1, so callers need test only the sign.
        return value > 0 ? value : -1;
    } catch (const EConvertError &) {
        return -1;
    }
}

} // namespace

TPRCheck TPREditModel::Check(TDrillPR &Result) const
{
    const TDrill *drill = Drill();
    // With no exercise chosen, the returned check carries no message and Result is left unchanged.
    if (!drill)
        return {};
    TDrillPR pr;
    pr.DrillID = DrillID;
    pr.PRDate = Date;
    pr.PRNotes = Notes;
    // Side picks the limb only for unilateral exercises; every other exercise is stored as
    // bilateral.
    pr.PRLimb = drill->Lat == tlUnilateral ? (Side == 1 ? lRight : lLeft) : lBiLateral;
    const TDM kind = drill->DrillTDM;
    if (kind == tdmWeight) {
        if (PositiveNumber(Weight) < 0)
            return {QStringLiteral("Please, enter a valid Weight"), pfWeight};
        // The weight is kept as its trimmed text; PositiveNumber served only to validate it.
        pr.PRWeight.Quant = Weight.trimmed();
        pr.PRWeight.WMetric = WeightUnit;
    }
    // Checks run as weight, repetitions, time, distance, and the first failure returns with its
    // field to focus. A distance-and-time exercise checks both time and distance.
    if (kind == tdmWeight || kind == tdmReps) {
        bool ok = false;
        const int reps = Reps.trimmed().toInt(&ok);
        if (!ok || reps <= 0)
            return {QStringLiteral("Please, enter a valid number of repetitions"), pfReps};
        pr.PRReps = reps;
    }
    if (kind == tdmTime || kind == tdmDistanceTime) {
        if (Seconds <= 0)
            return {QStringLiteral("Please, enter a valid time(duration)"), pfTime};
        // Time is stored as a fraction of a day: 90 seconds becomes 90 / 86400, about 0.00104.
        pr.PRTime = double(Seconds) / SecsPerDay;
    }
    if (kind == tdmDistanceTime || kind == tdmDistance) {
        const double distance = PositiveNumber(Distance);
        if (distance < 0)
            return {QStringLiteral("Please, enter a valid distance"), pfDistance};
        pr.PRDistance.Quant = distance;
        pr.PRDistance.DMetric = DistUnit;
    }
    Result = pr;
    return {};
}

QStringList PRWeightUnits()
{
    return {QStringLiteral("lbs"), QStringLiteral("kg")};
}

QStringList PRDistUnits()
{
    return {QStringLiteral("miles"),      QStringLiteral("feet"),   QStringLiteral("yards"),
            QStringLiteral("inches"),     QStringLiteral("meters"), QStringLiteral("kilometers"),
            QStringLiteral("centimeters")};
}

// ---------------------------------------------------------------------------
// Calculator and table

TStrengthCalc CalculateStrength(double WeightKg, int Reps)
{
    TStrengthCalc calc;
    // A weight of 0 or more with repetitions outside 1 to MaxRepMaxReps gets the warning, while a
    // negative weight gets none. In both cases the rows come from StrengthProfile(0), and their
    // weights are then cleared.
    const bool computable = WeightKg >= 0 && Reps >= 1 && Reps <= MaxRepMaxReps;
    if (WeightKg >= 0 && !computable)
        calc.Warning = QStringLiteral("Please, provide the number of repetitions");
    calc.Rows = StrengthProfile(computable ? MaxStrength1RM(WeightKg, Reps) : 0);
    if (!computable) {
        for (TStrengthRow &row : calc.Rows) {
            row.Weight = 0;
            row.WeightText.clear();
        }
    }
    return calc;
}

QStringList PrilepinHeader()
{
    return {QStringLiteral("% 1RM Range"), QStringLiteral("Reps per Set"), QStringLiteral("Optimal Total"),
            QStringLiteral("Total Range")};
}

QList<QStringList> PrilepinRows()
{
    return {
        {QStringLiteral("70% and below"), QStringLiteral("3 - 6"), QStringLiteral("24"), QStringLiteral("18 - 30")},
        {QStringLiteral("70% - 80%"), QStringLiteral("3 - 6"), QStringLiteral("18"), QStringLiteral("12 - 24")},
        {QStringLiteral("80% - 89%"), QStringLiteral("2 - 4"), QStringLiteral("15"), QStringLiteral("10 - 20")},
        {QStringLiteral("90% and above"), QStringLiteral("1 - 2"), QStringLiteral("7"), QStringLiteral(" 4 - 10")},
    };
}

} // namespace korvane
