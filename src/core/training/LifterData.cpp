/*
 * Keeps each logged-in user's plate set and per-exercise increment and rest in LIFT.DAT in the
 * user's folder, stored as one XML element. LoadLifterData and SaveLifterData find the file
 * through LifterDataFileName and convert through LifterDataToXML and LifterDataFromXML. Reading is
 * forgiving: a missing, unreadable or partly damaged file gives empty or partial data. Saving with
 * nobody logged in throws.
 */
#include "LifterData.h"

#include "core/app/StringUtils.h"
#include "core/app/UsersData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace korvane {

namespace {

const QString RootName = QStringLiteral("SLift");

// Any stored ordinal other than pounds reads as kilograms, so an unknown value in the file cannot
// yield an out-of-range unit.
TWeightType UnitOf(int Ordinal)
{
    return Ordinal == tdtLBS ? tdtLBS : tdtKG;
}

} // namespace

QString ReadIncrement(const QString &Text, double &Value)
{
    // A blank entry sets Value to -1 with no warning, and the general increment then applies.
    if (Text.trimmed().isEmpty()) {
        Value = -1;
        return {};
    }
    double value = 0;
    try {
        value = ParseUserNumber(Text.trimmed());
    } catch (const EConvertError &) {
        // Unparsable text becomes 0, which the range check turns into the warning. Value changes
        // only on success: "2.5" sets 2.5, while "0" and "150" warn and leave it as it was.
        value = 0;
    }
    if (!std::isfinite(value) || value <= 0 || value > 100)
        return QStringLiteral("Please, enter a load increment above 0 and at most 100, or leave it empty for the general "
                              "one.");
    Value = value;
    return {};
}

QString LifterDataFileName()
{
    const TUser *user = CurrentUser();
    if (!user || user->UDir.isEmpty())
        return {};
    return QDir(user->UDir).filePath(QStringLiteral("LIFT.DAT"));
}

std::unique_ptr<XMLNode> LifterDataToXML(const TLifterData &Data)
{
    auto root = std::make_unique<XMLNode>(RootName);
    // Plates are written only once the user has saved some, so such a file reads back with
    // HasPlates false and the unit's defaults are used.
    if (Data.HasPlates) {
        XMLNode *plates = root->AddNode(QStringLiteral("Plates"));
        plates->AddAttrI(QStringLiteral("Unit"), Data.Plates.Unit);
        plates->AddAttrF(QStringLiteral("Bar"), Data.Plates.Bar);
        for (const TPlate &p : Data.Plates.Plates) {
            XMLNode *plate = plates->AddNode(QStringLiteral("P"));
            plate->AddAttrF(QStringLiteral("W"), p.Weight);
            plate->AddAttrI(QStringLiteral("N"), p.Pairs);
        }
    }
    for (auto it = Data.Drills.cbegin(); it != Data.Drills.cend(); ++it) {
        XMLNode *drill = root->AddNode(QStringLiteral("Drill"));
        drill->AddAttrI(QStringLiteral("ID"), it.key());
        // Values at their -1 default are omitted, matching the defaults LifterDataFromXML falls
        // back to when an attribute is missing.
        if (it->Increment > 0) {
            drill->AddAttrF(QStringLiteral("Inc"), it->Increment);
            drill->AddAttrI(QStringLiteral("IncUnit"), it->IncrementUnit);
        }
        if (it->Rest >= 0)
            drill->AddAttrI(QStringLiteral("Rest"), it->Rest);
    }
    return root;
}

TLifterData LifterDataFromXML(const XMLNode &X)
{
    TLifterData data;
    if (X.Name != RootName)
        return data;
    for (const auto &child : X.Children) {
        try {
            if (child->Name == u"Plates") {
                TPlateSet set;
                // A missing bar defaults to 20 for kilograms or 45 for pounds, and a plate without
                // N gets -1, meaning as many as needed.
                set.Unit = UnitOf(ReadInt(*child, u"Unit", tdtKG));
                set.Bar = ReadReal(*child, u"Bar", set.Unit == tdtKG ? 20 : 45);
                for (const auto &p : child->Children) {
                    if (p->Name == u"P")
                        set.Plates.append(TPlate{ReadReal(*p, u"W", 0), ReadInt(*p, u"N", -1)});
                }
                // A damaged list is not offered to the calculator.
                if (CheckPlateSet(set).isEmpty()) {
                    data.Plates = set;
                    data.HasPlates = true;
                }
            } else if (child->Name == u"Drill") {
                // Entries without an ID of 0 or more are skipped. For a repeated ID, QMap::insert
                // lets the later entry replace the earlier one.
                const int32_t id = ReadInt(*child, u"ID", -1);
                if (id < 0)
                    continue;
                TDrillHabits habits;
                habits.Increment = ReadReal(*child, u"Inc", -1);
                if (!std::isfinite(habits.Increment) || habits.Increment <= 0)
                    habits.Increment = -1;
                habits.IncrementUnit = UnitOf(ReadInt(*child, u"IncUnit", tdtKG));
                // Any negative rest is clamped to -1, the marker for no own value.
                habits.Rest = std::max(-1, ReadInt(*child, u"Rest", -1));
                data.Drills.insert(id, habits);
            }
        } catch (const EKorvaneError &) {
            // A damaged entry is left out; the others stay.
        }
    }
    return data;
}

TLifterData LoadLifterData()
{
    const QString file = LifterDataFileName();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    try {
        // A null node or any EKorvaneError while reading gives empty data, so a damaged file acts
        // like no file.
        const std::unique_ptr<XMLNode> node = LoadNodeFromFile(file, DataPassString());
        return node ? LifterDataFromXML(*node) : TLifterData{};
    } catch (const EKorvaneError &) {
        return {};
    }
}

void SaveLifterData(const TLifterData &Data)
{
    const QString file = LifterDataFileName();
    if (file.isEmpty())
        throw EInternalError(QStringLiteral("nobody is logged in"));
    SaveNodeToFile(*LifterDataToXML(Data), file, DataPassString());
}

} // namespace korvane
