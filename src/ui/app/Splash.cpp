/*
 * Draws the start-up splash picture in code, shows it while the caller's load function runs, and
 * then holds it for another second. The splash is a stack object, so it closes when LoadWithSplash
 * returns. The ToolTipStyle proxy changes only the tooltip wake-up delay and leaves every other
 * style hint to the style it wraps.
 */
#include "Splash.h"

#include "BuildConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QSplashScreen>
#include <QThread>

namespace korvane::ui {

namespace {

QPixmap SplashPicture()
{
    // The picture is a fixed 460 by 240 pixels, so the text rows sit at fixed heights: the title
    // in 40-120, the subtitle in 120-150, and the version in 190-220, right-aligned 16 pixels in
    // from the edge.
    QPixmap picture(460, 240);
    picture.fill(QColor(0x1F, 0x4E, 0x79));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::white);
    QFont title = QApplication::font();
    title.setPointSize(34);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 40, picture.width(), 80), Qt::AlignCenter, QStringLiteral("Korvane"));
    QFont small = QApplication::font();
    small.setPointSize(11);
    p.setFont(small);
    p.drawText(QRect(0, 120, picture.width(), 30), Qt::AlignCenter,
               QStringLiteral("Nutrition, bodyweight and training records"));
    p.drawText(QRect(0, 190, picture.width() - 16, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Version ") + QStringLiteral(KORVANE_VERSION));
    return picture;
}

class ToolTipStyle : public QProxyStyle
{
public:
    explicit ToolTipStyle(int delay) : m_delay(delay) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only the tooltip wake-up delay is replaced; every other hint goes to the proxied style.
        if (hint == SH_ToolTip_WakeUpDelay)
            return m_delay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int m_delay;
};

} // namespace

int LoadWithSplash(const std::function<void()> &load)
{
    QSplashScreen splash(SplashPicture());
    splash.show();
    splash.showMessage(QStringLiteral("Loading the food database..."), Qt::AlignBottom | Qt::AlignLeft, Qt::white);
    // Lets the splash paint before the load blocks the event loop.
    QApplication::processEvents();
    if (load)
        load();
    QApplication::processEvents();
    QElapsedTimer shown;
    shown.start();
    // The hold starts after the load finishes, so the splash stays at least 1000 ms longer. Events
    // are pumped in 50 ms slices with 20 ms sleeps so the loop does not spin. The value returned
    // is therefore at least 1000.
    while (shown.elapsed() < 1000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    splash.close();
    return int(shown.elapsed());
}

void SetToolTipDelay(int milliseconds)
{
    // QApplication::setStyle takes ownership of the style. A proxy built with no base style wraps
    // the application's default style.
    QApplication::setStyle(new ToolTipStyle(milliseconds));
}

} // namespace korvane::ui
