// The tabs of the training log: one per open workout. Dragging a tab onto
// another asks for the dragged workout's lines to replace the target's.
#pragma once

#include <QPoint>
#include <QTabBar>

namespace korvane::ui {

class WorkoutTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit WorkoutTabBar(QWidget *parent = nullptr);

Q_SIGNALS:
    /** Tab @p Dragged was dropped on tab @p Target. */
    void TabDropped(int Dragged, int Target);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPoint m_pressAt;
    int m_pressed = -1;
};

} // namespace korvane::ui
