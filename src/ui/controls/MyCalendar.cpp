/*
 * Month calendar painted entirely by hand. The selected date is kept as a day number, and the page
 * shown (m_month, m_year) is kept apart from it: browsing moves only the page, and
 * ShowCurrentSelDate moves the page back to the selection. Painting and mouse hit-testing both use
 * the same rectangles, all built from the layout constants. As a pop-up it hides when a day is
 * picked or Escape is pressed. As a static calendar it stays shown, moves with the keys and
 * reports double-clicks through dayActivated. Hiding moves the page back to the selection and
 * emits hidden.
 */
#include "MyCalendar.h"

#include "core/app/Clock.h"
#include "core/app/DateTimeText.h"
#include "core/storage/DayNumber.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace korvane::ui {

namespace {
// sizeHint, the rectangles and the hit tests are all derived from these constants, so changing one
// keeps them in step. The result is 2*4+7*30 = 218 pixels wide and 2*4+26+20+6*22 = 186 high.
constexpr int CellWidth = 30;
constexpr int CellHeight = 22;
constexpr int TitleHeight = 26;
constexpr int HeaderHeight = 20;
constexpr int Margin = 4;
} // namespace

TMyCalendar::TMyCalendar(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      m_selected(Today()),
      m_firstDOW(Configurator().FirstDOW())
{
    // The page starts on the selected date's month.
    ShowCurrentSelDate();
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    resize(sizeHint());
}

QSize TMyCalendar::sizeHint() const
{
    return QSize(2 * Margin + 7 * CellWidth, 2 * Margin + TitleHeight + HeaderHeight + 6 * CellHeight);
}

void TMyCalendar::ShowCurrentSelDate()
{
    const QDate d = DayNumberToDate(m_selected);
    m_month = d.month();
    m_year = d.year();
}

void TMyCalendar::SetSelectedDate(double D)
{
    // Selecting the same day number again emits nothing and does not repaint.
    if (D == m_selected)
        return;
    m_selected = D;
    ShowCurrentSelDate();
    Q_EMIT OnSelectDate();
    update();
}

void TMyCalendar::SetShownMonth(int M)
{
    // A month outside 1-12 is ignored; the year setter accepts any value.
    if (M != m_month && M >= 1 && M <= 12) {
        m_month = M;
        update();
    }
}

void TMyCalendar::SetShownYear(int Y)
{
    if (Y != m_year) {
        m_year = Y;
        update();
    }
}

void TMyCalendar::SetFirstDOW(TWeekDays W)
{
    if (W != m_firstDOW) {
        m_firstDOW = W;
        update();
    }
}

void TMyCalendar::SetStaticCalendar(bool B)
{
    // Turning static on shows a hidden calendar; turning it off does not hide one.
    m_static = B;
    if (B && isHidden())
        show();
}

void TMyCalendar::ShowPreviousMonth()
{
    // The page wraps across years, e.g. January 2015 becomes December 2014. The selection is
    // unchanged.
    if (m_month == 1) {
        m_month = 12;
        --m_year;
    } else {
        --m_month;
    }
    update();
}

void TMyCalendar::ShowNextMonth()
{
    if (m_month == 12) {
        m_month = 1;
        ++m_year;
    } else {
        ++m_month;
    }
    update();
}

QString TMyCalendar::TitleText() const
{
    return LongMonthName(m_month) + QStringLiteral(", ") + QString::number(m_year);
}

QStringList TMyCalendar::HeaderLetters() const
{
    // The list starts on Monday, and m_firstDOW rotates it: with int(m_firstDOW) equal to 6 the
    // header reads S M T W T F S.
    static const QStringList letters = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                                        QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S"),
                                        QStringLiteral("S")};
    QStringList header;
    for (int i = 0; i < 7; ++i)
        header << letters[(int(m_firstDOW) + i) % 7];
    return header;
}

int TMyCalendar::FirstColumn() const
{
    // Example: 1 March 2015 is a Sunday, so dayOfWeek is 7 and weekday is 6. With a first-day
    // value of 0 it lands in column 6; with 6 it lands in column 0.
    const int weekday = QDate(m_year, m_month, 1).dayOfWeek() - 1; // 0 Monday .. 6 Sunday
    return (weekday - int(m_firstDOW) + 7) % 7;
}

int TMyCalendar::DayAt(int row, int column) const
{
    // Cells are numbered row by row. With FirstColumn 6, cell (0,6) gives 0+6-6+1 = 1 and cell
    // (1,0) gives 7-6+1 = 2. Six rows (42 cells) hold even a 31-day month starting in column 6,
    // since 6+31 = 37.
    const int day = row * 7 + column - FirstColumn() + 1;
    return day >= 1 && day <= QDate(m_year, m_month, 1).daysInMonth() ? day : 0;
}

void TMyCalendar::PickDay(int day)
{
    // A day outside the shown month is ignored. Picking hides a pop-up even when the day is
    // already selected, in which case no OnSelectDate is emitted.
    if (day < 1 || day > QDate(m_year, m_month, 1).daysInMonth())
        return;
    SetSelectedDate(DateToDayNumber(QDate(m_year, m_month, day)));
    if (!m_static)
        hide();
}

QRect TMyCalendar::TitleRect() const
{
    return QRect(Margin, Margin, 7 * CellWidth, TitleHeight);
}

QRect TMyCalendar::LeftArrowRect() const
{
    return QRect(Margin, Margin, TitleHeight, TitleHeight);
}

QRect TMyCalendar::RightArrowRect() const
{
    // The arrows are squares at the two ends of the title row, inside TitleRect.
    return QRect(Margin + 7 * CellWidth - TitleHeight, Margin, TitleHeight, TitleHeight);
}

QRect TMyCalendar::CellRect(int row, int column) const
{
    return QRect(Margin + column * CellWidth, Margin + TitleHeight + HeaderHeight + row * CellHeight, CellWidth,
                 CellHeight);
}

void TMyCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    // The frame shows where the keyboard works.
    p.setPen(hasFocus() ? palette().highlight().color() : palette().mid().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().text().color());
    p.drawText(TitleRect(), Qt::AlignCenter, TitleText());

    // Draws a hover highlight and then a filled triangle pointing left or right. The brush is
    // reset afterwards so later drawing is not filled.
    auto arrow = [&](const QRect &r, bool left, bool hover) {
        if (hover)
            p.fillRect(r.adjusted(2, 2, -2, -2), QColor(0xCC, 0xE4, 0xF7));
        const QPoint c = r.center();
        QPolygon tri;
        if (left)
            tri << QPoint(c.x() + 4, c.y() - 6) << QPoint(c.x() - 4, c.y()) << QPoint(c.x() + 4, c.y() + 6);
        else
            tri << QPoint(c.x() - 4, c.y() - 6) << QPoint(c.x() + 4, c.y()) << QPoint(c.x() - 4, c.y() + 6);
        p.setBrush(palette().text());
        p.drawPolygon(tri);
        p.setBrush(Qt::NoBrush);
    };
    arrow(LeftArrowRect(), true, m_hoverArrow == -1);
    arrow(RightArrowRect(), false, m_hoverArrow == 1);

    const QStringList header = HeaderLetters();
    for (int c = 0; c < 7; ++c)
        p.drawText(QRect(Margin + c * CellWidth, Margin + TitleHeight, CellWidth, HeaderHeight), Qt::AlignCenter,
                   header[c]);

    const QDate selected = DayNumberToDate(m_selected);
    // The selection is highlighted only while the page shows its month.
    const bool selectedShown = selected.month() == m_month && selected.year() == m_year;
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            const int day = DayAt(row, col);
            if (!day)
                continue;
            const QRect cell = CellRect(row, col);
            if (selectedShown && day == selected.day()) {
                p.fillRect(cell.adjusted(1, 1, -1, -1), QColor(0x6C, 0xA6, 0xE0));
                p.setFont(bold);
                p.setPen(Qt::white);
            } else {
                // The font and pen are reset for each cell because the selected cell switches to
                // bold white.
                p.setFont(font());
                p.setPen(palette().text().color());
            }
            p.drawText(cell, Qt::AlignCenter, QString::number(day));
        }
    }
}

void TMyCalendar::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A click outside both arrows and every day cell does nothing.
    if (LeftArrowRect().contains(at)) {
        ShowPreviousMonth();
        return;
    }
    if (RightArrowRect().contains(at)) {
        ShowNextMonth();
        return;
    }
    if (const int day = DayUnder(at))
        PickDay(day);
}

// Checks all 42 cells. Points in the margin, title or header, and empty cells, give 0.
int TMyCalendar::DayUnder(const QPoint &at) const
{
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            if (CellRect(row, col).contains(at))
                return DayAt(row, col);
        }
    }
    return 0;
}

void TMyCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int day = DayUnder(event->position().toPoint());
    // In a pop-up, or on an empty cell, a double-click is handled as a single press. On a static
    // calendar the pick comes first, so OnSelectDate (if the day changed) comes before
    // dayActivated.
    if (!day || !m_static) {
        mousePressEvent(event);
        return;
    }
    PickDay(day);
    Q_EMIT dayActivated();
}

void TMyCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The values are -1 for the left arrow, 1 for the right arrow and 0 for neither. Mouse
    // tracking sends every move, so the widget repaints only when this value changes.
    const int hover = LeftArrowRect().contains(at) ? -1 : RightArrowRect().contains(at) ? 1 : 0;
    if (hover != m_hoverArrow) {
        m_hoverArrow = hover;
        update();
    }
}

void TMyCalendar::leaveEvent(QEvent *)
{
    // Clears the arrow highlight when the pointer leaves the widget.
    if (m_hoverArrow) {
        m_hoverArrow = 0;
        update();
    }
}

void TMyCalendar::keyPressEvent(QKeyEvent *event)
{
    // Escape only hides a pop-up; hideEvent then resyncs the page and emits hidden.
    if (!m_static && event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    // A calendar standing on a screen is worked from the keyboard too: the
    // arrows move the selection a day or a week, Page Up and Page Down a
    // month. Enter is left to the screen (its default button).
    if (m_static && event->modifiers() == Qt::NoModifier) {
        // For any other key, next stays invalid and the key goes to QWidget. QDate::addMonths
        // clamps to the month's end, so 31 January plus a month gives the last day of February.
        // SetSelectedDate also turns the page.
        const QDate selected = DayNumberToDate(m_selected);
        QDate next;
        switch (event->key()) {
        case Qt::Key_Left: next = selected.addDays(-1); break;
        case Qt::Key_Right: next = selected.addDays(1); break;
        case Qt::Key_Up: next = selected.addDays(-7); break;
        case Qt::Key_Down: next = selected.addDays(7); break;
        case Qt::Key_PageUp: next = selected.addMonths(-1); break;
        case Qt::Key_PageDown: next = selected.addMonths(1); break;
        default: break;
        }
        if (next.isValid()) {
            SetSelectedDate(DateToDayNumber(next));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TMyCalendar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Any browsing done without a pick is undone, so the next show opens on the selected month.
    ShowCurrentSelDate();
    Q_EMIT hidden();
}

} // namespace korvane::ui
