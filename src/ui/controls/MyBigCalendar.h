// The main window's month calendar: a day grid whose cells the owner marks
// (phases, weigh-ins, workouts...), moved by previous- and next-month buttons.
// From the keyboard: the arrows move the day, Page Up and Page Down the
// month, Home goes to today, Return chooses the day.
#pragma once

#include <QCalendarWidget>

#include <functional>

namespace korvane::ui {

class MyBigCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    /** Draws the marks of one day into its cell. */
    using DayMarker = std::function<void(QPainter *painter, const QRect &cell, QDate day)>;

    explicit MyBigCalendar(QWidget *parent = nullptr);

    void SetDayMarker(DayMarker marker);
    /** Repaints every cell (after records that carry marks changed). */
    void RepaintMarks();
    void PreviousMonth();
    void NextMonth();

Q_SIGNALS:
    /** Return on a day: the day's main screen opens. */
    void DayChosen(QDate day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    DayMarker m_marker;
};

} // namespace korvane::ui
