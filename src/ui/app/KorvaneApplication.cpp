/*
 * Every event delivery goes through a catch-all here, so an exception escaping any handler goes to
 * ReportUnexpectedError, together with the receiver's class name when there is a receiver.
 */
#include "KorvaneApplication.h"

#include "ErrorWindow.h"

namespace korvane::ui {

KorvaneApplication::KorvaneApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool KorvaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportUnexpectedError(std::current_exception(),
                              receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString());
    }
}

} // namespace korvane::ui
