// The default meals editor ("Edit my default daily meals"): the meals every
// new food log starts with, their names edited in place and their times with
// a time field.
#pragma once

#include "core/nutrition/MealEditorModel.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class MealEditorWindow;
}

namespace korvane::ui {

class MealEditorWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MealEditorWindow(QWidget *parent = nullptr);
    ~MealEditorWindow() override;

    TMealEditorModel &model() { return m_model; }

    /** OK: every meal needs a name; the meals become the default meals and are written. */
    void accept() override;
    /** Escape or the close button: changed meals are offered for saving first. */
    void reject() override;

private:
    void FillTable(int Select);
    int SelectedRow() const;
    void NewMeal();
    void DeleteMeal();

    std::unique_ptr<Ui::MealEditorWindow> m_ui;
    TMealEditorModel m_model;
    /** The meals as the window opened. */
    QStringList m_opened;
    bool m_filling = false;
};

} // namespace korvane::ui
