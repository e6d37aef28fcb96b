// The goal-setting dialog of the diet composition: for protein, fat and
// carbohydrate each, no goal or an amount the day's intake should be at
// least, about or at most, with a tolerance common to all goals.
#pragma once

#include "core/nutrition/DietCompStat.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;

namespace Ui {
class DietCompWindow;
}

namespace korvane::ui {

class DietCompWindow : public QDialog
{
    Q_OBJECT

public:
    /** Opens on the latest goal set adopted, or on no goals. */
    explicit DietCompWindow(QWidget *parent = nullptr);
    ~DietCompWindow() override;

    /** "Adopt Dietary Goals": checks the rows and stores them as today's goal set. */
    void accept() override;

private:
    struct TRowWidgets
    {
        QComboBox *Switch = nullptr;
        QComboBox *Qualifier = nullptr;
        QLineEdit *Quantity = nullptr;
        QComboBox *Measurement = nullptr;
    };

    void ShowForm(const TDietGoalForm &Form);
    TDietGoalForm ReadForm() const;
    void EnableRow(size_t Row);

    std::unique_ptr<Ui::DietCompWindow> m_ui;
    std::array<TRowWidgets, 3> m_rows;
};

} // namespace korvane::ui
