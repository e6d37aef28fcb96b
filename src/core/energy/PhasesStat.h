// Training and nutrition phases: named, coloured date ranges (dated kind 116,
// keyed by the start day).
#pragma once

#include "core/storage/PData.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace korvane {

/** The colour value meaning "none" (the calendar marks nothing). */
constexpr int32_t PhaseColorNone = 0x1FFFFFFF;

class TPhaseStat : public TDBD
{
public:
    static constexpr int32_t Kind = 116;

    void CopyFromXML(const XMLNode &X) override;
    std::unique_ptr<XMLNode> CopyToXML() const override;

    /** The record's day. */
    double StartDate = 0;
    double EndDate = 0;
    /** 0x00BBGGRR for a plain colour, 0xFF0000nn for system colour nn, or PhaseColorNone. */
    int32_t PhaseColor = PhaseColorNone;
    QString PhaseName;
    QString PhaseNotes;
};

/** Copies of every phase, oldest start first, with StartDate set. */
QList<TPhaseStat> CopyPhases();
/**
 * Replaces every stored phase by the entries of @p List and commits. Two
 * phases starting on the same day share one key: the later entry is kept.
 */
void ReplacePhases(const QList<TPhaseStat> &List);

} // namespace korvane
