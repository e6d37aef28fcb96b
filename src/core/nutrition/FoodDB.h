// The food database: the shipped "foods.dat" read into the food tree, the
// process-wide tree, and the food search.
//
// "foods.dat" is one element tree in a data-file container. Element names
// are not checked, only the nesting: the root holds the categories
// ("name"), a category its foods ("name", "E", "P", "F", "C", "A", "FI",
// "O"), a food its units ("mod", "desc", "gr").
#pragma once

#include "FoodData.h"

#include "core/storage/VarConsts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class XMLNode;

/** Name of the category of user-added foods (always the second to last). */
QString UserFoodsCategoryName();
/** Name of the category of recipes (always the last). */
QString RecipesCategoryName();

/** Grams of the "oz" unit given to a database food that has none. */
constexpr double OunceGrams = 28.35;

/**
 * Reads a food database file into a new tree holding its categories.
 * Throws EXMLIOError when the file cannot be read and EInvalidXMLFile for a
 * damaged container, a payload that is not a tree, or a damaged category,
 * food or unit.
 */
std::unique_ptr<TFoodTree> LoadFoodsFile(const QString &FileName);
/** The same from a deciphered payload (text or '#' and zlib), for tests and tools. */
std::unique_ptr<TFoodTree> LoadFoodsPayload(const QByteArray &Payload);
/** The same from an element tree already parsed. */
std::unique_ptr<TFoodTree> LoadFoodsTree(const XMLNode &Root);

// --- The process-wide food tree ------------------------------------------

/** The food tree of this run, or none before it is loaded. */
TFoodTree *FoodTree();
/** Installs the food tree (none destroys it). */
void SetFoodTree(std::unique_ptr<TFoodTree> Tree);

/** What the start-up load found of the food database. */
enum TFoodDatabaseState {
    fdNotLoaded, ///< no load ran (or the dictionaries were freed)
    fdLoaded,    ///< the food tree is there
    fdMissing,   ///< there is no "foods.dat"
    fdDamaged,   ///< "foods.dat" cannot be read or is damaged
};

/**
 * Nothing that needs the food database can be done: it is missing or
 * damaged. The message says so in plain words, on one line.
 */
class ENoFoodDatabase : public EKorvaneError
{
public:
    using EKorvaneError::EKorvaneError;
};

TFoodDatabaseState FoodDatabaseState();
/** Records what the load found of @p FileName ("foods.dat"); a tree installed later makes it fdLoaded. */
void SetFoodDatabaseState(TFoodDatabaseState State, const QString &FileName);
/**
 * Why there is no food tree, in plain words on one line ("The food database
 * is missing: there is no foods.dat in ..."); empty while one is loaded.
 */
QString FoodDatabaseProblem();
/** The food tree; ENoFoodDatabase carrying FoodDatabaseProblem() while none is loaded. */
TFoodTree &RequireFoodTree();
/**
 * Guard of the writers of the food stores (user foods, recipes, menus, food
 * weights): ENoFoodDatabase when the load found the food database missing
 * or damaged, so that nothing is stored that the program cannot list.
 */
void CheckFoodStoresWritable();

/** The last category of the food tree ("Recipes"), or none. */
TFoodList *RecipesCategory();
/** The index of the category whose list holds that very food, or -1. */
int CategoryIndexOf(const TFoodItem &Food);
/** True when all six extra nutrients of the food are exactly 0. */
bool HasNoExtraNutrients(const TFoodItem &Food);

// --- Food search -----------------------------------------------------------

/** Results beyond this many are never listed. */
constexpr int MaxSearchResults = 3000;

/**
 * What a search that follows the typing asks for beyond the results: with
 * more matches than @p KeepBest, the @p KeepBest best-ranked ones are listed
 * (also past MaxSearchResults, where the list would stay empty); @p Matched
 * gets how many foods matched.
 */
struct TSearchCount
{
    int KeepBest = 0;
    int Matched = 0;
};
/** Words of a search text beyond this many are ignored. */
constexpr int MaxSearchWords = 50;

/** What the screen should tell the user after a search. */
enum TSearchMessage {
    smNone,
    smTooManyResults, ///< the list is empty because the search matched too many foods
    smNoFoods,        ///< the search matched nothing
};

/** The text of a search message (a warning with an OK button). */
QString SearchMessageText(TSearchMessage Message);

/**
 * How often the user logged a food of that upper-case name, when it is one
 * of the user's frequent foods; none otherwise.
 */
using TFrequentUsage = std::function<std::optional<int>(const QString &UpperName)>;

/**
 * The position of a search word in an upper-case name, by the word-start
 * rule of WordStartPos (the first occurrence at the start of the name or
 * after a character that is not a letter, counted from 1; 0 for none),
 * tuned for scanning many names (TWordStartMatcher).
 */
int SearchWordPos(QStringView Word, QStringView UpperName);

/** The words of a search text: cut at blanks, upper-cased, at most 50. */
QStringList SearchWords(const QString &Text);

/**
 * Fills @p Results with the foods whose upper-case name holds every word of
 * @p Text at a word start, sorted by rank: the earliest word position, or
 * minus the usage count for the user's frequent foods; equal ranks in tree
 * order. @p CategoryIndex is -1 for every category, otherwise that category
 * and the user foods filed under it. With 3000 matches or more the list
 * stays empty, unless @p Count asks for the best ones (TSearchCount).
 * Returns the message to show, which is smNone unless @p ShowMessages is
 * set.
 *
 * Looks the words up in the tree's word-start index (TFoodTree::SearchIndex),
 * so it pays for the foods that can match rather than for all of them.
 */
TSearchMessage SearchFoods(TFoodTree &Tree, std::vector<TSFoodItem> &Results, const QString &Text, int CategoryIndex,
                           bool ShowMessages, const TFrequentUsage &Frequent = {}, TSearchCount *Count = nullptr);
/**
 * The same by looking at every food of the searched categories: the plain
 * form of the search, which the index must agree with (tests and
 * benchmarks compare the two).
 */
TSearchMessage SearchFoodsByScan(TFoodTree &Tree, std::vector<TSFoodItem> &Results, const QString &Text,
                                 int CategoryIndex, bool ShowMessages, const TFrequentUsage &Frequent = {});
/**
 * The same on the process-wide food tree (an empty result while none is
 * loaded). Without a lookup of its own, the logged-in user's frequent foods
 * rank the results (none while nobody is logged in).
 */
TSearchMessage SearchFoods(std::vector<TSFoodItem> &Results, const QString &Text, int CategoryIndex, bool ShowMessages,
                           const TFrequentUsage &Frequent = {}, TSearchCount *Count = nullptr);

/** Recipes beyond this many are not listed by ListAllRecipes. */
constexpr int MaxListedRecipes = 3000;

/**
 * Fills @p Results with every recipe of the "Recipes" category in category
 * order, `SearchIndex` = position from 0; with more than 3000 recipes the
 * list stays empty.
 */
void ListAllRecipes(std::vector<TSFoodItem> &Results);

// --- Enrichment of records older than the extra nutrients ---------------

/** Names remembered by the enrichment lookup at most. */
constexpr int MaxFoodLookups = 1000;

/**
 * Fills in @p Food from the database food of the same name: one whose name
 * equals it without regard to case, or one whose name extends it (or that
 * it extends) by " - " and more (case-sensitive). The first match in tree
 * order, the "Recipes" category left out, gives its fiber and extra
 * nutrients, and with @p WithMacros its energy and macronutrients too.
 * Returns true when values were copied. Up to 1000 lookups are remembered
 * by name (without regard to case), found or not.
 */
bool FillFromDatabase(TFoodItem &Food, bool WithMacros);
/** Forgets the remembered lookups (a new food tree does this too). */
void ClearFoodLookups();

} // namespace korvane
