/*
 * Edits one lifter's rest between sets and load increment for one exercise, stored in the lifter
 * data under the drill ID. The constructor shows the stored values, or defaults when the exercise
 * has no entry. accept checks the increment text, writes or removes the entry, and saves the whole
 * lifter data. It stays open on a bad increment or a failed save.
 */
#include "ExerciseHabitsDialog.h"
#include "ui_ExerciseHabitsDialog.h"

#include "core/app/ErrorText.h"
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 90;
}

ExerciseHabitsDialog::ExerciseHabitsDialog(int32_t DrillID, const QString &ExerciseName, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ExerciseHabitsDialog>()),
      m_drill(DrillID)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->exercise->setText(ExerciseName);
    m_ui->unit->addItem(QStringLiteral("lbs"));
    m_ui->unit->addItem(QStringLiteral("kg"));
    // value() returns a default TDrillHabits for an exercise without an entry. A negative rest is
    // shown as 0.
    const TDrillHabits habits = LoadLifterData().Drills.value(DrillID);
    m_ui->rest->setValue(std::max(0, habits.Rest));
    // Without a positive increment, the unit follows the current weight unit. Index 1 is kg and
    // index 0 is lbs, matching the order of the items added above.
    const TWeightType unit = habits.Increment > 0 ? habits.IncrementUnit : CurrentWeightUnit();
    m_ui->unit->setCurrentIndex(unit == tdtKG ? 1 : 0);
    // A positive increment is shown with up to three decimals; otherwise the field is left empty.
    if (habits.Increment > 0)
        m_ui->increment->setText(FormatUserNumber(habits.Increment, 3));
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &ExerciseHabitsDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    m_ui->rest->setFocus();
}

ExerciseHabitsDialog::~ExerciseHabitsDialog() = default;

QSpinBox *ExerciseHabitsDialog::rest() const
{
    return m_ui->rest;
}
QLineEdit *ExerciseHabitsDialog::increment() const
{
    return m_ui->increment;
}
QComboBox *ExerciseHabitsDialog::unit() const
{
    return m_ui->unit;
}

void ExerciseHabitsDialog::accept()
{
    TDrillHabits habits;
    // ReadIncrement fills habits.Increment and returns a warning for text it refuses. An empty
    // result means the text was accepted.
    const QString warning = ReadIncrement(m_ui->increment->text(), habits.Increment);
    if (!warning.isEmpty()) {
        Prompts().Warning(this, warning);
        m_ui->increment->setFocus();
        m_ui->increment->selectAll();
        return;
    }
    habits.IncrementUnit = m_ui->unit->currentIndex() == 1 ? tdtKG : tdtLBS;
    // A rest of 0 in the spin box is stored as -1.
    habits.Rest = m_ui->rest->value() > 0 ? m_ui->rest->value() : -1;
    // The lifter data is loaded again here, and only this exercise's entry is changed before the
    // whole data is saved.
    TLifterData data = LoadLifterData();
    // The entry is removed only when both the rest and the increment are negative. Otherwise it is
    // inserted or replaced.
    if (habits.Rest < 0 && habits.Increment < 0)
        data.Drills.remove(m_drill);
    else
        data.Drills.insert(m_drill, habits);
    try {
        SaveLifterData(data);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The exercise's rest and increment could not be kept."), error));
        return;
    }
    QDialog::accept();
}

} // namespace korvane::ui
