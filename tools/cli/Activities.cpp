/*
 * Implements the activity log and activity search commands over the stored sports and activities
 * dictionary. Each command checks its options and positional arguments before opening a session
 * with InSession, and reads SportsList only inside the session callback. StoredNames keeps the
 * dictionary's order, so the indices returned by the matching and ranking helpers can be used
 * directly as positions in SportsList. Logging resolves the MET value either from --met or from
 * the best dictionary match. It then writes one entry into that day's activity log, saves it, and
 * reports the burned and added energy using the resting rate of that day.
 */
#include "Activities.h"

#include "CliArgs.h"
#include "CliDates.h"
#include "CliError.h"
#include "CliSession.h"
#include "Output.h"
#include "Values.h"

#include "core/activity/ActivityLog.h"
#include "core/activity/ActivityRules.h"
#include "core/activity/SportsDB.h"
#include "core/app/Clock.h"
#include "core/app/StringUtils.h"
#include "core/storage/DayNumber.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace korvane::cli {

namespace {

// Names are collected in SportsList order, so index i here is index i in SportsList; FindActivity
// and RunActivitySearch rely on this when they dereference SportsList()[i].
QStringList StoredNames()
{
    QStringList names;
    for (const auto &s : SportsList())
        names << s->Activity;
    return names;
}

/** The dictionary's best match for @p Text over the stored names; TCliError listing near ones otherwise. */
const TSport &FindActivity(const QString &Text)
{
    const QStringList names = StoredNames();
    // A name given in full is that activity, even where the search ranks
    // another first (ties go to list order).
    for (int i = 0; i < names.size(); ++i) {
        // Compares the trimmed text with both the stored name and its unit-converted display form,
        // ignoring case, so a name copied from the search output also resolves to its entry.
        if (names[i].compare(Text.trimmed(), Qt::CaseInsensitive) == 0
            || ConvertTextUnits(names[i]).compare(Text.trimmed(), Qt::CaseInsensitive) == 0)
            return *SportsList()[size_t(i)];
    }
    const QStringList words = ActivitySearchWords(Text);
    const int best = BestActivityMatch(names, words);
    // A negative index means nothing matched; only then does the code look at whether the
    // dictionary is empty and collect near names.
    if (best >= 0)
        return *SportsList()[size_t(best)];
    if (names.isEmpty()) {
        throw TCliError(QStringLiteral("the sports and activities dictionary is empty; give the MET value of "
                                       "\"%1\" with --met M")
                            .arg(Text));
    }
    QStringList near;
    // Near candidates, requested with a count of 5, are quoted in their displayed form so they can
    // be pasted back as an argument.
    for (const int i : NearActivities(names, words, 5))
        near << u'"' + ConvertTextUnits(names[i]) + u'"';
    QString message = QStringLiteral("no activity of the dictionary matches \"%1\"").arg(Text);
    if (!near.isEmpty())
        message += QStringLiteral(" (near: %1)").arg(near.join(QStringLiteral(", ")));
    throw TCliError(message + QStringLiteral("; name it by the starts of its words, or give --met M"));
}

QString MetText(double MET)
{
    return FormatUserNumber(MET, 2);
}

} // namespace

int RunActivityLog(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("activity log"), {QStringLiteral("met"), QStringLiteral("time")});
    const QStringList a = Args.Arguments(QStringLiteral("activity log"), 2, 3, 3);
    const double day = ParseCliDate(a[0]);
    // This name is kept only when --met is given; otherwise it is replaced by the matched
    // activity's display name.
    QString name = a[1].trimmed();
    if (name.isEmpty())
        throw TCliError(QStringLiteral("the activity needs a name"));
    const int minutes = ParseMinutesArgument(a[2]);
    const double now = NowDayNumber();
    // Without --time the entry takes the current time of day, that is, what remains of now after
    // subtracting DayOf(now).
    const double time =
        Args.Has(QStringLiteral("time")) ? ParseCliTime(Args.Value(QStringLiteral("time"))) : now - DayOf(now);
    InSession(Args, TAccess::Write, [&](TCliSession &session) {
        // The session is logged in before the dictionary is searched or the log is opened, so the
        // account's dictionary and day files are the ones used.
        session.LogIn();
        double met = 0;
        if (Args.Has(QStringLiteral("met"))) {
            met = ParseMetArgument(Args.Value(QStringLiteral("met")));
        } else {
            // As the log screen fills its fields from the chosen activity.
            const TSport &sport = FindActivity(name);
            met = sport.METValue;
            // The unit-converted display name is what gets saved in the entry and printed, not the
            // text the user typed.
            name = ConvertTextUnits(sport.Activity);
        }

        TActivityLog log(day);
        TSECERec entry;
        entry.secTime = time;
        entry.secName = name;
        // The MET field is a float, so the parsed double is narrowed here.
        entry.secMET = float(met);
        entry.secDUR = minutes;
        log.Log(entry);
        // Save follows Log inside the write session; without it the entry stays only in memory.
        log.Save();

        // The resting rate is taken for the logged day rather than today, and it scales both the
        // burned and the added figures.
        const double rate = RestingRateOn(day);
        Out(QStringLiteral("Logged %1, %2 min on %3 at %4 MET: burned %5, added %6.\n")
                .arg(name, QString::number(minutes), FormatDateShort(day), MetText(met),
                     ActivityEnergyText(ActivityBurned(met, minutes, rate)),
                     ActivityEnergyText(ActivityAdded(met, minutes, rate))));
    });
    return exOk;
}

int RunActivitySearch(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("activity search"), {QStringLiteral("json")});
    const QStringList words = Args.Arguments(QStringLiteral("activity search"), 2, 1, std::numeric_limits<int>::max());
    const QString text = words.join(u' ');
    if (text.trimmed().isEmpty())
        throw TCliError(QStringLiteral("activity search needs a text to search for"));
    InSession(Args, TAccess::Read, [&](TCliSession &session) {
        // With an account its units show the names; without one the shipped
        // dictionary is searched too, also before Korvane ever started.
        if (Args.Has(QStringLiteral("user")))
            session.LogIn();
        else
            session.LoadDictionariesWithoutAccount();
        const std::vector<int> found = RankActivities(StoredNames(), ActivitySearchWords(text));
        if (Args.Has(QStringLiteral("json"))) {
            QJsonArray list;
            for (const int i : found) {
                const TSport &s = *SportsList()[size_t(i)];
                QJsonObject o;
                o.insert(QStringLiteral("name"), s.Activity);
                o.insert(QStringLiteral("shown_as"), ConvertTextUnits(s.Activity));
                o.insert(QStringLiteral("met"), s.METValue);
                o.insert(QStringLiteral("default_minutes"), s.DefaultPeriod);
                list.append(o);
            }
            OutJson(list);
            return;
        }
        for (const int i : found) {
            const TSport &s = *SportsList()[size_t(i)];
            Out(QStringLiteral("%1 MET  %2\n")
                    .arg(MetText(s.METValue).rightJustified(5), ConvertTextUnits(s.Activity)));
        }
    });
    return exOk;
}

} // namespace korvane::cli
