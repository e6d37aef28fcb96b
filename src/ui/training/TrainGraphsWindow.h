// The training graphs window ("Training Graphs"): one of nine measures of
// the logged workouts of chosen exercises, drawn over a period set by two
// dates, a preset or a phase, with zooming, scrolling and printing.
#pragma once

#include "core/training/TrainGraphs.h"

#include <QDialog>

#include <memory>

class QChart;

namespace Ui {
class TrainGraphsWindow;
}

namespace korvane::ui {

class TrainGraphsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TrainGraphsWindow(QWidget *parent = nullptr);
    ~TrainGraphsWindow() override;

    /** Sets the period from a preset (its position in the list). */
    void ChoosePreset(int Preset);
    void ChooseGraph(TTrainGraph Graph);
    /** "Graph": draws the chosen graph; false when refused with a warning. */
    bool DrawGraph();
    /** What was drawn last. */
    const TTrainGraphData &Drawn() const { return m_model.Drawn(); }
    QChart *Chart() const;

    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    void PrintGraph();

private:
    /** Takes the dates of the fields and lists the exercises of the period. */
    void ReadPeriod();
    /** The exercises selected in the list, into the model. */
    void CopySelection();
    void ShowExercises();
    void PickPhase();
    void Plot();

    std::unique_ptr<Ui::TrainGraphsWindow> m_ui;
    TTrainGraphsModel m_model;
    /** The period and top value of the drawn graph. */
    double m_from = 0;
    double m_to = 0;
    double m_top = 1;
    bool m_listed = false;
};

} // namespace korvane::ui
