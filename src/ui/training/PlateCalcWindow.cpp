/*
 * Runs the plate calculator dialog: it reads a target weight, a bar weight and a plate list, asks
 * CalculatePlates for the load, and shows either the plates per side for an exact load or the
 * nearest loads below and above. The bar and plates start from the logged-in user's kept set, or
 * from the default set of the current unit. Keep saves them back after each successful calculation
 * and again on closing. m_shownUnit records which unit the fields were last filled for, so
 * UnitChosen can tell whether they still hold that unit's defaults.
 */
#include "PlateCalcWindow.h"
#include "ui_PlateCalcWindow.h"

#include "core/app/ErrorText.h"
#include "core/app/Session.h"
#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

#include <cmath>

namespace korvane::ui {

namespace {

// The training log's help: the calculator is one of its tools.
constexpr int HelpTopic = 90;

// Every weight written to or compared with a field goes through this one formatting, so
// UnitChosen's text comparison matches what ShowSet wrote.
QString Num(double W)
{
    return FormatUserNumber(W, 3);
}

} // namespace

PlateCalcWindow::PlateCalcWindow(QWidget *parent, double Target, TWeightType TargetUnit)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PlateCalcWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->unit->addItem(QStringLiteral("pounds (lbs)"));
    m_ui->unit->addItem(QStringLiteral("kilograms (kg)"));
    // m_kept is what Keep compares against, so an unchanged set is never saved again.
    m_kept = LoggedIn() ? LoadPlateSet() : DefaultPlateSet(CurrentWeightUnit());
    ShowSet(m_kept);
    if (Target > 0)
        m_ui->target->setText(Num(ConvertWeight(Target, TargetUnit, m_kept.Unit)));
    Clear();

    connect(m_ui->calculateButton, &QPushButton::clicked, this, &PlateCalcWindow::Calculate);
    // Connected after ShowSet has set the initial index, so opening the dialog never runs
    // UnitChosen.
    connect(m_ui->unit, &QComboBox::currentIndexChanged, this, &PlateCalcWindow::UnitChosen);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &PlateCalcWindow::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // With autoDefault off on the box's buttons, Enter reaches calculateButton, which is made the
    // default just below.
    for (QPushButton *b : m_ui->buttons->findChildren<QPushButton *>())
        b->setAutoDefault(false);
    m_ui->calculateButton->setDefault(true);
    m_ui->target->setFocus();
    m_ui->target->selectAll();
    // A target passed in is calculated at once, which may warn and also saves the set.
    if (Target > 0)
        Calculate();
}

PlateCalcWindow::~PlateCalcWindow() = default;

QLineEdit *PlateCalcWindow::target() const
{
    return m_ui->target;
}
QComboBox *PlateCalcWindow::unit() const
{
    return m_ui->unit;
}
QLineEdit *PlateCalcWindow::bar() const
{
    return m_ui->bar;
}
QLineEdit *PlateCalcWindow::plates() const
{
    return m_ui->plates;
}
QLabel *PlateCalcWindow::perSide() const
{
    return m_ui->perSide;
}
QLabel *PlateCalcWindow::made() const
{
    return m_ui->made;
}
QLabel *PlateCalcWindow::below() const
{
    return m_ui->below;
}
QLabel *PlateCalcWindow::above() const
{
    return m_ui->above;
}

void PlateCalcWindow::ShowSet(const TPlateSet &Set)
{
    // Blocks UnitChosen, which would otherwise compare the fields against the previous unit's
    // defaults and might replace them mid-update.
    const QSignalBlocker block(m_ui->unit);
    // Index 0 is pounds and 1 is kilograms, in the order the constructor added them.
    m_ui->unit->setCurrentIndex(Set.Unit == tdtKG ? 1 : 0);
    m_shownUnit = Set.Unit;
    m_ui->bar->setText(Num(Set.Bar));
    m_ui->plates->setText(PlateListEntry(Set.Plates));
}

void PlateCalcWindow::Clear()
{
    m_ui->perSide->setText(QStringLiteral("Type a target weight and press Enter."));
    m_ui->made->clear();
    m_ui->below->clear();
    m_ui->above->clear();
}

void PlateCalcWindow::UnitChosen(int Index)
{
    // The usual plates of one unit become those of the other; a list of
    // the lifter's own stays as typed.
    const TWeightType unit = Index == 1 ? tdtKG : tdtLBS;
    // Uses m_shownUnit, the unit the fields were filled for, not the newly chosen index.
    const TPlateSet usual = DefaultPlateSet(m_shownUnit);
    // For example, if the fields hold exactly the default pound bar and plates, switching to
    // kilograms shows the default kilogram set; if one plate was edited, both fields stay as
    // typed.
    if (m_ui->plates->text() == PlateListEntry(usual.Plates) && m_ui->bar->text() == Num(usual.Bar))
        ShowSet(DefaultPlateSet(unit));
    // Updated even when the fields are kept, so the next switch compares against this unit's
    // defaults.
    m_shownUnit = unit;
    // Answers shown in the old unit no longer apply.
    Clear();
}

bool PlateCalcWindow::ReadSet(TPlateSet &Set, QString &Error, QWidget *&Field) const
{
    Set.Unit = m_ui->unit->currentIndex() == 1 ? tdtKG : tdtLBS;
    try {
        Set.Bar = ParseUserNumber(m_ui->bar->text().trimmed());
    } catch (const EConvertError &) {
        Error = QStringLiteral("Please, enter the weight of the bar.");
        Field = m_ui->bar;
        return false;
    }
    // ParsePlateList writes its own message into Error.
    if (!ParsePlateList(m_ui->plates->text(), Set.Plates, Error)) {
        Field = m_ui->plates;
        return false;
    }
    Error = CheckPlateSet(Set);
    // A message starting "The bar" sends focus to the bar field, and any other to the plates.
    // Field is set even when Error is empty, but callers read it only on false.
    Field = Error.startsWith(QStringLiteral("The bar")) ? static_cast<QWidget *>(m_ui->bar) : m_ui->plates;
    return Error.isEmpty();
}

bool PlateCalcWindow::Keep(const TPlateSet &Set)
{
    // When not logged in nothing is stored, and that still counts as success.
    if (!LoggedIn() || Set == m_kept)
        return true;
    try {
        SavePlateSet(Set);
        // m_kept changes only after a successful save, so a failed set is tried again next time.
        m_kept = Set;
        return true;
    } catch (const EKorvaneError &e) {
        Prompts().Warning(this, FailureText(QStringLiteral("Your bar and plates could not be kept."), e));
        return false;
    }
}

bool PlateCalcWindow::Calculate()
{
    TPlateSet set;
    QString error;
    QWidget *field = nullptr;
    if (!ReadSet(set, error, field)) {
        Prompts().Warning(this, error);
        field->setFocus();
        return false;
    }
    double target = 0;
    try {
        target = ParseUserNumber(m_ui->target->text().trimmed());
    } catch (const EConvertError &) {
        Prompts().Warning(this, QStringLiteral("Please, enter a target weight."));
        m_ui->target->setFocus();
        return false;
    }
    const TPlateAnswer answer = CalculatePlates(target, set);
    // The answer's own message covers targets the set cannot load at all.
    if (!answer.Ok()) {
        Prompts().Warning(this, answer.Error);
        m_ui->target->setFocus();
        m_ui->target->selectAll();
        return false;
    }
    const QString unit = WeightUnitText(set.Unit);
    // Without an exact load, Below is dereferenced unconditionally while Above may be absent.
    if (answer.Exact) {
        m_ui->perSide->setText(PlateListText(answer.Exact->PerSide));
        m_ui->made->setText(QStringLiteral("Bar and plates weigh %1 %2.").arg(Num(answer.Exact->Made), unit));
        m_ui->below->clear();
        m_ui->above->clear();
    } else {
        m_ui->perSide->setText(QStringLiteral("%1 %2 cannot be made exactly").arg(Num(target), unit));
        m_ui->made->setText(QStringLiteral("The nearest weights these plates make:"));
        m_ui->below->setText(QStringLiteral("Below: ") + PlateLoadText(*answer.Below, set.Unit));
        m_ui->above->setText(answer.Above ? QStringLiteral("Above: ") + PlateLoadText(*answer.Above, set.Unit)
                                          : QStringLiteral("Above: none, the plates do not reach higher"));
    }
    m_ui->target->selectAll();
    // Answers are already shown, so a false result here means only that the save failed.
    return Keep(set);
}

void PlateCalcWindow::reject()
{
    TPlateSet set;
    QString error;
    QWidget *field = nullptr;
    // A readable set is saved, and a failed save keeps the dialog open. An unreadable set asks
    // first only for a logged-in user. Otherwise the dialog closes.
    if (ReadSet(set, error, field)) {
        if (!Keep(set))
            return;
    } else if (LoggedIn()) {
        if (!Prompts().Confirm(this, error + QStringLiteral(" Your bar and plates cannot be kept so. Close anyway?"))) {
            field->setFocus();
            return;
        }
    }
    QDialog::reject();
}

} // namespace korvane::ui
