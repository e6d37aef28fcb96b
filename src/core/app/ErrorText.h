// What a window tells the user when an operation failed: its own line, then
// the reason the failure carries (the file and the system's words for it).
#pragma once

#include <QString>

#include <exception>

namespace korvane {

/** The reason of a failure: its message, else its detail; empty when it carries none. */
QString FailureReason(const std::exception &Error);

/** @p Line, followed on a line of its own by the reason of @p Error when it has one. */
QString FailureText(const QString &Line, const std::exception &Error);

} // namespace korvane
