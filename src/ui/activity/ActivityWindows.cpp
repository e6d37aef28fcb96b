/*
 * Binds three main-window commands to the activity screens. Each registered callback gets the
 * parent widget and a day, builds its window on the stack and runs it modally, so the window is
 * gone once the command returns.
 */
#include "ActivityWindows.h"

#include "ActivityLogWindow.h"
#include "CaloriesBurnedWindow.h"
#include "SportsDictionaryWindow.h"

#include "core/activity/ActivityRules.h"
#include "core/app/Clock.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/WeightStat.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterActivityScreens()
{
    // Only this screen uses the day passed in; it opens on that day with the default resting-rate
    // source, and nothing opens without a current user.
    RegisterScreen(TActionId::PALogs, [](QWidget *parent, double day) {
        if (!CurrentUser())
            return;
        ActivityLogWindow window(day, {}, parent);
        window.exec();
    });
    RegisterScreen(TActionId::SportsDicAction, [](QWidget *parent, double) {
        if (!CurrentUser())
            return;
        // The dictionary's figures come from the current user's resting rate as it is at opening;
        // the empty editor lets the window pick its own activity editor.
        SportsDictionaryWindow window(CurrentRestingRate(), {}, parent);
        window.exec();
    });
    // The calculator opens even with no user, starting from a default person; with a user, only a
    // positive last weigh-in is passed on, and anything else becomes 0.
    RegisterScreen(TActionId::CalsBurned, [](QWidget *parent, double) {
        TCalorieBurnPerson person;
        if (const TUser *user = CurrentUser()) {
            const double weight = LastReportedWeighIn();
            person.Weight = weight > 0 ? weight : 0;
            person.Height = user->UHeight;
            person.Age = AgeOn(Today());
            person.Sex = user->USex;
        }
        CaloriesBurnedWindow window(person, parent);
        window.exec();
    });
}

} // namespace korvane::ui
