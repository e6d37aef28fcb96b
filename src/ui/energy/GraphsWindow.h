// The built-in graphs window ("Nutrition, Bodyweight and Recovery Graphs"):
// a graph chosen from three tabs, drawn over a period set by two dates, a
// preset or a phase, with zooming, scrolling and printing.
#pragma once

#include "core/energy/BodyGraphs.h"

#include <QDialog>

#include <memory>

class QChart;
class QListWidget;

namespace Ui {
class GraphsWindow;
}

namespace korvane::ui {

class GraphsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit GraphsWindow(QWidget *parent = nullptr);
    ~GraphsWindow() override;

    /** Chooses a graph: tab and position in its list. */
    void ChooseGraph(int Tab, int Row);
    /** Sets the period from a preset (its position in the list). */
    void ChoosePreset(int Preset);
    /** "Graph": draws the chosen graph over the period; false when the dates are refused. */
    bool DrawGraph();
    /** What was drawn last. */
    const TGraphData &Drawn() const { return m_data; }
    QChart *Chart() const;

    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    void PrintGraph();

private:
    QListWidget *ListOf(int Tab) const;
    void PickPhase();

    std::unique_ptr<Ui::GraphsWindow> m_ui;
    TGraphData m_data;
    double m_from = 0;
    double m_to = 0;
    double m_bottom = 0;
    double m_top = 1;
};

} // namespace korvane::ui
