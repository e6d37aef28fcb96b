// "Calculate Maximal Strength": the 1RM and the strength profile of a weight
// lifted to failure. Its form is StrengthCalcWindow.ui; the values come from
// CalculateStrength.
#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QTableWidget;

namespace Ui {
class StrengthCalcWindow;
}

namespace korvane::ui {

class TWeightEdit;

class StrengthCalcWindow : public QDialog
{
    Q_OBJECT

public:
    explicit StrengthCalcWindow(QWidget *parent = nullptr);
    ~StrengthCalcWindow() override;

    TWeightEdit *weight() const;
    QComboBox *reps() const;
    QTableWidget *profile() const;
    void Calculate();

private:
    void Fill(double weightKg, int reps);

    std::unique_ptr<Ui::StrengthCalcWindow> m_ui;
};

/** Prilepin's table: one window at a time, open beside its caller. */
class PrilepinWindow : public QDialog
{
    Q_OBJECT

public:
    /** Shows the table without blocking, raising the one already open. */
    static PrilepinWindow *ShowTable(QWidget *parent);
    ~PrilepinWindow() override;

    QTableWidget *table() const;

private:
    explicit PrilepinWindow(QWidget *parent);

    QTableWidget *m_table = nullptr;
};

} // namespace korvane::ui
