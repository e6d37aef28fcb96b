// The seven body composition calculators. Each has its form
// (ExpenditureCalculator.ui, BodyMassIndexCalculator.ui, ...) with the inputs
// it asks for (weight, height, age, sex ...), "Calculate" (or "Compare"),
// "OK" and "Help"; one window class fills them in from the logged-in user and
// shows the results. The formulas and the checks are the core's
// (core/energy/BodyCalculators.h).
#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;

class QChartView;

namespace korvane::ui {

class TDistEdit;
class TWeightEdit;

class CalculatorWindow : public QDialog
{
    Q_OBJECT

public:
    enum TKind { ckExpenditure, ckBMI, ckLeanMass, ckCompare, ckSimpleBodyFat, ckThreeSite, ckSevenSite };

    explicit CalculatorWindow(TKind kind, QWidget *parent = nullptr);
    ~CalculatorWindow() override;

    /** "Calculate" or "Compare": checks the inputs in order and shows the results. */
    void Calculate();

    /** The text of a result (object names "RMR", "TEF", "PAL", "Total", "BMI", "Lean", "Fat", "BodyFat", "Comparison").
     */
    QString Result(const QString &name) const;
    /** The comparison chart (shown after a comparison). */
    QChartView *chart() const { return m_chart; }

private:
    /** The form's widget of that object name (none when the calculator has no such input). */
    template <class T>
    T *Child(const QByteArray &name) const;
    void UpdateSites();

    bool ReadHeightField(double &cm);
    bool ReadAgeField(int &age);
    bool CalculateSkinfolds();

    TKind m_kind;
    QList<TWeightEdit *> m_weights;
    QList<QLineEdit *> m_bodyFats;
    QLineEdit *m_heightCm = nullptr;
    QLineEdit *m_feet = nullptr;
    QLineEdit *m_inches = nullptr;
    QLineEdit *m_age = nullptr;
    QComboBox *m_sex = nullptr;
    QComboBox *m_activity = nullptr;
    QComboBox *m_expenditureBodyFat = nullptr;
    TDistEdit *m_waist = nullptr;
    QList<QLineEdit *> m_sites;
    QList<QLabel *> m_siteLabels;
    QChartView *m_chart = nullptr;
};

} // namespace korvane::ui
