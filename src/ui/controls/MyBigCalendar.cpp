#include "MyBigCalendar.h"

#include <QHeaderView>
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
    if (m_marker && date.month() == monthShown()) {
        painter->save();
        m_marker(painter, rect, date);
        painter->restore();
    }
}

} // namespace korvane::ui
