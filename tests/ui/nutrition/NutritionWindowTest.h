// Helpers of the nutrition window tests: foods made in one line, a small
// food tree, a window's child by name, and the texts of a list column.
#pragma once

#include "core/nutrition/FoodDB.h"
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

/**
 * Installs a food tree: "Cereal Grains and Pasta" (Oats, rolled; Oat bran,
 * raw), "Fruits" (Banana, raw), "Dairy" (Milk, whole), "User-Added Foods"
 * and "Recipes" (both empty).
 */
inline void InstallSampleFoods()
{
    auto tree = std::make_unique<TFoodTree>();
    TFoodList *cereals = tree->AddCategory(QStringLiteral("Cereal Grains and Pasta"));
    cereals->FList.push_back(Food("Oats, rolled", 379, 13.2, 6.5, 67.7, {TWeightItem(QStringLiteral("cup"), 1, 81)}));
    cereals->FList.push_back(Food("Oat bran, raw", 246, 17.3, 7, 66.2, {TWeightItem(QStringLiteral("cup"), 1, 94)}));
    TFoodList *fruits = tree->AddCategory(QStringLiteral("Fruits"));
    fruits->FList.push_back(
        Food("Banana, raw", 89, 1.1, 0.3, 22.8,
             {TWeightItem(QStringLiteral("medium"), 1, 118), TWeightItem(QStringLiteral("oz"), 1, 28.35)}));
    TFoodList *dairy = tree->AddCategory(QStringLiteral("Dairy"));
    dairy->FList.push_back(Food("Milk, whole", 61, 3.2, 3.3, 4.8, {TWeightItem(QStringLiteral("cup"), 1, 244)}));
    tree->AddCategory(UserFoodsCategoryName());
    tree->AddCategory(RecipesCategoryName());
    SetFoodTree(std::move(tree));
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
