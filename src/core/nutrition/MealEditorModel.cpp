/*
 * Edits a private copy of meal slots, by name and time, and adds, deletes or sorts them. The
 * stored default meals change only when Apply passes the copy to ReplaceDefaultMeals, which sorts
 * and writes it. The row accessors go through at(), so a bad row throws std::out_of_range, while
 * Delete checks the row itself and throws EInternalError.
 */
#include "MealEditorModel.h"

#include "MenuDB.h"
#include "core/app/DateTimeText.h"
#include "core/storage/VarConsts.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

double TimeOfDayOf(double Day)
{
    // Keeps the fractional part only, e.g. 45123.75 gives 0.75 (18:00); for negative values floor
    // also gives a value in [0, 1), e.g. -0.25 gives 0.75.
    return Day - std::floor(Day);
}

} // namespace

TMealEditorModel::TMealEditorModel() : m_meals(DefaultMeals()) {}

TMealEditorModel::TMealEditorModel(std::vector<TMealSlot> Meals) : m_meals(std::move(Meals)) {}

QString TMealEditorModel::TimeText(int Row) const
{
    return FormatTimeOfDay(m_meals.at(size_t(Row)).TOD);
}

void TMealEditorModel::SetName(int Row, const QString &Name)
{
    m_meals.at(size_t(Row)).Name = Name;
}

void TMealEditorModel::SetTime(int Row, double TimeOfDay)
{
    m_meals.at(size_t(Row)).TOD = TimeOfDayOf(TimeOfDay);
}

int TMealEditorModel::NewMeal(double Now)
{
    m_meals.push_back({QStringLiteral("A new meal"), TimeOfDayOf(Now)});
    // The new meal is always the last row.
    return Count() - 1;
}

std::optional<QString> TMealEditorModel::CheckDelete() const
{
    // Refuses when one meal or none remains.
    if (m_meals.size() <= 1)
        return QStringLiteral("At least 1 meal is required!");
    return std::nullopt;
}

QString TMealEditorModel::DeleteQuestion(int Row) const
{
    const TMealSlot &meal = m_meals.at(size_t(Row));
    return QStringLiteral("Do you really want to delete the selected meal \nMeal: \t") + meal.Name
           + QStringLiteral("\nTime: \t") + TimeText(Row);
}

void TMealEditorModel::Delete(int Row)
{
    if (Row < 0 || Row >= Count())
        throw EInternalError(QStringLiteral("no meal %1").arg(Row));
    m_meals.erase(m_meals.begin() + Row);
}

void TMealEditorModel::SortByTime()
{
    // Stable, so meals at equal times keep their order.
    std::stable_sort(m_meals.begin(), m_meals.end(),
                     [](const TMealSlot &a, const TMealSlot &b) { return a.TOD < b.TOD; });
}

std::optional<int> TMealEditorModel::RowWithoutName() const
{
    for (int row = 0; row < Count(); ++row)
        if (m_meals[size_t(row)].Name.trimmed().isEmpty())
            return row;
    return std::nullopt;
}

QString TMealEditorModel::NameRequiredText()
{
    return QStringLiteral("Meal names are required!");
}

void TMealEditorModel::Apply() const
{
    ReplaceDefaultMeals(m_meals);
}

} // namespace korvane
