/*
 * Keeps one process-wide rest countdown in RestTimerService, a never-deleted singleton that wraps
 * a TRestTimer and polls it with a 200 ms QTimer. Every command and every tick emits Changed, and
 * each RestTimerPanel connects that signal to Refresh, so all panels redraw from the same timer.
 * When TRestTimer::Tick reports the end, the replaceable Notifier runs; by default it sends a
 * desktop notification over D-Bus and beeps. The panel only shows the state and enables its
 * buttons; it does not connect their clicks.
 */
#include "RestTimerPanel.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVariantMap>

namespace korvane::ui {

namespace {

/** How often the countdown is looked at (milliseconds). */
constexpr int TickMs = 200;

// The clock starts on first use and is monotonic, so changes to the wall clock do not shift the
// countdown.
int64_t SteadyMilliseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

bool NotifyDesktop(const QString &Title, const QString &Text)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    // Notify's arguments are app name, replaced id (0 for a new notification), icon, summary,
    // body, actions, hints and expiry timeout (-1 for the server's default).
    call << QStringLiteral("Korvane") << uint(0) << QStringLiteral("korvane") << Title << Text << QStringList()
         << hints << int(-1);
    // Asynchronous: a slow or missing service never holds the window up.
    return bus.send(call);
}

RestTimerService &RestTimerService::Instance()
{
    // Allocated and never deleted, so it outlives qApp; the ticker is therefore stopped by hand
    // when the application object goes.
    static RestTimerService *service = new RestTimerService;
    return *service;
}

RestTimerService::TNotifier &RestTimerService::Notifier()
{
    // Returned by reference so tests can replace it; an empty function silences the end, which
    // Tick checks.
    static TNotifier notify = [](const QString &Title, const QString &Text) {
        NotifyDesktop(Title, Text);
        QApplication::beep();
    };
    return notify;
}

RestTimerService::RestTimerService()
    : m_timer(std::make_unique<TRestTimer>(&SteadyMilliseconds)),
      m_ticker(new QTimer(this))
{
    m_ticker->setInterval(TickMs);
    connect(m_ticker, &QTimer::timeout, this, &RestTimerService::Tick);
    // The service lives as long as the program, past the application object.
    connect(qApp, &QObject::destroyed, this, [this] { m_ticker->stop(); });
}

void RestTimerService::UseClock(TRestTimer::TClock Clock)
{
    // Replacing the timer drops any running countdown, and the ticker stops so nothing polls the
    // new idle timer.
    m_timer = std::make_unique<TRestTimer>(std::move(Clock));
    m_ticker->stop();
    Q_EMIT Changed();
}

void RestTimerService::Start(int32_t Seconds, const TRestOrigin &Origin, const QString &ExerciseName)
{
    m_timer->Start(Seconds, Origin);
    m_exercise = ExerciseName;
    // Polling starts here; TogglePause and AddExtra leave the ticker running, so a paused timer
    // still emits Changed every tick.
    m_ticker->start();
    Q_EMIT Changed();
}

void RestTimerService::TogglePause()
{
    m_timer->TogglePause();
    Q_EMIT Changed();
}

void RestTimerService::AddExtra()
{
    m_timer->Add(RestExtraSeconds);
    Q_EMIT Changed();
}

int64_t RestTimerService::Skip()
{
    const int64_t taken = m_timer->Skip();
    // Only Skip and UseClock stop polling. A countdown that has ended keeps ticking, so panels go
    // on refreshing after the end.
    m_ticker->stop();
    Q_EMIT Changed();
    return taken;
}

void RestTimerService::Tick()
{
    // Notifies only on ticks where TRestTimer::Tick returns true.
    if (m_timer->Tick()) {
        const QString text = m_exercise.isEmpty()
                                 ? QStringLiteral("Time for the next set.")
                                 : QStringLiteral("Time for the next set of %1.").arg(m_exercise);
        if (Notifier())
            Notifier()(QStringLiteral("Rest is over"), text);
    }
    Q_EMIT Changed();
}

// ---------------------------------------------------------------------------

RestTimerPanel::RestTimerPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("Rest Timer"), parent),
      m_countdown(new QLabel(this)),
      m_caption(new QLabel(this)),
      m_pause(new QPushButton(QStringLiteral("Pause (F6)"), this)),
      m_extra(new QPushButton(QStringLiteral("+15 s (F7)"), this)),
      m_skip(new QPushButton(QStringLiteral("Skip (F8)"), this))
{
    setObjectName(QStringLiteral("restTimerPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QFont big = m_countdown->font();
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setBold(true);
    m_countdown->setFont(big);
    m_countdown->setAlignment(Qt::AlignCenter);
    m_countdown->setAccessibleName(QStringLiteral("Rest timer"));
    // Sized for "-00:00" plus a margin so the label does not change width as the seconds change.
    m_countdown->setMinimumWidth(m_countdown->fontMetrics().horizontalAdvance(QStringLiteral("-00:00")) + 8);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    for (QPushButton *b : {m_pause, m_extra, m_skip}) {
        b->setAutoDefault(false);
        // Tab focus only: a click on a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
    }
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_countdown, 0, 0, 1, 3);
    layout->addWidget(m_caption, 1, 0, 1, 3);
    layout->addWidget(m_pause, 2, 0);
    layout->addWidget(m_extra, 2, 1);
    layout->addWidget(m_skip, 2, 2);

    // The buttons' commands belong to the window that shows the panel.
    connect(&RestTimerService::Instance(), &RestTimerService::Changed, this, &RestTimerPanel::Refresh);
    Refresh();
}

void RestTimerPanel::Refresh()
{
    RestTimerService &service = RestTimerService::Instance();
    const TRestTimer &timer = service.Timer();
    // An idle timer shows "-:--" and disables every button.
    const bool counting = timer.State() != TRestTimer::rsIdle;
    const int64_t left = timer.Remaining();
    m_countdown->setText(counting ? RestText(left) : QStringLiteral("-:--"));
    QString caption;
    // Paused is checked before the end, so a timer paused at zero reads "Paused" rather than "Rest
    // is over".
    if (!counting)
        caption = QStringLiteral("Starts when a set is entered");
    else if (timer.State() == TRestTimer::rsPaused)
        caption = QStringLiteral("Paused");
    else if (left <= 0)
        caption = QStringLiteral("Rest is over: next set!");
    else
        caption = service.ExerciseName().isEmpty() ? QStringLiteral("Resting")
                                                   : QStringLiteral("Resting after %1").arg(service.ExerciseName());
    m_caption->setText(caption);
    m_countdown->setAccessibleDescription(caption);
    QPalette palette = m_countdown->palette();
    // Red only once a running countdown has reached zero; otherwise the group box's own text
    // colour.
    palette.setColor(QPalette::WindowText, counting && left <= 0 ? QColor(0xC0, 0x20, 0x20)
                                                                 : this->palette().color(QPalette::WindowText));
    m_countdown->setPalette(palette);
    m_pause->setText(timer.State() == TRestTimer::rsPaused ? QStringLiteral("Resume (F6)") : QStringLiteral("Pause (F6)"));
    m_pause->setEnabled(counting);
    m_extra->setEnabled(counting);
    m_skip->setEnabled(counting);
}

} // namespace korvane::ui
