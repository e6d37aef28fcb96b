/*
 * Turns the stored per-day records into drawable graphs. BuildBodyGraph converts the period ends
 * to whole days and names the graph. It then either hands the five metabolism graphs to
 * BuildMetabolismGraph, or sets up titled lines and walks every day of the period, reading that
 * day's energy, weigh-in or recovery record and appending one point per line. Values are
 * multiplied by the TUnits factors on the way out, so the records themselves stay in kcal and kg.
 * The order of the titles given to Titled fixes the line indices that the day loop writes to, so
 * the two must change together.
 */
#include "BodyGraphs.h"

#include "CalorieStat.h"
#include "DietGoalStat.h"
#include "Metabolism.h"
#include "RecoveryStat.h"
#include "TrendWeight.h"
#include "WeightStat.h"

#include "core/app/Units.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <algorithm>

namespace korvane {

namespace {

// Conversion factors from stored kcal and kg to the display units; both stay 1 for kcal and
// metric.
struct TUnits
{
    double e = 1; // energy factor
    // LbsPerKg for US imperial; values given per kg are divided by it instead.
    double g = 1; // weight factor
    bool kj = false;
    bool imperial = false;
};

TUnits UnitsOf(TMetricSystem Metric, TEnergySystem Energy)
{
    TUnits u;
    u.kj = Energy == eKJ;
    u.imperial = Metric == msUS_Imperial;
    u.e = u.kj ? KJPerKcal : 1;
    u.g = u.imperial ? LbsPerKg : 1;
    return u;
}

QString EnergyAxis(const TUnits &u)
{
    return u.kj ? QStringLiteral("Kilojoules") : QStringLiteral("Calories");
}

QString WeightAxis(const TUnits &u)
{
    return u.imperial ? QStringLiteral("Weight in LBS") : QStringLiteral("Weight in KG");
}

// The energy record of a day, or null when the day has none; every caller tests the pointer before
// use.
TCalStat *CalOn(double Day)
{
    TDBC *holder = FindDatedRecord(TCalStat::Kind, Day);
    return holder ? &CalStatOf(holder) : nullptr;
}

// Same lookup as CalOn, for the weigh-in of a day.
const TWeightStat *WeighInOn(double Day)
{
    TDBC *holder = FindDatedRecord(TWeightStat::Kind, Day);
    return holder ? &WeighInOf(holder) : nullptr;
}

// Clamps the -1 "unknown" results, and any other negative value, to 0 so they plot on the axis
// rather than below it.
double NotBelowZero(double v)
{
    return std::max(0.0, v);
}

// One empty series per title, in the given order; that order is the index used later as
// g.Lines[i].
std::vector<TGraphSeries> Titled(std::initializer_list<QString> Titles)
{
    std::vector<TGraphSeries> lines;
    for (const QString &t : Titles)
        lines.push_back({t, {}});
    return lines;
}

// Adds one arrow per weight goal whose start day, or target day for a non-maintain goal, falls
// inside the period. The arrow starts at the projected weight of the goal's start day and ends at
// the target weight, both in the display weight unit.
void AddGoalArrows(TGraphData &Graph, double From, double To, const TUnits &u)
{
    for (const auto &holder : DatedRecords().List(TWeightGoalStat::Kind)) {
        const TWeightGoalStat *goal = TDatedRecords::As<TWeightGoalStat>(holder.get());
        // Holders whose data is not a weight goal are skipped.
        if (!goal)
            continue;
        const double day = DayOf(holder->IDDate);
        const bool maintain = goal->WeightGoal == wgMaintain;
        const double target = DayOf(goal->TargetDate);
        const bool dayIn = day >= From && day <= To;
        const bool targetIn = !maintain && target >= From && target <= To;
        if (!dayIn && !targetIn)
            continue;
        // The arrow's start needs that day's projected weight PW, which only the energy record
        // holds, so a goal day without one gets no arrow.
        const TCalStat *cal = CalOn(day);
        if (!cal)
            continue;
        // A maintain goal has no target day: it holds its weight to the end of the period.
        const double end = maintain ? std::max(To, day) : target;
        // E.g. a maintain goal set on day 10 in a period ending on day 40 runs from day 10 to day
        // 40 at its target weight.
        Graph.Arrows.push_back({{day, NotBelowZero(cal->PW) * u.g, 0}, {end, goal->TargetWeight * u.g, 0}});
    }
}

} // namespace

// Fixed tab titles; the position of each is the Tab value that BodyGraphsOfTab expects.
const QStringList &BodyGraphTabs()
{
    static const QStringList tabs = {QStringLiteral("Nutrition"), QStringLiteral("Bodyweight"),
                                     QStringLiteral("Recovery"), QStringLiteral("Metabolism")};
    return tabs;
}

// Maps tab 0 to 3 to its graphs in list order; any other index gives an empty list.
std::vector<TBodyGraph> BodyGraphsOfTab(int Tab)
{
    switch (Tab) {
    case 0:
        return {TBodyGraph::Calories, TBodyGraph::Grams, TBodyGraph::TDEEBurnedEaten, TBodyGraph::RMRTDEE,
                TBodyGraph::GramsPerWeight};
    case 1: return {TBodyGraph::BodyComposition, TBodyGraph::Bodyweight};
    case 2: return {TBodyGraph::Recovery};
    case 3:
        return {TBodyGraph::Expenditure, TBodyGraph::ExpenditureParts, TBodyGraph::LearnedAC,
                TBodyGraph::LearnedCalsPerKg, TBodyGraph::TrendAndProjected};
    default: return {};
    }
}

// Only the energy-titled names depend on Energy, and only the learned energy per weight depends on
// Metric; the grams-per-bodyweight name is the same in both weight units.
QString BodyGraphName(TBodyGraph Graph, TEnergySystem Energy, TMetricSystem Metric)
{
    const bool kj = Energy == eKJ;
    switch (Graph) {
    case TBodyGraph::Calories:
        return kj ? QStringLiteral("Protein/Fats/Carbs/Total KJ") : QStringLiteral("Protein/Fats/Carbs/Total Calories");
    case TBodyGraph::Grams: return QStringLiteral("Protein/Fats/Carbs grams");
    case TBodyGraph::TDEEBurnedEaten:
        return kj ? QStringLiteral("TDEE/KJ Burned by Exercise/KJ Eaten")
                  : QStringLiteral("TDEE/Calories Burned by Exercise/Calories Eaten");
    case TBodyGraph::RMRTDEE: return QStringLiteral("Resting Metabolic Rate/TDEE");
    case TBodyGraph::GramsPerWeight: return QStringLiteral("Protein/Fats/Carbs grams per bodyweight");
    case TBodyGraph::BodyComposition: return QStringLiteral("Body Composition");
    case TBodyGraph::Bodyweight: return QStringLiteral("Reported vs Projected vs Goal Weight");
    case TBodyGraph::Recovery: return QStringLiteral("Recovery");
    case TBodyGraph::Expenditure: return QStringLiteral("Model and Observed Expenditure against Intake");
    case TBodyGraph::ExpenditureParts: return QStringLiteral("Parts of the Model's Expenditure");
    case TBodyGraph::LearnedAC: return QStringLiteral("Learned Activity Coefficient");
    case TBodyGraph::LearnedCalsPerKg:
        return Metric == msUS_Imperial ? QStringLiteral("Learned Energy per lb") : QStringLiteral("Learned Energy per kg");
    case TBodyGraph::TrendAndProjected: return QStringLiteral("Trend and Projected Weight");
    }
    // Reached only for a value outside the enumerators; gives an empty name.
    return {};
}

// The bands are half-open: 1.9 is red, 2 up to 3 orange, 3 up to 4 yellow, 4 and above lime.
// Negative scores also fall in red.
uint32_t RecoveryScoreRgb(double Score)
{
    if (Score < 2)
        return 0xFF0000; // red
    if (Score < 3)
        return 0xFFA500; // orange
    if (Score < 4)
        return 0xFFFF00; // yellow
    return 0x00FF00;     // lime
}

namespace {

// Relies on the enum order: Expenditure and every graph declared after it belong to the metabolism
// tab, so new graphs must be placed to match.
bool IsMetabolismGraph(TBodyGraph Graph)
{
    return Graph >= TBodyGraph::Expenditure;
}

/** The graphs of what the energy model learned, from the metabolism series. */
void BuildMetabolismGraph(TGraphData &g, TBodyGraph Graph, double From, double To, const TUnits &u)
{
    // The observed expenditure of the first days looks back before the period.
    const std::vector<TMetabolismDay> days = MetabolismSeries(From - (CheckInDays - 1), To);
    // The series starts CheckInDays - 1 days before From. Every loop below starts at this index,
    // so those look-back entries serve only as history and are never drawn.
    const size_t first = CheckInDays - 1;
    // Appends to the line at index line; in each case the index follows the order of the Titled
    // call.
    const auto add = [&g](size_t line, double day, double value) { g.Lines[line].Points.push_back({day, value}); };
    switch (Graph) {
    case TBodyGraph::Expenditure:
        g.AxisTitle = EnergyAxis(u);
        g.Lines = Titled({QStringLiteral("Model Expenditure"), QStringLiteral("Observed Expenditure"),
                          QStringLiteral("Intake")});
        for (size_t i = first; i < days.size(); ++i) {
            const TMetabolismDay &d = days[i];
            if (d.TDEE != -1)
                add(0, d.Day, d.TDEE * u.e);
            // The window covers the CheckInDays entries ending at i. With CheckInDays of 7, for
            // instance, the entry at index 6 uses entries 0 to 6. Days for which no observed value
            // results get no point.
            if (const TObservedExpenditure o = ObservedExpenditure(days, i + 1 - CheckInDays, i); o.Expenditure)
                add(1, d.Day, NotBelowZero(*o.Expenditure) * u.e);
            if (d.HasFood())
                add(2, d.Day, d.Intake * u.e);
        }
        break;
    case TBodyGraph::ExpenditureParts:
        g.AxisTitle = EnergyAxis(u);
        g.Lines = Titled({QStringLiteral("Resting Metabolic Rate"), QStringLiteral("Daily Physical Activity"),
                          QStringLiteral("Thermic Effect of Food"), QStringLiteral("Exercise")});
        for (size_t i = first; i < days.size(); ++i) {
            const TMetabolismDay &d = days[i];
            // Days without a report are skipped entirely, while -1 marks an unknown RMR or PAL on
            // a reported day.
            if (!d.Reported)
                continue;
            if (d.RMR != -1)
                add(0, d.Day, d.RMR * u.e);
            if (d.PAL != -1)
                add(1, d.Day, d.PAL * u.e);
            add(2, d.Day, d.TEF * u.e);
            add(3, d.Day, d.Exercise * u.e);
        }
        break;
    case TBodyGraph::LearnedAC:
        g.AxisTitle = QStringLiteral("Activity Coefficient (times RMR)");
        g.Lines = Titled({QStringLiteral("Activity Coefficient")});
        g.AxisFromData = true;
        for (size_t i = first; i < days.size(); ++i) {
            // Only learned values above 0 are drawn; AxisFromData lets the axis start near the
            // values rather than at 0.
            if (days[i].Reported && days[i].AC > 0)
                add(0, days[i].Day, days[i].AC);
        }
        break;
    case TBodyGraph::LearnedCalsPerKg: {
        const QString per = u.imperial ? QStringLiteral(" per lb") : QStringLiteral(" per kg");
        g.AxisTitle = EnergyAxis(u) + per;
        g.Lines = Titled({QStringLiteral("Energy") + per});
        g.AxisFromData = true;
        for (size_t i = first; i < days.size(); ++i) {
            if (days[i].Reported && days[i].CalsPerKg > 0)
                add(0, days[i].Day, days[i].CalsPerKg * u.e / u.g);
        }
        break;
    }
    case TBodyGraph::TrendAndProjected:
        g.AxisTitle = WeightAxis(u);
        g.Lines = Titled({QStringLiteral("Trend Weight"), QStringLiteral("Projected Weight"),
                          QStringLiteral("Reported Bodyweight")});
        g.AxisFromData = true;
        for (size_t i = first; i < days.size(); ++i) {
            const TMetabolismDay &d = days[i];
            // -1 marks an unknown trend weight or weigh-in, while the projected weight is drawn
            // only when it is positive.
            if (d.TrendWeight != -1)
                add(0, d.Day, d.TrendWeight * u.g);
            if (d.ProjectedWeight > 0)
                add(1, d.Day, d.ProjectedWeight * u.g);
            if (d.WeighIn != -1)
                add(2, d.Day, d.WeighIn * u.g);
        }
        break;
    default: break;
    }
}

} // namespace

TGraphData BuildBodyGraph(TBodyGraph Graph, double From, double To, TMetricSystem Metric, TEnergySystem Energy)
{
    const TUnits u = UnitsOf(Metric, Energy);
    // Both ends become whole day numbers, so the loop below steps one day at a time from From to
    // To inclusive; a From after To draws nothing.
    From = DayOf(From);
    To = DayOf(To);
    TGraphData g;
    g.Title = BodyGraphName(Graph, Energy, Metric) + QStringLiteral(" Graph");
    // The metabolism graphs read one precomputed series instead of the per-day record lookups
    // below.
    if (IsMetabolismGraph(Graph)) {
        BuildMetabolismGraph(g, Graph, From, To, u);
        return g;
    }
    // Among these graphs, only the bodyweight one lets its axis start at the data, since its
    // weights lie far from 0.
    g.AxisFromData = Graph == TBodyGraph::Bodyweight;
    switch (Graph) {
    case TBodyGraph::Calories:
        g.AxisTitle = EnergyAxis(u);
        g.Lines = Titled({QStringLiteral("Protein Calories"), QStringLiteral("Fat Calories"),
                          QStringLiteral("Carb Calories"), QStringLiteral("Total Calories")});
        break;
    case TBodyGraph::Grams:
        g.AxisTitle = QStringLiteral("Grams of Ingredient");
        g.Lines = Titled({QStringLiteral("Protein Grams"), QStringLiteral("Fat Grams"), QStringLiteral("Carb Grams")});
        break;
    case TBodyGraph::TDEEBurnedEaten:
        g.AxisTitle = EnergyAxis(u);
        g.Lines = Titled({QStringLiteral("TDEE"), QStringLiteral("Burned by Exercise"), QStringLiteral("Eaten")});
        break;
    case TBodyGraph::RMRTDEE:
        g.AxisTitle = EnergyAxis(u);
        g.Lines = Titled({QStringLiteral("TDEE"), QStringLiteral("Resting Metabolic Rate")});
        break;
    case TBodyGraph::GramsPerWeight: {
        const QString unit = u.imperial ? QStringLiteral(" lbs") : QStringLiteral(" kg");
        g.AxisTitle = QStringLiteral("Nutrient grams per") + unit;
        g.Lines = Titled({QStringLiteral("Protein grams per") + unit, QStringLiteral("Fat grams per") + unit,
                          QStringLiteral("Carb grams per") + unit});
        break;
    }
    case TBodyGraph::BodyComposition:
        g.AxisTitle = WeightAxis(u);
        g.Lines = Titled(
            {QStringLiteral("Reported Bodyweight"), QStringLiteral("Lean Body Mass"), QStringLiteral("Fat Mass")});
        break;
    case TBodyGraph::Bodyweight:
        g.AxisTitle = WeightAxis(u);
        g.Lines = Titled({QStringLiteral("Reported Bodyweight"), QStringLiteral("Projected Weight"),
                          QStringLiteral("Trend Weight")});
        break;
    // The recovery graph draws bars rather than lines, so it gets no titled series and writes only
    // g.Bars.
    case TBodyGraph::Recovery: g.AxisTitle = QStringLiteral("Score (0-5)"); break;
    default: break;
    }

    for (double day = From; day <= To; ++day) {
        switch (Graph) {
        case TBodyGraph::Calories:
            if (TCalStat *c = CalOn(day)) {
                // Protein and carbs count 4 kcal per gram and fat 9. The total is the stored
                // energy E, which also covers alcohol, so it can exceed the sum of the three
                // lines.
                g.Lines[0].Points.push_back({day, c->P * 4 * u.e});
                g.Lines[1].Points.push_back({day, c->F * 9 * u.e});
                g.Lines[2].Points.push_back({day, c->C * 4 * u.e});
                g.Lines[3].Points.push_back({day, c->E * u.e});
            }
            break;
        case TBodyGraph::Grams:
            if (TCalStat *c = CalOn(day)) {
                g.Lines[0].Points.push_back({day, c->P});
                g.Lines[1].Points.push_back({day, c->F});
                g.Lines[2].Points.push_back({day, c->C});
            }
            break;
        case TBodyGraph::TDEEBurnedEaten:
            if (TCalStat *c = CalOn(day)) {
                // A -1 TDEE (unknown projected weight, or a day outside the projection range) is
                // drawn as 0. GetTDEE may also fill in and save the record's activity coefficient.
                g.Lines[0].Points.push_back({day, NotBelowZero(c->GetTDEE()) * u.e});
                g.Lines[1].Points.push_back({day, c->GetSECE() * u.e});
                g.Lines[2].Points.push_back({day, c->E * u.e});
            }
            break;
        case TBodyGraph::RMRTDEE:
            if (TCalStat *c = CalOn(day)) {
                g.Lines[0].Points.push_back({day, NotBelowZero(c->GetTDEE()) * u.e});
                g.Lines[1].Points.push_back({day, NotBelowZero(c->GetRMR()) * u.e});
            }
            break;
        case TBodyGraph::GramsPerWeight:
            // Requiring PW above 0 skips both the -1 unknown weight and a zero divisor. Grams are
            // divided by the weight in the display unit, so imperial shows grams per lb.
            if (TCalStat *c = CalOn(day); c && c->PW > 0) {
                const double w = c->PW * u.g;
                g.Lines[0].Points.push_back({day, c->P / w});
                g.Lines[1].Points.push_back({day, c->F / w});
                g.Lines[2].Points.push_back({day, c->C / w});
            }
            break;
        case TBodyGraph::BodyComposition:
            if (const TWeightStat *w = WeighInOn(day)) {
                g.Lines[0].Points.push_back({day, w->Weight * u.g});
                if (w->BodyFatPerc != -1) {
                    const double bf = w->BodyFatPerc;
                    // E.g. 80 kg at 20 % body fat gives 64 kg lean and 16 kg fat; both lines are
                    // skipped when the body fat is -1.
                    g.Lines[1].Points.push_back({day, (100 - bf) * w->Weight * u.g / 100});
                    g.Lines[2].Points.push_back({day, bf * w->Weight * u.g / 100});
                }
            }
            break;
        case TBodyGraph::Bodyweight:
            if (const TWeightStat *w = WeighInOn(day))
                g.Lines[0].Points.push_back({day, w->Weight * u.g});
            if (const TCalStat *c = CalOn(day))
                g.Lines[1].Points.push_back({day, NotBelowZero(c->PW * u.g)});
            break;
        case TBodyGraph::Recovery:
            // A holder whose data is not a recovery record, or a score of -1, gives no bar.
            if (TDBC *holder = FindDatedRecord(TRecoveryStat::Kind, day)) {
                const TRecoveryStat *r = TDatedRecords::As<TRecoveryStat>(holder);
                const double score = r ? r->GetRecScore() : -1;
                if (score != -1)
                    g.Bars.push_back({day, score, RecoveryScoreRgb(score)});
            }
            break;
        default: break;
        }
    }
    if (Graph == TBodyGraph::Bodyweight) {
        for (const TTrendPoint &t : TrendSeries(CopyWeighIns(), From, To))
            g.Lines[2].Points.push_back({t.Day, t.Weight * u.g});
        AddGoalArrows(g, From, To, u);
    }
    return g;
}

// The order must match the case numbers in PresetPeriod.
const QStringList &PresetPeriods()
{
    static const QStringList presets = {
        QStringLiteral("This week"),     QStringLiteral("Last week"),  QStringLiteral("Last 2 weeks"),
        QStringLiteral("This month"),    QStringLiteral("Last month"), QStringLiteral("Last 3 months"),
        QStringLiteral("Last 6 months"),
    };
    return presets;
}

TPeriod PresetPeriod(int Preset, double Today, TWeekDays FirstDay)
{
    const QDate t = DayNumberToDate(Today);
    // Monday-based weeks, or Sunday to Saturday with any other setting.
    const int back = FirstDay == Monday ? t.dayOfWeek() - 1 : t.dayOfWeek() % 7;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. On a Wednesday, back is 2 for Monday weeks
    // and 3 for Sunday weeks, since 7 % 7 makes Sunday 0.
    const double weekStart = DateToDayNumber(t.addDays(-back));
    const QDate monthStart(t.year(), t.month(), 1);
    // Whole months only: from n months before the first of the current month up to the day before
    // it.
    const auto monthsBack = [&](int n) {
        return TPeriod{DateToDayNumber(monthStart.addMonths(-n)), DateToDayNumber(monthStart) - 1};
    };
    switch (Preset) {
    // This week includes the days still ahead of today; last week and last 2 weeks both end on the
    // day before weekStart.
    case 0: return {weekStart, weekStart + 6};
    case 1: return {weekStart - 7, weekStart - 1};
    case 2: return {weekStart - 14, weekStart - 1};
    case 3: return {DateToDayNumber(monthStart), DateToDayNumber(monthStart.addMonths(1)) - 1};
    case 4: return monthsBack(1);
    case 5: return monthsBack(3);
    case 6: return monthsBack(6);
    // An unknown preset gives today alone.
    default: return {DayOf(Today), DayOf(Today)};
    }
}

} // namespace korvane
