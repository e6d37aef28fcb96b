/*
 * Turns the Reports screen's choices into a TMyReport table built from the dated records: the
 * kind, the period, the ticked columns and the exercises. ReportColumns gives each kind's tick
 * boxes and their header cells, and the model keeps one tick list per kind, all on at the start.
 * Build writes a header row from the ticked headers and then hands off to the kind's builder. That
 * builder must add cells in the same column order and with the same tick tests. Days are walked
 * one by one from FromDate to ToDate, and -1 in a stored field means the value was not entered.
 */
#include "ReportsModel.h"

#include "MyReports.h"

#include "core/app/Clock.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/DietGoalStat.h"
#include "core/energy/MeasureStat.h"
#include "core/energy/PhasesStat.h"
#include "core/energy/RecoveryStat.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/training/DrillPR.h"
#include "core/training/TrainDB.h"

#include <cmath>

namespace korvane {

namespace {

// Cell classes: Trl for the date column and Trc for the value columns.
const QString Trl = QStringLiteral("trl");
const QString Trc = QStringLiteral("trc");

/** @p X with exactly @p Decimals decimals and the user's decimal character. */
QString Fixed(double X, int Decimals)
{
    QString s = QString::number(X, 'f', Decimals);
    // Example: -0.001 with 2 decimals gives -0.00, whose 3 zeros, 1 point and the sign make up all
    // 5 characters, so the sign is removed and 0.00 is left; -0.50 has a 5 and keeps its sign.
    if (s.startsWith(u'-') && s.count(u'0') + s.count(u'.') + 1 == s.size())
        s.remove(0, 1); // no "-0"
    // The point is swapped only after the sign test, so that test always sees the '.' produced by
    // QString::number.
    const QChar point = Configurator().FloatingChar();
    if (point != u'.')
        s.replace(u'.', point);
    return s;
}

/** A running average of the values that were given. */
struct TAverage
{
    double Sum = 0;
    int Count = 0;
    void Add(double V)
    {
        Sum += V;
        ++Count;
    }
    // This divides by Count, so every caller tests Empty first.
    double Value() const { return Sum / Count; }
    bool Empty() const { return Count == 0; }
};

/** Day numbers of the whole days from @p From to @p To. */
template <class F>
void ForEachDay(double From, double To, F Visit)
{
    // Both ends are inclusive whole days; a From after To visits nothing.
    for (double d = DayOf(From); d <= DayOf(To); ++d)
        Visit(d);
}

} // namespace

QStringList ReportPeriodNames()
{
    return {QStringLiteral("This week"),    QStringLiteral("Last week"),  QStringLiteral("Last 2 weeks"),
            QStringLiteral("This month"),   QStringLiteral("Last month"), QStringLiteral("Last 3 months"),
            QStringLiteral("Last 6 months")};
}

TReportRange PeriodRange(TReportPeriod Period, const QDate &Today, TWeekDays FirstDOW)
{
    // Qt counts Monday 1 ... Sunday 7.
    const int sinceStart = FirstDOW == Monday ? Today.dayOfWeek() - 1 : Today.dayOfWeek() % 7;
    const QDate weekStart = Today.addDays(-sinceStart);
    const QDate monthStart(Today.year(), Today.month(), 1);
    switch (Period) {
    // This week runs 7 days from the week's start, and the earlier week periods end the day before
    // it.
    case rpThisWeek: return {weekStart, weekStart.addDays(6)};
    case rpLastWeek: return {weekStart.addDays(-7), weekStart.addDays(-1)};
    case rpLast2Weeks: return {weekStart.addDays(-14), weekStart.addDays(-1)};
    // Going to the next month's first day and back one day gives the month's last day whatever its
    // length; the Last n months periods end the day before this month begins.
    case rpThisMonth: return {monthStart, monthStart.addMonths(1).addDays(-1)};
    case rpLastMonth: return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    case rpLast3Months: return {monthStart.addMonths(-3), monthStart.addDays(-1)};
    case rpLast6Months: return {monthStart.addMonths(-6), monthStart.addDays(-1)};
    }
    throw EInternalError(QStringLiteral("unknown report period"));
}

QList<TReportColumn> ReportColumns(TReportKind Kind, TMetricSystem Metric, TEnergySystem Energy)
{
    // Builds a column with a single header cell; the paired Measurements columns have two, and
    // TickedHeaders writes both.
    const auto one = [](const char *caption, const char *header) {
        return TReportColumn{QString::fromLatin1(caption), {QString::fromLatin1(header)}};
    };
    const bool kj = Energy == eKJ;
    const QString unit = Metric == msMetric ? QStringLiteral("kg") : QStringLiteral("lbs");
    switch (Kind) {
    case rkNutrition:
        // Each entry's position is its tick index: the Nutrition builder reads 0 to 4 for energy,
        // 5 to 7 for macros and 8 to 10 for grams per bodyweight.
        return {
            one(kj ? "Kilojoules Eaten" : "Calories Eaten", "Eaten"),
            one("Resting Metabolic Rate (RMR)", "RMR"),
            one(kj ? "Kj Burned by Physical Activity (PAL)" : "Calories Burned by Physical Activity (PAL)", "PAL"),
            one("Total Daily Energy Expenditure (TDEE)", "TDEE"),
            one(kj ? "Daily Net Kilojoule Balance" : "Daily Net Calorie Balance", "Balance"),
            one(kj ? "Protein Grams, Kilojoules and % of the Kilojoules"
                   : "Protein Grams, Calories and % of the Calories",
                "Protein"),
            one(kj ? "Fat Grams, Kilojoules and % of the Kilojoules" : "Fat Grams, Calories and % of the Calories",
                "Fat"),
            one(kj ? "Carb Grams, Kilojoules and % of the Kilojoules" : "Carb Grams, Calories and % of the Calories",
                "Carbs"),
            {QStringLiteral("Protein Grams per ") + unit, {QStringLiteral("Protein per BW")}},
            {QStringLiteral("Fat Grams per ") + unit, {QStringLiteral("Fat per BW")}},
            {QStringLiteral("Carb Grams per ") + unit, {QStringLiteral("Carbs per BW")}},
        };
    case rkBodyweight:
        return {one("Reported Bodyweight", "Reported"),   one("Goal Bodyweight", "Goal"),
                one("Projected Bodyweight", "Projected"), one("Body Fat %", "BF%"),
                one("Lean Body Mass", "Lean Body Mass"),  one("Fat Mass", "Fat Mass")};
    case rkTraining:
        return {one("Avg. %1RM", "Avg. %1RM"),     one("Avg. %NRM", "Avg. %NRM"), one("Volume", "Volume"),
                one("Total Lifts", "Total Lifts"), one("Density", "Density"),     one("Distance", "Distance"),
                one("Time/Duration", "Time"),      one("Avg. Pace", "Avg. Pace"), one("Avg. Speed", "Avg. Speed")};
    case rkRecovery:
        return {one("Wake Up Time", "Wake Up Time"), one("Hours of Sleep", "Hours of Sleep"),
                one("Recovery Score", "Recovery Score")};
    case rkMeasurements: {
        const auto pair = [](const char *name) {
            const QString n = QString::fromLatin1(name);
            // Two header cells, left then right, matching the two cells BuildMeasurements writes
            // for a paired field.
            return TReportColumn{n, {n + QStringLiteral("(L)"), n + QStringLiteral("(R)")}};
        };
        return {one("Neck", "Neck"),   one("Chest", "Chest"), one("Shoulders", "Shoulders"),
                one("Waist", "Waist"), one("Hips", "Hips"),   pair("Biceps"),
                pair("Forearms"),      pair("Thighs"),        pair("Calves")};
    }
    }
    throw EInternalError(QStringLiteral("unknown report"));
}

QString ReportTitle(TReportKind Kind)
{
    // Indexed by TReportKind, so the order here must follow the enum.
    static const char *const titles[] = {"Nutrition Report", "Bodyweight Report", "Training Report", "Recovery Report",
                                         "Measurements Report"};
    if (Kind < 0 || Kind >= ReportKindCount)
        throw EInternalError(QStringLiteral("unknown report"));
    return QString::fromLatin1(titles[Kind]);
}

QStringList TrainingDistUnitNames()
{
    return {QStringLiteral("miles"), QStringLiteral("feet"), QStringLiteral("yards"), QStringLiteral("meters"),
            QStringLiteral("kilometers")};
}

QString TrainingDistSuffix(TDistType Unit)
{
    switch (Unit) {
    case tdtMiles: return QStringLiteral("miles");
    case tdtFeet: return QStringLiteral("feet");
    case tdtYards: return QStringLiteral("yards");
    case tdtMeters: return QStringLiteral("meters");
    case tdtKM: return QStringLiteral("km");
    // The five listed units get fixed suffixes; any other unit uses DistUnitPlural.
    default: return DistUnitPlural(Unit);
    }
}

// Every tick box starts on, distances default to km for metric users and to miles otherwise, and
// the period starts as the current week.
TReportsModel::TReportsModel(TMetricSystem Metric, TEnergySystem Energy)
    : DistUnit(Metric == msMetric ? tdtKM : tdtMiles),
      m_metric(Metric),
      m_energy(Energy)
{
    for (int k = 0; k < ReportKindCount; ++k) {
        m_columns[size_t(k)] = ReportColumns(TReportKind(k), Metric, Energy);
        m_ticks[size_t(k)] = QList<bool>(m_columns[size_t(k)].size(), true);
    }
    SelectPeriod(rpThisWeek);
}

void TReportsModel::SelectPeriod(TReportPeriod Period)
{
    // Today's date and the configured first weekday fix the range, which is stored as day numbers.
    const TReportRange range = PeriodRange(Period, TodayDate(), Configurator().FirstDOW());
    FromDate = DateToDayNumber(range.From);
    ToDate = DateToDayNumber(range.To);
}

bool TReportsModel::HasPhases()
{
    return !DatedRecords().List(TPhaseStat::Kind).empty();
}

QString TReportsModel::CheckPeriod() const
{
    // Compared as whole days, so two times on the same day never fail the check, and equal days
    // pass.
    if (DayOf(FromDate) > DayOf(ToDate))
        return QStringLiteral("Please, select a \"From Date\" that is before \"To Date\"");
    return {};
}

bool TReportsModel::Ticked(TReportKind Kind, int Index) const
{
    // An index outside the list reads as unticked instead of failing.
    return m_ticks[size_t(Kind)].value(Index, false);
}

void TReportsModel::SetTicked(TReportKind Kind, int Index, bool On)
{
    QList<bool> &ticks = m_ticks[size_t(Kind)];
    // Unlike Ticked, a bad index here is an internal error.
    if (Index < 0 || Index >= ticks.size())
        throw EInternalError(QStringLiteral("no such tick box"));
    ticks[Index] = On;
}

QStringList TReportsModel::TickedHeaders(TReportKind Kind) const
{
    QStringList headers;
    const QList<TReportColumn> &columns = Columns(Kind);
    for (int i = 0; i < columns.size(); ++i) {
        if (Ticked(Kind, i))
            headers += columns[i].Headers;
    }
    return headers;
}

void TReportsModel::Build(TMyReport &R) const
{
    // Callers must show CheckPeriod's message and stop before building; reaching this point with a
    // reversed period is treated as an internal error.
    if (!CheckPeriod().isEmpty())
        throw EInternalError(QStringLiteral("a report period ends before it starts"));
    R.ReportTitle = ReportTitle(Kind);
    R.AddH1(R.ReportTitle);
    R.AddH2(QStringLiteral("From: ") + FormatDateLong(FromDate));
    R.AddH2(QStringLiteral("To: ") + FormatDateLong(ToDate));
    if (Kind == rkTraining) {
        QString exercises = QStringLiteral("Exercises: ");
        if (AllExercises) {
            exercises += QStringLiteral("All from the period");
        } else {
            // Ids whose exercise can no longer be found are left out, and each name is followed by
            // a semicolon.
            for (int32_t id : SelectedExercises) {
                if (const TDrill *drill = FindDrill(id))
                    exercises += drill->Name + QStringLiteral("; ");
            }
        }
        R.AddH2(exercises);
    }
    R.StartTable();
    R.AddHeader();
    R.AddCol(QStringLiteral("Date"), Trl);
    for (const QString &header : TickedHeaders(Kind))
        R.AddCol(header, Trc);
    R.EndRow();
    // The builders fill the rows below this header, and their cell order must follow
    // TickedHeaders.
    switch (Kind) {
    case rkNutrition: BuildNutrition(R); break;
    case rkBodyweight: BuildBodyweight(R); break;
    case rkRecovery: BuildRecovery(R); break;
    case rkMeasurements: BuildMeasurements(R); break;
    case rkTraining: BuildTraining(R); break;
    }
    R.EndTable();
    R.Finish();
}

QString TReportsModel::ExerciseListHeader() const
{
    if (AllExercises)
        return QStringLiteral("Exercises");
    return QStringLiteral("Exercises done from ") + FormatDateShort(FromDate) + QStringLiteral(" to ")
           + FormatDateShort(ToDate);
}

void TReportsModel::StartAverages(TMyReport &R, TReportKind Kind) const
{
    // Repeats the ticked headers in a subheader row, then opens the averages row with the period
    // text; the caller adds one cell per ticked column and calls EndRow.
    R.StartRow(QStringLiteral("table_subheader"));
    R.AddCol(QStringLiteral("For The Whole Period"), Trl);
    for (const QString &header : TickedHeaders(Kind))
        R.AddCol(header, Trc);
    R.EndRow();
    R.StartRow();
    R.AddCol(FormatDateShort(FromDate) + QStringLiteral(" to ") + FormatDateShort(ToDate), Trl);
}

// ---------------------------------------------------------------------------
// Nutrition

namespace {

/** Protein, fat and carbohydrates: grams of a day and energy per gram. */
struct TMacro
{
    double TCalStat::*Grams;
    double PerGram;
};
// Energy per gram in calories: 4 for protein and carbohydrate, 9 for fat; the member pointer picks
// out the day's grams field.
constexpr std::array<TMacro, 3> Macros{{{&TCalStat::P, 4}, {&TCalStat::F, 9}, {&TCalStat::C, 4}}};

/** The first macro column and the first per-bodyweight column of the Nutrition page. */
constexpr int FirstMacroColumn = 5;
constexpr int FirstPerBWColumn = 8;

} // namespace

void TReportsModel::BuildNutrition(TMyReport &R) const
{
    // Stored energy is in calories, and multiplying by 4.184 gives kilojoules, so 400 cal shows as
    // 1674.
    const double ef = m_energy == eKJ ? 4.184 : 1;
    // Stored weights are in kg, and multiplying by 2.2 gives pounds.
    const double wf = m_metric == msMetric ? 1 : 2.2;
    const QString label = m_energy == eKJ ? QStringLiteral("(kj)") : QStringLiteral("(cal)");
    const QString perBW = m_metric == msMetric ? QStringLiteral("(gr. per kg)") : QStringLiteral("(gr. per lbs)");
    const QString notReported = QStringLiteral("Not Reported");
    const QString na = QStringLiteral("N/A");
    const auto tick = [this](int i) { return Ticked(rkNutrition, i); };
    // -1 marks an unknown value and shows as N/A; any other value is converted and rounded to
    // whole units.
    const auto energyOrNA = [&](double v) { return v == -1 ? na : Fixed(v * ef, 0); };

    TAverage eaten, rmr, pal, tdee, balance, macroEnergy;
    std::array<TAverage, 3> grams, perWeight;
    int rows = 0;

    ForEachDay(FromDate, ToDate, [&](double d) {
        TDBC *holder = FindDatedRecord(TCalStat::Kind, d);
        if (!holder)
            return;
        TCalStat &day = CalStatOf(holder);
        // A day counts as reported only when some energy was eaten; only reported days feed the
        // eaten, balance, macro and per-bodyweight averages.
        const bool reported = day.GetCalsIn() != 0;
        const double m = MacroEnergy(day.P, day.F, day.C, day.A);
        const double dayRMR = day.GetRMR();
        // Activity energy adds GetSECE to GetPAL, unless GetPAL is unknown (-1), in which case the
        // result stays -1.
        const double dayPAL = day.GetPAL() == -1 ? -1 : day.GetPAL() + day.GetSECE();
        const double dayTDEE = day.GetTDEE();
        const double dayBalance = day.GetCalBalance();
        if (reported) {
            eaten.Add(day.GetCalsIn());
            balance.Add(dayBalance);
            macroEnergy.Add(m);
        }
        // RMR, PAL and TDEE are averaged over every day with a calorie record where they are
        // known, whether the day was reported or not.
        if (dayRMR != -1)
            rmr.Add(dayRMR);
        if (dayPAL != -1)
            pal.Add(dayPAL);
        if (dayTDEE != -1)
            tdee.Add(dayTDEE);

        ++rows;
        R.StartRow();
        R.AddCol(FormatDateLong(d), Trl);
        if (tick(0))
            R.AddCol(reported ? Fixed(day.GetCalsIn() * ef, 0) : notReported, Trc);
        if (tick(1))
            R.AddCol(energyOrNA(dayRMR), Trc);
        if (tick(2))
            R.AddCol(energyOrNA(dayPAL), Trc);
        if (tick(3))
            R.AddCol(energyOrNA(dayTDEE), Trc);
        if (tick(4))
            R.AddCol(reported ? Fixed(dayBalance * ef, 0) : na, Trc);
        for (size_t i = 0; i < Macros.size(); ++i) {
            const double g = day.*Macros[i].Grams;
            if (reported)
                grams[i].Add(g);
            if (!tick(FirstMacroColumn + int(i)))
                continue;
            if (!reported) {
                R.AddCol(notReported, Trc);
                continue;
            }
            QString cell = Fixed(g, 0) + QStringLiteral("(gr), ") + Fixed(g * Macros[i].PerGram * ef, 0) + label;
            // The percent is of the day's macro energy in the unconverted unit, so kJ users see
            // the same figure: 100 g of protein on a 2000-calorie day gives 400 cal and 20%. When
            // that energy is 0, the percent is left out.
            if (m > 0)
                cell += QStringLiteral(", ") + Fixed(g * Macros[i].PerGram / m * 100, 0) + u'%';
            R.AddCol(cell, Trc);
        }
        for (size_t i = 0; i < Macros.size(); ++i) {
            QString cell;
            if (!reported) {
                cell = notReported;
            } else if (day.PW <= 0) {
                cell = na;
            } else {
                // Example: 150 g of protein at a PW of 75 kg gives 2.0 per kg, and in pounds 150 /
                // (75 × 2.2) shows as 0.9.
                const double v = day.*Macros[i].Grams / (day.PW * wf);
                // The value is averaged even when its column is unticked; the cell is written only
                // when it is ticked.
                perWeight[i].Add(v);
                cell = Fixed(v, 1) + perBW;
            }
            if (tick(FirstPerBWColumn + int(i)))
                R.AddCol(cell, Trc);
        }
        R.EndRow();
    });

    if (rows == 0)
        return; // a period without records has no averages
    StartAverages(R, rkNutrition);
    // Averages are converted to kJ like the day cells, and an empty average shows N/A.
    const auto average = [&](const TAverage &a) { return a.Empty() ? na : Fixed(a.Value() * ef, 0); };
    if (tick(0))
        R.AddCol(average(eaten), Trc);
    if (tick(1))
        R.AddCol(average(rmr), Trc);
    if (tick(2))
        R.AddCol(average(pal), Trc);
    if (tick(3))
        R.AddCol(average(tdee), Trc);
    if (tick(4))
        R.AddCol(average(balance), Trc);
    for (size_t i = 0; i < Macros.size(); ++i) {
        if (!tick(FirstMacroColumn + int(i)))
            continue;
        if (grams[i].Empty()) {
            R.AddCol(na, Trc);
            continue;
        }
        const double g = grams[i].Value();
        // grams and macroEnergy gain a value on exactly the same reported days, so macroEnergy is
        // never empty here, and the percent is the average grams over the average macro energy.
        const double M = macroEnergy.Value();
        QString cell = Fixed(g, 0) + QStringLiteral("(gr), ") + Fixed(g * Macros[i].PerGram * ef, 0) + label;
        if (M > 0)
            cell += QStringLiteral(", ") + Fixed(g * Macros[i].PerGram / M * 100, 0) + u'%';
        R.AddCol(cell, Trc);
    }
    for (size_t i = 0; i < Macros.size(); ++i) {
        if (tick(FirstPerBWColumn + int(i)))
            R.AddCol(perWeight[i].Empty() ? na : Fixed(perWeight[i].Value(), 1) + u' ' + perBW, Trc);
    }
    R.EndRow();
}

// ---------------------------------------------------------------------------
// Bodyweight

void TReportsModel::BuildBodyweight(TMyReport &R) const
{
    // Shows one row for every day of the period, entered or not; this page has no averages row.
    const double wf = m_metric == msMetric ? 1 : 2.2;
    const QString unit = m_metric == msMetric ? QStringLiteral(" kg") : QStringLiteral(" lbs");
    const auto tick = [this](int i) { return Ticked(rkBodyweight, i); };
    const auto &goals = DatedRecords().List(TWeightGoalStat::Kind);

    ForEachDay(FromDate, ToDate, [&](double d) {
        const TWeightStat *weighIn = TDatedRecords::As<TWeightStat>(FindDatedRecord(TWeightStat::Kind, d));
        // Body fat, lean mass and fat mass need a weigh-in whose body fat is known.
        const bool hasFat = weighIn && weighIn->BodyFatPerc != -1;
        R.StartRow();
        R.AddCol(FormatDateLong(d), Trl);
        if (tick(0))
            R.AddCol(weighIn ? Fixed(weighIn->Weight * wf, 1) + unit : QString(), Trc);
        if (tick(1)) {
            // The newest goal adopted on or before the day that still applies to it.
            QString cell = QStringLiteral("Not Set");
            // Walks the goal list from its back and takes the first goal whose GoalActiveDate
            // accepts the day; if none does, the cell shows Not Set.
            for (auto it = goals.rbegin(); it != goals.rend(); ++it) {
                const TWeightGoalStat *goal = TDatedRecords::As<TWeightGoalStat>(it->get());
                if (!goal || !goal->GoalActiveDate(d))
                    continue;
                // Any goal kind other than lose or maintain is shown as gain.
                const char *kind = goal->WeightGoal == wgLose       ? "(lose weight to) "
                                   : goal->WeightGoal == wgMaintain ? "(maintain weight) "
                                                                    : "(gain weight to) ";
                cell = QString::fromLatin1(kind) + Fixed(goal->TargetWeight * wf, 1) + unit;
                break;
            }
            R.AddCol(cell, Trc);
        }
        if (tick(2)) {
            TDBC *holder = FindDatedRecord(TCalStat::Kind, d);
            // The projected weight is the calorie record's PW, or -1 when the day has no calorie
            // record.
            const double pw = holder ? CalStatOf(holder).PW : -1;
            R.AddCol(pw == -1 ? QStringLiteral("N/A") : Fixed(pw * wf, 2) + unit, Trc);
        }
        if (tick(3))
            R.AddCol(hasFat ? Fixed(weighIn->BodyFatPerc, 2) + u'%' : QString(), Trc);
        // Example: 80 kg at 20% body fat gives 64.00 kg lean and 16.00 kg fat, or 140.80 and 35.20
        // in pounds.
        if (tick(4))
            R.AddCol(hasFat ? Fixed(weighIn->Weight * (100 - weighIn->BodyFatPerc) / 100 * wf, 2) + unit : QString(),
                     Trc);
        if (tick(5))
            R.AddCol(hasFat ? Fixed(weighIn->Weight * weighIn->BodyFatPerc / 100 * wf, 2) + unit : QString(), Trc);
        R.EndRow();
    });
}

// ---------------------------------------------------------------------------
// Training

namespace {

/** What the logged workouts of a day (or of the period) add up to. */
struct TTrainingSums
{
    double Minutes = 0;
    double Lifts = 0;
    double VolumeKg = 0;
    double Sum1RM = 0;
    // The counts are weighted by lifts, so the %1RM and %NRM averages weigh each line by how many
    // lifts it holds.
    double Count1RM = 0;
    double SumNRM = 0;
    double CountNRM = 0;
    double Distance = 0;
    double Seconds = 0;

    void Add(const TTrainingSums &O)
    {
        Minutes += O.Minutes;
        Lifts += O.Lifts;
        VolumeKg += O.VolumeKg;
        Sum1RM += O.Sum1RM;
        Count1RM += O.Count1RM;
        SumNRM += O.SumNRM;
        CountNRM += O.CountNRM;
        Distance += O.Distance;
        Seconds += O.Seconds;
    }
};

/** The sums of one day's workouts over the set lines of @p Drills. */
TTrainingSums SumWorkouts(const TWWrapper &Day, double DayNumber, const QList<int32_t> &Drills, TDistType Unit)
{
    TTrainingSums t;
    for (const TWorkout &stored : Day.Workouts) {
        // A line whose exercise left the dictionary has no exercise, so it
        // ends its section as an empty line does.
        TWorkout workout(stored);
        ForgetMissingExercises(workout);
        if (workout.Duration != -1)
            t.Minutes += workout.Duration;
        // Lines count as often as their section is repeated, as in the workout's own totals.
        workout.ForEachRepeatedLine([&](const TDrillSet &line, int repeats) {
            const double w = repeats;
            // Lines of exercises outside the report's list add nothing.
            if (!Drills.contains(line.WDrillID))
                return;
            const TDrill *drill = line.Drill();
            if (!drill)
                return;
            // Lines are worked out against the personal record in effect on that day, or against
            // null when there is none.
            const std::optional<TDrillPR> record = FindPRInEffect(line.WDrillID, line.WLimb, DayNumber);
            const TDrillPR *pr = record ? &*record : nullptr;
            // An unknown set count (-1) counts as one set.
            const double s = line.WSets == -1 ? 1 : line.WSets;
            switch (drill->DrillTDM) {
            case tdmWeight: {
                const int r = line.CalculateReps(pr);
                if (r == -1)
                    break;
                // Example: 3 sets of 5 reps in a section repeated twice adds 2 × 5 × 3 = 30 lifts.
                const double a = w * r * s;
                t.Lifts += a;
                if (const double p1 = line.CalculatePNRM(1, pr); p1 != -1) {
                    t.Count1RM += a;
                    // Sum and count are both weighted by lifts, so the shown average is the
                    // lift-weighted mean percent.
                    t.Sum1RM += p1 * a;
                }
                // %NRM is taken only for rep counts from 1 to MaxRepMaxReps.
                if (r >= 1 && r <= MaxRepMaxReps) {
                    if (const double pn = line.CalculatePNRM(r, pr); pn != -1) {
                        t.CountNRM += a;
                        t.SumNRM += pn * a;
                    }
                }
                if (const double weight = line.CalculateWeight(pr); weight != -1)
                    t.VolumeKg += a * ConvertWeight(weight, line.WWeight.WMetric, tdtKG);
                break;
            }
            case tdmTime:
            case tdmDistanceTime:
            case tdmDistance:
                // Time drills add no distance and Distance drills add no time; distance-and-time
                // drills add both.
                if (drill->DrillTDM != tdmTime && line.WDist.Quant > 0)
                    t.Distance += line.WDist.GetQuantIn(Unit) * w * s;
                if (drill->DrillTDM != tdmDistance && line.WDuration != -1)
                    t.Seconds += w * line.WDuration * s;
                break;
            default: break;
            }
        });
    }
    return t;
}

/** Whole seconds as hours, minutes and seconds; the hours may pass 24. */
QString HoursMinSec(qint64 Seconds)
{
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Example: 90061 seconds gives 25:01:01.
    return two(Seconds / 3600) + u':' + two(Seconds / 60 % 60) + u':' + two(Seconds % 60);
}

} // namespace

void TReportsModel::BuildTraining(TMyReport &R) const
{
    // With All Exercises on, the list is what PeriodExercises finds in the period; an empty list
    // leaves the table with only its header row.
    const QList<int32_t> drills = AllExercises ? PeriodExercises(FromDate, ToDate) : SelectedExercises;
    if (drills.isEmpty())
        return;
    const bool metric = m_metric == msMetric;
    const QString na = QStringLiteral("N/A");
    const auto tick = [this](int i) { return Ticked(rkTraining, i); };
    const auto cells = [&](const TTrainingSums &t) {
        // Seconds are cut to whole seconds for the time, pace and speed cells.
        const qint64 seconds = qint64(std::trunc(t.Seconds));
        const double volume = metric ? t.VolumeKg : t.VolumeKg * 2.2;
        const TDistWrap distance(t.Distance, DistUnit);
        if (tick(0))
            R.AddCol(t.Sum1RM <= 0 || t.Count1RM < 1 ? na : Fixed(t.Sum1RM / t.Count1RM, 0) + u'%', Trc);
        if (tick(1))
            R.AddCol(t.SumNRM <= 0 || t.CountNRM < 1 ? na : Fixed(t.SumNRM / t.CountNRM, 0) + u'%', Trc);
        if (tick(2))
            R.AddCol(Fixed(volume, 0) + (metric ? QStringLiteral(" kg") : QStringLiteral(" lbs")), Trc);
        if (tick(3))
            R.AddCol(Fixed(t.Lifts, 0) + QStringLiteral(" lifts"), Trc);
        // Density is volume per logged minute, so 3000 kg over 60 minutes shows 50 kg per min;
        // under one minute or no volume shows N/A.
        if (tick(4))
            R.AddCol(t.Minutes < 1 || t.VolumeKg <= 0
                         ? na
                         : Fixed(volume / t.Minutes, 0)
                               + (metric ? QStringLiteral(" kg per min") : QStringLiteral(" lbs per min")),
                     Trc);
        if (tick(5))
            R.AddCol(t.Distance <= 0 ? na : FormatUserNumber(t.Distance, 3) + u' ' + TrainingDistSuffix(DistUnit), Trc);
        if (tick(6))
            R.AddCol(seconds <= 0 ? na : HoursMinSec(seconds), Trc);
        // Pace and speed both use the truncated seconds and the distance in DistUnit.
        if (tick(7))
            R.AddCol(PaceText(distance, int(seconds)), Trc);
        if (tick(8))
            R.AddCol(SpeedText(distance, int(seconds)), Trc);
    };

    TTrainingSums period;
    ForEachDay(FromDate, ToDate, [&](double d) {
        const TWWrapper *day = LoggedWorkouts(d);
        // Days without logged workouts get no row, but the period row below is written even when
        // no day had one.
        if (!day || day->Workouts.empty())
            return;
        const TTrainingSums sums = SumWorkouts(*day, d, drills, DistUnit);
        // The period row sums the day totals, so its averages are again lift-weighted, now over
        // the whole period.
        period.Add(sums);
        R.StartRow();
        R.AddCol(FormatDateLong(d), Trl);
        cells(sums);
        R.EndRow();
    });
    R.StartRow(QStringLiteral("table_subheader"));
    R.AddCol(QStringLiteral("For The Whole Period"), Trc);
    cells(period);
    R.EndRow();
}

// ---------------------------------------------------------------------------
// Recovery

void TReportsModel::BuildRecovery(TMyReport &R) const
{
    const auto tick = [this](int i) { return Ticked(rkRecovery, i); };
    const QString hours = QStringLiteral(" hours");
    TAverage slept, score;
    int rows = 0;
    // Only days with a recovery record get a row, and a missing wake-up time, sleep or score
    // leaves its cell empty.
    ForEachDay(FromDate, ToDate, [&](double d) {
        const TRecoveryStat *rec = TDatedRecords::As<TRecoveryStat>(FindDatedRecord(TRecoveryStat::Kind, d));
        if (!rec)
            return;
        const double dayScore = rec->GetRecScore();
        // Sleep and score are averaged separately, each over the days on which it is known.
        if (rec->HoursSlept != -1)
            slept.Add(rec->HoursSlept);
        if (dayScore != -1)
            score.Add(dayScore);
        ++rows;
        R.StartRow();
        R.AddCol(FormatDateLong(d), Trl);
        if (tick(0))
            R.AddCol(rec->RWakeUpTime == -1 ? QString() : FormatTimeOfDay(rec->RWakeUpTime), Trc);
        if (tick(1))
            R.AddCol(rec->HoursSlept == -1 ? QString() : Fixed(rec->HoursSlept, 1) + hours, Trc);
        if (tick(2))
            R.AddCol(dayScore == -1 ? QString() : Fixed(dayScore, 2), Trc);
        R.EndRow();
    });
    if (rows == 0)
        return;
    StartAverages(R, rkRecovery);
    if (tick(0))
        R.AddECol();
    if (tick(1))
        R.AddCol(slept.Empty() ? QStringLiteral("N/A") : Fixed(slept.Value(), 1) + hours, Trc);
    if (tick(2))
        R.AddCol(score.Empty() ? QStringLiteral("N/A") : Fixed(score.Value(), 2), Trc);
    R.EndRow();
}

// ---------------------------------------------------------------------------
// Measurements

void TReportsModel::BuildMeasurements(TMyReport &R) const
{
    // The fields of each tick box, in column order.
    static const std::array<std::vector<double TMeasureStat::*>, 9> fields{{
        {&TMeasureStat::Neck},
        {&TMeasureStat::Chest},
        {&TMeasureStat::Shoulders},
        {&TMeasureStat::Waist},
        {&TMeasureStat::Hips},
        {&TMeasureStat::LBiceps, &TMeasureStat::RBiceps},
        {&TMeasureStat::LForeArm, &TMeasureStat::RForeArm},
        {&TMeasureStat::LThigh, &TMeasureStat::RThigh},
        {&TMeasureStat::LCalf, &TMeasureStat::RCalf},
    }};
    // Stored lengths are in centimetres, and imperial users see inches, so 38.1 cm shows as 15.00
    // inches.
    const bool metric = m_metric == msMetric;
    ForEachDay(FromDate, ToDate, [&](double d) {
        const TMeasureStat *rec = TDatedRecords::As<TMeasureStat>(FindDatedRecord(TMeasureStat::Kind, d));
        // Only days with a measurement record get a row, and this page has no averages row.
        if (!rec)
            return;
        R.StartRow();
        R.AddCol(FormatDateLong(d), Trl);
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!Ticked(rkMeasurements, int(i)))
                continue;
            // Paired fields write left then right, matching the two headers of the column.
            for (double TMeasureStat::*field : fields[i]) {
                const double cm = rec->*field;
                // An unknown length (-1) gives an empty cell, so the row still has one cell per
                // header.
                if (cm == -1)
                    R.AddECol();
                else
                    R.AddCol(metric ? Fixed(cm, 2) + QStringLiteral(" cm")
                                    : Fixed(cm / 2.54, 2) + QStringLiteral(" inches"),
                             Trc);
            }
        }
        R.EndRow();
    });
}

} // namespace korvane
