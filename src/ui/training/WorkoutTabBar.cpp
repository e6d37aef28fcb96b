/*
 * A tab bar where a tab can be dragged onto another tab of the same bar, and the pair is reported
 * through TabDropped; the bar itself moves or changes no tab. A left press records the point and
 * the tab under it. Moving far enough with the button held starts a QDrag whose payload is that
 * tab's index under a private MIME type. Drag enter, move and drop accept only that payload from
 * this same bar, and only over a tab other than the dragged one.
 */
#include "WorkoutTabBar.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace korvane::ui {

namespace {
// Only drags carrying this format are taken as tab drags; any other dropped data lacks it and is
// refused.
const QString TabMime = QStringLiteral("application/x-korvane-workout-tab");

/** The dragged tab, when the drag started in @p Bar. */
int DraggedTab(const QMimeData *Data, const QObject *Source, const QObject *Bar)
{
    // Gives -1 when the drag came from any other object, including another tab bar or another
    // application, when the format is missing, or when the payload does not read as an integer.
    if (Source != Bar || !Data->hasFormat(TabMime))
        return -1;
    bool ok = false;
    const int tab = Data->data(TabMime).toInt(&ok);
    return ok ? tab : -1;
}
} // namespace

WorkoutTabBar::WorkoutTabBar(QWidget *parent) : QTabBar(parent)
{
    setAcceptDrops(true);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    setAccessibleName(QStringLiteral("Open workouts"));
}

void WorkoutTabBar::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first, so a press still selects the tab as usual before the drag start
    // is recorded.
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->position().toPoint();
        // tabAt gives -1 off any tab, and -1 keeps mouseMoveEvent from starting a drag.
        m_pressed = tabAt(m_pressAt);
    }
}

void WorkoutTabBar::mouseMoveEvent(QMouseEvent *event)
{
    // The drag starts only with the left button held, after a press on a tab, and once the pointer
    // has moved at least the platform's drag distance; anything less is handled as an ordinary
    // tab-bar move.
    if (!(event->buttons() & Qt::LeftButton) || m_pressed < 0
        || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        QTabBar::mouseMoveEvent(event);
        return;
    }
    auto *data = new QMimeData;
    data->setData(TabMime, QByteArray::number(m_pressed));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Cleared before exec, which blocks until the drag ends, so a later move without a new press
    // cannot start a second drag.
    m_pressed = -1;
    drag->exec(Qt::CopyAction);
}

void WorkoutTabBar::dragEnterEvent(QDragEnterEvent *event)
{
    if (DraggedTab(event->mimeData(), event->source(), this) >= 0)
        event->acceptProposedAction();
}

void WorkoutTabBar::dragMoveEvent(QDragMoveEvent *event)
{
    const int from = DraggedTab(event->mimeData(), event->source(), this);
    const int to = tabAt(event->position().toPoint());
    // Refused over the dragged tab itself or over empty bar space, so the cursor shows that no
    // drop is possible there.
    if (from >= 0 && to >= 0 && to != from)
        event->acceptProposedAction();
    else
        event->ignore();
}

void WorkoutTabBar::dropEvent(QDropEvent *event)
{
    const int from = DraggedTab(event->mimeData(), event->source(), this);
    const int to = tabAt(event->position().toPoint());
    // A drop on its own tab or off any tab is neither accepted nor reported.
    if (from < 0 || to < 0 || from == to)
        return;
    event->acceptProposedAction();
    Q_EMIT TabDropped(from, to);
}

} // namespace korvane::ui
