/*
 * Runs the import command. It checks the options, reads the whole file, and then, in a session,
 * logs in and plans the import with TTrackerImport. The plan is applied unless --dry-run is given,
 * and the report is written as text or as JSON. A dry run opens the session with read access only.
 * Import errors are turned into TCliError with their own message.
 */
#include "Import.h"

#include "CliArgs.h"
#include "CliError.h"
#include "CliSession.h"
#include "Output.h"

#include "core/import/TrackerImport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace korvane::cli {

namespace {

// The JSON holds a count of imported records for each kind, the rows already present, and one
// object per skipped row giving its line and reason.
QJsonObject ReportJson(const TImportReport &Report)
{
    QJsonObject imported;
    imported.insert(QStringLiteral("weigh_ins"), Report.Imported.WeighIns);
    imported.insert(QStringLiteral("food_portions"), Report.Imported.FoodPortions);
    imported.insert(QStringLiteral("foods_created"), Report.Imported.FoodsCreated);
    imported.insert(QStringLiteral("activities"), Report.Imported.Activities);
    imported.insert(QStringLiteral("workouts"), Report.Imported.Workouts);
    imported.insert(QStringLiteral("sets"), Report.Imported.Sets);
    QJsonArray skipped;
    for (const TSkippedRow &row : Report.Skipped) {
        QJsonObject o;
        o.insert(QStringLiteral("line"), row.Line);
        o.insert(QStringLiteral("reason"), row.Reason);
        skipped.append(o);
    }
    QJsonObject o;
    o.insert(QStringLiteral("format"), FormatName(Report.Format));
    o.insert(QStringLiteral("rows"), Report.Rows);
    o.insert(QStringLiteral("imported"), imported);
    o.insert(QStringLiteral("already_present"), Report.AlreadyPresent);
    o.insert(QStringLiteral("skipped"), skipped);
    return o;
}

// The text counts only imported weigh-ins, for example "7 rows; would import 5 weigh-ins; 1
// already present; 1 skipped", followed by one line per skipped row. The other kinds appear only
// in the JSON.
QString ReportText(const TImportReport &Report, bool DryRun)
{
    QString text = QStringLiteral("%1 (%2): %3 rows; %4 %5 weigh-ins; %6 already present; %7 skipped.\n")
                       .arg(Report.FileName, FormatName(Report.Format))
                       .arg(Report.Rows)
                       .arg(DryRun ? QStringLiteral("would import") : QStringLiteral("imported"))
                       .arg(Report.Imported.WeighIns)
                       .arg(Report.AlreadyPresent)
                       .arg(Report.Skipped.size());
    for (const TSkippedRow &row : Report.Skipped)
        text += QStringLiteral("line %1: %2\n").arg(row.Line).arg(row.Reason);
    return text;
}

} // namespace

int RunImport(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("import"), {QStringLiteral("format"), QStringLiteral("weight-unit"),
                                              QStringLiteral("dry-run"), QStringLiteral("json")});
    // Exactly one argument is taken: the path of the file.
    const QString path = Args.Arguments(QStringLiteral("import"), 1, 1, 1).constFirst();
    std::optional<TImportFormat> format;
    if (Args.Has(QStringLiteral("format"))) {
        // An unknown format name leaves the optional empty and raises a usage error that lists the
        // known names.
        format = FormatOfName(Args.Value(QStringLiteral("format")));
        if (!format) {
            throw UsageError(QStringLiteral("--format takes %1, not \"%2\"")
                                 .arg(FormatNameList(), Args.Value(QStringLiteral("format"))));
        }
    }
    TWeightUnit unit = TWeightUnit::Unknown;
    if (Args.Has(QStringLiteral("weight-unit"))) {
        const QString text = Args.Value(QStringLiteral("weight-unit"));
        // Only the exact lower-case "kg" or "lb" is accepted.
        unit = text == u"kg" ? TWeightUnit::Kg : text == u"lb" ? TWeightUnit::Lb : TWeightUnit::Unknown;
        if (unit == TWeightUnit::Unknown)
            throw UsageError(QStringLiteral("--weight-unit takes kg or lb, not \"%1\"").arg(text));
    }
    // The file is read whole before the data folder is touched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TCliError(QStringLiteral("%1: the file cannot be read (%2)").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    file.close();

    const bool dryRun = Args.Has(QStringLiteral("dry-run"));
    InSession(Args, dryRun ? TAccess::Read : TAccess::Write, [&](TCliSession &session) {
        session.LogIn();
        std::optional<TTrackerImport> plan;
        try {
            // The unit check runs only when --weight-unit was not given.
            if (unit == TWeightUnit::Unknown) {
                // Where the file names no unit, the command line must.
                const TCsvTable table = ReadCsv(data, path);
                // The format comes from --format if it was given; otherwise it is recognised from
                // the path and the contents.
                const TImportFormat f = format ? *format : TTrackerImport::Recognise(path, data);
                // The unit is asked for only when MissingColumn reports nothing and
                // NeedsWeightUnit is true. Other column problems are left for Plan to report.
                if (MissingColumn(f, table).isEmpty() && NeedsWeightUnit(f, table)) {
                    throw TCliError(QStringLiteral("%1: the file does not say whether its weights are kg or lb; "
                                                   "give --weight-unit kg or lb")
                                        .arg(path));
                }
            }
            // The optional format and the unit are passed on as they stand, so Plan can recognise
            // the format itself when none was given.
            plan.emplace(TTrackerImport::Plan(path, data, format, unit));
        } catch (const EImportError &e) {
            throw TCliError(e.message());
        }
        // Apply runs only for a real import. A dry run reports the same planned counts without
        // applying them.
        if (!dryRun)
            plan->Apply();
        if (Args.Has(QStringLiteral("json")))
            OutJson(ReportJson(plan->Report()));
        else
            Out(ReportText(plan->Report(), dryRun));
    });
    return exOk;
}

} // namespace korvane::cli
