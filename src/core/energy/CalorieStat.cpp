/*
 * Holds one day's energy record: eaten macro grams and energy, activity coefficient AC, projected
 * weight PW, energy per kg, six nutrient totals and exercise entries, stored as XML that omits
 * values equal to their defaults. The derived values build on each other: GetRMR feeds GetPAL,
 * ExerciseAt and TDEEAt. GetTDEE first fills a missing AC and saves the holder, and GetCalBalance
 * subtracts that TDEE from the energy eaten. The methods ending in PW run these calculations with
 * a substitute projected weight and restore the real one. The free functions supply the body
 * formulas and user-wide lookups.
 */
#include "CalorieStat.h"

#include "EnergyUser.h"
#include "WeightStat.h"

#include "core/app/Clock.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvane {

namespace {

// The text NutrientsText produces for an all-zero array; totals equal to it are not written.
const QString ZeroNutrients = QStringLiteral("0:0:0:0:0:0");

// Colon-separated, each value in the shortest form that reads back as the same double.
QString NutrientsText(const std::array<double, 6> &EN)
{
    QStringList parts;
    for (const double v : EN)
        parts.append(QString::number(v, 'g', QLocale::FloatingPointShortest));
    return parts.join(u':');
}

void ReadNutrients(const QString &text, std::array<double, 6> &EN)
{
    EN.fill(0);
    const QStringList parts = text.split(u':');
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(EN.size()); ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty())
            continue;
        bool ok = false;
        EN[size_t(i)] = part.toDouble(&ok);
        if (!ok)
            DamagedRecord(QStringLiteral("nutrient total %1 is not a number").arg(part));
    }
}

/** Keeps PW restored whatever happens inside a simulated evaluation. */
class TPWScope
{
public:
    // Holds a reference to PW, so the scope must not outlive the record; the destructor restores
    // the old value even when the wrapped computation throws.
    TPWScope(double &pw, double sim) : m_pw(pw), m_old(pw) { m_pw = sim; }
    ~TPWScope() { m_pw = m_old; }
    TPWScope(const TPWScope &) = delete;
    TPWScope &operator=(const TPWScope &) = delete;

private:
    double &m_pw;
    double m_old;
};

} // namespace

// Converts grams to kcal at 4 per gram of protein and carbs, 9 of fat and 7 of alcohol. E.g. 100 g
// protein, 50 g fat and 200 g carbs give 1650.
double MacroEnergy(double P, double F, double C, double A)
{
    return (P + C) * 4 + F * 9 + A * 7;
}

// ---------------------------------------------------------------------------
// Stored form

void TCalStat::CopyFromXML(const XMLNode &X)
{
    P = X.GetAttrF(u"P");
    F = X.GetAttrF(u"F");
    C = X.GetAttrF(u"C");
    A = X.GetAttrF(u"A");
    // E is written only when it differs from the macro energy, so an absent E reads back as that
    // value.
    E = ReadReal(X, u"E", MacroEnergy(P, F, C, A));
    Fi = ReadReal(X, u"Fi", 0);
    AC = float(X.GetAttrF(u"AC"));
    PW = X.GetAttrF(u"PW");
    CalsPerKg = ReadInt(X, u"CKG", DefaultCalsPerKg, evAbsent);
    // A stored energy per kg of 0 or below is replaced by the default.
    if (CalsPerKg <= 0)
        CalsPerKg = DefaultCalsPerKg;
    const XMLAttr *o = X.FindAttr(u"O");
    if (o)
        ReadNutrients(o->Value, EN);
    else
        EN.fill(0);

    // Rebuilt from every child node, whatever its name, so reading a record twice does not
    // duplicate its entries.
    SECE.clear();
    for (const auto &child : X.Children) {
        auto entry = std::make_unique<TSECERec>();
        entry->secTime = child->GetAttrF(u"Time");
        entry->secName = child->GetAttrSL(u"Name");
        entry->secMET = float(child->GetAttrF(u"MET"));
        entry->secDUR = child->GetAttrI(u"Dur");
        entry->secType = child->GetAttrI(u"Type");
        SECE.push_back(std::move(entry));
    }
}

std::unique_ptr<XMLNode> TCalStat::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SCal"));
    // Exact comparison: any difference from the macro energy, however small, keeps E in the
    // output.
    if (E != MacroEnergy(P, F, C, A))
        x->AddAttrF(QStringLiteral("E"), E);
    x->AddAttrF(QStringLiteral("P"), P);
    x->AddAttrF(QStringLiteral("F"), F);
    x->AddAttrF(QStringLiteral("C"), C);
    x->AddAttrF(QStringLiteral("A"), A);
    x->AddAttrF(QStringLiteral("Fi"), Fi);
    x->AddAttrF(QStringLiteral("AC"), AC);
    x->AddAttrF(QStringLiteral("PW"), PW);
    x->AddAttrI(QStringLiteral("CKG"), CalsPerKg);
    const QString nutrients = NutrientsText(EN);
    if (nutrients != ZeroNutrients)
        x->AddAttr(QStringLiteral("O"), nutrients);
    for (const auto &entry : SECE) {
        XMLNode *s = x->AddNode(QStringLiteral("SECE"));
        s->AddAttrF(QStringLiteral("Time"), entry->secTime);
        s->AddAttr(QStringLiteral("Name"), entry->secName);
        s->AddAttrF(QStringLiteral("MET"), entry->secMET);
        s->AddAttrI(QStringLiteral("Dur"), entry->secDUR);
        s->AddAttrI(QStringLiteral("Type"), entry->secType);
    }
    return x;
}

// ---------------------------------------------------------------------------
// Per-day values

double TCalStat::Day() const
{
    // A record not yet placed in a holder is treated as today's.
    return Parent ? Parent->IDDate : Today();
}

void TCalStat::CompleteForSave()
{
    // A record written without its coefficient would start the next
    // projection from nothing.
    bool filled = false;
    FillAC(filled);
}

void TCalStat::SaveToHolder()
{
    // Saves only when the holder still owns this very record, so a detached or replaced record
    // never writes.
    if (Parent && Parent->DBData.get() == this)
        Parent->Save();
}

// Returns false when no TDEE can be computed: PW is unknown, or AC is missing on a day outside the
// projection range. A missing AC is otherwise taken from the current one, or from the sex and
// activity default when that is below 1. Filled reports this, and saving is left to the caller.
bool TCalStat::FillAC(bool &filled)
{
    if (PW == -1)
        return false;
    if (AC == 0) {
        if (!InProjectionRange(Day()))
            return false;
        AC = CurrentAC();
        if (AC < 1) {
            const TUser &user = EnergyUser();
            AC = DefaultAC(user.USex, user.UActivityLevel);
        }
        filled = true;
    }
    return true;
}

double TCalStat::GetRMR() const
{
    if (PW == -1)
        return -1;
    const TUser &user = EnergyUser();
    const double day = Day();
    // Age and body fat are those on the record's own day; a body fat of -1 makes CalcRMR use the
    // weight-and-height formula alone.
    return CalcRMR(AgeOn(day), user.USex, BodyFatOn(day), user.UHeight, PW);
}

double TCalStat::GetPAL() const
{
    // -1 when unknown and 0 when AC is below 1; otherwise, e.g., RMR 1600 and AC 1.5 give 800.
    if (PW == -1 || AC == 0)
        return -1;
    if (AC < 1)
        return 0;
    return GetRMR() * (double(AC) - 1);
}

double TCalStat::ExerciseAt(double R) const
{
    // Energy per minute of the resting rate. With R of 1440 kcal a day, 30 minutes at MET 5.2 add
    // (5.2 - 1.2) * 30 * 1 = 120. An unknown R of -1 counts 1 per MET-minute instead.
    const double perMinute = R == -1 ? 1 : R / 1440;
    double sum = 0;
    for (const auto &entry : SECE) {
        // Compared as stored, so a MET of 1.2 adds nothing.
        if (entry->secMET > RestingMET)
            sum += (double(entry->secMET) - 1.2) * entry->secDUR * perMinute;
    }
    return sum;
}

double TCalStat::GetSECE() const
{
    // Skips the RMR computation when there is no exercise.
    if (SECE.empty())
        return 0;
    return ExerciseAt(GetRMR());
}

double TCalStat::TDEEAt(double R) const
{
    // Resting rate times AC, plus 10 % of the energy eaten, plus exercise. E.g. R 1600, AC 1.5, E
    // 2000 and no exercise give 2600.
    return R * double(AC) + 0.1 * E + ExerciseAt(R);
}

double TCalStat::GetTDEE()
{
    bool filled = false;
    if (!FillAC(filled))
        return -1;
    // A coefficient filled in here is saved at once, so later reads see the same value.
    if (filled)
        SaveToHolder();
    return TDEEAt(GetRMR());
}

double TCalStat::GetCalBalance()
{
    // Nothing eaten, or an unknown TDEE, counts as a balance of 0 rather than a deficit. Otherwise
    // a positive result means more was eaten than spent.
    if (E == 0)
        return 0;
    const double tdee = GetTDEE();
    if (tdee == -1)
        return 0;
    return E - tdee;
}

template <class Fn>
double TCalStat::WithPW(double SimPW, Fn compute)
{
    bool refill = false;
    double result;
    {
        TPWScope scope(PW, SimPW);
        // A changed AC shows that compute filled it in and saved the record while PW still held
        // the simulated weight.
        const float before = AC;
        result = compute();
        refill = before != AC;
    }
    // The coefficient was filled in and saved while PW held the simulated
    // weight: save again so the stored record has its real weight.
    if (refill)
        SaveToHolder();
    return result;
}

double TCalStat::GetTDEEPW(double SimPW)
{
    return WithPW(SimPW, [this] { return GetTDEE(); });
}

double TCalStat::GetCalBalancePW(double SimPW)
{
    return WithPW(SimPW, [this] { return GetCalBalance(); });
}

double TCalStat::GetSECEPW(double SimPW)
{
    return WithPW(SimPW, [this] { return GetSECE(); });
}

void TCalStat::RemoveWorkoutEntry(int32_t Position)
{
    if (Position < 1)
        return; // activity-log entries are not workouts
    // Removes every entry of workout Position and shifts the later workouts down one so positions
    // stay contiguous: removing 2 turns 3 into 2 and 4 into 3.
    std::erase_if(SECE, [Position](const std::unique_ptr<TSECERec> &e) { return e->secType == Position; });
    for (const auto &entry : SECE) {
        if (entry->secType > Position)
            --entry->secType;
    }
}

TCalStat &CalStatOf(TDBC *Holder)
{
    // A holder without an energy record throws an internal error instead of returning null.
    TCalStat *r = TDatedRecords::As<TCalStat>(Holder);
    if (!r)
        throw EInternalError(QStringLiteral("an energy record cannot be read"));
    return *r;
}

// ---------------------------------------------------------------------------
// Body formulas

namespace {
double MSJ(int Age, int32_t Sex, double Height, double Weight)
{
    // Sex 1 takes -161 and any other value +5. E.g. 80 kg, 180 cm, age 30, sex 0 gives 799.2 +
    // 1125 - 147.6 + 5 = 1781.6.
    return 9.99 * Weight + 6.25 * Height - 4.92 * Age + (Sex == 1 ? -161 : 5);
}
} // namespace

double CalcRMR(int Age, int32_t Sex, double BodyFat, double Height, double Weight)
{
    const double msj = MSJ(Age, Sex, Height, Weight);
    if (BodyFat == -1)
        return msj;
    // With body fat known, this averages that estimate with 370 + 21.6 per kg of lean mass. At 20
    // % body fat the 64 kg lean mass gives 1752.4, so RMR is (1752.4 + 1781.6) / 2 = 1767.
    return (Weight * (100 - BodyFat) * 21.6 / 100 + 370 + msj) / 2;
}

float DefaultAC(int32_t Sex, int32_t ActivityLevel)
{
    static const float male[3] = {1.395f, 1.602f, 1.89f};
    static const float female[3] = {1.404f, 1.476f, 1.638f};
    // Levels outside 0 to 2 are clamped; sex 1 reads the female table and any other value the male
    // one.
    const int level = std::clamp(ActivityLevel, 0, 2);
    return Sex == 1 ? female[level] : male[level];
}

int32_t CalcCalsPerKg(int Age, int32_t Sex, double Weight, double Height, double BodyFat)
{
    const double fatMass =
        BodyFat != -1 ? BodyFat * Weight / 100 : Weight - (MSJ(Age, Sex, Height, Weight) - 370) / 21.6;
    const double p = 10.4 / (10.4 + fatMass);
    // Blends 3500 and 600 by the share p, then multiplies by 2.2. A fat mass of 10.4 kg gives p
    // 0.5 and (1750 + 300) * 2.2 = 4510.
    const double value = ((1 - p) * 3500 + p * 600) * 2.2;
    // A fat mass of -10.4 kg (absurd inputs) has no answer; fall back to the default.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483647.0)
        return DefaultCalsPerKg;
    // Truncates toward zero.
    return int32_t(std::trunc(value));
}

// ---------------------------------------------------------------------------
// Formulas over the user's records

int AgeOn(double Day)
{
    constexpr long long msPerDay = 86400000LL;
    constexpr long long msPerYear = 31557600000LL; // 365.25 days
    // The distance is absolute, so a day before the birth date gives a positive age as well.
    const long long ms = std::llround(std::fabs(Day - EnergyUser().UBirthDate) * double(msPerDay));
    // Whole years of 365.25 days, rounded down: 3652.5 days is 10 years and 3652 days is 9.
    return int(ms / msPerYear);
}

double BodyFatOn(double X)
{
    // upper_bound needs the weigh-ins sorted by ascending date.
    const auto &list = WeighInList();
    const double day = DayOf(X);
    const double today = Today();
    // The governing weigh-in is the newest one on or before the day, as long
    // as the day lies before the next weigh-in (or today for the newest).
    auto at = std::upper_bound(list.begin(), list.end(), day,
                               [](double d, const std::unique_ptr<TDBC> &h) { return d < h->IDDate; });
    const qsizetype last = qsizetype(list.size()) - 1;
    qsizetype governing = -1;
    // Starts at the newest weigh-in on or before the day. That weigh-in governs unless the day
    // lies after both today and the newest weigh-in, which gives -1.
    for (qsizetype j = qsizetype(at - list.begin()) - 1; j >= 0; --j) {
        const double next = j == last ? today : list[size_t(j + 1)]->IDDate;
        if (list[size_t(j)]->IDDate <= day && day <= next) {
            governing = j;
            break;
        }
        if (j < last && next < day)
            break; // older weigh-ins only end earlier
    }
    if (governing < 0)
        return -1;
    const TWeightStat &w = WeighInOf(list[size_t(governing)].get());
    if (w.BodyFatPerc == -1)
        return -1;
    // The current weight is the projected weight PW of the day's energy record; -1 when it is
    // unknown.
    const double pw = CalStatOf(GetDatedRecord(TCalStat::Kind, day)).PW;
    if (pw == -1)
        return -1;
    const double fm0 = double(w.BodyFatPerc) * w.Weight / 100;
    const double lm0 = w.Weight - fm0;
    const double dW = pw - w.Weight;
    // The change since the weigh-in goes one third to lean mass and about two thirds to fat. E.g.
    // a weigh-in of 80 kg at 20 %, now at 77 kg, gives lean 63 and fat about 13.97, so about 18.1
    // % body fat.
    const double lm = lm0 + dW * 0.333333;
    const double fm = fm0 + dW * 0.67777777;
    // The negated test also rejects NaN; a total that is not positive has no meaningful share.
    if (!(fm + lm > 0))
        return -1;
    return fm / (fm + lm) * 100;
}

float CurrentAC()
{
    const double today = Today();
    const auto &list = WeighInList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Weigh-ins dated after today are skipped; only the newest one up to today is examined.
        if ((*it)->IDDate > today)
            continue;
        if (TDBC *holder = FindDatedRecord(TCalStat::Kind, (*it)->IDDate))
            return CalStatOf(holder).AC;
        // If that weigh-in's day has no energy record, the search stops and the default is used
        // rather than an older weigh-in.
        break;
    }
    const TUser &user = EnergyUser();
    return DefaultAC(user.USex, user.UActivityLevel);
}

bool InProjectionRange(double X)
{
    if (!DatedRecordsOpen())
        return false;
    const auto &list = WeighInList();
    if (list.empty())
        return false;
    const double today = Today();
    // Without a matching weigh-in below, the range starts at the oldest one.
    double anchor = list.front()->IDDate;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const double date = (*it)->IDDate;
        // Weigh-ins after today or within the last 20 days cannot anchor the range.
        if (date > today || today - date <= 20)
            continue;
        TDBC *holder = FindDatedRecord(TCalStat::Kind, date);
        // A weigh-in anchors the range when its day's projected weight equals its weight within
        // 0.001.
        if (holder && std::fabs(CalStatOf(holder).PW - WeighInOf(it->get()).Weight) < 0.001) {
            anchor = date;
            break;
        }
    }
    const double day = DayOf(X);
    // E.g. with a matching weigh-in 30 days ago and another 5 days ago, the anchor is 30 days ago,
    // and only days from then to today inclusive are in range.
    return anchor <= day && day <= today;
}

} // namespace korvane
