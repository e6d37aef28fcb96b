// korvane-cli import: the report as text and JSON, --dry-run, the unit a
// file does not name, importing again, and files that change nothing.
#include "CliTestSupport.h"

#include "core/energy/WeightStat.h"

using namespace korvane;
using korvane::test::CliRun;

namespace {

class CliImport : public test::CliTest
{
protected:
    QStringList As(QStringList args) const { return args << QStringLiteral("--user") << QStringLiteral("Alex"); }

    /** A file in the test's folder (outside the data folder). */
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        test::WriteFile(Path(name), bytes);
        return Path(name);
    }

    /** A Libra file with weigh-ins 10 and 9 days ago and one for tomorrow. */
    QByteArray Libra() const
    {
        auto utc = [](double day) {
            return (DayNumberToDate(day).toString(Qt::ISODate) + QStringLiteral("T06:05:00.000Z")).toUtf8();
        };
        return "#Version:5\n#Units:kg\n\n#date;weight;weight trend;body fat;body fat trend;log\n" + utc(Today() - 10)
               + ";81.4;81.9;18.3;18.5;\n" + utc(Today() - 9) + ";81.1;81.8;;;after holiday\n" + utc(Today() + 1)
               + ";80.0;;;;\n";
    }
};

} // namespace

TEST_F(CliImport, DryRunReportsAndWritesNothingThenTheImportWritesOnce)
{
    const QString file = Write(QStringLiteral("libra.csv"), Libra());
    const auto before = Snapshot();
    const CliRun dry = Run(As({QStringLiteral("import"), file, QStringLiteral("--dry-run"), QStringLiteral("--json")}));
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_EQ(ChangedSince(before), QStringList());
    const QJsonObject report = dry.Json().object();
    EXPECT_EQ(report[u"format"].toString(), QStringLiteral("libra"));
    EXPECT_EQ(report[u"rows"].toInt(), 3);
    EXPECT_EQ(report[u"imported"].toObject()[u"weigh_ins"].toInt(), 2);
    for (const char16_t *key : {u"food_portions", u"foods_created", u"activities", u"workouts", u"sets"})
        EXPECT_EQ(report[u"imported"].toObject()[QStringView(key)], QJsonValue(0));
    EXPECT_EQ(report[u"already_present"].toInt(), 0);
    const QJsonArray skipped = report[u"skipped"].toArray();
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped[0].toObject()[u"line"].toInt(), 7);
    EXPECT_EQ(skipped[0].toObject()[u"reason"].toString(), QStringLiteral("the date lies after today"));

    const CliRun imported = Run(As({QStringLiteral("import"), file}));
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, (file + QStringLiteral(" (libra): 3 rows; imported 2 weigh-ins; 0 already present; "
                                                   "1 skipped.\nline 7: the date lies after today\n"))
                                .toUtf8());
    const CliRun again = Run(As({QStringLiteral("import"), file, QStringLiteral("--json")}));
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.Json().object()[u"imported"].toObject()[u"weigh_ins"].toInt(), 0);
    EXPECT_EQ(again.Json().object()[u"already_present"].toInt(), 2);

    LogInHere(QStringLiteral("Alex"));
    const TWeightDataList stored = CopyWeighIns();
    ASSERT_EQ(stored.size(), 3); // the set-up weigh-in of today and the two imported
    EXPECT_EQ(stored[0].WeighInDate, Today() - 10);
    EXPECT_DOUBLE_EQ(stored[0].Weight, 81.4);
    EXPECT_FLOAT_EQ(stored[0].BodyFatPerc, 18.3f);
}

TEST_F(CliImport, TheUnitAFileDoesNotNameComesFromTheCommandLine)
{
    const QString day = DayNumberToDate(Today() - 3).toString(Qt::ISODate);
    const QString file = Write(QStringLiteral("Measurement-Summary.csv"), (QStringLiteral("Date,Weight\n") + day + QStringLiteral(",176\n")).toUtf8());
    const auto before = Snapshot();
    const CliRun refused = Run(As({QStringLiteral("import"), file}));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, (QStringLiteral("korvane-cli: ") + file
                            + QStringLiteral(": the file does not say whether its weights are kg or lb; give "
                                             "--weight-unit kg or lb\n"))
                               .toUtf8());
    EXPECT_EQ(ChangedSince(before), QStringList());
    const CliRun done = Run(As({QStringLiteral("import"), file, QStringLiteral("--weight-unit"), QStringLiteral("lb"),
                                QStringLiteral("--json")}));
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_EQ(done.Json().object()[u"format"].toString(), QStringLiteral("mfp-measurement"));
    LogInHere(QStringLiteral("Alex"));
    EXPECT_DOUBLE_EQ(CopyWeighIns().first().Weight, 80);
}

TEST_F(CliImport, RefusedFilesAndArgumentsChangeNothing)
{
    const QString notAnExport = Write(QStringLiteral("notes.csv"), "Day,Group,Note\n2025-01-01,Breakfast,hello\n");
    const QString cut = Write(QStringLiteral("weight.csv"), "Date,\"Weight (kg)\",\"Fat mass (kg)\"\n\"2025-01-01");
    const auto before = Snapshot();
    struct Case
    {
        QStringList Args;
        int Exit;
        QString Error;
    };
    const Case cases[] = {
        {{QStringLiteral("import"), notAnExport}, 1,
         QStringLiteral("notes.csv, line 1: this header is not that of an export Korvane can import. It imports: "
                        "cronometer-biometrics, mfp-measurement, libra, withings-weight, weight-csv")},
        {{QStringLiteral("import"), cut}, 1,
         QStringLiteral("weight.csv, line 2: a quoted field starts here and is never closed: the file looks cut short")},
        {{QStringLiteral("import"), notAnExport, QStringLiteral("--format"), QStringLiteral("strava")}, 2,
         QStringLiteral("--format takes cronometer-biometrics, mfp-measurement, libra, withings-weight, weight-csv, "
                        "not \"strava\"")},
        {{QStringLiteral("import"), notAnExport, QStringLiteral("--weight-unit"), QStringLiteral("st")}, 2,
         QStringLiteral("--weight-unit takes kg or lb, not \"st\"")},
        {{QStringLiteral("import"), Path(QStringLiteral("missing.csv"))}, 1,
         Path(QStringLiteral("missing.csv")) + QStringLiteral(": the file cannot be read (No such file or directory)")},
    };
    for (const Case &c : cases) {
        const CliRun run = Run(As(c.Args));
        EXPECT_EQ(run.exitCode, c.Exit) << c.Args.join(u' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("korvane-cli: ") + c.Error + u'\n');
    }
    EXPECT_EQ(ChangedSince(before), QStringList());
}
