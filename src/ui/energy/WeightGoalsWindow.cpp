/*
 * Sets a body-weight goal and shows the resulting plan as a dated arrow chart with a text
 * description. The goals model is built for the logged-in user and holds the goal type, target
 * weight and target date. CopyToModel and CheckTarget move the form into it and check it; then
 * Calculate recomputes the plan, or Adopt keeps it and the window closes. ShowPlan redraws the
 * chart from the model's plan, and PlaceArrowHead puts a separate triangle at the arrow's tip
 * whenever the plot area changes.
 */
#include "WeightGoalsWindow.h"

#include "BodyChart.h"
#include "ui_WeightGoalsWindow.h"

#include "core/energy/EnergyUser.h"
#include "core/energy/WeightStat.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/ChartViews.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsPolygonItem>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace korvane::ui {

namespace {

constexpr int GoalsHelpTopic = 77;
// One colour serves the shaft and the head, so they read as one arrow.
const QColor ArrowColour(0x80, 0x00, 0x80);

} // namespace

WeightGoalsWindow::WeightGoalsWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::WeightGoalsWindow>()),
      m_model(EnergyUser().UName)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, GoalsHelpTopic);
    QFont headingFont = m_ui->heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    m_ui->heading->setFont(headingFont);
    m_ui->goal->addItems(TWeightGoalsModel::GoalItems());
    // Typed target weights are held to the body-weight range.
    m_ui->targetWeight->Core().MinWeight = MinBodyWeight;
    m_ui->targetWeight->Core().MaxWeight = MaxBodyWeight;
    // The '&' mnemonic marker is removed from the label text used as the accessible name.
    m_ui->targetWeight->lineEdit()->setAccessibleName(m_ui->targetWeightLabel->text().remove(u'&'));
    // Enter works the plan out; adopting it is its own command (Alt+A).
    m_ui->calculateButton->setDefault(true);
    // Not auto-default, so Enter keeps going to the calculate button even when the adopt button
    // has focus.
    m_ui->adoptButton->setAutoDefault(false);

    auto *chart = new QChart;
    chart->legend()->hide();
    // Room on the right for the last date label, which is centred on its tick.
    chart->setMargins(QMargins(4, 4, 30, 4));
    SetOwnChart(m_ui->chartView, chart);
    m_ui->chartView->setRenderHint(QPainter::Antialiasing);
    m_ui->chartView->setFocusPolicy(Qt::NoFocus);
    // The head is a graphics item owned by the chart, drawn above the series by its z value.
    m_arrowHead = new QGraphicsPolygonItem(chart);
    m_arrowHead->setBrush(ArrowColour);
    m_arrowHead->setPen(Qt::NoPen);
    m_arrowHead->setZValue(10);
    // The head's position depends on the plot geometry, so it is placed again whenever the plot
    // area changes.
    connect(chart, &QChart::plotAreaChanged, this, &WeightGoalsWindow::PlaceArrowHead);

    connect(m_ui->goal, &QComboBox::activated, this, [this](int index) {
        // The combo index is cast to the goal type, so GoalItems must list the goals in the enum's
        // order.
        m_model.Goal = TWeightGoalType(index);
        ShowGoal();
    });
    // The field checks its own text first; a valid weight then picks gain or lose.
    connect(m_ui->targetWeight->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // !(w > 0) also turns away NaN, which a plain w <= 0 would let through.
        if (!m_model.TargetEnabled() || !(m_ui->targetWeight->Weight() > 0))
            return;
        m_model.TargetWeight = m_ui->targetWeight->Weight();
        m_model.TargetWeightLeft();
        ShowGoal();
    });
    connect(m_ui->calculateButton, &QPushButton::clicked, this, &WeightGoalsWindow::CalculateDiet);
    connect(m_ui->adoptButton, &QPushButton::clicked, this, &WeightGoalsWindow::AdoptGoal);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &WeightGoalsWindow::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(GoalsHelpTopic); });

    // The form starts from the model's stored target, and ShowPlan draws the plan the model
    // already holds.
    m_ui->targetWeight->SetWeight(m_model.TargetWeight);
    m_ui->targetDate->SetDate(m_model.TargetDate);
    ShowGoal();
    ShowPlan();
    m_ui->goal->setFocus();
}

WeightGoalsWindow::~WeightGoalsWindow() = default;

QChart *WeightGoalsWindow::chart() const
{
    return m_ui->chartView->chart();
}

void WeightGoalsWindow::ShowGoal()
{
    m_ui->goal->setCurrentIndex(int(m_model.Goal));
    const bool enabled = m_model.TargetEnabled();
    m_ui->targetWeight->setEnabled(enabled);
    m_ui->targetWeightLabel->setEnabled(enabled);
    m_ui->targetDate->setEnabled(enabled);
    m_ui->targetDateLabel->setEnabled(enabled);
}

void WeightGoalsWindow::CopyToModel()
{
    m_model.Goal = TWeightGoalType(m_ui->goal->currentIndex());
    // ReadField parses the typed text before Date is read, so unfinished typing is counted.
    m_ui->targetDate->ReadField();
    m_model.TargetDate = m_ui->targetDate->Date();
    m_model.TargetWeight = m_ui->targetWeight->Weight();
}

bool WeightGoalsWindow::CheckTarget()
{
    if (!m_model.TargetEnabled())
        return true;
    if (const TGoalCheck check = m_model.CheckTargetDate(); !check.Ok()) {
        Prompts().Warning(this, check.Message);
        // The refused date is replaced by the model's date, and focus goes to the field.
        m_ui->targetDate->SetDate(m_model.TargetDate);
        m_ui->targetDate->setFocus();
        return false;
    }
    if (!m_ui->targetWeight->CheckWeight())
        return false;
    m_model.TargetWeight = m_ui->targetWeight->Weight();
    // A weight the model refuses blocks the action without a warning from this method.
    return m_model.CheckTargetWeight().Ok();
}

void WeightGoalsWindow::CalculateDiet()
{
    CopyToModel();
    if (!CheckTarget())
        return;
    m_model.Calculate();
    ShowGoal();
    ShowPlan();
}

void WeightGoalsWindow::AdoptGoal()
{
    CopyToModel();
    if (!CheckTarget())
        return;
    m_model.Adopt();
    // Adopting closes the dialog as accepted; the button box itself only connects reject.
    accept();
}

void WeightGoalsWindow::ShowPlan()
{
    m_ui->description->setPlainText(m_model.Description());
    const TGoalChart &plan = m_model.Chart();
    QChart *c = chart();
    // Each redraw starts from an empty chart.
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis; // the chart gives up the axes it removes
    }
    c->setTitle(plan.Title);

    auto *x = new QDateTimeAxis;
    x->setTitleText(QStringLiteral("Date"));
    x->setFormat(QStringLiteral("d MMM yyyy"));
    x->setTickCount(5);
    auto *y = new QValueAxis;
    y->setTitleText(QStringLiteral("Bodyweight"));
    // The unit follows every value on the weight axis.
    y->setLabelFormat(QStringLiteral("%.1f") + plan.UnitSuffix);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);

    const TGraphPoint &from = plan.Arrow.From;
    const TGraphPoint &to = plan.Arrow.To;
    auto *line = new QLineSeries;
    line->setName(plan.Title);
    line->append(DayAxisValue(from.Day), from.Value);
    line->append(DayAxisValue(to.Day), to.Value);
    QPen pen(ArrowColour);
    pen.setWidth(3);
    line->setPen(pen);
    c->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);

    // Some room around the arrow; a level arrow still gets a span of weights.
    const double days = std::max(to.Day - from.Day, 1.0);
    // For example, 100 days gives a margin of 8 days, while 10 days gives 0.8, which is raised to
    // 2. min and max keep the range right even if the arrow points back in time.
    const double margin = std::max(2.0, days * 0.08);
    x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(DayAxisValue(std::min(from.Day, to.Day) - margin))),
                QDateTime::fromMSecsSinceEpoch(qint64(DayAxisValue(std::max(from.Day, to.Day) + margin))));
    const double low = std::min(from.Value, to.Value);
    const double high = std::max(from.Value, to.Value);
    // For example, 80 to 75 gives a span of 5 and an axis of 72.5 to 82.5 before nice numbers. A
    // level arrow at 70 gets a span of 2, so 69 to 71.
    const double span = std::max(high - low, 2.0);
    y->setRange(low - span * 0.5, high + span * 0.5);
    y->applyNiceNumbers();
    // Placed here as well, since a new plan need not change the plot area and so may not trigger
    // plotAreaChanged.
    PlaceArrowHead();
}

void WeightGoalsWindow::PlaceArrowHead()
{
    QChart *c = chart();
    const QList<QAbstractSeries *> series = c->series();
    // Before the first layout the plot area is empty, so there is nothing to map the points into.
    if (series.isEmpty() || c->plotArea().isEmpty()) {
        m_arrowHead->hide();
        return;
    }
    const TGraphArrow &arrow = m_model.Chart().Arrow;
    // The first series is the arrow line, the only series ShowPlan adds.
    const QPointF tail = c->mapToPosition(QPointF(DayAxisValue(arrow.From.Day), arrow.From.Value), series.first());
    const QPointF tip = c->mapToPosition(QPointF(DayAxisValue(arrow.To.Day), arrow.To.Value), series.first());
    const double angle = std::atan2(tip.y() - tail.y(), tip.x() - tail.x());
    constexpr double length = 16;
    constexpr double spread = 0.4;
    // The two barb points lie 16 px back along the shaft, turned by ±0.4 rad. For a rightward
    // arrow (angle 0) they sit at tip + (−14.7, ±6.2).
    const QPointF left(tip.x() - length * std::cos(angle - spread), tip.y() - length * std::sin(angle - spread));
    const QPointF right(tip.x() - length * std::cos(angle + spread), tip.y() - length * std::sin(angle + spread));
    m_arrowHead->setPolygon(QPolygonF({tip, left, right}));
    m_arrowHead->show();
}

} // namespace korvane::ui
