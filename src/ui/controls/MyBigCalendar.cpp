/*
 * Month calendar built on QCalendarWidget. The constructor installs the widget as an event filter
 * on the calendar's inner table view, so eventFilter sees key presses before the grid does. Page
 * Up and Page Down go to the month methods, Home goes to today, and Return emits DayChosen.
 * paintCell draws the stock cell and then lets the owner's DayMarker draw over it. SetDayMarker
 * and RepaintMarks repaint the view's viewport, because the cells are painted there.
 */
#include "MyBigCalendar.h"

#include "core/app/Clock.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

namespace korvane::ui {

MyBigCalendar::MyBigCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setMinimumSize(420, 300);
    // The day names take one line; the weeks share the rest of the height.
    if (auto *view = findChild<QTableView *>()) {
        QHeaderView *rows = view->verticalHeader();
        rows->setSectionResizeMode(0, QHeaderView::Fixed);
        rows->resizeSection(0, fontMetrics().height() + 10);
        view->setAccessibleName(QStringLiteral("Calendar"));
        view->installEventFilter(this);
    }
    setAccessibleName(QStringLiteral("Calendar"));
}

bool MyBigCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QCalendarWidget::eventFilter(watched, event);
    // The arrows move the day (the grid's own keys); the rest is the program's.
    const auto *key = static_cast<QKeyEvent *>(event);
    // Any Ctrl, Alt or Meta combination goes to the default handling, so window shortcuts still
    // pass through.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QCalendarWidget::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_PageUp: PreviousMonth(); return true;
    case Qt::Key_PageDown: NextMonth(); return true;
    case Qt::Key_Home:
        setSelectedDate(TodayDate());
        // Both steps are needed: the first selects today, the second turns the page to today's
        // month.
        setCurrentPage(TodayDate().year(), TodayDate().month());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: Q_EMIT DayChosen(selectedDate()); return true;
    default: return QCalendarWidget::eventFilter(watched, event);
    }
}

void MyBigCalendar::SetDayMarker(DayMarker marker)
{
    m_marker = std::move(marker);
    RepaintMarks();
}

void MyBigCalendar::RepaintMarks()
{
    if (auto *view = findChild<QTableView *>())
        view->viewport()->update();
    update();
}

void MyBigCalendar::PreviousMonth()
{
    // The target month comes from the page shown, not from the selected date. The day is then
    // clamped to the target's length: on page March 2024 with 31 March selected, the result is 29
    // February 2024.
    const QDate shown(yearShown(), monthShown(), 1);
    const QDate target = shown.addMonths(-1);
    setCurrentPage(target.year(), target.month());
    const QDate day = selectedDate();
    setSelectedDate(QDate(target.year(), target.month(), std::min(day.day(), target.daysInMonth())));
}

void MyBigCalendar::NextMonth()
{
    const QDate shown(yearShown(), monthShown(), 1);
    const QDate target = shown.addMonths(1);
    setCurrentPage(target.year(), target.month());
    const QDate day = selectedDate();
    setSelectedDate(QDate(target.year(), target.month(), std::min(day.day(), target.daysInMonth())));
}

void MyBigCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    // Leading and trailing days of the neighbouring months stay unmarked. save/restore keeps the
    // marker's pen and brush changes out of the other cells.
    if (m_marker && date.month() == monthShown()) {
        painter->save();
        m_marker(painter, rect, date);
        painter->restore();
    }
}

} // namespace korvane::ui
