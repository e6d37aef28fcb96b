// The upgrade state of an installation ("UPH.DAT"): which one-time
// conversions of the shared recipes and menus have already run.
#pragma once

#include <QString>

namespace korvane {

class TUpgradeInfo
{
public:
    /** Both flags false: nothing converted yet. */
    TUpgradeInfo() = default;
    /**
     * Reads both flags from @p FileName when it exists; a missing file means
     * nothing was converted. A damaged file, or one without both
     * flags, throws EInvalidXMLFile.
     */
    explicit TUpgradeInfo(const QString &FileName);

    /** Writes the flags; running out of memory on the way skips the save. */
    void SaveToFile(const QString &FileName) const;
    /** Saves to "UPH.DAT" of the shared data folder. */
    void Save() const;

    bool operator==(const TUpgradeInfo &) const = default;

    bool RecipesUpgraded = false;
    bool MenusUpgraded = false;
};

/** The shared data folder's upgrade file. */
QString UpgradeInfoFile();

/** The state of this run; read at start-up and kept until the program ends. */
TUpgradeInfo &UpgradeInfo();
/** Reads the state of this run from "UPH.DAT" of the shared data folder. */
void LoadUpgradeInfo();

} // namespace korvane
