// What a window's event filter asks of the events of its input fields: was
// Enter pressed, did the focus leave the field for another of the window.
#pragma once

#include <QFocusEvent>
#include <QKeyEvent>

namespace korvane::ui {

/** A key press of Enter or Return. */
inline bool IsEnterPress(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

/** The focus left the field; a move to another window or a pop-up is no leaving. */
inline bool LeavesField(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace korvane::ui
