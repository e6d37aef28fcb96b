/*
 * Builds a weekly check-in from a series of metabolism days, turns it into English figures and
 * sentences in the user's units, and decides when to offer it at login. ComputeCheckIn gathers the
 * inputs: the series ending on the week's last day, today, the default activity coefficient and
 * the goal that applies to the next day. BuildCheckIn then works only on those inputs. It reads
 * days[0] as the day before the week and days[1..last] as the week itself. CheckInTexts formats
 * the result, and PlainText joins it into one block. CheckInDue reads the offer settings, and
 * SaveCheckInPrefs writes them back, restoring memory if the save throws.
 */
#include "CheckInModel.h"

#include "CalorieStat.h"
#include "WeightStat.h"
#include "EnergyUser.h"

#include "core/app/Clock.h"
#include "core/app/ConfData.h"
#include "core/app/Session.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/WeightEdit.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"

#include <QLocale>

#include <cmath>

namespace korvane {

namespace {

/** The learned values moved on a day when they differ from the day before by this much. */
constexpr double ACStep = 0.001;
/** A trend moving less than this many kg a week holds steady. */
constexpr double SteadyRate = 0.05;

// Scans backwards from the end down to index First inclusive and returns the newest Reported day,
// or null when none is reported.
const TMetabolismDay *LastReported(const std::vector<TMetabolismDay> &Days, size_t First)
{
    for (size_t i = Days.size(); i-- > First;) {
        if (Days[i].Reported)
            return &Days[i];
    }
    return nullptr;
}

} // namespace

// days[0] only supplies the learned values before the week. With fewer than two days there is no
// week, and the default-constructed check-in is returned.
TCheckIn BuildCheckIn(const TCheckInInputs &In)
{
    TCheckIn c;
    const std::vector<TMetabolismDay> &days = In.Days;
    if (days.size() < 2)
        return c;
    const size_t last = days.size() - 1;
    c.From = days[1].Day;
    c.To = days[last].Day;

    double expenditure = 0;
    int withExpenditure = 0;
    // Days after today are skipped, so a week still in progress counts only the days lived so far.
    // Expenditure is averaged over reported days with a known TDEE; with none, AvgExpenditure
    // keeps its default.
    for (size_t i = 1; i <= last; ++i) {
        const TMetabolismDay &d = days[i];
        if (d.Day > In.Today)
            continue;
        ++c.DaysSoFar;
        if (!d.HasFood())
            c.NoFoodDays.append(d.Day);
        if (d.WeighIn == -1)
            c.NoWeighInDays.append(d.Day);
        if (d.Reported && d.TDEE != -1) {
            expenditure += d.TDEE;
            ++withExpenditure;
        }
    }
    if (withExpenditure > 0)
        c.AvgExpenditure = expenditure / withExpenditure;
    // Intake, weigh-in counts and the trend come from the observed-expenditure calculation over
    // indices 1..last, not from the loop above.
    c.Observed = ObservedExpenditure(days, 1, last);
    c.DaysWithFood = c.Observed.DaysWithFood;
    c.DaysWithWeighIn = c.Observed.DaysWithWeighIn;
    c.AvgIntake = c.Observed.AvgIntake;
    // A trend of -0.1 kg a day gives a WeeklyRate of -0.7 kg a week.
    if (c.Observed.TrendPerDay)
        c.WeeklyRate = *c.Observed.TrendPerDay * 7;

    // The learned values before the week (the day before it, else its first
    // day with a record) and at its end; the days on which they moved.
    const TMetabolismDay *end = LastReported(days, 0);
    // before ends up as the first reported day of the whole series, including days[0]; end is the
    // last. Each later reported day is compared with the nearest earlier reported day. Such a day
    // always exists, because before was set from one.
    const TMetabolismDay *before = nullptr;
    bool learned = false;
    bool restarted = false;
    for (size_t i = 0; i <= last; ++i) {
        const TMetabolismDay &d = days[i];
        if (!d.Reported)
            continue;
        if (!before) {
            before = &d;
            continue;
        }
        if (i == 0)
            continue;
        const TMetabolismDay *prev = nullptr;
        for (size_t j = i; j-- > 0;) {
            if (days[j].Reported) {
                prev = &days[j];
                break;
            }
        }
        // The values moved when AC changed by at least 0.001 or CalsPerKg changed at all.
        const bool moved = std::fabs(d.AC - prev->AC) >= ACStep || d.CalsPerKg != prev->CalsPerKg;
        // A restart is an explicit Restart mark, or a move on a weigh-in day that lands within
        // 0.0005 of the default coefficient. For example, with DefaultAC 1.55, an AC going from
        // 1.62 to 1.5502 counts as a restart. A later restart overwrites RestartDay.
        if (d.Restart || (moved && d.WeighIn != -1 && std::fabs(d.AC - In.DefaultAC) < ACStep / 2)) {
            restarted = true;
            c.RestartDay = d.Day;
            c.RestartAsked = d.Restart;
        } else if (moved) {
            learned = true;
        }
    }
    // before and end are found from the same reported days, so both are set or neither is. AC
    // going from 1.40 to 1.45 with an RMR of 1600 gives an ExpenditureChange of +80 kcal a day.
    if (before && end) {
        c.ACBefore = before->AC;
        c.ACAfter = end->AC;
        c.CalsPerKgBefore = before->CalsPerKg;
        c.CalsPerKgAfter = end->CalsPerKg;
        c.ProjectedWeight = end->ProjectedWeight;
        c.RMR = end->RMR;
        if (c.RMR != -1)
            c.ExpenditureChange = (c.ACAfter - c.ACBefore) * c.RMR;
    }
    // A restart anywhere in the series outranks learning. With learning, a change under 0.5 kcal
    // counts as unchanged, for instance when only CalsPerKg moved.
    if (restarted) {
        c.ExpenditureMove = c.CalsPerKgMove = lcRestarted;
    } else if (learned) {
        c.ExpenditureMove = std::fabs(c.ExpenditureChange) < 0.5 ? lcUnchanged
                            : c.ExpenditureChange > 0          ? lcRose
                                                               : lcFell;
        c.CalsPerKgMove = c.CalsPerKgAfter == c.CalsPerKgBefore ? lcUnchanged
                          : c.CalsPerKgAfter > c.CalsPerKgBefore ? lcRose
                                                                 : lcFell;
    } else {
        // Nothing moved: this is told apart by whether the week had any weigh-in.
        c.ExpenditureMove = c.CalsPerKgMove = c.DaysWithWeighIn == 0 ? lcNoWeighIn : lcNotLearned;
    }

    // The coming week's target, by the nutrition plan's rule from the last
    // day's projected weight, learned values and resting metabolic rate.
    c.Goal = In.Goal;
    // A target needs a goal, a positive projected weight, a known RMR, and a positive coefficient
    // and energy per kg.
    if (c.Goal && c.ProjectedWeight > 0 && c.RMR != -1 && c.ACAfter > 0 && c.CalsPerKgAfter > 0) {
        const double next = c.To + 1;
        // Maintenance spreads the correction over 7 days. Other goals spread it from the day after
        // the week through the target date inclusive. With To 100 and a target date of day 129,
        // the spread is 29. A target date already past gives a spread below 1 and no target.
        const double spread = c.Goal->Type == wgMaintain ? 7 : DayOf(c.Goal->TargetDate) - next + 1;
        if (spread >= 1) {
            // With a target of 70 kg, a projected weight of 72 kg, a spread of 29 and 7700 kcal
            // per kg, the balance is -2 / 29 x 7700, about -531 kcal a day. With AC 1.5 and RMR
            // 1600, the intake is 2400 / 0.9 - 531, about 2136 kcal.
            c.TargetBalance = (c.Goal->TargetWeight - c.ProjectedWeight) / spread * c.CalsPerKgAfter;
            // The intake that covers the coefficient's share and its own
            // thermic effect (as the goal screen's maintenance intake), plus
            // the balance.
            c.TargetIntake = c.ACAfter * c.RMR / 0.9 + *c.TargetBalance;
        }
    }
    return c;
}

// To is reduced to its day first, so the series, the goal check and BuildCheckIn all see whole
// days.
TCheckIn ComputeCheckIn(double To)
{
    To = DayOf(To);
    TCheckInInputs in;
    in.Days = MetabolismSeries(To - CheckInDays, To);
    in.Today = Today();
    const TUser &user = EnergyUser();
    in.DefaultAC = DefaultAC(user.USex, user.UActivityLevel);
    // The goal adopted on or before the week's last day, when it applies to the day after.
    const auto &goals = DatedRecords().List(TWeightGoalStat::Kind);
    // Walks the goal list from its back and looks only at the first record dated on or before To.
    // The break means that if this record has no goal, or is not active on To + 1, no goal is
    // used, even when an earlier record would apply.
    for (auto it = goals.rbegin(); it != goals.rend(); ++it) {
        if ((*it)->IDDate > To)
            continue;
        const TWeightGoalStat *goal = TDatedRecords::As<TWeightGoalStat>(it->get());
        if (goal && goal->WeightGoal != wgNone && goal->GoalActiveDate(To + 1))
            in.Goal = TCheckInGoal{TWeightGoalType(goal->WeightGoal), goal->TargetWeight, goal->TargetDate};
        break;
    }
    return BuildCheckIn(in);
}

// ---------------------------------------------------------------------------
// Texts

namespace {

// Turns kcal and kg into the configured units; energies are rounded to whole numbers.
struct TTextUnits
{
    bool kj = false;
    bool imperial = false;

    QString energy(double kcal) const { return FormatUserNumber(kj ? KcalToKJ(kcal) : kcal, 0); }
    QString energyUnit() const { return kj ? QStringLiteral("kilojoules") : QStringLiteral("calories"); }
    QString perDay(double kcal) const { return energy(kcal) + u' ' + energyUnit() + QStringLiteral(" a day"); }
    QString weightUnit() const { return WeightUnitLabel(imperial ? msUS_Imperial : msMetric); }
    QString weight(double kg, int decimals = 1) const
    {
        return FormatUserNumber(imperial ? KgToLbs(kg) : kg, decimals) + u' ' + weightUnit();
    }
    /** Energy per kg of weight change, or per lb. */
    QString perWeight(int32_t calsPerKg) const
    {
        // Per pound, the per-kg value is divided by LbsPerKg, so 7700 kcal per kg shows as about
        // 3493 per lb.
        return energy(imperial ? calsPerKg / LbsPerKg : calsPerKg) + u' ' + energyUnit();
    }
    QString perWeightUnit() const { return imperial ? QStringLiteral("lb") : QStringLiteral("kg"); }
};

QString DayName(double Day)
{
    // The locale is fixed to English so that day names match the English sentences around them.
    return QLocale(QLocale::English).toString(DayNumberToDate(Day), QStringLiteral("ddd d MMM"));
}

/** "Mon 9 Jun", "Mon 9 Jun and Tue 10 Jun", "Mon 9 Jun, Tue 10 Jun and Wed 11 Jun". */
QString DayList(const QList<double> &Days)
{
    QStringList names;
    for (const double d : Days)
        names << DayName(d);
    // An empty list gives an empty string, and a single day gives just its name.
    if (names.size() < 2)
        return names.join(QString());
    const QString lastName = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + lastName;
}

// Zero takes the plural form, as in "0 days".
QString Plural(int n, const char *one, const char *many)
{
    return QString::number(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
}

enum TDirection { dirFalling, dirRising, dirSteady };

// With no rate, or with less than 0.05 kg a week either way, the trend counts as steady. For
// example, -0.03 kg a week is steady.
TDirection DirectionOf(const TCheckIn &c)
{
    if (!c.WeeklyRate || std::fabs(*c.WeeklyRate) < SteadyRate)
        return dirSteady;
    return *c.WeeklyRate < 0 ? dirFalling : dirRising;
}

// A rising coefficient means the weigh-ins came out below what the food log predicted. The wording
// follows the trend's direction, so it reads naturally whether the weight is falling, rising or
// steady.
QString ExpenditureSentence(const TCheckIn &c, const TTextUnits &u)
{
    const QString stayed = QStringLiteral("the estimate of your expenditure stayed the same.");
    const QString amount = u.energy(std::fabs(c.ExpenditureChange)) + u' ' + u.energyUnit() + QStringLiteral(" a day.");
    const TDirection dir = DirectionOf(c);
    switch (c.ExpenditureMove) {
    case lcRose: {
        const QString how = dir == dirFalling  ? QStringLiteral("fell faster than")
                            : dir == dirRising ? QStringLiteral("rose more slowly than")
                                               : QStringLiteral("came in lower than");
        return QStringLiteral("Your weigh-ins ") + how
               + QStringLiteral(" your food log predicted, so the estimate of your expenditure rose by ") + amount;
    }
    case lcFell: {
        const QString how = dir == dirFalling  ? QStringLiteral("fell more slowly than")
                            : dir == dirRising ? QStringLiteral("rose faster than")
                                               : QStringLiteral("came in higher than");
        return QStringLiteral("Your weigh-ins ") + how
               + QStringLiteral(" your food log predicted, so the estimate of your expenditure fell by ") + amount;
    }
    case lcUnchanged: return QStringLiteral("Your weigh-ins matched what your food log predicted, so ") + stayed;
    case lcNotLearned:
        return QStringLiteral("Korvane learns at a weigh-in once at least six days of food logs have gathered since "
                              "it last learned; no weigh-in this week did, so ")
               + stayed;
    case lcNoWeighIn:
        return QStringLiteral("You did not weigh in this week, so Korvane had nothing to learn from and ") + stayed;
    case lcRestarted:
        return QStringLiteral("Your weigh-in on ") + DayName(c.RestartDay)
               + QStringLiteral(" started the estimates again from the defaults for your activity level, because ")
               + (c.RestartAsked ? QStringLiteral("you marked it to restart them.")
                                 : QStringLiteral("too few days before it had food logged."));
    }
    // Reached only for a move value that no case covers.
    return {};
}

QString CalsPerKgSentence(const TCheckIn &c, const TTextUnits &u)
{
    const QString what = QStringLiteral("the energy per ") + u.perWeightUnit() + QStringLiteral(" of weight change");
    switch (c.CalsPerKgMove) {
    case lcRose:
    case lcFell: {
        const bool rose = c.CalsPerKgMove == lcRose;
        return QStringLiteral("Each ") + (u.imperial ? QStringLiteral("pound") : QStringLiteral("kilogram"))
               + QStringLiteral(" your weight changed took ") + (rose ? QStringLiteral("more") : QStringLiteral("less"))
               + QStringLiteral(" energy than assumed, so ") + what + (rose ? QStringLiteral(" rose from ")
                                                                           : QStringLiteral(" fell from "))
               + u.energy(u.imperial ? c.CalsPerKgBefore / LbsPerKg : c.CalsPerKgBefore) + QStringLiteral(" to ")
               + u.perWeight(c.CalsPerKgAfter) + u'.';
    }
    case lcRestarted:
        return QStringLiteral("With the restart, ") + what + QStringLiteral(" was worked out again from your weight: ")
               + u.perWeight(c.CalsPerKgAfter) + u'.';
    // Covers unchanged, not learned and no weigh-in. Without a positive value after the week, the
    // sentence is left empty, and PlainText then skips it.
    default:
        if (c.CalsPerKgAfter <= 0)
            return {};
        return QStringLiteral("The energy per ") + u.perWeightUnit() + QStringLiteral(" of weight change stayed at ")
               + u.perWeight(c.CalsPerKgAfter) + u'.';
    }
}

QString ComparisonSentence(const TCheckIn &c, const TTextUnits &u)
{
    QString model = c.AvgExpenditure == -1
                        ? QStringLiteral("Korvane's model has no expenditure for this week")
                        : QStringLiteral("Korvane's model puts your expenditure at ") + u.perDay(c.AvgExpenditure);
    if (c.Observed.Expenditure)
        return model + QStringLiteral("; your food log and trend weight put it at ")
               + u.perDay(*c.Observed.Expenditure) + u'.';
    // The reasons are tested in order, and the first that applies is the one shown.
    QString why;
    if (c.DaysWithFood == 0)
        why = QStringLiteral("no food was logged, so there is no intake to set against the weigh-ins");
    else if (c.DaysWithWeighIn == 0)
        why = QStringLiteral("you did not weigh in, so the trend weight only carries an older weigh-in forward");
    else if (c.Observed.TrendStart == -1)
        why = QStringLiteral("your trend weight starts with your first weigh-in, inside this week");
    else
        why = QStringLiteral("the week holds too little to work it out");
    return model + QStringLiteral(". There is no observed expenditure this week: ") + why + u'.';
}

QStringList GapSentences(const TCheckIn &c)
{
    QStringList s;
    // A week lying wholly after today produces no gap sentences.
    if (c.DaysSoFar == 0)
        return s;
    // Each check either gives one sentence for the whole week or lists the missing days, never
    // both.
    if (c.DaysWithFood == 0) {
        s << QStringLiteral("No food was logged this week: without intake neither estimate can learn from it.");
    } else if (!c.NoFoodDays.isEmpty()) {
        s << QStringLiteral("No food was logged on ") + DayList(c.NoFoodDays)
                 + QStringLiteral(". The observed expenditure takes ")
                 + (c.NoFoodDays.size() == 1 ? QStringLiteral("that day") : QStringLiteral("those days"))
                 + QStringLiteral(" to be like the ") + Plural(c.DaysWithFood, "day", "days")
                 + QStringLiteral(" you logged, and the model counts ")
                 + (c.NoFoodDays.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                 + QStringLiteral(" as eating what you burned, so both estimates rest on fewer days.");
    }
    if (c.DaysWithWeighIn == 0) {
        s << QStringLiteral("No weigh-ins this week: weigh in a few times a week so that Korvane can check its "
                            "estimates against the scale.");
    } else if (!c.NoWeighInDays.isEmpty()) {
        s << QStringLiteral("No weigh-in on ") + DayList(c.NoWeighInDays)
                 + QStringLiteral(". The trend weight moves a tenth of the way towards each weigh-in, so with fewer "
                                  "weigh-ins it follows your weight more slowly.");
    }
    return s;
}

QString GoalSentence(const TCheckIn &c, const TTextUnits &u)
{
    if (!c.Goal)
        return QStringLiteral("No bodyweight goal is set for the coming week; \"Set Bodyweight Goals...\" gives you a "
                              "daily target.");
    const TCheckInGoal &g = *c.Goal;
    // The trend weight at the week's end is preferred; otherwise the projected weight is used. The
    // now > 0 checks skip the distance part when neither is known.
    const bool trend = c.Observed.TrendEnd != -1;
    const double now = trend ? c.Observed.TrendEnd : c.ProjectedWeight;
    const QString from = trend ? QStringLiteral("your trend weight") : QStringLiteral("your projected weight");
    if (g.Type == wgMaintain) {
        QString s = QStringLiteral("Goal: keep your weight at ") + u.weight(g.TargetWeight) + u'.';
        if (now > 0) {
            const double diff = now - g.TargetWeight;
            // The first letter is capitalised because from is written to be used mid-sentence.
            s += u' ' + from.left(1).toUpper() + from.mid(1) + QStringLiteral(" is ");
            // A difference under 0.05 kg reads as on target.
            s += std::fabs(diff) < 0.05 ? QStringLiteral("right on it.")
                                        : u.weight(std::fabs(diff)) + (diff > 0 ? QStringLiteral(" above it.")
                                                                                : QStringLiteral(" below it."));
        }
        return s;
    }
    QString s = QStringLiteral("Goal: ") + u.weight(g.TargetWeight) + QStringLiteral(" by ")
                + FormatDateShort(g.TargetDate) + u'.';
    if (now > 0) {
        // Days left are counted from the week's last day, while BuildCheckIn's spread counts from
        // the day after. For example, To 100 and a target on day 128 give 28 days; 2 kg to go is
        // then 0.5 kg a week.
        const double daysLeft = DayOf(g.TargetDate) - c.To;
        const double toGo = g.TargetWeight - now;
        s += QStringLiteral(" From ") + from + QStringLiteral(" of ") + u.weight(now) + QStringLiteral(" that is ")
             + u.weight(std::fabs(toGo)) + QStringLiteral(" to ") + (toGo < 0 ? QStringLiteral("lose")
                                                                             : QStringLiteral("gain"))
             + QStringLiteral(" in ") + Plural(int(daysLeft), "day", "days");
        // The weekly pace is added only when days remain, which avoids dividing by zero.
        if (daysLeft > 0)
            s += QStringLiteral(", ") + u.weight(std::fabs(toGo) / daysLeft * 7, 2) + QStringLiteral(" a week");
        s += u'.';
    }
    if (c.WeeklyRate)
        s += QStringLiteral(" This week your trend moved ")
             + SignedText(FormatUserNumber(u.imperial ? KgToLbs(*c.WeeklyRate) : *c.WeeklyRate, 2)) + u' '
             + u.weightUnit() + QStringLiteral(" a week.");
    return s;
}

QString TargetSentence(const TCheckIn &c, const TTextUnits &u)
{
    if (!c.Goal)
        return QStringLiteral("Without a bodyweight goal there is no target for the coming week.");
    // BuildCheckIn sets TargetBalance whenever it sets TargetIntake, so the dereference below goes
    // with this check.
    if (!c.TargetIntake)
        return QStringLiteral("There is no target for the coming week: the projected weight of ") + DayName(c.To)
               + QStringLiteral(" is not known.");
    const QString lead = c.Goal->Type == wgMaintain ? QStringLiteral("To keep your weight, eat about ")
                                                    : QStringLiteral("To keep the goal's date, eat about ");
    return lead + u.perDay(*c.TargetIntake) + QStringLiteral(" in the coming week (a daily balance of ")
           + SignedText(u.energy(*c.TargetBalance)) + u' ' + u.energyUnit()
           + QStringLiteral("), plus what your exercise burns.");
}

} // namespace

// Reads the energy and measurement systems from the configuration once. Every figure and sentence
// is then formatted with the same units.
TCheckInTexts CheckInTexts(const TCheckIn &c)
{
    TTextUnits u;
    u.kj = Configurator().EnergySystem() == eKJ;
    u.imperial = Configurator().MetricSystem() == msUS_Imperial;
    const QString na = QStringLiteral("N/A");

    TCheckInTexts t;
    t.Heading = QStringLiteral("Your week: ") + FormatDateShort(c.From) + QStringLiteral(" to ") + FormatDateShort(c.To);
    // Day counts are shown against DaysSoFar, for example "3 of 5".
    const QString days = QStringLiteral(" of ") + QString::number(c.DaysSoFar);
    t.Figures.append({QStringLiteral("Days with food logged"), QString::number(c.DaysWithFood) + days});
    t.Figures.append({QStringLiteral("Days with a weigh-in"), QString::number(c.DaysWithWeighIn) + days});
    t.Figures.append({QStringLiteral("Average intake"), c.AvgIntake == -1 ? na : u.perDay(c.AvgIntake)});
    QString trend = na;
    if (c.Observed.TrendStart != -1 && c.Observed.TrendEnd != -1) {
        trend = u.weight(c.Observed.TrendStart, 2) + QStringLiteral(" to ") + u.weight(c.Observed.TrendEnd, 2);
        if (c.WeeklyRate)
            trend += QStringLiteral(" (") + SignedText(FormatUserNumber(u.imperial ? KgToLbs(*c.WeeklyRate)
                                                                                   : *c.WeeklyRate,
                                                                        2))
                     + u' ' + u.weightUnit() + QStringLiteral(" a week)");
    }
    t.Figures.append({QStringLiteral("Trend weight"), trend});
    t.Figures.append({QStringLiteral("Model expenditure"), c.AvgExpenditure == -1 ? na : u.perDay(c.AvgExpenditure)});
    t.Figures.append({QStringLiteral("Observed expenditure"),
                      c.Observed.Expenditure ? u.perDay(*c.Observed.Expenditure) : na});
    // A coefficient of -1 shows as N/A; any other value is shown with three decimals.
    const auto coefficient = [&](double ac) { return ac == -1 ? na : FormatUserNumber(ac, 3); };
    t.Figures.append({QStringLiteral("Activity coefficient"),
                      coefficient(c.ACBefore) + QStringLiteral(" to ") + coefficient(c.ACAfter)});
    // An energy per kg that is zero or negative shows as N/A.
    const auto perWeight = [&](int32_t v) { return v <= 0 ? na : u.perWeight(v); };
    t.Figures.append({QStringLiteral("Energy per ") + u.perWeightUnit(),
                      perWeight(c.CalsPerKgBefore) + QStringLiteral(" to ") + perWeight(c.CalsPerKgAfter)});
    t.Figures.append({QStringLiteral("Target for the coming week"),
                      c.TargetIntake ? u.perDay(*c.TargetIntake) : QStringLiteral("none")});

    t.ExpenditureSentence = ExpenditureSentence(c, u);
    t.CalsPerKgSentence = CalsPerKgSentence(c, u);
    t.ComparisonSentence = ComparisonSentence(c, u);
    t.GapSentences = GapSentences(c);
    t.GoalSentence = GoalSentence(c, u);
    t.TargetSentence = TargetSentence(c, u);
    return t;
}

// Labels are padded to 28 characters so the values line up in a column. Empty sentences, such as
// an empty CalsPerKgSentence, are left out.
QString TCheckInTexts::PlainText() const
{
    QString out = Heading + QStringLiteral("\n\n");
    for (const auto &[label, value] : Figures)
        out += (label + u':').leftJustified(28) + value + u'\n';
    out += u'\n';
    QStringList sentences = {ExpenditureSentence, CalsPerKgSentence, ComparisonSentence};
    sentences += GapSentences;
    sentences << GoalSentence << TargetSentence;
    for (const QString &s : sentences) {
        if (!s.isEmpty())
            out += s + u'\n';
    }
    return out;
}

// ---------------------------------------------------------------------------
// The offer at login

bool CheckInDue(const TCheckInPrefs &Prefs, const QList<double> &WeighInDays, double Today)
{
    // With the offer switched off, a check-in is never due.
    if (!Prefs.Offer)
        return false;
    const double today = DayOf(Today);
    // True when a weigh-in falls after the day after and on or before the day through. Every day
    // is reduced with DayOf first.
    const auto any = [&](double after, double through) {
        for (const double d : WeighInDays) {
            const double day = DayOf(d);
            if (day > after && day <= through)
                return true;
        }
        return false;
    };
    // A LastShown above 0 means it was shown before. For example, if it was shown on day 100, it
    // is due from day 100 + CheckInDays on, once a weigh-in lies after day 100.
    if (Prefs.LastShown > 0) {
        const double shown = DayOf(Prefs.LastShown);
        return today - shown >= CheckInDays && any(shown, today);
    }
    // The first time: a week to look back on, and a weigh-in in it.
    return any(-1e9, today - CheckInDays) && any(today - CheckInDays, today);
}

// Without current settings, the default preferences are returned.
TCheckInPrefs CurrentCheckInPrefs()
{
    TCheckInPrefs prefs;
    if (const TConfigData *settings = CurrentSettings()) {
        prefs.Offer = settings->WeeklyCheckIn;
        prefs.LastShown = settings->CheckInShown;
    }
    return prefs;
}

void SaveCheckInPrefs(const TCheckInPrefs &Prefs)
{
    TConfigData *settings = CurrentSettings();
    if (!settings)
        return;
    // The old values are kept so that memory can be set back if writing the settings fails; the
    // exception is then passed on.
    const TCheckInPrefs before = CurrentCheckInPrefs();
    settings->WeeklyCheckIn = Prefs.Offer;
    settings->CheckInShown = Prefs.LastShown;
    try {
        SaveCurrentSettings();
    } catch (...) {
        // Memory and file agree: the settings stay as they were written.
        settings->WeeklyCheckIn = before.Offer;
        settings->CheckInShown = before.LastShown;
        throw;
    }
}

bool CheckInDueToday()
{
    QList<double> days;
    // Collects the date of each weigh-in holder; CheckInDue reduces them to days itself.
    for (const auto &holder : WeighInList())
        days.append(holder->IDDate);
    return CheckInDue(CurrentCheckInPrefs(), days, Today());
}

} // namespace korvane
