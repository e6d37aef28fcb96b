// The recipe book: browses and searches the recipes, and creates, edits,
// copies and deletes them; a recipe being worked on has its ingredients
// (through the ingredient dialog), servings, name and directions in a
// rich-text editor.
#pragma once

#include "core/nutrition/RecipeBookModel.h"

#include <QDialog>

#include <memory>

class QChartView;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class RecipeBookWindow;
}

namespace korvane::ui {

class RecipeBookWindow : public QDialog
{
    Q_OBJECT

public:
    explicit RecipeBookWindow(QWidget *parent = nullptr);
    ~RecipeBookWindow() override;

    TRecipeBookModel &model() { return *m_model; }

    /** "OK": saves the recipe being worked on, or closes the book while browsing. */
    void accept() override;
    /** Closing the book: a recipe that could be saved is offered for saving first. */
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowMode();
    void FillRecipes();
    void FillIngredients();
    void FillFoods();
    void ShowRecipe();
    void UpdateCommands();
    void Find();
    void ShowAll();
    void StartWork(int Mode);
    void CancelWork();
    bool SaveWork();
    void DeleteRecipe();
    void AddIngredient();
    void EditIngredient();
    void DeleteIngredient();
    void NameLeft();
    void ServingsLeft();
    void PasteIngredients();
    void PrintDirections();
    void FormatChanged();
    void DetectLinks();
    /** Opens a web or mail address of the directions (Ctrl+click, or Ctrl+Enter on it). */
    bool OpenLink(const QString &Href);
    int SelectedRow(const QTreeWidget *List) const;

    std::unique_ptr<Ui::RecipeBookWindow> m_ui;
    std::unique_ptr<TRecipeBookModel> m_model;
    QChartView *m_pie = nullptr;
    bool m_linking = false;
    bool m_closing = false;
};

} // namespace korvane::ui
