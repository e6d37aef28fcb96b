// The dated record kinds of the energy and body records, and what their
// editing screens share.
#pragma once

#include "core/storage/PData.h"

#include <QList>

#include "core/storage/DayNumber.h"

#include <QList>

#include <cstdint>
#include <memory>

namespace korvane {

/**
 * Lets the bodyweight (111), energy (112), bodyweight goal (114),
 * measurement (115), phase (116) and recovery (117) records join the dated
 * index. Run once before the first user logs in.
 */
void RegisterEnergyRecordKinds();

/** Deletes every record of a kind from the dated files and the index (pending until a commit). */
void DeleteAllDatedRecords(int32_t Kind);

/** The position of the entry of a calendar day in an editing copy (by its date field @p Date), or -1. */
template <class T>
int IndexOfDay(const QList<T> &List, double T::*Date, double Day)
{
    for (qsizetype i = 0; i < List.size(); ++i) {
        if (SameDay(List[i].*Date, Day))
            return int(i);
    }
    return -1;
}

/**
 * Copies of every record of the kind @p T, oldest first, detached from the
 * index, each with its day written into the field @p Day: what an editing
 * screen works on.
 */
template <class T>
QList<T> CopyDatedRecords(double T::*Day)
{
    QList<T> list;
    for (const auto &holder : DatedRecords().List(T::Kind)) {
        if (const T *record = TDatedRecords::As<T>(holder.get())) {
            T copy = *record;
            copy.Parent = nullptr;
            copy.*Day = holder->IDDate;
            list.append(copy);
        }
    }
    return list;
}

/**
 * Replaces every stored record of the kind @p T by the entries of @p List
 * that @p Keep accepts, each on the day of its field @p Day, and commits.
 * Two entries on one day share a key: the later one is kept.
 */
template <class T, class TKeep>
void ReplaceDatedRecords(const QList<T> &List, double T::*Day, TKeep Keep)
{
    TDatedRecords &index = DatedRecords();
    DeleteAllDatedRecords(T::Kind);
    for (const T &entry : List) {
        if (Keep(entry))
            index.AddDatedRecord(std::make_unique<T>(entry), T::Kind, entry.*Day)->Save();
    }
    index.CommitAll();
}

} // namespace korvane
