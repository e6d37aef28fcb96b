#include "Password.h"

#include "CliError.h"

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace korvane::cli {

namespace {

// A password file is a line of text; anything far larger is not one.
constexpr qint64 MaxPasswordFileSize = 64 * 1024;

// The terminal settings to put back if a signal ends the program while echo
// is off (the shell would otherwise be left without echo).
struct termios g_savedTerminal;
volatile std::sig_atomic_t g_echoOff = 0;

void RestoreTerminalAndDie(int sig)
{
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

/** Overwrites a buffer that held a password before it is released. */
void Wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::memset(bytes.data(), 0, size_t(bytes.size()));
    bytes.clear();
}

QString TakeLine(QByteArray &bytes)
{
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    QString text = QString::fromUtf8(bytes);
    Wipe(bytes);
    return text;
}

} // namespace

QString ReadPasswordFile(const QString &FileName)
{
    // As ssh does with private keys: a password others can read is no secret.
    struct stat st;
    if (::stat(QFile::encodeName(FileName).constData(), &st) == 0 && (st.st_mode & 077) != 0) {
        throw TCliError(QStringLiteral("the password file %1 can be read by other users; make it private with: "
                                       "chmod 600 %1")
                            .arg(FileName));
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TCliError(QStringLiteral("cannot read the password file %1: %2").arg(FileName, file.errorString()));
    QByteArray bytes = file.read(MaxPasswordFileSize + 1);
    if (bytes.size() > MaxPasswordFileSize) {
        Wipe(bytes);
        throw TCliError(QStringLiteral("the password file %1 is too large to hold a password").arg(FileName));
    }
    return TakeLine(bytes);
}

bool StdinIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

QString AskPasswordOnTerminal(const QString &Prompt)
{
    if (!StdinIsTerminal())
        throw TCliError(QStringLiteral("standard input is not a terminal to type the password on"));

    // Echo goes off before the prompt shows, so nothing typed at once is
    // echoed; typed-ahead input is kept (no flush), as scripts feed it.
    struct termios echoOff;
    if (tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
        throw TCliError(QStringLiteral("cannot switch off the terminal's echo to read the password"));
    echoOff = g_savedTerminal;
    echoOff.c_lflag &= ~tcflag_t(ECHO);
    echoOff.c_lflag |= ECHONL;
    const auto oldInt = std::signal(SIGINT, RestoreTerminalAndDie);
    const auto oldTerm = std::signal(SIGTERM, RestoreTerminalAndDie);
    const auto oldHup = std::signal(SIGHUP, RestoreTerminalAndDie);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &echoOff) != 0) {
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
        std::signal(SIGHUP, oldHup);
        throw TCliError(QStringLiteral("cannot switch off the terminal's echo to read the password"));
    }
    g_echoOff = 1;
    std::fputs(Prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);

    QByteArray bytes;
    bool complete = false;
    char c = 0;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n <= 0)
            break;
        if (c == '\n') {
            complete = true;
            break;
        }
        bytes.append(c);
        if (bytes.size() > MaxPasswordFileSize)
            break;
    }
    c = 0;

    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    g_echoOff = 0;
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    std::signal(SIGHUP, oldHup);

    if (!complete) {
        Wipe(bytes);
        std::fputc('\n', stderr);
        throw TCliError(QStringLiteral("no password was typed"));
    }
    return TakeLine(bytes);
}

} // namespace korvane::cli
