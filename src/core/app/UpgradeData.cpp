/*
 * Reads and writes the two upgrade flags as attributes of one XML element, in a file handled with
 * DataPassString. One static instance holds the state of the run; LoadUpgradeInfo replaces it
 * wholesale, and Save writes it back.
 */
#include "UpgradeData.h"

#include "BoolText.h"
#include "DataFolder.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include <QFileInfo>


namespace korvane {

namespace {
const QString RootName = QStringLiteral("UpgradeInformation");
const QString RecipesKey = QStringLiteral("RecipesUpgraded");
const QString MenusKey = QStringLiteral("MenusUpgraded");
} // namespace

TUpgradeInfo::TUpgradeInfo(const QString &FileName)
{
    // A missing file leaves both flags false.
    if (!QFileInfo(FileName).isFile())
        return;
    const auto root = LoadNodeFromFile(FileName, DataPassString());
    if (!root)
        throw EInvalidXMLFile({}, QStringLiteral("%1 holds no element").arg(FileName));
    RecipesUpgraded = GetAttrB(*root, RecipesKey);
    MenusUpgraded = GetAttrB(*root, MenusKey);
}

void TUpgradeInfo::SaveToFile(const QString &FileName) const
{
    XMLNode root(RootName);
    AddAttrB(root, RecipesKey, RecipesUpgraded);
    AddAttrB(root, MenusKey, MenusUpgraded);
    // Out of memory the save is skipped: the flags stay set for this run.
    SaveNodeToFileUnlessOutOfMemory(root, FileName, DataPassString());
}

void TUpgradeInfo::Save() const
{
    SaveToFile(UpgradeInfoFile());
}

QString UpgradeInfoFile()
{
    return DataFile(QStringLiteral("UPH.DAT"));
}

TUpgradeInfo &UpgradeInfo()
{
    // Default-constructed, so both flags read false until LoadUpgradeInfo runs.
    static TUpgradeInfo info;
    return info;
}

void LoadUpgradeInfo()
{
    // If the constructor throws, the assignment never happens and the previous state stays.
    UpgradeInfo() = TUpgradeInfo(UpgradeInfoFile());
}

} // namespace korvane
