// What a login opens of the nutrition records and a logoff closes: the
// default meals, the frequent foods (and the search ranking they give) and a
// pass over the food-log files that archives old days.
#pragma once

namespace korvane {

/**
 * Registers the nutrition steps of login, logoff and account creation:
 * at login the default meals are read, the frequent foods opened and loaded
 * (enriched once per account), the food-log files opened with their
 * archiving (enriched once per account) and closed again; at logoff the
 * frequent foods are closed and the meals released; a new account gets the
 * standard meals written at once.
 */
void RegisterNutritionSessionSteps();

} // namespace korvane
