#include "ActivityChooser.h"

#include "ActivityRules.h"
#include "SportsDB.h"

#include "core/app/StringUtils.h"

#include <algorithm>

namespace korvane {

TActivityChooser::TActivityChooser(TSearchedName Searched) : m_searched(Searched)
{
    Reload();
}

void TActivityChooser::Reload()
{
    m_all.clear();
    for (const auto &s : SportsList())
        m_all.push_back(s.get());
    m_shown = m_all;
}

TSport *TActivityChooser::At(int Row) const
{
    return Row >= 0 && Row < Count() ? m_shown[size_t(Row)] : nullptr;
}

int TActivityChooser::RowOf(const TSport *Sport) const
{
    const auto it = std::find(m_shown.begin(), m_shown.end(), Sport);
    return it == m_shown.end() ? -1 : int(it - m_shown.begin());
}

QString TActivityChooser::ShownName(const TSport &Sport)
{
    return ConvertTextUnits(Sport.Activity);
}

QString TActivityChooser::Searched(const TSport &Sport) const
{
    return m_searched == snShown ? ShownName(Sport) : Sport.Activity;
}

int TActivityChooser::BestRow(const QString &Text) const
{
    QStringList names;
    for (const TSport *s : m_shown)
        names << Searched(*s);
    return BestActivityMatch(names, ActivitySearchWords(Text));
}

int TActivityChooser::Filter(const QString &Text)
{
    QStringList names;
    for (const TSport *s : m_all)
        names << Searched(*s);
    std::vector<TSport *> shown;
    for (const int i : FilterActivities(names, ActivitySearchWords(Text)))
        shown.push_back(m_all[size_t(i)]);
    m_shown = std::move(shown);
    return BestRow(Text);
}

void TActivityChooser::ShowAll()
{
    m_shown = m_all;
}

} // namespace korvane
