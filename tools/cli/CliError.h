// The one way a command of korvane-cli fails on purpose: a line for
// standard error and the exit status that goes with it.
#pragma once

#include <QString>

#include <exception>

namespace korvane::cli {

enum TExitStatus {
    exOk = 0,
    /** The command was understood but failed (unknown user, wrong password, a refused value...). */
    exFailed = 1,
    /** The command line could not be understood. */
    exUsage = 2,
    /** A writing command found the data folder in use by Korvane or another writing command. */
    exBusy = 3,
};

class TCliError : public std::exception
{
public:
    explicit TCliError(QString message, TExitStatus status = exFailed) : m_message(std::move(message)), m_status(status)
    {}
    const char *what() const noexcept override { return "korvane-cli error"; }

    const QString &Message() const { return m_message; }
    TExitStatus Status() const { return m_status; }

private:
    QString m_message;
    TExitStatus m_status;
};

/** A usage error: the command line is wrong. */
inline TCliError UsageError(const QString &message)
{
    return TCliError(message, exUsage);
}

} // namespace korvane::cli

namespace korvane::cli {

/** One line telling what an exception of the program means. */
QString DescribeException(const std::exception &e);

} // namespace korvane::cli
