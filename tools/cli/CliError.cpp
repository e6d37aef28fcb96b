/*
 * Turns any exception into one line for standard error: a TCliError's own message, a fixed phrase
 * for each known program error type, or a generic text.
 */
#include "CliError.h"

#include "core/storage/VarConsts.h"

namespace korvane::cli {

QString DescribeException(const std::exception &e)
{
    if (const auto *cli = dynamic_cast<const TCliError *>(&e))
        return cli->Message();
    const auto *k = dynamic_cast<const EKorvaneError *>(&e);
    if (!k)
        return QStringLiteral("unexpected error: %1").arg(QString::fromLocal8Bit(e.what()));
    QString what;
    // The types are tested in this order, and the first matching type wins.
    if (dynamic_cast<const EInvalidXMLFile *>(k))
        what = QStringLiteral("a data file is damaged");
    else if (dynamic_cast<const EXMLIOError *>(k))
        what = QStringLiteral("a data file cannot be read or written");
    else if (dynamic_cast<const EUserLogInfoMissing *>(k))
        what = QStringLiteral("a user folder holds no account file");
    else if (dynamic_cast<const EConvertError *>(k))
        what = QStringLiteral("a data file holds a value that cannot be read");
    else if (dynamic_cast<const EWriteError *>(k))
        what = QStringLiteral("a file cannot be written");
    else
        what = k->message().isEmpty() ? QStringLiteral("unexpected error") : k->message();
    const QString detail = k->detail();
    // The detail is added in parentheses unless it is empty or equal to the phrase, so a detail
    // that repeats the message is not printed twice.
    return detail.isEmpty() || detail == what ? what : what + QStringLiteral(" (") + detail + u')';
}

} // namespace korvane::cli
