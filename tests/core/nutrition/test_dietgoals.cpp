/*
 * Tests the diet goal records and the functions built on them: which goal set is in force on a
 * day, how a set is stored as XML, how a goal is judged against a day's intake, how it is worded
 * in the user's units, and how the goal-setting form is checked and filled in. DietGoalRecords
 * opens a dated-record index in a temporary folder with a clock fixed at 15 March 2025, and Adopt
 * saves a goal set on a chosen day. TUnitsScope sets the configured metric system, energy system
 * and decimal point for one scope and puts the previous values back when destroyed, so rows with
 * different units do not leak into later tests.
 */
#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/nutrition/DietCompStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include "NutritionStores.h"

using namespace korvane;
using namespace korvane::test;

namespace {

double Day(int y, int m, int d)
{
    // Converts a calendar date to the day number the dated records use; rows add a fraction to it
    // to test a time within that day.
    return DateToDayNumber(QDate(y, m, d));
}

/** Sets the units for one test and puts the previous ones back. */
class TUnitsScope
{
public:
    // The initializer list reads the current settings before the body replaces them, so the
    // destructor can put them back.
    TUnitsScope(TMetricSystem metric, TEnergySystem energy, QChar point = u'.')
        : m_metric(Configurator().MetricSystem()),
          m_energy(Configurator().EnergySystem()),
          m_point(Configurator().FloatingChar())
    {
        Configurator().SetMetricSystem(metric);
        Configurator().SetEnergySystem(energy);
        Configurator().SetFloatingChar(point);
    }
    // Copying is deleted so that the previous settings are restored exactly once.
    TUnitsScope(const TUnitsScope &) = delete;
    TUnitsScope &operator=(const TUnitsScope &) = delete;
    ~TUnitsScope()
    {
        Configurator().SetMetricSystem(m_metric);
        Configurator().SetEnergySystem(m_energy);
        Configurator().SetFloatingChar(m_point);
    }

private:
    TMetricSystem m_metric;
    TEnergySystem m_energy;
    QChar m_point;
};

/** A user folder with its dated index open; today is 15 March 2025. */
class DietGoalRecords : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        RegisterNutritionRecordKinds();
        // The fixed clock makes "today" 15 March 2025 for AdoptDietGoals, which the login test
        // reads back with GoalForDay.
        m_clock = std::make_unique<TFixedClock>(QDate(2025, 3, 15));
        OpenDatedRecords(Folder());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the index is closed while the clock still exists.
        CloseDatedRecords();
        m_clock.reset();
    }
    // Saves the record at once, so it is on disk as well as in the open index.
    static void Adopt(double day, std::vector<TDietConstraint> goals)
    {
        auto record = std::make_unique<TDietCompStat>();
        record->DietCompList = std::move(goals);
        AddDatedRecord(std::move(record), TDietCompStat::Kind, day)->Save();
    }

private:
    std::unique_ptr<TFixedClock> m_clock;
};

// Tolerance defaults to 0, so a goal made without it must be met exactly at its bound.
TDietConstraint Goal(int32_t nutrient, int32_t qualifier, double quantity, int32_t measurement, double tolerance = 0)
{
    return {nutrient, qualifier, quantity, measurement, tolerance};
}

} // namespace

// --- The record and the goal in force --------------------------------------------------

TEST_F(DietGoalRecords, TheLatestSetAdoptedOnOrBeforeADayIsInForce)
{
    EXPECT_FALSE(LatestGoal());
    Adopt(Day(2025, 3, 10), {Goal(dnFat, dqAtMost, 30, dmPercent)});
    // Adopted after the set of 10 March but dated earlier: the set in force follows the day, not
    // the order of adoption.
    Adopt(Day(2025, 3, 1), {Goal(dnProtein, dqAtLeast, 120, dmGrams)});
    const struct
    {
        double day;
        // Rows: nothing before 1 March; protein from 1 March, also at 0.9 into 5 March; fat from
        // 10 March on, including 1 April.
        int32_t nutrient; // of the set in force, -1 for none
    } rows[] = {{Day(2025, 2, 28), -1},
                {Day(2025, 3, 1), dnProtein},
                {Day(2025, 3, 5) + 0.9, dnProtein},
                {Day(2025, 3, 10), dnFat},
                {Day(2025, 4, 1), dnFat}};
    for (const auto &row : rows) {
        const TDietCompStat *goal = GoalForDay(row.day);
        if (row.nutrient < 0) {
            EXPECT_FALSE(goal) << row.day;
        } else {
            ASSERT_TRUE(goal) << row.day;
            EXPECT_EQ(goal->DietCompList.at(0).Nutrient, row.nutrient) << row.day;
        }
    }
    ASSERT_TRUE(LatestGoal());
    // The latest set is the one of the latest day, fat from 10 March, though it was adopted first.
    EXPECT_EQ(LatestGoal()->DietCompList[0].Nutrient, dnFat);
}

TEST_F(DietGoalRecords, AdoptedGoalsAreTodaysAndSurviveALogin)
{
    // Three adoptions on the same day: each replaces the previous one, so only the last, the fat
    // goal, is stored.
    AdoptDietGoals({Goal(dnProtein, dqAtLeast, 1.5, dmPerKg, 5), Goal(dnCarbs, dqExactly, 50, dmPercent, 5)});
    AdoptDietGoals({}); // again today: replaces, and an empty set ends the goals
    AdoptDietGoals({Goal(dnFat, dqAtMost, 70.25, dmGrams, 2.5)});
    // Closing and reopening the index stands for a new login; exactly one record must come back
    // from the files.
    CloseDatedRecords();
    OpenDatedRecords(Folder());
    ASSERT_EQ(DatedRecords().List(TDietCompStat::Kind).size(), 1u);
    const TDietCompStat *goal = GoalForDay(Day(2025, 3, 15));
    ASSERT_TRUE(goal);
    EXPECT_EQ(goal->DietCompList, std::vector<TDietConstraint>({Goal(dnFat, dqAtMost, 70.25, dmGrams, 2.5)}));
}

TEST(DietCompRecord, StoresOneConstraintPerGoalWithEveryValueRequired)
{
    TDietCompStat record;
    record.DietCompList = {Goal(dnProtein, dqAtLeast, 1.8, dmPerKg, 5), Goal(dnFat, dqAtMost, 30, dmPercent, 5)};
    const auto node = record.CopyToXML();
    EXPECT_EQ(node->Name, QStringLiteral("SDietComp"));
    ASSERT_EQ(node->Children.size(), 2u);
    EXPECT_EQ(node->Children[1]->Name, QStringLiteral("Constraint"));
    // Child 1 is the fat goal, measured in dmPercent, which is written as the attribute "3".
    EXPECT_EQ(node->Children[1]->GetAttrS(u"Measurement"), QStringLiteral("3"));
    TDietCompStat back;
    back.CopyFromXML(*node);
    EXPECT_EQ(back.DietCompList, record.DietCompList);

    // Removing ErrorAllowance from the first goal makes reading fail with EInvalidXMLFile instead
    // of using a default tolerance.
    node->Children[0]->Attrs.removeIf([](const XMLAttr &a) { return a.Key == u"ErrorAllowance"; });
    EXPECT_THROW(back.CopyFromXML(*node), EInvalidXMLFile);
}

// --- Judging ---------------------------------------------------------------------------------

struct JudgeCase
{
    const char *name;
    TDietConstraint goal;
    // Grams of the goal's nutrient eaten, the day's energy and the body weight that per-kg goals
    // multiply by.
    double grams, energy, bodyweight;
    TGoalJudgement expected;
};

void PrintTo(const JudgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class JudgingDietGoals : public ::testing::TestWithParam<JudgeCase>
{};

TEST_P(JudgingDietGoals, AgainstTheDaysIntake)
{
    const JudgeCase &c = GetParam();
    // Traces: 1.5 g/kg at 80 kg asks 120 g, 5% tolerance lowers it to 114, so 114 is met and 110
    // is not; 200 g of carbs at 4 kcal is 800, 201 g is 804 and over; 57.7 g of fat at 9 kcal is
    // 25.97% of 2000, 75.6 g is 34.02%; energy 0 is not applicable.
    EXPECT_EQ(JudgeDietGoal(c.goal, c.grams, c.energy, c.bodyweight), c.expected);
}

// Fat exactly 30 % of 2000 kcal, tolerance 10: met from 27 % (60 g) to 33 % (73.33 g).
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgingDietGoals,
    ::testing::Values(
        JudgeCase{"per_kg_met", Goal(dnProtein, dqAtLeast, 1.5, dmPerKg, 5), 120, 2200, 80, gjMet},
        JudgeCase{"per_kg_below_tolerance", Goal(dnProtein, dqAtLeast, 1.5, dmPerKg, 5), 110, 2200, 80, gjNotMet},
        JudgeCase{"per_kg_at_the_lower_bound", Goal(dnProtein, dqAtLeast, 1.5, dmPerKg, 5), 114, 2200, 80, gjMet},
        JudgeCase{"per_kg_without_bodyweight", Goal(dnProtein, dqAtLeast, 1.5, dmPerKg, 5), 120, 2200, 0, gjNotMet},
        JudgeCase{"per_kg_at_most_without_bodyweight", Goal(dnProtein, dqAtMost, 1.5, dmPerKg), 300, 2200, -1, gjMet},
        JudgeCase{"exactly_27_percent", Goal(dnFat, dqExactly, 30, dmPercent, 10), 60, 2000, 0, gjMet},
        JudgeCase{"exactly_26_percent", Goal(dnFat, dqExactly, 30, dmPercent, 10), 57.7, 2000, 0, gjNotMet},
        JudgeCase{"exactly_33_percent", Goal(dnFat, dqExactly, 30, dmPercent, 10), 660.0 / 9, 2000, 0, gjMet},
        JudgeCase{"exactly_34_percent", Goal(dnFat, dqExactly, 30, dmPercent, 10), 75.6, 2000, 0, gjNotMet},
        JudgeCase{"carbs_energy_at_most", Goal(dnCarbs, dqAtMost, 800, dmEnergy), 200, 2000, 0, gjMet},
        JudgeCase{"carbs_energy_over", Goal(dnCarbs, dqAtMost, 800, dmEnergy), 201, 2000, 0, gjNotMet},
        JudgeCase{"grams_at_least", Goal(dnProtein, dqAtLeast, 100, dmGrams), 99, 2000, 0, gjNotMet},
        JudgeCase{"no_food_is_not_applicable", Goal(dnProtein, dqAtLeast, 100, dmGrams), 150, 0, 80, gjNotApplicable},
        JudgeCase{"no_fat_is_zero_percent", Goal(dnFat, dqAtMost, 30, dmPercent), 0, 1500, 0, gjMet}),
    RowName());

// --- Wording ---------------------------------------------------------------------------------

struct TextCase
{
    const char *name;
    TDietConstraint goal;
    TMetricSystem metric;
    TEnergySystem energy;
    const char *expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class DietGoalWording : public ::testing::TestWithParam<TextCase>
{};

TEST_P(DietGoalWording, InTheUsersUnits)
{
    const TextCase &c = GetParam();
    // Switches the units for this row only; the scope ends with the test body.
    TUnitsScope units(c.metric, c.energy);
    // Traces: 4.4 g per kg shows as 2 grams per lbs, 4.4 divided by 2.2; 1000 calories show as
    // 4184 kj, times 4.184; 250.25 grams show with one decimal, 250.3.
    EXPECT_EQ(DietGoalText(c.goal), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DietGoalWording,
                         ::testing::Values(TextCase{"fat_percent", Goal(dnFat, dqAtMost, 30, dmPercent), msMetric,
                                                    eCalories, "Eat less than 30% calories as fats"},
                                           TextCase{"fat_percent_kj", Goal(dnFat, dqAtMost, 30, dmPercent), msMetric,
                                                    eKJ, "Eat less than 30% kj as fats"},
                                           TextCase{"protein_per_kg", Goal(dnProtein, dqAtLeast, 1.8, dmPerKg),
                                                    msMetric, eCalories, "Eat more than 1.8 grams per kg of protein"},
                                           TextCase{"protein_per_lbs", Goal(dnProtein, dqAtLeast, 4.4, dmPerKg),
                                                    msUS_Imperial, eCalories,
                                                    "Eat more than 2 grams per lbs of protein"},
                                           TextCase{"carbs_grams", Goal(dnCarbs, dqExactly, 250.25, dmGrams), msMetric,
                                                    eCalories, "Eat 250.3 grams of carbs"},
                                           TextCase{"carbs_energy", Goal(dnCarbs, dqExactly, 1000, dmEnergy), msMetric,
                                                    eCalories, "Eat 1000 calories of carbs"},
                                           TextCase{"carbs_energy_kj", Goal(dnCarbs, dqExactly, 1000, dmEnergy),
                                                    msMetric, eKJ, "Eat 4184 kj of carbs"}),
                         RowName());

// --- The goal-setting dialog's checks ----------------------------------------------------------

struct AdoptCase
{
    const char *name;
    // Per nutrient: switched on, quantity typed, measurement.
    std::array<std::tuple<bool, const char *, int32_t>, 3> rows;
    const char *tolerance;
    const char *warning;
};

void PrintTo(const AdoptCase &c, std::ostream *os)
{
    *os << c.name;
}

class AdoptingDietGoals : public ::testing::TestWithParam<AdoptCase>
{};

TEST_P(AdoptingDietGoals, StopsAtTheFirstFailure)
{
    const AdoptCase &c = GetParam();
    TUnitsScope units(msMetric, eCalories);
    TDietGoalForm form;
    for (size_t i = 0; i < 3; ++i) {
        const auto &[on, quantity, measurement] = c.rows[i];
        // Every row is set to dqAtLeast; row 0 is protein, 1 fats and 2 carbs, the order the
        // warnings name them.
        form.Rows[i] = {on, dqAtLeast, measurement, QString::fromLatin1(quantity)};
    }
    form.ToleranceText = QString::fromLatin1(c.tolerance);
    const TDietGoalAdoption result = CheckDietGoals(form);
    EXPECT_EQ(result.Warning, QString::fromLatin1(c.warning));
    // Goals are empty exactly when there is a warning or no row is switched on.
    EXPECT_EQ(result.Goals.empty(),
              *c.warning != 0 || (!std::get<0>(c.rows[0]) && !std::get<0>(c.rows[1]) && !std::get<0>(c.rows[2])));
}

// A row switched off with an empty quantity.
constexpr auto Off = std::make_tuple(false, "", dmGrams);
// Rows: only percentage rows add up, so 150 g plus 60% and 40% passes; the rows are checked before
// the tolerance, so a bad fats quantity is reported though 11 is also out of range; the tolerance
// is checked even when every row is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdoptingDietGoals,
    ::testing::Values(
        AdoptCase{"percentages_adding_to_100",
                  {{{true, "40", dmPercent}, {true, "30", dmPercent}, {true, "30", dmPercent}}},
                  "5",
                  ""},
        AdoptCase{"percentages_over_100",
                  {{{true, "40", dmPercent}, {true, "40", dmPercent}, {true, "30", dmPercent}}},
                  "5",
                  "The total sum of the percentages must be less than 100"},
        AdoptCase{"one_percentage_over_100",
                  {{Off, {true, "101", dmPercent}, Off}},
                  "5",
                  "Fats percentage must be less than 100"},
        AdoptCase{"grams_do_not_count_as_percent",
                  {{{true, "150", dmGrams}, {true, "60", dmPercent}, {true, "40", dmPercent}}},
                  "5",
                  ""},
        AdoptCase{
            "negative_quantity", {{{true, "-1", dmGrams}, Off, Off}}, "5", "Please enter a valid protein quantity"},
        AdoptCase{"no_number", {{Off, Off, {true, "lots", dmGrams}}}, "5", "Please enter a valid carbs quantity"},
        AdoptCase{"rows_before_the_tolerance",
                  {{Off, {true, "x", dmGrams}, Off}},
                  "11",
                  "Please enter a valid fats quantity"},
        AdoptCase{"tolerance_10_5",
                  {{{true, "100", dmGrams}, Off, Off}},
                  "10.5",
                  "Please provide a goal deviation allowance between 0% and 10%"},
        AdoptCase{"tolerance_0", {{{true, "100", dmGrams}, Off, Off}}, "0", ""},
        AdoptCase{
            "tolerance_empty", {{Off, Off, Off}}, "", "Please provide a goal deviation allowance between 0% and 10%"},
        AdoptCase{"every_row_off", {{Off, Off, Off}}, "5", ""},
        AdoptCase{"switched_off_rows_are_not_checked", {{{false, "junk", dmPercent}, Off, Off}}, "5", ""}),
    RowName());

TEST_F(DietGoalRecords, ThePerLbsGoalIsStoredPerKgAndShownPerLbsAgain)
{
    TUnitsScope units(msUS_Imperial, eKJ);
    // With no goal set the form opens with protein per kg, fats and carbs in percent, every row
    // off and a tolerance of "5".
    TDietGoalForm form = DietGoalFormFor(nullptr);
    EXPECT_EQ(form.Rows[dnProtein].Measurement, dmPerKg);
    EXPECT_EQ(form.Rows[dnFat].Measurement, dmPercent);
    EXPECT_EQ(form.Rows[dnCarbs].Measurement, dmPercent);
    EXPECT_FALSE(form.Rows[dnProtein].On);
    EXPECT_EQ(form.ToleranceText, QStringLiteral("5"));

    form.Rows[dnProtein] = {true, dqAtLeast, dmPerKg, QStringLiteral("2")};
    form.Rows[dnCarbs] = {true, dqAtMost, dmEnergy, QStringLiteral("4184")};
    form.ToleranceText = QStringLiteral("7.5");
    const TDietGoalAdoption result = CheckDietGoals(form);
    ASSERT_TRUE(result.Warning.isEmpty());
    ASSERT_EQ(result.Goals.size(), 2u);
    // The protein quantity typed as 2 per lbs is stored as 4.4 per kg, and 4184 kJ as 1000
    // calories.
    EXPECT_DOUBLE_EQ(result.Goals[0].Quantity, 4.4);
    EXPECT_DOUBLE_EQ(result.Goals[1].Quantity, 1000);
    EXPECT_EQ(result.Goals[1].ErrorAllowance, 7.5);
    AdoptDietGoals(result.Goals);

    // Reopening turns the stored values back: 4.4 per kg shows as "2.0" per lbs, 1000 calories as
    // "4184.0" kJ and the tolerance with two decimals.
    const TDietGoalForm reopened = DietGoalFormFor(LatestGoal());
    EXPECT_EQ(reopened.Rows[dnProtein], (TDietGoalRow{true, dqAtLeast, dmPerKg, QStringLiteral("2.0")}));
    EXPECT_EQ(reopened.Rows[dnCarbs], (TDietGoalRow{true, dqAtMost, dmEnergy, QStringLiteral("4184.0")}));
    EXPECT_FALSE(reopened.Rows[dnFat].On);
    EXPECT_EQ(reopened.ToleranceText, QStringLiteral("7.50"));

    // The nested scope is destroyed before units, so the settings return first to Imperial and
    // kilojoules and then to their values before the test.
    TUnitsScope comma(msMetric, eCalories, u',');
    EXPECT_EQ(DietGoalFormFor(LatestGoal()).Rows[dnProtein].QuantityText, QStringLiteral("4,4"));
}

TEST(DietGoalCaptions, FollowTheUsersUnits)
{
    {
        // The inner block restores the settings before the Imperial scope below takes over.
        TUnitsScope units(msMetric, eCalories);
        EXPECT_EQ(DietGoalMeasurementNames(), QStringList({QStringLiteral("grams"), QStringLiteral("calories"),
                                                           QStringLiteral("grams per kg"),
                                                           QStringLiteral("% of the calories")}));
    }
    TUnitsScope units(msUS_Imperial, eKJ);
    EXPECT_EQ(DietGoalMeasurementNames(), QStringList({QStringLiteral("grams"), QStringLiteral("kilojoules"),
                                                       QStringLiteral("grams per lbs"),
                                                       QStringLiteral("% of the kilojoules")}));
    // Each nutrient has two switch captions, the first for a row without goals and the second for
    // a row that sets one.
    EXPECT_EQ(DietGoalSwitchNames(dnCarbs),
              QStringList({QStringLiteral("No Carb Goals Set"), QStringLiteral("Set Carb Goals to")}));
    EXPECT_EQ(DietGoalSwitchNames(dnFat)[0], QStringLiteral("No Fats Goals Set"));
}
