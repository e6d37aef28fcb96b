// The program's single main window: the month calendar, the day panels,
// and the menu and toolbar that open every other screen.
#pragma once

#include <QDate>
#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;

namespace korvane::ui {

class MyBigCalendar;
struct TMainAction;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /** The command of that name (screen commands, help questions, "LogOffAction", "ExitAction", ...). */
    QAction *action(const QString &name) const { return m_actions.value(name); }
    MyBigCalendar *calendar() const { return m_calendar; }
    QDate selectedDay() const;

    /** Shows the logged-in user's name; empty when nobody is logged in. */
    void SetUserName(const QString &name);
    /** Enables each screen command whose screen is available. */
    void UpdateActions();
    /** Recomputes the day panels for the selected day. */
    void Refresh();

Q_SIGNALS:
    /** The selected day or month changed, or a screen marked "refresh" closed. */
    void refreshRequested(QDate day);
    void logOffRequested();

private:
    void BuildMenus();
    void RunScreen(const TMainAction &action);
    void ShowAskQuestion();
    void ShowAbout();

    QHash<QString, QAction *> m_actions;
    MyBigCalendar *m_calendar = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_monthLabel = nullptr;
    bool m_loggedIn = false;
};

/** The address of the support team, for mail links. */
QString SupportMailAddress();

} // namespace korvane::ui
