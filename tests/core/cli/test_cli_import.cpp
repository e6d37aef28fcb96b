// korvane-cli import: the report as text and JSON, --dry-run, the unit a
// file does not name, importing again, and files that change nothing.
#include "CliTestSupport.h"

#include "core/activity/ActivityLog.h"
#include "core/activity/ActivityRules.h"
#include "core/energy/WeightStat.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"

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

TEST_F(CliImport, SetsAndActivitiesExportOneRowEach)
{
    const double day = Today() - 1;
    LogInHere(QStringLiteral("Alex"));
    const int32_t bench = AddWeightExercise(QStringLiteral("Bench Press"));
    TWorkout push;
    push.Name = QStringLiteral("Push");
    push.WDate = day;
    auto heavy = std::make_unique<TDrillSet>();
    heavy->WDrillID = bench;
    heavy->WSets = 2;
    heavy->WReps = QStringLiteral("5");
    heavy->WWeight = TWeightWrap(QStringLiteral("100"), tdtKG);
    push.WSets.push_back(std::move(heavy));
    auto light = std::make_unique<TDrillSet>();
    light->WDrillID = bench;
    light->WSets = 1;
    light->WReps = QStringLiteral("10");
    light->WWeight = TWeightWrap(QStringLiteral("110"), tdtLBS);
    push.WSets.push_back(std::move(light));
    SaveLoggedWorkout(push, -1, -1);
    TActivityLog log(day);
    log.Log(TSECERec{7.5 / 24, QStringLiteral("Gardening"), 4, 30, 0});
    log.Save();
    CommitAll();
    const double burned = ActivityBurned(4, 30, RestingRateOn(day));
    Logoff();
    FreeDrillDB();

    const CliRun sets = Run(As({QStringLiteral("export"), QStringLiteral("sets"), QStringLiteral("--json")}));
    ASSERT_EQ(sets.exitCode, 0) << sets.err.toStdString();
    const QJsonArray rows = sets.Json().array();
    ASSERT_EQ(rows.size(), 3);
    const int setNumbers[] = {1, 2, 3};
    const double weights[] = {100, 100, 50};
    const int reps[] = {5, 5, 10};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject row = rows[i].toObject();
        EXPECT_EQ(row[u"date"].toString(), Iso(day));
        EXPECT_EQ(row[u"workout"].toString(), u"Push");
        EXPECT_EQ(row[u"exercise"].toString(), u"Bench Press");
        EXPECT_EQ(row[u"set"].toInt(), setNumbers[i]);
        EXPECT_EQ(row[u"reps"].toInt(), reps[i]);
        EXPECT_DOUBLE_EQ(row[u"weight_kg"].toDouble(), weights[i]);
        EXPECT_TRUE(row[u"distance_m"].isNull());
        EXPECT_TRUE(row[u"time_s"].isNull());
    }

    const CliRun activities = Run(As({QStringLiteral("export"), QStringLiteral("activities")}));
    ASSERT_EQ(activities.exitCode, 0) << activities.err.toStdString();
    const QList<QByteArray> lines = activities.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "date,time,activity,minutes,met,kcal");
    EXPECT_TRUE(lines[1].startsWith((Iso(day) + QStringLiteral(",07:30,Gardening,30,4,")).toUtf8()))
        << lines[1].toStdString();
    EXPECT_NEAR(lines[1].split(',').last().toDouble(), burned, 0.01);
}
