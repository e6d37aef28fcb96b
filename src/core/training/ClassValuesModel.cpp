/*
 * Holds the editing state for one classification. Its name and ordered values come from FindDClass
 * when the classification exists. The result text collects picked values as a comma-separated
 * list. Save writes the classification through SaveDClass and then updates the in-memory
 * DClassList to match.
 */
#include "ClassValuesModel.h"

#include <algorithm>

namespace korvane {

TClassValuesModel::TClassValuesModel(int32_t CID) : m_cid(CID)
{
    if (const TDClass *dclass = FindDClass(CID)) {
        Name = dclass->Name;
        Values = dclass->SubS;
    } else {
        Name = DefaultDClassName(CID);
    }
}

void TClassValuesModel::Select(const QString &Value)
{
    // Example: with result "a", selecting "b" gives "a, b".
    Result = Result.isEmpty() ? Value : Result + QStringLiteral(", ") + Value;
}

void TClassValuesModel::Deselect(const QString &Value)
{
    // The order matters. In "a, b, c", deselecting "b" removes ", b" and leaves "a, c". For a
    // first value, "a" in "a, b", no ", a" exists, so "a, " is removed and "b" remains.
    Result.remove(QStringLiteral(", ") + Value);
    Result.remove(Value + QStringLiteral(", "));
    Result.remove(Value);
}

int TClassValuesModel::AddValue()
{
    Values << QStringLiteral("new...");
    return int(Values.size()) - 1;
}

bool TClassValuesModel::Rename(int Index, const QString &Text)
{
    // An out-of-range index or a blank text changes nothing.
    if (Index < 0 || Index >= Values.size() || Text.trimmed().isEmpty())
        return false;
    Values[Index] = Text;
    Result = Text;
    return true;
}

QString TClassValuesModel::DeleteQuestion(const QList<int> &Selected) const
{
    const QString value =
        Selected.isEmpty() ? QString() : Values.value(*std::min_element(Selected.begin(), Selected.end()));
    return QStringLiteral("Do you really want to delete ") + value + u'?';
}

void TClassValuesModel::Delete(QList<int> Selected)
{
    // Removing from the highest index down keeps the lower indices valid. Example: removing {1, 3}
    // from [a, b, c, d] removes d, then b, leaving [a, c].
    std::sort(Selected.begin(), Selected.end(), std::greater<>());
    for (int index : Selected) {
        if (index >= 0 && index < Values.size())
            Values.removeAt(index);
    }
}

QList<int> TClassValuesModel::Up(const QList<int> &Selected)
{
    QList<bool> selected(Values.size(), false);
    for (int i : Selected)
        if (i >= 0 && i < Values.size())
            selected[i] = true;
    // A selected value moves up only past an unselected one, so a selected block at the top stays
    // put. Example: [a, b, c] with {1, 2} selected becomes [b, c, a] and returns {0, 1}.
    for (int i = 1; i < Values.size(); ++i) {
        if (selected[i] && !selected[i - 1]) {
            Values.swapItemsAt(i, i - 1);
            std::swap(selected[i], selected[i - 1]);
        }
    }
    QList<int> result;
    for (int i = 0; i < selected.size(); ++i)
        if (selected[i])
            result << i;
    return result;
}

QList<int> TClassValuesModel::Down(const QList<int> &Selected)
{
    QList<bool> selected(Values.size(), false);
    for (int i : Selected)
        if (i >= 0 && i < Values.size())
            selected[i] = true;
    // The mirror of Up, scanning from the bottom so that a selected block at the end stays put.
    for (int i = int(Values.size()) - 2; i >= 0; --i) {
        if (selected[i] && !selected[i + 1]) {
            Values.swapItemsAt(i, i + 1);
            std::swap(selected[i], selected[i + 1]);
        }
    }
    QList<int> result;
    for (int i = 0; i < selected.size(); ++i)
        if (selected[i])
            result << i;
    return result;
}

QString TClassValuesModel::CheckName() const
{
    return Name.trimmed().isEmpty() ? QStringLiteral("Please, provide a classification name") : QString();
}

QString TClassValuesModel::Save()
{
    if (QString message = CheckName(); !message.isEmpty())
        return message;
    TDClass dclass;
    dclass.CID = m_cid;
    // When the name cannot be edited, the held name is kept, or the default name is used when
    // nothing is held.
    dclass.Name = NameEditable() ? Name : DefaultDClassName(m_cid);
    if (const TDClass *held = FindDClass(m_cid); held && !NameEditable())
        dclass.Name = held->Name;
    dclass.SubS = Values;
    SaveDClass(dclass);
    // After saving, the in-memory list is updated, either in place or by appending, so later
    // lookups see the saved values.
    if (TDClass *held = FindDClass(m_cid))
        *held = dclass;
    else
        DClassList().push_back(std::make_unique<TDClass>(dclass));
    return {};
}

} // namespace korvane
