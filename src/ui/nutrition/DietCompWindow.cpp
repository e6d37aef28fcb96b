/*
 * The goal dialog keeps one row of widgets per nutrient in m_rows. Rows are indexed by dnProtein,
 * dnFat and dnCarbs, the same indexes as the rows of TDietGoalForm. ShowForm copies a form into
 * the widgets and ReadForm copies them back. accept passes what was read to CheckDietGoals, and
 * AdoptDietGoals stores the result only when no warning comes back. A switch index of 1 means the
 * goal is on, and EnableRow disables a row's other fields while it is off.
 */
#include "DietCompWindow.h"

#include "ui_DietCompWindow.h"

#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 76;

} // namespace

DietCompWindow::DietCompWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::DietCompWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // The rows must be filled before the loop below fills their combos and before ShowForm reads
    // every entry.
    m_rows[dnProtein] = {m_ui->proteinSwitchCombo, m_ui->proteinQualifierCombo, m_ui->proteinQuantityEdit,
                         m_ui->proteinMeasurementCombo};
    m_rows[dnFat] = {m_ui->fatsSwitchCombo, m_ui->fatsQualifierCombo, m_ui->fatsQuantityEdit,
                     m_ui->fatsMeasurementCombo};
    m_rows[dnCarbs] = {m_ui->carbsSwitchCombo, m_ui->carbsQualifierCombo, m_ui->carbsQuantityEdit,
                       m_ui->carbsMeasurementCombo};
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const TRowWidgets &w = m_rows[row];
        // The row index is passed as the nutrient, so each row gets its own switch captions.
        w.Switch->addItems(DietGoalSwitchNames(int32_t(row)));
        w.Qualifier->addItems(DietGoalQualifierNames());
        w.Measurement->addItems(DietGoalMeasurementNames());
        // The row is captured by value, so each switch enables or disables only its own row.
        connect(w.Switch, &QComboBox::currentIndexChanged, this, [this, row] { EnableRow(row); });
    }
    QPushButton *adopt = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    adopt->setText(QStringLiteral("Adopt Dietary Goals"));
    adopt->setDefault(true);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &DietCompWindow::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    ShowForm(DietGoalFormFor(LatestGoal()));
    m_ui->proteinSwitchCombo->setFocus();
}

DietCompWindow::~DietCompWindow() = default;

void DietCompWindow::ShowForm(const TDietGoalForm &Form)
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const TRowWidgets &w = m_rows[row];
        const TDietGoalRow &values = Form.Rows[row];
        // Index 1 means on and 0 means off, the same meaning ReadForm and EnableRow use.
        w.Switch->setCurrentIndex(values.On ? 1 : 0);
        w.Qualifier->setCurrentIndex(values.Qualifier);
        w.Measurement->setCurrentIndex(values.Measurement);
        w.Quantity->setText(values.QuantityText);
        // EnableRow is called directly because setCurrentIndex emits no change when the index is
        // already the same.
        EnableRow(row);
    }
    m_ui->toleranceEdit->setText(Form.ToleranceText);
}

TDietGoalForm DietCompWindow::ReadForm() const
{
    TDietGoalForm form;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const TRowWidgets &w = m_rows[row];
        form.Rows[row] = {w.Switch->currentIndex() == 1, w.Qualifier->currentIndex(), w.Measurement->currentIndex(),
                          w.Quantity->text()};
    }
    form.ToleranceText = m_ui->toleranceEdit->text();
    return form;
}

void DietCompWindow::EnableRow(size_t Row)
{
    const TRowWidgets &w = m_rows[Row];
    // While the switch is off, the qualifier, quantity and measurement are disabled but keep their
    // values, so ReadForm still reads them.
    const bool on = w.Switch->currentIndex() == 1;
    for (QWidget *field : {static_cast<QWidget *>(w.Qualifier), static_cast<QWidget *>(w.Quantity),
                           static_cast<QWidget *>(w.Measurement)})
        field->setEnabled(on);
}

void DietCompWindow::accept()
{
    const TDietGoalForm form = ReadForm();
    const TDietGoalAdoption adoption = CheckDietGoals(form);
    if (!adoption.Warning.isEmpty()) {
        Prompts().Warning(this, adoption.Warning);
        // The field to put right: the tolerance, or the quantity of the row named.
        QLineEdit *field = m_ui->toleranceEdit;
        // The warning is lowercased and checked against "protein", "fats" and "carbs" in that
        // order, so the last word found wins. When no word is found, the tolerance gets the focus.
        const QString warning = adoption.Warning.toLower();
        const char *const words[3] = {"protein", "fats", "carbs"};
        for (size_t row = 0; row < m_rows.size(); ++row)
            if (warning.contains(QLatin1StringView(words[row])))
                field = m_rows[row].Quantity;
        // A warning starting with "the total sum" overrides that choice with the last row that is
        // on and measured in percent. For example, with protein and fats on in percent, the scan
        // from the end picks the fats quantity.
        if (warning.startsWith(QStringLiteral("the total sum")))
            for (size_t row = m_rows.size(); row-- > 0;)
                if (form.Rows[row].On && form.Rows[row].Measurement == dmPercent) {
                    field = m_rows[row].Quantity;
                    break;
                }
        field->setFocus();
        field->selectAll();
        return;
    }
    try {
        // If storing fails, the dialog stays open with its rows as typed.
        AdoptDietGoals(adoption.Goals);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The goals could not be adopted."), error));
        return;
    }
    QDialog::accept();
}

} // namespace korvane::ui
