#include "MainActions.h"

#include <QHash>

namespace korvane::ui {

namespace {

TMainAction A(const char *name, const char *caption, const char *menu, int flags = 0, bool toolbar = false)
{
    return TMainAction{
        QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(menu), flags, 0, toolbar};
}

constexpr int Day = TMainAction::OpensOnDay;
constexpr int Refresh = TMainAction::Refreshes;
constexpr int Repaint = TMainAction::RepaintsCalendar;

QHash<QString, TScreenOpener> &Registry()
{
    static QHash<QString, TScreenOpener> registry;
    return registry;
}

} // namespace

const QList<TMainAction> &MainActions()
{
    static const QList<TMainAction> actions = {
        A("FoodLog", "Food Logs...", "&Nutrition", Day | Refresh, true),
        A("RecipeAction", "Recipe Book...", "&Nutrition"),
        A("MealEditor", "Meals Dictionary...", "&Nutrition"),
        A("FoodWeightsLib", "Food Weights Dictionary...", "&Nutrition"),
        A("DietCompAction", "Set Diet Composition Goals...", "&Nutrition", Refresh),
        A("BWGoalsAction", "Set Bodyweight Goals...", "&Body", Refresh),
        A("WeightLogAction", "Log Bodyweight and Body Fat %", "&Body", Day | Refresh | Repaint, true),
        A("MeasuremAction", "Measurements...", "&Body", Day),
        A("RorarudPhasesAction", "Define Training and Nutrition Phases...", "&Body", Refresh | Repaint),
        A("RecoveryAction", "Recovery...", "&Body", Day),
        A("TNAAction", "Daily Energy Balance Fluctuations Graph...", "&Body", Day),
        A("BuiltInGraphsAction", "Nutrition, Bodyweight and Recovery Graphs...", "&Body", 0, true),
        A("PALogs", "Sports and Activities Logs...", "&Activity", Day | Refresh, true),
        A("SportsDicAction", "Sports and Activities Dictionary...", "&Activity"),
        A("TrainAction", "Training Logs...", "&Training", Day | Refresh | Repaint, true),
        A("PRAction", "My Records...", "&Training"),
        A("DrillsAction", "Exercise Dictionary...", "&Training"),
        A("TrainGraphAction", "Training Graphs...", "&Training"),
        A("TDEECalcAction", "How many calories a day does a person burn?", "&Calculators"),
        A("CalsBurned", "How many calories does a person burn doing?", "&Calculators"),
        A("BMICalcAction", "What is the Body Mass Index of a person?", "&Calculators"),
        A("LBMAction", "Calculate the LBM and Fat Mass of a person", "&Calculators"),
        A("BodyCompAction", "Compare the composition of two bodyweights", "&Calculators"),
        A("BFSimpleAction", "Predict body fat % (using weight and waist measurements)", "&Calculators"),
        A("ThreeSiteSFBF", "Calculate body fat % using 3-site skinfold measurements", "&Calculators"),
        A("SevenSiteSFBF", "Calculate body fat % using 7-site skinfold measurements", "&Calculators"),
        A("RMCalcAction", "Assess the maximal strength for various repetition ranges", "&Calculators"),
        A("ReportsAction", "Reports...", "&Reports", 0, true),
        A("TestReportAction", "Test Report", "&Reports"),
        A("IEAction", "Import/Export...", "&Reports"),
        A("PIAction", "Personal Information...", "&Options", Refresh),
        A("InternalizationAction", "Localization Options...", "&Options", Refresh),
    };
    return actions;
}

const QList<TMainAction> &HelpQuestions()
{
    static const QList<TMainAction> questions = [] {
        const struct
        {
            const char *name;
            const char *caption;
            int topic;
        } rows[] = {
            {"Action1", "How to lose, maintain or gain weight with Korvane?", 21},
            {"Action2", "How can I change my Activity Level? ", 201},
            {"Action3", "How often should I log my bodyweight?", 300},
            {"Action4", "Why does my energy expenditure change over time?", 22},
            {"Action5", "What are the Active and Inactive Zones?", 23},
            {"Action6", "What is the Projected Weight?", 24},
            {"Action7", "Which sports and activities should I log?", 25},
            {"Action8", "What are the MET values?", 27},
            {"Action9", "What is the difference between \"Sports and Activities Logs\" and \"Training Logs\" screens?",
             206},
            {"Action10", "How can I backup my data?", 203},
            {"Action11", "How do I transfer data between different Korvane copies?", 205},
            {"Action15", "How can you help us?", 207},
        };
        QList<TMainAction> list;
        for (const auto &r : rows) {
            TMainAction a = A(r.name, r.caption, "&Help");
            a.HelpTopic = r.topic;
            list.append(a);
        }
        return list;
    }();
    return questions;
}

void RegisterScreen(const QString &actionName, TScreenOpener opener)
{
    Registry().insert(actionName, std::move(opener));
}

TScreenOpener ScreenFor(const QString &actionName)
{
    return Registry().value(actionName);
}

} // namespace korvane::ui
