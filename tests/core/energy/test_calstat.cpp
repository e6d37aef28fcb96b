/*
 * Tests the per-day energy record and the body formulas it relies on, in three groups. The first
 * checks the resting rate, energy per kilogram and the default activity table against fixed rows.
 * The second covers the record's XML form: which attributes are left out, the defaults used when
 * reading, and round trips through rendered text. The third uses the EnergyTest fixture's
 * weigh-ins and day records to check values that depend on the day, such as exercise energy,
 * balance terms, body fat, the activity coefficient and the range in which projections apply.
 */
#include "EnergyTestSupport.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

// ---------------------------------------------------------------------------
// Body formulas

struct FormulaRow
{
    // The name labels the row in test names and failure output. A bodyFat of -1 means unknown, and
    // the rmr and calsPerKg fields hold the expected results.
    const char *name;
    int age;
    int32_t sex;
    double height;
    double weight;
    double bodyFat;
    double rmr;
    int32_t calsPerKg;
};

// Makes GoogleTest print only the row's name instead of its bytes.
void PrintTo(const FormulaRow &row, std::ostream *os)
{
    *os << row.name;
}

class BodyFormulas : public ::testing::TestWithParam<FormulaRow>
{};

TEST_P(BodyFormulas, RestingRateAndEnergyPerKilogram)
{
    const FormulaRow &row = GetParam();
    // The two functions take weight, height and body fat in different orders.
    EXPECT_NEAR(CalcRMR(row.age, row.sex, row.bodyFat, row.height, row.weight), row.rmr, 1e-9);
    EXPECT_EQ(CalcCalsPerKg(row.age, row.sex, row.weight, row.height, row.bodyFat), row.calsPerKg);
}

INSTANTIATE_TEST_SUITE_P(Rows, BodyFormulas,
                         ::testing::Values(FormulaRow{"man_80kg_fat_unknown", 30, 0, 180, 80, -1, 1781.6, 5051},
                                           FormulaRow{"man_80kg_20pct_fat", 30, 0, 180, 80, 20, 1767.0, 5186},
                                           FormulaRow{"woman_60kg_fat_unknown", 30, 1, 165, 60, -1, 1322.05, 5179},
                                           FormulaRow{"woman_60kg_30pct_fat", 30, 1, 165, 60, 30, 1299.625, 5363},
                                           FormulaRow{"man_45_years_95_5kg", 45, 0, 175, 95.5, -1, 1831.395, 5964},
                                           // A fat mass of -10.4 kg leaves Forbes' rule without an answer.
                                           FormulaRow{"absurd_fat_mass", 30, 0, 180, 80, -13, 2052.12,
                                                      DefaultCalsPerKg}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DefaultActivity, TableBySexAndLevel)
{
    // The table holds floats, so each entry is compared exactly with a float literal. The first
    // index is the sex (0 for a man, as in the rows above) and the second is the level 0..2.
    EXPECT_EQ(DefaultAC(0, 0), 1.395f);
    EXPECT_EQ(DefaultAC(0, 1), 1.602f);
    EXPECT_EQ(DefaultAC(0, 2), 1.89f);
    EXPECT_EQ(DefaultAC(1, 0), 1.404f);
    EXPECT_EQ(DefaultAC(1, 1), 1.476f);
    EXPECT_EQ(DefaultAC(1, 2), 1.638f);
}

// ---------------------------------------------------------------------------
// Stored form

std::unique_ptr<XMLNode> Reparse(const XMLNode &x)
{
    // Round trips go through the rendered text, so the number formatting and escaping are tested
    // too.
    return XMLNode::Parse(x.Render());
}

std::unique_ptr<XMLNode> SCal(std::initializer_list<std::pair<const char *, const char *>> attrs)
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SCal"));
    for (const auto &[key, value] : attrs)
        x->AddAttr(QString::fromLatin1(key), QString::fromLatin1(value));
    return x;
}

TEST(CalStatStoredForm, EnergyIsLeftOutWhenTheMacronutrientsGiveIt)
{
    TCalStat r;
    // The macronutrients give (100 + 200) × 4 + 50 × 9 + 10 × 7 = 1720. E is read as that sum and
    // is not written while it equals it. Fi is written even when it is 0.
    r.CopyFromXML(*SCal({{"P", "100"}, {"F", "50"}, {"C", "200"}, {"A", "10"}, {"AC", "1.5"}, {"PW", "80"}}));
    EXPECT_DOUBLE_EQ(r.E, 300 * 4 + 50 * 9 + 10 * 7);
    EXPECT_EQ(r.Fi, 0);
    auto x = r.CopyToXML();
    EXPECT_EQ(x->FindAttr(u"E"), nullptr);
    EXPECT_NE(x->FindAttr(u"Fi"), nullptr);

    // Once E differs from the sum, it is written and read back as 1800.
    r.E = 1800;
    x = r.CopyToXML();
    ASSERT_NE(x->FindAttr(u"E"), nullptr);
    TCalStat back;
    back.CopyFromXML(*Reparse(*x));
    EXPECT_EQ(back.E, 1800);
}

TEST(CalStatStoredForm, EnergyPerKilogramDefaults)
{
    // CKG values of zero, negative or empty become 7700, and a positive value is kept.
    const std::pair<const char *, int32_t> cases[] = {{"0", 7700}, {"-40", 7700}, {"", 7700}, {"6123", 6123}};
    for (const auto &[text, expected] : cases) {
        TCalStat r;
        r.CopyFromXML(
            *SCal({{"P", "0"}, {"F", "0"}, {"C", "0"}, {"A", "0"}, {"AC", "0"}, {"PW", "-1"}, {"CKG", text}}));
        EXPECT_EQ(r.CalsPerKg, expected) << text;
    }
    TCalStat absent;
    absent.CalsPerKg = 1;
    // A missing CKG replaces the earlier value of 1 with 7700.
    absent.CopyFromXML(*SCal({{"P", "0"}, {"F", "0"}, {"C", "0"}, {"A", "0"}, {"AC", "0"}, {"PW", "-1"}}));
    EXPECT_EQ(absent.CalsPerKg, 7700);
}

TEST(CalStatStoredForm, FurtherNutrients)
{
    TCalStat r;
    // O holds the EN values separated by colons. Missing positions read as 0.
    r.CopyFromXML(*SCal({{"P", "0"}, {"F", "0"}, {"C", "0"}, {"A", "0"}, {"AC", "0"}, {"PW", "-1"}, {"O", "1.5:2"}}));
    EXPECT_EQ(r.EN, (std::array<double, 6>{1.5, 2, 0, 0, 0, 0}));

    TCalStat zero;
    EXPECT_EQ(zero.CopyToXML()->FindAttr(u"O"), nullptr);

    // Numbers are written in short form (1e-07, 123456.789) and read back exactly, including 2/3.
    // If every value is zero, O is left out.
    zero.EN = {0.1, 1e-7, 123456.789, 0, -3.25, 2.0 / 3.0};
    auto x = zero.CopyToXML();
    ASSERT_NE(x->FindAttr(u"O"), nullptr);
    EXPECT_EQ(x->GetAttrS(u"O").left(24), QStringLiteral("0.1:1e-07:123456.789:0:-"));
    TCalStat back;
    back.CopyFromXML(*Reparse(*x));
    EXPECT_EQ(back.EN, zero.EN);

    TCalStat bad;
    // A part that is not a number makes the whole record throw EInvalidXMLFile.
    EXPECT_THROW(bad.CopyFromXML(
                     *SCal({{"P", "0"}, {"F", "0"}, {"C", "0"}, {"A", "0"}, {"AC", "0"}, {"PW", "-1"}, {"O", "1:x"}})),
                 EInvalidXMLFile);
}

TEST(CalStatStoredForm, RoundTripWithExerciseEntries)
{
    TCalStat r;
    r.E = 2345.5;
    r.P = 120.25;
    r.F = 70;
    r.C = 250.5;
    r.A = 12;
    r.Fi = 31.5;
    r.AC = 1.6625f;
    r.CalsPerKg = 6111;
    r.PW = 81.234567;
    // Each exercise entry holds five values. The second name has a non-ASCII letter and XML markup
    // characters, and it must survive the rendering.
    r.SECE.push_back(std::make_unique<TSECERec>(TSECERec{0.75, QStringLiteral("Running, 6 mph"), 9.8f, 45, 0}));
    r.SECE.push_back(std::make_unique<TSECERec>(TSECERec{0.25, QStringLiteral("Légs & <back>"), 6.0f, 70, 2}));

    const auto x = r.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SCal"));
    ASSERT_EQ(x->Children.size(), 2u);
    EXPECT_EQ(x->Children[0]->Name, QStringLiteral("SECE"));

    TCalStat back;
    back.CopyFromXML(*Reparse(*x));
    EXPECT_EQ(back.E, r.E);
    EXPECT_EQ(back.P, r.P);
    EXPECT_EQ(back.F, r.F);
    EXPECT_EQ(back.C, r.C);
    EXPECT_EQ(back.A, r.A);
    EXPECT_EQ(back.Fi, r.Fi);
    EXPECT_EQ(back.AC, r.AC);
    EXPECT_EQ(back.CalsPerKg, r.CalsPerKg);
    EXPECT_EQ(back.PW, r.PW);
    ASSERT_EQ(back.SECE.size(), 2u);
    EXPECT_EQ(*back.SECE[0], *r.SECE[0]);
    EXPECT_EQ(*back.SECE[1], *r.SECE[1]);

    // Every child is an entry, whatever its name; each needs all five values.
    auto renamed = Reparse(*x);
    renamed->Children[1]->Name = QStringLiteral("Other");
    back.CopyFromXML(*renamed);
    EXPECT_EQ(back.SECE.size(), 2u);
    // Dropping its last attribute leaves the entry with four values, so reading throws. A record
    // without PW throws too.
    renamed->Children[1]->Attrs.removeLast();
    EXPECT_THROW(back.CopyFromXML(*renamed), EInvalidXMLFile);
    EXPECT_THROW(back.CopyFromXML(*SCal({{"P", "0"}, {"F", "0"}, {"C", "0"}, {"A", "0"}, {"AC", "0"}})),
                 EInvalidXMLFile);
}

// Entries of type 0 are not workouts, and the workouts are numbered 1, 2, 3 by type. Removing
// workout 2 ("arms") shifts swim from 3 down to 2. Asking for 0 removes nothing.
TEST(CalStatEntries, DeletingAWorkoutRenumbersTheLaterOnes)
{
    TCalStat r;
    const auto add = [&r](const char *name, int32_t type) {
        r.SECE.push_back(std::make_unique<TSECERec>(TSECERec{0.5, QString::fromLatin1(name), 6, 30, type}));
    };
    add("walk", 0);
    add("legs", 1);
    add("run", 0);
    add("arms", 2);
    add("swim", 3);
    r.RemoveWorkoutEntry(2);
    QStringList left;
    for (const auto &e : r.SECE)
        left << QStringLiteral("%1:%2").arg(e->secName).arg(e->secType);
    EXPECT_EQ(left.join(u' '), QStringLiteral("walk:0 legs:1 run:0 swim:2"));
    r.RemoveWorkoutEntry(0); // not a workout position: nothing goes
    EXPECT_EQ(r.SECE.size(), 4u);
}

// ---------------------------------------------------------------------------
// Per-day values

using CalStatDay = EnergyTest;

TEST_F(CalStatDay, ExerciseAboveRestOnly)
{
    TCalStat &r = Cal(Today());
    // Only METs above 1.2 count: sitting at 1.2 gives 0, and rowing gives (8 - 1.2) × 30 = 204
    // MET-minutes.
    r.SECE.push_back(std::make_unique<TSECERec>(TSECERec{0.5, QStringLiteral("Sitting"), 1.2f, 600, 0}));
    EXPECT_EQ(r.GetSECE(), 0);
    r.SECE.push_back(std::make_unique<TSECERec>(TSECERec{0.5, QStringLiteral("Rowing"), 8.0f, 30, 0}));
    // Without a projected weight the rate is 1 kcal per MET-minute (as for RMR = 1440).
    EXPECT_NEAR(r.GetSECE(), 204, 1e-9);
    r.PW = 80;
    // With 80 kg the rate scales with the RMR, 1781.6 / 1440 per MET-minute. GetSECEPW(-1) uses no
    // weight, giving 204, and PW itself is left unchanged.
    EXPECT_NEAR(r.GetSECE(), 204 * 1781.6 / 1440, 1e-9);
    EXPECT_NEAR(r.GetSECEPW(-1), 204, 1e-9);
    EXPECT_EQ(r.PW, 80);
}

TEST_F(CalStatDay, BalanceTerms)
{
    AddWeighIn(Today() - 30, 80);
    TCalStat &r = Cal(Today());
    r.PW = 80;
    r.AC = 1.602f;
    r.E = 3000;
    r.SECE.push_back(std::make_unique<TSECERec>(TSECERec{0.5, QStringLiteral("Rowing"), 8.0f, 30, 0}));
    // TEF is 10 % of E (300) and PAL is R × (AC - 1). The balance is E minus R × AC, TEF and the
    // exercise.
    const double R = 1781.6;
    const double sece = 204 * R / 1440;
    EXPECT_NEAR(r.GetRMR(), R, 1e-9);
    EXPECT_NEAR(r.GetTEF(), 300, 1e-9);
    EXPECT_NEAR(r.GetPAL(), R * (double(1.602f) - 1), 1e-9);
    // RMR + PAL + TEF + exercise: 1781.6 + 1072.5231966... + 300 + 252.3933...
    EXPECT_NEAR(r.GetTDEE(), 3406.516529935201, 1e-9);
    EXPECT_NEAR(r.GetCalBalance(), 3000 - (R * double(1.602f) + 300 + sece), 1e-9);
    // At 70 kg the RMR is 99.9 lower, which is 9.99 kcal per kg. The record's own PW stays at 80.
    EXPECT_NEAR(r.GetTDEEPW(70), (R - 99.9) * double(1.602f) + 300 + 204 * (R - 99.9) / 1440, 1e-9);
    EXPECT_EQ(r.PW, 80);

    // A coefficient below 1 counts in TDEE while PAL reads 0.
    r.AC = 0.9f;
    // PAL stops at 0 rather than going negative, but TDEE still uses 0.9.
    EXPECT_EQ(r.GetPAL(), 0);
    EXPECT_NEAR(r.GetTDEE(), R * double(0.9f) + 300 + sece, 1e-9);

    // No food reported: the day counts as balanced.
    r.E = 0;
    EXPECT_EQ(r.GetCalBalance(), 0);

    // Without a projected weight nothing but the exercise can be computed.
    r.E = 3000;
    r.PW = -1;
    EXPECT_EQ(r.GetRMR(), -1);
    EXPECT_EQ(r.GetPAL(), -1);
    EXPECT_EQ(r.GetTDEE(), -1);
    EXPECT_EQ(r.GetCalBalance(), 0);
    r.PW = 80;
    // An unset coefficient of 0 gives a PAL of -1, not 0.
    r.AC = 0;
    EXPECT_EQ(r.GetPAL(), -1);
}

TEST_F(CalStatDay, MissingCoefficientIsFilledInsideTheProjectionRange)
{
    AddWeighIn(Today() - 30, 80);
    // The weigh-in 30 days back, with a record whose PW matches it, anchors the projection range.
    Cal(Today() - 30).PW = 80;
    Cal(Today() - 30).AC = 1.75f;
    GetDatedRecord(TCalStat::Kind, Today() - 30)->Save();

    // Before the anchor: no TDEE, and the coefficient stays unset.
    TCalStat &before = Cal(Today() - 31);
    before.PW = 80;
    EXPECT_EQ(before.GetTDEE(), -1);
    EXPECT_EQ(before.AC, 0);
    EXPECT_EQ(before.GetCalBalance(), 0);

    // Inside: the coefficient of the newest weigh-in's day, saved at once;
    // evaluated at a simulated weight, the stored record keeps its own.
    TCalStat &day = Cal(Today() - 2);
    day.PW = 79;
    day.E = 2500;
    const double balance = day.GetCalBalancePW(75);
    EXPECT_EQ(day.AC, 1.75f);
    EXPECT_EQ(day.PW, 79);
    // 2500 - (RMR 1731.65 at 75 kg x 1.75 + TEF 250)
    EXPECT_NEAR(balance, -780.3875, 1e-9);
    CommitAll();
    // After reopening, the filled-in coefficient and the record's own PW are still there.
    Reopen();
    ASSERT_NE(FindCal(Today() - 2), nullptr);
    EXPECT_EQ(FindCal(Today() - 2)->AC, 1.75f);
    EXPECT_EQ(FindCal(Today() - 2)->PW, 79);

    // Saving a record fills it in as well, while its stored form alone
    // changes nothing; a newest weigh-in day without a record gives the
    // default of the user's sex and activity level.
    AddWeighIn(Today() - 1, 79);
    TCalStat &today = Cal(Today());
    today.PW = 79;
    EXPECT_EQ(today.CopyToXML()->GetAttrF(u"AC"), 0);
    EXPECT_EQ(today.AC, 0);
    GetDatedRecord(TCalStat::Kind, Today())->Save();
    // The newest weigh-in is now a day back and has no record, so 1.602 is taken: the default for
    // a man at level 1.
    EXPECT_EQ(today.AC, 1.602f);
}

TEST_F(CalStatDay, AgeInWholeYears)
{
    // Ages are whole years. The sign of the distance from the birth date is dropped, so a day
    // before birth still gives a positive age.
    EXPECT_EQ(AgeOn(Day(2025, 6, 15)), 30);
    EXPECT_EQ(AgeOn(Day(2025, 1, 1)), 30);
    EXPECT_EQ(AgeOn(Day(2024, 12, 31)), 29);
    EXPECT_EQ(AgeOn(Day(1993, 12, 1)), 1); // the distance, either way
    EXPECT_EQ(AgeOn(Day(1994, 1, 1)), 0);
}

TEST_F(CalStatDay, BodyFatFollowsTheGoverningWeighIn)
{
    AddWeighIn(Today() - 20, 90, 25);
    AddWeighIn(Today() - 10, 80, 20);
    Cal(Today() - 5).PW = 78;
    Cal(Today() - 10).PW = 80;
    Cal(Today() - 15).PW = 88;

    // Lean mass takes a third of the change, fat 0.6777...
    EXPECT_NEAR(BodyFatOn(Today() - 5), 18.780279137488012, 1e-9);
    EXPECT_NEAR(BodyFatOn(Today() - 10), 20, 1e-4);
    EXPECT_NEAR(Cal(Today() - 5).GetRMR(), 1750.0049285458012, 1e-9);
    const double fat = 22.5 - 2 * 0.67777777;
    const double lean = 67.5 - 2 * 0.333333;
    // For day -15 the weigh-in 20 days back governs: 90 kg at 25 % gives 22.5 fat and 67.5 lean,
    // and the weight falls 2 kg.
    EXPECT_NEAR(BodyFatOn(Today() - 15), fat / (fat + lean) * 100, 1e-9);

    EXPECT_EQ(BodyFatOn(Today() - 21), -1); // before the first weigh-in
    EXPECT_EQ(BodyFatOn(Today() + 1), -1);  // after today
    // Without a projected weight there is no body fat.
    Cal(Today() - 4).PW = -1;
    EXPECT_EQ(BodyFatOn(Today() - 4), -1);

    // Only the governing weigh-in counts: one without body fat gives none.
    AddWeighIn(Today() - 3, 79);
    Cal(Today() - 2).PW = 79;
    EXPECT_EQ(BodyFatOn(Today() - 2), -1);
    // With no body fat known, the RMR uses the formula for unknown fat.
    EXPECT_NEAR(Cal(Today() - 2).GetRMR(), CalcRMR(30, 0, -1, 180, 79), 1e-9);
}

TEST_F(CalStatDay, CurrentActivityCoefficient)
{
    // The coefficient is taken from the record on the newest weigh-in day not after today. With no
    // such weigh-in or record, the default 1.602 is used, and the record 3 days ahead is never
    // read.
    EXPECT_EQ(CurrentAC(), 1.602f); // no weigh-in at all
    AddWeighIn(Today() + 3, 80);
    EXPECT_EQ(CurrentAC(), 1.602f); // only a future one
    AddWeighIn(Today() - 3, 80);
    EXPECT_EQ(CurrentAC(), 1.602f); // its day has no energy record
    Cal(Today() - 3).AC = 1.9f;
    Cal(Today() + 3).AC = 2.5f;
    EXPECT_EQ(CurrentAC(), 1.9f);
}

TEST_F(CalStatDay, ProjectionRange)
{
    EXPECT_FALSE(InProjectionRange(Today()));
    AddWeighIn(Today() - 60, 82);
    AddWeighIn(Today() - 40, 80);
    AddWeighIn(Today() - 20, 79); // too recent to anchor
    AddWeighIn(Today() + 2, 79);  // future
    // No record confirms a weigh-in: the oldest one anchors.
    EXPECT_TRUE(InProjectionRange(Today() - 60));
    EXPECT_FALSE(InProjectionRange(Today() - 61));

    Cal(Today() - 40).PW = 80.0005;
    Cal(Today() - 20).PW = 79;
    EXPECT_FALSE(InProjectionRange(Today() - 41));
    // A PW within 0.0005 of the weigh-in counts as a match. The range then runs from the newest
    // matching weigh-in's day to the end of today.
    EXPECT_TRUE(InProjectionRange(Today() - 40));
    EXPECT_TRUE(InProjectionRange(Today() + 0.75));
    EXPECT_FALSE(InProjectionRange(Today() + 1));

    // A record that disagrees with its weigh-in does not anchor.
    Cal(Today() - 40).PW = 80.002;
    // 0.002 off is no match, so the anchor falls back to the oldest weigh-in.
    EXPECT_TRUE(InProjectionRange(Today() - 60));
    // Twenty-one days back is far enough.
    AddWeighIn(Today() - 21, 79.5);
    Cal(Today() - 21).PW = 79.5;
    EXPECT_FALSE(InProjectionRange(Today() - 22));
    EXPECT_TRUE(InProjectionRange(Today() - 21));
}

} // namespace
