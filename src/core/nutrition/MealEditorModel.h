// The default meals editor: a copy of the user's default meals, edited by
// name and time, with new, delete and sort commands; OK replaces the default
// meals with it.
#pragma once

#include "FoodData.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvane {

class TMealEditorModel
{
public:
    /** Works on a copy of the logged-in user's default meals. */
    TMealEditorModel();
    /** Works on a copy of @p Meals. */
    explicit TMealEditorModel(std::vector<TMealSlot> Meals);

    const std::vector<TMealSlot> &Meals() const { return m_meals; }
    int Count() const { return int(m_meals.size()); }
    /** The time of a meal as shown ("7:30 AM" or "07:30" by the user's clock). */
    QString TimeText(int Row) const;

    void SetName(int Row, const QString &Name);
    /** Sets the time of day of a meal (the whole days of @p TimeOfDay are dropped). */
    void SetTime(int Row, double TimeOfDay);

    /** "New Meal": appends "A new meal" at @p Now's time of day; returns its row. */
    int NewMeal(double Now);
    /** "Delete Meal" with one meal left: "At least 1 meal is required!"; none otherwise. */
    std::optional<QString> CheckDelete() const;
    /** The question before deleting a meal, with its name and time on lines of their own. */
    QString DeleteQuestion(int Row) const;
    void Delete(int Row);
    /** "Sort by time": earliest first, equal times in their order. */
    void SortByTime();

    /** OK's check: the first row whose name is empty after trimming, or none. */
    std::optional<int> RowWithoutName() const;
    static QString NameRequiredText();
    /** OK: the copy replaces the default meals, sorted by time, and is written ("MI.DAT"). */
    void Apply() const;

private:
    std::vector<TMealSlot> m_meals;
};

} // namespace korvane
