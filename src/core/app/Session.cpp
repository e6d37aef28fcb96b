/*
 * Keeps the logged-in session: the current user's settings record, the open dated records, and the
 * subsystems' registered steps. Those steps run at login, logoff, account creation and profile
 * change. LoginStart makes the user current, reads its settings, opens the dated records and then
 * runs the login steps. Logoff commits, then ReleaseSession runs the logoff steps in reverse,
 * drops the settings, closes the records and clears the current user. Starting a login or creating
 * an account first logs off any user still logged in.
 */
#include "Session.h"

#include "Clock.h"
#include "ConfData.h"
#include "Configurator.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"

#include <QDir>

#include <vector>

namespace korvane {

namespace {

// Null before the first login and after each release, which is what CurrentSettings reports.
std::unique_ptr<TConfigData> g_settings;

std::vector<TSessionStep> &Steps()
{
    // Built on first use, so registering works whatever the order of static initialisation.
    static std::vector<TSessionStep> steps;
    return steps;
}

void ReleaseSession()
{
    // Reverse order, so each step's logoff runs before those of the steps registered earlier.
    for (auto it = Steps().rbegin(); it != Steps().rend(); ++it) {
        if (it->AtLogoff)
            it->AtLogoff();
    }
    g_settings.reset();
    // Checked because a login that failed early reaches here before OpenDatedRecords ran.
    if (DatedRecordsOpen())
        CloseDatedRecords();
    ClearCurrentUser();
}

} // namespace

void RegisterSessionStep(TSessionStep Step)
{
    // Replacing in place keeps the first position, so registering a step again never changes the
    // order steps run in.
    for (TSessionStep &existing : Steps()) {
        if (existing.Name == Step.Name) {
            existing = std::move(Step);
            return;
        }
    }
    Steps().push_back(std::move(Step));
}

TConfigData *CurrentSettings()
{
    return g_settings.get();
}

QString CurrentSettingsFile()
{
    TUser *user = CurrentUser();
    if (!user)
        throw EInternalError(QStringLiteral("no user is logged in"));
    return QDir(user->UDir).filePath(QStringLiteral("CI.DAT"));
}

void SaveCurrentSettings()
{
    // Does nothing when no settings record is loaded.
    if (g_settings)
        g_settings->SaveToXML(CurrentSettingsFile());
}

bool LoggedIn()
{
    return CurrentUser() != nullptr;
}

void LoginStart(TUser &User)
{
    if (LoggedIn())
        Logoff();
    try {
        User.Login();
        // CurrentSettingsFile throws when CurrentUser is null, so this must follow User.Login.
        g_settings = std::make_unique<TConfigData>(CurrentSettingsFile(), Configurator());
        OpenDatedRecords(User.UDir);
        for (const TSessionStep &step : Steps()) {
            if (step.AtLogin)
                step.AtLogin(User);
        }
    } catch (...) {
        // Half a login is no login: close what was opened, keep the error.
        try {
            // Errors of the cleanup are swallowed so that the rethrow carries the original error.
            ReleaseSession();
        } catch (...) {
        }
        throw;
    }
}

void Logoff()
{
    if (!LoggedIn())
        return;
    // The commit comes before ReleaseSession so the logoff steps and the close find the records
    // already written.
    if (DatedRecordsOpen())
        CommitAll();
    ReleaseSession();
}

void CommitSession()
{
    if (DatedRecordsOpen())
        CommitAll();
}

TUser &CreateNewUser(const TNewUserData &Data)
{
    if (LoggedIn())
        Logoff();
    // The account file is saved first, then the user logs in and default settings are written. The
    // dated records are opened and the creation steps run. Their records are committed before the
    // login steps run, so those steps find them committed.
    TUser &user = AddUser(TUser::Create());
    user.UName = Data.Name;
    user.SetPassword(Data.Password);
    user.UAutoLogin = false;
    user.UHeight = Data.Height;
    user.UBirthDate = Data.BirthDate;
    user.UCreationDate = Today();
    user.UActivityLevel = Data.ActivityLevel;
    user.USex = Data.Sex;
    user.SaveLogFile();
    user.Login();
    // A fresh record with the configurator's defaults, written at once so the new account has its
    // "CI.DAT" from the start.
    g_settings = std::make_unique<TConfigData>(Configurator());
    g_settings->SaveToXML(CurrentSettingsFile());
    OpenDatedRecords(user.UDir);
    for (const TSessionStep &step : Steps()) {
        if (step.AtCreation)
            step.AtCreation(user, Data);
    }
    CommitAll();
    for (const TSessionStep &step : Steps()) {
        if (step.AtLogin)
            step.AtLogin(user);
    }
    return user;
}

} // namespace korvane

namespace korvane {

void ProfileChanged()
{
    TUser *user = CurrentUser();
    // With nobody logged in there is no profile to report.
    if (!user)
        return;
    for (const TSessionStep &step : Steps()) {
        if (step.AtProfileChange)
            step.AtProfileChange(*user);
    }
}

} // namespace korvane
