// The state and rules of the classification values editor ("Selector"):
// the classification's name and values in the user's order, the picked
// values collected in the result text, and the save of the classification.
#pragma once

#include "DrillDB.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

class TClassValuesModel
{
public:
    /** Loads classification @p CID (its default name and no values when it is missing). */
    explicit TClassValuesModel(int32_t CID);

    bool NameEditable() const { return DClassNameEditable(m_cid); }

    /** A value was selected: ", " + value is appended to the result (or the result becomes it). */
    void Select(const QString &Value);
    /** A value was deselected: every ", " + value, value + ", " and value leaves the result, in that order. */
    void Deselect(const QString &Value);

    /** "New": appends "new..." and returns its position. */
    int AddValue();
    /**
     * Value @p Index was edited to @p Text: a blank text keeps the old value
     * (false); otherwise the value changes and the result becomes the text.
     */
    bool Rename(int Index, const QString &Text);
    /** The question "Delete" asks about the first selected value. */
    QString DeleteQuestion(const QList<int> &Selected) const;
    /** Removes the values at @p Selected. */
    void Delete(QList<int> Selected);
    /** Each selected value one place up (or down); returns the new positions of the selected values. */
    QList<int> Up(const QList<int> &Selected);
    QList<int> Down(const QList<int> &Selected);

    /** The check of leaving the name field: not blank. */
    QString CheckName() const;
    /** "OK": checks the name and saves the classification with its name and values; an empty text when saved. */
    QString Save();

    QString Name;
    QStringList Values;
    QString Result;

private:
    int32_t m_cid;
};

} // namespace korvane
