// The food editor ("New Food", "Editing " + name), which creates or edits one
// user-added food, and the user-food commands of the food lists: "New
// Food", "Edit Food", "Edit a Copy" and "Delete Food".
//
// Every command takes the food as a list shows it: a search entry
// (TSFoodItem, standing for its food in the food tree) or the food itself.
// Each returns true when it changed the user foods; the caller then repeats
// its current search (the food behind a search entry may be gone or
// renamed, so the old entries must not be used any more).
#pragma once

#include "core/nutrition/FoodEditorModel.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QLineEdit;

namespace Ui {
class FoodEditorWindow;
}

namespace korvane {
class TFoodItem;
class TUserFood;
} // namespace korvane

namespace korvane::ui {

class UnitRowsTable;

// --- The commands of the food lists ---------------------------------------

/**
 * The user food of the food tree that @p Food is or stands for; none for a
 * database food, a recipe or a frequent food. "Edit Food" and "Delete
 * Food" are enabled only when there is one.
 */
TUserFood *UserFoodOf(const TFoodItem &Food);
/** "Edit a Copy" is enabled for every food that is not a recipe. */
bool CanEditACopy(const TFoodItem &Food);

/** "New Food": the editor on "A new food"; true when it was saved (it is listed then). */
bool NewUserFood(QWidget *parent);
/**
 * "Edit Food": the editor on the user food @p Food is or stands for; true
 * when it was saved. Cancelling gives the food its values back. False at
 * once when there is no such user food.
 */
bool EditUserFood(QWidget *parent, const TFoodItem &Food);
/**
 * "Edit a Copy": lists a copy named "A Copy of " + name under "User-Added
 * Foods" and opens the editor on it; true when it was saved. Cancelling
 * removes the copy again. False at once for a recipe.
 */
bool EditACopyOfFood(QWidget *parent, const TFoodItem &Food);
/**
 * "Delete Food": asks "Do you really want to delete " + name + "?" and on
 * Yes deletes the food's record and takes it off "User-Added Foods"; true
 * when it was deleted. A write failure is shown and keeps the food.
 */
bool DeleteUserFoodAsked(QWidget *parent, const TFoodItem &Food);

// --- The window -------------------------------------------------------------

/** The food editor over one edit of a user food (TUserFoodEdit). */
class FoodEditorWindow : public QDialog
{
    Q_OBJECT

public:
    /** Edits @p Edit's food; OK saves it, Cancel or closing cancels the edit. */
    explicit FoodEditorWindow(TUserFoodEdit &Edit, QWidget *parent = nullptr);
    ~FoodEditorWindow() override;

    TFoodEditorModel &model() { return *m_model; }

    /** OK: every field is checked again, then the food and its units are saved. */
    void accept() override;
    /** Cancel or closing: the edit is dropped. */
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowFields();
    /** Copies a field into the model; false (after the warning) when it was refused. */
    bool FieldLeft(TFoodField Field);
    bool ShowCheck(const TFoodCheck &Check);
    QLineEdit *EditOf(TFoodField Field) const;
    void CopyUnit();
    void UpdateCommands();

    std::unique_ptr<Ui::FoodEditorWindow> m_ui;
    std::unique_ptr<TFoodEditorModel> m_model;
    UnitRowsTable *m_units = nullptr;
    QList<TFoodField> m_pendingFields; // fields whose leaving is still to be checked
    bool m_filling = false;
    bool m_closed = false;
    /** The inputs as the window opened: Escape asks about what was typed since. */
    QStringList m_opened;
};

} // namespace korvane::ui
