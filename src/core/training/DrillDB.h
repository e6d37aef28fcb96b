// The exercise dictionary "GDDB.DAT": exercises and their seven
// classifications, shared by every user of the installation. Loaded once at
// start-up into three process-wide lists (classifications, active and
// deleted exercises); the file itself is open only while it is loaded, while
// the dictionary screen is open and while a package is imported.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

class XMLNode;
class XMLDB;

/** How an exercise is measured; stored by its ordinal. */
enum TDM {
    tdmNone = 0,
    tdmWeight = 1,
    tdmReps = 2,
    tdmTime = 3,
    tdmDistanceTime = 4,
    tdmDistance = 5,
};
constexpr int TDMCount = 6;

/** Stored by its ordinal. */
enum TLat { tlBilateral = 0, tlUnilateral = 1 };

/** One exercise. */
class TDrill
{
public:
    /** A copy standing for a new exercise: every field but the ID, which is -1. */
    TDrill CopyAsNew() const;

    bool operator==(const TDrill &) const = default;

    int32_t DID = -1;
    QString Name;
    QString ShorterName;
    QString Muscles;
    QString Equipment;
    QString TOM;
    TDM DrillTDM = tdmNone;
    TLat Lat = tlBilateral;
    QString Instructions;
    QString UD1;
    QString UD2;
    QString UD3;
    QString UD4;
    QString URLImage;
    bool Deleted = false;
};

/** One classification with its known values in the user's order. */
class TDClass
{
public:
    bool operator==(const TDClass &) const = default;

    int32_t CID = -1;
    QString Name;
    QStringList SubS;
};

/** Fixed IDs of the seven classifications. */
enum TDClassID : int32_t {
    dcMuscles = 11,
    dcMovementType = 12,
    dcEquipment = 13,
    dcUser1 = 14,
    dcUser2 = 15,
    dcUser3 = 16,
    dcUser4 = 17,
};
/** The seven classifications in the order the exercise screens show them. */
constexpr int32_t DClassesShown[] = {dcMuscles, dcEquipment, dcMovementType, dcUser1, dcUser2, dcUser3, dcUser4};
/** The place of classification @p CID in DClassesShown (an unknown ID takes the last). */
constexpr int DClassSlot(int32_t CID)
{
    for (int i = 0; i < 7; ++i) {
        if (DClassesShown[i] == CID)
            return i;
    }
    return 6;
}
/** The caption a classification has until the user renames it. */
QString DefaultDClassName(int32_t CID);
/** Only the four user-defined classifications may be renamed. */
inline bool DClassNameEditable(int32_t CID)
{
    return CID >= dcUser1 && CID <= dcUser4;
}

/** Sub-signature of "GDDB.DAT". */
constexpr int32_t DrillDBSubSign = 94387390;
/** Exercise record IDs are allocated in [FirstDrillID, LastDrillID). */
constexpr int32_t FirstDrillID = 21;
constexpr int32_t LastDrillID = 2147483642;

using TDrillList = std::vector<std::unique_ptr<TDrill>>;
using TDClassList = std::vector<std::unique_ptr<TDClass>>;

/** The process-wide lists. */
TDClassList &DClassList();
/** Non-deleted exercises, sorted by name once loaded. */
TDrillList &ActiveDrills();
TDrillList &DeletedDrills();

/** The dictionary file of the shared data folder. */
QString DrillDBFileName();
/** Opens (creating when missing) the dictionary file; another file for tools and tests. */
void OpenDrillDB();
void OpenDrillDB(const QString &FileName);
void CloseDrillDB();
bool DrillDBOpen();
/** The open file; EInternalError when it is closed. */
XMLDB &DrillDB();

/**
 * Builds the three lists from the file, creating and saving the standard
 * classifications it lacks. Uses the open file, or opens the dictionary
 * file for the load and closes it again. EInvalidXMLFile on an unreadable
 * record.
 */
void LoadDrillDB();
/** Frees the three lists (at shutdown). */
void FreeDrillDB();

TDClass *FindDClass(int32_t CID);
/** The exercise with that ID, active or deleted; none when absent. */
TDrill *FindDrill(int32_t DID);
/** True when an active exercise other than @p DID has the same name, ignoring spaces and letter case. */
bool DrillNameExists(const QString &Name, int32_t DID);
/** Sorts the active exercises by name (letter case ignored). */
void SortDrills();

/**
 * Writes the exercise and commits; a new exercise (ID -1) first gets a free
 * record ID. Opens the dictionary file for the write when it is closed. With
 * @p Commit false the write waits in the open file for the next commit.
 */
void SaveDrill(TDrill &Drill, bool Commit = true);
/** Writes the classification; EInternalError for a classification without ID. */
void SaveDClass(const TDClass &DClass);

/** Puts an exercise into the active or the deleted list, as its Deleted flag says. */
TDrill *AddDrillToLists(std::unique_ptr<TDrill> Drill);
/** Marks an active exercise deleted, saves it and moves it to the deleted list. */
void DeleteDrill(int32_t DID);
/** Brings a deleted exercise back: clears the flag, saves it and moves it to the active list. */
void RestoreDrill(int32_t DID, bool Commit = true);

/** Storage form: element "Drill" without the ID (the record ID holds it). */
std::unique_ptr<XMLNode> DrillToXML(const TDrill &Drill);
void DrillFromXML(const XMLNode &X, TDrill &Drill);
/** Exchange form of the packages: "ID" first, never the image or the deleted mark. */
std::unique_ptr<XMLNode> DrillToExportXML(const TDrill &Drill);
void DrillFromExportXML(const XMLNode &X, TDrill &Drill);

std::unique_ptr<XMLNode> DClassToXML(const TDClass &DClass);
void DClassFromXML(const XMLNode &X, TDClass &DClass);

/** The eight filters of the exercise lists; a blank filter passes everything. */
struct TDrillFilters
{
    QString Name;
    QString Muscles;
    QString Equipment;
    QString TOM;
    QString UD1;
    QString UD2;
    QString UD3;
    QString UD4;
};
/** Positions in ActiveDrills(), in list order, of the exercises that pass every filter. */
QList<int> FilterDrills(const TDrillFilters &Filters);

} // namespace korvane
