/*
 * Reads and writes phase records as SPhase XML nodes, and lists or replaces them through the
 * dated-record helpers.
 */
#include "PhasesStat.h"

#include "EnergyRecords.h"

namespace korvane {

void TPhaseStat::CopyFromXML(const XMLNode &X)
{
    // The start day is not an attribute; it comes from the parent's date, which is why CopyToXML
    // writes none.
    if (Parent)
        StartDate = Parent->IDDate;
    PhaseColor = X.GetAttrI(u"PColor");
    EndDate = ReadDate(X, u"PEndDate");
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
    return CopyDatedRecords(&TPhaseStat::StartDate);
}

void ReplacePhases(const QList<TPhaseStat> &List)
{
    // Every entry is kept, colourless ones included.
    ReplaceDatedRecords(List, &TPhaseStat::StartDate, [](const TPhaseStat &) { return true; });
}

} // namespace korvane
