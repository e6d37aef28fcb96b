// The food-log day files of a user: "FDBC.DAT" holds the recent days and
// "FDBA.DAT" the archive, one record per day (identifier 12, keyed by the
// day) holding the day's FoodLog element. Saving a day also writes its
// totals into the day's energy record, which is how food enters the energy
// balance.
#pragma once

#include "FoodData.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace korvane {

class TUser;
class XMLDB;

/** Kind tag of both food-log files. */
constexpr int32_t FoodLogSubSign = 394857;
/** Identifier of every day record of the food-log files. */
constexpr int32_t FoodLogRecordID = 12;
/** Days from this age on are kept in the archive. */
constexpr int ArchiveAgeDays = 30;
/** Archiving starts only once a day of the current file is this old. */
constexpr int ArchiveStartAgeDays = 60;

/** "FDBC.DAT" of a user folder. */
QString CurrentFoodLogFile(const QString &UserFolder);
/** "FDBA.DAT" of a user folder. */
QString ArchiveFoodLogFile(const QString &UserFolder);

/**
 * Opens both food-log files of @p UserFolder (created when missing), then
 * moves old days to the archive: when the current file holds a day 60 or
 * more days old, that day and every later record in file order that is 30
 * or more days old are appended to the archive unchanged and dropped from
 * the current file. Nothing happens when the files are open already.
 */
void OpenFoodLogFiles(const QString &UserFolder);
/** The same for the logged-in user's folder. */
void OpenFoodLogFiles();
/** Closes both files, which commits them. */
void CloseFoodLogFiles();
/** Writes the pending changes of both files, which stay open (nothing happens while they are closed). */
void CommitFoodLogFiles();
bool FoodLogFilesOpen();
/** The open files (EInternalError while they are closed). */
XMLDB &CurrentFoodLogs();
XMLDB &ArchivedFoodLogs();

/**
 * The log of a day (the time of day ignored): from the current file, else
 * from the archive, with its meals sorted by time; none when neither holds
 * it. A damaged record raises EInvalidXMLFile.
 */
std::unique_ptr<TDaysMeals> LoadDayFoodLog(double Day);

/**
 * Saves a day's log: its date becomes the whole day; its totals (energy,
 * protein, fat, carbohydrate, alcohol, fiber) go into the day's energy
 * record, created when missing; the projection is recomputed when the day
 * lies in its range; the log is written where the day already is, else to
 * the current file for a day less than 30 days ago and to the archive for
 * an older one.
 */
void SaveDayFoodLog(TDaysMeals &Log);

/**
 * Fills the portions of every stored day that lack the extra nutrients from
 * the food database (fiber and extra nutrients only: what was logged keeps
 * its energy) and writes each changed day back to its file. Returns how many
 * days changed.
 */
int UpgradeAllFoodLogs();
/** At login: the upgrade, once per account; the account is then marked and saved. */
void UpgradeAllFoodLogsOnce(TUser &User);

} // namespace korvane
