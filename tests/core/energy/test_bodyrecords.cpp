/*
 * Tests body records: measurements, training phases and daily recovery ratings. The stored-form
 * tests build or render XML nodes and read them back, showing which attributes are written, which
 * may be missing and which make a read throw EInvalidXMLFile. The replace tests hand a whole list
 * to ReplaceMeasurements, ReplacePhases or ReplaceRecovery, then call Reopen so that
 * CopyMeasurements, CopyPhases or CopyRecovery read from the folder rather than memory. A
 * parameterised table pins GetRecScore to worked values, including the cases that yield no score.
 */
#include "EnergyTestSupport.h"

#include "core/energy/MeasureStat.h"
#include "core/energy/PhasesStat.h"
#include "core/energy/RecoveryStat.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

// ---------------------------------------------------------------------------
// Measurements

TEST(MeasureStatStoredForm, OnlyMeasuredValuesAreWritten)
{
    XMLNode x(QStringLiteral("SMeasurements"));
    x.AddAttrF(QStringLiteral("Waist"), 84.5);
    // An empty attribute reads as -1, the same as a missing one, and a -1 value is not written
    // back out.
    x.AddAttr(QStringLiteral("Neck"), QString());
    TMeasureStat m;
    m.CopyFromXML(x);
    EXPECT_EQ(m.Waist, 84.5);
    EXPECT_EQ(m.Neck, -1);
    EXPECT_EQ(m.RCalf, -1);
    EXPECT_FALSE(m.Empty());
    const auto out = m.CopyToXML();
    ASSERT_EQ(out->Attrs.size(), 1);
    EXPECT_EQ(out->Attrs[0].Key, QStringLiteral("Waist"));

    TMeasureStat all;
    double v = 20;
    // Fills all 13 fields with 21.5, 23, 24.5 and so on. Distinct values let a swapped field show
    // up after the round trip.
    for (double *field : {&all.Neck, &all.Shoulders, &all.Chest, &all.LBiceps, &all.RBiceps, &all.LForeArm,
                          &all.RForeArm, &all.Waist, &all.Hips, &all.LThigh, &all.RThigh, &all.LCalf, &all.RCalf})
        *field = v += 1.5;
    const auto full = all.CopyToXML();
    EXPECT_EQ(full->Attrs.size(), 13);
    EXPECT_EQ(full->GetAttrF(u"LForearm"), all.LForeArm);
    // The stored attribute is spelled LForearm, unlike the field name, so the lookup by the field
    // spelling finds nothing.
    EXPECT_EQ(full->FindAttr(u"LForeArm"), nullptr);
    TMeasureStat back;
    back.CopyFromXML(*XMLNode::Parse(full->Render()));
    EXPECT_EQ(back.RForeArm, all.RForeArm);
    EXPECT_EQ(back.RCalf, all.RCalf);
    EXPECT_EQ(back.Neck, all.Neck);
    EXPECT_TRUE(TMeasureStat().Empty());
}

using BodyRecords = EnergyTest;

TEST_F(BodyRecords, MeasurementsReplaceDropsEmptyEntries)
{
    TMeasureStat a;
    a.MDate = Today() - 7;
    a.Waist = 90;
    TMeasureStat empty;
    empty.MDate = Today() - 3;
    TMeasureStat b;
    b.MDate = Today();
    b.Neck = 40;
    b.Hips = 100;
    // The entry with no measured value is dropped on save, leaving two of the three.
    ReplaceMeasurements({a, empty, b});
    Reopen();

    QList<TMeasureStat> list = CopyMeasurements();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].MDate, Today() - 7);
    EXPECT_EQ(list[0].Waist, 90);
    EXPECT_EQ(list[1].MDate, Today());
    EXPECT_EQ(list[1].Hips, 100);
    // Copies come back without a parent, so editing them leaves the stored records alone until the
    // next replace.
    EXPECT_EQ(list[1].Parent, nullptr);

    list.removeFirst();
    list[0].MDate = Today() - 1; // moved to another day
    // Replacing with the shortened list deletes the first entry and moves the second, so the list
    // stands for the whole set, not for additions.
    ReplaceMeasurements(list);
    Reopen();
    list = CopyMeasurements();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].MDate, Today() - 1);
    EXPECT_EQ(list[0].Neck, 40);
}

// ---------------------------------------------------------------------------
// Phases

TEST_F(BodyRecords, PhasesRoundTrip)
{
    TPhaseStat bulk;
    bulk.StartDate = Today() - 100;
    bulk.EndDate = Today() - 10;
    bulk.PhaseColor = 0x0000FF; // red
    bulk.PhaseName = QStringLiteral("Bulking Phase");
    // The notes hold XML special characters, so they must survive escaping on render and parsing
    // on load.
    bulk.PhaseNotes = QStringLiteral("+3 kg <lean> & strong");
    TPhaseStat oneDay;
    oneDay.StartDate = Today();
    oneDay.EndDate = Today();
    oneDay.PhaseColor = int32_t(0xFF000005); // a system colour
    oneDay.PhaseName = QStringLiteral("Test day");
    // Passed out of order, yet read back with the earlier start first.
    ReplacePhases({oneDay, bulk});
    Reopen();

    const QList<TPhaseStat> list = CopyPhases();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].StartDate, bulk.StartDate);
    EXPECT_EQ(list[0].EndDate, bulk.EndDate);
    EXPECT_EQ(list[0].PhaseColor, bulk.PhaseColor);
    EXPECT_EQ(list[0].PhaseName, bulk.PhaseName);
    EXPECT_EQ(list[0].PhaseNotes, bulk.PhaseNotes);
    // A value with the high byte set must come back unchanged, not clipped or sign-mangled.
    EXPECT_EQ(list[1].PhaseColor, int32_t(0xFF000005));
    EXPECT_EQ(list[1].EndDate, list[1].StartDate);

    ReplacePhases({});
    Reopen();
    EXPECT_TRUE(CopyPhases().isEmpty());
}

TEST(PhaseStatStoredForm, NotesAreOptionalTheRestRequired)
{
    XMLNode x(QStringLiteral("SPhase"));
    x.AddAttrI(QStringLiteral("PColor"), PhaseColorNone);
    x.AddAttrF(QStringLiteral("PEndDate"), 46000);
    x.AddAttr(QStringLiteral("PName"), QStringLiteral("Cutting Phase"));
    TPhaseStat p;
    p.PhaseNotes = QStringLiteral("old");
    p.CopyFromXML(x);
    // A missing PNotes clears the earlier value rather than keeping "old".
    EXPECT_EQ(p.PhaseNotes, QString());
    EXPECT_EQ(p.PhaseColor, PhaseColorNone);
    // Removes PName, the last attribute added, after which the read throws.
    x.Attrs.removeLast();
    EXPECT_THROW(p.CopyFromXML(x), EInvalidXMLFile);
}

// ---------------------------------------------------------------------------
// Recovery

struct ScoreRow
{
    const char *name;
    double hours;
    // -1 marks a rating or hours value as not given.
    int32_t colds, sleep, apetite, pulse, energy, performance, desire;
    double score;
};

// Makes gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const ScoreRow &row, std::ostream *os)
{
    *os << row.name;
}

class RecoveryScores : public ::testing::TestWithParam<ScoreRow>
{};

TEST_P(RecoveryScores, Score)
{
    const ScoreRow &row = GetParam();
    TRecoveryStat r;
    r.HoursSlept = row.hours;
    r.RColds = row.colds;
    r.RSleep = row.sleep;
    r.RApetite = row.apetite;
    r.RPulse = row.pulse;
    r.REnergy = row.energy;
    r.RPerformance = row.performance;
    r.RDesire = row.desire;
    // -1 stands for no score at all, so it is compared exactly.
    if (row.score == -1)
        EXPECT_EQ(r.GetRecScore(), -1);
    else
        EXPECT_NEAR(r.GetRecScore(), row.score, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RecoveryScores,
    ::testing::Values(ScoreRow{"normal_day", 7.5, -1, 1, 1, 1, 1, 1, 1, 4.0796},
                      ScoreRow{"pulse_unknown", 7.5, -1, 1, 1, 0, 1, 1, 1, 4.0160},
                      ScoreRow{"long_sleep_counts_as_9_5", 12, -1, 0, 0, 1, 0, 0, 0, 5},
                      ScoreRow{"negative_hours_count_as_0", -3, -1, 0, 0, 1, 0, 0, 0, 5 - std::sqrt(40.111111 / 8)},
                      ScoreRow{"colds", 9.5, 2, 0, 0, 1, 0, 0, 0, 5 - std::sqrt(4.0 / 8)},
                      ScoreRow{"worst", 0, 2, 4, 4, 4, 4, 4, 4, 5 - std::sqrt((40.111111 + 4 + 5 * 16 + 9) / 8)},
                      ScoreRow{"hours_not_given", -1, -1, 1, 1, 1, 1, 1, 1, -1},
                      ScoreRow{"desire_not_given", 8, -1, 1, 1, 1, 1, 1, -1, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecoveryStoredForm, WakeUpTimeDefaultsToHalfPastSix)
{
    TRecoveryStat r;
    r.HoursSlept = 7.25;
    r.RColds = 2;
    r.RSleep = 0;
    r.RApetite = 1;
    r.RPulse = 2;
    r.REnergy = 3;
    r.RPerformance = 4;
    r.RDesire = -1;
    r.RWakeUpTime = 7.0 / 24;
    auto x = r.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SRecovery"));
    // All nine values are written, including the desire rating of -1.
    EXPECT_EQ(x->Attrs.size(), 9);
    TRecoveryStat back;
    back.CopyFromXML(*XMLNode::Parse(x->Render()));
    EXPECT_EQ(back.HoursSlept, 7.25);
    EXPECT_EQ(back.RColds, 2);
    EXPECT_EQ(back.RPulse, 2);
    EXPECT_EQ(back.RPerformance, 4);
    EXPECT_EQ(back.RDesire, -1);
    EXPECT_NEAR(back.RWakeUpTime, 7.0 / 24, 1e-12);

    // The wake-up time is the last attribute. Without it the read falls back to 6:30 instead of
    // keeping the 7:00 already in the reused object.
    x->Attrs.removeLast();
    back.CopyFromXML(*x);
    EXPECT_EQ(DayNumberToTime(back.RWakeUpTime), QTime(6, 30));
    // Dropping one more attribute makes the read throw, so the remaining attributes are required.
    x->Attrs.removeLast();
    EXPECT_THROW(back.CopyFromXML(*x), EInvalidXMLFile);
}

TEST_F(BodyRecords, RecoveryReplaceDropsEmptyEntries)
{
    TRecoveryStat rated;
    rated.RDate = Today() - 1;
    rated.HoursSlept = 8;
    rated.RSleep = 1;
    TRecoveryStat nothing;
    nothing.RDate = Today();
    EXPECT_TRUE(nothing.Empty());
    nothing.RWakeUpTime = 0.25; // a wake-up time alone counts as something here
    EXPECT_FALSE(nothing.Empty());
    TRecoveryStat blank;
    blank.RDate = Today() - 2;
    // The blank entry is dropped. The entry holding only a wake-up time is kept, and the list
    // comes back sorted by date.
    ReplaceRecovery({blank, rated, nothing});
    Reopen();

    const QList<TRecoveryStat> list = CopyRecovery();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].RDate, Today() - 1);
    EXPECT_EQ(list[0].HoursSlept, 8);
    EXPECT_EQ(list[0].RSleep, 1);
    // Ratings never set read back as -1.
    EXPECT_EQ(list[0].RApetite, -1);
    EXPECT_EQ(list[1].RDate, Today());
    EXPECT_EQ(list[1].RWakeUpTime, 0.25);
}

} // namespace
