// The buttons at a window's foot come last when Tab goes round the window,
// whatever order the form or the code made its controls in.
#pragma once

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QWidget>

namespace korvane::ui {

/** Moves the buttons of @p buttons to the end of their window's tab chain. */
inline void PutButtonsLast(QDialogButtonBox *buttons)
{
    QWidget *window = buttons->window();
    QWidget *last = nullptr;
    for (QWidget *it = window->nextInFocusChain(); it != window; it = it->nextInFocusChain())
        if (it != buttons && !buttons->isAncestorOf(it) && (it->focusPolicy() & Qt::TabFocus))
            last = it;
    if (!last)
        return;
    for (QAbstractButton *button : buttons->buttons()) {
        QWidget::setTabOrder(last, button);
        last = button;
    }
}

} // namespace korvane::ui
