// The shared dictionaries of an installation, loaded once at start-up before
// anyone logs in and released at exit: the food database with the user
// foods and the recipes, the food weights and the menus, then whatever the
// other subsystems register (sports and activities, exercises, workout
// templates, help topics), in registration order.
#pragma once

#include <QString>

#include <functional>

namespace korvane {

/** "foods.dat" of the shared data folder. */
QString FoodsFile();

/**
 * Lets a subsystem's dictionary join the start-up load after the nutrition
 * dictionaries; @p Free runs at exit. A second registration under the same
 * name replaces the first.
 */
void RegisterSharedDictionary(const QString &Name, std::function<void()> Load, std::function<void()> Free = {});

/**
 * Loads every shared dictionary: "foods.dat" into the food tree, the user
 * foods ("UA.DAT") as "User-Added Foods", the recipes ("RBOX.DAT", enriched
 * once per installation) as "Recipes", the food weights ("FW.DAT"), the
 * menus ("FM.DAT", enriched once per installation), then the registered
 * dictionaries. When "foods.dat" is missing or damaged the food tree and
 * the nutrition dictionaries built on it are left out (FoodDatabaseState
 * says which, FoodDatabaseNotice what to tell the user) and the registered
 * dictionaries still load. Other errors of the files propagate
 * (EXMLIOError, EInvalidXMLFile).
 */
void LoadSharedDictionaries();
/**
 * What the program tells the user once, at start-up, when the load found
 * "foods.dat" missing or damaged: what is wrong, what cannot be used, how to
 * get it back. Empty when the food database loaded.
 */
QString FoodDatabaseNotice();
/** Releases everything LoadSharedDictionaries loaded. */
void FreeSharedDictionaries();

} // namespace korvane
