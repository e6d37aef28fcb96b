// korvane-cli on the other records: the food search, the body records'
// exports and the day in the user's units.
#include "CliTestSupport.h"

#include "core/app/StringUtils.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/MeasureStat.h"
#include "core/energy/RecoveryStat.h"
#include "core/energy/WeightStat.h"
#include "core/nutrition/FoodDB.h"
#include "core/storage/PData.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"
#include "core/training/TrainGrid.h"
#include "core/training/TrainLogModel.h"

using namespace korvane;
using korvane::test::CliRun;

namespace {

class CliRecords : public test::CliTest
{
protected:
    // Takes the list by value so a braced list can be extended with "--user Alex" and returned in
    // one expression.
    QStringList As(QStringList args) const { return args << QStringLiteral("--user") << QStringLiteral("Alex"); }
};

} // namespace

TEST_F(CliRecords, FoodSearchListsWhatTheProgramsSearchFinds)
{
    // The expected list comes from the core's own search on the same word, so the CLI is held to
    // the core's matches and to their order, not to a list fixed in the test.
    const auto tree = LoadFoodsFile(DataDir() + QStringLiteral("/foods.dat"));
    std::vector<TSFoodItem> expected;
    ASSERT_EQ(SearchFoods(*tree, expected, QStringLiteral("egg"), -1, true), smNone);
    ASSERT_EQ(expected.size(), 3u); // "Veggie" holds egg, but not at a word start

    const CliRun run = Run(As({QStringLiteral("food"), QStringLiteral("search"), QStringLiteral("egg")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QByteArray names;
    for (const TSFoodItem &food : expected)
        names += food.Name.toUtf8() + '\n';
    // One food name per line, in exactly the order the core search returned them.
    EXPECT_EQ(run.out, names);

    // Several words must all match; JSON carries the values and units.
    const CliRun json = Run(As({QStringLiteral("food"), QStringLiteral("search"), QStringLiteral("whole"),
                                QStringLiteral("EGG"), QStringLiteral("--json")}));
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray foods = json.Json().array();
    ASSERT_EQ(foods.size(), 1);
    // "whole" and "EGG" differ in case from the stored name yet still match it, so the matching
    // ignores case.
    EXPECT_EQ(foods[0][u"name"].toString(), u"Egg, whole, raw");
    EXPECT_EQ(foods[0][u"kcal_per_100g"].toDouble(), 143);
    // The first unit of the egg is "large" at 50 grams. The week tests rely on this when two eggs
    // are logged as 100 g.
    EXPECT_EQ(foods[0][u"units"][0][u"unit"].toString(), u"large");
    EXPECT_EQ(foods[0][u"units"][0][u"grams"].toDouble(), 50);

    const CliRun none = Run(As({QStringLiteral("food"), QStringLiteral("search"), QStringLiteral("xyzzy")}));
    // A search with no match is a failure, exit 1, and prints one stderr line prefixed with the
    // program name.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, QByteArray("korvane-cli: Your search found no foods\n"));
}

TEST_F(CliRecords, MeasurementsAndRecoveryExportAsStored)
{
    const double today = Today();
    LogInHere(QStringLiteral("Alex"));
    TMeasureStat m;
    m.MDate = today - 10;
    m.Waist = 86.5;
    m.LBiceps = 36;
    TMeasureStat later;
    later.MDate = today - 3;
    later.Waist = 85;
    // Two records are stored, ten and three days back. The export with --from five days back must
    // keep only the later one.
    ReplaceMeasurements({m, later});
    TRecoveryStat r;
    r.RDate = today - 2;
    r.HoursSlept = 7.5;
    // The wake-up time is stored as a fraction of a day: 6.75/24 is exported as "06:45".
    r.RWakeUpTime = 6.75 / 24;
    r.RColds = RColdsReported;
    r.RSleep = 1;
    r.RApetite = 0;
    r.RPulse = 0;
    r.REnergy = 2;
    r.RPerformance = 1;
    r.RDesire = 1;
    // The score is computed by the core before saving. The export's score must match it to within
    // a few ULPs.
    const double score = r.GetRecScore();
    ReplaceRecovery({r});
    Logoff();

    const CliRun measurements =
        Run(As({QStringLiteral("export"), QStringLiteral("measurements"), QStringLiteral("--from"), Iso(today - 5)}));
    ASSERT_EQ(measurements.exitCode, 0) << measurements.err.toStdString();
    // Unset measurements stay empty in the CSV. The 85 sits in the eighth field after the date,
    // which is waist_cm under the header.
    EXPECT_EQ(measurements.out,
              "date,neck_cm,shoulders_cm,chest_cm,left_biceps_cm,right_biceps_cm,left_forearm_cm,right_forearm_cm,"
              "waist_cm,hips_cm,left_thigh_cm,right_thigh_cm,left_calf_cm,right_calf_cm\n"
                  + Iso(today - 3).toUtf8() + ",,,,,,,,85,,,,,\n");

    // Without --from, both records are exported. rows[0] is the older one, ten days back, and its
    // unset neck reads as JSON null rather than 0.
    const CliRun all = Run(As({QStringLiteral("export"), QStringLiteral("measurements"), QStringLiteral("--json")}));
    const QJsonArray rows = all.Json().array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][u"waist_cm"].toDouble(), 86.5);
    EXPECT_EQ(rows[0][u"left_biceps_cm"].toDouble(), 36);
    EXPECT_TRUE(rows[0][u"neck_cm"].isNull());

    const CliRun recovery = Run(As({QStringLiteral("export"), QStringLiteral("recovery"), QStringLiteral("--json")}));
    ASSERT_EQ(recovery.exitCode, 0) << recovery.err.toStdString();
    const QJsonArray days = recovery.Json().array();
    ASSERT_EQ(days.size(), 1);
    const QJsonObject day = days[0].toObject();
    EXPECT_EQ(day[u"date"].toString(), Iso(today - 2));
    EXPECT_EQ(day[u"hours_slept"].toDouble(), 7.5);
    EXPECT_EQ(day[u"wake_up_time"].toString(), u"06:45");
    // RColdsReported exports as true, and the 0 given for pulse is kept as 0 rather than turned
    // into null.
    EXPECT_TRUE(day[u"colds"].toBool());
    EXPECT_EQ(day[u"pulse"].toInt(), 0);
    EXPECT_EQ(day[u"energy"].toInt(), 2);
    EXPECT_DOUBLE_EQ(day[u"score"].toDouble(), score);

    // Nothing in the range: the header alone.
    const CliRun empty =
        Run(As({QStringLiteral("export"), QStringLiteral("recovery"), QStringLiteral("--to"), Iso(today - 3)}));
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "date,hours_slept,wake_up_time,colds,sleep,appetite,pulse,energy,performance,desire,score\n");
}

TEST_F(CliRecords, DayTextFollowsTheUsersUnits)
{
    const double today = Today();
    LogInHere(QStringLiteral("Alex"));
    // The record is fetched or made for today, filled, saved, and committed. Balance and TDEE are
    // read from the core afterwards, so the expected text uses the core's own figures.
    TDBC *holder = GetDatedRecord(TCalStat::Kind, today);
    CalStatOf(holder).E = 2500;
    CalStatOf(holder).P = 120;
    holder->Save();
    CommitAll();
    const double balance = CalStatOf(holder).GetCalBalance();
    const double tdee = CalStatOf(holder).GetTDEE();
    // -1 stands for a figure the core could not compute. The text comparison below would be
    // meaningless if TDEE were missing.
    ASSERT_NE(tdee, -1);
    Logoff();

    // Runs `day` as Alex and returns its lines. Each call starts a fresh CLI process, so it picks
    // up settings saved in between.
    const auto lines = [&] {
        const CliRun run = Run(As({QStringLiteral("day")}));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QString::fromUtf8(run.out).split(u'\n');
    };
    // Returns the text after "label:" with the padding trimmed. If the label is missing, it
    // returns a placeholder naming the label, so a failure shows which line was missing instead of
    // an empty match.
    const auto line = [](const QStringList &all, const QString &label) {
        for (const QString &l : all) {
            if (l.startsWith(label + u':'))
                return l.mid(label.size() + 1).trimmed();
        }
        return QStringLiteral("(no line %1)").arg(label);
    };

    QStringList metric = lines();
    EXPECT_EQ(line(metric, QStringLiteral("Calories Eaten")), u"2500 cal");
    // 250 is a tenth of the 2500 eaten.
    EXPECT_EQ(line(metric, QStringLiteral("Thermic Effect of Food")), u"250 cal");
    EXPECT_EQ(line(metric, QStringLiteral("Total Daily Expenditure")),
              FormatUserNumber(tdee, 0) + QStringLiteral(" cal"));
    EXPECT_EQ(line(metric, QStringLiteral("Net Calorie Balance")),
              (balance >= 0 ? QStringLiteral("+") : QString()) + FormatUserNumber(balance, 0) + QStringLiteral(" cal"));
    EXPECT_EQ(line(metric, QStringLiteral("Last Weigh In")), u"82 kg");

    // The account's own settings: kilojoules, pounds and the decimal comma.
    LogInHere(QStringLiteral("Alex"));
    // Three account settings are changed and saved before logging off. The next CLI run must then
    // print energy in kilojoules, weights in pounds, and a comma as the decimal mark.
    Configurator().SetEnergySystem(eKJ);
    Configurator().SetMetricSystem(msUS_Imperial);
    Configurator().SetFloatingChar(u',');
    SaveCurrentSettings();
    Logoff();
    QStringList imperial = lines();
    // 2500 kcal × 4.184 = 10460 kJ, and the thermic effect becomes 250 × 4.184 = 1046. The labels
    // change with the unit: "Kilojoules Eaten" and "Net Balance" replace their calorie forms.
    EXPECT_EQ(line(imperial, QStringLiteral("Kilojoules Eaten")), u"10460 kj");
    EXPECT_EQ(line(imperial, QStringLiteral("Thermic Effect of Food")), u"1046 kj");
    EXPECT_TRUE(line(imperial, QStringLiteral("Net Balance")).endsWith(u" kj"));
    // 82 kg prints as 180,4. The figures here imply 2.2 lb per kg, not the exact pound, and the
    // comma is the account's decimal mark.
    EXPECT_EQ(line(imperial, QStringLiteral("Last Weigh In")), u"180,4 lbs");
    EXPECT_TRUE(imperial.constFirst().startsWith(u"Energy Balance, "));

    // A weigh-in in the account's unit and decimal character, or in kg.
    ASSERT_EQ(Run(As({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("176,0")})).exitCode, 0);
    LogInHere(QStringLiteral("Alex"));
    EXPECT_NEAR(LastReportedWeighIn(), 80, 1e-9);
    Logoff();
    ASSERT_EQ(Run(As({QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("79.5kg")})).exitCode, 0);
    LogInHere(QStringLiteral("Alex"));
    EXPECT_EQ(LastReportedWeighIn(), 79.5);
    Logoff();
}

TEST_F(CliRecords, DaysWithoutRecordsOrInTheFutureReadNotReported)
{
    const double today = Today();
    // Covers one date in the future and one long before any record. Both must read as not reported
    // in the text and as false or null in the JSON.
    for (const double day : {today + 1, today - 400}) {
        const CliRun run = Run(As({QStringLiteral("day"), Iso(day)}));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString text = QString::fromUtf8(run.out);
        // The text pads each label to a fixed column, so these checks match the spacing as well as
        // the words.
        EXPECT_TRUE(text.contains(QStringLiteral("Calories Eaten:           Not reported\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("Resting Metabolic Rate:   N/R\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("Net Calorie Balance:      N/R\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("Projected Weight:         N/A\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("Activity Profile:         No Information Available\n")));
        const QJsonObject json = Run(As({QStringLiteral("day"), Iso(day), QStringLiteral("--json")})).Json().object();
        EXPECT_FALSE(json[u"reported"].toBool());
        EXPECT_TRUE(json[u"rmr_kcal"].isNull());
        EXPECT_TRUE(json[u"balance_kcal"].isNull());
        EXPECT_TRUE(json[u"zone"].isNull());
    }
}

TEST_F(CliRecords, ReadingNeverWritesEvenWhenTheLoginWouldRecompute)
{
    // A weigh-in five days ago, and food reported yesterday without the
    // projection being brought up to date (as an older copy of the program
    // could leave it): the next login recomputes and writes.
    const double today = Today();
    LogInHere(QStringLiteral("Alex"));
    // A weigh-in five days back, after which the projection is brought up to date. The food logged
    // for yesterday afterwards is not followed by a recompute.
    ReplaceWeighIns({TWeightData{82, -1, today - 5, false}});
    RecomputeProjection();
    TDBC *holder = GetDatedRecord(TCalStat::Kind, today - 1);
    CalStatOf(holder).E = 4000;
    holder->Save();
    CommitAll();
    Logoff();
    // The snapshot is taken after logging off, so it holds the files exactly as the stale setup
    // left them.
    const auto stale = Snapshot();

    const CliRun day = Run(As({QStringLiteral("day"), QStringLiteral("--json")}));
    ASSERT_EQ(day.exitCode, 0) << day.err.toStdString();
    const CliRun exported = Run(As({QStringLiteral("export"), QStringLiteral("energy")}));
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // Neither `day` nor `export energy` may change any file, even though the stored projection is
    // out of date.
    EXPECT_EQ(ChangedSince(stale), QStringList());

    // What the reading showed is what the program shows after its login.
    LogInHere(QStringLiteral("Alex"));
    // Logging in here does write, which proves the data really was stale. The CLI's projected
    // weight must equal what the login then computed, so the reading command worked out the same
    // projection without storing it.
    EXPECT_NE(ChangedSince(stale), QStringList());
    EXPECT_EQ(day.Json().object()[u"projected_weight_kg"].toDouble(),
              CalStatOf(FindDatedRecord(TCalStat::Kind, today)).PW);
    // The 4000 kcal eaten yesterday must raise today's projection above the 82 kg weigh-in.
    EXPECT_GT(CalStatOf(FindDatedRecord(TCalStat::Kind, today)).PW, 82);
}

TEST_F(CliRecords, WorkoutsExportOneRowPerLoggedWorkoutWithItsTotals)
{
    const double day = Today() - 1;
    LogInHere(QStringLiteral("Alex"));
    const int32_t bench = AddWeightExercise(QStringLiteral("Bench Press"));

    TWorkout heavy;
    heavy.Name = QStringLiteral("Push, heavy");
    heavy.WDate = day;
    heavy.TOD = 18.5 / 24;
    heavy.MET = 6;
    heavy.Duration = 60;
    heavy.Notes = QStringLiteral("felt strong");
    // Two set lines of 3×5 on the bench press, at 100 and 105 kg.
    for (const char *weight : {"100", "105"}) {
        auto line = std::make_unique<TDrillSet>();
        line->WDrillID = bench;
        line->WSets = 3;
        line->WReps = QStringLiteral("5");
        line->WWeight.Quant = QString::fromLatin1(weight);
        heavy.WSets.push_back(std::move(line));
    }
    // The second workout has no time of day, no MET and no sets. It must still export as its own
    // row, numbered 2, with nulls and zeros.
    SaveLoggedWorkout(heavy, -1, -1);
    TWorkout walk;
    walk.Name = QStringLiteral("Walk");
    walk.WDate = day;
    SaveLoggedWorkout(walk, -1, -1);
    CommitAll();
    // The first saved workout is the heavy one. Its volume, lifts and time under tension are read
    // from the core before logging off, to compare with the export.
    const TWorkout &stored = LoggedWorkouts(day)->Workouts.at(0);
    const double volume = stored.GetVolume(tdtKG);
    const int lifts = stored.GetLifts();
    const int tut = stored.GetTTut();
    Logoff();
    FreeDrillDB();

    const CliRun run = Run(As({QStringLiteral("export"), QStringLiteral("workouts"), QStringLiteral("--json")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray rows = run.Json().array();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first[u"date"].toString(), Iso(day));
    EXPECT_EQ(first[u"number"].toInt(), 1);
    EXPECT_EQ(first[u"name"].toString(), u"Push, heavy");
    // A time of day of 18.5/24 is exported as "18:30".
    EXPECT_EQ(first[u"time"].toString(), u"18:30");
    EXPECT_EQ(first[u"duration_min"].toDouble(), 60);
    EXPECT_EQ(first[u"met"].toDouble(), 6);
    EXPECT_EQ(first[u"exercises"].toString(), u"Bench Press");
    EXPECT_EQ(first[u"set_lines"].toInt(), 2);
    // 3×5×100 + 3×5×105 = 1500 + 1575 = 3075.
    EXPECT_EQ(volume, 3 * 5 * 100 + 3 * 5 * 105);
    EXPECT_EQ(first[u"volume_kg"].toDouble(), volume);
    EXPECT_EQ(first[u"lifts"].toInt(), lifts);
    EXPECT_EQ(first[u"time_under_tension_s"].toInt(), tut);
    EXPECT_EQ(first[u"notes"].toString(), u"felt strong");
    const QJsonObject second = rows[1].toObject();
    EXPECT_EQ(second[u"number"].toInt(), 2);
    EXPECT_TRUE(second[u"time"].isNull());
    EXPECT_TRUE(second[u"met"].isNull());
    EXPECT_EQ(second[u"set_lines"].toInt(), 0);
    EXPECT_EQ(second[u"volume_kg"].toDouble(), 0);

    // The workout's exercise entry counts in the day's expenditure.
    const QJsonObject energy = Run(As({QStringLiteral("day"), Iso(day), QStringLiteral("--json")})).Json().object();
    EXPECT_GT(energy[u"exercise_kcal"].toDouble(), 0);
}

TEST_F(CliRecords, WorkoutsExportShowsWhatTheTrainingLogSaved)
{
    const double day = Today() - 2;
    LogInHere(QStringLiteral("Alex"));
    OpenDrillDB();
    TDrill squat;
    squat.Name = QStringLiteral("Back Squat");
    squat.DrillTDM = tdmWeight;
    // A weight-type exercise is added to the drill database, which is then closed and reloaded, so
    // that the typed name "Back" below can resolve to it.
    SaveDrill(squat);
    CloseDrillDB();
    LoadDrillDB();
    {
        // The screen's model, with the cells typed as the grid commits them.
        TTrainLogModel screen([](double) { return 1440.0; });
        // stNew: no workout is logged on that day yet.
        ASSERT_EQ(screen.Start(day), TTrainLogModel::stNew);
        TWorkoutHeader header = screen.Header();
        header.Name = QStringLiteral("Legs & more");
        // MET and duration are entered as text, as a user types them in the header. The time of
        // day 7.5/24 exports as "07:30".
        header.MET = QStringLiteral("6");
        header.Duration = QStringLiteral("45");
        header.TOD = 7.5 / 24;
        ASSERT_TRUE(screen.ApplyHeader(header).Ok());
        TWorkout &w = screen.Cur().W;
        // Builds a column record that carries only the column's id, which is all CommitCellText is
        // given to go by here.
        const auto column = [](TPredefinedCols id) {
            TColRec col;
            col.ColID = id;
            return col;
        };
        for (int line = 0; line < 2; ++line) {
            ASSERT_TRUE(CommitCellText(w, line, column(col_section_drill), QStringLiteral("Back")));
            ASSERT_TRUE(CommitCellText(w, line, column(col_sets), QStringLiteral("3")));
            ASSERT_TRUE(CommitCellText(w, line, column(col_reps), QStringLiteral("5")));
            // 220 lbs at 2.2 lb per kg is 100 kg, so both lines are 3×5×100 = 1500 kg. That gives
            // a volume of 3000 and 2×3×5 = 30 lifts.
            ASSERT_TRUE(CommitCellText(w, line, column(col_weight),
                                       line == 0 ? QStringLiteral("100kg") : QStringLiteral("220 lbs")));
        }
        // Pads the grid with empty rows, as the screen shows them. The export must count only the
        // two filled lines.
        w.AssertRows(5);
        // The block ends the model's life before logging off.
        screen.Save();
    }
    Logoff();
    FreeDrillDB();

    const CliRun run = Run(As({QStringLiteral("export"), QStringLiteral("workouts"), QStringLiteral("--json")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray rows = run.Json().array();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows[0].toObject();
    EXPECT_EQ(row[u"date"].toString(), Iso(day));
    EXPECT_EQ(row[u"number"].toInt(), 1);
    EXPECT_EQ(row[u"name"].toString(), u"Legs & more");
    EXPECT_EQ(row[u"time"].toString(), u"07:30");
    EXPECT_EQ(row[u"duration_min"].toDouble(), 45);
    EXPECT_EQ(row[u"met"].toDouble(), 6);
    EXPECT_EQ(row[u"exercises"].toString(), u"Back Squat");
    EXPECT_EQ(row[u"set_lines"].toInt(), 2); // the trailing empty lines are not stored
    EXPECT_NEAR(row[u"volume_kg"].toDouble(), 1500 + 1500, 1e-9);
    EXPECT_EQ(row[u"lifts"].toInt(), 30);
}
