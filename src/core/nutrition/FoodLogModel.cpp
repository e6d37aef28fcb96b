/*
 * Runs the food log screen over a list of open documents: day logs, read from the food-log files
 * or created with the default meals, and menus, either stored ones held in the menu list or new
 * and copied ones the document owns. A target document and a default meal receive portions logged
 * by fast logging, and every open, close, merge and removal keeps both in range. Construction
 * opens the menu store and food-log files; Release, called by Close and the destructor, closes and
 * commits them once. The model also holds the search results with their sort order, the
 * favourites, the texts of the table rows and the printed report. Edits mark a document changed;
 * Save writes and commits at once.
 */
#include "FoodLogModel.h"

#include "FoodLogFiles.h"
#include "FrequentFoods.h"
#include "MenuDB.h"
#include "PortionModel.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/reports/MyReports.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"

#include <QLocale>

#include <algorithm>

namespace korvane {

// One clipboard shared by every caller, created on first use.
TFoodClipboard &FoodClipboard()
{
    static TFoodClipboard clipboard;
    return clipboard;
}

namespace {

/** The energy column: kilocalories or kilojoules, no decimals. */
QString EnergyCell(double Kcal)
{
    // Energy is kept in kilocalories and converted only for display when kilojoules are chosen.
    return FormatUserNumber(Configurator().EnergySystem() == eKJ ? KcalToKJ(Kcal) : Kcal, 0);
}

QStringList NutrientCells(const TDietComp &DC)
{
    return {FormatUserNumber(DC.P, 0), FormatUserNumber(DC.F, 0), FormatUserNumber(DC.C, 0), EnergyCell(DC.Calories)};
}

// Food holds the position in the source list so a selected row leads back to the search result or
// favourite.
TFoodRow FoodRow(const TFoodItem &Food, int Position)
{
    TFoodRow row;
    row.Kind = frFood;
    row.Food = Position;
    row.Cells = QStringList{Food.Name, FormatUserNumber(Food.Proteins, 0), FormatUserNumber(Food.Fats, 0),
                            FormatUserNumber(Food.Carbs, 0), EnergyCell(Food.Energy)};
    return row;
}

// A two-cell row: the name indented by five spaces and the value with one decimal and its unit,
// e.g. 12.5 and " g" give "12.5 g".
TFoodRow SummaryRow(const QString &Name, double Value, const char *Unit)
{
    TFoodRow row;
    row.Kind = frTotal;
    row.Cells = QStringList{QStringLiteral("     ") + Name, FormatUserNumber(Value, 1) + QString::fromLatin1(Unit)};
    return row;
}

/** The log of a day as the screen shows it: read, or new with the default meals, and merged with them. */
TFoodLogDocument LogDocument(double Day)
{
    // Owned keeps the log alive and Log points at it; a day with no stored record gets a new log
    // with the default meals, and both cases get the default meals merged in.
    TFoodLogDocument log;
    log.Owned = LoadDayFoodLog(Day);
    if (!log.Owned)
        log.Owned = std::make_unique<TDaysMeals>(DayOf(Day), DefaultMeals());
    MergeDefaultMeals(*log.Owned);
    log.Log = log.Owned.get();
    return log;
}

} // namespace

// The stores are opened before the first day is read, since LogDocument loads from them.
TFoodLogModel::TFoodLogModel(double Day)
{
    OpenMenuStore();
    OpenFoodLogFiles();
    m_open = true;
    m_documents.push_back(LogDocument(Day));
}

TFoodLogModel::~TFoodLogModel()
{
    Release();
}

// m_open makes the release run once whether Close or the destructor calls it; the search results
// are dropped, then the food-log files, frequent foods, menu store and dated records are closed or
// committed in that order.
void TFoodLogModel::Release()
{
    if (!m_open)
        return;
    m_open = false;
    m_results.clear();
    if (FoodLogFilesOpen())
        CloseFoodLogFiles();
    if (FrequentFoodsLoaded())
        CommitFrequentFoods();
    CloseMenuStore();
    if (DatedRecordsOpen())
        CommitAll();
}

// A ForDate of 0 marks a menu, shown by its name; any other date marks a day log.
QString TFoodLogModel::TabTitle(int Index) const
{
    const TDaysMeals &log = *Document(Index).Log;
    return log.ForDate != 0 ? QStringLiteral("Food Log ") + FormatDateShort(log.ForDate) : log.MenuName;
}

QString TFoodLogModel::TargetName(int Index) const
{
    const TDaysMeals &log = *Document(Index).Log;
    return log.ForDate != 0 ? FormatDateShort(log.ForDate) : log.MenuName;
}

void TFoodLogModel::SetTarget(int Index)
{
    if (Index >= 0 && Index < DocumentCount())
        m_target = Index;
}

// The remembered meal is checked against the target's meals, e.g. a default of 5 with 4 meals
// gives 0.
int TFoodLogModel::DefaultMeal() const
{
    const int meals = int(Document(m_target).Log->Meals.size());
    return m_defaultMeal >= 0 && m_defaultMeal < meals ? m_defaultMeal : 0;
}

QStringList TFoodLogModel::TargetMealNames() const
{
    QStringList names;
    for (const auto &meal : Document(m_target).Log->Meals)
        names << meal->MealName;
    return names;
}

// Three cases: a day log goes to the food-log files; an owned menu that was never stored is
// written and then moved into the menu list; a stored menu is written in place.
void TFoodLogModel::Save(int Index)
{
    TFoodLogDocument &document = Document(Index);
    if (document.IsLog()) {
        SaveDayFoodLog(*document.Log);
    } else if (document.Owned) {
        // A menu never stored joins the menu list once it is written.
        try {
            SaveMenu(*document.Owned);
        } catch (...) {
            // When writing fails, the menu's MID is set back to -1 and the document keeps owning
            // it.
            document.Owned->MID = -1;
            throw;
        }
        // After the move Owned is empty while Log still points at the same object, so later saves
        // take the stored-menu branch.
        MenuList().push_back(std::move(document.Owned));
    } else {
        SaveMenu(*document.Log);
    }
    // Saved means on disk: the day file, the energy record with the totals,
    // the menu store and the use counts are written now, not at closing.
    if (document.IsLog()) {
        CommitFoodLogFiles();
        if (DatedRecordsOpen())
            CommitAll();
    } else {
        CommitMenuStore();
    }
    if (FrequentFoodsLoaded())
        CommitFrequentFoods();
    // Cleared only after every write and commit succeeded; an error leaves the document marked
    // changed.
    document.Changed = false;
}

// Returns the warning text instead of opening a second tab for the same date, and an empty string
// on success; the new log becomes the target with its first meal.
QString TFoodLogModel::OpenLog(double Day)
{
    for (const TFoodLogDocument &document : m_documents)
        if (document.IsLog() && SameDay(document.Log->ForDate, Day))
            return QStringLiteral("You have already opened this food log!");
    if (!CanOpenMore())
        throw EInternalError(QStringLiteral("Too many food logs and menus open"));
    m_documents.push_back(LogDocument(Day));
    m_target = DocumentCount() - 1;
    m_defaultMeal = 0;
    return {};
}

// Compares addresses, so only the very object counts as open, not another menu with the same name.
bool TFoodLogModel::IsOpen(const TDaysMeals &Log) const
{
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [&Log](const TFoodLogDocument &document) { return document.Log == &Log; });
}

QString TFoodLogModel::OpenMenu(TDaysMeals &Menu)
{
    if (IsOpen(Menu))
        return QStringLiteral("You have already opened this menu!");
    if (!CanOpenMore())
        throw EInternalError(QStringLiteral("Too many food logs and menus open"));
    // The default meals are merged into the stored menu object itself; the document only points at
    // it.
    MergeDefaultMeals(Menu);
    TFoodLogDocument menu;
    menu.Log = &Menu;
    m_documents.push_back(std::move(menu));
    m_target = DocumentCount() - 1;
    m_defaultMeal = 0;
    return {};
}

std::unique_ptr<TDaysMeals> TFoodLogModel::NewMenu()
{
    auto menu = std::make_unique<TDaysMeals>(0, DefaultMeals());
    menu->MenuName = QStringLiteral("New Menu");
    return menu;
}

std::unique_ptr<TDaysMeals> TFoodLogModel::CopyOfDocument(int Index) const
{
    const TDaysMeals &log = *Document(Index).Log;
    auto copy = std::make_unique<TDaysMeals>(TDaysMeals::CopyOf(log));
    copy->MenuName = log.ForDate != 0 ? QStringLiteral("A Copy of Food Log ") + FormatDateShort(log.ForDate)
                                      : QStringLiteral("A Copy of ") + log.MenuName;
    return copy;
}

// The document owns the menu and starts as changed, so closing it asks whether to save.
void TFoodLogModel::AddDocument(std::unique_ptr<TDaysMeals> Menu)
{
    if (!CanOpenMore())
        throw EInternalError(QStringLiteral("Too many food logs and menus open"));
    TFoodLogDocument document;
    document.Owned = std::move(Menu);
    document.Log = document.Owned.get();
    document.Changed = true;
    m_documents.push_back(std::move(document));
    m_target = DocumentCount() - 1;
    m_defaultMeal = 0;
}

// With Ok the answer is taken as Save without asking; Cancel keeps the document and returns false.
bool TFoodLogModel::CloseOne(int Index, bool Ok, const TAskSave &AskSave)
{
    TFoodLogDocument &document = Document(Index);
    if (document.Changed) {
        const TSaveAnswer answer = Ok ? TSaveAnswer::Save : AskSave(NotSavedQuestion(Index));
        if (answer == TSaveAnswer::Cancel)
            return false;
        if (answer == TSaveAnswer::Save)
            Save(Index);
        else if (!document.IsLog() && !document.Owned)
            ReloadMenu(*document.Log); // destroys the edited object; the list holds the stored one again
    }
    RemoveDocument(Index);
    return true;
}

// The target follows its document: with targets 0..3, target 3 and document 1 removed, the target
// becomes 2; removing the target itself, or leaving it past the end, resets it to 0 with meal 0.
void TFoodLogModel::RemoveDocument(int Index)
{
    m_documents.erase(m_documents.begin() + Index);
    if (m_target >= DocumentCount() || m_target == Index) {
        m_target = 0;
        m_defaultMeal = 0;
    } else if (m_target > Index) {
        --m_target;
    }
}

// Refused when CanClose says so; after a close the target is the first document.
bool TFoodLogModel::CloseDocument(int Index, const TAskSave &AskSave)
{
    if (!CanClose(Index))
        return false;
    if (!CloseOne(Index, false, AskSave))
        return false;
    m_target = 0;
    m_defaultMeal = 0;
    return true;
}

QString TFoodLogModel::DeleteQuestion(int Index) const
{
    return QStringLiteral("Do you really want to delete ") + TabTitle(Index) + u'?';
}

// Only menus can be deleted. A stored menu is deleted from the store first, so when that fails no
// document or list entry has been removed.
void TFoodLogModel::DeleteDocument(int Index)
{
    TFoodLogDocument &document = Document(Index);
    if (document.IsLog())
        throw EInternalError(QStringLiteral("Only menus are deleted"));
    TDaysMeals *menu = document.Owned ? nullptr : document.Log;
    if (menu)
        korvane::DeleteMenu(*menu); // nothing changed yet when this fails
    RemoveDocument(Index);
    m_target = 0;
    m_defaultMeal = 0;
    // The list entry, which frees the menu, is erased only after no document points at it.
    if (menu) {
        auto &list = MenuList();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [menu](const std::unique_ptr<TDaysMeals> &m) { return m.get() == menu; }),
                   list.end());
    }
}

// Null for a meal or portion index out of range.
TWFoodItem *TFoodLogModel::PortionAt(int Index, int Meal, int Portion) const
{
    const TDaysMeals &log = *Document(Index).Log;
    if (Meal < 0 || size_t(Meal) >= log.Meals.size())
        return nullptr;
    const TMeal &meal = *log.Meals[size_t(Meal)];
    if (Portion < 0 || size_t(Portion) >= meal.WFL.size())
        return nullptr;
    return meal.WFL[size_t(Portion)].get();
}

// A negative Portion copies the whole meal. The copy is made before the clipboard is cleared, and
// an invalid meal or portion leaves the clipboard as it was.
void TFoodLogModel::CopyToClipboard(int Index, int Meal, int Portion)
{
    const TDaysMeals &log = *Document(Index).Log;
    if (Meal < 0 || size_t(Meal) >= log.Meals.size())
        return;
    TFoodClipboard &clipboard = FoodClipboard();
    if (Portion < 0) {
        auto meal = std::make_unique<TMeal>(*log.Meals[size_t(Meal)]);
        clipboard.Clear();
        clipboard.Meal = std::move(meal);
    } else if (const TWFoodItem *portion = PortionAt(Index, Meal, Portion)) {
        auto copy = std::make_unique<TWFoodItem>(*portion);
        clipboard.Clear();
        clipboard.Portion = std::move(copy);
    }
}

// Portions are copied into the meal with the same name, or into a new meal with the source's name
// and time. The position is searched after inserting because InsertMeal decides where the meal
// goes; when Index is the target, that meal becomes the default.
int TFoodLogModel::MergeMeal(int Index, const TMeal &Meal)
{
    TDaysMeals &log = *Document(Index).Log;
    auto at = std::find_if(log.Meals.begin(), log.Meals.end(),
                           [&Meal](const std::unique_ptr<TMeal> &m) { return m->MealName == Meal.MealName; });
    TMeal *into = at != log.Meals.end() ? at->get() : log.InsertMeal(std::make_unique<TMeal>(Meal.MealName, Meal.TOD));
    for (const auto &portion : Meal.WFL)
        into->WFL.push_back(std::make_unique<TWFoodItem>(*portion));
    MarkChanged(Index);
    const int position = int(std::find_if(log.Meals.begin(), log.Meals.end(),
                                          [into](const std::unique_ptr<TMeal> &m) { return m.get() == into; })
                             - log.Meals.begin());
    if (Index == m_target)
        m_defaultMeal = position;
    return position;
}

// Only non-empty meals are merged.
void TFoodLogModel::MergeDocument(int From, int To)
{
    if (From == To)
        return;
    // Copies first: merging may add meals to the target, never to the source.
    std::vector<const TMeal *> meals;
    for (const auto &meal : Document(From).Log->Meals)
        if (!meal->WFL.empty())
            meals.push_back(meal.get());
    for (const TMeal *meal : meals)
        MergeMeal(To, *meal);
    MarkChanged(To);
}

// A negative Portion empties the meal; a portion index out of range changes nothing and does not
// mark the document changed.
void TFoodLogModel::Remove(int Index, int Meal, int Portion)
{
    TDaysMeals &log = *Document(Index).Log;
    if (Meal < 0 || size_t(Meal) >= log.Meals.size())
        return;
    auto &portions = log.Meals[size_t(Meal)]->WFL;
    if (Portion < 0)
        portions.clear();
    else if (size_t(Portion) < portions.size())
        portions.erase(portions.begin() + Portion);
    else
        return;
    MarkChanged(Index);
}

// Both portions must be in the log. In the same meal the edited copy takes the original's place
// and its own slot is removed; in different meals the original is removed and the copy stays where
// it is.
void TFoodLogModel::PortionEdited(int Index, const TWFoodItem *Original, const TWFoodItem *Edited)
{
    TDaysMeals &log = *Document(Index).Log;
    using TPortions = std::vector<std::unique_ptr<TWFoodItem>>;
    TPortions *originalMeal = nullptr, *editedMeal = nullptr;
    TPortions::iterator original, edited;
    for (auto &meal : log.Meals) {
        for (auto it = meal->WFL.begin(); it != meal->WFL.end(); ++it) {
            if (it->get() == Original) {
                originalMeal = &meal->WFL;
                original = it;
            }
            if (it->get() == Edited) {
                editedMeal = &meal->WFL;
                edited = it;
            }
        }
    }
    if (!originalMeal || !editedMeal)
        throw EInternalError(QStringLiteral("The edited portion is not in the log"));
    if (originalMeal == editedMeal) {
        *original = std::move(*edited); // the copy takes the original's place
        originalMeal->erase(edited);
    } else {
        originalMeal->erase(original);
    }
    MarkChanged(Index);
}


QString TFoodLogModel::NotSavedQuestion(int Index) const
{
    const TDaysMeals &log = *Document(Index).Log;
    const QString name = log.ForDate != 0 ? QStringLiteral("Food Log ") + FormatDateShort(log.ForDate) : log.MenuName;
    return name + QStringLiteral(" is not saved. Do you want to save it now?");
}

// Closes from the last document to the first so the remaining indices stay valid; the first Cancel
// stops, leaving the documents closed so far closed, and the stores are released only when all are
// closed.
bool TFoodLogModel::Close(bool Ok, const TAskSave &AskSave)
{
    for (int i = DocumentCount() - 1; i >= 0; --i) {
        if (!CloseOne(i, Ok, AskSave)) {
            if (m_target >= DocumentCount())
                m_target = 0;
            return false;
        }
    }
    Release();
    return true;
}

bool TFoodLogModel::AnyChanged() const
{
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [](const TFoodLogDocument &document) { return document.Changed; });
}

// "All foods" sits at index 0, so Search passes Category - 1, giving -1 for every category.
QStringList TFoodLogModel::Categories()
{
    QStringList names{QStringLiteral("All foods")};
    if (const TFoodTree *tree = FoodTree())
        for (const auto &category : tree->Categories)
            names << category->Category;
    return names;
}

TSearchMessage TFoodLogModel::Search(const QString &Text, int Category, bool ShowMessages)
{
    // A new search forgets the sort, so the next click on a column sorts it ascending.
    m_resultsSort = -1;
    // Typing lists the best few at once; "Find" lists every match up to the cap, or the best below it.
    TSearchCount count;
    // With ShowMessages ("Find") up to MaxSearchResults - 1 best matches are kept; while typing
    // ListedWhileTyping are kept.
    count.KeepBest = ShowMessages ? MaxSearchResults - 1 : ListedWhileTyping;
    const TSearchMessage message = SearchFoods(m_results, Text.trimmed(), Category - 1, ShowMessages, {}, &count);
    m_matched = count.Matched;
    return message;
}

// Empty when every match is listed; e.g. 250 matches with 40 listed gives "250 foods match — keep
// typing to narrow", with the English locale's digit grouping.
QString TFoodLogModel::MatchCountText() const
{
    if (m_matched <= int(m_results.size()))
        return {};
    return QLocale(QLocale::English).toString(m_matched) + QStringLiteral(" foods match — keep typing to narrow");
}

std::vector<TFrequentFood *> TFoodLogModel::Favourites() const
{
    return FavouriteFoods();
}

// The use is counted only while frequent foods are loaded; the meal the user logged into becomes
// the default only for the target document.
void TFoodLogModel::Logged(int Document, const TFoodItem &Counted, int MealEnded)
{
    if (FrequentFoodsLoaded())
        CountFoodUse(Counted);
    MarkChanged(Document);
    if (Document == m_target)
        m_defaultMeal = MealEnded;
}

// One choice per unit of the food, in the order of Food.Weights, with the unit's amount shown to
// one decimal.
QStringList TFoodLogModel::FastLogChoices(const TFoodItem &Food)
{
    QStringList choices;
    for (const TWeightItem &unit : Food.Weights)
        choices << QStringLiteral("Log ") + FormatUserNumber(unit.Quant, 1) + u' ' + unit.Name;
    return choices;
}

// An invalid unit throws; a target with no meals silently logs nothing. The portion takes the
// unit's amount as its modifier and goes into the clamped default meal.
void TFoodLogModel::FastLog(const TFoodItem &Food, int Unit)
{
    if (Unit < 0 || Unit >= Food.Weights.size())
        throw EInternalError(QStringLiteral("No such unit to log"));
    TDaysMeals &target = *Document(m_target).Log;
    if (target.Meals.empty())
        return;
    auto portion = std::make_unique<TWFoodItem>(Food);
    portion->WIndex = Unit;
    portion->WModifier = Food.Weights[Unit].Quant;
    portion->WModifierString = FormatUserNumber(portion->WModifier, 1);
    target.Meals[size_t(DefaultMeal())]->WFL.push_back(std::move(portion));
    MarkChanged(m_target);
}

// A food can be added when it is not a frequent food yet or is one that is not shown.
bool TFoodLogModel::CanAddToFavourites(const TFoodItem &Food)
{
    const int at = FindFrequentFood(Food);
    return at < 0 || !FrequentFoods()[size_t(at)]->Showed;
}

void TFoodLogModel::AddFavourite(const TFoodItem &Food)
{
    AddToFavourites(Food);
}

QString TFoodLogModel::DeleteFavouriteQuestion(const TFoodItem &Food)
{
    return QStringLiteral("Do you really want to delete ") + Food.Name + u'?';
}

// Position indexes the favourites in the order Favourites returns them; out of range does nothing.
void TFoodLogModel::DeleteFavourite(int Position)
{
    const std::vector<TFrequentFood *> favourites = Favourites();
    if (Position >= 0 && size_t(Position) < favourites.size())
        RemoveFrequentFood(*favourites[size_t(Position)]);
}

// Column 0 sorts by name ignoring case, 1 to 3 by protein, fat and carbohydrate, 4 by energy.
// Clicking the same column again reverses the order: 2 gives fats ascending, 2 again descending,
// then 3 carbs ascending. The stable sort keeps ties in their previous order.
void TFoodLogModel::SortSearchResults(int Column)
{
    if (Column < 0 || Column > 4)
        return;
    m_resultsReversed = Column == m_resultsSort && !m_resultsReversed;
    m_resultsSort = Column;
    const auto value = [Column](const TSFoodItem &food) {
        switch (Column) {
        case 1: return food.Proteins;
        case 2: return food.Fats;
        case 3: return food.Carbs;
        default: return food.Energy;
        }
    };
    const auto less = [Column, value](const TSFoodItem &a, const TSFoodItem &b) {
        if (Column == 0)
            return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
        return value(a) < value(b);
    };
    if (m_resultsReversed)
        std::stable_sort(m_results.begin(), m_results.end(),
                         [less](const TSFoodItem &a, const TSFoodItem &b) { return less(b, a); });
    else
        std::stable_sort(m_results.begin(), m_results.end(), less);
}

void TFoodLogModel::SortFavourites(int Column)
{
    if (Column < 0 || Column > 4)
        return;
    // A repeated click on the same column other than the name passes the column negated.
    SortFrequentFoods(Column != 0 && Column == m_favouritesSort ? -Column : Column);
    m_favouritesSort = Column;
}

// The notes table appears only when the notes are not blank, and meals without portions are left
// out. Energy is printed as stored in kilocalories, without the kilojoule conversion of the
// screen.
void TFoodLogModel::BuildReport(int Index, TMyReport &Report) const
{
    const TDaysMeals &log = *Document(Index).Log;
    const bool isLog = log.ForDate != 0;
    const QString title =
        isLog ? QStringLiteral("Food Log for ") + FormatDateLong(log.ForDate) : QStringLiteral("Menu ") + log.MenuName;
    Report.ReportTitle = title;
    Report.AddH1(title);
    if (!log.MenuNotes.trimmed().isEmpty()) {
        Report.StartTable();
        Report.AddHeader();
        Report.AddCol(isLog ? QStringLiteral("Log Notes") : QStringLiteral("Menu Notes"), QStringLiteral("trl"));
        Report.EndRow();
        Report.StartRow();
        Report.AddCol(log.MenuNotes, QStringLiteral("trl"));
        Report.EndRow();
        Report.EndTable();
    }
    const auto values = [&Report](const TDietComp &dc) {
        Report.AddCol(FormatUserNumber(dc.Calories, 0));
        for (double grams : {dc.P, dc.F, dc.C, dc.Fi})
            Report.AddCol(FormatUserNumber(grams, 2));
    };
    Report.StartTable();
    Report.AddHeader();
    for (const char *caption : {"Meal/Foods", "Quantity", "Calories", "Protein(g)", "Fat(g)", "Carbs(g)", "Fiber(g)"})
        Report.AddCol(QString::fromLatin1(caption), QStringLiteral("trc"));
    Report.EndRow();
    for (const auto &meal : log.Meals) {
        if (meal->WFL.empty())
            continue;
        Report.StartRow(QStringLiteral("table_subheader"));
        Report.AddCol(FormatTimeOfDay(meal->TOD) + u' ' + meal->MealName, QStringLiteral("trl"));
        Report.AddECol();
        values(meal->GetDietComp());
        Report.EndRow();
        for (const auto &portion : meal->WFL) {
            Report.StartRow();
            Report.AddCol(portion->Name, QStringLiteral("trl"));
            Report.AddCol(portion->GetWeightString(), QStringLiteral("trl"));
            values(portion->GetDietComp());
            Report.EndRow();
        }
    }
    const TDietComp total = log.GetDietComp();
    Report.AddTotals();
    Report.AddCol(QStringLiteral("Totals"), QStringLiteral("trl"));
    Report.AddECol();
    values(total);
    Report.EndRow();
    const std::pair<const char *, std::pair<double, const char *>> extras[] = {
        {"Saturated Fats", {total.EN[enSaturatedFat], " g"}}, {"Cholesterol", {total.EN[enCholesterol], " mg"}},
        {"Total Sugars", {total.EN[enSugars], " g"}},         {"Sodium", {total.EN[enSodium], " mg"}},
        {"Potassium", {total.EN[enPotassium], " mg"}},        {"Calcium", {total.EN[enCalcium], " mg"}},
    };
    // Each extra nutrient fills the name and amount cells, then five empty cells to complete the
    // seven columns.
    for (const auto &[name, amount] : extras) {
        Report.StartRow();
        Report.AddCol(QString::fromLatin1(name), QStringLiteral("trl"));
        Report.AddCol(FormatUserNumber(amount.first, 0) + QString::fromLatin1(amount.second));
        for (int i = 0; i < 5; ++i)
            Report.AddECol();
        Report.EndRow();
    }
    Report.EndTable();
    Report.Finish();
}

// The energy header follows the same setting that EnergyCell uses for the values.
QStringList TFoodLogModel::FoodHeaders()
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    return {QStringLiteral("Foods"), QStringLiteral("Protein"), QStringLiteral("Fats"), QStringLiteral("Carbs"),
            kj ? QStringLiteral("Kj") : QStringLiteral("Calories")};
}

// Log tables have one more column, Quantity, at index 1, matching the cells of DocumentRows.
QStringList TFoodLogModel::LogHeaders()
{
    QStringList headers = FoodHeaders();
    headers[0] = QStringLiteral("Meal/Food");
    headers.insert(1, QStringLiteral("Quantity"));
    return headers;
}

std::vector<TFoodRow> TFoodLogModel::SearchRows() const
{
    std::vector<TFoodRow> rows;
    rows.reserve(m_results.size());
    for (size_t i = 0; i < m_results.size(); ++i)
        rows.push_back(FoodRow(m_results[i], int(i)));
    return rows;
}

std::vector<TFoodRow> TFoodLogModel::FavouriteRows() const
{
    std::vector<TFoodRow> rows;
    const std::vector<TFrequentFood *> favourites = Favourites();
    for (size_t i = 0; i < favourites.size(); ++i)
        rows.push_back(FoodRow(*favourites[i], int(i)));
    return rows;
}

// Meal rows carry the meal index and portion rows the meal and portion indexes, so a selected row
// maps back to PortionAt, Remove and CopyToClipboard. Empty meals are hidden, and a log without
// portions gives no rows at all, not even totals.
std::vector<TFoodRow> TFoodLogModel::DocumentRows(int Index) const
{
    std::vector<TFoodRow> rows;
    const TDaysMeals &log = *Document(Index).Log;
    for (size_t m = 0; m < log.Meals.size(); ++m) {
        const TMeal &meal = *log.Meals[m];
        if (meal.WFL.empty())
            continue;
        TFoodRow mealRow;
        mealRow.Kind = frMeal;
        mealRow.Meal = int(m);
        mealRow.Cells = QStringList{FormatTimeOfDay(meal.TOD) + u' ' + meal.MealName, QString()}
                        + NutrientCells(meal.GetDietComp());
        rows.push_back(mealRow);
        for (size_t p = 0; p < meal.WFL.size(); ++p) {
            const TWFoodItem &portion = *meal.WFL[p];
            TFoodRow row;
            row.Kind = frPortion;
            row.Meal = int(m);
            row.Portion = int(p);
            row.Cells = QStringList{QStringLiteral("     ") + portion.Name, portion.GetWeightString()}
                        + NutrientCells(portion.GetDietComp());
            rows.push_back(row);
        }
    }
    if (rows.empty())
        return rows;
    // One total row is followed by seven summary rows: fiber and the extra nutrients with their
    // units.
    const TDietComp total = log.GetDietComp();
    TFoodRow totalRow;
    totalRow.Kind = frTotal;
    totalRow.Cells = QStringList{QStringLiteral("Total"), QString()} + NutrientCells(total);
    rows.push_back(totalRow);
    rows.push_back(SummaryRow(QStringLiteral("Fiber"), total.Fi, " g"));
    rows.push_back(SummaryRow(QStringLiteral("Saturated Fats"), total.EN[enSaturatedFat], " g"));
    rows.push_back(SummaryRow(QStringLiteral("Cholesterol"), total.EN[enCholesterol], " mg"));
    rows.push_back(SummaryRow(QStringLiteral("Total Sugars"), total.EN[enSugars], " g"));
    rows.push_back(SummaryRow(QStringLiteral("Sodium"), total.EN[enSodium], " mg"));
    rows.push_back(SummaryRow(QStringLiteral("Potassium"), total.EN[enPotassium], " mg"));
    rows.push_back(SummaryRow(QStringLiteral("Calcium"), total.EN[enCalcium], " mg"));
    return rows;
}

// The panels always describe the target document.
TFoodLogPanels TFoodLogModel::Panels() const
{
    return ComputeFoodLogPanels(*Document(m_target).Log);
}

} // namespace korvane
