/*
 * Backs the recovery screen: converts between stored records and the text and choices the screen
 * shows, scores unsaved field values, and tracks which day's entry is being edited. The current
 * entry always exists, because ShowDay adds one when the day is missing; Store edits it in place
 * and Save writes the whole copy back.
 */
#include "RecoveryModel.h"

#include "EnergyRecords.h"
#include "core/app/Configurator.h"

#include "core/app/StringUtils.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include <cmath>
#include <optional>

namespace korvane {

namespace {

/** Hours above this are not taken as sleep of one day. */
constexpr double MaxHoursSlept = 48;

std::optional<double> ReadHours(const QString &Text)
{
    // ParseUserNumber throws EConvertError on text it cannot read; that and an infinite or NaN
    // result both give no value.
    try {
        const double h = ParseUserNumber(Text.trimmed());
        return std::isfinite(h) ? std::optional<double>(h) : std::nullopt;
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

// Same order as TRecoveryFields::Ratings, so index i links a rating choice to its record field.
int32_t TRecoveryStat::*const RatingFields[6] = {&TRecoveryStat::RSleep,       &TRecoveryStat::RApetite,
                                                 &TRecoveryStat::RPulse,       &TRecoveryStat::REnergy,
                                                 &TRecoveryStat::RPerformance, &TRecoveryStat::RDesire};

} // namespace

QString RecoveryScoreText(const TRecoveryFields &Fields)
{
    const std::optional<double> hours = ReadHours(Fields.Hours);
    // Any finite hours count here, even outside 0 to 48; RecoveryScore clamps them itself.
    if (!hours)
        return {};
    for (const int32_t r : Fields.Ratings) {
        if (r < 0)
            return {};
    }
    const auto &r = Fields.Ratings;
    // Always two decimals ("4.80"), with the user's decimal character.
    const double score = RecoveryScore(*hours, Fields.Colds, r[0], r[1], r[2], r[3], r[4], r[5]);
    return QString::number(score, 'f', 2).replace(u'.', Configurator().FloatingChar());
}

TRecoveryModel::TRecoveryModel(QList<TRecoveryStat> Entries, double Day) : m_entries(std::move(Entries))
{
    ShowDay(Day);
}

TRecoveryFields TRecoveryModel::Fields() const
{
    const TRecoveryStat &e = CurrentEntry();
    TRecoveryFields f;
    // -1 means not given and shows as an empty field.
    f.Hours = e.HoursSlept == -1 ? QString() : FormatUserNumber(e.HoursSlept, 1);
    f.WakeUpTime = ShownWakeUpTime();
    f.Colds = e.RColds == RColdsReported;
    for (int i = 0; i < 6; ++i)
        f.Ratings[size_t(i)] = e.*RatingFields[i];
    return f;
}

double TRecoveryModel::ShownWakeUpTime() const
{
    const TRecoveryStat &e = CurrentEntry();
    if (e.RWakeUpTime != -1)
        return e.RWakeUpTime;
    // Finds the latest earlier non-empty entry; if that one has no wake-up time, the default is
    // used rather than searching further back.
    const TRecoveryStat *latest = nullptr;
    for (const TRecoveryStat &other : m_entries) {
        if (DayOf(other.RDate) < DayOf(e.RDate) && !other.Empty()
            && (!latest || DayOf(other.RDate) > DayOf(latest->RDate)))
            latest = &other;
    }
    return latest && latest->RWakeUpTime != -1 ? latest->RWakeUpTime : DefaultWakeUpTime;
}

void TRecoveryModel::Store(const TRecoveryFields &Fields)
{
    TRecoveryStat &e = m_entries[m_current];
    const std::optional<double> hours = ReadHours(Fields.Hours);
    // Unreadable or out-of-range hours, such as 50, are stored as not given (-1); ratings outside
    // 0 to 4 are treated the same way.
    e.HoursSlept = hours && *hours >= 0 && *hours <= MaxHoursSlept ? *hours : -1;
    e.RColds = Fields.Colds ? RColdsReported : -1;
    for (int i = 0; i < 6; ++i)
        e.*RatingFields[i] =
            Fields.Ratings[size_t(i)] >= 0 && Fields.Ratings[size_t(i)] <= 4 ? Fields.Ratings[size_t(i)] : -1;
    // A wake-up time alone does not make a day's entry.
    e.RWakeUpTime = -1;
    if (!e.Empty())
        e.RWakeUpTime = Fields.WakeUpTime - std::floor(Fields.WakeUpTime);
}

void TRecoveryModel::ShowDay(double Day)
{
    m_current = IndexOfDay(Day);
    if (m_current < 0) {
        TRecoveryStat entry;
        entry.RDate = DayOf(Day);
        m_entries.append(entry);
        m_current = int(m_entries.size()) - 1;
    }
}

void TRecoveryModel::Save() const
{
    ReplaceRecovery(m_entries);
}

int TRecoveryModel::IndexOfDay(double Day) const
{
    return korvane::IndexOfDay(m_entries, &TRecoveryStat::RDate, Day);
}

} // namespace korvane
