// The weekly check-in: the last seven days in figures (intake, the trend
// weight and its rate, the model's and the observed expenditure, the learned
// values), what the model learned and why in plain sentences, how the days
// without food or weigh-ins weaken the estimates, the progress against the
// bodyweight goal and the daily target for the coming week; and when the
// check-in is offered at login.
#pragma once

#include "Metabolism.h"

#include "core/energy/DietGoalStat.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

/** How a learned value moved over the week. */
enum TLearnedChange {
    lcNoWeighIn,  ///< no weigh-in this week: nothing to learn from
    lcNotLearned, ///< weigh-ins, but none ended a long enough run of food logs
    lcUnchanged,  ///< learned, and the value stayed where it was
    lcRose,
    lcFell,
    lcRestarted, ///< a weigh-in started the estimates again from the defaults
};

/** The goal the coming week's target follows. */
struct TCheckInGoal
{
    TWeightGoalType Type = wgNone;
    double TargetWeight = 0;
    /** 0 for maintain. */
    double TargetDate = 0;
};

/** What a check-in is worked out from besides the days. */
struct TCheckInInputs
{
    /** The days from the day before the week through its last day (CheckInDays + 1 entries). */
    std::vector<TMetabolismDay> Days;
    /** The goal in force at the end of the week, when it still applies to the day after. */
    std::optional<TCheckInGoal> Goal;
    /** The coefficient a restart sets (the user's sex and activity level). */
    double DefaultAC = 0;
    /** Today: days after it are neither logged nor missing. */
    double Today = 0;
};

struct TCheckIn
{
    double From = 0;
    double To = 0;
    /** The week's days up to today. */
    int DaysSoFar = 0;
    int DaysWithFood = 0;
    int DaysWithWeighIn = 0;
    /** The week's days up to today without food logged, and without a weigh-in. */
    QList<double> NoFoodDays;
    QList<double> NoWeighInDays;

    /** Mean intake of the days with food, kcal; -1 without. */
    double AvgIntake = -1;
    /** Mean of the days' total expenditure as the dashboard shows it, kcal; -1 when no day has one. */
    double AvgExpenditure = -1;
    TObservedExpenditure Observed;
    /** kg a week the trend moved; none when it has no start or end. */
    std::optional<double> WeeklyRate;

    /** The learned values in force before the week and at its end; -1 / 0 when unknown. */
    double ACBefore = -1;
    double ACAfter = -1;
    int32_t CalsPerKgBefore = 0;
    int32_t CalsPerKgAfter = 0;
    /** The change of the learned coefficient at the week's last resting metabolic rate, kcal a day. */
    double ExpenditureChange = 0;
    TLearnedChange ExpenditureMove = lcNoWeighIn;
    TLearnedChange CalsPerKgMove = lcNoWeighIn;
    /** The day the estimates restarted (lcRestarted), else 0. */
    double RestartDay = 0;
    /** The weigh-in of the restart was marked to restart the estimates (else too few days had food). */
    bool RestartAsked = false;

    /** The last day's projected weight and resting metabolic rate; -1 when unknown. */
    double ProjectedWeight = -1;
    double RMR = -1;

    std::optional<TCheckInGoal> Goal;
    /** The daily balance and intake for the coming week that keep the goal's date, kcal; none without. */
    std::optional<double> TargetBalance;
    std::optional<double> TargetIntake;
};

/** The check-in worked out from its inputs (no records read). */
TCheckIn BuildCheckIn(const TCheckInInputs &Inputs);
/** The logged-in user's check-in of the CheckInDays days ending on @p To. */
TCheckIn ComputeCheckIn(double To);

/** The check-in as the window and korvane-cli show it, in the current units. */
struct TCheckInTexts
{
    /** "Your week: 9 Jun - 15 Jun 2025". */
    QString Heading;
    /** Label and value of each figure, in order. */
    QList<QPair<QString, QString>> Figures;
    /** What the model learned, one sentence each: expenditure, energy per kilogram. */
    QString ExpenditureSentence;
    QString CalsPerKgSentence;
    /** The model's and the observed expenditure side by side, or why there is no observed one. */
    QString ComparisonSentence;
    /** The days without food or weigh-ins and what they do to the estimates; empty for a full week. */
    QStringList GapSentences;
    QString GoalSentence;
    QString TargetSentence;

    /** Everything as plain text, the figures aligned. */
    QString PlainText() const;
};

TCheckInTexts CheckInTexts(const TCheckIn &CheckIn);

// ---------------------------------------------------------------------------
// The offer at login

/** What the user's settings keep about the check-in. */
struct TCheckInPrefs
{
    /** Offer the check-in at login once a week. */
    bool Offer = true;
    /** The day the check-in was last shown; 0 never. */
    double LastShown = 0;
};

/**
 * The check-in is due at login on @p Today: the offer is on, a week has
 * passed since it was last shown, and a weigh-in was logged since then (the
 * first time: a week of weigh-ins to look back on, and one in the last week).
 */
bool CheckInDue(const TCheckInPrefs &Prefs, const QList<double> &WeighInDays, double Today);

/** The logged-in user's check-in settings (the defaults when nobody is logged in). */
TCheckInPrefs CurrentCheckInPrefs();
/** Keeps @p Prefs in the logged-in user's settings and writes them; the storage error passes on. */
void SaveCheckInPrefs(const TCheckInPrefs &Prefs);
/** The logged-in user's check-in is due at login today. */
bool CheckInDueToday();

} // namespace korvane
