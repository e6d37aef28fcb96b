/*
 * Reads and writes the training options as an "STrainOpt" XML node, keeps one process-wide copy,
 * loads and saves it through a dated record, and picks a drill's shown name. Flags are stored as
 * attribute presence, and the rest seconds only when not 90.
 */
#include "TrainOpt.h"

#include "DrillDB.h"
#include "TrainUtils.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

namespace korvane {

void TTrainOpt::CopyFromXML(const XMLNode &X)
{
    RequireName(X, u"STrainOpt");
    UseShortNames = ReadFlag(X, u"Names", false);
    PaceType = TPaceType(ReadOrdinal(X, u"Pace", tdtTimePerDist, tdtDistPerTime));
    PrintDrills = X.FindAttr(u"PrintDrills") != nullptr;
    // The rest timer's values, written only when they differ from the defaults.
    int32_t rest = 90;
    // A damaged Rest attribute falls back to 90 instead of failing the whole read.
    try {
        rest = ReadInt(X, u"Rest", 90);
    } catch (const EKorvaneError &) {
        // A damaged rest is the default; the other options stay readable.
    }
    // Out-of-range values also fall back: 0 or 4000 become 90, while 3600 stays.
    RestSeconds = rest > 0 && rest <= 3600 ? rest : 90;
    KeepRestTaken = X.FindAttr(u"KeepRest") != nullptr;
}

std::unique_ptr<XMLNode> TTrainOpt::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("STrainOpt"));
    x->AddAttrI(QStringLiteral("Names"), UseShortNames ? 1 : 0);
    x->AddAttrI(QStringLiteral("Pace"), PaceType);
    if (PrintDrills)
        x->AddAttr(QStringLiteral("PrintDrills"), QString());
    if (RestSeconds != 90)
        x->AddAttrI(QStringLiteral("Rest"), RestSeconds);
    if (KeepRestTaken)
        x->AddAttr(QStringLiteral("KeepRest"), QString());
    return x;
}

TTrainOpt &TrainOptions()
{
    // A function-local static, created on first call and shared by every caller.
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
    // An empty short name falls back to the full name even with the option on.
    if (TrainOptions().UseShortNames && !Drill.ShorterName.isEmpty())
        return Drill.ShorterName;
    return Drill.Name;
}

} // namespace korvane
