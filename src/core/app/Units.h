// The fixed conversion factors of the whole program. Stored values are
// always metric and in kilocalories; these convert only for display and
// entry, and deliberately use 2.2 pounds to the kilogram.
#pragma once

namespace korvane {

constexpr double LbsPerKg = 2.2;
constexpr double CmPerInch = 2.54;
constexpr double InchesPerCm = 0.3937007874015748;
constexpr double KJPerKcal = 4.184;
constexpr double KmPerMile = 1.609344;

constexpr double KgToLbs(double kg)
{
    return kg * LbsPerKg;
}
constexpr double LbsToKg(double lbs)
{
    return lbs / LbsPerKg;
}
constexpr double CmToInches(double cm)
{
    return cm * InchesPerCm;
}
constexpr double InchesToCm(double inches)
{
    return inches * CmPerInch;
}
constexpr double KcalToKJ(double kcal)
{
    return kcal * KJPerKcal;
}
constexpr double KJToKcal(double kj)
{
    return kj / KJPerKcal;
}

} // namespace korvane
