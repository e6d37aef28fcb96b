// The state and rules of the food log screen: the open logs and menus (the
// chosen day's log first), the logging target and default meal, the search
// results and favourites, and the rows each tab lists.
#pragma once

#include "FoodDB.h"
#include "FoodData.h"
#include "FoodLogPanels.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korvane {

class TFrequentFood;

/** What a row of a list stands for. */
enum TFoodRowKind {
    frFood,    ///< a favourite or search result
    frMeal,    ///< a meal of a log or menu
    frPortion, ///< a portion of a meal
    frTotal,   ///< the summary rows
};

struct TFoodRow
{
    TFoodRowKind Kind = frFood;
    int Meal = -1;    ///< the meal of a meal or portion row
    int Portion = -1; ///< the portion of a portion row
    int Food = -1;    ///< the position of a favourite or search result
    /** The texts of the columns: name, (quantity,) protein, fats, carbs, energy. */
    QStringList Cells;
};

/** One open log or menu of the screen. */
struct TFoodLogDocument
{
    /** The log or menu; a stored menu is the menu list's own object. */
    TDaysMeals *Log = nullptr;
    /** Set for a log and for a menu never saved: the screen owns it. */
    std::unique_ptr<TDaysMeals> Owned;
    bool Changed = false;

    bool IsLog() const { return Log->ForDate != 0; }
};

class TFoodLogModel
{
public:
    /** At most this many logs and menus are open. */
    static constexpr int MaxDocuments = 5;

    /**
     * Opens the screen for day @p Day: the menu store and food log files
     * are opened, the day's log read (or made with the default meals) and
     * merged with the default meals; it is the logging target, its first
     * meal the default meal.
     */
    explicit TFoodLogModel(double Day);
    /** Without Close, the stores are released without saving anything. */
    ~TFoodLogModel();
    TFoodLogModel(const TFoodLogModel &) = delete;
    TFoodLogModel &operator=(const TFoodLogModel &) = delete;

    // --- Documents --------------------------------------------------------
    int DocumentCount() const { return int(m_documents.size()); }
    TFoodLogDocument &Document(int Index) { return m_documents.at(size_t(Index)); }
    const TFoodLogDocument &Document(int Index) const { return m_documents.at(size_t(Index)); }
    /** "Food Log " + date, or the menu's name. */
    QString TabTitle(int Index) const;
    /** The entry of the "Logging to:" list: the date of a log, the name of a menu. */
    QString TargetName(int Index) const;
    void MarkChanged(int Index) { Document(Index).Changed = true; }

    int Target() const { return m_target; }
    void SetTarget(int Index);
    /** The default meal, within the target's meals (the first when it has fewer). */
    int DefaultMeal() const;
    void SetDefaultMeal(int Meal) { m_defaultMeal = Meal; }
    QStringList TargetMealNames() const;

    /** Saves a log (its day's energy record gets the totals) or a menu; clears the changed flag. */
    void Save(int Index);

    /**
     * Closing the screen: every document from the last to the first; with
     * @p Ok changed ones are saved, otherwise @p AskSave decides (the
     * question as its argument). Then the stores are closed and the
     * frequent foods and dated records committed.
     */
    void Close(bool Ok, const std::function<bool(const QString &)> &AskSave);
    /** "... is not saved. Do you want to save it now?" */
    QString NotSavedQuestion(int Index) const;

    // --- Foods -------------------------------------------------------------
    /** "All foods" and every category of the food tree. */
    static QStringList Categories();
    /** Searches the trimmed text; @p Category 0 is all foods. */
    TSearchMessage Search(const QString &Text, int Category, bool ShowMessages);
    const std::vector<TSFoodItem> &SearchResults() const { return m_results; }
    /** The favourites in list order. */
    std::vector<TFrequentFood *> Favourites() const;

    /**
     * A portion was logged through the log dialog into @p Document: the use
     * of @p Counted is counted (a favourite or a search result), the
     * document changed, @p MealEnded the default meal of the target.
     */
    void Logged(int Document, const TFoodItem &Counted, int MealEnded);
    /** The fast-log choices of a food: "Log " + amount + " " + unit, one per unit. */
    static QStringList FastLogChoices(const TFoodItem &Food);
    /** Appends a portion of unit @p Unit to the default meal of the target, not counting the use. */
    void FastLog(const TFoodItem &Food, int Unit);

    // --- Rows ----------------------------------------------------------------
    /** Column titles of a food list or of a log or menu. */
    static QStringList FoodHeaders();
    static QStringList LogHeaders();
    std::vector<TFoodRow> SearchRows() const;
    std::vector<TFoodRow> FavouriteRows() const;
    std::vector<TFoodRow> DocumentRows(int Index) const;

    /** The side panels for the logging target. */
    TFoodLogPanels Panels() const;

private:
    void Release();

    std::vector<TFoodLogDocument> m_documents;
    int m_target = 0;
    int m_defaultMeal = 0;
    std::vector<TSFoodItem> m_results;
    bool m_open = false;
};

} // namespace korvane
