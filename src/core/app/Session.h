// The logged-in state: what a login opens, what a logoff closes, and the
// creation of a new account with its first records.
#pragma once

#include "UsersData.h"

#include <QString>

#include <functional>
#include <memory>

namespace korvane {

class TConfigData;

/** What the new-user window collected. */
struct TNewUserData
{
    QString Name;
    QString Password; ///< empty: no password
    double BirthDate = 0;
    double Height = 0; ///< centimetres
    double Weight = 0; ///< kilograms
    TSex Sex = sexMale;
    int32_t ActivityLevel = 0;
};

/** The settings record of the logged-in user, or none. */
TConfigData *CurrentSettings();
/** The settings file of the logged-in user ("CI.DAT" in the user folder). */
QString CurrentSettingsFile();
/** Writes the logged-in user's settings file. */
void SaveCurrentSettings();

/**
 * Login start: the account becomes the current user, its settings, meals,
 * frequent foods, food-log files and dated records are opened and the
 * energy model is refreshed. An error leaves nobody logged in.
 */
void LoginStart(TUser &User);
/** Logoff: commits and releases everything a login opened. */
void Logoff();
/** Commits every period file of the logged-in user (the "Exit..." command). */
void CommitSession();
bool LoggedIn();

/**
 * Creates an account from the new-user window's data, logs it in and stores
 * its first records (settings, default meals, today's energy record and
 * weigh-in). Returns the new account.
 */
TUser &CreateNewUser(const TNewUserData &Data);

/**
 * Further steps of login and logoff, registered by the subsystems that own
 * per-user state (meals, frequent foods, food logs, the energy model), so
 * that the account layer does not depend on them. Steps run in the order
 * they were registered; logoff steps in the reverse order.
 */
struct TSessionStep
{
    QString Name;
    std::function<void(TUser &)> AtLogin;                          ///< after the dated records are open
    std::function<void()> AtLogoff;                                ///< before the dated records close
    std::function<void(TUser &, const TNewUserData &)> AtCreation; ///< a new account's first records
    std::function<void(TUser &)> AtProfileChange;                  ///< height, birth date or name were changed
};
void RegisterSessionStep(TSessionStep Step);

/** Tells the subsystems that the logged-in user's personal data changed (the projection follows it). */
void ProfileChanged();

} // namespace korvane
