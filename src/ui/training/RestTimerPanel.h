// The rest timer of the training log: one process-wide countdown (it goes on
// while the training log is closed and is there again when it reopens), the
// sound and desktop notification at its end, and the panel that shows it
// large in the training log with its commands.
#pragma once

#include "core/training/RestTimer.h"

#include <QGroupBox>
#include <QObject>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace korvane::ui {

/** The one countdown of the program and what happens at its end. */
class RestTimerService : public QObject
{
    Q_OBJECT

public:
    static RestTimerService &Instance();

    TRestTimer &Timer() { return *m_timer; }
    /** Starts a countdown of @p Seconds after the set of @p ExerciseName. */
    void Start(int32_t Seconds, const TRestOrigin &Origin, const QString &ExerciseName);
    void TogglePause();
    void AddExtra();
    /** Ends the countdown; returns the rest taken (seconds). */
    int64_t Skip();
    /** The exercise whose set the rest follows. */
    const QString &ExerciseName() const { return m_exercise; }

    /** Checks the countdown now: at its end sounds and notifies once. Called by the ticking timer. */
    void Tick();

    /** What tells the desktop the rest is over (title, text); tests put their own. */
    using TNotifier = std::function<void(const QString &Title, const QString &Text)>;
    static TNotifier &Notifier();
    /** Another clock (milliseconds) for tests; the countdown starts over idle. */
    void UseClock(TRestTimer::TClock Clock);

Q_SIGNALS:
    /** The countdown changed or a second passed. */
    void Changed();

private:
    RestTimerService();

    std::unique_ptr<TRestTimer> m_timer;
    QTimer *m_ticker;
    QString m_exercise;
};

/** Sends a freedesktop notification over the session bus; false when there is no notification service. */
bool NotifyDesktop(const QString &Title, const QString &Text);

/** The panel "Rest Timer" of the training log. */
class RestTimerPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit RestTimerPanel(QWidget *parent = nullptr);

    QLabel *countdown() const { return m_countdown; }
    QLabel *caption() const { return m_caption; }
    QPushButton *pauseButton() const { return m_pause; }
    QPushButton *extraButton() const { return m_extra; }
    QPushButton *skipButton() const { return m_skip; }

    /** Shows the countdown as it stands. */
    void Refresh();

private:
    QLabel *m_countdown;
    QLabel *m_caption;
    QPushButton *m_pause;
    QPushButton *m_extra;
    QPushButton *m_skip;
};

} // namespace korvane::ui
