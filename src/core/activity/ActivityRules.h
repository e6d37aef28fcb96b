// The rules every activity list, entry field and log shares: the limits of
// an activity entry, the activity search, and the energy an activity burns
// and adds to the day's expenditure.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvane {

/** An activity's MET value lies in [MinActivityMET, MaxActivityMET]. */
constexpr double MinActivityMET = 0.9;
constexpr double MaxActivityMET = 23;
/** The calorie-burn calculator takes MET values up to this only. */
constexpr double MaxCalculatorMET = 20;
/** An activity lasts whole minutes from MinActivityMinutes to MaxActivityMinutes. */
constexpr int MinActivityMinutes = 1;
constexpr int MaxActivityMinutes = 1440;
/** The activity search holds at most this many words. */
constexpr int MaxActivitySearchWords = 50;
/** Resting rate of the average person: 1 kcal a minute. */
constexpr double AveragePersonRestingRate = 1440;

/** A typed number (point or the user's decimal character), blanks around it ignored; none otherwise. */
std::optional<double> ReadTypedNumber(const QString &Text);
/** A typed MET value (point or the user's decimal character) from 0.9 to @p Max; none otherwise. */
std::optional<double> ReadActivityMET(const QString &Text, double Max = MaxActivityMET);
/** A typed duration: digits only, a whole number of minutes from 1 to 1440; none otherwise. */
std::optional<int> ReadActivityMinutes(const QString &Text);

// ---------------------------------------------------------------------------
// The activity search

/** The search words of @p Text: split at blanks, no empty words, at most 50, upper-cased. */
QStringList ActivitySearchWords(const QString &Text);

/**
 * Where @p Name matches the search: 0 when some word does not occur in it at
 * a word start (case ignored), else the 1-based position of the earliest word
 * occurrence. Every word-start search of the activity lists goes through here.
 * No words match every name at position 1.
 */
int ActivityMatchPos(const QStringList &Words, const QString &Name);

/** The indexes of the names that match, in list order (all of them without words). */
std::vector<int> FilterActivities(const QStringList &Names, const QStringList &Words);

/**
 * The index of the best match among @p Names: the matching name with the
 * smallest ActivityMatchPos, the first on ties; -1 when none matches or there
 * are no words.
 */
int BestActivityMatch(const QStringList &Names, const QStringList &Words);

/** The indexes of the names that match, best first (smaller ActivityMatchPos, then list order). */
std::vector<int> RankActivities(const QStringList &Names, const QStringList &Words);

/**
 * For a search nothing matches: up to @p Max names holding the most of the
 * words at a word start (at least one), then the earliest, then in list order.
 */
std::vector<int> NearActivities(const QStringList &Names, const QStringList &Words, int Max);

// ---------------------------------------------------------------------------
// Energy

/** kcal spent doing an activity of @p MET for @p Minutes at a resting rate of @p RestingRate kcal a day. */
double ActivityBurned(double MET, int Minutes, double RestingRate);
/** The part of it added to the day's expenditure: the MET-minutes above 1.2, never below 0. */
double ActivityAdded(double MET, int Minutes, double RestingRate);

/**
 * The logged-in user's resting rate now (kcal a day): from today's age and
 * body fat and the current projected weight.
 */
double CurrentRestingRate();
/** The resting rate of a day: its energy record's when it has a projected weight, else CurrentRestingRate. */
double RestingRateOn(double Day);

/** Energy as the activity lists show it: no decimals, kJ when the user chose them. */
QString ActivityEnergyNumber(double Kcal);
/** The same followed by " cal" or " kj". */
QString ActivityEnergyText(double Kcal);

} // namespace korvane
