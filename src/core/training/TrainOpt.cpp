#include "TrainOpt.h"

#include "DrillDB.h"
#include "TrainUtils.h"
#include "core/storage/XMLData.h"

namespace korvane {

void TTrainOpt::CopyFromXML(const XMLNode &X)
{
    RequireName(X, u"STrainOpt");
    UseShortNames = ReadFlag(X, u"Names", false);
    PaceType = TPaceType(ReadOrdinal(X, u"Pace", tdtTimePerDist, tdtDistPerTime));
    PrintDrills = X.FindAttr(u"PrintDrills") != nullptr;
}

std::unique_ptr<XMLNode> TTrainOpt::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("STrainOpt"));
    x->AddAttrI(QStringLiteral("Names"), UseShortNames ? 1 : 0);
    x->AddAttrI(QStringLiteral("Pace"), PaceType);
    if (PrintDrills)
        x->AddAttr(QStringLiteral("PrintDrills"), QString());
    return x;
}

TTrainOpt &TrainOptions()
{
    static TTrainOpt options;
    return options;
}

void LoadTrainOptions()
{
    TrainOptions() = *TDatedRecords::As<TTrainOpt>(GetDatedRecord(TrainOptKind, TrainOptKey));
}

void SaveTrainOptions()
{
    TDBC *holder = GetDatedRecord(TrainOptKind, TrainOptKey);
    *TDatedRecords::As<TTrainOpt>(holder) = TrainOptions();
    holder->Save();
    CommitAll();
}

QString DrillDisplayName(const TDrill &Drill)
{
    if (TrainOptions().UseShortNames && !Drill.ShorterName.isEmpty())
        return Drill.ShorterName;
    return Drill.Name;
}

} // namespace korvane
