// The plate calculator: which plates go on each side of a bar to make a
// target weight with the plates a lifter owns, and, when the target cannot
// be made exactly, the nearest weights below and above it. The lifter's bar
// and plates are kept per user.
#pragma once

#include "TrainUtils.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

/** One plate size the lifter owns. */
struct TPlate
{
    double Weight = 0;
    /** Pairs owned (one plate a side each); -1 when there are as many as needed. */
    int Pairs = -1;

    bool operator==(const TPlate &) const = default;
};

/** A bar and the plates for it, all in one unit. */
struct TPlateSet
{
    TWeightType Unit = tdtKG;
    double Bar = 20;
    /** In the order the lifter lists them; the calculator sorts its own copy. */
    QList<TPlate> Plates;

    bool operator==(const TPlateSet &) const = default;
};

/** The usual plates of a unit: 25, 20, 15, 10, 5, 2.5, 1.25 kg or 45, 35, 25, 10, 5, 2.5 lb, as many as needed. */
TPlateSet DefaultPlateSet(TWeightType Unit);

/** The heaviest weight a target may be, in either unit. */
constexpr double MaxPlateTarget = 2000;

/** One way of loading the bar. */
struct TPlateLoad
{
    /** Bar plus both sides. */
    double Made = 0;
    /** The plates of one side, heaviest first. */
    QList<double> PerSide;

    bool operator==(const TPlateLoad &) const = default;
};

/** The answer for one target. */
struct TPlateAnswer
{
    /** Why there is no answer; empty when there is one. */
    QString Error;
    double Target = 0;
    /** The exact load, when the target can be made. */
    std::optional<TPlateLoad> Exact;
    /** Without an exact load: the heaviest load below the target and the lightest above it (when the plates reach it). */
    std::optional<TPlateLoad> Below, Above;

    bool Ok() const { return Error.isEmpty(); }
};

/**
 * The plates for @p Target (in the set's unit). Largest plates first: of the
 * ways that make a weight, the one that uses as many of the heaviest plates
 * as it can. Errors: a target below the bar or above MaxPlateTarget, a bar
 * below 0, a plate of 0 or less, a negative count of pairs.
 */
TPlateAnswer CalculatePlates(double Target, const TPlateSet &Set);

/** The check of a plate set on its own: the message for its first fault, or empty. */
QString CheckPlateSet(const TPlateSet &Set);

/** "25+25+10+1.25" (the user's decimal character), "no plates" for an empty side. */
QString PlateListText(const QList<double> &PerSide);
/** "25+25+10+1.25 per side (142.5 kg)". */
QString PlateLoadText(const TPlateLoad &Load, TWeightType Unit);

/**
 * Reads a list of plates as typed: weights separated by commas or blanks
 * ("25, 20, 2.5"), each optionally followed by "x" and the pairs owned
 * ("25x4"); without a count there are as many as needed. On a fault returns
 * false and sets @p Error to a message naming the entry.
 */
bool ParsePlateList(const QString &Text, QList<TPlate> &Plates, QString &Error);
/** The list in the form ParsePlateList reads. */
QString PlateListEntry(const QList<TPlate> &Plates);

/** The logged-in user's bar and plates (the defaults of the user's unit when none are saved). */
TPlateSet LoadPlateSet();
/** Keeps them for the logged-in user; EKorvaneError when the file cannot be written. */
void SavePlateSet(const TPlateSet &Set);

} // namespace korvane
