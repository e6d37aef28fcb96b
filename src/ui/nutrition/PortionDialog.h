// The portion dialogs: the log dialog ("Log " + food name), which puts a
// portion into a meal of the open log or menu, and the ingredient dialog
// (the food's name as caption), which sets the amount of a recipe
// ingredient. Both are one form; the ingredient dialog has no meal choice.
#pragma once

#include "core/nutrition/PortionModel.h"

#include <QDialog>

#include <array>
#include <memory>

class QChartView;
class QLineEdit;

namespace Ui {
class PortionDialog;
}

namespace korvane::ui {

class PortionDialog : public QDialog
{
    Q_OBJECT

public:
    /** The log dialog: @p Portion goes into a meal of @p Target, @p PresetMeal chosen. */
    PortionDialog(std::unique_ptr<TWFoodItem> Portion, TDaysMeals &Target, int PresetMeal, QWidget *parent = nullptr);
    /** The ingredient dialog on @p Portion. */
    explicit PortionDialog(std::unique_ptr<TWFoodItem> Portion, QWidget *parent = nullptr);
    ~PortionDialog() override;

    TPortionModel &model() { return *m_model; }
    /** The log dialog's model; none in the ingredient dialog. */
    TLogPortionModel *logModel() { return m_logModel; }

    /** Checks the quantity before closing with OK. */
    void accept() override;

Q_SIGNALS:
    /** A meal's time changed or a meal was added: the log's meal list is different now. */
    void mealsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    /** The quantity has the focus when the dialog appears, ready to be typed over. */
    void showEvent(QShowEvent *event) override;

private:
    PortionDialog(std::unique_ptr<TPortionModel> Model, QWidget *parent, int HelpTopic);
    void ShowPortion();
    void FillMeals();
    void QuantityEdited(const QString &Text);
    bool CheckQuantity();
    void NutrientEntered(int Index);
    void MealTimeChanged();
    void NewMeal();

    std::unique_ptr<Ui::PortionDialog> m_ui;
    std::unique_ptr<TPortionModel> m_model;
    TLogPortionModel *m_logModel = nullptr;
    std::array<QLineEdit *, PortionNutrientCount> m_nutrients{};
    std::array<bool, PortionNutrientCount> m_nutrientTyped{};
    QChartView *m_pie = nullptr;
    bool m_filling = false;
    bool m_checkPending = false;
};

} // namespace korvane::ui
