// The command line of korvane-cli: words and options in any order, options
// as "--name VALUE" or "--name=VALUE", "--" ending the options.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace korvane::cli {

class TCliArgs
{
public:
    /** Splits the arguments (without the program name); UsageError for an unknown or repeated option. */
    static TCliArgs Parse(const QStringList &Arguments);

    /** The words that are not options: the command, its sub-command and arguments. */
    const QStringList &Words() const { return m_words; }
    bool Has(const QString &Option) const { return m_flags.contains(Option) || m_values.contains(Option); }
    /** The value of an option that takes one; empty when not given. */
    QString Value(const QString &Option) const { return m_values.value(Option); }

    /**
     * UsageError when an option outside @p Allowed (and the options every
     * command takes) was given to @p Command.
     */
    void AllowOnly(const QString &Command, const QStringList &Allowed) const;
    /** UsageError unless the command has between @p Min and @p Max words after its @p Skip command words. */
    QStringList Arguments(const QString &Command, int Skip, int Min, int Max) const;

private:
    QStringList m_words;
    QSet<QString> m_flags;
    QHash<QString, QString> m_values;
};

} // namespace korvane::cli
