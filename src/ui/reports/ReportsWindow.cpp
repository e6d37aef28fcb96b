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

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace korvane::ui {

namespace {

/** The help topic of the window. */
constexpr int ReportsHelpTopic = 69;

/** The pages of the form, in tab order. */
constexpr TReportKind PageKinds[] = {rkNutrition, rkBodyweight, rkRecovery, rkMeasurements};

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
    m_ui->phasesButton->setEnabled(TReportsModel::HasPhases());

    // The tick boxes: their captions follow the units.
    QVBoxLayout *layouts[] = {m_ui->nutritionTicks, m_ui->bodyweightTicks, m_ui->recoveryTicks,
                              m_ui->measurementsTicks};
    m_ticks.resize(ReportKindCount);
    QWidget *previous = m_ui->pages;
    for (size_t page = 0; page < std::size(PageKinds); ++page) {
        const TReportKind kind = PageKinds[page];
        const QList<TReportColumn> &columns = m_model.Columns(kind);
        for (int i = 0; i < columns.size(); ++i) {
            auto *box = new QCheckBox(columns[i].Caption);
            box->setObjectName(QStringLiteral("tick%1_%2").arg(int(kind)).arg(i));
            box->setChecked(m_model.Ticked(kind, i));
            layouts[page]->addWidget(box);
            setTabOrder(previous, box);
            previous = box;
            m_ticks[kind].append(box);
            connect(box, &QCheckBox::toggled, this, [this, kind, i](bool on) { m_model.SetTicked(kind, i, on); });
        }
        layouts[page]->addStretch();
    }
    setTabOrder(previous, m_ui->showButton);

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
    return PageKinds[m_ui->pages->currentIndex()];
}

void ReportsWindow::PeriodChosen(int index)
{
    m_ui->period->setCurrentIndex(index);
    m_model.SelectPeriod(TReportPeriod(index));
    m_ui->fromDate->SetDate(m_model.FromDate);
    m_ui->toDate->SetDate(m_model.ToDate);
}

bool ReportsWindow::ReadDate(TMyDate *field, double &day)
{
    try {
        day = ParseUserDate(field->text());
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
    if (!ReadDate(m_ui->fromDate, m_model.FromDate) || !ReadDate(m_ui->toDate, m_model.ToDate))
        return;
    if (const QString warning = m_model.CheckPeriod(); !warning.isEmpty()) {
        Prompts().Warning(this, warning);
        m_ui->fromDate->setFocus();
        return;
    }
    m_model.Kind = CurrentKind();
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
}

} // namespace korvane::ui
