// "Plate Calculator": the plates per side of a bar for a target weight with
// the lifter's own bar and plates, which it keeps for the next time. Its
// form is PlateCalcWindow.ui; the answers come from CalculatePlates.
#pragma once

#include "core/training/PlateCalc.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace Ui {
class PlateCalcWindow;
}

namespace korvane::ui {

class PlateCalcWindow : public QDialog
{
    Q_OBJECT

public:
    /** Opens on @p Target in @p TargetUnit when it is above 0 (a line's weight), else empty. */
    explicit PlateCalcWindow(QWidget *parent = nullptr, double Target = -1, TWeightType TargetUnit = tdtKG);
    ~PlateCalcWindow() override;

    QLineEdit *target() const;
    QComboBox *unit() const;
    QLineEdit *bar() const;
    QLineEdit *plates() const;
    QLabel *perSide() const;
    QLabel *made() const;
    QLabel *below() const;
    QLabel *above() const;

    /** Checks the fields, shows the plates and keeps the bar and plates for the user; false after a warning. */
    bool Calculate();

    void reject() override;

private:
    /** The bar and plates as typed; the message and the field at fault when they do not read. */
    bool ReadSet(TPlateSet &Set, QString &Error, QWidget *&Field) const;
    void ShowSet(const TPlateSet &Set);
    void UnitChosen(int Index);
    void Clear();
    /** Keeps @p Set for the logged-in user when it differs from the kept one; false after a warning. */
    bool Keep(const TPlateSet &Set);

    std::unique_ptr<Ui::PlateCalcWindow> m_ui;
    TPlateSet m_kept;
    TWeightType m_shownUnit = tdtKG;
};

} // namespace korvane::ui
