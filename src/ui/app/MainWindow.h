// The program's single main window: the month calendar, the day panels,
// and the menu and toolbar that open every other screen.
#pragma once

#include "core/energy/PhasesStat.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QPainter;

namespace korvane::ui {

class DayPanels;
class MyBigCalendar;
struct TMainAction;
enum class TActionId;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /** The command of that name (screen commands, help questions, "LogOffAction", "ExitAction", ...). */
    QAction *action(const QString &name) const { return m_actions.value(name); }
    /** A screen command. */
    QAction *action(TActionId id) const;
    MyBigCalendar *calendar() const { return m_calendar; }
    DayPanels *panels() const { return m_panels; }
    QDate selectedDay() const;

    /** Shows the logged-in user's name; empty when nobody is logged in. */
    void SetUserName(const QString &name);
    /** Enables each screen command whose screen is available. */
    void UpdateActions();
    /**
     * Recomputes the day panels for the selected day, then asks for a
     * weigh-in once when the projection drifted from the last one.
     */
    void Refresh();
    /** Redraws the calendar's marks after phases or logged records changed. */
    void RepaintCalendar();

    /**
     * Makes the window run the login loop whenever it becomes active: the
     * new-user window when there are no accounts, the login window when
     * nobody is logged in, today's dashboard when someone is, and the end of
     * the program otherwise.
     */
    void EnableLoginLoop(bool enable = true) { m_loginLoop = enable; }
    /**
     * One pass of that loop (also run after a logoff). The first pass tells
     * the user when the food database is missing or damaged.
     */
    void Activate();
    /** "Log off": commits and closes the user's records, then asks who logs in. */
    void LogOff();

    /** The windows the loop opens; tests replace them. */
    std::function<void(QWidget *)> OpenNewUserWindow;
    std::function<void(QWidget *)> OpenLoginWindow;
    /** Loads recent records ahead of use after a login. */
    std::function<void()> WarmCaches;
    /** True while the backup and restore window is open: the loop then waits. */
    std::function<bool()> BackupWindowOpen;

Q_SIGNALS:
    /** The selected day or month changed, or a screen marked "refresh" closed. */
    void refreshRequested(QDate day);

protected:
    bool event(QEvent *event) override;

private:
    void BuildMenus();
    void RunScreen(const TMainAction &action);
    /** Runs, once a login, the screens' login offers. */
    void MakeLoginOffers();
    /** Activates the window and gives the calendar the keyboard after a screen closed. */
    void ReturnFocus();
    void ShowAskQuestion();
    void ShowAbout();
    void DrawDayMarks(QPainter *painter, const QRect &cell, QDate day) const;

    QHash<QString, QAction *> m_actions;
    MyBigCalendar *m_calendar = nullptr;
    DayPanels *m_panels = nullptr;
    /** The phases the calendar flags, read again with each repaint of the marks. */
    QList<TPhaseStat> m_phases;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_monthLabel = nullptr;
    bool m_loggedIn = false;
    bool m_loginLoop = false;
    bool m_activating = false;
    bool m_foodNoticeShown = false;
    /** The screens due after a login were offered (once a login). */
    bool m_offersMade = false;
};

/** The address of the support team, for mail links. */
QString SupportMailAddress();

} // namespace korvane::ui
