/*
 * Keeps the bodyweight goal record and builds what follows from it: whether a goal is in force on
 * a day, the nutrition plan panel's daily target balance with its text lines, and the goal
 * screen's figures and prose. The active goal is the last record in the list dated up to today
 * that GoalActive accepts. DailyTargetBalance and GoalHeading both start from it, while the goal
 * screen functions take the chosen weight, date and energy per kilogram as arguments. Energy is
 * worked in kcal and weight in kg, converted only when text is made.
 */
#include "DietGoalStat.h"

#include "CalorieStat.h"
#include "EnergyModel.h"
#include "EnergyUser.h"

#include "core/app/Clock.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/WeightEdit.h"
#include "core/storage/DayNumber.h"

#include <cmath>

namespace korvane {

// ---------------------------------------------------------------------------
// Record

void TWeightGoalStat::CopyFromXML(const XMLNode &X)
{
    WeightGoal = X.GetAttrI(u"WeightGoalType");
    TargetWeight = X.GetAttrF(u"TargetWeight");
    TargetDate = ReadDate(X, u"TargetDate");
}

// Writes the same three attributes CopyFromXML reads, under an SWeightGoal node.
std::unique_ptr<XMLNode> TWeightGoalStat::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SWeightGoal"));
    x->AddAttrI(QStringLiteral("WeightGoalType"), WeightGoal);
    x->AddAttrF(QStringLiteral("TargetWeight"), TargetWeight);
    x->AddAttrF(QStringLiteral("TargetDate"), TargetDate);
    return x;
}

double TWeightGoalStat::GoalDay() const
{
    // A goal not attached to a parent record counts as set today.
    return Parent ? Parent->IDDate : Today();
}

bool TWeightGoalStat::GoalActive() const
{
    // A maintain goal has no end date, so it stays in force with no limit.
    if (WeightGoal == wgMaintain)
        return true;
    return Today() <= DayOf(TargetDate);
}

bool TWeightGoalStat::GoalActiveDate(double D) const
{
    const double day = DayOf(D);
    if (WeightGoal == wgMaintain)
        return GoalDay() <= day;
    // Both ends are inclusive: a goal set on day 100 with target day 130 covers days 100 through
    // 130.
    return GoalDay() <= day && day <= DayOf(TargetDate);
}

TWeightGoalStat *CurrentWeightGoal()
{
    const double today = Today();
    const auto &list = DatedRecords().List(TWeightGoalStat::Kind);
    // Walks from the list's end and returns the first record dated today or earlier, so a goal
    // dated in the future is passed over.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->IDDate <= today)
            return TDatedRecords::As<TWeightGoalStat>(it->get());
    }
    return nullptr;
}

TWeightGoalStat *ActiveWeightGoal()
{
    TWeightGoalStat *goal = CurrentWeightGoal();
    // An expired lose or gain goal is not replaced by an older one; there is then no active goal.
    return goal && goal->GoalActive() ? goal : nullptr;
}

void AdoptWeightGoal(int32_t WeightGoal, double TargetWeight, double TargetDate)
{
    TDBC *holder = GetDatedRecord(TWeightGoalStat::Kind, Today());
    TWeightGoalStat *goal = TDatedRecords::As<TWeightGoalStat>(holder);
    goal->WeightGoal = WeightGoal;
    goal->TargetWeight = TargetWeight;
    goal->TargetDate = TargetDate;
    holder->Save();
    holder->Commit();
}

// ---------------------------------------------------------------------------
// Nutrition plan panel

std::optional<TDailyTarget> DailyTargetBalance(double D)
{
    TWeightGoalStat *goal = ActiveWeightGoal();
    if (!goal)
        return std::nullopt;
    TDBC *holder = FindDatedRecord(TCalStat::Kind, D);
    // A target needs the day's energy record, a day inside the projection range, a positive
    // projected weight and the goal covering that day.
    if (!holder || !InProjectionRange(D))
        return std::nullopt;
    TCalStat &day = CalStatOf(holder);
    if (!(day.PW > 0) || !goal->GoalActiveDate(D))
        return std::nullopt;
    // Maintain spreads the gap over a fixed 7 days; otherwise it is spread over the days left,
    // counting both ends. Example: target 70 kg, projected 75 kg and a target day 49 days after D
    // give spread 50, and at 7700 kcal per kg a target of -5 / 50 x 7700 = -770 kcal.
    const double spread = goal->WeightGoal == wgMaintain ? 7 : DayOf(goal->TargetDate) - DayOf(D) + 1;
    TDailyTarget result;
    result.Target = (goal->TargetWeight - day.PW) / spread * day.CalsPerKg;
    // A positive deviation means the day's balance is above target: a balance of -500 against -770
    // gives +270, which the text turns into "Burn 270 more".
    result.Deviation = day.GetCalBalance() - result.Target;
    result.FoodReported = day.E != 0;
    return result;
}

TNutritionPlanText NutritionPlanText(double D, const TDailyTarget &Target)
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    const double factor = kj ? KJPerKcal : 1.0;
    TNutritionPlanText text;
    text.Line1 = (kj ? QStringLiteral("Target kj balance for ") : QStringLiteral("Target calorie balance for "))
                 + FormatDateShort(D) + QStringLiteral(" is");
    text.Line2 = SignedText(FormatUserNumber(Target.Target * factor, 0));
    text.TargetNegative = Target.Target < 0;
    const QString unit = kj ? QStringLiteral("kj") : QStringLiteral("calories");
    if (!Target.FoodReported) {
        text.Line3 = unit + QStringLiteral(". Please report food intake!");
        text.OnTrack = false;
        return text;
    }
    const double dev = Target.Deviation;
    const QString amount = FormatUserNumber(std::fabs(dev) * factor, 0);
    // Under half a kcal the deviation would round to 0, so it reads as on target.
    if (std::fabs(dev) < 0.5)
        text.Line3 = unit + QStringLiteral(". You are right on target!");
    else if (dev <= 0)
        text.Line3 = unit + QStringLiteral(". Eat ") + amount + QStringLiteral(" more ") + unit + u'.';
    else
        text.Line3 = unit + QStringLiteral(". Burn ") + amount + QStringLiteral(" more ") + unit + u'.';
    // On track means within 80 kcal either side of the target; a day without food never counts as
    // on track.
    text.OnTrack = std::fabs(dev) < 80;
    return text;
}

QString GoalHeading(const TWeightGoalStat *Goal)
{
    if (Goal && Goal->GoalActive()) {
        // Any other goal type falls through to the no-goal heading, as does an inactive goal.
        switch (Goal->WeightGoal) {
        case wgLose: return QStringLiteral("(lose weight)");
        case wgMaintain: return QStringLiteral("(weight maintainance)");
        case wgGain: return QStringLiteral("(gain weight)");
        default: break;
        }
    }
    return QStringLiteral("(no weight goal set)");
}

// ---------------------------------------------------------------------------
// Goal screen

TWeightGoalType GoalTypeFor(double TargetWeight, double CurrentWeight)
{
    // Equal weights count as losing.
    return TargetWeight > CurrentWeight ? wgGain : wgLose;
}

double GoalEnergyPerKg(double Wc)
{
    const double today = Today();
    TDBC *holder = FindDatedRecord(TCalStat::Kind, today);
    // Without today's energy record the projection is recomputed once; if the record is still
    // missing, the value comes from the user's profile at weight Wc.
    if (!holder) {
        RecomputeProjection();
        holder = FindDatedRecord(TCalStat::Kind, today);
    }
    if (holder)
        return CalStatOf(holder).CalsPerKg;
    const TUser &user = EnergyUser();
    return CalcCalsPerKg(AgeOn(today), user.USex, Wc, user.UHeight, BodyFatOn(today));
}

double MaintenanceIntake(double Wc)
{
    const double today = Today();
    const TUser &user = EnergyUser();
    const double rmr = CalcRMR(AgeOn(today), user.USex, BodyFatOn(today), user.UHeight, Wc);
    // Today's resting rate at weight Wc times CurrentAC, divided by 0.9.
    return double(CurrentAC()) * rmr / 0.9;
}

TDietPlan PlanDiet(double TargetWeight, double TargetDate, double Wc, double K)
{
    TDietPlan plan;
    // Days counts both ends, so a target day 29 days after today gives 30. Example: 73 kg to 70 kg
    // at 7700 kcal per kg gives a balance of -3 / 30 x 7700 = -770 kcal and a weekly rate of 770 x
    // 7 / 7700 = 0.7 kg.
    plan.Days = int(DayOf(TargetDate) - Today()) + 1;
    plan.Balance = (TargetWeight - Wc) / plan.Days * K;
    plan.WeeklyRate = std::fabs(plan.Balance * 7 / K);
    return plan;
}

namespace {

// Unit choices read once from the configuration; the energy words carry spaces on both sides, so
// the prose fragments join without spaces of their own.
struct TTextUnits
{
    bool imperial;
    bool kj;
    QString weightUnit() const { return WeightUnitLabel(imperial ? msUS_Imperial : msMetric); }
    QString weight(double kg, int decimals) const { return FormatUserNumber(imperial ? KgToLbs(kg) : kg, decimals); }
    QString energy(double kcal) const { return FormatUserNumber(kj ? KcalToKJ(kcal) : kcal, 0); }
    QString single() const { return kj ? QStringLiteral(" kilojoule ") : QStringLiteral(" calorie "); }
    QString plural() const { return kj ? QStringLiteral(" kilojoules ") : QStringLiteral(" calories "); }
};

TTextUnits CurrentTextUnits()
{
    return {Configurator().MetricSystem() == msUS_Imperial, Configurator().EnergySystem() == eKJ};
}

struct TGoalWords
{
    QString verb, noun, comparative, direction, sign;
};

// Any type other than gain, maintain included, gets the losing words.
TGoalWords WordsFor(TWeightGoalType Goal)
{
    if (Goal == wgGain)
        return {QStringLiteral("gain"), QStringLiteral("gain"), QStringLiteral("more"), QStringLiteral("up"),
                QStringLiteral("positive")};
    return {QStringLiteral("lose"), QStringLiteral("loss"), QStringLiteral("fewer"), QStringLiteral("down"),
            QStringLiteral("negative")};
}

} // namespace

QString MaintainDescription(const QString &UserName, double Wc, double M)
{
    const TTextUnits u = CurrentTextUnits();
    QString s = UserName;
    s += QStringLiteral(",\n");
    s += QStringLiteral("to maintain your current weight of ");
    // Current weight shows here to three decimals, where the lose and gain text uses two.
    s += u.weight(Wc, 3) + u' ' + u.weightUnit();
    s += QStringLiteral(", your goal is an average daily");
    s += u.single();
    s += QStringLiteral("balance of 0");
    s += u.plural();
    s += QStringLiteral("(eat as much as you burn). At your current physical profile you need to eat ");
    s += u.energy(M);
    s += u.plural();
    s += QStringLiteral("a day. If you under or overeat, or engage in more physical activities Korvane will correct "
                        "your target");
    s += u.single();
    s += QStringLiteral("balance and");
    s += u.single();
    s += QStringLiteral("budget daily.\n");
    s += QStringLiteral("Please, examine the \"Nutrition Plan\" panel of the Main screen and Nutrition screen every "
                        "day to see how your");
    s += u.single();
    s += QStringLiteral("budget changes over time.");
    return s;
}

QString LoseGainDescription(const QString &UserName, TWeightGoalType Goal, double TargetWeight, double TargetDate,
                            double Wc, const TDietPlan &Plan, double M)
{
    const TTextUnits u = CurrentTextUnits();
    const TGoalWords w = WordsFor(Goal);
    const QString unit = u.weightUnit();
    // The balance shows without its sign; the word "positive" or "negative" carries the direction.
    const QString balance = u.energy(std::fabs(Plan.Balance));
    QString s = UserName;
    s += QStringLiteral(",\n");
    s += QStringLiteral("to reach your goal weight of ");
    s += u.weight(TargetWeight, 2) + u' ' + unit;
    s += QStringLiteral(" on ") + FormatDateShort(TargetDate);
    s += QStringLiteral(" you need to ") + w.verb + u' ';
    s += u.weight(std::fabs(TargetWeight - Wc), 2) + u' ' + unit;
    s += u'(' + u.weight(Plan.WeeklyRate, 2) + u' ' + unit + QStringLiteral(" per week).");
    s += QStringLiteral(" You need to aim for an average ") + w.sign + QStringLiteral(" daily");
    s += u.single();
    s += QStringLiteral("balance of ") + balance;
    s += u.plural();
    s += QStringLiteral("(eat ") + balance;
    s += u.plural();
    s += w.comparative + QStringLiteral(" than you burn each day). ");
    s += QStringLiteral("At your current physical profile you need to start eating ");
    // The starting intake is maintenance plus the planned balance, so a -770 kcal plan on a 2500
    // kcal maintenance shows 1730.
    s += u.energy(M + Plan.Balance);
    s += u.plural();
    s += QStringLiteral("a day. ");
    s += QStringLiteral("As you ") + w.verb + QStringLiteral(" weight your ");
    s += u.single();
    s += QStringLiteral(" expenditure goes ") + w.direction;
    s += QStringLiteral(" and Korvane will make daily adjustments to your ");
    s += u.single();
    s += QStringLiteral(" budget (this means ");
    s += QStringLiteral("you will need to eat ") + w.comparative + QStringLiteral(" and ") + w.comparative;
    s += u.plural();
    s += QStringLiteral(" as you ") + w.verb + QStringLiteral(" weight to keep the same rate of weight ") + w.noun;
    s += QStringLiteral("). ");
    s += QStringLiteral("If you under or overeat, or engage in more physical activities Korvane will adjust your "
                        "target");
    s += u.single();
    s += QStringLiteral("balance and");
    s += u.single();
    s += QStringLiteral("budget daily.\n");
    s += QStringLiteral("Please, examine the \"Nutrition Plan\" panel on the Main screen and Nutrition screen every "
                        "day to see how your");
    s += u.single();
    s += QStringLiteral("budget changes over time. Korvane ");
    s += QStringLiteral("will predict your bodyweight changes every day(thus making the necessary changes to your "
                        "budget daily) and ask you periodically to report your bodyweight to further make corrections "
                        "and safeguard the achievement of your goals.");
    return s;
}

QString GoalChartTitle(TWeightGoalType Goal, const TDietPlan &Plan)
{
    // Only lose and gain have a rate to show; maintain and no goal get the plain title.
    if (Goal != wgLose && Goal != wgGain)
        return QStringLiteral("Bodyweight");
    const TTextUnits u = CurrentTextUnits();
    return QStringLiteral("Average ") + WordsFor(Goal).noun + u' ' + u.weight(Plan.WeeklyRate, 2) + u' '
           + u.weightUnit() + QStringLiteral(" per week.");
}

} // namespace korvane
