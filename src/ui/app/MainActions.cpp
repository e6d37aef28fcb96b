/*
 * Builds the main window's command list from a constant table with one row per TActionId, in
 * identifier order, and keeps per-command registries of screen openers and login offers. A
 * compile-time check enforces that row i carries identifier value i, so the list and both
 * registries are indexed directly by the enum's value. MainActions and HelpQuestions build their
 * lists once, on first call, deriving the plain caption from the menu text and attaching the daily
 * shortcuts. RegisterScreen and RegisterLoginOffer fill the registries; ScreenFor and
 * LoginOfferFor read them back and return an empty function when nothing was registered.
 */
#include "MainActions.h"

#include "core/storage/VarConsts.h"

#include <array>

namespace korvane::ui {

namespace {

// These are short aliases for the flag bits, so the table's flag column stays readable.
constexpr int Day = TMainAction::OpensOnDay;
constexpr int Refresh = TMainAction::Refreshes;
constexpr int Repaint = TMainAction::RepaintsCalendar;

// This is one command as written in the table. The defaults make a four-field row mean no flags,
// menu only, and needs a logged-in user.
struct TActionRow
{
    TActionId Id;
    const char *Name;
    const char *Caption; ///< as the menu shows it: the letter after '&' is its mnemonic
    const char *Menu;
    int Flags = 0;
    bool OnToolbar = false;
    bool NeedsUser = true;
};

using enum TActionId;
// These are named values for the positional OnToolbar and NeedsUser fields of a row.
constexpr bool Toolbar = true;
constexpr bool NoUser = false;

// The rows must follow TActionId exactly, or the static_assert below fails the build. The main
// window creates each menu when that menu's first row appears, so this order is also the order of
// the menus and their items.
constexpr TActionRow Rows[] = {
    {TrackerImportAction, "TrackerImportAction", "&Import from another tracker...", "&File", Refresh | Repaint},
    {FoodLog, "FoodLog", "&Food Logs...", "&Nutrition", Day | Refresh, Toolbar},
    {RecipeAction, "RecipeAction", "&Recipe Book...", "&Nutrition"},
    {MealEditor, "MealEditor", "&Meals Dictionary...", "&Nutrition"},
    {FoodWeightsLib, "FoodWeightsLib", "Food &Weights Dictionary...", "&Nutrition"},
    {DietCompAction, "DietCompAction", "Set &Diet Composition Goals...", "&Nutrition", Refresh},
    {BWGoalsAction, "BWGoalsAction", "Set Bodyweight &Goals...", "&Body", Refresh},
    {WeightLogAction, "WeightLogAction", "&Log Bodyweight and Body Fat %", "&Body", Day | Refresh | Repaint, Toolbar},
    {MeasuremAction, "MeasuremAction", "&Measurements...", "&Body", Day},
    {RorarudPhasesAction, "RorarudPhasesAction", "Define &Training and Nutrition Phases...", "&Body", Refresh | Repaint},
    {RecoveryAction, "RecoveryAction", "&Recovery...", "&Body", Day},
    {TNAAction, "TNAAction", "Daily &Energy Balance Fluctuations Graph...", "&Body", Day},
    {BuiltInGraphsAction, "BuiltInGraphsAction", "&Nutrition, Bodyweight and Recovery Graphs...", "&Body", 0, Toolbar},
    {CheckInAction, "CheckInAction", "Weekly &Check-in...", "&Body", Day},
    {PALogs, "PALogs", "Sports and Activities &Logs...", "&Activity", Day | Refresh, Toolbar},
    {SportsDicAction, "SportsDicAction", "Sports and Activities &Dictionary...", "&Activity"},
    {TrainAction, "TrainAction", "&Training Logs...", "&Training", Day | Refresh | Repaint, Toolbar},
    {PRAction, "PRAction", "My &Records...", "&Training"},
    {DrillsAction, "DrillsAction", "&Exercise Dictionary...", "&Training"},
    {TrainGraphAction, "TrainGraphAction", "Training &Graphs...", "&Training"},
    {TDEECalcAction, "TDEECalcAction", "&How many calories a day does a person burn?", "&Calculators"},
    {CalsBurned, "CalsBurned", "How many calories does a person burn &doing?", "&Calculators"},
    {BMICalcAction, "BMICalcAction", "What is the &Body Mass Index of a person?", "&Calculators"},
    {LBMAction, "LBMAction", "Calculate the &LBM and Fat Mass of a person", "&Calculators"},
    {BodyCompAction, "BodyCompAction", "&Compare the composition of two bodyweights", "&Calculators"},
    {BFSimpleAction, "BFSimpleAction", "&Predict body fat % (using weight and waist measurements)", "&Calculators"},
    {ThreeSiteSFBF, "ThreeSiteSFBF", "Calculate body fat % using &3-site skinfold measurements", "&Calculators"},
    {SevenSiteSFBF, "SevenSiteSFBF", "Calculate body fat % using &7-site skinfold measurements", "&Calculators"},
    {RMCalcAction, "RMCalcAction", "&Assess the maximal strength for various repetition ranges", "&Calculators"},
    {PlateCalcAction, "PlateCalcAction", "Which plates go on the bar for a &weight?", "&Calculators"},
    {ReportsAction, "ReportsAction", "&Reports...", "&Reports", 0, Toolbar},
    // The sample report needs no account; every other screen works on the
    // logged-in user's records.
    {TestReportAction, "TestReportAction", "&Test Report", "&Reports", 0, false, NoUser},
    {IEAction, "IEAction", "&Import/Export...", "&Reports"},
    {PIAction, "PIAction", "&Personal Information...", "&Options", Refresh},
    {InternalizationAction, "InternalizationAction", "&Localization Options...", "&Options", Refresh},
};

// The daily screens' shortcuts, shown in the menus beside their commands.
constexpr struct
{
    TActionId Id;
    const char *Keys;
} Shortcuts[] = {
    {FoodLog, "Ctrl+1"},
    {WeightLogAction, "Ctrl+2"},
    {PALogs, "Ctrl+3"},
    {TrainAction, "Ctrl+4"},
};

/** A menu text without its mnemonic mark ("&&" stays one '&'). */
QString WithoutMnemonic(const QString &MenuText)
{
    // Each '&' that has a following character is dropped and that character kept. For example,
    // "&Food Logs..." gives "Food Logs..." and "A&&B" gives "A&B" (the first '&' is skipped, the
    // second kept). A trailing lone '&' stays.
    QString plain;
    for (qsizetype i = 0; i < MenuText.size(); ++i) {
        if (MenuText[i] == u'&' && i + 1 < MenuText.size())
            ++i;
        plain += MenuText[i];
    }
    return plain;
}

// Every identifier has its row, at the position of its value.
constexpr bool RowsInIdentifierOrder()
{
    // This fails when a row is missing or extra. MainActionCount is the last identifier's value
    // plus one, 35 for this enum.
    if (std::size(Rows) != size_t(MainActionCount))
        return false;
    for (size_t i = 0; i < std::size(Rows); ++i) {
        // This catches two rows swapped or out of order even when the count is right.
        if (size_t(Rows[i].Id) != i)
            return false;
    }
    return true;
}
static_assert(RowsInIdentifierOrder(), "one row per TActionId, in the order of the identifiers");

size_t IndexOf(TActionId Id)
{
    // A value cast into TActionId from outside the enum throws here instead of indexing past the
    // tables. This includes a negative value, which the size_t cast makes huge.
    const auto index = size_t(Id);
    if (index >= size_t(MainActionCount))
        throw EInternalError(QStringLiteral("no main window command %1").arg(int(Id)));
    return index;
}

/** What the subsystems registered for each command, one table per kind (screens, login offers). */
template <typename T>
std::array<T, MainActionCount> &Registry()
{
    // This is created on first use, one array per T. Every entry starts as an empty function until
    // something is registered for it.
    static std::array<T, MainActionCount> registry;
    return registry;
}

template <typename T>
void Register(TActionId Id, T Value, const char *What)
{
    const size_t index = IndexOf(Id);
    // An empty function is refused, so a wrong registration throws at start-up. The message names
    // the command through MainActions(), which builds the list if needed.
    if (!Value) {
        throw EInternalError(QStringLiteral("no %1 given for %2")
                                 .arg(QLatin1String(What), MainActions()[qsizetype(index)].Name));
    }
    Registry<T>()[index] = std::move(Value);
}

} // namespace

const QList<TMainAction> &MainActions()
{
    // The list is built once, on the first call, and the returned reference stays valid for the
    // rest of the program.
    static const QList<TMainAction> actions = [] {
        QList<TMainAction> list;
        for (const TActionRow &r : Rows) {
            const QString menuText = QString::fromUtf8(r.Caption);
            // Caption gets the plain text without the mnemonic, while MenuText keeps the '&' mark
            // for the menu item.
            TMainAction action{r.Id, QString::fromLatin1(r.Name), WithoutMnemonic(menuText),
                               QString::fromLatin1(r.Menu), r.Flags, r.OnToolbar, r.NeedsUser};
            action.MenuText = menuText;
            // Each command scans the four shortcut rows. A command without a row keeps an empty
            // QKeySequence, which the main window treats as "no shortcut".
            for (const auto &k : Shortcuts)
                if (k.Id == r.Id)
                    action.Shortcut = QKeySequence(QString::fromLatin1(k.Keys));
            list.append(action);
        }
        return list;
    }();
    return actions;
}

const TMainAction &MainAction(TActionId Id)
{
    return MainActions()[qsizetype(IndexOf(Id))];
}

const QList<THelpQuestion> &HelpQuestions()
{
    // This uses the same build-once pattern as MainActions. Each question keeps its menu text with
    // the mark, the plain caption and the help topic it opens.
    static const QList<THelpQuestion> questions = [] {
        const struct
        {
            const char *name;
            const char *caption;
            int topic;
        } rows[] = {
            {"Action1", "&How to lose, maintain or gain weight with Korvane?", 21},
            {"Action2", "How can I change my &Activity Level? ", 201},
            {"Action3", "How often should I log my &bodyweight?", 300},
            {"Action4", "&Why does my energy expenditure change over time?", 22},
            {"Action5", "What are the Active and &Inactive Zones?", 23},
            {"Action6", "What is the &Projected Weight?", 24},
            {"Action7", "Which &sports and activities should I log?", 25},
            {"Action8", "What are the &MET values?", 27},
            {"Action9", "What is the &difference between \"Sports and Activities Logs\" and \"Training Logs\" screens?",
             206},
            {"Action10", "How can I back&up my data?", 203},
            {"Action11", "How do I &transfer data between different Korvane copies?", 205},
            {"Action15", "How can &you help us?", 207},
        };
        QList<THelpQuestion> list;
        for (const auto &r : rows) {
            const QString menuText = QString::fromUtf8(r.caption);
            list.append(THelpQuestion{QString::fromLatin1(r.name), WithoutMnemonic(menuText), r.topic, menuText});
        }
        return list;
    }();
    return questions;
}

void RegisterScreen(TActionId Id, TScreenOpener opener)
{
    // This overwrites any earlier opener for the same command.
    Register(Id, std::move(opener), "screen");
}

TScreenOpener ScreenFor(TActionId Id)
{
    // This returns a copy of the stored function, empty when nothing is registered, and the main
    // window uses that to grey out the command.
    return Registry<TScreenOpener>()[IndexOf(Id)];
}

void RegisterLoginOffer(TActionId Id, TLoginOffer Offer)
{
    // This overwrites any earlier offer for the same command.
    Register(Id, std::move(Offer), "offer");
}

TLoginOffer LoginOfferFor(TActionId Id)
{
    return Registry<TLoginOffer>()[IndexOf(Id)];
}

} // namespace korvane::ui
