// korvane-cli: Korvane's records from the command line, with the program's
// own code and rules and on its data folder.

#include "Activities.h"
#include "CliArgs.h"
#include "CliError.h"
#include "Commands.h"
#include "Foods.h"
#include "Import.h"
#include "Output.h"
#include "Plates.h"

#include "BuildConfig.h"

#include <QCoreApplication>

#include <exception>

using namespace korvane::cli;

namespace {

// The text printed whole to standard output for --help, or for help as the first word. It
// describes each command Run dispatches, the options and the exit statuses, so a command or option
// added elsewhere needs its lines here too. The lines are wrapped by hand near 80 columns, with
// continuation text indented under the descriptions.
const char *const Help = "Usage: korvane-cli [OPTIONS] COMMAND [ARGUMENTS]\n"
                         "\n"
                         "Reads and logs Korvane records from the command line, with the rules of the\n"
                         "Korvane program and on its data folder.\n"
                         "\n"
                         "Commands:\n"
                         "  users                 list the accounts, one name a line\n"
                         "  day [DATE]            the day's energy balance as the main window shows it\n"
                         "                        (default: today): eaten, resting metabolic rate,\n"
                         "                        thermic effect of food, daily physical activity,\n"
                         "                        exercise, total expenditure, balance, weights, the\n"
                         "                        activity zone and the nutrition plan\n"
                         "  week [DATE]           the weekly check-in of the 7 days ending on DATE\n"
                         "                        (default: today): average intake, the trend weight\n"
                         "                        and its rate, the model's and the observed\n"
                         "                        expenditure, what the model learned and why, the\n"
                         "                        days without food or weigh-ins, the goal's progress\n"
                         "                        and the daily intake for the coming week that keeps\n"
                         "                        the goal's date; no future dates\n"
                         "  weigh-in DATE WEIGHT [--body-fat N]\n"
                         "                        log the day's weigh-in (replacing one logged for that\n"
                         "                        day) and recompute the projection; WEIGHT in the\n"
                         "                        account's unit, or with kg or lb appended (30 to 600\n"
                         "                        kg); body fat from 1 to 60 %, else not reported; no\n"
                         "                        future dates\n"
                         "  activity log DATE NAME MINUTES [--met M] [--time HH:MM]\n"
                         "                        log a physical activity for 1 to 1440 minutes at that\n"
                         "                        time of day (default: now); without --met (0.9 to\n"
                         "                        23) the activity is the dictionary's best match for\n"
                         "                        NAME (or the activity of that full name), logged\n"
                         "                        with its name and MET value\n"
                         "  activity search TEXT...\n"
                         "                        activities of the dictionary whose names hold every\n"
                         "                        word of TEXT at a word start, best matches first,\n"
                         "                        with their MET values (with --user in the account's\n"
                         "                        units; without it no account is needed)\n"
                         "  food search TEXT...   foods whose names hold every word of TEXT at a word\n"
                         "                        start, best matches first (with --user, the foods\n"
                         "                        that account logs most often ahead; without it, no\n"
                         "                        account is needed)\n"
                         "  food log DATE MEAL FOOD QUANTITY [UNIT]\n"
                         "                        log a portion of the food named FOOD into the meal\n"
                         "                        MEAL of the day's food log (a meal of your default\n"
                         "                        meals, or one the log holds): QUANTITY is 2, 1.5 or\n"
                         "                        1 1/2, UNIT one of the food's units or grams (default:\n"
                         "                        its first unit); counts as one more use of the food\n"
                         "  export KIND [--from DATE] [--to DATE] [--csv | --json]\n"
                         "                        the records of KIND between the two days (both\n"
                         "                        included; default: all), one row per day or record,\n"
                         "                        in kg, kcal and cm with ISO 8601 dates; KIND is\n"
                         "                        weights, energy, food (one row per logged portion),\n"
                         "                        workouts, sets (one row per set of a logged\n"
                         "                        workout), activities (one row per entry of the\n"
                         "                        activity log), measurements or recovery; CSV with a\n"
                         "                        header line unless --json is given\n"
                         "  import FILE [--format FORMAT] [--weight-unit kg|lb] [--dry-run] [--json]\n"
                         "                        import the weigh-ins of a file another tracker\n"
                         "                        exported; FORMAT (default: recognised from the\n"
                         "                        header) is cronometer-biometrics, mfp-measurement,\n"
                         "                        libra, withings-weight or weight-csv; --weight-unit\n"
                         "                        for a file that names no unit; rows imported before\n"
                         "                        are not imported again, and every row left out is\n"
                         "                        listed with its line and reason; --dry-run reports\n"
                         "                        and writes nothing; a file that cannot be imported\n"
                         "                        changes nothing\n"
                         "  backup FILE [--overwrite]\n"
                         "                        back up all data of all accounts into FILE, the .kvb\n"
                         "                        file of the program's \"Backup / Restore\" (readable\n"
                         "                        by you only), and check it; prints nothing when done.\n"
                         "                        FILE lies outside the data folder; an existing FILE\n"
                         "                        is replaced only with --overwrite, and only once the\n"
                         "                        new backup checked sound. Restoring is done in the\n"
                         "                        program's login window\n"
                         "  verify FILE           check a backup file: its seal (CRC-32) and every\n"
                         "                        entry; prints what it holds, or fails when corrupt\n"
                         "  plates WEIGHT [--bar KG] [--plates 25,20,15,10,5,2.5,1.25] [--pairs N...]\n"
                         "                        the plates on each side of the bar (largest first)\n"
                         "                        that make WEIGHT, and the weight made; when WEIGHT\n"
                         "                        cannot be made exactly, the nearest weights below\n"
                         "                        and above. The bar weighs 20 kg unless --bar says;\n"
                         "                        --plates lists the plate sizes (as many of each as\n"
                         "                        needed), --pairs the pairs owned of each, in the\n"
                         "                        same order (--pairs 1,2,2,1,1,1,1). WEIGHT with lb\n"
                         "                        appended works in pounds (45 lb bar; 45, 35, 25,\n"
                         "                        10, 5 and 2.5 lb plates); --bar and --plates are\n"
                         "                        then in pounds. With --user, the bar and plates\n"
                         "                        saved in that account's plate calculator\n"
                         "\n"
                         "Options:\n"
                         "  --user NAME           the account; every command but users, food search,\n"
                         "                        activity search and plates needs it\n"
                         "  --password-file FILE  read the account's password from FILE (its content\n"
                         "                        without the trailing line end); without it, an account\n"
                         "                        with a password asks for it on the terminal; it is\n"
                         "                        never taken from the command line\n"
                         "  --data-folder DIR     the data folder (default: Korvane in $XDG_DATA_HOME,\n"
                         "                        usually ~/.local/share/Korvane)\n"
                         "  --json                JSON output (users, day, week, food and activity\n"
                         "                        search, export, plates, import); the day and the\n"
                         "                        week in kcal and kg, null where the window shows\n"
                         "                        N/R or N/A (the week's target_kcal without a goal)\n"
                         "  --csv                 CSV output (export; the default there)\n"
                         "  --wait SECONDS        how long a writing command or backup waits for the\n"
                         "                        data folder while another holds it (default 5; 0: not\n"
                         "                        at all)\n"
                         "  -h, --help            show this text\n"
                         "  --version             show the version\n"
                         "\n"
                         "Dates: 2025-06-15, today, yesterday, or anything the program's date fields\n"
                         "take: 15 June 2025, jun 15, 15/6/25, 15 (the 15th of this month, or of\n"
                         "next month when that is nearer).\n"
                         "Numbers take a point, or the account's decimal character.\n"
                         "\n"
                         "Writing commands (weigh-in, food log, activity log, import) and backup wait (see\n"
                         "--wait), then refuse while the Korvane program or another writing\n"
                         "korvane-cli works on the same data folder, naming it. A command that was\n"
                         "killed or crashed never leaves the folder locked. Reading commands never\n"
                         "write to it.\n"
                         "\n"
                         "Exit status: 0 done; 1 the command failed (one line on standard error,\n"
                         "nothing written); 2 the command line is wrong; 3 the data folder is in use\n"
                         "and nothing was written.\n";

/**
 * Qt's own notices go to standard error as lines of this program. The one
 * about a missing XDG_RUNTIME_DIR is left out: a script run from cron has
 * none, and the lock then lives where the Korvane program puts it too.
 */
void MessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug and info notices are dropped, so only warnings and worse reach standard error, and a
    // script reading the tool's streams sees no chatter.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // The notice is matched by its prefix, so whatever text follows the prefix does not matter.
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // ErrLine adds the korvane-cli prefix, folds line ends into spaces and flushes standard output
    // first, so a Qt warning shows as one line placed in order with the results.
    ErrLine(message);
}

// Picks and runs the command for the parsed arguments and returns its exit status; failures leave
// as exceptions for main to report. Help and version are checked before the command words, so they
// take effect even when a command is given with them.
int Run(const QStringList &arguments)
{
    // Whatever Parse throws for a malformed command line propagates to main unchanged.
    const TCliArgs args = TCliArgs::Parse(arguments);
    const QStringList &words = args.Words();
    // --help anywhere, or help as the first word, prints the help even when --version is also
    // given, because help is checked first.
    if (args.Has(QStringLiteral("help")) || words.value(0) == u"help") {
        Out(QString::fromUtf8(Help));
        return exOk;
    }
    if (args.Has(QStringLiteral("version"))) {
        // The version text comes from KORVANE_VERSION in BuildConfig.h, the same value main
        // registers with Qt.
        Out(QStringLiteral("korvane-cli %1\n").arg(QStringLiteral(KORVANE_VERSION)));
        return exOk;
    }
    // With no words at all, the user gets a usage error that points at --help rather than the help
    // text itself.
    if (words.isEmpty())
        throw UsageError(QStringLiteral("no command given (see korvane-cli --help)"));

    // words[0] is safe after the empty check. value(1) returns an empty string when there is no
    // second word, so "food" alone fails below with not "".
    const QString command = words[0];
    const QString sub = words.value(1);
    // Commands are matched exactly and case-sensitively. Each Run function receives the whole
    // parsed arguments and checks its own words and options.
    if (command == u"users")
        return RunUsers(args);
    if (command == u"day")
        return RunDay(args);
    if (command == u"week")
        return RunWeek(args);
    if (command == u"weigh-in")
        return RunWeighIn(args);
    if (command == u"export")
        return RunExport(args);
    if (command == u"import")
        return RunImport(args);
    if (command == u"backup")
        return RunBackup(args);
    if (command == u"verify")
        return RunVerify(args);
    if (command == u"plates")
        return RunPlates(args);
    // Two-word commands: activity and food need a second word naming the action, and any other
    // second word is a usage error that quotes it.
    if (command == u"activity") {
        if (sub == u"log")
            return RunActivityLog(args);
        if (sub == u"search")
            return RunActivitySearch(args);
        throw UsageError(QStringLiteral("activity takes log or search, not \"%1\"").arg(sub));
    }
    if (command == u"food") {
        if (sub == u"search")
            return RunFoodSearch(args);
        if (sub == u"log")
            return RunFoodLog(args);
        throw UsageError(QStringLiteral("food takes search or log, not \"%1\"").arg(sub));
    }
    // Anything else, including a misspelt command, is a usage error that names the word.
    throw UsageError(QStringLiteral("unknown command \"%1\" (see korvane-cli --help)").arg(command));
}

} // namespace

// Routes Qt's messages, starts a core application, runs the command, and turns a caught exception
// into one error line and an exit status.
int main(int argc, char *argv[])
{
    // Installed before QCoreApplication exists, so notices Qt prints while starting up also go
    // through MessageHandler.
    qInstallMessageHandler(MessageHandler);
    // QCoreApplication takes argc by reference and lives until main returns, which keeps the Qt
    // services the commands use available for the whole run.
    QCoreApplication app(argc, argv);
    // The name and version registered with Qt for this process; the version is the same text that
    // --version prints.
    QCoreApplication::setApplicationName(QStringLiteral("korvane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));
    // Run and the commands report problems by throwing, not by return value; the handlers below
    // turn each one into an exit status.
    try {
        // mid(1) drops the program path, so Run sees only the words the user typed, already
        // decoded as QStrings by Qt.
        return Run(QCoreApplication::arguments().mid(1));
    } catch (const TCliError &e) {
        // A TCliError carries both its message and its own exit status, so each kind of failure
        // ends with the code it chose.
        ErrLine(e.Message());
        return e.Status();
    } catch (const std::exception &e) {
        ErrLine(DescribeException(e));
        return exFailed;
    }
}
