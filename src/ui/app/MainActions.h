// The commands of the main window's menu and toolbar, and the registry
// through which each screen makes itself available to them.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace korvane::ui {

/** One command of the main window. */
struct TMainAction
{
    enum Flag {
        OpensOnDay = 1,      ///< the screen opens on the selected day
        Refreshes = 2,       ///< the day panels are recomputed after it closes
        RepaintsCalendar = 4 ///< the calendar marks are redrawn after it closes
    };

    QString Name;    ///< e.g. "FoodLog"
    QString Caption; ///< e.g. "Food Logs..."
    QString Menu;    ///< the menu it sits in
    int Flags = 0;
    int HelpTopic = 0; ///< for the help questions: the topic they open
    bool OnToolbar = false;
};

/** The screen commands, in menu order. */
const QList<TMainAction> &MainActions();
/** The frequently asked questions of the help menu, in menu order. */
const QList<TMainAction> &HelpQuestions();

/** Opens a screen for the selected day (a day number). */
using TScreenOpener = std::function<void(QWidget *parent, double day)>;

/** Makes a screen available to the command @p actionName. */
void RegisterScreen(const QString &actionName, TScreenOpener opener);
/** The screen of a command, or an empty function when none is available. */
TScreenOpener ScreenFor(const QString &actionName);

} // namespace korvane::ui
