/*
 * Shows one day's energy balance minute by minute, from the meals' digestion times, the wake-up
 * time and a chosen starting balance at midnight. LoadDay reads the day's food log through the
 * injected loader, fills the meal grid and the wake field, and disables the inputs when there is
 * no log. Calculate checks the grid, builds a TFluctuationInput, simulates the balance and redraws
 * the chart and the two extreme labels. m_filling keeps the form's own fill-in of the wake time
 * from counting as a user change, and m_wakeChanged decides whether the wake time is stored when
 * the date changes or OK is pressed.
 */
#include "FluctuationsWindow.h"

#include "ui/controls/TabOrder.h"

#include "BodyChart.h"
#include "ui_FluctuationsWindow.h"

#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/energy/EnergyModel.h"
#include "core/nutrition/FoodData.h"
#include "core/storage/DayNumber.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/CellEditing.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/ChartViews.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 32;

// Turns a count of minutes into a fraction of a day, in the same units as the day numbers; for
// example, k minutes after m_day is m_day + k / MinutesPerDay.
constexpr double MinutesToDays = 1.0 / MinutesPerDay;

bool Kilojoules()
{
    // The setting is read on each call, so the unit follows the current configuration.
    return Configurator().EnergySystem() == eKJ;
}

/** "Highest Energy Balance = +512 cal  at 13:01". */
QString ExtremeText(const QString &Which, double Day, const TMinuteBalance &Bal, int Minute)
{
    // Balances are kept in kcal and are multiplied by KJPerKcal only for display, when the energy
    // system is kilojoules.
    const double value = Bal[size_t(Minute)] * (Kilojoules() ? KJPerKcal : 1);
    // The time shown is the end of the extreme's minute: index 780 is shown as 781 minutes into
    // the day.
    return QStringLiteral("%1 Energy Balance = %2%3  at %4")
        .arg(Which, SignedText(FormatUserNumber(value, 0)),
             Kilojoules() ? QStringLiteral(" kj") : QStringLiteral(" cal"),
             FormatTimeOfDay(Day + (Minute + 1) * MinutesToDays));
}

} // namespace

FluctuationsWindow::FluctuationsWindow(double Day, TLoadLog Load, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::FluctuationsWindow>()),
      m_load(std::move(Load))
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // The wake field follows the configured clock, either 24-hour or 12-hour with AM/PM.
    m_ui->wakeField->setDisplayFormat(Configurator().TimeFormat() == hr24 ? QStringLiteral("HH:mm")
                                                                          : QStringLiteral("h:mm AP"));
    m_ui->mealGrid->setColumnCount(2);
    m_ui->mealGrid->setHorizontalHeaderLabels({QStringLiteral("Meal"), QStringLiteral("*DT(mins)")});
    m_ui->mealGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_ui->mealGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_ui->mealGrid->verticalHeader()->hide();
    // Every trigger starts editing, but LoadDay makes each caption item read-only, so only the
    // digestion times can be edited.
    m_ui->mealGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_ui->allHours->setAccessibleName(QStringLiteral("Set Digestion Time of All Meals to hours"));

    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    // This one chart is kept for the window's life; Calculate clears it and fills it again rather
    // than creating another.
    SetOwnChart(m_ui->chartView, chart);
    m_ui->chartView->setRenderHint(QPainter::Antialiasing);

    connect(m_ui->allHours, &QSpinBox::valueChanged, this, &FluctuationsWindow::SetAllDigestionTimes);
    // Only a change made by the user marks the wake time for storing, because LoadDay's setTime
    // runs with m_filling set.
    connect(m_ui->wakeField, &QTimeEdit::timeChanged, this, [this] {
        if (!m_filling)
            m_wakeChanged = true;
    });
    connect(m_ui->dateField, &TMyDate::UserOnDateChange, this, &FluctuationsWindow::OnDateChanged);
    connect(m_ui->calculateButton, &QPushButton::clicked, this, &FluctuationsWindow::Calculate);
    connect(m_ui->printButton, &QPushButton::clicked, this, &FluctuationsWindow::PrintGraph);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &FluctuationsWindow::accept);
    PutButtonsLast(m_ui->buttons);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // The field and m_day start on the same day; LoadDay is called directly here, not through
    // OnDateChanged.
    m_ui->dateField->SetDate(Day);
    LoadDay(Day);
}

FluctuationsWindow::~FluctuationsWindow() = default;

void FluctuationsWindow::LoadDay(double Day)
{
    // m_day is the value OnDateChanged compares with, and the day the wake time is stored for.
    m_day = DayOf(Day);
    m_filling = true;
    const std::unique_ptr<TDaysMeals> log = m_load(m_day);
    m_hasLog = log != nullptr;
    // Each meal starts with the hours spin box's value in minutes; for example, 3 hours gives 180.
    // With no log, the grid is emptied.
    m_meals = log ? FluctuationMeals(*log, m_ui->allHours->value() * 60) : std::vector<TFluctuationMeal>{};
    // Without a log, every input in this list is disabled, so choosing another date is the only
    // way on.
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->calculateButton, m_ui->wakeField, m_ui->mealGrid,
                                                       m_ui->allHours, m_ui->printButton})
        w->setEnabled(m_hasLog);
    // The last chart and its extremes are hidden, so they never appear beside another day's meals.
    m_ui->chartView->setVisible(false);
    m_ui->highestLabel->clear();
    m_ui->lowestLabel->clear();
    m_ui->mealGrid->setRowCount(int(m_meals.size()));
    for (size_t i = 0; i < m_meals.size(); ++i) {
        auto *caption = new QTableWidgetItem(m_meals[i].Caption);
        caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
        m_ui->mealGrid->setItem(int(i), 0, caption);
        m_ui->mealGrid->setItem(int(i), 1, new QTableWidgetItem(QString::number(m_meals[i].DigestionMinutes)));
    }
    // The wake field shows the wake-up time stored for the day.
    m_ui->wakeField->setTime(DayNumberToTime(WakeUpTimeOn(m_day)));
    // A newly loaded day starts with no pending wake-time change.
    m_wakeChanged = false;
    m_filling = false;
    // The warning comes after filling, so the emptied form is already behind it.
    if (!m_hasLog)
        Prompts().Warning(
            this,
            QStringLiteral("You have logged no food for %1! Please select another date").arg(FormatDateLong(m_day)));
}

void FluctuationsWindow::SetAllDigestionTimes(int Hours)
{
    // Zero hours becomes 1 minute, not 0: 0 gives 1 and 2 gives 120. Only the grid text changes
    // here; m_meals takes the values when Calculate reads the grid.
    const int minutes = Hours == 0 ? 1 : Hours * 60;
    for (int r = 0; r < m_ui->mealGrid->rowCount(); ++r)
        m_ui->mealGrid->item(r, 1)->setText(QString::number(minutes));
}

bool FluctuationsWindow::Calculate()
{
    // A cell still being edited is committed first, so its typed text is read below.
    CommitTypedCells(this);
    // There is no message here, because LoadDay already warned about the missing log.
    if (!m_hasLog)
        return false;
    for (int r = 0; r < m_ui->mealGrid->rowCount(); ++r) {
        bool ok = false;
        const int minutes = m_ui->mealGrid->item(r, 1)->text().trimmed().toInt(&ok);
        // Whole numbers from 0 to MinutesPerDay are accepted. The first bad row stops the
        // calculation and gets the focus, so the user lands on the cell to correct.
        if (!ok || minutes < 0 || minutes > MinutesPerDay) {
            Prompts().Warning(this, QStringLiteral("Invalid Digestion Time!"));
            m_ui->mealGrid->setFocus();
            m_ui->mealGrid->setCurrentCell(r, 1);
            return false;
        }
        // A time of 0 is accepted but stored as 1 minute, the same as SetAllDigestionTimes does
        // for 0 hours.
        m_meals[size_t(r)].DigestionMinutes = std::max(1, minutes);
    }
    CheckWeightDrift();
    TFluctuationInput in;
    // The day's resting rate and activity rate are filled in through the two out parameters.
    FluctuationRates(m_day, in.RMR, in.AC);
    const QTime wake = m_ui->wakeField->time();
    // This is the number of minutes since midnight: 7:30 gives 450. A wake-up later than
    // LatestWakeUpMinute is refused before any simulation.
    in.WakeUpMinute = wake.hour() * 60 + wake.minute();
    if (in.WakeUpMinute > LatestWakeUpMinute) {
        Prompts().Warning(this, QStringLiteral("Wake up time is too late during the day to calculate properly daily "
                                               "energy balance fluctuations."));
        return false;
    }
    // The radio buttons choose the balance the day starts with; HalfPrevious applies when neither
    // Previous nor Zero is checked.
    const TMidnightStart start = m_ui->previous->isChecked() ? TMidnightStart::Previous
                                 : m_ui->zero->isChecked()   ? TMidnightStart::Zero
                                                             : TMidnightStart::HalfPrevious;
    in.MidnightBalance = MidnightBalance(m_day, start);
    in.Meals = m_meals;
    in.Exercise = FluctuationExercise(m_day);
    // m_balance holds one kcal value per minute of the day, and Balance() returns it.
    m_balance = SimulateBalance(in);

    const double factor = Kilojoules() ? KJPerKcal : 1;
    QChart *chart = m_ui->chartView->chart();
    // Series and axes are removed each time, so recalculating never stacks lines or axes.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis; // the chart gives up the axes it removes
    }
    chart->setTitle(QStringLiteral("Daily Energy Balance Fluctuations ") + FormatDateShort(m_day));
    auto *x = new QDateTimeAxis;
    x->setTitleText(QStringLiteral("Time of day"));
    x->setFormat(Configurator().TimeFormat() == hr24 ? QStringLiteral("HH") : QStringLiteral("hAP"));
    // The x range is exactly one day, so 13 ticks fall every 2 hours, including both midnights.
    x->setTickCount(13);
    auto *y = new QValueAxis;
    y->setTitleText(Kilojoules() ? QStringLiteral("Energy balance (kJ)") : QStringLiteral("Energy balance (kcal)"));
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto *line = new QLineSeries;
    line->setName(QStringLiteral("Energy balance"));
    QList<QPointF> points;
    points.reserve(MinutesPerDay);
    // One point is added per minute, with x as that minute's axis time and y converted to the
    // display unit.
    for (int k = 0; k < MinutesPerDay; ++k)
        points.append(QPointF(DayAxisValue(m_day + k * MinutesToDays), m_balance[size_t(k)] * factor));
    line->replace(points);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    // The lowest and highest values are found in kcal and then scaled by the same factor, so the y
    // range fits the plotted points. applyNiceNumbers then widens it to round tick values.
    const auto [low, high] = std::minmax_element(m_balance.begin(), m_balance.end());
    x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(DayAxisValue(m_day))),
                QDateTime::fromMSecsSinceEpoch(qint64(DayAxisValue(m_day + 1))));
    y->setRange(*low * factor, *high * factor);
    y->applyNiceNumbers();
    m_ui->chartView->setVisible(true);

    // Each label shows the balance at the minute FindExtremes picks.
    const TBalanceExtremes ext = FindExtremes(m_balance);
    m_ui->highestLabel->setText(ExtremeText(QStringLiteral("Highest"), m_day, m_balance, ext.HighMinute));
    m_ui->lowestLabel->setText(ExtremeText(QStringLiteral("Lowest"), m_day, m_balance, ext.LowMinute));
    return true;
}

QString FluctuationsWindow::HighestText() const
{
    return m_ui->highestLabel->text();
}

QString FluctuationsWindow::LowestText() const
{
    return m_ui->lowestLabel->text();
}

void FluctuationsWindow::StoreWakeUpIfChanged()
{
    if (!m_wakeChanged)
        return;
    // The time is stored as a fraction of a day: 7:30 is 27000000 ms / 86400000 = 0.3125.
    StoreWakeUpTime(m_day, m_ui->wakeField->time().msecsSinceStartOfDay() / 86400000.0);
    m_wakeChanged = false;
}

void FluctuationsWindow::OnDateChanged()
{
    const double day = DayOf(m_ui->dateField->Date());
    // Choosing the shown day again does nothing, so edited digestion times in the grid are kept.
    if (day == m_day)
        return;
    // The wake time is stored for the day being left, before LoadDay replaces m_day.
    StoreWakeUpIfChanged();
    LoadDay(day);
}

void FluctuationsWindow::PrintGraph()
{
    PrintChart(this, m_ui->chartView);
}

void FluctuationsWindow::accept()
{
    // Rejecting the dialog does not come here, so a changed wake time is stored only by OK or by
    // moving to another date.
    StoreWakeUpIfChanged();
    QDialog::accept();
}

} // namespace korvane::ui
