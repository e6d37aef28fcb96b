// Entry fields for a weight (kilograms) or a length (centimetres) shown and
// typed in the unit of the current measurement system, with the unit label
// on their right.
#pragma once

#include "core/app/DistEdit.h"
#include "core/app/WeightEdit.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace korvane::ui {

/** The widget part shared by the weight and the length field. */
class TUnitEdit : public QWidget
{
    Q_OBJECT

public:
    ~TUnitEdit() override;

    QLineEdit *lineEdit() const { return m_edit; }
    QLabel *unitLabel() const { return m_unit; }

Q_SIGNALS:
    void valueChanged();

protected:
    explicit TUnitEdit(QWidget *parent);
    /** Binds the field logic; called by the subclass once its core exists. */
    void Attach(TUnitEditCore &core);
    /** Shows the warning of a check and, when asked, brings the focus back. */
    bool Apply(const TUnitCheck &check);
    void Sync();

private:
    TUnitEditCore *m_bound = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_unit = nullptr;
};

class TWeightEdit : public TUnitEdit
{
    Q_OBJECT

public:
    explicit TWeightEdit(QWidget *parent = nullptr);

    double Weight() const { return m_core.Weight(); }
    void SetWeight(double Value);
    TWeightEditCore &Core() { return m_core; }
    /**
     * Validates before a window uses the value: an empty field is refused too.
     * True when the value may be used.
     */
    bool CheckWeight();

private:
    TWeightEditCore m_core;
};

class TDistEdit : public TUnitEdit
{
    Q_OBJECT

public:
    explicit TDistEdit(QWidget *parent = nullptr);

    double Dist() const { return m_core.Dist(); }
    void SetDist(double Value);
    TDistEditCore &Core() { return m_core; }
    bool CheckDist();

private:
    TDistEditCore m_core;
};

} // namespace korvane::ui
