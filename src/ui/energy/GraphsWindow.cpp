/*
 * Draws one body graph, chosen from the four tabs' lists, over a period taken from two date
 * fields, which a preset or a phase can fill in. DrawGraph reads and checks the dates, builds the
 * graph data, and rebuilds the chart's series from the data's lines, goal arrows and coloured
 * bars. It then computes the vertical range it keeps in m_bottom and m_top. ResetZoom shows m_from
 * to m_to over that range, while ZoomIn and ZoomOut act on the chart's current view.
 */
#include "GraphsWindow.h"

#include "ui/controls/TabOrder.h"

#include "BodyChart.h"
#include "PhaseSelector.h"
#include "ui_GraphsWindow.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/storage/DayNumber.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/ChartViews.h"

#include <QAreaSeries>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>

#include <algorithm>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 71;
/** "Nutrition", "Bodyweight", "Recovery", "Metabolism". */
constexpr int TabCount = 4;

/** Half the width of a day's bar, in days. */
constexpr double BarHalfWidth = 0.35;

// Pairs a recovery bar colour with its legend name; DrawGraph groups the data's bars by an exact
// match of Rgb against this table.
struct TBarClass
{
    uint32_t Rgb;
    const char *Name;
};

// The recovery bars by colour, named after the legend of the recovery screen.
const TBarClass BarClasses[] = {
    {0x00FF00, "Optimal Recovery (4 - 5)"},
    {0xFFFF00, "Somewhat Overtrained (3 - 4)"},
    {0xFFA500, "Overtrained (2 - 3)"},
    {0xFF0000, "Severely Overtrained (below 2)"},
};

} // namespace

GraphsWindow::GraphsWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::GraphsWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    const TEnergySystem energy = Configurator().EnergySystem();
    const TMetricSystem metric = Configurator().MetricSystem();
    // Each list is filled in BodyGraphsOfTab order, with names in the current units, so a row
    // index is also the graph's position, which DrawGraph relies on.
    for (int tab = 0; tab < TabCount; ++tab) {
        for (const TBodyGraph g : BodyGraphsOfTab(tab))
            ListOf(tab)->addItem(BodyGraphName(g, energy, metric));
        ListOf(tab)->setCurrentRow(0);
        ListOf(tab)->setWordWrap(true);
    }
    m_ui->presetList->addItems(PresetPeriods());

    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    SetOwnChart(m_ui->chartView, chart);
    m_ui->chartView->setRenderHint(QPainter::Antialiasing);

    connect(m_ui->presetList, &QListWidget::currentRowChanged, this, &GraphsWindow::ChoosePreset);
    connect(m_ui->phasesButton, &QPushButton::clicked, this, &GraphsWindow::PickPhase);
    connect(m_ui->graphButton, &QPushButton::clicked, this, &GraphsWindow::DrawGraph);
    connect(m_ui->zoomInButton, &QPushButton::clicked, this, &GraphsWindow::ZoomIn);
    connect(m_ui->zoomOutButton, &QPushButton::clicked, this, &GraphsWindow::ZoomOut);
    connect(m_ui->resetZoomButton, &QPushButton::clicked, this, &GraphsWindow::ResetZoom);
    connect(m_ui->printButton, &QPushButton::clicked, this, &GraphsWindow::PrintGraph);
    ConnectScrollButtons(m_ui->chartView, m_ui->leftButton, m_ui->rightButton, m_ui->upButton, m_ui->downButton);
    for (int tab = 0; tab < TabCount; ++tab)
        connect(ListOf(tab), &QListWidget::itemDoubleClicked, this, &GraphsWindow::DrawGraph);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &GraphsWindow::accept);
    PutButtonsLast(m_ui->buttons);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->phasesButton->setEnabled(!CopyPhases().isEmpty());
    // Selecting a row raises currentRowChanged, so ChoosePreset fills the date fields before the
    // window first shows.
    m_ui->presetList->setCurrentRow(0); // "This week"
}

GraphsWindow::~GraphsWindow() = default;

QListWidget *GraphsWindow::ListOf(int Tab) const
{
    QListWidget *lists[] = {m_ui->nutritionList, m_ui->bodyweightList, m_ui->recoveryList, m_ui->metabolismList};
    static_assert(std::size(lists) == size_t(TabCount));
    // The tab is clamped, so -1 gives the first list and 7 the last.
    return lists[std::clamp(Tab, 0, TabCount - 1)];
}

QChart *GraphsWindow::Chart() const
{
    return m_ui->chartView->chart();
}

void GraphsWindow::ChooseGraph(int Tab, int Row)
{
    // This only selects the graph; nothing is drawn until DrawGraph runs.
    m_ui->tabs->setCurrentIndex(Tab);
    ListOf(Tab)->setCurrentRow(Row);
}

void GraphsWindow::ChoosePreset(int Preset)
{
    // A row of -1, with no current preset, leaves the dates as they are.
    if (Preset < 0)
        return;
    // The period is worked out from today and the configured first day of the week.
    const TPeriod p = PresetPeriod(Preset, Today(), Configurator().FirstDOW());
    m_ui->fromField->SetDate(p.From);
    m_ui->toField->SetDate(p.To);
}

void GraphsWindow::PickPhase()
{
    const auto [start, end] = SelectPhase(this);
    // SelectPhase reports a cancelled choice as a start of -1.
    if (start == -1)
        return;
    m_ui->fromField->SetDate(start);
    m_ui->toField->SetDate(end);
}

bool GraphsWindow::DrawGraph()
{
    // Both fields parse their typed text first, so the dates used are the ones shown.
    m_ui->fromField->ReadField();
    m_ui->toField->ReadField();
    const double from = DayOf(m_ui->fromField->Date());
    const double to = DayOf(m_ui->toField->Date());
    // Equal dates are allowed and give a one-day graph; only a To date before the From date is
    // refused, with the focus placed on From.
    if (to < from) {
        m_ui->fromField->setFocus();
        Prompts().Warning(this, QStringLiteral("Please, select a \"From Date\" that is before \"To Date\""));
        return false;
    }
    const int tab = m_ui->tabs->currentIndex();
    const std::vector<TBodyGraph> graphs = BodyGraphsOfTab(tab);
    // With no row selected (-1), the tab's first graph is drawn.
    const int row = std::max(0, ListOf(tab)->currentRow());
    m_data =
        BuildBodyGraph(graphs[size_t(row)], from, to, Configurator().MetricSystem(), Configurator().EnergySystem());
    // The period is kept for ResetZoom.
    m_from = from;
    m_to = to;

    QChart *chart = Chart();
    ResetDayChart(chart, m_data.Title, from, to, m_data.AxisTitle);

    // top starts at 0 and never goes below it, while bottom takes the first value and then follows
    // the data: values 80 and 82 give top 82 and bottom 80.
    double top = 0;
    double bottom = 0;
    bool anyValue = false;
    const auto attach = [chart](QAbstractSeries *s) { AddDaySeries(chart, s); };
    for (const TGraphSeries &line : m_data.Lines) {
        auto *s = new QLineSeries;
        s->setName(line.Title);
        for (const TGraphPoint &p : line.Points) {
            s->append(DayAxisValue(p.Day), p.Value);
            top = std::max(top, p.Value);
            bottom = anyValue ? std::min(bottom, p.Value) : p.Value;
            anyValue = true;
        }
        // A single day still shows.
        s->setPointsVisible(line.Points.size() < 40);
        if (line.Title == u"Trend Weight") {
            QPen pen = s->pen();
            pen.setWidth(3);
            s->setPen(pen);
        }
        attach(s);
    }
    bool firstArrow = true;
    // Each goal arrow is a dashed purple line between two points. All of them are named "Goal
    // Weight", but only the first keeps its legend marker, so the legend lists the goal once.
    for (const TGraphArrow &a : m_data.Arrows) {
        auto *s = new QLineSeries;
        s->setName(QStringLiteral("Goal Weight"));
        s->append(DayAxisValue(a.From.Day), a.From.Value);
        s->append(DayAxisValue(a.To.Day), a.To.Value);
        s->setPointsVisible(true);
        QPen pen(QColor(0x80, 0x00, 0x80));
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        s->setPen(pen);
        top = std::max({top, a.From.Value, a.To.Value});
        attach(s);
        if (!firstArrow)
            chart->legend()->markers(s).first()->setVisible(false);
        firstArrow = false;
    }
    // There is one area series per colour class, so the legend has one entry per recovery class
    // present; a bar whose colour matches no class is not drawn.
    for (const TBarClass &c : BarClasses) {
        auto *upper = new QLineSeries;
        for (const TGraphPoint &b : m_data.Bars) {
            if (b.Rgb != c.Rgb)
                continue;
            // Each bar is outlined from 0 up to its value and is 2 × 0.35 = 0.7 days wide, centred
            // on its day. Bars of one class are joined along the baseline into one series.
            const qreal left = DayAxisValue(b.Day - BarHalfWidth);
            const qreal right = DayAxisValue(b.Day + BarHalfWidth);
            *upper << QPointF(left, 0) << QPointF(left, b.Value) << QPointF(right, b.Value) << QPointF(right, 0);
            top = std::max(top, b.Value);
        }
        // A class with no bars gets no series and so no legend entry.
        if (upper->count() == 0) {
            delete upper;
            continue;
        }
        auto *area = new QAreaSeries(upper);
        upper->setParent(area); // an area series does not own its line
        area->setName(QString::fromLatin1(c.Name));
        area->setColor(QColor::fromRgb(QRgb(c.Rgb)));
        area->setBorderColor(QColor(Qt::darkGray));
        attach(area);
    }
    // Without AxisFromData, the axis runs from 0 to 10% above the highest value: 4.5 gives 4.95.
    // With nothing above 0, it runs from 0 to 1.
    m_top = top > 0 ? top * 1.1 : 1;
    // Bodyweights and learned values lie far above 0: the axis starts below
    // the lowest value (never below 0), so that day-to-day changes show.
    m_bottom = 0;
    // For example, values from 78 to 80 give a span of 2, a bottom of 76 and a top of 80.5. A flat
    // series uses a span of 1, so values all at 80 give 79 to 80.25.
    if (m_data.AxisFromData && anyValue) {
        const double span = std::max(top - bottom, 1.0);
        m_bottom = std::max(0.0, bottom - span);
        m_top = top + 0.25 * span;
    }
    // The new range is applied at once, replacing any zoom left from the previous graph.
    ResetZoom();
    return true;
}

void GraphsWindow::ZoomIn()
{
    // ZoomOut's 0.8 does not undo ZoomIn's 1.2 (1.2 × 0.8 = 0.96), so only ResetZoom returns to
    // the drawn range.
    Chart()->zoom(1.2);
}

void GraphsWindow::ZoomOut()
{
    Chart()->zoom(0.8);
}

void GraphsWindow::ResetZoom()
{
    // Before any graph is drawn, this shows the members' starting values: day 0 to day 0 and 0 to
    // 1.
    ShowDayRange(Chart(), m_from, m_to, m_bottom, m_top);
}

void GraphsWindow::PrintGraph()
{
    PrintChart(this, m_ui->chartView);
}

} // namespace korvane::ui
