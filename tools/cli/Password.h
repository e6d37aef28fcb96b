// Reading an account's password: from a file, or typed on the terminal with
// echo off. A password is never taken from the command line, printed or
// logged.
#pragma once

#include <QString>

namespace korvane::cli {

/**
 * The content of @p FileName without one trailing line end ("\n" or
 * "\r\n"), read as UTF-8. TCliError when the file cannot be read.
 */
QString ReadPasswordFile(const QString &FileName);

/** True when standard input is a terminal. */
bool StdinIsTerminal();

/**
 * Shows @p Prompt on standard error and reads one line from the terminal on
 * standard input without echoing it. TCliError when standard input is not a
 * terminal or the input ends before a line was typed.
 */
QString AskPasswordOnTerminal(const QString &Prompt);

} // namespace korvane::cli
