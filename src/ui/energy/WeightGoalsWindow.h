// "Setting Weight Goals": the goal form, its diet description and the chart
// of the plan; adopting stores the goal as today's. The rules live in
// TWeightGoalsModel.
#pragma once

#include "core/energy/WeightGoalsModel.h"

#include <QDialog>

#include <memory>

namespace Ui {
class WeightGoalsWindow;
}

class QChart;
class QGraphicsPolygonItem;

namespace korvane::ui {

class WeightGoalsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit WeightGoalsWindow(QWidget *parent = nullptr);
    ~WeightGoalsWindow() override;

    const TWeightGoalsModel &model() const { return m_model; }
    QChart *chart() const;

    /** "Calculate Diet Parameters". */
    void CalculateDiet();
    /** "Adopt Weight Goals": closes with OK once the goal is stored. */
    void AdoptGoal();

private:
    /** Copies the goal, target weight and date into the model. */
    void CopyToModel();
    /** Shows the model's goal and target fields. */
    void ShowGoal();
    /** Shows the description and the chart. */
    void ShowPlan();
    /** Places the arrow's head on the end of its line. */
    void PlaceArrowHead();
    /** Both checks of a lose or gain goal; the warnings shown and the focus moved. */
    bool CheckTarget();

    std::unique_ptr<Ui::WeightGoalsWindow> m_ui;
    TWeightGoalsModel m_model;
    QGraphicsPolygonItem *m_arrowHead = nullptr;
};

} // namespace korvane::ui
