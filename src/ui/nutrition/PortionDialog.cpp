/*
 * Edits one food portion through a TPortionModel: the quantity and unit, the grams, four nutrient
 * fields and an energy pie. Both public constructors hand a model to one private constructor. The
 * log variant's model is a TLogPortionModel, which adds a meal combo, a meal time and a new-meal
 * button; otherwise m_logModel is null. Each edit goes to the model first, and ShowPortion then
 * copies the model's values back into the fields. The quantity and nutrient fields are checked by
 * the event filter on Enter and when the focus leaves them.
 */
#include "PortionDialog.h"

#include "ui_PortionDialog.h"

#include "EnergyPie.h"
#include "NewMealDialog.h"
#include "core/nutrition/RecipeDB.h"
#include "core/storage/DayNumber.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/FieldEvents.h"
#include "ui/controls/Prompter.h"

#include <QChartView>
#include <QKeyEvent>
#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int LogHelpTopic = 37;
constexpr int IngredientHelpTopic = 36;

} // namespace

PortionDialog::PortionDialog(std::unique_ptr<TWFoodItem> Portion, TDaysMeals &Target, int PresetMeal, QWidget *parent)
    : PortionDialog(std::make_unique<TLogPortionModel>(std::move(Portion), Target, PresetMeal), parent, LogHelpTopic)
{}

PortionDialog::PortionDialog(std::unique_ptr<TWFoodItem> Portion, QWidget *parent)
    : PortionDialog(std::make_unique<TPortionModel>(std::move(Portion)), parent, IngredientHelpTopic)
{}

PortionDialog::PortionDialog(std::unique_ptr<TPortionModel> Model, QWidget *parent, int HelpTopic)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PortionDialog>()),
      m_model(std::move(Model)),
      m_logModel(dynamic_cast<TLogPortionModel *>(m_model.get()))
{
    m_ui->setupUi(this);
    // The order here is the index turned into TPortionNutrient in every loop below.
    m_nutrients = {m_ui->proteinEdit, m_ui->fatEdit, m_ui->carbsEdit, m_ui->caloriesEdit};
    const QString name = m_model->Portion().Name;
    const int helpTopic = HelpTopic;
    setWindowTitle(m_logModel ? QStringLiteral("Log ") + name : name);
    SetHelpTopic(this, helpTopic);

    m_ui->unitCombo->addItems(m_model->UnitNames());
    m_ui->unitCombo->setCurrentIndex(m_model->UnitIndex());
    m_ui->quantityEdit->setText(m_model->QuantityText());
    m_ui->quantityEdit->selectAll();
    m_ui->gramsEdit->setVisible(!m_model->IsRecipe());
    m_ui->gramsLabel->setVisible(!m_model->IsRecipe());
    for (int i = 0; i < PortionNutrientCount; ++i) {
        m_nutrients[i]->setEnabled(m_model->NutrientEnabled(TPortionNutrient(i)));
        m_nutrients[i]->installEventFilter(this);
        // textEdited fires only for the user's typing, not for setText, so the flag marks a value
        // the model has not yet taken.
        connect(m_nutrients[i], &QLineEdit::textEdited, this, [this, i] { m_nutrientTyped[i] = true; });
    }
    m_ui->quantityEdit->installEventFilter(this);

    m_pie = MakeEnergyPie(m_ui->pieHolder);
    m_ui->pieLayout->addWidget(m_pie);
    ShowEnergyPie(m_pie, m_model->EnergyParts());

    if (m_logModel) {
        UseUserClock(m_ui->mealTimeEdit);
        FillMeals();
        // FillMeals clears and refills the combo, which emits this signal; m_filling stops that
        // from selecting a meal and refilling again.
        connect(m_ui->mealCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (m_filling)
                return;
            m_logModel->SelectMeal(index);
            FillMeals();
        });
        connect(m_ui->mealTimeEdit, &QTimeEdit::timeChanged, this, &PortionDialog::MealTimeChanged);
        connect(m_ui->newMealButton, &QPushButton::clicked, this, &PortionDialog::NewMeal);
    } else {
        m_ui->mealBox->hide();
    }

    connect(m_ui->quantityEdit, &QLineEdit::textEdited, this, &PortionDialog::QuantityEdited);
    connect(m_ui->unitCombo, &QComboBox::activated, this, [this](int index) {
        m_model->SetUnitIndex(index);
        ShowPortion();
    });
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &PortionDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this,
            [helpTopic] { HelpWindow::OpenHelpTopic(helpTopic); });
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    ShowPortion();
    m_ui->quantityEdit->setFocus();
    adjustSize();
}

PortionDialog::~PortionDialog() = default;

void PortionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activateWindow();
    m_ui->quantityEdit->setFocus(Qt::ActiveWindowFocusReason);
    m_ui->quantityEdit->selectAll();
}

void PortionDialog::ShowPortion()
{
    m_ui->gramsEdit->setText(m_model->GramsText());
    for (int i = 0; i < PortionNutrientCount; ++i) {
        m_nutrients[i]->setText(m_model->NutrientText(TPortionNutrient(i)));
        // The fields now hold the model's values, so nothing typed is left to enter.
        m_nutrientTyped[i] = false;
    }
    if (m_logModel) {
        QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
        ok->setText(m_logModel->LogButtonCaption());
        // Logging needs a meal, so OK stays disabled while no meal is chosen (an index below 0).
        ok->setEnabled(m_logModel->MealIndex() >= 0);
    }
}

void PortionDialog::FillMeals()
{
    m_filling = true;
    m_ui->mealCombo->clear();
    m_ui->mealCombo->addItems(m_logModel->MealNames());
    m_ui->mealCombo->setCurrentIndex(m_logModel->MealIndex());
    // setTime emits timeChanged, which MealTimeChanged ignores while m_filling is set.
    m_ui->mealTimeEdit->setTime(DayNumberToTime(m_logModel->MealTime()));
    m_ui->mealTimeEdit->setEnabled(m_logModel->MealIndex() >= 0);
    m_filling = false;
}

void PortionDialog::QuantityEdited(const QString &Text)
{
    // Text the model refuses leaves the grams and nutrients as they were; CheckQuantity reports it
    // later.
    if (m_model->SetQuantityText(Text))
        ShowPortion();
}

bool PortionDialog::CheckQuantity()
{
    if (TPortionModel::IsValidQuantity(m_ui->quantityEdit->text()))
        return true;
    m_ui->gramsEdit->clear();
    Prompts().Warning(this, InvalidServingSizeText());
    m_ui->quantityEdit->setFocus();
    return false;
}

void PortionDialog::NutrientEntered(int Index)
{
    const auto nutrient = TPortionNutrient(Index);
    if (const std::optional<QString> warning = m_model->EnterNutrient(nutrient, m_nutrients[Index]->text())) {
        Prompts().Warning(this, *warning);
        m_nutrients[Index]->setFocus();
        m_nutrients[Index]->selectAll();
        return;
    }
    // Entering a nutrient makes the model work out a new quantity and unit, so both fields are
    // rewritten before the rest.
    m_ui->quantityEdit->setText(m_model->QuantityText());
    m_ui->unitCombo->setCurrentIndex(m_model->UnitIndex());
    ShowPortion();
}

bool PortionDialog::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *cancel = m_ui->buttonBox->button(QDialogButtonBox::Cancel);
    if (watched == m_ui->quantityEdit) {
        if (IsEnterPress(event))
            return !CheckQuantity(); // a valid amount lets Enter reach the log button
        // m_checkPending keeps repeated focus-out events from queuing more than one check.
        if (LeavesField(event) && !m_checkPending) {
            // Checked once the focus has moved, so that a move to Cancel lets the dialog go.
            m_checkPending = true;
            QMetaObject::invokeMethod(
                this,
                [this, cancel] {
                    m_checkPending = false;
                    // The dialog may have closed before the queued call runs, so a hidden dialog
                    // skips the check.
                    if (isVisible() && focusWidget() != cancel)
                        CheckQuantity();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    for (int i = 0; i < PortionNutrientCount; ++i) {
        if (watched != m_nutrients[i])
            continue;
        if (IsEnterPress(event)) {
            NutrientEntered(i); // Enter here never closes the dialog
            return true;
        }
        // Only a value typed since the last ShowPortion is entered; merely passing through the
        // field does nothing.
        if (LeavesField(event) && m_nutrientTyped[i]) {
            m_nutrientTyped[i] = false;
            QMetaObject::invokeMethod(
                this,
                [this, cancel, i] {
                    if (isVisible() && focusWidget() != cancel)
                        NutrientEntered(i);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void PortionDialog::MealTimeChanged()
{
    if (m_filling)
        return;
    // The time is stored against the day-number epoch, and the refill shows the meal list as the
    // model now holds it.
    m_logModel->SetMealTime(DateToDayNumber(DayNumberEpoch(), m_ui->mealTimeEdit->time()));
    FillMeals();
    Q_EMIT mealsChanged();
}

void PortionDialog::NewMeal()
{
    NewMealDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_logModel->AddMeal(dialog.mealName(), dialog.mealTime());
    FillMeals();
    // ShowPortion follows because the OK caption and its enabled state depend on the chosen meal.
    ShowPortion();
    Q_EMIT mealsChanged();
}

void PortionDialog::accept()
{
    // In the log dialog a valid quantity is not enough: without a meal OK does nothing, and only
    // with one is the portion logged.
    if (!CheckQuantity())
        return;
    if (m_logModel) {
        if (m_logModel->MealIndex() < 0)
            return;
        m_logModel->LogIntoMeal();
    }
    QDialog::accept();
}

} // namespace korvane::ui
