/*
 * Plots one training graph over a chosen period. The period comes from a preset, a selected phase
 * or the date fields. ReadPeriod passes it to the model and relists the exercises, with
 * CopySelection saving the selection first so the rebuilt list keeps it. DrawGraph copies every
 * choice into the model, asks Draw for the data and then Plot draws it as bars or as a line on a
 * day axis. Plot stores m_from, m_to and m_top, which ResetZoom uses to set the visible range and
 * ticks.
 */
#include "TrainGraphsWindow.h"
#include "ui_TrainGraphsWindow.h"

#include "core/app/Clock.h"
#include "core/energy/PhasesStat.h"
#include "core/storage/DayNumber.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "ui/energy/BodyChart.h"
#include "ui/energy/PhaseSelector.h"
#include "ui/controls/ChartViews.h"

#include <QAbstractButton>
#include <QAreaSeries>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPushButton>

#include <algorithm>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 70;
/** The width of a day's bars together, in days. */
constexpr double DayBarsWidth = 0.7;

/** Where a day's points stand on the date axis: at its noon, between the ticks at the starts of days. */
qreal DayMiddle(double Day)
{
    // Each day spans one unit on the axis, so +0.5 puts points mid-day.
    return DayAxisValue(Day + 0.5);
}

/** The bars of @p Points: a day with several points gets as many bars side by side, in their order. */
QLineSeries *BarOutline(const std::vector<TGraphPoint> &Points)
{
    auto *outline = new QLineSeries;
    // Groups runs of equal Day, so points of one day must be adjacent in the vector.
    for (size_t i = 0; i < Points.size();) {
        size_t end = i;
        while (end < Points.size() && Points[end].Day == Points[i].Day)
            ++end;
        // Three points on one day give slots of 0.7/3 ≈ 0.233 day, starting at Day + 0.15; each
        // bar fills 5% to 95% of its slot, leaving gaps.
        const double slot = DayBarsWidth / double(end - i);
        double left = Points[i].Day + (1 - DayBarsWidth) / 2;
        for (; i < end; ++i, left += slot) {
            const qreal l = DayAxisValue(left + slot * 0.05);
            const qreal r = DayAxisValue(left + slot * 0.95);
            const double v = Points[i].Value;
            *outline << QPointF(l, 0) << QPointF(l, v) << QPointF(r, v) << QPointF(r, 0);
        }
    }
    return outline;
}

} // namespace

TrainGraphsWindow::TrainGraphsWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TrainGraphsWindow>()),
      m_model(Configurator().MetricSystem())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    QListWidget *presets = m_ui->presetList;
    presets->addItems(PresetPeriods());
    // Sized to show every preset row at once, without a scroll bar, assuming equal row heights.
    presets->setFixedHeight(presets->sizeHintForRow(0) * presets->count() + 2 * presets->frameWidth());
    m_ui->graphCombo->addItems(TrainGraphNames());
    // The combo index equals the TTrainGraph value; DrawGraph converts it back.
    m_ui->graphCombo->setCurrentIndex(int(m_model.Graph));
    m_ui->distanceCombo->addItems(GraphDistanceNames());
    m_ui->distanceCombo->setCurrentIndex(m_model.DistanceIndex);
    for (TMyDate *field : {m_ui->fromField, m_ui->toField}) {
        for (QAbstractButton *button : field->findChildren<QAbstractButton *>())
            button->setAccessibleName(QStringLiteral("Show calendar"));
    }

    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    SetOwnChart(m_ui->chartView, chart);
    m_ui->chartView->setRenderHint(QPainter::Antialiasing);

    connect(m_ui->presetList, &QListWidget::currentRowChanged, this, &TrainGraphsWindow::ChoosePreset);
    connect(m_ui->fromField, &TMyDate::UserOnDateChange, this, &TrainGraphsWindow::ReadPeriod);
    connect(m_ui->toField, &TMyDate::UserOnDateChange, this, &TrainGraphsWindow::ReadPeriod);
    connect(m_ui->phasesButton, &QPushButton::clicked, this, &TrainGraphsWindow::PickPhase);
    connect(m_ui->specifyRadio, &QRadioButton::toggled, this, [this](bool on) {
        m_ui->exerciseList->setEnabled(on);
        m_ui->hintLabel->setEnabled(on);
    });
    connect(m_ui->graphButton, &QPushButton::clicked, this, &TrainGraphsWindow::DrawGraph);
    connect(m_ui->zoomInButton, &QPushButton::clicked, this, &TrainGraphsWindow::ZoomIn);
    connect(m_ui->zoomOutButton, &QPushButton::clicked, this, &TrainGraphsWindow::ZoomOut);
    connect(m_ui->resetZoomButton, &QPushButton::clicked, this, &TrainGraphsWindow::ResetZoom);
    connect(m_ui->printButton, &QPushButton::clicked, this, &TrainGraphsWindow::PrintGraph);
    ConnectScrollButtons(m_ui->chartView, m_ui->leftButton, m_ui->rightButton, m_ui->upButton, m_ui->downButton);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    m_ui->exerciseList->setEnabled(false);
    m_ui->hintLabel->setEnabled(false);
    // The phase picker is offered only when phases exist.
    m_ui->phasesButton->setEnabled(!CopyPhases().isEmpty());
    // This runs ChoosePreset, which sets the dates and lists the exercises for the first time; the
    // connections above must already exist.
    m_ui->presetList->setCurrentRow(0); // "This week"
}

TrainGraphsWindow::~TrainGraphsWindow()
{
    // Hiding the dialog as it goes takes the focus from a date field, which
    // reads its date again: nothing may answer once the form is gone.
    disconnect(m_ui->fromField, nullptr, this, nullptr);
    disconnect(m_ui->toField, nullptr, this, nullptr);
}

QChart *TrainGraphsWindow::Chart() const
{
    return m_ui->chartView->chart();
}

void TrainGraphsWindow::ChoosePreset(int Preset)
{
    // The list reports -1 when its current row goes away.
    if (Preset < 0)
        return;
    const TPeriod p = PresetPeriod(Preset, Today(), Configurator().FirstDOW());
    m_ui->fromField->SetDate(p.From);
    m_ui->toField->SetDate(p.To);
    ReadPeriod();
}

void TrainGraphsWindow::ChooseGraph(TTrainGraph Graph)
{
    m_ui->graphCombo->setCurrentIndex(int(Graph));
}

void TrainGraphsWindow::PickPhase()
{
    const auto [start, end] = SelectPhase(this);
    // A start of -1 means the phase picker was cancelled.
    if (start == -1)
        return;
    m_ui->fromField->SetDate(start);
    m_ui->toField->SetDate(end);
    ReadPeriod();
}

void TrainGraphsWindow::ReadPeriod()
{
    const double from = DayOf(m_ui->fromField->Date());
    const double to = DayOf(m_ui->toField->Date());
    // m_listed is false until the first listing, so that one always runs even if the dates equal
    // the model's starting period.
    if (m_listed && from == m_model.From() && to == m_model.To())
        return;
    // The selection is saved before SetPeriod and the rebuild, so exercises still in the period
    // stay selected.
    CopySelection();
    m_model.SetPeriod(from, to);
    ShowExercises();
    m_listed = true;
}

void TrainGraphsWindow::CopySelection()
{
    m_model.Selected.clear();
    for (const QListWidgetItem *item : m_ui->exerciseList->selectedItems())
        m_model.Selected.push_back(item->data(Qt::UserRole).toInt());
}

void TrainGraphsWindow::ShowExercises()
{
    // The "&" makes the caption a keyboard shortcut to the list.
    m_ui->exercisesLabel->setText(QStringLiteral("&") + m_model.ListCaption());
    QListWidget *list = m_ui->exerciseList;
    list->clear();
    const QStringList names = m_model.ExerciseNames();
    // names is parallel to Exercises, index for index.
    for (qsizetype i = 0; i < m_model.Exercises().size(); ++i) {
        const int32_t id = m_model.Exercises()[i];
        auto *item = new QListWidgetItem(names[i], list);
        item->setData(Qt::UserRole, id);
        item->setSelected(m_model.Selected.contains(id));
    }
}

bool TrainGraphsWindow::DrawGraph()
{
    // Commits dates typed but not yet read by a focus change.
    m_ui->fromField->ReadField();
    m_ui->toField->ReadField();
    ReadPeriod();
    m_model.SpecifyExercises = m_ui->specifyRadio->isChecked();
    CopySelection();
    // std::max guards against -1 from an empty combo.
    m_model.Graph = TTrainGraph(std::max(0, m_ui->graphCombo->currentIndex()));
    m_model.DistanceIndex = std::max(0, m_ui->distanceCombo->currentIndex());

    const TGraphAnswer answer = m_model.Draw();
    if (!answer.Ok()) {
        // The from-date wins; otherwise focus goes to whichever exercise choice is in use.
        if (answer.Focus == TGraphFocus::FromDate)
            m_ui->fromField->setFocus();
        else if (m_model.SpecifyExercises)
            m_ui->exerciseList->setFocus();
        else
            m_ui->allRadio->setFocus();
        Prompts().Warning(this, answer.Message);
        return false;
    }
    if (!m_model.SpecifyExercises)
        ShowExercises(); // listed again for the graph
    Plot();
    return true;
}

void TrainGraphsWindow::Plot()
{
    const TTrainGraphData &g = m_model.Drawn();
    m_from = m_model.From();
    m_to = m_model.To();
    QChart *chart = Chart();
    ResetDayChart(chart, g.Title, m_from, m_to, g.AxisTitle);
    double top = 0;
    for (const TGraphPoint &p : g.Points)
        top = std::max(top, p.Value);
    // A top value of 50 gives an axis to 55; with no positive value the axis still spans 0 to 1.
    m_top = top > 0 ? top * 1.1 : 1;

    if (g.Bars) {
        QLineSeries *outline = BarOutline(g.Points);
        auto *bars = new QAreaSeries(outline);
        outline->setParent(bars); // an area series does not own its line
        bars->setName(g.SeriesTitle);
        AddDaySeries(chart, bars);
        // No outline: it would also run along the axis between the bars.
        bars->setPen(QPen(Qt::NoPen));
    } else {
        auto *line = new QLineSeries;
        for (const TGraphPoint &p : g.Points)
            line->append(DayMiddle(p.Day), p.Value);
        line->setName(g.SeriesTitle);
        line->setPointsVisible(true);
        AddDaySeries(chart, line);
        QPen pen = line->pen(); // the chart's colour, wider
        pen.setWidth(2);
        line->setPen(pen);
    }
    ResetZoom();
}

void TrainGraphsWindow::ZoomIn()
{
    // Factors above 1 zoom in, and below 1 zoom out, around the chart's centre.
    Chart()->zoom(1.2);
}

void TrainGraphsWindow::ZoomOut()
{
    Chart()->zoom(0.8);
}

void TrainGraphsWindow::ResetZoom()
{
    // Whole days from the start of the first, with a tick at the start of
    // every step of days (at most 8 steps), so that each label names the
    // day whose points stand to its right.
    const int days = int(m_to - m_from) + 1;
    // 10 days give step 2 and 5 steps, with 6 ticks; 30 days give step 4 and 8 steps, so the range
    // runs two days past m_to.
    const int step = (days + 7) / 8;
    const int steps = (days + step - 1) / step;
    ShowDayRange(Chart(), m_from + 0.5, m_from + steps * step - 0.5, 0, m_top);
    const QList<QAbstractAxis *> x = Chart()->axes(Qt::Horizontal);
    // The first horizontal axis is treated as the chart's date axis.
    if (!x.isEmpty())
        static_cast<QDateTimeAxis *>(x.first())->setTickCount(steps + 1);
}

void TrainGraphsWindow::PrintGraph()
{
    PrintChart(this, m_ui->chartView);
}

} // namespace korvane::ui
