// The weekly check-in window: the figures of the week ending on a day, what
// the energy model learned and why, the days without food or weigh-ins, the
// goal's progress and the coming week's target; and whether it is offered
// at login.
#pragma once

#include "core/energy/CheckInModel.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class CheckInWindow;
}

namespace korvane::ui {

class CheckInWindow : public QDialog
{
    Q_OBJECT

public:
    /** Stores the check-in settings as the window closes; a storage error passes on. */
    using TSavePrefs = std::function<void(const TCheckInPrefs &)>;

    /** The week ending on @p Day (today at the latest), with the user's check-in settings @p Prefs. */
    CheckInWindow(double Day, const TCheckInPrefs &Prefs, TSavePrefs Save, QWidget *parent = nullptr);
    ~CheckInWindow() override;

    /** "Show": the week ending on the day of the date field. */
    void ShowWeek();
    /** What is shown. */
    const TCheckIn &Shown() const { return m_checkIn; }

    void done(int result) override;

    /** Opens the window for the logged-in user and keeps its settings in the user's settings file. */
    static void Open(QWidget *parent, double Day);
    /**
     * At login: when the check-in is due, shows this week's beside @p parent
     * without waiting for it; the window deletes itself when closed.
     */
    static void OfferAtLogin(QWidget *parent);

private:
    /** Shows the week ending on @p Day. */
    void ShowDay(double Day);

    std::unique_ptr<Ui::CheckInWindow> m_ui;
    /** The date field is being read (its change signal is not a new choice). */
    bool m_reading = false;
    TCheckInPrefs m_prefs;
    TSavePrefs m_save;
    TCheckIn m_checkIn;
};

} // namespace korvane::ui
