// The commands of the main window's menu and toolbar, and the registry
// through which each screen makes itself available to them.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace korvane::ui {

/**
 * The screen commands of the main window, in menu order. Each one's name
 * (its QAction's object name) is the identifier's own name: "FoodLog",
 * "PALogs", ...
 */
enum class TActionId {
    // File
    TrackerImportAction,
    // Nutrition
    FoodLog,
    RecipeAction,
    MealEditor,
    FoodWeightsLib,
    DietCompAction,
    // Body
    BWGoalsAction,
    WeightLogAction,
    MeasuremAction,
    RorarudPhasesAction,
    RecoveryAction,
    TNAAction,
    BuiltInGraphsAction,
    CheckInAction,
    // Activity
    PALogs,
    SportsDicAction,
    // Training
    TrainAction,
    PRAction,
    DrillsAction,
    TrainGraphAction,
    // Calculators
    TDEECalcAction,
    CalsBurned,
    BMICalcAction,
    LBMAction,
    BodyCompAction,
    BFSimpleAction,
    ThreeSiteSFBF,
    SevenSiteSFBF,
    RMCalcAction,
    PlateCalcAction,
    // Reports
    ReportsAction,
    TestReportAction,
    IEAction,
    // Options
    PIAction,
    InternalizationAction,
};
/** How many screen commands there are. */
constexpr int MainActionCount = int(TActionId::InternalizationAction) + 1;

/** One screen command of the main window. */
struct TMainAction
{
    enum Flag {
        OpensOnDay = 1,      ///< the screen opens on the selected day
        Refreshes = 2,       ///< the day panels are recomputed after it closes
        RepaintsCalendar = 4 ///< the calendar marks are redrawn after it closes
    };

    TActionId Id = TActionId::FoodLog;
    QString Name;    ///< e.g. "FoodLog"
    QString Caption; ///< e.g. "Food Logs..."
    QString Menu;    ///< the menu it sits in
    int Flags = 0;
    bool OnToolbar = false;
    /** The screen works on the logged-in user's records: disabled while nobody is logged in. */
    bool NeedsUser = true;
    /** The caption as the menu shows it, with its mnemonic ("&Food Logs..."), unique within its menu. */
    QString MenuText;
    /** The shortcut of a daily screen (Ctrl+1 ...); empty for the others. */
    QKeySequence Shortcut;
};

/** The screen commands, in menu order (the position of each is its identifier's value). */
const QList<TMainAction> &MainActions();
/** The screen command of an identifier; EInternalError for a value outside the table. */
const TMainAction &MainAction(TActionId Id);

/** A frequently asked question of the help menu: it opens a help topic. */
struct THelpQuestion
{
    QString Name;    ///< e.g. "Action1"
    QString Caption; ///< the question
    int HelpTopic = 0;
    QString MenuText; ///< the question with its mnemonic, unique within the help menu
};

/** The frequently asked questions of the help menu, in menu order. */
const QList<THelpQuestion> &HelpQuestions();

/** Opens a screen for the selected day (a day number). */
using TScreenOpener = std::function<void(QWidget *parent, double day)>;

/**
 * Makes a screen available to a command, replacing an earlier opener of
 * that command. EInternalError for an identifier outside the table or an
 * empty opener, so that a wrong registration fails at start-up instead of
 * leaving the command greyed out.
 */
void RegisterScreen(TActionId Id, TScreenOpener opener);
/** The screen of a command, or an empty function when none is available. */
TScreenOpener ScreenFor(TActionId Id);

/**
 * What a screen offers right after a login: it opens its window when it is
 * due, without waiting for it (the window stays open beside the main window,
 * which closes it at the logoff).
 */
using TLoginOffer = std::function<void(QWidget *parent)>;
/**
 * Makes @p Offer run once after each login (replacing an earlier offer of
 * that command). EInternalError for an identifier outside the table or an
 * empty function.
 */
void RegisterLoginOffer(TActionId Id, TLoginOffer Offer);
/** The offer of a command, or an empty function when it has none. */
TLoginOffer LoginOfferFor(TActionId Id);

} // namespace korvane::ui
