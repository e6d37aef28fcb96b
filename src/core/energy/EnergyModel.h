// The day-by-day bodyweight projection and the adaptive energy model: from
// an anchor weigh-in up to today every day's energy record carries the
// projected weight, the activity coefficient and the energy per kilogram,
// and each weigh-in that ends a long enough stretch of food reports re-learns
// the latter two from the difference between projection and scale.
#pragma once

#include <cstdint>
#include <optional>

namespace korvane {

/** LastReportedWeighIn at the end of the last RefreshEnergyModel (kg). */
extern double LastReportedWeight;
/** Set by CheckWeightDrift; cleared at login and at user set-up. */
extern bool WeightDriftDetected;
/** Set when the main window has asked the weigh-in question; cleared with the above. */
extern bool WeightDriftAnnounced;

/** Clears both drift flags (login, user set-up). */
void ClearWeightDrift();

/** The days since the projection last restarted or learned. */
struct TProjectionWindow
{
    /** Days with food reported, and without. */
    int nRep = 0;
    int nNoRep = 0;
    /** Over the reported days: energy eaten, and TDEE and exercise at the simulated weight. */
    double sumIn = 0;
    double sumTDEE = 0;
    double sumSECE = 0;
};

/** What a weigh-in teaches: the new activity coefficient and energy per kilogram. */
struct TLearnedModel
{
    double AC = 0;
    int32_t CalsPerKg = 0;
};

/**
 * The learning step at a weigh-in of @p Wnew after @p Window, which started
 * at weight @p Wref and ended at the simulated weight @p Wsim, with the
 * coefficient @p ACcur and energy per kilogram @p CPK in force. The
 * coefficient moves by at most 0.2 within 1.2 to 3.0, the energy per
 * kilogram stays within 4000 to 7700. None when the window shows no weight
 * change or no expenditure to learn from (or holds values that are not
 * finite).
 */
std::optional<TLearnedModel> LearnEnergyModel(const TProjectionWindow &Window, double Wref, double Wnew, double Wsim,
                                              double ACcur, int32_t CPK);

/** Walks the days from the anchor weigh-in through today and commits the dated files. */
void RecomputeProjection();
/** After login: preloads the last two months of energy records, recomputes, remembers the last weight. */
void RefreshEnergyModel();
/** Sets WeightDriftDetected when today's projection is 5 % or more off the last reported weight. */
void CheckWeightDrift();
/** Today's projected weight (recomputed when missing), else the last reported weigh-in. */
double CurrentProjectedWeight();
/** The RMR of a day's energy record, -1 when the day has none. */
double RMROn(double Day);
/** The activity coefficient of a day's energy record, -1 when the day has none. */
double ACOn(double Day);

} // namespace korvane
