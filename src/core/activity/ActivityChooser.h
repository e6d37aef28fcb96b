// The activity lists of the screens: which activities of the dictionary a
// search shows and which one it selects. The dictionary screen searches the
// names as it shows them (in the user's units), the activity log either
// form, the other lists the stored names.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace korvane {

class TSport;

class TActivityChooser
{
public:
    /**
     * Which name a search looks at: the stored one, the one shown in the
     * user's units, or either (a list that shows converted names finds
     * what it shows as well as the stored words).
     */
    enum TSearchedName { snStored, snShown, snStoredOrShown };

    explicit TActivityChooser(TSearchedName Searched);

    /** Takes the dictionary's current list and shows all of it. */
    void Reload();

    /** The activities shown, in list order. */
    const std::vector<TSport *> &Shown() const { return m_shown; }
    int Count() const { return int(m_shown.size()); }
    TSport *At(int Row) const;
    /** The row of an activity among those shown; -1 when it is not shown. */
    int RowOf(const TSport *Sport) const;

    /** A name as the list shows it: converted to the user's units. */
    static QString ShownName(const TSport &Sport);

    /** The row of the best match of @p Text among the shown activities; -1 for none. */
    int BestRow(const QString &Text) const;
    /** Shows only the activities that match @p Text and returns the row of the best; -1 for none. */
    int Filter(const QString &Text);
    /** Shows every activity. */
    void ShowAll();

private:
    /**
     * How well the searched name or names of @p Sport match @p Words:
     * ActivityMatchPos first (0 for no match), then the sum of each word's
     * position, so that of names matching at the same place the one whose
     * words come first wins ("running 6 mph" finds 6 mph before 10 mph).
     */
    std::pair<int, int> MatchRank(const QStringList &Words, const TSport &Sport) const;

    TSearchedName m_searched;
    std::vector<TSport *> m_all;
    std::vector<TSport *> m_shown;
};

} // namespace korvane
