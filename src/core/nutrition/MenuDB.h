// Food logs and menus share one stored form, the "FoodLog" element. Menus
// live in the menu store ("FM.DAT" in the shared data folder, shared by all
// users); each user's default meals ("MI.DAT" in the user folder) are what
// every log and menu is laid out along. This unit also holds the one-time
// enrichment of menus and logs written before the extra nutrients existed.
#pragma once

#include "FoodData.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

class XMLNode;

/** Kind tag of "FM.DAT". */
constexpr int32_t MenusSubSign = 834763;

// --- The FoodLog element ---------------------------------------------------

/** The "FoodLog" element of a log or menu. */
std::unique_ptr<XMLNode> FoodLogToXML(const TDaysMeals &Log);
/**
 * Reads a "FoodLog" element: every child a meal, every child of a meal a
 * portion. EInvalidXMLFile when a required value is missing or malformed.
 */
std::unique_ptr<TDaysMeals> FoodLogFromXML(const XMLNode &Element);

/** Sorts the meals by time of day, earliest first (stable for equal times). */
void SortMealsByTime(TDaysMeals &Log);

// --- The menu store -------------------------------------------------------

/** "FM.DAT" of the shared data folder. */
QString MenusFile();

/** Opens "FM.DAT" while the food log screen is shown (created when missing). */
void OpenMenuStore();
/** Closes "FM.DAT", which commits it. */
void CloseMenuStore();
/** Writes the pending changes of "FM.DAT" while it is open. */
void CommitMenuStore();

/**
 * At start-up, once: reads every menu of "FM.DAT" into the menu list, in
 * record order. Nothing happens when the list exists. A damaged record
 * raises EInvalidXMLFile.
 */
void LoadMenus();
/** At exit: destroys the menu list. */
void FreeMenus();
/** The menus of the installation (empty before LoadMenus). */
std::vector<std::unique_ptr<TDaysMeals>> &MenuList();

/** Writes the menu, giving it an identifier when it has none. */
void SaveMenu(TDaysMeals &Menu);
/** Removes the menu's record, if it has one; the caller removes it from the list. */
void DeleteMenu(TDaysMeals &Menu);
/**
 * Drops a stored menu's unsaved changes: the menu of the list with its
 * identifier is read again from "FM.DAT" and takes its place; @p Menu is
 * destroyed. Returns the fresh menu, or none (nothing changed) when the
 * menu is not stored or not in the list.
 */
TDaysMeals *ReloadMenu(TDaysMeals &Menu);

// --- Enrichment of old menus and logs --------------------------------------

/**
 * Fills the portions of a log or menu that lack the six extra nutrients
 * from the food database: a portion by itself, a recipe portion through its
 * ingredients and then recomputed. @p WithMacros copies energy and
 * macronutrients too (menus); without, what was logged keeps its energy
 * (logs). Returns true when anything was filled.
 */
bool FillDaysMealsFromDatabase(TDaysMeals &Log, bool WithMacros);
/** Enriches every menu, with energy and macronutrients, storing each changed one. */
int UpgradeMenus();

// --- Default meals -------------------------------------------------------------

/** The six default meals a user starts with. */
std::vector<TMealSlot> StandardMeals();

/** "MI.DAT" of a user folder. */
QString DefaultMealsFile(const QString &UserFolder);

/**
 * At login and when a user is created: reads "MI.DAT" of @p UserFolder, or
 * takes the six standard meals when it is missing or holds no valid list
 * (nothing is written then).
 */
void LoadDefaultMeals(const QString &UserFolder);
/**
 * Writes the default meals to "MI.DAT". A write failure raises EXMLIOError;
 * running out of memory is ignored. Either way the meals stay as they are.
 */
void SaveDefaultMeals();
/** At logoff. */
void FreeDefaultMeals();
bool DefaultMealsLoaded();
/** The logged-in user's default meals (empty while none are loaded). */
const std::vector<TMealSlot> &DefaultMeals();
/** The meal editor's OK: the meals replace the default meals, sorted by time, and are written. */
void ReplaceDefaultMeals(std::vector<TMealSlot> Meals);

/**
 * Brings a log or menu in line with the default meals: empty meals of other
 * names go, missing default meals are added empty, the meals are sorted by
 * time. A meal holding portions always stays.
 */
void MergeDefaultMeals(TDaysMeals &Log, const std::vector<TMealSlot> &Defaults);
/** The same with the logged-in user's default meals. */
void MergeDefaultMeals(TDaysMeals &Log);

} // namespace korvane
