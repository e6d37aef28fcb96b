/*
 * Keeps a working copy of the weigh-ins for the bodyweight log screen. The editor reads and writes
 * the entry of one chosen day, and nothing reaches storage until Save replaces the stored list and
 * recomputes the projection. Log and Delete set the changed flag that Save clears, so the screen
 * can ask before edits are lost. After each Log, m_list is sorted oldest first, while Rows hands
 * out a newest-first copy for display.
 */
#include "WeightLog.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/WeightEdit.h"
#include "core/energy/EnergyModel.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

namespace korvane {

QString BodyFatUnknownText()
{
    return QStringLiteral("I don't know");
}

// The date is cut to its calendar day, so lookups compare whole days.
TWeightLog::TWeightLog(double Day) : m_list(CopyWeighIns()), m_date(DayOf(Day)) {}

void TWeightLog::SetDate(double Day)
{
    m_date = DayOf(Day);
}

TWeightLog::TEditor TWeightLog::Editor() const
{
    // For a day without a weigh-in the editor keeps Weight -1, body fat unknown and deletion off.
    TEditor e;
    e.Date = m_date;
    e.BodyFat = BodyFatUnknownText();
    auto &list = const_cast<TWeightDataList &>(m_list);
    if (const TWeightData *entry = FindWeighInData(list, m_date)) {
        e.Weight = entry->Weight;
        // -1 marks unreported body fat, which keeps the unknown item.
        if (entry->BodyFatPerc != -1)
            e.BodyFat = FormatUserNumber(entry->BodyFatPerc, 1);
        e.Restart = entry->RestartCalorieEstimations;
        e.CanDelete = true;
    }
    return e;
}

QString TWeightLog::CheckDate() const
{
    return m_date > Today() ? QStringLiteral("You cannot log bodyweight for a future date!") : QString();
}

bool TWeightLog::ReadBodyFat(const QString &Text, float &BodyFat)
{
    // The trimmed text must equal the list item exactly, letter case included.
    if (Text.trimmed() == BodyFatUnknownText()) {
        BodyFat = -1;
        return true;
    }
    try {
        // A text that is no number throws EConvertError and ends in false, as does a value outside
        // 1 to 60.
        const double value = ParseUserNumber(Text.trimmed());
        if (value >= MinBodyFatPerc && value <= MaxBodyFatPerc) {
            BodyFat = float(value);
            return true;
        }
    } catch (const EConvertError &) {
    }
    return false;
}

QString TWeightLog::BodyFatWarning()
{
    return QStringLiteral("Please, enter a valid body fat percentage or select \"I don't know\"");
}

void TWeightLog::Log(double Weight, float BodyFat, bool Restart)
{
    // Replacing an existing entry keeps at most one weigh-in per day.
    const TWeightData entry{Weight, BodyFat, m_date, Restart};
    if (TWeightData *old = FindWeighInData(m_list, m_date))
        *old = entry;
    else
        m_list.append(entry);
    // Re-sorted so that an entry appended for an earlier day still leaves the list oldest first.
    SortWeighInData(m_list, true);
    m_changed = true;
}

QString TWeightLog::DeleteRefusal() const
{
    return m_list.size() <= 1 ? QStringLiteral("You cannot delete all bodyweight data, because the program cannot "
                                               "function without knowing your bodyweight.")
                              : QString();
}

QString TWeightLog::DeleteQuestion() const
{
    return QStringLiteral("Do you really want to delete the bodyweight log record for ") + FormatDateLong(m_date)
           + u'?';
}

void TWeightLog::Delete()
{
    // The refusal is checked again, so the last weigh-in is never removed even when the caller
    // skips DeleteRefusal; a day without an entry leaves the flag as it was.
    if (DeleteRefusal().isEmpty() && DeleteWeighInData(m_list, m_date))
        m_changed = true;
}

QString TWeightLog::NotSavedQuestion()
{
    return QStringLiteral("The bodyweight log is not saved. Do you want to save it now?");
}

TWeightDataList TWeightLog::Rows() const
{
    TWeightDataList rows = m_list;
    SortWeighInData(rows, false);
    return rows;
}

QStringList TWeightLog::RowTexts(const TWeightData &e)
{
    const TMetricSystem system = Configurator().MetricSystem();
    // Stored weights are kg; imperial display multiplies them by LbsPerKg.
    const double g = system == msUS_Imperial ? LbsPerKg : 1.0;
    const QString unit = WeightUnitLabel(system);
    const double w = e.Weight * g;
    QStringList texts{FormatDateShort(e.WeighInDate), FormatUserNumber(w, 1) + u' ' + unit};
    if (e.BodyFatPerc == -1) {
        const QString none = QStringLiteral("not reported");
        texts << none << none << none;
    } else {
        const double bf = e.BodyFatPerc;
        // Lean mass is weight × (100 − body fat) / 100, and fat mass is the rest: 80 kg at 25 %
        // gives 60.0 and 20.0.
        texts << FormatUserNumber(bf, 1) << FormatUserNumber(w * (100 - bf) / 100, 1) + unit
              << FormatUserNumber(w * bf / 100, 1) + unit;
    }
    return texts;
}

void TWeightLog::Save()
{
    // The flag is cleared only after both calls return, so a throw leaves the visit marked
    // changed.
    ReplaceWeighIns(m_list);
    RecomputeProjection();
    m_changed = false;
}

} // namespace korvane
