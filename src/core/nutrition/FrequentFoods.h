// Frequent foods ("FF.DAT" in the user's folder): how often the logged-in
// user logged each food, with the user's favourites among them. The search
// ranks a food that has a frequent entry of its name first, by usage.
//
// A frequent food is known by its name without regard to case and keeps its
// own copy of the food's values, units and recipe.
#pragma once

#include "FoodDB.h"
#include "FoodData.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

class TUser;
class XMLNode;

/** Kind tag of "FF.DAT". */
constexpr int32_t FrequentFoodsSubSign = 643332;
/** A food logged more often than this becomes a favourite by itself. */
constexpr int32_t FavouriteUsageCount = 10;

class TFrequentFood : public TFoodItem
{
public:
    /** An empty entry for the reader. */
    TFrequentFood() = default;
    /** An entry for @p FItem (a deep copy), used once, not a favourite, not stored. */
    explicit TFrequentFood(const TFoodItem &FItem);
    TFrequentFood(const TFrequentFood &) = default;
    TFrequentFood &operator=(const TFrequentFood &) = default;

    /**
     * Takes over an edited food's name, values, units and recipe (none when
     * it has none), then stores the entry.
     */
    void Update(const TFoodItem &Food);

    /** Record identifier in "FF.DAT"; -1 while not stored. */
    int32_t FID = -1;
    int32_t UsageCount = 1;
    /** Listed among the favourite foods. */
    bool Showed = false;
};

/** The "FFood" element of a frequent food. */
std::unique_ptr<XMLNode> FrequentFoodToXML(const TFrequentFood &Food);
/** Reads an "FFood" element; EInvalidXMLFile when it is damaged. */
void FrequentFoodFromXML(const XMLNode &Node, TFrequentFood &Food);

/** "FF.DAT" of a user folder. */
QString FrequentFoodsFile(const QString &UserFolder);

/** Opens "FF.DAT" of @p UserFolder (created when missing). */
void OpenFrequentFoods(const QString &UserFolder);
/** Commits "FF.DAT" (when the food log screen or the recipe book closes). */
void CommitFrequentFoods();
/** At logoff: destroys the list and closes "FF.DAT", which commits it. */
void CloseFrequentFoods();

/**
 * Reads every frequent food of the open "FF.DAT", unless the list exists
 * already, sorted by usage, most used first. A damaged record raises
 * EInvalidXMLFile.
 */
void LoadFrequentFoods();
/** True between LoadFrequentFoods and CloseFrequentFoods. */
bool FrequentFoodsLoaded();
/** The logged-in user's frequent foods (empty when none are loaded). */
std::vector<std::unique_ptr<TFrequentFood>> &FrequentFoods();

/** Writes the entry to the open "FF.DAT", giving it an identifier when it has none. */
void SaveFrequentFood(TFrequentFood &Food);

/** The position of the entry named like @p Food without regard to case, or -1. */
int FindFrequentFood(const TFoodItem &Food);

/**
 * A food was logged (through a dialog, not by fast logging): the entry of
 * its name is used once more and becomes a favourite on its 11th use;
 * without one, an entry is made from the food (a search entry's database
 * food). The entry is stored and the list re-sorted by usage.
 */
void CountFoodUse(const TFoodItem &Entry);
/** Makes the food a favourite, making an entry for it when there is none. */
void AddToFavourites(const TFoodItem &Entry);
/**
 * Deletes an entry: its record, and the entry itself from the list (its
 * usage is forgotten). @p Entry is destroyed.
 */
void RemoveFrequentFood(TFrequentFood &Entry);

/**
 * Re-sorts the list for display: 0 by name (A to Z, without regard to
 * case); 1 by protein, 2 by fat, 3 by carbohydrate, 4 by energy, smallest
 * first, or largest first for the negative code.
 */
void SortFrequentFoods(int Column);
/** Sorts the list by usage, most used first. */
void SortFrequentFoodsByUsage();

/** The favourites: entries marked as shown, in list order. */
std::vector<TFrequentFood *> FavouriteFoods();

/** The search's lookup of usage counts over the loaded frequent foods. */
TFrequentUsage FrequentFoodsUsage();

/**
 * Fills entries that lack the extra nutrients from the food database with
 * their energy and macronutrients (a recipe through its ingredients) and
 * stores each changed entry. Returns how many changed.
 */
int UpgradeFrequentFoods();
/** At login: the upgrade, once per account; the account is then marked and saved. */
void UpgradeFrequentFoodsOnce(TUser &User);

} // namespace korvane
