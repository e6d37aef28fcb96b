// A scripted week logged through korvane-cli; what `day` and `export` print
// must be what the core computes for the same records.
#include "CliTestSupport.h"

#include "core/app/StringUtils.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/CheckInModel.h"
#include "core/energy/DayPanel.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/MeasureStat.h"
#include "core/energy/RecoveryStat.h"
#include "core/energy/TrendWeight.h"
#include "core/energy/WeightStat.h"
#include "core/nutrition/FrequentFoods.h"
#include "core/storage/PData.h"

using namespace korvane;
using korvane::test::CliRun;

namespace {

/** What the main window computes for a day, read through the core in the window's order. */
struct CoreDay
{
    // -1 marks a figure the core could not compute, and ExpectValue then expects JSON null. The
    // other fields start at 0.
    double E = 0, TEF = 0, RMR = -1, PAL = -1, SECE = 0, TDEE = -1, Balance = 0, PW = -1, AC = 0, CPK = 0;
};

// Reads one day's energy record through the core's getters. A session must be logged in, and the
// record for the day must exist, because the result of FindDatedRecord is dereferenced without a
// check.
CoreDay ReadCoreDay(double day)
{
    CoreDay c;
    TCalStat &r = CalStatOf(FindDatedRecord(TCalStat::Kind, day));
    c.E = r.GetCalsIn();
    c.TEF = r.GetTEF();
    c.RMR = r.GetRMR();
    c.PAL = r.GetPAL();
    c.SECE = r.GetSECE();
    c.TDEE = r.GetTDEE();
    c.Balance = r.GetCalBalance();
    c.PW = r.PW;
    c.AC = r.AC;
    c.CPK = r.CalsPerKg;
    return c;
}

// -1 expects a JSON null. Any other value expects a JSON number equal to within a few ULPs, and a
// non-number stops the test there.
void ExpectValue(const QJsonValue &v, double expected, const char *what)
{
    if (expected == -1) {
        EXPECT_TRUE(v.isNull()) << what;
        return;
    }
    ASSERT_TRUE(v.isDouble()) << what;
    EXPECT_DOUBLE_EQ(v.toDouble(), expected) << what;
}

class CliWeek : public test::CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // today must be set before the script is built, because Day() is computed from it.
        today = Today();

        const QStringList alex = {QStringLiteral("--user"), QStringLiteral("Alex")};
        // The weigh-ins use three input forms: kilograms with body fat, "178.2 lb" with a space,
        // and the word "today". The activities use "--met 8", "--met=3.5", a 24-hour time and a
        // 12-hour "6:00 PM". The name "Cycling %2 easy" checks that a name is never filled in like
        // a format string.
        QList<QStringList> script = {
            {QStringLiteral("weigh-in"), Iso(Day(0)), QStringLiteral("82"), QStringLiteral("--body-fat"),
             QStringLiteral("21")},
            {QStringLiteral("weigh-in"), Iso(Day(3)), QStringLiteral("178.2 lb")},
            {QStringLiteral("weigh-in"), QStringLiteral("today"), QStringLiteral("81.2")},
            {QStringLiteral("activity"), QStringLiteral("log"), Iso(Day(1)), QStringLiteral("Running"),
             QStringLiteral("30"), QStringLiteral("--met"), QStringLiteral("8"), QStringLiteral("--time"),
             QStringLiteral("07:30")},
            {QStringLiteral("activity"), QStringLiteral("log"), Iso(Day(4)), QStringLiteral("Walking, brisk"),
             QStringLiteral("45"), QStringLiteral("--met=3.5"), QStringLiteral("--time"), QStringLiteral("6:00 PM")},
            {QStringLiteral("activity"), QStringLiteral("log"), Iso(Day(6)), QStringLiteral("Cycling %2 easy"),
             QStringLiteral("20"), QStringLiteral("--met"), QStringLiteral("1.1")},
        };
        // Food every day but day 2: eggs and pasta daily, bread on three days.
        for (int i = 0; i < 7; ++i) {
            if (i == 2)
                continue;
            const QString day = Iso(Day(i));
            // The meal and food are given in a different case from the stored names: "lunch" and
            // "pasta, COOKED" are exported below as "Lunch" and "Pasta, cooked".
            script.append({QStringLiteral("food"), QStringLiteral("log"), day, QStringLiteral("Breakfast"),
                           QStringLiteral("Egg, whole, raw"), QStringLiteral("2")});
            script.append({QStringLiteral("food"), QStringLiteral("log"), day, QStringLiteral("lunch"),
                           QStringLiteral("pasta, COOKED"), QStringLiteral("1 1/2"), QStringLiteral("cup")});
            // The olive oil changes from day to day (100 g on day 0, 160 g on day 6), so each day
            // has a different total.
            script.append({QStringLiteral("food"), QStringLiteral("log"), day, QStringLiteral("Supper"),
                           QStringLiteral("Olive oil"), QString::number(100 + 10 * i), QStringLiteral("grams")});
            // Bread is logged on days 1, 3 and 5. With three items on each of six days, the food
            // export holds 6×3+3 = 21 rows.
            if (i % 2 == 1)
                script.append({QStringLiteral("food"), QStringLiteral("log"), day, QStringLiteral("Snack 1"),
                               QStringLiteral("Bread, egg"), QStringLiteral("3"), QStringLiteral("slice")});
        }
        for (const QStringList &step : script) {
            const CliRun run = Run(alex + step);
            ASSERT_EQ(run.exitCode, 0) << step.join(u' ').toStdString() << ": " << run.err.toStdString();
            // Every logging step must succeed silently on stderr. Only its stdout confirms the
            // step.
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
            if (step.contains(QStringLiteral("Cycling %2 easy"))) {
                EXPECT_TRUE(run.out.startsWith("Logged Cycling %2 easy, 20 min on ")) << run.out.toStdString();
            }
        }
    }

    /** Day @p i of the week, 0 being six days ago and 6 today. */
    double Day(int i) const { return today - 6 + i; }

    double today = 0;
};

} // namespace

TEST_F(CliWeek, WeighInsAndActivitiesAreStoredByTheProgramsRules)
{
    LogInHere(QStringLiteral("Alex"));
    const TWeightDataList weighIns = CopyWeighIns();
    ASSERT_EQ(weighIns.size(), 3); // today's replaced the one the account was set up with
    EXPECT_EQ(weighIns[0].WeighInDate, Day(0));
    EXPECT_EQ(weighIns[0].Weight, 82);
    EXPECT_EQ(weighIns[0].BodyFatPerc, 21.0f);
    EXPECT_EQ(weighIns[1].WeighInDate, Day(3));
    // 178.2 / 2.2 = 81.
    EXPECT_NEAR(weighIns[1].Weight, 81, 1e-9); // 178.2 lb
    EXPECT_EQ(weighIns[1].BodyFatPerc, -1.0f);
    EXPECT_EQ(weighIns[2].WeighInDate, today);
    EXPECT_EQ(weighIns[2].Weight, 81.2);

    const TCalStat &walk = CalStatOf(FindDatedRecord(TCalStat::Kind, Day(4)));
    ASSERT_EQ(walk.SECE.size(), 1u);
    // "6:00 PM" is stored as 18/24 of a day, with the MET and minutes as given.
    EXPECT_EQ(*walk.SECE[0], (TSECERec{18.0 / 24, QStringLiteral("Walking, brisk"), 3.5f, 45, 0}));
    // A MET of 1.1 is logged but adds nothing.
    const TCalStat &ride = CalStatOf(FindDatedRecord(TCalStat::Kind, today));
    ASSERT_EQ(ride.SECE.size(), 1u);
    EXPECT_EQ(ride.SECE[0]->secName, u"Cycling %2 easy"); // a name is never a pattern
    EXPECT_EQ(ride.SECE[0]->secMET, 1.1f);
    EXPECT_EQ(ride.GetSECE(), 0);
    // The projection runs through the week from the new weigh-ins.
    EXPECT_EQ(CalStatOf(FindDatedRecord(TCalStat::Kind, Day(3))).PW, weighIns[1].Weight);
    // The last weigh-in of the week, 81.2 kg today, sets the current projection.
    EXPECT_EQ(CurrentProjectedWeight(), 81.2);
}

TEST_F(CliWeek, DayAndEnergyExportAgreeWithTheCore)
{
    LogInHere(QStringLiteral("Alex"));
    // A goal of 78 kg, to be reached 59 days from today, is adopted today. The snapshot follows
    // the logoff, so the reading commands below can be checked against the stored files.
    AdoptWeightGoal(wgLose, 78, today + 59);
    Logoff();
    const auto before = Snapshot();

    // The reading commands first, so the core below reads what they read.
    QList<QJsonObject> days;
    for (int i = 0; i < 7; ++i) {
        const CliRun run = Run({QStringLiteral("day"), Iso(Day(i)), QStringLiteral("--user"), QStringLiteral("Alex"),
                                QStringLiteral("--json")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        days << run.Json().object();
    }
    const CliRun exported = Run({QStringLiteral("export"), QStringLiteral("energy"), QStringLiteral("--from"),
                                 Iso(Day(0)), QStringLiteral("--to"), Iso(Day(6)), QStringLiteral("--json"),
                                 QStringLiteral("--user"), QStringLiteral("Alex")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // Reading never writes to the data folder.
    EXPECT_EQ(ChangedSince(before), QStringList());

    LogInHere(QStringLiteral("Alex"));
    const QJsonArray rows = exported.Json().array();
    ASSERT_EQ(rows.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(Iso(Day(i)).toStdString());
        const CoreDay c = ReadCoreDay(Day(i));
        const QJsonObject &d = days[i];
        // All seven days count as reported. Day 2 has no food and no weigh-in, yet it is still
        // reported, and its eaten figure is null.
        EXPECT_EQ(d[u"date"].toString(), Iso(Day(i)));
        EXPECT_TRUE(d[u"reported"].toBool());
        // The core stores 0 for a day without food, and the CLI shows that as null. The export
        // rows further down, by contrast, carry the 0.
        ExpectValue(d[u"eaten_kcal"], c.E == 0 ? -1 : c.E, "eaten");
        ExpectValue(d[u"rmr_kcal"], c.RMR, "rmr");
        ExpectValue(d[u"tef_kcal"], c.TEF, "tef");
        ExpectValue(d[u"daily_activity_kcal"], c.PAL, "pal");
        ExpectValue(d[u"exercise_kcal"], c.SECE, "exercise");
        ExpectValue(d[u"tdee_kcal"], c.TDEE, "tdee");
        ExpectValue(d[u"balance_kcal"], c.Balance, "balance");
        EXPECT_EQ(d[u"balance_assumed"].toBool(), c.E == 0);
        ExpectValue(d[u"projected_weight_kg"], c.PW, "pw");
        // Each date carries the same value: the account's latest weigh-in as the core reports it
        // now, not the latest up to that date.
        ExpectValue(d[u"last_weigh_in_kg"], LastReportedWeighIn(), "last weigh-in");
        const TDayPanel panel = ComputeDayPanel(Day(i));
        // Every day of the week must have a zone ratio, and the zone string follows the core's
        // ActiveZone flag.
        ASSERT_TRUE(panel.ZoneRatio);
        ExpectValue(d[u"zone_ratio"], *panel.ZoneRatio, "zone ratio");
        EXPECT_EQ(d[u"zone"].toString(), panel.ActiveZone ? u"active" : u"inactive");

        // The goal adopted today applies from today on.
        const std::optional<TDailyTarget> target = DailyTargetBalance(Day(i));
        const QJsonObject goal = d[u"goal"].toObject();
        // The heading names the goal on every day, but before today the type is "none" and there
        // is no plan.
        EXPECT_EQ(goal[u"heading"].toString(), u"(lose weight)");
        if (i < 6) {
            EXPECT_FALSE(target);
            EXPECT_TRUE(d[u"plan"].isNull());
            EXPECT_EQ(goal[u"type"].toString(), u"none");
        } else {
            ASSERT_TRUE(target);
            const QJsonObject plan = d[u"plan"].toObject();
            ExpectValue(plan[u"target_balance_kcal"], target->Target, "target");
            ExpectValue(plan[u"deviation_kcal"], target->Deviation, "deviation");
            const TNutritionPlanText text = NutritionPlanText(Day(i), *target);
            // The plan's text is the core's three lines joined by single spaces.
            EXPECT_EQ(plan[u"text"].toString(), text.Line1 + u' ' + text.Line2 + u' ' + text.Line3);
            EXPECT_EQ(goal[u"type"].toString(), u"lose");
            EXPECT_EQ(goal[u"target_date"].toString(), Iso(today + 59));
            // The goal's date is 59 days after today.
            EXPECT_EQ(goal[u"days_remaining"].toDouble(), 59);
        }

        const QJsonObject row = rows[i].toObject();
        EXPECT_EQ(row[u"date"].toString(), Iso(Day(i)));
        ExpectValue(row[u"eaten_kcal"], c.E, "export eaten");
        ExpectValue(row[u"rmr_kcal"], c.RMR, "export rmr");
        ExpectValue(row[u"daily_activity_kcal"], c.PAL, "export pal");
        ExpectValue(row[u"exercise_kcal"], c.SECE, "export exercise");
        ExpectValue(row[u"tdee_kcal"], c.TDEE, "export tdee");
        ExpectValue(row[u"balance_kcal"], c.Balance, "export balance");
        ExpectValue(row[u"projected_weight_kg"], c.PW, "export pw");
        // A float, written as the shortest decimal that reads back as that float.
        EXPECT_EQ(float(row[u"activity_coefficient"].toDouble()), float(c.AC));
        ExpectValue(row[u"kcal_per_kg"], c.CPK, "export kcal per kg");
    }
    // Running on day 1 is exercise; the day without food has its balance assumed 0.
    EXPECT_GT(days[1][u"exercise_kcal"].toDouble(), 0);
    EXPECT_EQ(days[2][u"balance_kcal"].toDouble(), 0);
    EXPECT_TRUE(days[2][u"eaten_kcal"].isNull());
}

TEST_F(CliWeek, FoodLogsFeedTheEnergyRecordsAndTheFrequentFoods)
{
    const CliRun run = Run({QStringLiteral("export"), QStringLiteral("food"), QStringLiteral("--json"),
                            QStringLiteral("--user"), QStringLiteral("Alex")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray rows = run.Json().array();
    // 21 rows: eggs, pasta and oil on six days, plus bread on three of them.
    ASSERT_EQ(rows.size(), 6 * 3 + 3);

    LogInHere(QStringLiteral("Alex"));
    // Every day's portions add up to what its energy record took.
    QMap<QString, double> eaten;
    QMap<QString, double> protein;
    for (const QJsonValue &row : rows) {
        eaten[row[u"date"].toString()] += row[u"kcal"].toDouble();
        protein[row[u"date"].toString()] += row[u"protein_g"].toDouble();
    }
    for (int i = 0; i < 7; ++i) {
        const TCalStat &r = CalStatOf(FindDatedRecord(TCalStat::Kind, Day(i)));
        // Summing the export per date must give back each record's eaten energy and protein. Day 2
        // has no rows, so value() gives 0, which its record must match.
        EXPECT_NEAR(r.E, eaten.value(Iso(Day(i))), 1e-9) << i;
        EXPECT_NEAR(r.P, protein.value(Iso(Day(i))), 1e-9) << i;
    }
    // The portions as the log dialog makes them.
    const QJsonObject eggs = rows[0].toObject();
    EXPECT_EQ(eggs[u"date"].toString(), Iso(Day(0)));
    EXPECT_EQ(eggs[u"meal"].toString(), u"Breakfast");
    // The script gives no meal time; 07:30 is what the program sets for breakfast.
    EXPECT_EQ(eggs[u"meal_time"].toString(), u"07:30");
    EXPECT_EQ(eggs[u"food"].toString(), u"Egg, whole, raw");
    EXPECT_EQ(eggs[u"quantity"].toString(), u"2");
    EXPECT_EQ(eggs[u"unit"].toString(), u"large");
    EXPECT_EQ(eggs[u"grams"].toDouble(), 100);
    // Two "large" eggs are 100 g; at the 143 kcal per 100 g shown by the search, that is 143 kcal.
    EXPECT_DOUBLE_EQ(eggs[u"kcal"].toDouble(), 143);
    const QJsonObject pasta = rows[1].toObject();
    EXPECT_EQ(pasta[u"meal"].toString(), u"Lunch");
    EXPECT_EQ(pasta[u"food"].toString(), u"Pasta, cooked");
    EXPECT_EQ(pasta[u"quantity"].toString(), u"1 1/2");
    // 1 1/2 cups becomes 210 g, so the cup of cooked pasta weighs 140 g. The quantity keeps the
    // fraction as it was typed.
    EXPECT_EQ(pasta[u"grams"].toDouble(), 210);
    // rows[2] is day 0's olive oil, logged in plain grams.
    EXPECT_EQ(rows[2][u"unit"].toString(), u"grams");

    // Each logging counted one use; the search ranks by use.
    QMap<QString, int> uses;
    for (const auto &food : FrequentFoods())
        uses[food->Name] = food->UsageCount;
    // The egg was logged on six days and the bread on three.
    EXPECT_EQ(uses.value(QStringLiteral("Egg, whole, raw")), 6);
    EXPECT_EQ(uses.value(QStringLiteral("Bread, egg")), 3);
    Logoff();
    const CliRun search = Run({QStringLiteral("food"), QStringLiteral("search"), QStringLiteral("egg"),
                               QStringLiteral("--user"), QStringLiteral("Alex")});
    // The search now ranks by use: the egg (6 uses) comes before the bread (3), and the unused
    // Eggnog comes last.
    EXPECT_EQ(search.out, QByteArray("Egg, whole, raw\nBread, egg\nEggnog\n"));
}

TEST_F(CliWeek, WeightsExportIsOneCsvRowPerWeighIn)
{
    const CliRun run = Run({QStringLiteral("export"), QStringLiteral("weights"), QStringLiteral("--user"),
                            QStringLiteral("Alex"), QStringLiteral("--from"), Iso(Day(1))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    LogInHere(QStringLiteral("Alex"));
    const TWeightDataList weighIns = CopyWeighIns();
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    // --from Day(1) leaves out day 0's weigh-in, so only day 3's and today's remain.
    ASSERT_EQ(lines.size(), 4); // header, two rows, the final line end
    EXPECT_EQ(lines[0], u"date,weight_kg,body_fat_percent,restart_predictions,trend_weight_kg");
    const QStringList first = lines[1].split(u',');
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0], Iso(Day(3)));
    EXPECT_EQ(first[1].toDouble(), weighIns[1].Weight); // the exact value, in its shortest form
    EXPECT_EQ(first[2], QString());
    // No body fat was given on day 3, so that field is empty. restart_predictions is false.
    EXPECT_EQ(first[3], u"false");
    // The trend starts at the first weigh-in, before the exported period.
    const double trend3 = 82 + 0.1 * (weighIns[1].Weight - 82);
    EXPECT_NEAR(first[4].toDouble(), trend3, 1e-9);
    const QStringList second = lines[2].split(u',');
    ASSERT_EQ(second.size(), 5);
    EXPECT_EQ(second.mid(0, 4).join(u','), Iso(today) + QStringLiteral(",81.2,,false"));
    EXPECT_NEAR(second[4].toDouble(), trend3 + 0.1 * (81.2 - trend3), 1e-9);
    EXPECT_EQ(lines[3], QString());
}

TEST_F(CliWeek, WeekAgreesWithDayAndTheCore)
{
    const QStringList alex = {QStringLiteral("--user"), QStringLiteral("Alex")};
    const QStringList weekJson = QStringList{QStringLiteral("week"), QStringLiteral("--json")} + alex;
    // Without a goal there is no target.
    CliRun run = Run(weekJson);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Before a goal is adopted, the week's target is null.
    EXPECT_TRUE(run.Json().object()[u"target_kcal"].isNull());

    LogInHere(QStringLiteral("Alex"));
    AdoptWeightGoal(wgLose, 78, today + 59);
    Logoff();
    QList<QJsonObject> days;
    for (int i = 0; i < 7; ++i) {
        const CliRun day = Run(QStringList{QStringLiteral("day"), Iso(Day(i)), QStringLiteral("--json")} + alex);
        ASSERT_EQ(day.exitCode, 0) << day.err.toStdString();
        days << day.Json().object();
    }
    run = Run(weekJson);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject week = run.Json().object();
    // The JSON object's keys come back sorted, so the expected list is in alphabetical order and
    // names each field once.
    EXPECT_EQ(QStringList(week.keys()),
              (QStringList{QStringLiteral("activity_coefficient"), QStringLiteral("avg_expenditure_kcal"),
                           QStringLiteral("avg_intake_kcal"), QStringLiteral("cals_per_kg"),
                           QStringLiteral("days_with_food"), QStringLiteral("days_with_weigh_in"),
                           QStringLiteral("from"), QStringLiteral("observed_expenditure_kcal"),
                           QStringLiteral("target_kcal"), QStringLiteral("to"), QStringLiteral("trend_end_kg"),
                           QStringLiteral("trend_start_kg")}));
    // The week ending on a date given is the same week.
    const CliRun dated = Run(QStringList{QStringLiteral("week"), Iso(today), QStringLiteral("--json")} + alex);
    // Giving today's date explicitly must produce the identical object.
    EXPECT_EQ(dated.Json().object(), week);

    // The figures are the days' figures as `day` prints them.
    double eaten = 0;
    double tdee = 0;
    int food = 0;
    for (const QJsonObject &d : days) {
        if (!d[u"eaten_kcal"].isNull()) {
            eaten += d[u"eaten_kcal"].toDouble();
            ++food;
        }
        // Intake is averaged over the six days with food. Expenditure is averaged over all seven
        // days, since a null TDEE would add 0 here.
        tdee += d[u"tdee_kcal"].toDouble();
    }
    EXPECT_EQ(week[u"from"].toString(), Iso(Day(0)));
    EXPECT_EQ(week[u"to"].toString(), Iso(today));
    EXPECT_EQ(week[u"days_with_food"].toInt(), 6);
    EXPECT_EQ(food, 6);
    EXPECT_EQ(week[u"days_with_weigh_in"].toInt(), 3);
    EXPECT_NEAR(week[u"avg_intake_kcal"].toDouble(), eaten / 6, 1e-9);
    EXPECT_NEAR(week[u"avg_expenditure_kcal"].toDouble(), tdee / 7, 1e-9);
    EXPECT_EQ(week[u"trend_start_kg"].toDouble(), days[0][u"trend_weight_kg"].toDouble());
    EXPECT_EQ(week[u"trend_end_kg"].toDouble(), days[6][u"trend_weight_kg"].toDouble());

    // The text week is run before the core logs in below, so the CLI reads the stored data
    // unchanged.
    const CliRun text = Run(QStringList{QStringLiteral("week")} + alex);
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();

    LogInHere(QStringLiteral("Alex"));
    const TCheckIn c = ComputeCheckIn(today);
    const TCalStat &last = CalStatOf(FindDatedRecord(TCalStat::Kind, today));
    // The week's energy per kg and activity coefficient are today's record's values. The
    // coefficient is compared as a float, as in the energy export.
    ExpectValue(week[u"cals_per_kg"], last.CalsPerKg, "energy per kg");
    EXPECT_EQ(float(week[u"activity_coefficient"].toDouble()), last.AC);
    ASSERT_TRUE(c.Observed.Expenditure);
    // Intake minus the trend's change per day times the energy per kg.
    const double observed = eaten / 6 - (TrendWeightOn(today) - TrendWeightOn(Day(0))) / 6 * last.CalsPerKg;
    EXPECT_NEAR(week[u"observed_expenditure_kcal"].toDouble(), observed, 1e-6);
    ASSERT_TRUE(c.TargetIntake);
    EXPECT_NEAR(week[u"target_kcal"].toDouble(), *c.TargetIntake, 1e-9);
    // The text is the check-in's, naming the day without food.
    EXPECT_EQ(QString::fromUtf8(text.out), CheckInTexts(c).PlainText());
    // Day 2 had no food. It is named in English day-name, day and short-month form.
    EXPECT_TRUE(text.out.contains("No food was logged on " + QLocale(QLocale::English).toString(DayNumberToDate(Day(2)), u"ddd d MMM").toUtf8()))
        << text.out.toStdString();

    const CliRun bad = Run(QStringList{QStringLiteral("week"), QStringLiteral("someday")} + alex);
    // A date that cannot be read fails with nothing on stdout. The exit code is not pinned here.
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.out.isEmpty());
    const CliRun future = Run(QStringList{QStringLiteral("week"), Iso(today + 1)} + alex);
    // A week ending tomorrow is refused with exit 1 and this exact one-line message.
    EXPECT_EQ(future.exitCode, 1);
    EXPECT_EQ(future.err, QByteArray("korvane-cli: a week cannot end after today\n"));
}
