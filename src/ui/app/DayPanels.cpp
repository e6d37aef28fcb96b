/*
 * Builds the main window's five day panels as a grid of group boxes and fills them from a
 * TDayPanel and its TDayPanelTexts. The constructor creates each value label once and gives it an
 * object name. Show finds those labels again with findChild to set their text and visibility, and
 * Text and Shown read them back the same way. Unit labels and status pictures are kept in members
 * instead, indexed in the order the constructor made them. ZoneScale paints the activity bar with
 * a movable marker.
 */
#include "DayPanels.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvane::ui {

namespace {

// The right-hand "2.5" label is drawn 32 pixels wide and centred on ZoneMarkerRight, so the widget
// needs 16 more pixels to hold the label's right half.
constexpr int ScaleWidth = ZoneMarkerRight + 16;

const QColor Blue(0, 0, 200);
const QColor Red(200, 0, 0);

/** The status pictures: a green tick, a red cross, a grey dash. */
QPixmap StatusPixmap(int status)
{
    // Status 1 draws the tick and 2 the cross. Any other value, including the 3 that Show passes
    // for other judgements, draws the grey dash.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = status == 1 ? QColor(0, 150, 0) : status == 2 ? QColor(200, 0, 0) : QColor(150, 150, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    if (status == 1) {
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12, 5)}));
    } else if (status == 2) {
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else {
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    }
    return pixmap;
}

// A bold label used for captions and column headings; its parent owns it.
QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

ZoneScale::ZoneScale(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Activity scale"));
    setMinimumSize(ScaleWidth, 34);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ZoneScale::sizeHint() const
{
    return {ScaleWidth, 34};
}

void ZoneScale::SetMarker(bool shown, int position)
{
    m_shown = shown;
    m_position = position;
    update();
}

void ZoneScale::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The bar spans ZoneMarkerLeft to ZoneMarkerRight and is 8 pixels tall from y 10, just below
    // the marker's tip.
    const QRect bar(ZoneMarkerLeft, 10, ZoneMarkerRight - ZoneMarkerLeft, 8);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, QColor(220, 60, 40));
    // The yellow stop sits at the active ratio's fraction of the scale range, with red below and
    // green above. If the range were 1.0 to 2.5 and the ratio 1.75, the stop would fall at 0.5,
    // mid-bar.
    gradient.setColorAt((ActiveZoneRatio - ZoneScaleMin) / (ZoneScaleMax - ZoneScaleMin), QColor(240, 200, 40));
    gradient.setColorAt(1, QColor(40, 170, 60));
    p.fillRect(bar, gradient);
    p.setPen(palette().color(QPalette::WindowText));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    p.setFont(small);
    p.drawText(QRect(0, 20, 32, 14), Qt::AlignCenter, QStringLiteral("1.0"));
    p.drawText(QRect(ZoneMarkerRight - 16, 20, 32, 14), Qt::AlignCenter, QStringLiteral("2.5"));
    // This tick marks the active ratio on the bar and is drawn whether or not the day's marker is
    // shown.
    const int active = ZoneMarkerPosition(ActiveZoneRatio);
    p.drawLine(active, 8, active, 20);
    if (m_shown) {
        QPainterPath marker;
        marker.moveTo(m_position, 10);
        marker.lineTo(m_position - 5, 1);
        marker.lineTo(m_position + 5, 1);
        marker.closeSubpath();
        p.fillPath(marker, palette().color(QPalette::WindowText));
    }
}

// Each value label is created through Value with a unique object name that Show, Text and Shown
// look up, so renaming one here means renaming it in Show too.
DayPanels::DayPanels(QWidget *parent) : QWidget(parent)
{
    // The balance panel: caption, then label, value and unit per term.
    m_balance = new QGroupBox(this);
    auto *balance = new QGridLayout(m_balance);
    m_balanceCaption = Caption({}, m_balance);
    balance->addWidget(m_balanceCaption, 0, 0, 1, 3);
    // Order matters. The first six rows' unit labels go into m_units in this order, and Show's
    // six-entry arrays index them directly. Rows 1 and 7 are picked out by number below.
    const struct
    {
        const char *name;
        const char *label;
    } terms[] = {{"Eaten", ""},
                 {"RMR", "Resting Metabolic Rate"},
                 {"TEF", "Thermic Effect of Food"},
                 {"PAL", "Daily Physical Activity"},
                 {"Exercise", "Exercise"},
                 {"TDEE", "Total Daily Expenditure"},
                 {"Balance", ""}};
    int row = 1;
    for (const auto &t : terms) {
        auto *label = new QLabel(QString::fromLatin1(t.label) + u':', m_balance);
        // Value parents the label to this widget, and addWidget moves it into the group box.
        // findChild searches recursively, so the label is still found by name.
        QLabel *value = Value(QString::fromLatin1(t.name), Qt::AlignRight);
        auto *unit = new QLabel(m_balance);
        unit->setObjectName(QString::fromLatin1(t.name) + QStringLiteral("Unit"));
        balance->addWidget(label, row, 0);
        balance->addWidget(value, row, 1);
        balance->addWidget(unit, row, 2);
        if (row == 1)
            m_eatenLabel = label;
        // Row 7, Balance, stays out of m_units. Its unit has its own member because Show controls
        // its visibility separately, and the row is bold and blue.
        if (row == 7) {
            m_balanceLabel = label;
            m_balanceUnit = unit;
            QFont bold = value->font();
            bold.setBold(true);
            value->setFont(bold);
            label->setFont(bold);
            QPalette blue = value->palette();
            blue.setColor(QPalette::WindowText, Blue);
            value->setPalette(blue);
            unit->setPalette(blue);
        } else {
            m_units << unit;
        }
        ++row;
    }
    balance->setColumnStretch(0, 1);

    // The composition panel: grams, share of energy and per bodyweight.
    m_composition = new QGroupBox(this);
    auto *composition = new QGridLayout(m_composition);
    m_compositionCaption = Caption({}, m_composition);
    composition->addWidget(m_compositionCaption, 0, 0, 1, 4);
    // Headings fill row 1, columns 1 to 3. Each nutrient's value names end in its index, e.g.
    // "Percent2" for Carbs in row 4.
    const char *headings[] = {"Grams", "% of Energy", "Per Bodyweight"};
    for (int c = 0; c < 3; ++c)
        composition->addWidget(Caption(QString::fromLatin1(headings[c]), m_composition), 1, c + 1, Qt::AlignRight);
    const char *nutrients[] = {"Protein", "Fats", "Carbs", "Fiber"};
    for (int i = 0; i < 4; ++i) {
        composition->addWidget(new QLabel(QString::fromLatin1(nutrients[i]) + u':', m_composition), i + 2, 0);
        const QString n = QString::number(i);
        composition->addWidget(Value(QStringLiteral("Grams") + n, Qt::AlignRight), i + 2, 1);
        composition->addWidget(Value(QStringLiteral("Percent") + n, Qt::AlignRight), i + 2, 2);
        composition->addWidget(Value(QStringLiteral("PerBodyweight") + n, Qt::AlignRight), i + 2, 3);
    }
    composition->setRowStretch(6, 1);

    // The activity profile.
    m_activity = new QGroupBox(QStringLiteral("Activity Profile"), this);
    auto *activity = new QVBoxLayout(m_activity);
    m_activityCaption = Caption({}, m_activity);
    activity->addWidget(m_activityCaption);
    // This bold font is also reused below for every weight value.
    QLabel *zone = Value(QStringLiteral("Zone"));
    QFont bold = zone->font();
    bold.setBold(true);
    zone->setFont(bold);
    activity->addWidget(zone);
    activity->addWidget(Value(QStringLiteral("ZoneHint")));
    activity->addWidget(Value(QStringLiteral("ZoneBurn")));
    m_scale = new ZoneScale(m_activity);
    activity->addWidget(m_scale, 0, Qt::AlignHCenter);
    activity->addStretch(1);

    // The nutrition plan: diet-composition tasks, then the bodyweight plan.
    auto *plan = new QGroupBox(QStringLiteral("Nutrition Plan"), this);
    auto *planLayout = new QGridLayout(plan);
    planLayout->addWidget(Value(QStringLiteral("GoalHeading")), 0, 0, 1, 2);
    // Pictures 0 to 2 stand beside task rows 1 to 3, and picture 3 stands beside the plan lines in
    // row 4. SetStatus and Status use the same indices.
    for (int i = 0; i < 4; ++i) {
        m_statusPictures[i] = new QLabel(plan);
        m_statusPictures[i]->setFixedSize(16, 16);
    }
    for (int i = 0; i < 3; ++i) {
        QLabel *task = Value(QStringLiteral("Task") + QString::number(i));
        task->setWordWrap(true);
        planLayout->addWidget(m_statusPictures[i], i + 1, 0, Qt::AlignTop);
        planLayout->addWidget(task, i + 1, 1);
    }
    auto *planLines = new QVBoxLayout;
    planLines->setSpacing(0);
    planLines->addWidget(Value(QStringLiteral("Plan1")));
    QLabel *target = Value(QStringLiteral("Plan2"));
    QFont big = target->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    target->setFont(big);
    planLines->addWidget(target);
    QLabel *advice = Value(QStringLiteral("Plan3"));
    advice->setWordWrap(true);
    planLines->addWidget(advice);
    planLayout->addWidget(m_statusPictures[3], 4, 0, Qt::AlignVCenter);
    planLayout->addLayout(planLines, 4, 1);
    planLayout->setColumnStretch(1, 1);
    planLayout->setRowStretch(5, 1);

    // The weight profile.
    auto *weight = new QGroupBox(QStringLiteral("Weight Profile"), this);
    auto *weightLayout = new QGridLayout(weight);
    const struct
    {
        const char *name;
        const char *label;
    } weights[] = {{"LastWeighIn", "Last Weigh In"},
                   {"ProjectedWeight", "Projected Weight"},
                   {"TrendWeight", "Trend Weight"},
                   {"TargetWeight", "Target Weight"},
                   {"TargetDate", "Target Date"},
                   {"Remaining", "Remaining"}};
    // row is reused from the balance loop, where it ended at 8, so it must restart at 0 here.
    row = 0;
    for (const auto &w : weights) {
        weightLayout->addWidget(new QLabel(QString::fromLatin1(w.label) + u':', weight), row, 0);
        QLabel *value = Value(QString::fromLatin1(w.name), Qt::AlignRight);
        value->setFont(bold);
        weightLayout->addWidget(value, row, 1);
        ++row;
    }
    weightLayout->setRowStretch(row, 1);

    // Balance and weight share the top row and composition and activity the middle row, while the
    // plan spans both columns. Rows share height 3:3:2 and columns share width 3:2.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_balance, 0, 0);
    grid->addWidget(weight, 0, 1);
    grid->addWidget(m_composition, 1, 0);
    grid->addWidget(m_activity, 1, 1);
    grid->addWidget(plan, 2, 0, 1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
}

// Values are mouse-selectable so figures can be copied; AlignVCenter is always added to the
// requested horizontal alignment.
QLabel *DayPanels::Value(const QString &name, Qt::Alignment alignment)
{
    auto *label = new QLabel(this);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString DayPanels::Text(const QString &name) const
{
    const auto *label = findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// isHidden reports only an explicit hide, so a label never hidden counts as shown even while the
// panels are off screen. An unknown name counts as not shown.
bool DayPanels::Shown(const QString &name) const
{
    const auto *label = findChild<QLabel *>(name);
    return label && !label->isHidden();
}

// line must be 0 to 3. A zero status hides the picture and keeps its old pixmap, while any other
// value repaints it. Status reads back the stored number.
void DayPanels::SetStatus(int line, int status)
{
    m_status[line] = status;
    m_statusPictures[line]->setVisible(status != 0);
    if (status != 0)
        m_statusPictures[line]->setPixmap(StatusPixmap(status));
}

// Each name passed to set must exist, because set uses whatever findChild returns. p must hold a
// DietTasks entry for each task line in t.
void DayPanels::Show(const TDayPanel &p, const TDayPanelTexts &t)
{
    const auto set = [this](const QString &name, const QString &text, bool shown = true) {
        auto *label = findChild<QLabel *>(name);
        label->setText(text);
        label->setVisible(shown);
    };

    m_balance->setTitle(t.BalanceTitle);
    m_composition->setTitle(t.CompositionTitle);
    m_balanceCaption->setText(t.DayCaption);
    m_compositionCaption->setText(t.DayCaption);
    m_activityCaption->setText(t.ActivityCaption);
    m_eatenLabel->setText(t.EatenLabel + u':');
    m_balanceLabel->setText(t.BalanceLabel + u':');

    // Both arrays follow the constructor's terms order, since index i also selects m_units[i].
    const QString values[] = {t.Eaten, t.RMR, t.TEF, t.PAL, t.Exercise, t.TDEE};
    const char *names[] = {"Eaten", "RMR", "TEF", "PAL", "Exercise", "TDEE"};
    for (int i = 0; i < 6; ++i) {
        set(QString::fromLatin1(names[i]), values[i]);
        // Figures get the energy unit and the placeholders N/A, N/R and Not reported get none. For
        // example, RMR "N/A" leaves its unit blank while Eaten "1800" shows the unit.
        const bool number = values[i] != u"N/A" && values[i] != u"N/R" && values[i] != u"Not reported";
        m_units[i]->setText(number ? t.EnergyUnit : QString());
    }
    set(QStringLiteral("Balance"), t.Balance);
    m_balanceUnit->setText(t.EnergyUnit);
    m_balanceUnit->setVisible(t.BalanceUnitShown);

    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i);
        set(QStringLiteral("Grams") + n, t.Grams[i]);
        set(QStringLiteral("Percent") + n, t.Percent[i]);
        set(QStringLiteral("PerBodyweight") + n, t.PerBodyweight[i]);
    }

    set(QStringLiteral("Zone"), t.Zone);
    set(QStringLiteral("ZoneHint"), t.ZoneHint, t.ZoneHintsShown);
    set(QStringLiteral("ZoneBurn"), t.ZoneBurn, t.ZoneHintsShown);
    // Hiding the marker hides the whole scale, including the bar and its labels.
    m_scale->SetMarker(t.ZoneMarkerShown, t.ZoneMarker);
    m_scale->setVisible(t.ZoneMarkerShown);

    set(QStringLiteral("GoalHeading"), t.GoalHeading);
    for (int i = 0; i < 3; ++i) {
        // Task lines past the texts' count are emptied, hidden and left without a picture; with
        // two lines, Task2 is hidden with status 0.
        const bool shown = i < t.DietTaskLines.size();
        set(QStringLiteral("Task") + QString::number(i), shown ? t.DietTaskLines[i] : QString(), shown);
        int status = 0;
        if (shown) {
            const TGoalJudgement j = p.DietTasks[i].Status;
            // Met gives the tick and not met the cross; any other judgement gives 3, which
            // StatusPixmap draws as the grey dash.
            status = j == gjMet ? 1 : j == gjNotMet ? 2 : 3;
        }
        SetStatus(i, status);
    }
    set(QStringLiteral("Plan1"), p.PlanText.Line1, t.PlanShown);
    set(QStringLiteral("Plan2"), p.PlanText.Line2, t.PlanShown);
    set(QStringLiteral("Plan3"), p.PlanText.Line3, t.PlanShown);
    // The plan lines come from TDayPanel, not the texts. The target line turns red when the target
    // is negative and blue otherwise.
    auto *target = findChild<QLabel *>(QStringLiteral("Plan2"));
    QPalette colour = target->palette();
    colour.setColor(QPalette::WindowText, p.PlanText.TargetNegative ? Red : Blue);
    target->setPalette(colour);
    // The plan picture is hidden with the plan; otherwise it shows a tick when on track and a
    // cross when not.
    SetStatus(3, t.PlanShown ? (p.PlanText.OnTrack ? 1 : 2) : 0);

    set(QStringLiteral("LastWeighIn"), t.LastWeighIn);
    set(QStringLiteral("ProjectedWeight"), t.ProjectedWeight);
    set(QStringLiteral("TrendWeight"), t.TrendWeight);
    set(QStringLiteral("TargetWeight"), t.TargetWeight);
    set(QStringLiteral("TargetDate"), t.TargetDate);
    set(QStringLiteral("Remaining"), t.Remaining);
}

} // namespace korvane::ui
