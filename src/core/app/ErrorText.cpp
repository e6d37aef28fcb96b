/*
 * Turns a caught exception into text for the user: the program's own error gives its message, or
 * its detail when the message is empty, and any other exception gives what() decoded from the
 * local 8-bit encoding.
 */
#include "ErrorText.h"

#include "core/storage/VarConsts.h"

namespace korvane {

QString FailureReason(const std::exception &Error)
{
    if (const auto *own = dynamic_cast<const EKorvaneError *>(&Error))
        return own->message().isEmpty() ? own->detail() : own->message();
    return QString::fromLocal8Bit(Error.what());
}

QString FailureText(const QString &Line, const std::exception &Error)
{
    const QString reason = FailureReason(Error);
    if (reason.isEmpty())
        return Line;
    return Line + QStringLiteral("\n\n") + QStringLiteral("Reason: ") + reason;
}

} // namespace korvane
