/*
 * Keeps every activity of the dictionary and the subset now shown, and ranks them against a typed
 * search. The chooser owns nothing: Reload copies raw pointers out of SportsList, so it has to be
 * reloaded after that list changes, as TSportsDictionary does. Filter narrows the shown list with
 * MatchRank, then BestRow picks the best-ranked of those rows. ShowAll brings back the whole list.
 * Which name is searched is fixed when the chooser is built.
 */
#include "ActivityChooser.h"

#include "ActivityRules.h"
#include "SportsDB.h"

#include "core/app/StringUtils.h"

#include <algorithm>

namespace korvane {

TActivityChooser::TActivityChooser(TSearchedName Searched) : m_searched(Searched)
{
    // Both lists are filled here, so a new chooser shows every activity.
    Reload();
}

void TActivityChooser::Reload()
{
    m_all.clear();
    for (const auto &s : SportsList())
        m_all.push_back(s.get());
    // Any earlier filter is dropped: the shown list starts again as the whole list.
    m_shown = m_all;
}

TSport *TActivityChooser::At(int Row) const
{
    // Out-of-range rows, such as the -1 that RowOf or BestRow can return, give null instead of
    // reading past the vector.
    return Row >= 0 && Row < Count() ? m_shown[size_t(Row)] : nullptr;
}

int TActivityChooser::RowOf(const TSport *Sport) const
{
    // The match is by pointer, not by name, so an equal copy of an entry is not found.
    const auto it = std::find(m_shown.begin(), m_shown.end(), Sport);
    return it == m_shown.end() ? -1 : int(it - m_shown.begin());
}

QString TActivityChooser::ShownName(const TSport &Sport)
{
    return ConvertTextUnits(Sport.Activity);
}

namespace {

/** The rank of one name: where its first word matches, then how far in all the words lie; 0 for no match. */
std::pair<int, int> NameRank(const QStringList &Words, const QString &Name)
{
    // The position is the earliest word start over all the words. The spread adds up each word's
    // own position. For MPH and RUNNING, "RUNNING 6 MPH" gives 1+11=12 and "RUNNING 10 MPH" gives
    // 1+12=13, so the first ranks ahead.
    const int at = ActivityMatchPos(Words, Name);
    if (at == 0)
        return {0, 0};
    int spread = 0;
    for (const QString &word : Words)
        spread += ActivityMatchPos(QStringList{word}, Name);
    return {at, spread};
}

} // namespace

std::pair<int, int> TActivityChooser::MatchRank(const QStringList &Words, const TSport &Sport) const
{
    // snStored and snShown each rank one name. Only snStoredOrShown needs both.
    if (m_searched == snStored)
        return NameRank(Words, Sport.Activity);
    const std::pair<int, int> shown = NameRank(Words, ShownName(Sport));
    if (m_searched == snShown)
        return shown;
    const std::pair<int, int> stored = NameRank(Words, Sport.Activity);
    // A miss is (0,0), so max takes whichever name matched. When both match, min takes the better
    // one. For example, stored (3,5) and shown (0,0) give (3,5).
    if (stored.first == 0 || shown.first == 0)
        return std::max(stored, shown);
    return std::min(stored, shown);
}

int TActivityChooser::BestRow(const QString &Text) const
{
    const QStringList words = ActivitySearchWords(Text);
    // Without words, every name would match at position 1, but there is no best row to select.
    if (words.isEmpty())
        return -1;
    int best = -1;
    std::pair<int, int> bestRank;
    for (int i = 0; i < int(m_shown.size()); ++i) {
        const std::pair<int, int> rank = MatchRank(words, *m_shown[size_t(i)]);
        // Pairs compare by position first, then by spread. The strict < keeps the earlier row on a
        // tie.
        if (rank.first > 0 && (best == -1 || rank < bestRank)) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}

int TActivityChooser::Filter(const QString &Text)
{
    // A blank search matches everything at (1,0). The list then shows all activities, but BestRow
    // returns -1.
    const QStringList words = ActivitySearchWords(Text);
    std::vector<TSport *> shown;
    for (TSport *s : m_all)
        if (MatchRank(words, *s).first > 0)
            shown.push_back(s);
    m_shown = std::move(shown);
    // The returned row indexes the newly filtered list, because BestRow scans m_shown.
    return BestRow(Text);
}

void TActivityChooser::ShowAll()
{
    m_shown = m_all;
}

} // namespace korvane
