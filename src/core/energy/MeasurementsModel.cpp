/*
 * Backs the measurements editing screen. It converts typed text between inches or centimetres and
 * stored centimetres, and builds the change texts against the previous entry. It keeps an editing
 * copy of all entries, sorted by day, with one current entry. Every method that adds or redates an
 * entry sorts again and finds the current entry by its day. Nothing reaches the stored records
 * until Save, which replaces them all.
 */
#include "MeasurementsModel.h"

#include "EnergyRecords.h"

#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include <algorithm>

namespace korvane {

namespace {

/** The highest value a typed measurement may have (cm, not included). */
constexpr double MaxMeasureCm = 300;
/** Above this the change column stays empty while typing (cm). */
constexpr double MaxTypedChangeCm = 250;

double Shown(double Cm, bool Imperial)
{
    return Imperial ? CmToInches(Cm) : Cm;
}

} // namespace

const std::array<TMeasureField, 13> &MeasureFields()
{
    // This display order differs from the stored-name table, and StoreTyped's text array is
    // indexed in this order.
    static const std::array<TMeasureField, 13> fields{{
        {&TMeasureStat::Neck, u"Neck"},
        {&TMeasureStat::Chest, u"Chest"},
        {&TMeasureStat::Shoulders, u"Shoulders"},
        {&TMeasureStat::Waist, u"Waist"},
        {&TMeasureStat::Hips, u"Hips"},
        {&TMeasureStat::LBiceps, u"Left Biceps"},
        {&TMeasureStat::RBiceps, u"Right Biceps"},
        {&TMeasureStat::LForeArm, u"Left Forearm"},
        {&TMeasureStat::RForeArm, u"Right Forearm"},
        {&TMeasureStat::LThigh, u"Left Thigh"},
        {&TMeasureStat::RThigh, u"Right Thigh"},
        {&TMeasureStat::LCalf, u"Left Calf"},
        {&TMeasureStat::RCalf, u"Right Calf"},
    }};
    return fields;
}

TTypedMeasure ReadMeasure(const QString &Text, bool Imperial)
{
    TTypedMeasure typed;
    // Blank text counts as valid and empty.
    if (Text.trimmed().isEmpty()) {
        typed.Empty = true;
        typed.Valid = true;
        return typed;
    }
    try {
        double v = ParseUserNumber(Text.trimmed());
        if (Imperial)
            v = InchesToCm(v);
        // Both bounds are exclusive. Imperial "12" becomes 30.48 cm and is accepted, while 0 cm
        // and 300 cm are refused.
        typed.Valid = v > 0 && v < MaxMeasureCm;
        if (typed.Valid)
            typed.Cm = v;
    } catch (const EConvertError &) {
        typed.Valid = false;
    }
    return typed;
}

QString MeasureText(double Cm, bool Imperial)
{
    return Cm == -1 ? QString() : FormatUserNumber(Shown(Cm, Imperial), 2);
}

QString MeasureChangeText(double Cm, double PreviousCm, bool Imperial)
{
    if (Cm == -1 || PreviousCm == -1)
        return {};
    // Both values are converted to the shown unit before subtracting, so the change is in inches
    // when imperial.
    return SignedText(FormatUserNumber(Shown(Cm, Imperial) - Shown(PreviousCm, Imperial), 2));
}

QString TypedChangeText(const QString &Text, double PreviousCm, bool Imperial)
{
    const TTypedMeasure typed = ReadMeasure(Text, Imperial);
    // Invalid, empty or implausibly large typed values give no change text rather than an error.
    if (!typed.Valid || typed.Empty || typed.Cm > MaxTypedChangeCm)
        return {};
    return MeasureChangeText(typed.Cm, PreviousCm, Imperial);
}

QString CellChangeText(const QString &CellText, double StoredCm, double PreviousCm, bool Imperial)
{
    // While the cell still shows the stored value's formatted text, the change uses the stored
    // value. A stored 38.456 shows as "38.46", and the change is taken from 38.456.
    if (CellText == MeasureText(StoredCm, Imperial))
        return MeasureChangeText(StoredCm, PreviousCm, Imperial);
    return TypedChangeText(CellText, PreviousCm, Imperial);
}

// Sorts the entries. When no entry lies on Day, adds a blank one on that calendar day, so there is
// always a current entry.
TMeasurementsModel::TMeasurementsModel(QList<TMeasureStat> Entries, double Day) : m_entries(std::move(Entries))
{
    Sort();
    m_current = IndexOfDay(Day);
    if (m_current < 0) {
        TMeasureStat entry;
        entry.MDate = DayOf(Day);
        m_entries.append(entry);
        Sort();
        m_current = IndexOfDay(Day);
    }
}

TMeasureStat *TMeasurementsModel::CurrentEntry()
{
    return m_current >= 0 && m_current < m_entries.size() ? &m_entries[m_current] : nullptr;
}

const TMeasureStat *TMeasurementsModel::PreviousEntry() const
{
    // Entries are sorted by day, so this is the latest earlier entry, the base of the change
    // columns; none for the first entry.
    return m_current > 0 && m_current < m_entries.size() ? &m_entries[m_current - 1] : nullptr;
}

void TMeasurementsModel::Select(int Index)
{
    if (Index >= 0 && Index < m_entries.size())
        m_current = Index;
}

// Returns the position of the first refused text, or -1 when all texts were stored or there is no
// current entry.
int TMeasurementsModel::StoreTyped(const std::array<QString, 13> &Texts, bool Imperial)
{
    TMeasureStat *entry = CurrentEntry();
    if (!entry)
        return -1;
    std::array<double, 13> values{};
    for (size_t i = 0; i < Texts.size(); ++i) {
        const TTypedMeasure typed = ReadMeasure(Texts[i], Imperial);
        if (!typed.Valid)
            return int(i);
        values[i] = typed.Cm;
    }
    // All or nothing: a refused value leaves the entry as it was.
    for (size_t i = 0; i < values.size(); ++i) {
        const double old = entry->*MeasureFields()[i].Field;
        // A value shown rounded and not retyped keeps its stored precision.
        if (old != -1 && values[i] != -1 && Texts[i].trimmed() == MeasureText(old, Imperial))
            continue;
        entry->*MeasureFields()[i].Field = values[i];
    }
    return -1;
}

double TMeasurementsModel::NewEntryDay(double Today) const
{
    double day = DayOf(Today);
    // Example: entries on today and yesterday put the new entry two days back.
    while (IndexOfDay(day) >= 0)
        day -= 1;
    return day;
}

void TMeasurementsModel::AddNew(double Today)
{
    TMeasureStat entry;
    entry.MDate = NewEntryDay(Today);
    m_entries.append(entry);
    Sort();
    m_current = IndexOfDay(entry.MDate);
}

bool TMeasurementsModel::SetCurrentDate(double Day)
{
    TMeasureStat *entry = CurrentEntry();
    if (!entry)
        return false;
    const int other = IndexOfDay(Day);
    // A date already taken by another entry is refused and leaves the entry unchanged.
    if (other >= 0 && other != m_current)
        return false;
    entry->MDate = DayOf(Day);
    Sort();
    m_current = IndexOfDay(Day);
    return true;
}

void TMeasurementsModel::DeleteCurrent()
{
    if (!CurrentEntry())
        return;
    m_entries.removeAt(m_current);
    // After a delete the first (oldest) entry becomes current, or none when the list is empty.
    m_current = m_entries.isEmpty() ? -1 : 0;
}

void TMeasurementsModel::Save() const
{
    // ReplaceMeasurements drops empty entries and commits.
    ReplaceMeasurements(m_entries);
}

int TMeasurementsModel::IndexOfDay(double Day) const
{
    return korvane::IndexOfDay(m_entries, &TMeasureStat::MDate, Day);
}

void TMeasurementsModel::Sort()
{
    // The sort compares calendar days only, and being stable it keeps the order of entries on the
    // same day.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const TMeasureStat &a, const TMeasureStat &b) { return DayOf(a.MDate) < DayOf(b.MDate); });
}

} // namespace korvane
