// The food log screen ("Log your daily eating..."): favourites, search
// results and the open logs as tabs, logging through the log dialog or by
// fast logging, and the energy balance, composition and nutrition plan of
// the log being logged to.
#pragma once

#include "core/nutrition/FoodLogModel.h"

#include <QDialog>

#include <memory>

class QTreeWidgetItem;

namespace Ui {
class FoodLogWindow;
}

namespace korvane::ui {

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

    /** OK: changed logs are saved without asking. */
    void accept() override;
    /** Closing otherwise: each changed log is offered for saving. */
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillTabs();
    void FillTargets();
    void ShowTab(int Tab);
    void FillList();
    void ShowPanels();
    void Refresh();
    void LiveSearch(const QString &Text);
    void Find();
    void ItemActivated(QTreeWidgetItem *Item);
    /** The food of a favourite or search result row, or none. */
    const TFoodItem *FoodOf(const QTreeWidgetItem *Item) const;
    void LogFood(const TFoodItem &Food);
    void ContextMenu(const QPoint &Pos);
    void SaveCurrent();
    void UpdateCommands();
    void StartSearchWith(const QString &Letter);
    void CloseScreen(bool Ok);

    std::unique_ptr<Ui::FoodLogWindow> m_ui;
    std::unique_ptr<TFoodLogModel> m_model;
    bool m_filling = false;
    bool m_closed = false;
};

} // namespace korvane::ui
