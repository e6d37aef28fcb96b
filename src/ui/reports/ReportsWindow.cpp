/*
 * Lets the user pick a period and a report kind, tick that report's columns and, for training,
 * limit it to exercises done in the period. The report is then built through TReportsModel and
 * handed to m_showReport. Ticks write into the model as they toggle. The dates, kind, exercises
 * and distance unit are written when Show Report is pressed. The exercise list is rebuilt from the
 * date fields whenever the dates, the tab or the radio choice change. m_listed keeps the ids in
 * the same row order, so selected rows map back to ids.
 */
#include "ReportsWindow.h"
#include "ui_ReportsWindow.h"

#include "ReportViewer.h"

#include "core/app/DateTimeText.h"
#include "core/energy/PhasesStat.h"
#include "core/reports/MyReports.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/MyDate.h"
#include "ui/controls/Prompter.h"

#include "core/training/DrillDB.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane::ui {

namespace {

/** The help topic of the window. */
constexpr int ReportsHelpTopic = 69;

/** The pages of the form, in tab order. */
constexpr TReportKind PageKinds[] = {rkNutrition, rkBodyweight, rkTraining, rkRecovery, rkMeasurements};

} // namespace

ReportsWindow::ReportsWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ReportsWindow>()),
      m_model(Configurator().MetricSystem(), Configurator().EnergySystem()),
      m_showReport([](TMyReport &report, QWidget *owner) { ReportViewer::Show(report, owner); })
{
    m_ui->setupUi(this);
    SetHelpTopic(this, ReportsHelpTopic);

    m_ui->period->addItems(ReportPeriodNames());
    // This is checked once, when the window opens, and not again later.
    m_ui->phasesButton->setEnabled(TReportsModel::HasPhases());

    // The tick boxes: their captions follow the units.
    QVBoxLayout *layouts[] = {m_ui->nutritionTicks, m_ui->bodyweightTicks, m_ui->trainingTicks, m_ui->recoveryTicks,
                              m_ui->measurementsTicks};
    // m_ticks is indexed by TReportKind value, not by tab, so it is sized for every kind; only the
    // kinds in PageKinds get boxes, and the others stay empty lists.
    m_ticks.resize(ReportKindCount);
    QWidget *previous = m_ui->pages;
    // The tab order is chained page by page, starting from the tab widget and ending at Show
    // Report. On the Training page the exercise controls come before the ticks and the distance
    // unit comes after them.
    for (size_t page = 0; page < std::size(PageKinds); ++page) {
        const TReportKind kind = PageKinds[page];
        const QList<TReportColumn> &columns = m_model.Columns(kind);
        if (kind == rkTraining) {
            for (QWidget *w :
                 {static_cast<QWidget *>(m_ui->allExercises), static_cast<QWidget *>(m_ui->chosenExercises),
                  static_cast<QWidget *>(m_ui->exerciseList)}) {
                setTabOrder(previous, w);
                previous = w;
            }
        }
        for (int i = 0; i < columns.size(); ++i) {
            auto *box = new QCheckBox(columns[i].Caption);
            // Names follow tick<kind>_<column>; for example, kind value 1 and column 3 give
            // "tick1_3".
            box->setObjectName(QStringLiteral("tick%1_%2").arg(int(kind)).arg(i));
            box->setChecked(m_model.Ticked(kind, i));
            layouts[page]->addWidget(box);
            setTabOrder(previous, box);
            previous = box;
            m_ticks[kind].append(box);
            // kind and i are captured by value, so each box writes its own column straight into
            // the model, and the boxes never need to be read back.
            connect(box, &QCheckBox::toggled, this, [this, kind, i](bool on) { m_model.SetTicked(kind, i, on); });
        }
        if (kind == rkTraining) {
            setTabOrder(previous, m_ui->distanceUnit);
            previous = m_ui->distanceUnit;
        } else {
            // The stretch keeps the boxes at the top of the page; the Training page ends with the
            // distance unit instead.
            layouts[page]->addStretch();
        }
    }
    setTabOrder(previous, m_ui->showButton);

    // The Training page: which exercises, and the distance unit.
    m_ui->distanceUnit->addItems(TrainingDistUnitNames());
    // The unit's row is its position in TrainingDistUnits, the same array ShowReport indexes by
    // row, so the combo's rows must follow that array's order.
    m_ui->distanceUnit->setCurrentIndex(
        int(std::find(std::begin(TrainingDistUnits), std::end(TrainingDistUnits), m_model.DistUnit)
            - std::begin(TrainingDistUnits)));
    // The list starts disabled; ListExercises enables it only while the chosen-exercises radio is
    // on.
    m_ui->exerciseList->setEnabled(false);
    connect(m_ui->chosenExercises, &QRadioButton::toggled, this, &ReportsWindow::ListExercises);
    connect(m_ui->fromDate, &TMyDate::UserOnDateChange, this, &ReportsWindow::DatesChanged);
    connect(m_ui->toDate, &TMyDate::UserOnDateChange, this, &ReportsWindow::DatesChanged);
    // Switching tabs also goes through DatesChanged, so the Training list catches up with dates
    // changed while another tab was showing.
    connect(m_ui->pages, &QTabWidget::currentChanged, this, &ReportsWindow::DatesChanged);

    // The initial period fills the dates before the combo's activated signal is connected, so the
    // start-up call never runs through it.
    PeriodChosen(rpThisWeek);

    connect(m_ui->period, &QComboBox::activated, this, &ReportsWindow::PeriodChosen);
    connect(m_ui->phasesButton, &QPushButton::clicked, this, &ReportsWindow::SelectFromPhases);
    connect(m_ui->showButton, &QPushButton::clicked, this, &ReportsWindow::ShowReport);
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->helpButton, &QPushButton::clicked, this, [] { HelpWindow::OpenHelpTopic(ReportsHelpTopic); });
}

ReportsWindow::~ReportsWindow() = default;

QComboBox *ReportsWindow::period() const
{
    return m_ui->period;
}

QPushButton *ReportsWindow::phasesButton() const
{
    return m_ui->phasesButton;
}

TMyDate *ReportsWindow::fromDate() const
{
    return m_ui->fromDate;
}

TMyDate *ReportsWindow::toDate() const
{
    return m_ui->toDate;
}

QTabWidget *ReportsWindow::pages() const
{
    return m_ui->pages;
}

QPushButton *ReportsWindow::showButton() const
{
    return m_ui->showButton;
}

QCheckBox *ReportsWindow::tick(TReportKind kind, int index) const
{
    return m_ticks.value(kind).value(index);
}

TReportKind ReportsWindow::CurrentKind() const
{
    // The tab index selects from PageKinds, so the form's tabs must be in the same order as that
    // array.
    return PageKinds[m_ui->pages->currentIndex()];
}

QRadioButton *ReportsWindow::chosenExercises() const
{
    return m_ui->chosenExercises;
}

QTreeWidget *ReportsWindow::exerciseList() const
{
    return m_ui->exerciseList;
}

QComboBox *ReportsWindow::distanceUnit() const
{
    return m_ui->distanceUnit;
}

void ReportsWindow::PeriodChosen(int index)
{
    // When the constructor calls this, the line shows the chosen period in the combo; after a user
    // pick it changes nothing.
    m_ui->period->setCurrentIndex(index);
    // The row is taken directly as a TReportPeriod, so the combo's rows must follow that enum's
    // order.
    m_model.SelectPeriod(TReportPeriod(index));
    m_ui->fromDate->SetDate(m_model.FromDate);
    m_ui->toDate->SetDate(m_model.ToDate);
    DatesChanged();
}

void ReportsWindow::DatesChanged()
{
    // Only the Training page with the chosen-exercises radio shows the list, so every other case
    // skips the reload.
    if (CurrentKind() == rkTraining && m_ui->chosenExercises->isChecked())
        ListExercises();
}

void ReportsWindow::ListExercises()
{
    // Both toggling on and toggling off come here, so the list is always cleared first and
    // refilled only for chosen exercises.
    m_model.AllExercises = !m_ui->chosenExercises->isChecked();
    m_ui->exerciseList->clear();
    m_listed.clear();
    m_ui->exerciseList->setEnabled(!m_model.AllExercises);
    if (!m_model.AllExercises) {
        // Dates that cannot be read yet list nothing; "Show Report" says why.
        try {
            m_model.FromDate = ParseUserDate(m_ui->fromDate->text());
            m_model.ToDate = ParseUserDate(m_ui->toDate->text());
            // m_listed is set in the same order as the rows added below, so row i always stands
            // for m_listed[i].
            m_listed = PeriodExercises(m_model.FromDate, m_model.ToDate);
        } catch (const EConvertError &) {
            m_listed.clear();
        }
        for (int32_t id : m_listed) {
            const TDrill *drill = FindDrill(id);
            // An unknown id still gets a blank row, which keeps the rows aligned with m_listed.
            m_ui->exerciseList->addTopLevelItem(new QTreeWidgetItem({drill ? drill->Name : QString()}));
        }
    }
    m_ui->exerciseList->setHeaderLabels({m_model.ExerciseListHeader()});
}

bool ReportsWindow::ReadDate(TMyDate *field, double &day)
{
    try {
        day = ParseUserDate(field->text());
        // Writing the parsed day back rewrites the field from the value that will actually be
        // used.
        field->SetDate(day);
        return true;
    } catch (const EConvertError &) {
        Prompts().Warning(this, QStringLiteral("'%1' is not a valid date").arg(field->text()));
        field->setFocus();
        return false;
    }
}

void ReportsWindow::ShowReport()
{
    // The from date is read first; if it is bad, the check stops there and the to date is not
    // read.
    if (!ReadDate(m_ui->fromDate, m_model.FromDate) || !ReadDate(m_ui->toDate, m_model.ToDate))
        return;
    if (const QString warning = m_model.CheckPeriod(); !warning.isEmpty()) {
        Prompts().Warning(this, warning);
        m_ui->fromDate->setFocus();
        return;
    }
    // The kind, exercises and unit are copied into the model only now, from what the window shows
    // at the moment of the click.
    m_model.Kind = CurrentKind();
    m_model.AllExercises = !m_ui->chosenExercises->isChecked();
    m_model.SelectedExercises.clear();
    for (int i = 0; i < m_ui->exerciseList->topLevelItemCount(); ++i) {
        if (m_ui->exerciseList->topLevelItem(i)->isSelected())
            m_model.SelectedExercises.append(m_listed.value(i));
    }
    // std::max turns a combo with no current row (-1) into the first unit.
    m_model.DistUnit = TrainingDistUnits[std::max(0, m_ui->distanceUnit->currentIndex())];
    // The report lives on the stack, so it is valid only for the duration of the m_showReport
    // call.
    TMyReport report;
    m_model.Build(report);
    m_showReport(report, this);
}

void ReportsWindow::SelectFromPhases()
{
    const QList<TPhaseStat> phases = CopyPhases();
    QDialog chooser(this);
    chooser.setWindowTitle(QStringLiteral("Select Phase..."));
    auto *layout = new QVBoxLayout(&chooser);
    auto *list = new QListWidget;
    list->setAccessibleName(QStringLiteral("Phases"));
    for (const TPhaseStat &phase : phases)
        list->addItem(QStringLiteral("%1 (%2 to %3)")
                          .arg(phase.PhaseName, FormatDateShort(phase.StartDate), FormatDateShort(phase.EndDate)));
    // The last phase is preselected. With no phases the row is -1, and OK then does nothing
    // because of the check below.
    list->setCurrentRow(phases.isEmpty() ? -1 : int(phases.size()) - 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &chooser, &QDialog::accept);
    if (chooser.exec() != QDialog::Accepted || list->currentRow() < 0)
        return;
    const TPhaseStat &phase = phases[list->currentRow()];
    m_ui->fromDate->SetDate(phase.StartDate);
    m_ui->toDate->SetDate(phase.EndDate);
    // The phase's dates go through the same path as a typed date, so the Training list follows
    // them.
    DatesChanged();
}

} // namespace korvane::ui
