// The food weights library ("Food weights library..."): the installation's
// predefined units of measurement, which users copy into their foods.
#pragma once

#include "core/nutrition/FoodEditorModel.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FoodWeightsWindow;
}

namespace korvane::ui {

class UnitRowsTable;

/** "Food Weights Dictionary...": the library; true when OK saved it. */
bool EditFoodWeightsLibrary(QWidget *parent);

class FoodWeightsWindow : public QDialog
{
    Q_OBJECT

public:
    /** The rows of the dictionary as it stands. */
    explicit FoodWeightsWindow(QWidget *parent = nullptr);
    ~FoodWeightsWindow() override;

    TFoodWeightsModel &model() { return m_model; }

    /** OK: checks every row, then replaces the dictionary and writes it. */
    void accept() override;

private:
    std::unique_ptr<Ui::FoodWeightsWindow> m_ui;
    TFoodWeightsModel m_model;
    UnitRowsTable *m_rows = nullptr;
};

} // namespace korvane::ui
