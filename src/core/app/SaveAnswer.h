// The answer to the question a screen asks before it drops unsaved work
// ("... is not saved. Do you want to save it now?").
#pragma once

#include <QString>

#include <functional>

namespace korvane {

enum class TSaveAnswer {
    /** Save, then go on closing. */
    Save,
    /** Go on closing without saving. */
    Discard,
    /** Stop closing: the screen stays open with the work as it is. */
    Cancel
};

/** Asks the question given and returns the user's answer. */
using TAskSave = std::function<TSaveAnswer(const QString &Question)>;

} // namespace korvane
