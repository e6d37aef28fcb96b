// Helpers of the nutrition window tests: foods made in one line, a window's
// child by name, and the texts of a list column.
#pragma once

#include "core/nutrition/FoodData.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <QtGlobal>

#include <memory>

namespace korvane::ui::test {

/** A food with its values per 100 g and its units. */
inline std::unique_ptr<TFoodItem> Food(const char *name, double energy, double protein, double fat, double carbs,
                                       QList<TWeightItem> units)
{
    auto food = std::make_unique<TFoodItem>(QString::fromLatin1(name));
    food->Energy = energy;
    food->Proteins = protein;
    food->Fats = fat;
    food->Carbs = carbs;
    food->Weights = std::move(units);
    return food;
}

/** The child of @p w named @p name; the test stops when there is none. */
template <typename T>
T *Child(QWidget &w, const char *name)
{
    T *child = w.findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

/** The texts of one column of a list, top to bottom. */
inline QStringList Column(QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

} // namespace korvane::ui::test
