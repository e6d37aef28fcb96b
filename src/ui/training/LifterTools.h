// The lifter's tools in the training log: the rest timer panel and its
// commands, the plate calculator on the current line's weight, and the next
// workout from a template or from the last time. Installed by the training
// log window into its Tools menu and summary row.
#pragma once

#include <QObject>

class QAction;
class QHBoxLayout;
class QMenu;

namespace korvane::ui {

class RestTimerPanel;
class TrainLogWindow;

class LifterTools : public QObject
{
    Q_OBJECT

public:
    /** Adds the commands to @p Tools and the rest timer panel to @p Summaries; a child of @p Window. */
    LifterTools(TrainLogWindow &Window, QMenu *Tools, QHBoxLayout *Summaries);

    RestTimerPanel *panel() const { return m_panel; }

    /** The plate calculator, on the weight of the grid's current line when it has one. */
    void PlateCalculator();
    /** The next workout from the template of the current tab, or from the last logged workout. */
    void NextWorkout(bool FromTemplate);
    /** The lifter's own rest and increment of the current line's exercise. */
    void ExerciseHabits();
    /** A set line was entered (a cell of it committed): its rest starts, unless it is already running for it. */
    void LineEntered();
    void TogglePause();
    void AddExtra();
    void Skip();

private:
    /** Writes the rest taken into the line the running rest follows, when the options ask for it. */
    void KeepRestTaken(int64_t Seconds);

    TrainLogWindow &m_window;
    RestTimerPanel *m_panel;
};

} // namespace korvane::ui
