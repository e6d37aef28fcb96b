/*
 * Reads and checks the body calculators' typed fields and holds their formulas: height in
 * centimetres or feet and inches, age, body fat and skinfolds, expenditure as RMR times an
 * activity factor, BMI, lean and fat mass, and body fat from skinfold density. Each Read function
 * returns an empty optional for text that does not parse or falls out of range, or a warning in
 * THeightCheck, and a matching function supplies the warning text. Numbers are parsed and
 * formatted in the user's number format.
 */
#include "BodyCalculators.h"

#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/UsersData.h"
#include "core/app/WeightEdit.h"
#include "core/energy/CalorieStat.h"
#include "core/storage/VarConsts.h"

#include <cmath>

namespace korvane {

namespace {

// ParseUserNumber's EConvertError becomes an empty optional, so callers test the result instead of
// catching.
std::optional<double> Number(const QString &Text)
{
    try {
        return ParseUserNumber(Text.trimmed());
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

} // namespace

THeightCheck ReadHeight(const THeightInput &in)
{
    THeightCheck c;
    if (!in.Imperial) {
        c.Focus = hfCm;
        // Emptiness is tested before parsing so that a blank field gets its own message.
        if (in.Cm.trimmed().isEmpty()) {
            c.Warning = QStringLiteral("Please, enter height");
            return c;
        }
        const std::optional<double> cm = Number(in.Cm);
        if (!cm) {
            c.Warning = QStringLiteral("You have entered an invalid height");
            return c;
        }
        c.Cm = *cm;
    } else {
        // The focus goes to the first empty field, feet before inches.
        if (in.Feet.trimmed().isEmpty() || in.Inches.trimmed().isEmpty()) {
            c.Focus = in.Feet.trimmed().isEmpty() ? hfFeet : hfInches;
            c.Warning = QStringLiteral("Please, enter the height in feet and inches");
            return c;
        }
        const std::optional<double> feet = Number(in.Feet);
        if (!feet) {
            c.Focus = hfFeet;
            c.Warning = QStringLiteral("You have entered an invalid height in the feet field");
            return c;
        }
        const std::optional<double> inches = Number(in.Inches);
        if (!inches) {
            c.Focus = hfInches;
            c.Warning = QStringLiteral("You have entered an invalid height in the inches field");
            return c;
        }
        // Both numbers parsed; a range warning below sends the focus to the feet field.
        c.Focus = hfFeet;
        // For example, 5 feet 10 inches is 70 inches times CmPerInch.
        c.Cm = *feet * 12 * CmPerInch + *inches * CmPerInch;
    }
    // Written negated so that a NaN also fails the range test.
    if (!(c.Cm >= MinHeightCm && c.Cm <= MaxHeightCm))
        c.Warning = QStringLiteral("Please, enter a valid height");
    return c;
}

THeightInput HeightFields(double Cm, bool Imperial)
{
    THeightInput in;
    in.Imperial = Imperial;
    in.Cm = FormatUserNumber(std::round(Cm), 0);
    // 30.48 cm is 12 inches; 180 cm gives 5 feet and (180 − 60 × CmPerInch) / CmPerInch inches,
    // about 10.87 when CmPerInch is 2.54.
    const double feet = std::trunc(Cm / 30.48);
    in.Feet = FormatUserNumber(feet, 0);
    in.Inches = FormatUserNumber((Cm - feet * 12 * CmPerInch) / CmPerInch, 2);
    return in;
}

std::optional<int> ReadAge(const QString &Text)
{
    bool ok = false;
    // toInt accepts only whole numbers, so "12.5" gives no age.
    const int age = Text.trimmed().toInt(&ok);
    if (ok && age >= MinCalculatorAge && age <= MaxCalculatorAge)
        return age;
    return std::nullopt;
}

QString AgeWarning()
{
    return QStringLiteral("Please, enter a valid age(10-100)");
}

std::optional<double> ReadCalculatorBodyFat(const QString &Text)
{
    const std::optional<double> bf = Number(Text);
    if (bf && *bf >= MinCalculatorBodyFat && *bf <= MaxCalculatorBodyFat)
        return bf;
    return std::nullopt;
}

QString CalculatorBodyFatWarning()
{
    return QStringLiteral("Please, enter a valid body fat percentage");
}

double ExpenditureFactor(int32_t Sex, int32_t ActivityLevel)
{
    // Rows are activity levels 0 to 2, columns male and female; out-of-range levels use the
    // nearest row and any sex other than female the male column.
    static constexpr double factors[3][2] = {{1.55, 1.56}, {1.78, 1.64}, {2.1, 1.82}};
    const int level = std::clamp(int(ActivityLevel), 0, 2);
    return factors[level][Sex == sexFemale ? 1 : 0];
}

TExpenditure CalcExpenditure(int Age, int32_t Sex, double BodyFat, double Height, double Weight, int32_t ActivityLevel)
{
    TExpenditure e;
    e.RMR = CalcRMR(Age, Sex, BodyFat, Height, Weight);
    // For RMR 1500, female, level 1: Total 2460, TEF 246, PAL 2460 × 0.9 − 1500 = 714, so RMR +
    // TEF + PAL equals Total.
    e.Total = e.RMR * ExpenditureFactor(Sex, ActivityLevel);
    e.TEF = e.Total * 0.1;
    e.PAL = e.Total * 0.9 - e.RMR;
    return e;
}

std::optional<double> ReadExpenditureBodyFat(const QString &Text)
{
    // No range check here, unlike ReadCalculatorBodyFat.
    return Number(Text);
}

QString ExpenditureBodyFatWarning()
{
    return QStringLiteral("Please, enter a valid body fat percentage or select \"I don't know\"");
}

double CalcBMI(double Weight, double Height)
{
    // Centimetres to metres; 70 kg at 175 cm gives 70 / 3.0625, about 22.86.
    const double m = Height / 100;
    return Weight / (m * m);
}

TLeanAndFat LeanAndFat(double Weight, double BodyFat)
{
    // 80 kg at 25 % gives 60 lean and 20 fat.
    return {(100 - BodyFat) * Weight / 100, BodyFat * Weight / 100};
}

QString GroupedNumberText(double Value)
{
    // The absolute value is formatted, separators are inserted every three digits left of the
    // decimal character, and the sign is put back; 1234567.89 becomes "1,234,567.89" when the
    // decimal is a point. The loop stops above 0, so no separator leads the text.
    QString text = FormatUserNumber(std::fabs(Value), 2);
    const QChar decimal = Configurator().FloatingChar();
    const QChar group = decimal == u',' ? u'.' : u',';
    qsizetype end = text.indexOf(decimal);
    if (end < 0)
        end = text.size();
    for (qsizetype i = end - 3; i > 0; i -= 3)
        text.insert(i, group);
    return Value < 0 && text != u"0" ? u'-' + text : text;
}

QString CompareBodyweights(double Weight1, double BodyFat1, double Weight2, double BodyFat2)
{
    const TMetricSystem system = Configurator().MetricSystem();
    // Weights arrive in kilograms and are shown in pounds for US imperial.
    const double g = system == msUS_Imperial ? LbsPerKg : 1.0;
    const QString unit = WeightUnitLabel(system);
    const TLeanAndFat a = LeanAndFat(Weight1 * g, BodyFat1);
    const TLeanAndFat b = LeanAndFat(Weight2 * g, BodyFat2);
    // Equal masses read as "more", since only a strictly smaller one says "less".
    return QStringLiteral("Bodyweight #1 has ") + FormatUserNumber(std::fabs(a.Lean - b.Lean), 2) + u' ' + unit
           + (a.Lean < b.Lean ? QStringLiteral(" Lean Body Mass less ") : QStringLiteral(" Lean Body Mass more "))
           + QStringLiteral("and ") + FormatUserNumber(std::fabs(a.Fat - b.Fat), 2) + u' ' + unit
           + (a.Fat < b.Fat ? QStringLiteral(" Fat Mass less ") : QStringLiteral(" Fat Mass more "))
           + QStringLiteral("than Bodyweight #2");
}

double SimpleBodyFat(double WaistCm, double Weight, int32_t Sex)
{
    // Waist is converted to inches and weight to pounds; the result is a percentage of the weight
    // in pounds.
    const double c = Sex == sexFemale ? 76.76 : 98.42;
    const double pounds = Weight * LbsPerKg;
    return (WaistCm * 4.15 / CmPerInch - c - Weight * 0.082 * LbsPerKg) / pounds * 100;
}

double ThreeSiteDensity(double S, int Age, int32_t Sex)
{
    // Density falls with the skinfold figure S and with age, with a small quadratic term in S.
    if (Sex == sexFemale)
        return 1.0994921 - 0.0009929 * S + 0.0000023 * S * S - 0.0001392 * Age;
    return 1.10938 - 0.0008267 * S + 0.0000016 * S * S - 0.000257 * Age;
}

double SevenSiteDensity(double S, int Age, int32_t Sex)
{
    if (Sex == sexFemale)
        return 1.097 - 0.00046971 * S + 0.00000056 * S * S - 0.00012828 * Age;
    return 1.112 - 0.00043499 * S + 0.00000055 * S * S - 0.00028826 * Age;
}

std::optional<double> BodyFatOfDensity(double Density)
{
    // The negated test also rejects NaN and zero, which the division would turn into an infinite
    // value.
    if (!(Density > 0))
        return std::nullopt;
    // For example, density 1.05 gives (4.3524 − 4.142) × 100, about 21.0 %.
    const double bf = (4.57 / Density - 4.142) * 100;
    // Zero or negative results give no value; NegativeBodyFatWarning is the text shown for that
    // case.
    if (!(bf > 0))
        return std::nullopt;
    return bf;
}

QString NegativeBodyFatWarning()
{
    return QStringLiteral("The formula calculated a negative body fat %. There is something wrong with your "
                          "measurements. Please, measure again and check the numbers!");
}

QStringList ThreeSites(int32_t Sex)
{
    if (Sex == sexFemale)
        return {QStringLiteral("Triceps"), QStringLiteral("Suprailiac"), QStringLiteral("Thigh")};
    return {QStringLiteral("Chest"), QStringLiteral("Abdomen"), QStringLiteral("Thigh")};
}

QStringList SevenSites()
{
    return {QStringLiteral("Chest"),      QStringLiteral("Midaxillary"), QStringLiteral("Triceps"),
            QStringLiteral("Subscapula"), QStringLiteral("Abdomen"),     QStringLiteral("Suprailiac"),
            QStringLiteral("Thigh")};
}

std::optional<double> ReadSkinfold(const QString &Text, double Max)
{
    const std::optional<double> mm = Number(Text);
    // Accepted from 0 to Max inclusive.
    if (mm && *mm >= 0 && *mm <= Max)
        return mm;
    return std::nullopt;
}

QString SkinfoldWarning()
{
    return QStringLiteral("Enter a valid skinfold measurement");
}

} // namespace korvane
