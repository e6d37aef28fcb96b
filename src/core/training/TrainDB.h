// Where workouts live: templates in the shared file "PWTD.DAT" (one
// process-wide list, loaded at start-up after the exercise dictionary), and
// logged workouts per day in the user's dated records, kept in step with the
// day's energy record. Also the registration of every training record kind.
#pragma once

#include "TrainRecord.h"
#include "Workout.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace korvane {

class XMLDB;

/** Lets the training record kinds (118 to 122) join the dated-record index. */
void RegisterTrainingRecordKinds();

/** The workouts logged on one day, in the order they were saved. */
class TWWrapper : public TTrainRecord
{
public:
    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    std::vector<TWorkout> Workouts;
};

/** Where a logged workout is stored: its day and its position in that day's list. */
struct TStoredPlace
{
    double Date = -1;
    int Index = -1;

    /** Follows the removal of the workout at @p RemovedIndex of day @p RemovedDate. */
    void AfterRemoval(double RemovedDate, int RemovedIndex);

    bool operator==(const TStoredPlace &) const = default;
};

/** The workouts logged on @p Day (read on demand); none when the day has no record. */
TWWrapper *LoggedWorkouts(double Day);

/**
 * The exercises of the logged workouts from @p From to @p To (day numbers),
 * each once in order of first appearance; lines whose exercise is not in the
 * dictionary are passed over. Empty when From lies after To.
 */
QList<int32_t> PeriodExercises(double From, double To);

/**
 * Stores a logged workout at the end of its day's list and adds its energy
 * entry. A workout stored before (@p OldDate not -1) is first removed from
 * its old place, as DeleteLoggedWorkout does. Returns the new place.
 */
TStoredPlace SaveLoggedWorkout(const TWorkout &W, double OldDate, int OldIndex);
/**
 * Removes the workout at @p Index of day @p Date with its energy entry; the
 * entries of the later workouts of that day move down by one.
 */
void DeleteLoggedWorkout(double Date, int Index);

/** Sub-signature of "PWTD.DAT". */
constexpr int32_t TemplateDBSubSign = 482319762;
/** Template record IDs are allocated in [FirstTemplateID, LastTemplateID); 10 and below are no templates. */
constexpr int32_t FirstTemplateID = 11;
constexpr int32_t LastTemplateID = 2147483642;

QString TemplateDBFileName();
/** Opens (creating when missing) the template file; another file for tools and tests. */
void OpenTemplateDB();
void OpenTemplateDB(const QString &FileName);
void CloseTemplateDB();
/** Writes what is pending in the open template file. */
void CommitTemplateDB();
bool TemplateDBOpen();

/** The process-wide template list. */
std::vector<TWorkout> &Templates();
/**
 * Reads every template of the file into the list (records 10 and below are
 * no templates). Uses the open file, or opens the template file for the
 * load. EInvalidXMLFile on an unreadable record.
 */
void LoadTemplates();
void FreeTemplates();
/**
 * Stores a template (its trailing empty lines dropped), giving a new one a
 * free ID, and puts a copy into the list in place of the one with its ID
 * (or at the end). With @p Commit false the write waits in the open file
 * for the next commit.
 */
void SaveTemplate(TWorkout &W, bool Commit = true);
/** Removes a saved template from the file and the list; its ID becomes -1. */
void DeleteTemplate(TWorkout &W);

} // namespace korvane
