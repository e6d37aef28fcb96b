/*
 * Reads and writes weigh-in records as XML attributes and moves them between the dated record
 * store and the plain TWeightData lists that the bodyweight log edits. CopyWeighIns and
 * ReplaceWeighIns are the two crossing points. The first copies each stored weigh-in out with its
 * record date. The second deletes every stored weigh-in and saves the list back before a single
 * commit. The list helpers find, remove and sort entries by calendar day rather than exact time.
 */
#include "WeightStat.h"

#include "EnergyRecords.h"

#include "core/app/Clock.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include <algorithm>

namespace korvane {

namespace {

/**
 * A stored flag: "True"/"False" in any letter case or a number (non-zero is
 * true), as the boolean texts of older files were written. Anything else
 * reads as false rather than making the weigh-in unreadable.
 */
bool ReadBoolText(const QString &text)
{
    const QString t = text.trimmed();
    // Examples: " TRUE " and "-1" read as true; "0", "no" and "yes" read as false.
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok && n != 0;
}

} // namespace

void TWeightStat::CopyFromXML(const XMLNode &X)
{
    Weight = X.GetAttrF(u"W");
    // -1 is the fallback, matching the not-reported value that CopyToXML leaves unwritten.
    BodyFatPerc = float(ReadReal(X, u"BFP", -1, evAbsent));
    const XMLAttr *rce = X.FindAttr(u"RCE");
    // An absent or empty RCE attribute means false.
    RestartCalorieEstimations = rce && !rce->Value.isEmpty() && ReadBoolText(rce->Value);
    const XMLAttr *src = X.FindAttr(u"SRC");
    Source = src ? src->Value : QString();
}

std::unique_ptr<XMLNode> TWeightStat::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SWeight"));
    x->AddAttrF(QStringLiteral("W"), Weight);
    // Unreported body fat and a false restart flag write no attribute, so reading falls back to
    // the defaults.
    if (BodyFatPerc != -1)
        x->AddAttrF(QStringLiteral("BFP"), BodyFatPerc);
    // Written as "-1", which ReadBoolText reads as true because it is non-zero.
    if (RestartCalorieEstimations)
        x->AddAttr(QStringLiteral("RCE"), QStringLiteral("-1"));
    if (!Source.isEmpty())
        x->AddAttr(QStringLiteral("SRC"), Source);
    return x;
}

const std::vector<std::unique_ptr<TDBC>> &WeighInList()
{
    return DatedRecords().List(TWeightStat::Kind);
}

TWeightStat &WeighInOf(TDBC *Holder)
{
    TWeightStat *w = TDatedRecords::As<TWeightStat>(Holder);
    // A holder that does not cast to TWeightStat throws instead of producing a null reference.
    if (!w)
        throw EInternalError(QStringLiteral("a weigh-in cannot be read"));
    return *w;
}

TWeightDataList CopyWeighIns()
{
    TWeightDataList list;
    for (const auto &holder : WeighInList()) {
        const TWeightStat &w = WeighInOf(holder.get());
        // The date comes from the holder, not from the weigh-in record.
        list.append({w.Weight, w.BodyFatPerc, holder->IDDate, w.RestartCalorieEstimations, w.Source});
    }
    return list;
}

void ReplaceWeighIns(const TWeightDataList &List)
{
    TDatedRecords &index = DatedRecords();
    // Everything is deleted before adding, so entries dropped from the list disappear from
    // storage; one commit follows all the saves.
    DeleteAllDatedRecords(TWeightStat::Kind);
    for (const TWeightData &entry : List) {
        auto record = std::make_unique<TWeightStat>();
        record->Weight = entry.Weight;
        record->BodyFatPerc = entry.BodyFatPerc;
        record->RestartCalorieEstimations = entry.RestartCalorieEstimations;
        record->Source = entry.Source;
        index.AddDatedRecord(std::move(record), TWeightStat::Kind, entry.WeighInDate)->Save();
    }
    index.CommitAll();
}

TWeightData *FindWeighInData(TWeightDataList &List, double Date)
{
    for (TWeightData &entry : List) {
        // SameDay matches any time within the day; the first match wins.
        if (SameDay(entry.WeighInDate, Date))
            return &entry;
    }
    return nullptr;
}

bool DeleteWeighInData(TWeightDataList &List, double Date)
{
    for (qsizetype i = 0; i < List.size(); ++i) {
        if (SameDay(List[i].WeighInDate, Date)) {
            List.removeAt(i);
            return true;
        }
    }
    return false;
}

void SortWeighInData(TWeightDataList &List, bool Ascending)
{
    // stable_sort keeps entries of the same day in their previous order, since only the calendar
    // day is compared.
    std::stable_sort(List.begin(), List.end(), [Ascending](const TWeightData &a, const TWeightData &b) {
        return Ascending ? DayOf(a.WeighInDate) < DayOf(b.WeighInDate) : DayOf(a.WeighInDate) > DayOf(b.WeighInDate);
    });
}

double LastReportedWeighIn()
{
    const auto &list = WeighInList();
    if (list.empty())
        return -1;
    const double today = Today();
    // Walks back from the newest entry to the first one dated today or earlier, taking the list as
    // oldest first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->IDDate <= today)
            return WeighInOf(it->get()).Weight;
    }
    // Every weigh-in lies after today, so the newest one is used.
    return WeighInOf(list.back().get()).Weight;
}

} // namespace korvane
