/*
 * Runs the food commands and builds the food export. RunFoodSearch and RunFoodLog check their
 * arguments first, then work inside InSession with read or write access. Both reach the food
 * database through LoadedFoods, which fails with a message naming the data folder. RunFoodLog
 * resolves the food, quantity and unit, then opens the food-log files, loads or creates the day's
 * log and finds the meal. It appends the portion, saves, closes the files and only then commits
 * the frequent-food counts. TFoodLogFilesOpen holds the log files open across a scope, for logging
 * and for FoodExport alike.
 */
#include "Foods.h"

#include "CliArgs.h"
#include "CliDates.h"
#include "CliError.h"
#include "CliSession.h"
#include "Output.h"
#include "Values.h"

#include "core/app/StringUtils.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FoodLogFiles.h"
#include "core/nutrition/FrequentFoods.h"
#include "core/nutrition/MenuDB.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>
#include <set>

namespace korvane::cli {

namespace {

// The food commands need the food database; the other commands work without it.
TFoodTree &LoadedFoods(const TCliSession &Session)
{
    // A loaded tree is returned at once. Otherwise the database state decides between the
    // "damaged" and the "missing" message.
    if (FoodTree())
        return *FoodTree();
    if (FoodDatabaseState() == fdDamaged) {
        throw TCliError(QStringLiteral("the food database foods.dat in the data folder %1 is damaged and cannot be "
                                       "read; delete it and start Korvane once to install it again")
                            .arg(Session.DataFolderPath()));
    }
    throw TCliError(QStringLiteral("the data folder %1 has no food database (foods.dat); starting Korvane once "
                                   "installs it, unless this installation was built without foods")
                        .arg(Session.DataFolderPath()));
}

/**
 * The food named @p Name (letter case ignored) as a search entry, preferring
 * the search's order and then the exact spelling; TCliError when no food
 * has that name.
 */
TSFoodItem FindFood(TFoodTree &Tree, const QString &Name)
{
    // Names are compared trimmed and in upper case, while the search itself is given the name as
    // typed.
    const QString upper = Name.trimmed().toUpper();
    std::vector<TSFoodItem> results;
    SearchFoods(Tree, results, Name, -1, false, FrequentFoodsUsage());
    const TSFoodItem *found = nullptr;
    for (const TSFoodItem &entry : results) {
        // An exact, case-sensitive match returns at once. Otherwise the first case-only match in
        // search order is kept: for "apple", with "APPLE" and then "Apple" in the results, "APPLE"
        // is returned.
        if (entry.UpperName() != upper)
            continue;
        if (entry.Name == Name.trimmed())
            return entry;
        if (!found)
            found = &entry;
    }
    if (found)
        return *found;
    // A search that matched too many foods lists none; the name itself decides then.
    for (const auto &category : Tree.Categories) {
        for (const auto &food : category->FList) {
            if (food->UpperName() == upper)
                return TSFoodItem(*food);
        }
    }
    throw TCliError(
        QStringLiteral("there is no food named \"%1\" (korvane-cli food search lists the names)").arg(Name));
}

/** The unit position of @p Unit in the food (its unit count is grams); TCliError for none. */
int FindUnit(const TFoodItem &Food, const QString &Unit)
{
    // An exact unit name is tried first, then one that differs only in letter case, and grams
    // last.
    const QString unit = Unit.trimmed();
    for (qsizetype i = 0; i < Food.Weights.size(); ++i) {
        if (Food.Weights[i].Name == unit)
            return int(i);
    }
    for (qsizetype i = 0; i < Food.Weights.size(); ++i) {
        if (Food.Weights[i].Name.compare(unit, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    // "grams", "gram" and "g" match in any case. Grams sit one past the named units, so a food
    // with units cup and slice has grams at position 2.
    const bool grams = unit.compare(u"grams", Qt::CaseInsensitive) == 0
                       || unit.compare(u"gram", Qt::CaseInsensitive) == 0
                       || unit.compare(u"g", Qt::CaseInsensitive) == 0;
    // A recipe is measured in its servings only.
    if (grams && !Food.Recepta)
        return int(Food.Weights.size());
    // The error lists the food's own units, plus "grams" unless the food is a recipe.
    QStringList names;
    for (const TWeightItem &w : Food.Weights)
        names << w.Name;
    if (!Food.Recepta)
        names << QStringLiteral("grams");
    throw TCliError(QStringLiteral("\"%1\" has no unit \"%2\" (its units: %3)")
                        .arg(Food.Name, unit, names.join(QStringLiteral(", "))));
}

/** The meal of the log named @p Name, the exact spelling first, then ignoring letter case. */
TMeal &FindMeal(TDaysMeals &Log, const QString &Name)
{
    // The first meal with the exact name wins, then the first that differs only in letter case.
    const QString name = Name.trimmed();
    for (const auto &meal : Log.Meals) {
        if (meal->MealName == name)
            return *meal;
    }
    for (const auto &meal : Log.Meals) {
        if (meal->MealName.compare(name, Qt::CaseInsensitive) == 0)
            return *meal;
    }
    QStringList names;
    for (const auto &meal : Log.Meals)
        names << meal->MealName;
    // The error names the log's date and every meal it has, so a mistyped meal can be corrected.
    throw TCliError(QStringLiteral("the food log of %1 has no meal \"%2\" (its meals: %3)")
                        .arg(FormatDateShort(Log.ForDate), name, names.join(QStringLiteral(", "))));
}

QString UnitName(const TWFoodItem &Portion)
{
    // Any WIndex outside Weights, including the grams position that FindUnit gives, reads as
    // "grams".
    return Portion.WIndex >= 0 && Portion.WIndex < Portion.Weights.size() ? Portion.Weights[Portion.WIndex].Name
                                                                          : QStringLiteral("grams");
}

/**
 * Opens the food-log files for a while. Close() commits them and reports a
 * failure; leaving the scope without it (a refusal) closes them quietly.
 */
class TFoodLogFilesOpen
{
public:
    TFoodLogFilesOpen() { OpenFoodLogFiles(); }
    // Files are only closed if they are still open, so after Close() the destructor does nothing
    // more. Errors are swallowed because the destructor may run while a TCliError is unwinding.
    ~TFoodLogFilesOpen()
    {
        try {
            if (FoodLogFilesOpen())
                CloseFoodLogFiles();
        } catch (...) {
            // The refusal being reported matters more.
        }
    }
    TFoodLogFilesOpen(const TFoodLogFilesOpen &) = delete;
    TFoodLogFilesOpen &operator=(const TFoodLogFilesOpen &) = delete;

    // Unlike the destructor, Close lets a failure through to the caller.
    void Close() { CloseFoodLogFiles(); }
};

} // namespace

// Energy goes under "kcal_per_100g". Each unit carries its quantity and its weight in grams.
QJsonObject FoodJson(const TFoodItem &Food)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), Food.Name);
    o.insert(QStringLiteral("kcal_per_100g"), Food.Energy);
    o.insert(QStringLiteral("protein_g"), Food.Proteins);
    o.insert(QStringLiteral("fat_g"), Food.Fats);
    o.insert(QStringLiteral("carbs_g"), Food.Carbs);
    o.insert(QStringLiteral("alcohol_g"), Food.Alcohol);
    o.insert(QStringLiteral("fiber_g"), Food.Fiber);
    QJsonArray units;
    for (const TWeightItem &w : Food.Weights) {
        QJsonObject unit;
        unit.insert(QStringLiteral("unit"), w.Name);
        unit.insert(QStringLiteral("quantity"), w.Quant);
        unit.insert(QStringLiteral("grams"), w.Grams);
        units.append(unit);
    }
    o.insert(QStringLiteral("units"), units);
    return o;
}

int RunFoodSearch(const TCliArgs &Args)
{
    // Only --json is accepted here.
    Args.AllowOnly(QStringLiteral("food search"), {QStringLiteral("json")});
    // All remaining words are joined with spaces, so a name of several words works even without
    // quotes.
    const QStringList words = Args.Arguments(QStringLiteral("food search"), 2, 1, std::numeric_limits<int>::max());
    const QString text = words.join(u' ');
    // A blank text is refused before any session is opened.
    if (text.trimmed().isEmpty())
        throw TCliError(QStringLiteral("food search needs a text to search for"));
    InSession(Args, TAccess::Read, [&](TCliSession &session) {
        // With an account its most logged foods rank first; without one the
        // food database alone is searched, also before Korvane ever started.
        if (Args.Has(QStringLiteral("user")))
            session.LogIn();
        else
            session.LoadDictionariesWithoutAccount();
        TFoodTree &foods = LoadedFoods(session);
        std::vector<TSFoodItem> results;
        const TSearchMessage message = SearchFoods(foods, results, text, -1, true, FrequentFoodsUsage());
        // Any message other than smNone is raised as an error in SearchMessageText's wording, and
        // no results are printed.
        if (message != smNone)
            throw TCliError(SearchMessageText(message));
        // Plain output prints one food name per line, in search order.
        if (!Args.Has(QStringLiteral("json"))) {
            for (const TSFoodItem &food : results)
                Out(food.Name + u'\n');
            return;
        }
        QJsonArray list;
        for (const TSFoodItem &food : results)
            list.append(FoodJson(food));
        OutJson(list);
    });
    return exOk;
}

int RunFoodLog(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("food log"), {});
    // Four or five arguments are taken: date, meal, food, quantity and an optional unit.
    const QStringList a = Args.Arguments(QStringLiteral("food log"), 2, 4, 5);
    const double day = ParseCliDate(a[0]);
    InSession(Args, TAccess::Write, [&](TCliSession &session) {
        session.LogIn();
        // Everything is looked up and checked before anything changes.
        TSFoodItem entry = FindFood(LoadedFoods(session), a[2]);
        // A quantity that fails to parse leaves amount at 0. The !(amount > 0) test then rejects
        // it, along with zero, negative values and NaN.
        double amount = 0;
        try {
            amount = ParseQuantity(a[3]);
        } catch (const EConvertError &) {
        }
        if (!(amount > 0))
            throw TCliError(QStringLiteral("Invalid serving size: \"%1\"").arg(a[3]));

        // As the food log screen prepares a portion: the food's first unit
        // unless another is named.
        auto portion = std::make_unique<TWFoodItem>(entry);
        // (For a food without units, position 0 is grams.)
        portion->WIndex = a.size() > 4 ? FindUnit(entry, a[4]) : 0;
        portion->WModifier = amount;
        // The normalised text is stored with the portion, and FoodExport later writes it as the
        // quantity.
        portion->WModifierString = NormalizeQuantityText(a[3]);

        // The files are opened only after the food, quantity and unit have been checked. If
        // FindMeal then throws, the destructor closes them quietly.
        TFoodLogFilesOpen files;
        std::unique_ptr<TDaysMeals> log = LoadDayFoodLog(day);
        // A day without a log starts with the default meals. A loaded log gets the default meals
        // merged in, so FindMeal can find them on either path.
        if (!log)
            log = std::make_unique<TDaysMeals>(DayOf(day), DefaultMeals());
        MergeDefaultMeals(*log);
        TMeal &meal = FindMeal(*log, a[1]);

        // The composition, text and meal name are taken before the move, because the portion
        // pointer is empty afterwards.
        const TDietComp comp = portion->GetDietComp();
        const QString what = portion->GetWeightString() + u' ' + entry.Name;
        const QString mealName = meal.MealName;
        meal.WFL.push_back(std::move(portion));
        // The order is: count the use, save the log, close the files (where a failure raises), and
        // only then commit the frequent-food counts.
        CountFoodUse(entry);
        SaveDayFoodLog(*log);
        files.Close();
        CommitFrequentFoods();

        QString line = QStringLiteral("Logged %1").arg(what);
        // Grams are shown only for foods that are not recipes, matching the null grams that
        // FoodExport writes for recipes.
        if (!entry.Recepta)
            line += QStringLiteral(" (%1 g, %2)").arg(FormatUserNumber(comp.G, 1), EnergyText(comp.Calories));
        else
            line += QStringLiteral(" (%1)").arg(EnergyText(comp.Calories));
        Out(line + QStringLiteral(" to %1 on %2.\n").arg(mealName, FormatDateShort(day)));
    });
    return exOk;
}

TTable FoodExport(double From, double To)
{
    TTable t;
    t.Columns = {QStringLiteral("date"),   QStringLiteral("meal"),     QStringLiteral("meal_time"),
                 QStringLiteral("food"),   QStringLiteral("quantity"), QStringLiteral("unit"),
                 QStringLiteral("grams"),  QStringLiteral("kcal"),     QStringLiteral("protein_g"),
                 QStringLiteral("fat_g"),  QStringLiteral("carbs_g"),  QStringLiteral("alcohol_g"),
                 QStringLiteral("fiber_g")};
    TFoodLogFilesOpen files;
    // A std::set means a day found in both the current and the archived logs is loaded once, and
    // days come out in ascending order.
    std::set<double> days;
    for (XMLDB *db : {&CurrentFoodLogs(), &ArchivedFoodLogs()}) {
        for (const auto &h : db->XMList()) {
            const double day = DayOf(h->hXMLDate);
            // Only food-log records that are not marked for deletion, and that fall between From
            // and To inclusive, are counted.
            if (h->hXMLID == FoodLogRecordID && h->hOperation != xmlToDel && day >= From && day <= To)
                days.insert(day);
        }
    }
    for (const double day : days) {
        const std::unique_ptr<TDaysMeals> log = LoadDayFoodLog(day);
        // A day whose log cannot be loaded adds no rows.
        if (!log)
            continue;
        for (const auto &meal : log->Meals) {
            // Every portion of a meal carries that meal's time, formatted as HH:mm.
            const QString time = DayNumberToTime(meal->TOD).toString(QStringLiteral("HH:mm"));
            for (const auto &portion : meal->WFL) {
                const TDietComp c = portion->GetDietComp();
                t.Add({IsoDate(day), meal->MealName, time, portion->Name, portion->WModifierString, UnitName(*portion),
                       portion->Recepta ? QJsonValue() : QJsonValue(c.G), c.Calories, c.P, c.F, c.C, c.A, c.Fi});
            }
        }
    }
    // Closing explicitly lets a close failure raise an error instead of being swallowed by the
    // destructor.
    files.Close();
    return t;
}

} // namespace korvane::cli
