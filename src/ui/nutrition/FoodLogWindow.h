// The food log screen ("Log your daily eating..."): favourites, search
// results and the open logs and menus as tabs; logging through the log
// dialog or by fast logging; editing, copying, pasting and removing portions
// and meals; opening, creating, saving, closing and deleting logs and menus;
// and the energy balance, composition and nutrition plan of the log or menu
// being logged to.
#pragma once

#include "core/nutrition/FoodLogModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class FoodLogWindow;
}

namespace korvane::ui {

class PortionDialog;

class FoodLogWindow : public QDialog
{
    Q_OBJECT

public:
    /** The tabs before the documents' tabs. */
    enum { FavouritesTab = 0, SearchTab = 1, FirstDocumentTab = 2 };

    /** Opens the screen for day @p Day (a day number). */
    explicit FoodLogWindow(double Day, QWidget *parent = nullptr);
    ~FoodLogWindow() override;

    TFoodLogModel &model() { return *m_model; }

    /** Shows a tab (and lists its rows). */
    void ShowTab(int Tab);
    /** Drops document tab @p From onto document tab @p To: its meals are merged into the other. */
    void DropTab(int From, int To);

    /** OK: changed logs are saved without asking. */
    void accept() override;
    /** Closing otherwise: each changed log is offered for saving. */
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ConnectCommands();
    void FillTabs();
    void FillTargets();
    void FillList();
    void ShowPanels();
    void Refresh();
    /** After a change of the documents: tabs, targets, the list and the panels again. */
    void DocumentsChanged();
    void LiveSearch(const QString &Text);
    void Find();
    void ItemActivated(QTreeWidgetItem *Item);
    void HeaderClicked(int Column);

    /** The document of the current tab, or -1. */
    int CurrentDocument() const;
    /** The food of a favourite or search result row, or none. */
    const TFoodItem *FoodOf(const QTreeWidgetItem *Item) const;
    /** The food of the current row: a favourite, a search result or a portion. */
    const TFoodItem *CurrentFood() const;
    /** Meal and portion of the current row of a document (portion -1 on a meal row); false elsewhere. */
    bool CurrentMealRow(int &Meal, int &Portion) const;

    /** The log dialog @p Dialog on document @p Document: meals it adds or moves mark the document changed. */
    void WatchMeals(PortionDialog &Dialog, int Document);
    void LogFood(const TFoodItem &Food);
    void FastLog(const TFoodItem &Food, int Unit);
    void ContextMenu(const QPoint &Pos);
    void TabContextMenu(const QPoint &Pos);
    void UpdateCommands();

    void OpenLog();
    void OpenMenu();
    void NewMenu();
    void CopyDocument();
    /** Shows the notes dialog on a new menu; on OK it becomes a tab. */
    void AddNewMenu(std::unique_ptr<TDaysMeals> Menu);
    void SaveCurrent();
    /** Saves document @p Index (to disk); false when it failed (the warning was shown). */
    bool SaveDocument(int Index);
    void EditNotes();
    void CloseCurrent();
    void DeleteCurrent();
    void PrintCurrent();
    void AddFavourite();
    void DeleteFavourite();
    void EditPortion();
    void CopyRow();
    void Paste();
    void RemoveRow();

    /** "New Food", or a user-food command on the current food; the search is repeated after a change. */
    void UserFoodCommand(bool (*Command)(QWidget *));
    void UserFoodCommand(bool (*Command)(QWidget *, const TFoodItem &));
    void RepeatSearch();

    void StartSearchWith(const QString &Letter);
    /** Closes every document as the screen's closing does; false when a save failed and the screen stays. */
    bool CloseScreen(bool Ok);
    /** Runs @p Command; a failure of the stores is shown with @p Line and the screen goes on. */
    bool Guarded(const QString &Line, const std::function<void()> &Command);

    std::unique_ptr<Ui::FoodLogWindow> m_ui;
    std::unique_ptr<TFoodLogModel> m_model;
    bool m_filling = false;
    bool m_closed = false;
    int m_pressedTab = -1;
};

} // namespace korvane::ui
