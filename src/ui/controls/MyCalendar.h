// A small month calendar: the drop-down of date fields, or standing on a
// screen by itself.
#pragma once

#include "core/app/Configurator.h"

#include <QWidget>

namespace korvane::ui {

class TMyCalendar : public QWidget
{
    Q_OBJECT

public:
    /** A calendar showing today, its first column taken from the current settings. */
    explicit TMyCalendar(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    double SelectedDate() const { return m_selected; }
    int ShownMonth() const { return m_month; }
    int ShownYear() const { return m_year; }
    TWeekDays FirstDOW() const { return m_firstDOW; }
    bool StaticCalendar() const { return m_static; }

    /** Selects a day (a day number); a different one is shown and announced. */
    void SetSelectedDate(double D);
    void SetShownMonth(int M);
    void SetShownYear(int Y);
    void SetFirstDOW(TWeekDays W);
    void SetStaticCalendar(bool B);
    void ShowPreviousMonth();
    void ShowNextMonth();

    /** The title bar text: "March, 2015". */
    QString TitleText() const;
    /** The one-letter weekday names in column order. */
    QStringList HeaderLetters() const;
    /** The day shown in a grid cell (row 0-5, column 0-6), or 0 for an empty cell. */
    int DayAt(int row, int column) const;
    /** Picks a day as a click on its cell does. */
    void PickDay(int day);

    QSize sizeHint() const override;

Q_SIGNALS:
    /** SelectedDate changed. */
    void OnSelectDate();
    /** The calendar was hidden (a drop-down closed). */
    void hidden();
    /** A day of a static calendar was double-clicked: chosen and confirmed at once. */
    void dayActivated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRect TitleRect() const;
    QRect LeftArrowRect() const;
    QRect RightArrowRect() const;
    QRect CellRect(int row, int column) const;
    int FirstColumn() const;
    void ShowCurrentSelDate();
    /** The day of the shown month under @p at, or 0. */
    int DayUnder(const QPoint &at) const;

    double m_selected = 0;
    int m_month = 1;
    int m_year = 2000;
    TWeekDays m_firstDOW = Monday;
    bool m_static = false;
    int m_hoverArrow = 0; // -1 left, 1 right
};

} // namespace korvane::ui
