#include "MyDate.h"

#include "MyCalendar.h"
#include "core/app/Clock.h"
#include "core/app/DateTimeText.h"
#include "core/storage/VarConsts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QStyle>

namespace korvane::ui {

TMyDate::TMyDate(QWidget *parent) : QLineEdit(parent)
{
    setText(FormatDateLong(Today()));
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("Show the calendar (Alt+Down)"));
    drop->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    drop->setShortcutContext(Qt::WidgetShortcut);
    connect(drop, &QAction::triggered, this, &TMyDate::DropDown);
    // The action's button has no text of its own: name it for screen readers.
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        button->setAccessibleName(QStringLiteral("Show calendar"));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // A window that is being hidden (closed or destroyed) takes the focus
        // from its field on the way: that is no leaving of the field to read,
        // and its screen may already be half gone.
        if (isVisible() && !window()->isHidden())
            ReadField();
    });
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("30 September 2026")) + 40);
}

TMyDate::~TMyDate()
{
    delete m_calendar; // a top-level drop-down is not our child
}

void TMyDate::ShowLong(double D)
{
    setText(FormatDateLong(D));
}

void TMyDate::SetDate(double D)
{
    ShowLong(D);
}

double TMyDate::Date() const
{
    try {
        return ParseUserDate(text());
    } catch (const EConvertError &) {
        return m_calendar ? m_calendar->SelectedDate() : Today();
    }
}

void TMyDate::ReadField()
{
    double D = m_calendar ? m_calendar->SelectedDate() : Today();
    try {
        D = ParseUserDate(text());
        ShowLong(D);
        if (!m_calendar)
            Q_EMIT UserOnDateChange();
    } catch (const EConvertError &) {
        QApplication::beep();
        DropDown();
    }
    if (m_calendar)
        m_calendar->SetSelectedDate(D);
}

void TMyDate::DropDown()
{
    if (!m_calendar) {
        m_calendar = new TMyCalendar(nullptr, Qt::Popup);
        connect(m_calendar, &TMyCalendar::OnSelectDate, this, &TMyDate::OnCalendarSelect);
        connect(m_calendar, &TMyCalendar::hidden, this, &TMyDate::OnCalendarHidden);
    }
    double D = m_calendar->SelectedDate();
    try {
        D = ParseUserDate(text());
    } catch (const EConvertError &) {
    }
    m_calendar->SetSelectedDate(D);
    ShowLong(m_calendar->SelectedDate());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void TMyDate::OnCalendarSelect()
{
    ShowLong(m_calendar->SelectedDate());
    Q_EMIT UserOnDateChange();
}

void TMyDate::OnCalendarHidden()
{
    ShowLong(m_calendar->SelectedDate());
}

} // namespace korvane::ui
