/*
 * Runs the food weights library as a modal dialog. A UnitRowsTable edits the model's rows through
 * the units table and the new, delete, up and down buttons. OK first commits any cell still being
 * typed, then runs the model's check and its save. The dialog closes only when both succeed;
 * otherwise a warning is shown and the dialog stays open with its rows as typed.
 */
#include "FoodWeightsWindow.h"

#include "ui_FoodWeightsWindow.h"

#include "UnitRowsTable.h"
#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/CellEditing.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int FoodWeightsHelpTopic = 33;

} // namespace

bool EditFoodWeightsLibrary(QWidget *parent)
{
    FoodWeightsWindow window(parent);
    // True only on OK after a successful save; Cancel or closing gives false.
    return window.exec() == QDialog::Accepted;
}

FoodWeightsWindow::FoodWeightsWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::FoodWeightsWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, FoodWeightsHelpTopic);
    m_rows = new UnitRowsTable(m_ui->unitsTable, m_model.Rows(), this, m_ui->newButton, m_ui->deleteButton,
                               m_ui->upButton, m_ui->downButton);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &FoodWeightsWindow::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this,
            [] { HelpWindow::OpenHelpTopic(FoodWeightsHelpTopic); });
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    m_ui->unitsTable->setFocus();
}

FoodWeightsWindow::~FoodWeightsWindow() = default;

void FoodWeightsWindow::accept()
{
    // Commits first, so a value still in an open cell editor is part of what CheckSave sees.
    CommitTypedCells(this);
    const TFoodCheck check = m_model.CheckSave();
    if (!check.Ok()) {
        Prompts().Warning(this, check.Message);
        // The check reports the cell at fault, so the user lands on the value to correct.
        m_rows->FocusCell(check.Row, check.Column);
        return;
    }
    try {
        m_model.Save();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The food weights could not be saved."), error));
        return;
    }
    QDialog::accept();
}

} // namespace korvane::ui
