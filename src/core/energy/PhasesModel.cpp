/*
 * Supplies the phase colour list and its conversions, the calendar's phase marks for a day, and
 * the editing model of the phase list. Stored colours come in three shapes: a 0x00BBGGRR value, a
 * system colour 0xFF0000nn that indexes SystemColors, and PhaseColorNone; PhaseColors,
 * PhaseColorName and PhaseColorRgb all read the same table. TPhasesModel keeps its own copy of the
 * phases plus the selected position and sort direction, and only Save writes them back.
 */
#include "PhasesModel.h"

#include "core/storage/DayNumber.h"

#include <algorithm>
#include <vector>

namespace korvane {

namespace {

// The high byte that marks a value as a system colour; the low byte is the index into
// SystemColors.
constexpr int32_t SystemColor = int32_t(0xFF000000u);

/** 0x00BBGGRR from red, green and blue. */
constexpr int32_t Bgr(uint32_t r, uint32_t g, uint32_t b)
{
    // Red lands in the low byte: Bgr(0x80, 0, 0) is 0x000080.
    return int32_t((b << 16) | (g << 8) | r);
}

struct TSystemColor
{
    const char16_t *Name;
    uint32_t Rgb;
};

// The system colours by number, with the look of the classic desktop scheme.
const TSystemColor SystemColors[] = {
    {u"Scroll Bar", 0xC8C8C8},
    {u"Background", 0x000000},
    {u"Active Caption", 0x99B4D1},
    {u"Inactive Caption", 0xBFCDDB},
    {u"Menu", 0xF0F0F0},
    {u"Window", 0xFFFFFF},
    {u"Window Frame", 0x646464},
    {u"Menu Text", 0x000000},
    {u"Window Text", 0x000000},
    {u"Caption Text", 0x000000},
    {u"Active Border", 0xB4B4B4},
    {u"Inactive Border", 0xF4F7FC},
    {u"App Work Space", 0xABABAB},
    {u"Highlight", 0x3399FF},
    {u"Highlight Text", 0xFFFFFF},
    {u"Button Face", 0xF0F0F0},
    {u"Button Shadow", 0xA0A0A0},
    {u"Gray Text", 0x6D6D6D},
    {u"Button Text", 0x000000},
    {u"Inactive Caption Text", 0x434E54},
    {u"Button Highlight", 0xFFFFFF},
    {u"3D Dark Shadow", 0x696969},
    {u"3D Light", 0xE3E3E3},
    {u"Info Text", 0x000000},
    {u"Info Background", 0xFFFFE1},
};
constexpr int SystemColorCount = int(sizeof(SystemColors) / sizeof(SystemColors[0]));

} // namespace

const QList<TNamedColor> &PhaseColors()
{
    static const QList<TNamedColor> colors = [] {
        QList<TNamedColor> list = {
            {QStringLiteral("Black"), Bgr(0, 0, 0)},
            {QStringLiteral("Maroon"), Bgr(0x80, 0, 0)},
            {QStringLiteral("Green"), Bgr(0, 0x80, 0)},
            {QStringLiteral("Olive"), Bgr(0x80, 0x80, 0)},
            {QStringLiteral("Navy"), Bgr(0, 0, 0x80)},
            {QStringLiteral("Purple"), Bgr(0x80, 0, 0x80)},
            {QStringLiteral("Teal"), Bgr(0, 0x80, 0x80)},
            {QStringLiteral("Gray"), Bgr(0x80, 0x80, 0x80)},
            {QStringLiteral("Silver"), Bgr(0xC0, 0xC0, 0xC0)},
            {QStringLiteral("Red"), Bgr(0xFF, 0, 0)},
            {QStringLiteral("Lime"), Bgr(0, 0xFF, 0)},
            {QStringLiteral("Yellow"), Bgr(0xFF, 0xFF, 0)},
            {QStringLiteral("Blue"), Bgr(0, 0, 0xFF)},
            {QStringLiteral("Fuchsia"), Bgr(0xFF, 0, 0xFF)},
            {QStringLiteral("Aqua"), Bgr(0, 0xFF, 0xFF)},
            {QStringLiteral("White"), Bgr(0xFF, 0xFF, 0xFF)},
            {QStringLiteral("Money Green"), Bgr(0xC0, 0xDC, 0xC0)},
            {QStringLiteral("Sky Blue"), Bgr(0xA6, 0xCA, 0xF0)},
            {QStringLiteral("Cream"), Bgr(0xFF, 0xFB, 0xF0)},
            {QStringLiteral("Medium Gray"), Bgr(0xA0, 0xA0, 0xA4)},
        };
        for (int i = 0; i < SystemColorCount; ++i)
            list.append({QString::fromUtf16(SystemColors[i].Name), SystemColor | i});
        list.append({QStringLiteral("none"), PhaseColorNone});
        return list;
    }();
    return colors;
}

QString PhaseColorName(int32_t Value)
{
    for (const TNamedColor &c : PhaseColors()) {
        if (c.Value == Value)
            return c.Name;
    }
    // Values not in the list print as $ and eight upper-case hex digits; the unsigned cast keeps a
    // system-colour value such as 0xFF000040 positive, giving "$FF000040".
    return QStringLiteral("$%1").arg(uint32_t(Value), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<uint32_t> PhaseColorRgb(int32_t Value)
{
    if (Value == PhaseColorNone)
        return std::nullopt;
    const uint32_t v = uint32_t(Value);
    // A system colour with an index at or beyond SystemColorCount has no RGB.
    if ((v & 0xFF000000u) == 0xFF000000u) {
        const uint32_t n = v & 0xFFu;
        return n < uint32_t(SystemColorCount) ? std::optional<uint32_t>(SystemColors[n].Rgb) : std::nullopt;
    }
    // Any other high byte is neither a plain colour nor a system colour.
    if (v & 0xFF000000u)
        return std::nullopt;
    // Swaps the stored BGR order into RGB: 0x000080 (Maroon) becomes 0x800000.
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

const QStringList &PhaseNameSuggestions()
{
    static const QStringList names = {
        QStringLiteral("Bulking Phase"),
        QStringLiteral("Cutting Phase"),
        QStringLiteral("Strength Phase"),
        QStringLiteral("Weight Loss Phase"),
        QStringLiteral("Hypertrophy Phase"),
        QStringLiteral("GPP Phase"),
        QStringLiteral("SPP Phase"),
        QStringLiteral("Endurance Phase"),
        QStringLiteral("Strength Endurance Phase"),
    };
    return names;
}

QList<TPhaseMark> PhasesOn(double Day)
{
    QList<TPhaseMark> marks;
    const double day = DayOf(Day);
    for (const TPhaseStat &p : CopyPhases()) {
        const std::optional<uint32_t> rgb = PhaseColorRgb(p.PhaseColor);
        // Phases whose colour is none or unknown are left out; both ends are cut to whole days, so
        // a phase from day 10 to day 12 marks days 10, 11 and 12.
        if (rgb && DayOf(p.StartDate) <= day && day <= DayOf(p.EndDate))
            marks.append({p.PhaseName, *rgb});
    }
    return marks;
}

TPhasesModel::TPhasesModel(QList<TPhaseStat> Phases) : m_phases(std::move(Phases))
{
    Sort();
    // Sort ran while m_current was still -1, so the selection is set afterwards to the first
    // position.
    m_current = m_phases.isEmpty() ? -1 : 0;
}

TPhaseStat *TPhasesModel::CurrentPhase()
{
    return m_current >= 0 && m_current < m_phases.size() ? &m_phases[m_current] : nullptr;
}

void TPhasesModel::Select(int Index)
{
    if (Index >= 0 && Index < m_phases.size())
        m_current = Index;
}

void TPhasesModel::SortNewestFirst(bool NewestFirst)
{
    m_newestFirst = NewestFirst;
    Sort();
}

void TPhasesModel::AddNew(double Today)
{
    TPhaseStat p;
    p.StartDate = DayOf(Today);
    p.EndDate = DayOf(Today);
    p.PhaseName = QStringLiteral("A New Phase");
    m_phases.append(p);
    // The new phase is appended at the end and stays there until the next SortNewestFirst.
    m_current = int(m_phases.size()) - 1;
}

bool TPhasesModel::SetStart(double Day)
{
    TPhaseStat *p = CurrentPhase();
    // Comparing whole days allows a start equal to the end; like SetEnd, this does not re-sort the
    // list.
    if (!p || DayOf(Day) > DayOf(p->EndDate))
        return false;
    p->StartDate = DayOf(Day);
    return true;
}

bool TPhasesModel::SetEnd(double Day)
{
    TPhaseStat *p = CurrentPhase();
    if (!p || DayOf(Day) < DayOf(p->StartDate))
        return false;
    p->EndDate = DayOf(Day);
    return true;
}

void TPhasesModel::DeleteCurrent()
{
    if (!CurrentPhase())
        return;
    m_phases.removeAt(m_current);
    // Falls back to the first position, or -1 once the list is empty.
    m_current = m_phases.isEmpty() ? -1 : 0;
}

void TPhasesModel::Save() const
{
    ReplacePhases(m_phases);
}

void TPhasesModel::Sort()
{
    std::vector<qsizetype> order(size_t(m_phases.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // Indices are sorted rather than the phases, so the selected phase's new position can be
    // found; stable_sort keeps phases with the same start day in their previous relative order.
    std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
        const double da = DayOf(m_phases[a].StartDate);
        const double db = DayOf(m_phases[b].StartDate);
        return m_newestFirst ? da > db : da < db;
    });
    QList<TPhaseStat> sorted;
    int current = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.append(m_phases[order[i]]);
        // Remaps the selection; when m_current is -1 no index matches and it stays -1.
        if (order[i] == m_current)
            current = int(i);
    }
    m_phases = std::move(sorted);
    m_current = current;
}

} // namespace korvane
