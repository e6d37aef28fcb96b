// The editing rules of the measurements, phases and recovery screens.
#include "EnergyTestSupport.h"

#include "core/energy/MeasurementsModel.h"
#include "core/energy/PhasesModel.h"
#include "core/energy/RecoveryModel.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Sets only the day and the waist girth, so every other measure keeps whatever the default of
// TMeasureStat is.
TMeasureStat Measured(double day, double waist)
{
    TMeasureStat m;
    m.MDate = day;
    m.Waist = waist;
    return m;
}

// One text per cell of the measurements screen, indexed by field position (0 is the neck, 3 the
// waist, 12 the right calf). Cells left out stay as null strings, and StoreTyped reads those as
// "no value". Indices must lie in 0..12.
std::array<QString, 13> Typed(std::initializer_list<std::pair<int, const char *>> cells)
{
    std::array<QString, 13> texts;
    for (const auto &[i, text] : cells)
        texts[size_t(i)] = QString::fromLatin1(text);
    return texts;
}

TEST(MeasureTexts, UnitsRoundingAndChanges)
{
    TUnitsScope units(msMetric, eCalories);
    EXPECT_EQ(MeasureText(-1, false), QString());
    // The second argument asks for inches: 38.1 / 2.54 = 15. Metric text keeps two decimals, so
    // 81.256 shows as 81.26.
    EXPECT_EQ(MeasureText(38.1, true), u"15");
    EXPECT_EQ(MeasureText(81.256, false), u"81.26");
    // The change is the first value minus the second, with a "+" for gains: 82 - 80.5 = +1.5, and
    // (80 - 82.54) / 2.54 = -1 in. A -1 on either side means "not measured" and gives no text.
    EXPECT_EQ(MeasureChangeText(82, 80.5, false), u"+1.5");
    EXPECT_EQ(MeasureChangeText(80, 82.54, true), u"-1");
    EXPECT_EQ(MeasureChangeText(80, 80, false), u"0");
    EXPECT_EQ(MeasureChangeText(-1, 80, false), QString());
    EXPECT_EQ(MeasureChangeText(80, -1, false), QString());
    // While typing: numbers above 0 and up to 250 cm only.
    EXPECT_EQ(TypedChangeText(QStringLiteral("81"), 80, false), u"+1");
    EXPECT_EQ(TypedChangeText(QStringLiteral("251"), 80, false), QString());
    EXPECT_EQ(TypedChangeText(QStringLiteral("abc"), 80, false), QString());
    EXPECT_EQ(TypedChangeText(QStringLiteral("0"), 80, false), QString());
    // A cell showing its stored value: the change of the stored value, past
    // 250 cm too and to the stored precision; a cell typed in: the typed rule.
    EXPECT_EQ(CellChangeText(QStringLiteral("260"), 260, 255, false), u"+5");
    // "80" is how the stored 80.004 is shown, so the stored values are used: 80.004 - 79.996 =
    // 0.008, which is +0.01. In the next row "81" differs from the shown text and is taken as
    // typed: 81 - 79.996 = 1.004, which is +1.
    EXPECT_EQ(CellChangeText(QStringLiteral("80"), 80.004, 79.996, false), u"+0.01");
    EXPECT_EQ(CellChangeText(QStringLiteral("81"), 80.004, 79.996, false), u"+1");
    EXPECT_EQ(CellChangeText(QStringLiteral("260.5"), 260, 255, false), QString());
    EXPECT_EQ(CellChangeText(QString(), -1, 80, false), QString());

    // Each case gives the text, whether it is in inches, and the expected validity, emptiness and
    // centimetres (-1 when there is none). ReadMeasure accepts values below 300 cm, so 118.2 in =
    // 300.228 cm is refused. Text made only of blanks counts as empty. "1O" ends in a letter, not
    // a digit.
    const struct
    {
        const char *text;
        bool imperial, valid, empty;
        double cm;
    } cases[] = {
        {"", false, true, true, -1},          {"  ", true, true, true, -1},     {"15", true, true, false, 38.1},
        {"299.9", false, true, false, 299.9}, {"300", false, false, false, -1}, {"118.2", true, false, false, -1},
        {"0", false, false, false, -1},       {"-3", false, false, false, -1},  {"1O", false, false, false, -1},
    };
    for (const auto &c : cases) {
        const TTypedMeasure t = ReadMeasure(QString::fromLatin1(c.text), c.imperial);
        EXPECT_EQ(t.Valid, c.valid) << c.text;
        EXPECT_EQ(t.Empty, c.empty) << c.text;
        EXPECT_NEAR(t.Cm, c.cm, 1e-9) << c.text;
    }
}

TEST(MeasurementsModel, OpensOnTheDayAddingAnEntryWhenMissing)
{
    const double d = Day(2025, 5, 10);
    // No entry exists on d, so one is added, and the entries are sorted to d-3, d, d+2. The
    // previous entry is the one just before the current one, here the d-3 entry with waist 84.
    TMeasurementsModel model({Measured(d + 2, 80), Measured(d - 3, 84)}, d);
    ASSERT_EQ(model.Entries().size(), 3);
    EXPECT_EQ(model.Current(), 1); // sorted oldest first, the new one in the middle
    EXPECT_EQ(model.CurrentEntry()->MDate, d);
    EXPECT_TRUE(model.CurrentEntry()->Empty());
    EXPECT_EQ(model.PreviousEntry()->Waist, 84);

    // d + 0.5 falls inside day d, so the existing entry is opened and none is added. With one
    // entry there is no previous one.
    TMeasurementsModel onExisting({Measured(d, 80)}, d + 0.5);
    EXPECT_EQ(onExisting.Entries().size(), 1);
    EXPECT_EQ(onExisting.Current(), 0);
    EXPECT_EQ(onExisting.PreviousEntry(), nullptr);
}

TEST(MeasurementsModel, NewEntryStepsBackToAFreeDay)
{
    const double today = Day(2025, 6, 15);
    TMeasurementsModel model({Measured(today, 80), Measured(today - 1, 81), Measured(today - 5, 82)}, today);
    // NewEntryDay steps back from today past the taken days today and today-1 and stops at the
    // first free day, today-2.
    EXPECT_EQ(model.NewEntryDay(today), today - 2);
    model.AddNew(today);
    EXPECT_EQ(model.CurrentEntry()->MDate, today - 2);
    // Sorted oldest first: today-5, today-2, today-1, today.
    EXPECT_EQ(model.Current(), 1);
    // Moving onto a taken day is refused; onto a free day re-sorts.
    EXPECT_FALSE(model.SetCurrentDate(today - 5));
    EXPECT_EQ(model.CurrentEntry()->MDate, today - 2);
    // today+3 is free, so the entry moves there and sorts to the end, index 3. Deleting it leaves
    // three entries with the first one current.
    EXPECT_TRUE(model.SetCurrentDate(today + 3));
    EXPECT_EQ(model.Current(), 3);
    model.DeleteCurrent();
    EXPECT_EQ(model.Current(), 0);
    EXPECT_EQ(model.Entries().size(), 3);
}

TEST(MeasurementsModel, TypedValuesAreStoredOnlyWhenAllAreValid)
{
    const double d = Day(2025, 5, 10);
    TMeasurementsModel model({Measured(d, 80.123)}, d);
    // Waist is field 3; the right calf (12) is invalid: nothing is stored.
    EXPECT_EQ(model.StoreTyped(Typed({{0, "40"}, {3, "80.12"}, {12, "400"}}), false), 12);
    EXPECT_EQ(model.CurrentEntry()->Neck, -1);
    // In inches "15" stores 38.1 cm. "31.54" is exactly how 80.123 cm shows in inches (31.544), so
    // it counts as not retyped.
    EXPECT_EQ(model.StoreTyped(Typed({{0, "15"}, {3, "31.54"}}), true), -1);
    EXPECT_NEAR(model.CurrentEntry()->Neck, 38.1, 1e-9);
    // Waist shown in inches as 31.54 and not retyped keeps its exact value.
    EXPECT_EQ(model.CurrentEntry()->Waist, 80.123);
    EXPECT_EQ(model.CurrentEntry()->Chest, -1);
    // Every cell is empty, which clears the neck and the waist; the chest was never set, so the
    // whole entry becomes empty.
    EXPECT_EQ(model.StoreTyped(Typed({}), false), -1);
    EXPECT_TRUE(model.CurrentEntry()->Empty());
    EXPECT_EQ(QString::fromUtf16(MeasureFields()[5].Name), u"Left Biceps");
}

// For the tests that save and then read back through the data that EnergyTest sets up.
class BodyScreens : public EnergyTest
{};

TEST_F(BodyScreens, MeasurementsSaveDropsEmptyEntries)
{
    TMeasurementsModel model({Measured(Today() - 4, 80)}, Today());
    // The entry added for today has no values, so Save leaves it out and only the entry from four
    // days back comes back.
    model.AddNew(Today());
    model.Save();
    const QList<TMeasureStat> back = CopyMeasurements();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].MDate, Today() - 4);
}

TPhaseStat Phase(const char *name, double start, double end, int32_t color = PhaseColorNone)
{
    TPhaseStat p;
    p.PhaseName = QString::fromLatin1(name);
    p.StartDate = start;
    p.EndDate = end;
    p.PhaseColor = color;
    return p;
}

TEST(PhasesModel, OrderDatesAndNewPhases)
{
    const double d = Day(2025, 3, 1);
    // Given unordered, the phases open newest first: Cut, Bulk, Peak. Select(1) picks Bulk. After
    // re-sorting oldest first, Bulk is still current but now sits at index 1.
    TPhasesModel model({Phase("Bulk", d, d + 30), Phase("Cut", d + 40, d + 70), Phase("Peak", d - 20, d - 1)});
    EXPECT_EQ(model.Phases()[0].PhaseName, u"Cut"); // newest first on opening
    model.Select(1);
    model.SortNewestFirst(false);
    EXPECT_EQ(model.Phases()[0].PhaseName, u"Peak");
    EXPECT_EQ(model.CurrentPhase()->PhaseName, u"Bulk"); // the selection follows its phase

    // A start after the end (d+31 against d+30) is refused and the old start stays. Likewise, once
    // the start is d+30, an end of d+29 is refused.
    EXPECT_FALSE(model.SetStart(d + 31));
    EXPECT_EQ(model.CurrentPhase()->StartDate, d);
    EXPECT_TRUE(model.SetStart(d + 30)); // equal dates are allowed
    EXPECT_FALSE(model.SetEnd(d + 29));
    EXPECT_TRUE(model.SetEnd(d + 30));
    EXPECT_EQ(model.CurrentPhase()->EndDate, d + 30);

    // The day is cut to a whole number, d+100.7 becoming d+100. The new phase starts and ends on
    // that day, has a fixed name and no colour.
    model.AddNew(d + 100.7);
    const TPhaseStat &added = *model.CurrentPhase();
    EXPECT_EQ(added.PhaseName, u"A New Phase");
    EXPECT_EQ(added.StartDate, d + 100);
    EXPECT_EQ(added.EndDate, d + 100);
    EXPECT_EQ(added.PhaseColor, PhaseColorNone);
    model.DeleteCurrent();
    EXPECT_EQ(model.Phases().size(), 3);
    EXPECT_EQ(model.Current(), 0);
}

TEST(PhaseColors, ValuesNamesAndLook)
{
    // A stored colour is 0x00BBGGRR and PhaseColorRgb returns 0xRRGGBB, so 0x0000FF becomes
    // 0xFF0000 and 0x800000 becomes 0x000080.
    EXPECT_EQ(PhaseColorName(0x0000FF), u"Red"); // 0x00BBGGRR: red in the low byte
    EXPECT_EQ(PhaseColorRgb(0x0000FF), 0xFF0000u);
    EXPECT_EQ(PhaseColorRgb(0x800000), 0x000080u); // navy
    // A value with the high byte set has its own name and look, here "Window", shown as white.
    EXPECT_EQ(PhaseColorName(int32_t(0xFF000005u)), u"Window");
    EXPECT_EQ(PhaseColorRgb(int32_t(0xFF000005u)), 0xFFFFFFu);
    EXPECT_EQ(PhaseColorName(PhaseColorNone), u"none");
    EXPECT_FALSE(PhaseColorRgb(PhaseColorNone).has_value());
    EXPECT_EQ(PhaseColors().back().Name, u"none");
    // Each listed colour's value maps back to its own name; "none" is last.
    for (const TNamedColor &c : PhaseColors())
        EXPECT_EQ(PhaseColorName(c.Value), c.Name);
}

TEST_F(BodyScreens, PhasesOnADayWithTheirColours)
{
    const double t = Today();
    // Day t in the phases' colours: Bulk covers t-10..t and One day covers t..t. Hidden covers t
    // but has no colour. Later only starts at t+1. One day is stored as 0xFF0000, so its RGB is
    // 0x0000FF.
    TPhasesModel model({Phase("Bulk", t - 10, t, 0x00FF00), Phase("One day", t, t, 0xFF0000),
                        Phase("Hidden", t - 5, t + 5), Phase("Later", t + 1, t + 9, 0x0000FF)});
    model.Save();
    const QList<TPhaseMark> today = PhasesOn(t + 0.9);
    ASSERT_EQ(today.size(), 2); // a phase without colour marks nothing
    EXPECT_EQ(today[0].Name, u"Bulk");
    EXPECT_EQ(today[0].Rgb, 0x00FF00u);
    EXPECT_EQ(today[1].Name, u"One day");
    EXPECT_EQ(today[1].Rgb, 0x0000FFu);
    // On t-1 only Bulk has a colour. By t+10 Later (t+9) and Hidden (t+5) have both ended.
    EXPECT_EQ(PhasesOn(t - 1).size(), 1);
    EXPECT_TRUE(PhasesOn(t + 10).isEmpty());
}

TEST(RecoveryScoreText, FieldsGiveTheScoreOrNothing)
{
    TUnitsScope units(msMetric, eCalories);
    TRecoveryFields f;
    f.Hours = QStringLiteral("7.5");
    f.Ratings = {1, 1, 1, 1, 1, 1};
    // The expected texts fix the score to two decimals. A rating of 0 on the waking pulse ("don't
    // know") changes the result from 4.08 to 4.02. Reported colds take sqrt(4/8) off a score of 5.
    EXPECT_EQ(RecoveryScoreText(f), u"4.08");
    f.Ratings[2] = 0; // waking pulse "don't know"
    EXPECT_EQ(RecoveryScoreText(f), u"4.02");
    f.Hours = QStringLiteral("12");
    f.Ratings = {0, 0, 1, 0, 0, 0};
    EXPECT_EQ(RecoveryScoreText(f), u"5.00");
    f.Colds = true;
    EXPECT_EQ(RecoveryScoreText(f), QString::number(5 - std::sqrt(4.0 / 8), 'f', 2));
    // Hours that do not parse, or a rating of -1, give no score at all.
    f.Hours = QStringLiteral("seven");
    EXPECT_EQ(RecoveryScoreText(f), QString());
    f.Hours = QStringLiteral("7");
    f.Ratings[4] = -1;
    EXPECT_EQ(RecoveryScoreText(f), QString());
}

// A fully rated day with 8 hours slept. The wake-up time is a fraction of a day, so 7.0 / 24 is
// 07:00.
TRecoveryStat Rated(double day, double wake)
{
    TRecoveryStat r;
    r.RDate = day;
    r.HoursSlept = 8;
    r.RSleep = r.RApetite = r.RPulse = r.REnergy = r.RPerformance = r.RDesire = 1;
    r.RWakeUpTime = wake;
    return r;
}

TEST(RecoveryModel, WakeUpTimeComesFromTheLatestEarlierEntry)
{
    TUnitsScope units(msMetric, eCalories);
    const double d = Day(2025, 4, 10);
    // The entries lie at d-5, d-2 and d+1, so an empty entry is added for d, making four. The
    // shown wake-up time comes from the latest entry before d (d-2, 7:00), never from the later
    // one at d+1.
    TRecoveryModel model({Rated(d - 5, 5.0 / 24), Rated(d - 2, 7.0 / 24), Rated(d + 1, 9.0 / 24)}, d);
    EXPECT_EQ(model.Entries().size(), 4);
    EXPECT_TRUE(model.CurrentEntry().Empty());
    EXPECT_DOUBLE_EQ(model.ShownWakeUpTime(), 7.0 / 24);
    EXPECT_EQ(model.Fields().Hours, QString());
    model.ShowDay(d - 2);
    EXPECT_DOUBLE_EQ(model.Fields().WakeUpTime, 7.0 / 24);
    EXPECT_EQ(model.Fields().Hours, u"8");
    // d-6 has no earlier entry, so DefaultWakeUpTime is shown.
    model.ShowDay(d - 6); // nothing earlier
    EXPECT_DOUBLE_EQ(model.ShownWakeUpTime(), DefaultWakeUpTime);
}

TEST(RecoveryModel, StoringFields)
{
    TUnitsScope units(msMetric, eCalories);
    const double d = Day(2025, 4, 10);
    TRecoveryModel model({}, d);
    TRecoveryFields f;
    // Only the part after the whole day, 0.25, is kept. A wake-up time alone does not make the
    // entry non-empty.
    f.WakeUpTime = d + 0.25; // the day is cut off
    model.Store(f);
    EXPECT_TRUE(model.CurrentEntry().Empty()); // a wake-up time alone makes no entry
    // 60 hours is above the 48-hour limit and is stored as -1. Ratings of -1 and 9 are stored as
    // -1, while 2, 3, 4 and 0 are kept. With hours and ratings missing, the score is -1.
    f.Hours = QStringLiteral("60");
    f.Colds = true;
    f.Ratings = {2, -1, 3, 4, 0, 9};
    model.Store(f);
    const TRecoveryStat &e = model.CurrentEntry();
    EXPECT_EQ(e.HoursSlept, -1); // above 48 hours
    EXPECT_EQ(e.RColds, RColdsReported);
    EXPECT_EQ(e.RSleep, 2);
    EXPECT_EQ(e.RApetite, -1);
    EXPECT_EQ(e.RDesire, -1);
    EXPECT_DOUBLE_EQ(e.RWakeUpTime, 0.25);
    EXPECT_EQ(e.GetRecScore(), -1);
}

TEST_F(BodyScreens, RecoverySaveDropsEmptyEntries)
{
    TRecoveryModel model({}, Today());
    // The entry for yesterday holds 7 hours, so it is saved. The untouched entry for today is
    // empty and is dropped.
    model.ShowDay(Today() - 1);
    TRecoveryFields f;
    f.Hours = QStringLiteral("7");
    model.Store(f);
    model.Save();
    const QList<TRecoveryStat> back = CopyRecovery();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].RDate, Today() - 1);
    EXPECT_EQ(back[0].HoursSlept, 7);
}

} // namespace
