// The state and rules of the food log screen: the open logs and menus (the
// chosen day's log first), the logging target and default meal, the search
// results and favourites, and the rows each tab lists.
#pragma once

#include "core/app/SaveAnswer.h"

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
class TMyReport;

/**
 * What "Copy Food/Meal" put aside, shared by every food log screen of the
 * run: nothing, one portion or one meal with copies of its portions.
 */
struct TFoodClipboard
{
    std::unique_ptr<TWFoodItem> Portion;
    std::unique_ptr<TMeal> Meal;

    bool IsEmpty() const { return !Portion && !Meal; }
    void Clear()
    {
        Portion.reset();
        Meal.reset();
    }
};

/** The clipboard of this run. */
TFoodClipboard &FoodClipboard();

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

    /**
     * Saves a log (its day's energy record gets the totals) or a menu and
     * writes it to disk at once, with the food use counts, so another
     * process reading the data folder sees it; clears the changed flag.
     * A failed write leaves the document changed.
     */
    void Save(int Index);

    /** Fewer than five logs and menus are open: "Open...", "New..." and "Edit a Copy" are allowed. */
    bool CanOpenMore() const { return DocumentCount() < MaxDocuments; }
    /**
     * "Open..." of a food log: the day's log (a new one with the default
     * meals when there is none) merged with the default meals, added
     * unchanged as the logging target. Returns the warning instead when a
     * log of that day is open already.
     */
    QString OpenLog(double Day);
    /** "Open..." of a menu of the menu list; the warning when it is open already. */
    QString OpenMenu(TDaysMeals &Menu);
    /** True when that very menu is open. */
    bool IsOpen(const TDaysMeals &Log) const;
    /** "New..." of a menu: "New Menu" with the default meals, not yet added. */
    static std::unique_ptr<TDaysMeals> NewMenu();
    /** "Edit a Copy" of a log or menu: a new menu named "A Copy of ...", not yet added. */
    std::unique_ptr<TDaysMeals> CopyOfDocument(int Index) const;
    /** Adds a new menu (from NewMenu or CopyOfDocument) as a changed document and logging target. */
    void AddDocument(std::unique_ptr<TDaysMeals> Menu);

    /** Every document but the chosen day's log can be closed. */
    bool CanClose(int Index) const { return Index > 0 && Index < DocumentCount(); }
    /**
     * "Close...": a changed document is offered for saving (@p AskSave
     * gets the question); on Discard a stored menu is read again from the
     * menu store, a menu never saved is dropped. The first log becomes the
     * logging target. False when the answer was Cancel: nothing changed.
     */
    bool CloseDocument(int Index, const TAskSave &AskSave);
    /** "Do you really want to delete " + name + "?" */
    QString DeleteQuestion(int Index) const;
    /** "Delete..." of a menu: removed from the menu store and the menu list, the tab closed unsaved. */
    void DeleteDocument(int Index);

    // --- Portions and meals ---------------------------------------------------
    /** The portion of a row of a document. */
    TWFoodItem *PortionAt(int Index, int Meal, int Portion) const;
    /** "Copy Food/Meal": a copy of a portion, or of a meal (@p Portion -1) with its portions. */
    void CopyToClipboard(int Index, int Meal, int Portion);
    /**
     * Pasting a meal (or dragging a document's meal): copies of its portions
     * go to the meal of the same name, which is added at the meal's time
     * when there is none. The document is changed; when it is the logging
     * target, that meal becomes the default meal. Returns its position.
     */
    int MergeMeal(int Index, const TMeal &Meal);
    /** Dragging tab @p From onto tab @p To: every meal of @p From holding food is merged into @p To. */
    void MergeDocument(int From, int To);
    /** "Remove(Unlog) Food/Meal": the portion, or every portion of the meal (@p Portion -1). */
    void Remove(int Index, int Meal, int Portion);
    /**
     * "Edit Food Quantity and Meal Options" ended with OK: the log dialog put
     * the edited copy at the end of a meal; when that is the meal of
     * @p Original, the copy takes its place there, else @p Original goes.
     */
    void PortionEdited(int Index, const TWFoodItem *Original, const TWFoodItem *Edited);

    /**
     * Closing the screen: every document from the last to the first; with
     * @p Ok changed ones are saved, otherwise @p AskSave decides (the
     * question as its argument). Then the stores are closed and the
     * frequent foods and dated records committed. False when an answer was
     * Cancel: the documents not yet closed stay open, unchanged, and so
     * does the screen.
     */
    bool Close(bool Ok, const TAskSave &AskSave);
    /** True while a document holds changes not saved. */
    bool AnyChanged() const;
    /** "... is not saved. Do you want to save it now?" */
    QString NotSavedQuestion(int Index) const;

    // --- Foods -------------------------------------------------------------
    /** "All foods" and every category of the food tree. */
    static QStringList Categories();
    /** Searches the trimmed text; @p Category 0 is all foods. */
    TSearchMessage Search(const QString &Text, int Category, bool ShowMessages);
    const std::vector<TSFoodItem> &SearchResults() const { return m_results; }
    /**
     * A search as typed lists at most this many results, the best-ranked,
     * so that every keystroke is listed within a frame and a short search
     * never shows an empty list; "Find" lists up to MaxSearchResults - 1.
     */
    static constexpr int ListedWhileTyping = 200;
    /** "2,155 foods match — keep typing to narrow" while the results show fewer foods than matched, else empty. */
    QString MatchCountText() const;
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

    /** "Add to favorite foods" is offered for a food that is not a favourite yet. */
    static bool CanAddToFavourites(const TFoodItem &Food);
    static void AddFavourite(const TFoodItem &Food);
    /** "Do you really want to delete " + name + "?" */
    static QString DeleteFavouriteQuestion(const TFoodItem &Food);
    /** "Delete from favorite foods": the favourite at @p Position is forgotten with its usage. */
    void DeleteFavourite(int Position);

    /**
     * A click on a column header of the search results: by name, protein,
     * fat, carbohydrate or energy, smallest (A to Z) first; the same column
     * again reverses the order.
     */
    void SortSearchResults(int Column);
    /**
     * A click on a column header of the favourites: smallest first, then
     * largest first on further clicks of the same column; names always A to Z.
     */
    void SortFavourites(int Column);

    /** "Print...": the report of a log or menu, finished. */
    void BuildReport(int Index, TMyReport &Report) const;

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
    /** Closing one document: saved, reloaded or dropped as asked, then removed. */
    bool CloseOne(int Index, bool Ok, const TAskSave &AskSave);
    void RemoveDocument(int Index);

    std::vector<TFoodLogDocument> m_documents;
    int m_target = 0;
    int m_defaultMeal = 0;
    std::vector<TSFoodItem> m_results;
    int m_matched = 0;
    int m_resultsSort = -1;
    bool m_resultsReversed = false;
    int m_favouritesSort = -1;
    bool m_open = false;
};

} // namespace korvane
