/*
 * Splits a command line into plain words, on/off flags and options with values, checked against
 * fixed lists of known names. A command then calls AllowOnly to refuse options it does not take
 * and Arguments to count its words. Words keep their order, options may come anywhere among them,
 * and each option may appear only once.
 */
#include "CliArgs.h"

#include "CliError.h"

namespace korvane::cli {

namespace {

// Options that take a value, either after "=" or as the next argument.
const QStringList ValueOptions = {
    QStringLiteral("data-folder"), QStringLiteral("user"), QStringLiteral("password-file"), QStringLiteral("body-fat"),
    QStringLiteral("met"),         QStringLiteral("time"), QStringLiteral("from"),          QStringLiteral("to"),
    QStringLiteral("wait"),        QStringLiteral("bar"),  QStringLiteral("plates"),        QStringLiteral("pairs"),
    QStringLiteral("format"),      QStringLiteral("weight-unit"),
};
const QStringList FlagOptions = {
    QStringLiteral("json"), QStringLiteral("csv"),     QStringLiteral("overwrite"),
    QStringLiteral("help"), QStringLiteral("version"), QStringLiteral("dry-run"),
};
/** Taken by every command. */
const QStringList CommonOptions = {
    QStringLiteral("data-folder"),
    QStringLiteral("user"),
    QStringLiteral("password-file"),
    QStringLiteral("help"),
    QStringLiteral("wait"),
};

} // namespace

TCliArgs TCliArgs::Parse(const QStringList &Arguments)
{
    TCliArgs result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        const QString &arg = Arguments[i];
        // A negative number is a value (refused later with its own message), not an option.
        const bool negativeNumber = arg.size() > 1 && (arg[1].isDigit() || arg[1] == u'.');
        if (optionsEnded || !arg.startsWith(u'-') || arg == u"-" || negativeNumber) {
            result.m_words << arg;
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        if (arg == u"-h") {
            result.m_flags.insert(QStringLiteral("help"));
            continue;
        }
        if (!arg.startsWith(QStringLiteral("--")))
            throw UsageError(QStringLiteral("unknown option %1 (see korvane-cli --help)").arg(arg));
        QString name = arg.mid(2);
        QString value;
        bool hasValue = false;
        // "--from=2025-06-01" splits at the first "=" into name "from" and value "2025-06-01";
        // "--user=" gives an empty value that still counts as given.
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            hasValue = true;
        }
        // This also catches one flag under two spellings: "-h --help" is refused because -h
        // already set help.
        if (result.Has(name))
            throw UsageError(QStringLiteral("--%1 is given twice").arg(name));
        if (FlagOptions.contains(name)) {
            if (hasValue)
                throw UsageError(QStringLiteral("--%1 takes no value").arg(name));
            result.m_flags.insert(name);
        } else if (ValueOptions.contains(name)) {
            if (!hasValue) {
                if (i + 1 >= Arguments.size())
                    throw UsageError(QStringLiteral("--%1 needs a value").arg(name));
                // The next argument is taken whatever it looks like, so "--user --json" names the
                // user "--json".
                value = Arguments[++i];
            }
            result.m_values.insert(name, value);
        } else {
            throw UsageError(QStringLiteral("unknown option --%1 (see korvane-cli --help)").arg(name));
        }
    }
    return result;
}

void TCliArgs::AllowOnly(const QString &Command, const QStringList &Allowed) const
{
    const auto check = [&](const QString &name) {
        if (!CommonOptions.contains(name) && !Allowed.contains(name))
            throw UsageError(QStringLiteral("%1 takes no --%2 option").arg(Command, name));
    };
    // Both flags and value options are checked; the first one outside both lists stops the
    // command.
    for (const QString &name : m_flags)
        check(name);
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        check(it.key());
}

QStringList TCliArgs::Arguments(const QString &Command, int Skip, int Min, int Max) const
{
    // Skip drops the command words. With Skip 1, Max 1 and the words day 2025-06-15 extra, there
    // are two arguments, and the message names "extra", the first one past Max.
    const QStringList args = m_words.mid(Skip);
    if (args.size() < Min)
        throw UsageError(QStringLiteral("%1 needs more arguments (see korvane-cli --help)").arg(Command));
    if (args.size() > Max)
        throw UsageError(QStringLiteral("%1 takes at most %2 argument(s); \"%3\" is one too many")
                             .arg(Command)
                             .arg(Max)
                             .arg(args.value(Max)));
    return args;
}

} // namespace korvane::cli
