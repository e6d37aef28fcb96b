// The day-by-day bodyweight projection and the adaptive energy model: from
// an anchor weigh-in up to today every day's energy record carries the
// projected weight, the activity coefficient and the energy per kilogram,
// and each weigh-in that ends a long enough stretch of food reports re-learns
// the latter two from the difference between projection and scale.
#pragma once

namespace korvane {

/** LastReportedWeighIn at the end of the last RefreshEnergyModel (kg). */
extern double LastReportedWeight;
/** Set by CheckWeightDrift; cleared at login and at user set-up. */
extern bool WeightDriftDetected;
/** Set when the main window has asked the weigh-in question; cleared with the above. */
extern bool WeightDriftAnnounced;

/** Clears both drift flags (login, user set-up). */
void ClearWeightDrift();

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
