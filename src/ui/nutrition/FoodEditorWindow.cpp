/*
 * Holds the food lists' commands for making, editing, copying and deleting a user food, and the
 * editor dialog they open. Each command builds a TUserFoodEdit and hands it to RunEditor, which
 * opens a modal FoodEditorWindow. The window wraps the edit in a TFoodEditorModel that checks and
 * converts every field. Typed fields are checked on Enter, after the focus leaves them, and all
 * again on OK. A failed check warns and focuses the field or unit cell it names. The model is
 * saved only on a passing OK and is cancelled on every other way out.
 */
#include "FoodEditorWindow.h"

#include "ui_FoodEditorWindow.h"

#include "UnitRowsTable.h"
#include "core/app/ErrorText.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/UserFoods.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/CellEditing.h"
#include "ui/controls/FieldEvents.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/TypedWork.h"

#include <QKeyEvent>
#include <QPushButton>

#include <array>

namespace korvane::ui {

namespace {

constexpr int FoodEditorHelpTopic = 41;

/** The fields entered by typing, in the order OK enters them again. */
constexpr std::array TypedFields = {ffName,   ffServingSize, ffEnergy,    ffProteins,      ffFats,
                                    ffCarbs,  ffFiber,       ffAlcohol,   ffSaturatedFats, ffCholesterol,
                                    ffSugars, ffSodium,      ffPotassium, ffCalcium};

/** The food tree's food that @p Food is, or the one a search entry stands for. */
const TFoodItem &SourceOf(const TFoodItem &Food)
{
    // A search entry with an Original stands for the tree's food. Any other item, or an entry
    // without Original, is its own source.
    const auto *entry = dynamic_cast<const TSFoodItem *>(&Food);
    return entry && entry->Original ? *entry->Original : Food;
}

bool RunEditor(QWidget *parent, std::unique_ptr<TUserFoodEdit> Edit)
{
    // A null edit opens nothing and gives false. Otherwise the result is whether the editor closed
    // with OK, and the edit outlives the window that refers to it.
    if (!Edit)
        return false;
    FoodEditorWindow window(*Edit, parent);
    return window.exec() == QDialog::Accepted;
}

} // namespace

// ---------------------------------------------------------------------------
// The commands of the food lists

TUserFood *UserFoodOf(const TFoodItem &Food)
{
    // Returns the tree's user food only when the source is a TUserFood and is found by address in
    // the user-foods category. Without a tree, a category or a match, the result is null.
    const TFoodItem &source = SourceOf(Food);
    const TFoodTree *tree = FoodTree();
    const TFoodList *list = tree ? tree->UserFoodsCategory() : nullptr;
    if (!list || !dynamic_cast<const TUserFood *>(&source))
        return nullptr;
    for (const auto &food : list->FList) {
        if (food.get() == &source)
            return static_cast<TUserFood *>(food.get());
    }
    return nullptr;
}

bool CanEditACopy(const TFoodItem &Food)
{
    // Any food can be copied unless its source has Recepta set.
    return !SourceOf(Food).Recepta;
}

bool NewUserFood(QWidget *parent)
{
    std::unique_ptr<TUserFoodEdit> edit;
    try {
        // Only ENoFoodDatabase is caught here.
        edit = TUserFoodEdit::NewFood();
    } catch (const ENoFoodDatabase &error) {
        // Said before anything is typed: there is nowhere to keep the food.
        Prompts().Warning(parent, FailureText(QStringLiteral("A new food cannot be made."), error));
        return false;
    }
    return RunEditor(parent, std::move(edit));
}

bool EditUserFood(QWidget *parent, const TFoodItem &Food)
{
    TUserFood *food = UserFoodOf(Food);
    // A food that is not one of the tree's user foods opens nothing and gives false.
    return food && RunEditor(parent, TUserFoodEdit::EditFood(*food));
}

bool EditACopyOfFood(QWidget *parent, const TFoodItem &Food)
{
    return CanEditACopy(Food) && RunEditor(parent, TUserFoodEdit::EditACopy(Food));
}

bool DeleteUserFoodAsked(QWidget *parent, const TFoodItem &Food)
{
    TUserFood *food = UserFoodOf(Food);
    // Only a user food is offered for deletion. A declined question or an error gives false, and
    // otherwise the result is DeleteUserFoodFromTree's.
    if (!food || !Prompts().Confirm(parent, DeleteFoodQuestion(*food)))
        return false;
    try {
        return DeleteUserFoodFromTree(*food);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(parent, FailureText(QStringLiteral("The food could not be deleted."), error));
        return false;
    }
}

// ---------------------------------------------------------------------------
// The window

FoodEditorWindow::FoodEditorWindow(TUserFoodEdit &Edit, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::FoodEditorWindow>()),
      m_model(std::make_unique<TFoodEditorModel>(Edit, Configurator().EnergySystem()))
{
    m_ui->setupUi(this);
    setWindowTitle(m_model->Caption());
    SetHelpTopic(this, FoodEditorHelpTopic);

    m_ui->categoryCombo->addItems(m_model->CategoryNames());
    m_ui->energyUnitCombo->addItems({QStringLiteral("calories"), QStringLiteral("kj")});
    // Every typed field sends its key and focus events through eventFilter. Fields for which
    // PercentOfDailyValue holds get the percent hint as their tooltip.
    for (const TFoodField field : TypedFields) {
        QLineEdit *edit = EditOf(field);
        edit->installEventFilter(this);
        if (PercentOfDailyValue(field))
            edit->setToolTip(m_ui->percentHint->text());
    }

    m_units = new UnitRowsTable(m_ui->unitsTable, m_model->Units(), this, m_ui->newButton, m_ui->deleteButton,
                                m_ui->upButton, m_ui->downButton);
    SetUpUnitTable(m_ui->predefinedTable);
    const QList<TUnitRow> &predefined = m_model->Predefined();
    m_ui->predefinedTable->setRowCount(int(predefined.size()));
    for (int r = 0; r < predefined.size(); ++r) {
        for (int c = 0; c < UnitColumnCount; ++c) {
            const TUnitRow &row = predefined[r];
            // Each predefined row fills every column: the amount, the unit, and the grams for any
            // other column.
            const QString text = c == ucAmount ? row.Amount : c == ucUnit ? row.Unit : row.Grams;
            m_ui->predefinedTable->setItem(r, c, new QTableWidgetItem(text));
        }
    }

    // m_filling stops the model from being updated while ShowFields sets the index itself.
    connect(m_ui->categoryCombo, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (!m_filling)
            m_model->SetCategoryIndex(Index);
    });
    connect(m_ui->energyUnitCombo, &QComboBox::activated, this, [this](int Index) {
        // The current energy text goes along with the unit so the model can take it into account.
        // On a passing check the model's energy text is shown, and on a failure ShowCheck warns
        // and moves the focus.
        const TFoodCheck check = m_model->SetEnergyUnit(Index == 1 ? eKJ : eCalories, m_ui->energyEdit->text());
        if (ShowCheck(check))
            m_ui->energyEdit->setText(m_model->FieldText(ffEnergy));
    });
    connect(m_units, &UnitRowsTable::changed, this, &FoodEditorWindow::UpdateCommands);
    connect(m_ui->predefinedTable, &QTableWidget::currentCellChanged, this, &FoodEditorWindow::UpdateCommands);
    connect(m_ui->predefinedTable, &QTableWidget::cellDoubleClicked, this, &FoodEditorWindow::CopyUnit);
    connect(m_ui->copyButton, &QPushButton::clicked, this, &FoodEditorWindow::CopyUnit);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &FoodEditorWindow::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &FoodEditorWindow::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this,
            [] { HelpWindow::OpenHelpTopic(FoodEditorHelpTopic); });
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);

    ShowFields();
    UpdateCommands();
    m_ui->nameEdit->setFocus();
    m_ui->nameEdit->selectAll();
    // The texts are captured after every field is filled, as the baseline that reject passes to
    // AskAboutTypedWork.
    m_opened = InputTexts(this);
}

FoodEditorWindow::~FoodEditorWindow()
{
    // A window destroyed without OK or reject still cancels the edit.
    if (!m_closed)
        m_model->Cancel();
}

QLineEdit *FoodEditorWindow::EditOf(TFoodField Field) const
{
    // Gives null for ffUnits and for any field not listed, which ShowCheck uses to skip focusing
    // an edit.
    switch (Field) {
    case ffName: return m_ui->nameEdit;
    case ffServingSize: return m_ui->servingEdit;
    case ffEnergy: return m_ui->energyEdit;
    case ffProteins: return m_ui->proteinEdit;
    case ffFats: return m_ui->fatEdit;
    case ffCarbs: return m_ui->carbsEdit;
    case ffFiber: return m_ui->fiberEdit;
    case ffAlcohol: return m_ui->alcoholEdit;
    case ffSaturatedFats: return m_ui->saturatedFatsEdit;
    case ffCholesterol: return m_ui->cholesterolEdit;
    case ffSugars: return m_ui->sugarsEdit;
    case ffSodium: return m_ui->sodiumEdit;
    case ffPotassium: return m_ui->potassiumEdit;
    case ffCalcium: return m_ui->calciumEdit;
    default: return nullptr;
    }
}

void FoodEditorWindow::ShowFields()
{
    m_filling = true;
    for (const TFoodField field : TypedFields)
        EditOf(field)->setText(m_model->FieldText(field));
    m_ui->categoryCombo->setCurrentIndex(m_model->CategoryIndex());
    m_ui->energyUnitCombo->setCurrentIndex(m_model->EnergyUnit() == eKJ ? 1 : 0);
    m_filling = false;
}

bool FoodEditorWindow::ShowCheck(const TFoodCheck &Check)
{
    // A passing check gives true. A failure warns, then focuses the named unit cell or field and
    // selects its text. A focus with no edit only warns.
    if (Check.Ok())
        return true;
    Prompts().Warning(this, Check.Message);
    if (Check.Focus == ffUnits) {
        m_units->FocusCell(Check.Row, Check.Column);
    } else if (QLineEdit *edit = EditOf(Check.Focus)) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

bool FoodEditorWindow::FieldLeft(TFoodField Field)
{
    // Enters one field's text into the model. On a refusal the field keeps the typed text and
    // takes the focus.
    QLineEdit *edit = EditOf(Field);
    if (!ShowCheck(m_model->SetFieldText(Field, edit->text())))
        return false;
    // Only this field is shown again: another one may hold a text not entered yet.
    edit->setText(m_model->FieldText(Field));
    return true;
}

bool FoodEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The loop finds which typed edit sent the event. Events for any other object go to QDialog.
    for (const TFoodField field : TypedFields) {
        if (watched != EditOf(field))
            continue;
        if (IsEnterPress(event))
            return !FieldLeft(field); // an accepted value lets Enter reach OK
        if (LeavesField(event)) {
            // Checked once the focus has moved, so that a move to Cancel lets the window go.
            m_pendingFields.append(field);
            // The check is queued so that it runs after the focus has moved. focusWidget then
            // tells whether Cancel took the focus, and a hidden window skips the check. accept and
            // reject clear m_pendingFields, so a queued check left behind them does nothing.
            QMetaObject::invokeMethod(
                this,
                [this, field] {
                    if (!m_pendingFields.removeOne(field))
                        return; // OK or Cancel came first
                    if (isVisible() && focusWidget() != m_ui->buttonBox->button(QDialogButtonBox::Cancel))
                        FieldLeft(field);
                },
                Qt::QueuedConnection);
        }
        // Events of a typed field are let through; only a refused Enter is consumed.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void FoodEditorWindow::CopyUnit()
{
    // A negative row means nothing was copied, and the unit table is left as it is. Otherwise the
    // copied row is shown at its amount column.
    const int row = m_model->CopyPredefined(m_ui->predefinedTable->currentRow());
    if (row < 0)
        return;
    m_units->Show(row, ucAmount);
}

void FoodEditorWindow::UpdateCommands()
{
    const int row = m_ui->predefinedTable->currentRow();
    // Copy is enabled only while a predefined row is current; currentRow is -1 when none is.
    m_ui->copyButton->setEnabled(row >= 0 && row < m_model->Predefined().size());
}

void FoodEditorWindow::accept()
{
    m_pendingFields.clear(); // OK enters every field itself
    // Cell editors are committed first, then each typed field is entered in TypedFields order,
    // stopping at the first refusal. ShowFields then displays the model's texts before the
    // whole-food check and the save. Only a successful save sets m_closed, so the destructor does
    // not cancel a saved edit.
    CommitTypedCells(this);
    for (const TFoodField field : TypedFields) {
        if (!ShowCheck(m_model->SetFieldText(field, EditOf(field)->text())))
            return;
    }
    ShowFields();
    if (!ShowCheck(m_model->CheckSave()))
        return;
    try {
        m_model->Save();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The food could not be saved."), error));
        return;
    }
    m_closed = true;
    QDialog::accept();
}

void FoodEditorWindow::reject()
{
    // The question is asked only while the edit is open and a baseline exists. It names the food
    // by its typed name, or by the window title when the name is blank. Save goes through accept,
    // so a refused check keeps the window open.
    if (!m_closed && !m_opened.isEmpty()) {
        const QString name = m_ui->nameEdit->text().trimmed();
        switch (AskAboutTypedWork(this, m_opened, name.isEmpty() ? windowTitle() : name)) {
        case TSaveAnswer::Cancel: return;
        case TSaveAnswer::Save: accept(); return;
        case TSaveAnswer::Discard: break;
        }
    }
    m_pendingFields.clear();
    // The model is cancelled at most once. After a successful accept, m_closed is already true.
    if (!m_closed) {
        m_model->Cancel();
        m_closed = true;
    }
    QDialog::reject();
}

} // namespace korvane::ui
