// The date field of every screen: free-form typing, the long date form, and
// a drop-down month calendar.
#pragma once

#include <QLineEdit>

namespace korvane::ui {

class TMyCalendar;

class TMyDate : public QLineEdit
{
    Q_OBJECT

public:
    /** A field showing today in the long form. */
    explicit TMyDate(QWidget *parent = nullptr);
    ~TMyDate() override;

    /** Shows a date (a day number) in the long form; the screen is not notified. */
    void SetDate(double D);
    /** The date the field shows (today when its text is not a date). */
    double Date() const;

    /** The dropped-down calendar, or none before the first drop-down. */
    TMyCalendar *Calendar() const { return m_calendar; }
    /** Reads the field as leaving it or pressing Enter does. */
    void ReadField();
    /** Drops the calendar down. */
    void DropDown();

Q_SIGNALS:
    /** The field's date changed (or was confirmed before a calendar existed). */
    void UserOnDateChange();

private:
    void OnCalendarSelect();
    void OnCalendarHidden();
    void ShowLong(double D);

    TMyCalendar *m_calendar = nullptr;
};

} // namespace korvane::ui
