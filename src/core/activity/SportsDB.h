// The sports and activities dictionary: every activity with its MET value
// (the multiple of resting energy expenditure while doing it) and a default
// duration, shared by all users in "SAA.DAT" of the data folder. The list is
// loaded once at start-up; the file is open only while the dictionary
// screen (or an import) works on it.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

class XMLDB;
class XMLNode;

/** Kind tag of "SAA.DAT". */
constexpr int32_t SportsDBSubSign = 95739423;
/** Activity record IDs are allocated in [FirstSportID, LastSportID); lower IDs are no activities. */
constexpr int32_t FirstSportID = 10;
constexpr int32_t LastSportID = 2147483642;

class TSport
{
public:
    /** The record ID in the dictionary file; -1 while not stored. */
    int32_t SID = -1;
    QString Activity;
    double METValue = 0;
    /** Minutes. */
    int32_t DefaultPeriod = 0;

    /** A new activity with this one's name, MET and default duration (SID -1). */
    TSport CopyAsNew() const;

    /**
     * Writes the record under (SID, 0) and commits; a new activity (SID -1)
     * first takes a free ID. Opens the dictionary file for the write when it
     * is closed. With @p Commit false the write waits in the open file for
     * the next commit (an import writes its items at once).
     */
    void Save(bool Commit = true);

    /** The "Sport" element with "Activity", "MET" and "Per". */
    std::unique_ptr<XMLNode> ToXML() const;
    /** Reads a "Sport" element; EInvalidXMLFile when an attribute is missing. */
    static TSport FromXML(const XMLNode &X);

    bool operator==(const TSport &) const = default;
};

using TSportList = std::vector<std::unique_ptr<TSport>>;

/** Every activity, sorted by name (letter case ignored) once loaded. */
TSportList &SportsList();

/** "SAA.DAT" of the shared data folder. */
QString SportsDBFileName();
/** Opens (creating when missing) the dictionary file; another file for tools and tests. */
void OpenSportsDB();
void OpenSportsDB(const QString &FileName);
/** Commits and closes the file; errors of the commit reach the caller. */
void CloseSportsDB();
bool SportsDBOpen();
/** The open file; EInternalError when it is closed. */
XMLDB &SportsDB();

/**
 * Reads every record with an ID above 9 into SportsList and sorts it. Uses
 * the open file, or opens the dictionary file for the load and closes it
 * again; without a dictionary file the list stays empty (nothing is
 * created). EInvalidXMLFile on an unreadable record.
 */
void LoadSports();
/** Empties SportsList (at exit). */
void FreeSports();
/** Deletes the activity's record (committed at once) and sets its SID to -1; the list is the caller's. */
void DeleteSport(TSport &Sport);
/** Sorts SportsList by name, letter case ignored. */
void SortSports();
/** The activity of SportsList with that ID; none when absent. */
TSport *FindSport(int32_t SID);

} // namespace korvane
