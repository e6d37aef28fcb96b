#include "PhasesStat.h"

#include "EnergyRecords.h"

namespace korvane {

void TPhaseStat::CopyFromXML(const XMLNode &X)
{
    if (Parent)
        StartDate = Parent->IDDate;
    PhaseColor = X.GetAttrI(u"PColor");
    EndDate = X.GetAttrF(u"PEndDate");
    PhaseName = X.GetAttrSL(u"PName");
    PhaseNotes = X.GetAttrS(u"PNotes");
}

std::unique_ptr<XMLNode> TPhaseStat::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SPhase"));
    x->AddAttrI(QStringLiteral("PColor"), PhaseColor);
    x->AddAttrF(QStringLiteral("PEndDate"), EndDate);
    x->AddAttr(QStringLiteral("PName"), PhaseName);
    x->AddAttr(QStringLiteral("PNotes"), PhaseNotes);
    return x;
}

QList<TPhaseStat> CopyPhases()
{
    QList<TPhaseStat> list;
    for (const auto &holder : DatedRecords().List(TPhaseStat::Kind)) {
        if (const TPhaseStat *p = TDatedRecords::As<TPhaseStat>(holder.get())) {
            TPhaseStat copy = *p;
            copy.Parent = nullptr;
            copy.StartDate = holder->IDDate;
            list.append(copy);
        }
    }
    return list;
}

void ReplacePhases(const QList<TPhaseStat> &List)
{
    TDatedRecords &index = DatedRecords();
    DeleteAllDatedRecords(TPhaseStat::Kind);
    for (const TPhaseStat &entry : List) {
        auto record = std::make_unique<TPhaseStat>(entry);
        index.AddDatedRecord(std::move(record), TPhaseStat::Kind, entry.StartDate)->Save();
    }
    index.CommitAll();
}

} // namespace korvane
