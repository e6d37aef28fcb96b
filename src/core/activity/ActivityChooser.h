// The activity lists of the screens: which activities of the dictionary a
// search shows and which one it selects. The dictionary screen searches the
// names as it shows them (in the user's units), the other lists the stored
// names.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korvane {

class TSport;

class TActivityChooser
{
public:
    enum TSearchedName { snStored, snShown };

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
    QString Searched(const TSport &Sport) const;

    TSearchedName m_searched;
    std::vector<TSport *> m_all;
    std::vector<TSport *> m_shown;
};

} // namespace korvane
