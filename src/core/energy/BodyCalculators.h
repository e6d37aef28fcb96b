// The body composition calculators: daily energy expenditure, body mass
// index, lean and fat mass, two bodyweights compared, body fat from weight
// and waist, and 3- and 7-site skinfold body fat; with the checks of their
// shared inputs (height, age, body fat, skinfolds) and their messages.
// Weights are kg, heights and waists cm, skinfolds mm, energy kcal.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace korvane {

// --- Shared inputs ----------------------------------------------------------

constexpr double MinHeightCm = 50;
constexpr double MaxHeightCm = 250;
constexpr int MinCalculatorAge = 10;
constexpr int MaxCalculatorAge = 100;
/** The lean mass and comparison calculators take body fat from 1 to 50 %. */
constexpr double MinCalculatorBodyFat = 1;
constexpr double MaxCalculatorBodyFat = 50;
constexpr double MaxSkinfoldMm = 1000;

/** The height fields as typed: one in cm, or feet and inches. */
struct THeightInput
{
    bool Imperial = false;
    QString Cm;
    QString Feet;
    QString Inches;
};

/** Which height field a warning puts the focus on. */
enum THeightField { hfCm, hfFeet, hfInches };

struct THeightCheck
{
    /** The height in cm when the warning is empty. */
    double Cm = 0;
    QString Warning;
    THeightField Focus = hfCm;
};

/** Reads and checks the height fields (50 to 250 cm). */
THeightCheck ReadHeight(const THeightInput &Input);
/** The height fields pre-filled from @p Cm (whole cm; or feet and inches with at most two decimals). */
THeightInput HeightFields(double Cm, bool Imperial);

/** A whole age from 10 to 100, else none. */
std::optional<int> ReadAge(const QString &Text);
QString AgeWarning();

/** A body fat percentage from 1 to 50, else none. */
std::optional<double> ReadCalculatorBodyFat(const QString &Text);
/** "Please, enter a valid body fat percentage". */
QString CalculatorBodyFatWarning();

// --- Daily energy expenditure -----------------------------------------------

/** The expenditure calculator's activity factor: the default activity coefficient / 0.9 (food's effect included). */
double ExpenditureFactor(int32_t Sex, int32_t ActivityLevel);

struct TExpenditure
{
    double RMR = 0;
    double TEF = 0;
    double PAL = 0;
    double Total = 0;
};

/** @p BodyFat -1 when not known. */
TExpenditure CalcExpenditure(int Age, int32_t Sex, double BodyFat, double Height, double Weight, int32_t ActivityLevel);
/** Any number, or none for text that is none (the list's "I don't know" is read by the window). */
std::optional<double> ReadExpenditureBodyFat(const QString &Text);
QString ExpenditureBodyFatWarning();

// --- Body mass index, lean and fat mass -------------------------------------

double CalcBMI(double Weight, double Height);

struct TLeanAndFat
{
    double Lean = 0;
    double Fat = 0;
};

TLeanAndFat LeanAndFat(double Weight, double BodyFat);

/** A bar value of the comparison: at most two decimals, thousands grouped ("1,306.46"). */
QString GroupedNumberText(double Value);

/**
 * "Bodyweight #1 has 2 kg Lean Body Mass less and 1.5 kg Fat Mass more than
 * Bodyweight #2", in the current weight unit.
 */
QString CompareBodyweights(double Weight1, double BodyFat1, double Weight2, double BodyFat2);

// --- Body fat estimates -----------------------------------------------------

constexpr double MinWaistCm = 30;
constexpr double MaxWaistCm = 250;

/** The YMCA estimate from waist and weight. */
double SimpleBodyFat(double WaistCm, double Weight, int32_t Sex);

/** Jackson-Pollock body density from the sum of three skinfolds. */
double ThreeSiteDensity(double Sum, int Age, int32_t Sex);
/** Jackson-Pollock body density from the sum of seven skinfolds. */
double SevenSiteDensity(double Sum, int Age, int32_t Sex);
/** Brozek's body fat of a density; none when the density or the body fat is not above 0. */
std::optional<double> BodyFatOfDensity(double Density);
QString NegativeBodyFatWarning();

/** The three sites' labels for a sex. */
QStringList ThreeSites(int32_t Sex);
QStringList SevenSites();
/** A skinfold in mm not below 0 and not above @p Max, else none. */
std::optional<double> ReadSkinfold(const QString &Text, double Max);
QString SkinfoldWarning();

} // namespace korvane
