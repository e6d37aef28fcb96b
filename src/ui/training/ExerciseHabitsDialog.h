// "Rest and Increment of an Exercise": the lifter's own rest between sets
// and load increment for one exercise, kept per user (LIFT.DAT). Its form is
// ExerciseHabitsDialog.ui.
#pragma once

#include "core/training/LifterData.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace Ui {
class ExerciseHabitsDialog;
}

namespace korvane::ui {

class ExerciseHabitsDialog : public QDialog
{
    Q_OBJECT

public:
    ExerciseHabitsDialog(int32_t DrillID, const QString &ExerciseName, QWidget *parent = nullptr);
    ~ExerciseHabitsDialog() override;

    QSpinBox *rest() const;
    QLineEdit *increment() const;
    QComboBox *unit() const;

    /** Checks the increment and keeps both values; a warning keeps the dialog open. */
    void accept() override;

private:
    std::unique_ptr<Ui::ExerciseHabitsDialog> m_ui;
    int32_t m_drill;
};

} // namespace korvane::ui
