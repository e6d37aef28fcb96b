/*
 * Runs the users, day, week, weigh-in and export commands. Each one first checks its options and
 * word count and parses its dates, so a bad command line fails before any session is opened. It
 * then does its work inside InSession with read or write access. Reading commands print text, or
 * JSON with --json; weigh-in changes the weigh-in list and prints a summary line.
 */
#include "Commands.h"

#include "CheckIn.h"
#include "CliArgs.h"
#include "CliDates.h"
#include "CliError.h"
#include "CliSession.h"
#include "DayPanel.h"
#include "Export.h"
#include "Output.h"
#include "Values.h"

#include "core/app/Clock.h"
#include "core/app/StringUtils.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/EnergyUser.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace korvane::cli {

int RunUsers(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("users"), {QStringLiteral("json")});
    // Skip 1 and at most 0: nothing may follow the command word.
    Args.Arguments(QStringLiteral("users"), 1, 0, 0);
    // No login here: the account list is read from the started session without logging anyone in.
    InSession(Args, TAccess::Read, [&](TCliSession &) {
        if (Args.Has(QStringLiteral("json"))) {
            QJsonArray users;
            for (const auto &user : UserList()) {
                QJsonObject o;
                o.insert(QStringLiteral("name"), user->UName);
                // This is only whether the account has a password, never the password itself.
                o.insert(QStringLiteral("password"), user->HasPassword());
                users.append(o);
            }
            OutJson(users);
            return;
        }
        for (const auto &user : UserList())
            Out(user->UName + u'\n');
    });
    return exOk;
}

int RunDay(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("day"), {QStringLiteral("json")});
    const QStringList a = Args.Arguments(QStringLiteral("day"), 1, 0, 1);
    // Without a date the panel is for today.
    const double day = a.isEmpty() ? Today() : ParseCliDate(a[0]);
    InSession(Args, TAccess::Read, [&](TCliSession &session) {
        session.LogIn();
        const TDayPanel panel = ComputeDayPanel(day);
        if (Args.Has(QStringLiteral("json")))
            OutJson(DayPanelJson(panel));
        else
            Out(DayPanelText(panel));
    });
    return exOk;
}

int RunWeek(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("week"), {QStringLiteral("json")});
    const QStringList a = Args.Arguments(QStringLiteral("week"), 1, 0, 1);
    const double day = a.isEmpty() ? Today() : ParseCliDate(a[0]);
    // Refused before the session opens, so no account is logged in for it.
    if (day > Today())
        throw TCliError(QStringLiteral("a week cannot end after today"));
    InSession(Args, TAccess::Read, [&](TCliSession &session) {
        session.LogIn();
        // As the dashboard does first: the projection reaches today.
        CheckWeightDrift();
        const TCheckIn checkIn = ComputeCheckIn(day);
        if (Args.Has(QStringLiteral("json")))
            OutJson(CheckInJson(checkIn));
        else
            Out(CheckInTexts(checkIn).PlainText());
    });
    return exOk;
}

int RunWeighIn(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("weigh-in"), {QStringLiteral("body-fat")});
    // Exactly two words must follow weigh-in: the date, then the weight.
    const QStringList a = Args.Arguments(QStringLiteral("weigh-in"), 1, 2, 2);
    const double day = ParseCliDate(a[0]);
    if (day > Today())
        throw TCliError(QStringLiteral("You cannot log bodyweight for a future date!"));
    InSession(Args, TAccess::Write, [&](TCliSession &session) {
        session.LogIn();
        // Every value is checked before anything changes.
        const double weight = ParseWeightArgument(a[1]);
        // -1 stands for no body fat given, both in the stored entry and in the summary line below.
        float bodyFat = -1;
        if (Args.Has(QStringLiteral("body-fat")))
            bodyFat = float(ParseBodyFatArgument(Args.Value(QStringLiteral("body-fat"))));

        TWeightDataList list = CopyWeighIns();
        if (TWeightData *entry = FindWeighInData(list, day)) {
            // As the bodyweight log does: the day's entry is replaced, and its
            // restart flag stays as the user last set it.
            entry->Weight = weight;
            entry->BodyFatPerc = bodyFat;
        } else {
            // A day without an entry gets a new one whose last field is false.
            list.append({weight, bodyFat, day, false});
        }
        // The list is sorted and handed over whole, then the projection is recomputed, so the
        // projected weight printed below already includes this weigh-in.
        SortWeighInData(list, true);
        ReplaceWeighIns(list);
        RecomputeProjection();

        QString line = QStringLiteral("Logged %1 for %2").arg(WeightText(weight), FormatDateShort(day));
        if (bodyFat != -1)
            line += QStringLiteral(", body fat %1%").arg(FormatUserNumber(bodyFat, 1));
        line += QStringLiteral(". Projected weight today: %1.\n").arg(WeightText(CurrentProjectedWeight()));
        Out(line);
    });
    return exOk;
}

int RunExport(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("export"),
                   {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("csv"), QStringLiteral("json")});
    // Exactly one word must follow export: the kind, which is checked against ExportKinds.
    const QString kind = Args.Arguments(QStringLiteral("export"), 1, 1, 1).constFirst();
    if (!ExportKinds().contains(kind)) {
        throw UsageError(
            QStringLiteral("export knows %1, not \"%2\"").arg(ExportKinds().join(QStringLiteral(", ")), kind));
    }
    if (Args.Has(QStringLiteral("csv")) && Args.Has(QStringLiteral("json")))
        throw UsageError(QStringLiteral("choose --csv or --json, not both"));
    // Infinite bounds leave that side of the range open when --from or --to is not given.
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    if (Args.Has(QStringLiteral("from")))
        from = ParseCliDate(Args.Value(QStringLiteral("from")), QStringLiteral("--from date"));
    if (Args.Has(QStringLiteral("to")))
        to = ParseCliDate(Args.Value(QStringLiteral("to")), QStringLiteral("--to date"));
    // Equal dates are allowed; --from 2025-06-15 --to 2025-06-01 is refused.
    if (from > to)
        throw TCliError(QStringLiteral("the --from date lies after the --to date"));
    InSession(Args, TAccess::Read, [&](TCliSession &session) {
        session.LogIn();
        const TTable table = ExportTable(kind, from, to);
        // CSV is the output unless --json is given; --csv only confirms it.
        if (Args.Has(QStringLiteral("json")))
            OutJson(TableJson(table));
        else
            Out(TableCsv(table));
    });
    return exOk;
}

} // namespace korvane::cli
