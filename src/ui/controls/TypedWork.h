// What a window's inputs hold, to tell whether the user typed anything since
// the window was filled, and the question asked before typed work would be
// dropped by Escape or the close button.
#pragma once

#include "core/app/SaveAnswer.h"

#include <QStringList>

class QWidget;

namespace korvane::ui {

/**
 * The texts and states of every input of @p window, in widget order: line
 * edits, combo boxes, spin boxes, text edits, check boxes and radio buttons,
 * and the cells of tables.
 */
QStringList InputTexts(const QWidget *window);

/**
 * Escape or the close button of an editor: when its inputs differ from
 * @p Opened (InputTexts when it was filled), asks "@p Name is not saved. Do
 * you want to save it now?" and returns the answer; Discard when nothing
 * was typed, without asking.
 */
TSaveAnswer AskAboutTypedWork(QWidget *window, const QStringList &Opened, const QString &Name);

} // namespace korvane::ui
